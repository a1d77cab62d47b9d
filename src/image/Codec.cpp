#include "image/Codec.h"

#include <cstring>

#include "image/ZOvUrize.h"

namespace codec {

namespace {
bool StartsWith(const std::vector<uint8_t>& file, const void* magic, size_t size) {
    return file.size() >= size && std::memcmp(file.data(), magic, size) == 0;
}
}  // namespace

bool ImageDecoder::AcceptSize(int64_t width, int64_t height, size_t fileSize) {
    if (!ZOvUrize::IsAllowedSize(width, height)) {
        // Zero or negative sides are damage, not size.
        if (width > 0 && height > 0) refusedSize_ = {width, height};
        return false;
    }
    return uint64_t(width) * uint64_t(height) <= kMaxPixelsPerByte * fileSize;
}

std::unique_ptr<ImageDecoder> OpenImageDecoder(std::vector<uint8_t> file, DeclaredSize* tooLarge) {
    static const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
    static const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const uint8_t tiffLittle[] = {'I', 'I'};
    static const uint8_t tiffBig[] = {'M', 'M'};
    static const uint8_t bmp[] = {'B', 'M'};
    if (StartsWith(file, jpeg, sizeof jpeg)) return OpenJpegDecoder(std::move(file), tooLarge);
    if (StartsWith(file, png, sizeof png)) return OpenPngDecoder(std::move(file), tooLarge);
    // libtiff checks the version word itself (classic and big TIFF).
    if (StartsWith(file, tiffLittle, 2) || StartsWith(file, tiffBig, 2))
        return OpenTiffDecoder(std::move(file), tooLarge);
    if (StartsWith(file, bmp, sizeof bmp)) return OpenBmpDecoder(std::move(file), tooLarge);
    return nullptr;
}

void BgraOverWhite(const uint8_t* bgra, uint8_t* bgr, int32_t width) {
    for (int32_t x = 0; x < width; ++x, bgra += 4, bgr += 3) {
        const unsigned a = bgra[3];
        const unsigned white = 255 * (255 - a) + 127;
        bgr[0] = uint8_t((bgra[0] * a + white) / 255);
        bgr[1] = uint8_t((bgra[1] * a + white) / 255);
        bgr[2] = uint8_t((bgra[2] * a + white) / 255);
    }
}

}  // namespace codec
