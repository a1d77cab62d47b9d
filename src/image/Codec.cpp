/*
 * Shared decoder pieces: the size check decoders make from their headers, format detection by
 * leading bytes, dispatch of a source to its format's opener, and blending of alpha rows onto
 * white. OpenImageDecoder reads up to 8 bytes, classifies them with FormatOf, then moves the
 * source into the chosen opener.
 */
#include "image/Codec.h"

#include <cstring>

#include "image/ZOvUrize.h"

namespace codec {

bool ImageDecoder::AcceptSize(int64_t width, int64_t height, size_t fileSize) {
    if (!ZOvUrize::IsAllowedSize(width, height)) {
        // Zero or negative sides are damage, not size.
        if (width > 0 && height > 0) refusedSize_ = {width, height};
        return false;
    }
    // Per-byte bound, checked only once the limits pass: a 1000-byte file may declare at most
    // 65,536 x 1000 = 65,536,000 pixels.
    return uint64_t(width) * uint64_t(height) <= kMaxPixelsPerByte * fileSize;
}

PictureFormat FormatOf(const uint8_t* head, size_t size) {
    static const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
    static const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto startsWith = [&](const void* magic, size_t n) { return size >= n && std::memcmp(head, magic, n) == 0; };
    if (startsWith(jpeg, sizeof jpeg)) return PictureFormat::Jpeg;
    if (startsWith(png, sizeof png)) return PictureFormat::Png;
    // libtiff checks the version word itself (classic and big TIFF).
    if (startsWith("II", 2) || startsWith("MM", 2)) return PictureFormat::Tiff;
    if (startsWith("BM", 2)) return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

std::unique_ptr<ImageDecoder> OpenImageDecoder(std::unique_ptr<ByteSource> file, DeclaredSize* tooLarge) {
    uint8_t head[8];
    // The count actually read is passed on, so a file shorter than a signature never matches it.
    switch (FormatOf(head, file->ReadAt(0, head, sizeof head))) {
    case PictureFormat::Jpeg: return OpenJpegDecoder(std::move(file), tooLarge);
    case PictureFormat::Png: return OpenPngDecoder(std::move(file), tooLarge);
    case PictureFormat::Tiff: return OpenTiffDecoder(std::move(file), tooLarge);
    case PictureFormat::Bmp: return OpenBmpDecoder(std::move(file), tooLarge);
    case PictureFormat::Unknown: break;
    }
    return nullptr;
}

void BgraOverWhite(const uint8_t* bgra, uint8_t* bgr, int32_t width) {
    for (int32_t x = 0; x < width; ++x, bgra += 4, bgr += 3) {
        const unsigned a = bgra[3];
        // The + 127 rounds to nearest: a = 0 gives 65152 / 255 = 255, pure white; a = 255 leaves
        // each colour unchanged.
        const unsigned white = 255 * (255 - a) + 127;
        bgr[0] = uint8_t((bgra[0] * a + white) / 255);
        bgr[1] = uint8_t((bgra[1] * a + white) / 255);
        bgr[2] = uint8_t((bgra[2] * a + white) / 255);
    }
}

}  // namespace codec
