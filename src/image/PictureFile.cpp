#include "image/PictureFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>

#include <sys/stat.h>
#include <unistd.h>

#include "image/Codec.h"
#include "image/ZOvUrize.h"
#include "platform/RegularFile.h"

namespace codec {

namespace {

uint32_t Uint32Be(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t Uint16Be(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t Uint32Le(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
uint32_t Uint16Le(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }

bool ReadExactly(ByteSource& file, uint64_t offset, uint8_t* into, size_t size) {
    return file.ReadAt(offset, into, size) == size;
}

// PNG: the rows of the picture IHDR declares, each behind its filter byte (every
// pass of an interlaced one), deflated at worst: fixed Huffman codes spend 9 bits on
// half the byte values (a stored block never needs more than 5 bytes per 65535),
// in IDAT chunks of 1 KiB and up (12 bytes each around them).
uint64_t PngLargest(ByteSource& file) {
    uint8_t h[29];
    if (!ReadExactly(file, 0, h, sizeof h) || Uint32Be(h + 8) != 13 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return kNoBound;
    const int64_t width = Uint32Be(h + 16), height = Uint32Be(h + 20);
    if (!ZOvUrize::IsAllowedSize(width, height)) return kNoBound;
    static constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    const uint8_t depth = h[24], type = h[25];
    const uint64_t channels = type < 7 && kChannels[type] ? kChannels[type] : 4;
    const uint64_t pixelBits = channels * std::min<uint64_t>(depth, 16);
    // Adam7's passes: first column and row, and their steps.
    static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    static constexpr int kWhole[1][4] = {{0, 0, 1, 1}};
    const bool interlaced = h[28] == 1;
    uint64_t raw = 0;
    for (const auto& p : interlaced ? std::span<const int[4]>(kPasses) : std::span<const int[4]>(kWhole)) {
        const int64_t columns = (width - p[0] + p[2] - 1) / p[2], rows = (height - p[1] + p[3] - 1) / p[3];
        if (columns > 0 && rows > 0) raw += uint64_t(rows) * (1 + (uint64_t(columns) * pixelBits + 7) / 8);
    }
    const uint64_t deflated = raw + raw / 8 + raw / 65535 * 5 + 64;
    return 8 + 25 + 12 + deflated + deflated / 1024 * 12 + 12 + kOtherFileData;
}

// BMP: the headers, the masks, the largest palette and the rows the header declares.
uint64_t BmpLargest(ByteSource& file) {
    uint8_t h[30];
    if (!ReadExactly(file, 0, h, sizeof h)) return kNoBound;
    const uint32_t headerSize = Uint32Le(h + 14);
    int64_t width, rows;
    uint32_t bits;
    if (headerSize == 12) {
        width = Uint16Le(h + 18);
        rows = Uint16Le(h + 20);
        bits = Uint16Le(h + 24);
    } else if (headerSize >= 40) {
        width = int32_t(Uint32Le(h + 18));
        rows = int32_t(Uint32Le(h + 22));
        bits = Uint16Le(h + 28);
        rows = rows < 0 ? -rows : rows;
    } else {
        return kNoBound;
    }
    if (!ZOvUrize::IsAllowedSize(width, rows)) return kNoBound;
    const uint64_t rowBytes = (uint64_t(width) * std::min<uint32_t>(bits, 32) + 31) / 32 * 4;
    return 14 + 124 + 12 + 256 * 4 + rowBytes * uint64_t(rows) + kOtherFileData;
}

// A block of 64 Huffman-coded 8-bit coefficients takes at most 1665 bits (a 16-bit
// code and 11 value bits for DC, 16 and 10 for each AC one), twice that when every
// byte of it is 0xFF and stuffed; a restart marker may follow each block.
constexpr uint64_t kJpegBlockBytes = 417 + 3;
// Progressive files code the blocks again in each of their scans; their data stays
// near a sequential file's, but restart markers may come in every scan: room for ten.
constexpr uint64_t kJpegProgressiveBlockBytes = 417 + 10 * 3;
// Tables and scan headers of up to the decoder's 1000 scans.
constexpr uint64_t kJpegTables = uint64_t(2) << 20;
// How far the walk to the frame header goes: no writer puts more before a frame.
constexpr int kJpegMarkers = 65536;
constexpr uint64_t kJpegStrayBytes = uint64_t(16) << 20;

// The frame header (after its length field): the blocks of every component, padded
// to whole MCUs, at the worst bytes per block.
uint64_t JpegFrameLargest(uint8_t marker, const uint8_t* f, size_t size) {
    // Huffman-coded 8-bit frames only (baseline, extended, progressive); lossless and
    // arithmetic coding have no tighter bound here.
    if ((marker != 0xC0 && marker != 0xC1 && marker != 0xC2) || size < 6 || f[0] != 8) return kNoBound;
    const int64_t height = Uint16Be(f + 1), width = Uint16Be(f + 3);
    const size_t components = f[5];
    if (!ZOvUrize::IsAllowedSize(width, height) || components == 0 || size < 6 + 3 * components)
        return kNoBound;
    int hMax = 0, vMax = 0;
    for (size_t c = 0; c < components; ++c) {
        const int hc = f[7 + 3 * c] >> 4, vc = f[7 + 3 * c] & 15;
        if (hc < 1 || hc > 4 || vc < 1 || vc > 4) return kNoBound;
        hMax = std::max(hMax, hc);
        vMax = std::max(vMax, vc);
    }
    const uint64_t mcuColumns = uint64_t(width + 8 * hMax - 1) / uint64_t(8 * hMax);
    const uint64_t mcuRows = uint64_t(height + 8 * vMax - 1) / uint64_t(8 * vMax);
    uint64_t blocks = 0;
    for (size_t c = 0; c < components; ++c)
        blocks += mcuColumns * uint64_t(f[7 + 3 * c] >> 4) * mcuRows * uint64_t(f[7 + 3 * c] & 15);
    const uint64_t perBlock = marker == 0xC2 ? kJpegProgressiveBlockBytes : kJpegBlockBytes;
    return blocks * perBlock + kJpegTables + kOtherFileData;
}

// JPEG: the frame header lies after any number of segments; walked to by their
// lengths as the decoder walks them (stray bytes and fill bytes skipped).
uint64_t JpegLargest(ByteSource& file) {
    uint64_t at = 2, stray = 0;
    uint8_t m[4];
    int markers = 0;
    for (; markers < kJpegMarkers; ++markers) {
        if (!ReadExactly(file, at, m, 2)) break;
        if (m[0] != 0xFF) {
            // Stray bytes before a marker, which the decoder skips too.
            uint8_t chunk[4096];
            const size_t got = file.ReadAt(at, chunk, sizeof chunk);
            const void* ff = got ? std::memchr(chunk, 0xFF, got) : nullptr;
            const size_t skip = ff ? size_t(static_cast<const uint8_t*>(ff) - chunk) : got;
            stray += skip;
            if (skip == 0 || stray > kJpegStrayBytes) break;
            at += skip;
            continue;
        }
        const uint8_t marker = m[1];
        if (marker == 0xFF) {  // a fill byte before the marker
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length field
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) break;  // no frame before the data: the decoder refuses it
        if (!ReadExactly(file, at + 2, m + 2, 2)) break;
        const uint32_t length = Uint16Be(m + 2);
        if (length < 2) break;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            uint8_t f[6 + 3 * 255];
            const size_t size = std::min<size_t>(length - 2, sizeof f);
            if (!ReadExactly(file, at + 4, f, size)) break;
            return JpegFrameLargest(marker, f, size);
        }
        at += 2 + uint64_t(length);
    }
    // The walk reached the data or the end without a frame, or passed more markers or
    // stray bytes than any writer puts before one. The decoder refuses the first two
    // after reading the headers; a frame past the limits is no JPEG read here, as its
    // decoder would read every byte up to it.
    return markers == kJpegMarkers || stray > kJpegStrayBytes ? 0 : kNoBound;
}

}  // namespace

uint64_t LargestFileFor(ByteSource& file) {
    uint8_t head[8];
    switch (FormatOf(head, file.ReadAt(0, head, sizeof head))) {
    case PictureFormat::Jpeg: return JpegLargest(file);
    case PictureFormat::Png: return PngLargest(file);
    case PictureFormat::Bmp: return BmpLargest(file);
    case PictureFormat::Tiff: return kNoBound;
    case PictureFormat::Unknown: break;
    }
    return 0;
}

}  // namespace codec

std::unique_ptr<codec::ByteSource> OpenPictureFile(const std::string& path, FileProblem* problem) {
    FileProblem ignored;
    FileProblem& why = problem ? *problem : ignored;
    why = {};
    const int fd = OpenRegularFile(path, &why);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        why = FileProblemOf(errno);
        close(fd);
        return nullptr;
    }
    std::unique_ptr<codec::ByteSource> file = codec::FileSource(fd, uint64_t(st.st_size));
    const uint64_t largest = codec::LargestFileFor(*file);
    if (largest == 0) {
        why = {FileProblem::NotAPicture};
        return nullptr;
    }
    if (file->size() > largest) {
        why = {FileProblem::TooLarge, 0, file->size(), largest};
        return nullptr;
    }
    return file;
}
