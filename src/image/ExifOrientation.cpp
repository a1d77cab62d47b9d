// EXIF orientation. A bounded reader of one tag rather than an EXIF library: the
// walk visits each marker segment once up to the scan, looks only at IFD0 of the
// first Exif segment, and checks every offset against the segment before it reads.
#include "image/ExifOrientation.h"

#include <cstring>
#include <memory>
#include <vector>

namespace codec {

namespace {

constexpr uint8_t kSos = 0xDA;
constexpr uint8_t kEoi = 0xD9;
constexpr uint8_t kSoi = 0xD8;
constexpr uint8_t kApp1 = 0xE1;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;
constexpr size_t kEntrySize = 12;
// Marker segments are at least 4 bytes, so the walk ends anyway; this only keeps a
// file of millions of empty segments from being walked to its end.
constexpr int kMaxSegments = 4096;
// Fill bytes before the markers, all together: a few at most in any real file, while
// a file of gigabytes of 0xFF would otherwise be walked to its end.
constexpr uint64_t kMaxFillBytes = 65536;

uint16_t BigEndian16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// The fields of the TIFF structure inside the Exif segment, in its byte order.
struct TiffBytes {
    const uint8_t* data;
    size_t size;
    bool bigEndian;

    uint16_t U16(size_t at) const {
        const uint8_t* p = data + at;
        return bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
    }
    uint32_t U32(size_t at) const {
        const uint8_t* p = data + at;
        return bigEndian
                   ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                   : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

// The orientation in a TIFF header and IFD0 of `size` bytes; 1 when malformed.
int OrientationInTiff(const uint8_t* data, size_t size) {
    if (size < 8) return 1;
    TiffBytes tiff{data, size, false};
    if (data[0] == 'M' && data[1] == 'M')
        tiff.bigEndian = true;
    else if (data[0] != 'I' || data[1] != 'I')
        return 1;
    if (tiff.U16(2) != 42) return 1;
    // IFD0 lies after the 8-byte header; its entry count and all its entries must lie
    // inside the segment (a cut IFD is a damaged one, even if the tag came early).
    const size_t ifd = tiff.U32(4);
    if (ifd < 8 || ifd > size || size - ifd < 2) return 1;
    const size_t count = tiff.U16(ifd);
    if ((size - ifd - 2) / kEntrySize < count) return 1;
    for (size_t e = 0; e < count; ++e) {
        const size_t at = ifd + 2 + e * kEntrySize;
        if (tiff.U16(at) != kOrientationTag) continue;
        // The first entry with the tag decides. A SHORT of count 1 sits in the first
        // two bytes of the value field, in either byte order.
        if (tiff.U16(at + 2) != kTypeShort || tiff.U32(at + 4) != 1) return 1;
        const int value = tiff.U16(at + 8);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

}  // namespace

int ReadExifOrientation(ByteSource& file) {
    const uint64_t size = file.size();
    SourceReader reader(file, 4096);
    uint8_t b[4];
    if (size < 4 || reader.Read(b, 2) != 2 || b[0] != 0xFF || b[1] != kSoi) return 1;
    uint64_t fill = 0;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        // A marker: 0xFF, any number of 0xFF fill bytes, the code.
        if (reader.Read(b, 1) != 1 || b[0] != 0xFF) return 1;
        do {
            if (reader.Read(b, 1) != 1 || ++fill > kMaxFillBytes) return 1;
        } while (b[0] == 0xFF);
        const uint8_t marker = b[0];
        if (marker == kSos || marker == kEoi || marker == kSoi || marker == 0x00) return 1;
        // Restart markers and TEM stand alone, without a length (libjpeg skips them).
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        const uint64_t at = reader.position();
        if (reader.Read(b, 2) != 2) return 1;
        const size_t length = BigEndian16(b);  // counts its own two bytes
        if (length < 2 || length > size - at) return 1;
        const size_t payloadSize = length - 2;
        static const uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == kApp1 && payloadSize >= sizeof kExif) {
            std::vector<uint8_t> payload(payloadSize);
            if (reader.Read(payload.data(), payloadSize) != payloadSize) return 1;
            if (std::memcmp(payload.data(), kExif, sizeof kExif) == 0)
                return OrientationInTiff(payload.data() + sizeof kExif, payloadSize - sizeof kExif);
        }
        reader.Seek(at + length);
    }
    return 1;
}

int ReadExifOrientation(const uint8_t* file, size_t size) {
    if (!file) return 1;
    const std::unique_ptr<ByteSource> source = BorrowedSource({file, size});
    return ReadExifOrientation(*source);
}

void OrientedRow(const uint8_t* stored, int32_t storedWidth, int32_t storedHeight,
                 int orientation, int32_t y, uint8_t* out) {
    // Output pixel (x, y) is stored pixel `first + x * step` (in bytes): each output
    // row walks a stored row or column, forwards or backwards.
    const ptrdiff_t pixel = 3;
    const ptrdiff_t row = ptrdiff_t(storedWidth) * 3;
    const ptrdiff_t lastX = storedWidth - 1, lastY = storedHeight - 1;
    ptrdiff_t first = 0, step = pixel;
    switch (orientation) {
    case 2: first = y * row + lastX * pixel; step = -pixel; break;
    case 3: first = (lastY - y) * row + lastX * pixel; step = -pixel; break;
    case 4: first = (lastY - y) * row; step = pixel; break;
    case 5: first = y * pixel; step = row; break;
    case 6: first = lastY * row + y * pixel; step = -row; break;
    case 7: first = lastY * row + (lastX - y) * pixel; step = -row; break;
    case 8: first = (lastX - y) * pixel; step = row; break;
    default: first = y * row; step = pixel; break;
    }
    const int32_t width = SwapsSides(orientation) ? storedHeight : storedWidth;
    // An index, not a pointer: after the last pixel it may point before the picture.
    ptrdiff_t at = first;
    for (int32_t x = 0; x < width; ++x, at += step, out += 3) {
        out[0] = stored[at];
        out[1] = stored[at + 1];
        out[2] = stored[at + 2];
    }
}

}  // namespace codec
