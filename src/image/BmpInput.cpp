// BMP input for the editor: a picture into the base layer, a picture into the over
// layer, and masks (replacing the mask or combined with it). Uncompressed 8-bit
// (colour table) and 24-bit files are read, bottom-up or top-down, with an info
// header of 40 bytes or one of the later, longer forms. Every size the file states is
// checked against the limits (ZOvUrize::IsAllowedSize) and against the file's length
// before anything is allocated, and the pixels go to new buffers that replace the
// image's only once the whole file has been read.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "image/FileIo.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"
#include "resources/Strings.h"

namespace {

constexpr int64_t kFileHeaderBytes = 14;
constexpr int64_t kHeadersBytes = 54;  // file header and a 40-byte info header
constexpr int32_t kInfoHeaderBytes = 40;

// The header fields as they stand in the file.
struct BmpHeader {
    uint32_t offBits = 0;
    uint32_t infoSize = 0;
    int32_t width = 0;
    int32_t height = 0;  // negative: rows top-down
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;

    int64_t rows() const { return height < 0 ? -int64_t(height) : int64_t(height); }
};

// Where the pixels are, once the header has been found sound.
struct BmpLayout {
    int32_t width = 0;
    int32_t height = 0;
    bool topDown = false;
    int bitCount = 0;
    int64_t offBits = 0;
    int64_t fileRowBytes = 0;
    // 8-bit files: the 256 entries (blue, green, red, reserved); entries beyond the
    // file's own table stay black.
    std::array<uint8_t, 1024> colourTable{};
};

bool ReadHeader(ImageFile& file, BmpHeader& header) {
    uint8_t bytes[kHeadersBytes];
    if (file.ReadSome(bytes, sizeof bytes) != sizeof bytes) return false;
    header.offBits = uint32_t(Int32At(bytes + 10));
    header.infoSize = uint32_t(Int32At(bytes + 14));
    header.width = Int32At(bytes + 18);
    header.height = Int32At(bytes + 22);
    header.bitCount = Uint16At(bytes + 28);
    header.compression = uint32_t(Int32At(bytes + 30));
    header.colorsUsed = uint32_t(Int32At(bytes + 46));
    return true;
}

// Checks what the readers support and that the file holds all of it; reads the colour
// table of an 8-bit file.
bool Examine(ImageFile& file, const BmpHeader& h, BmpLayout& layout) {
    if (h.infoSize < uint32_t(kInfoHeaderBytes) || h.compression != 0) return false;
    if (h.bitCount != 8 && h.bitCount != 24) return false;
    if (!ZOvUrize::IsAllowedSize(h.width, h.rows())) return false;
    const int64_t infoEnd = kFileHeaderBytes + int64_t(h.infoSize);
    if (int64_t(h.offBits) < infoEnd) return false;

    layout.width = h.width;
    layout.height = int32_t(h.rows());
    layout.topDown = h.height < 0;
    layout.bitCount = h.bitCount;
    layout.offBits = h.offBits;
    layout.fileRowBytes = ((int64_t(h.width) * h.bitCount + 31) / 32) * 4;

    const int64_t fileSize = file.Size();
    if (layout.offBits + layout.fileRowBytes * layout.height > fileSize) return false;

    if (h.bitCount == 8) {
        if (h.colorsUsed > 256) return false;
        const int64_t entries = h.colorsUsed == 0 ? 256 : h.colorsUsed;
        if (infoEnd + entries * 4 > fileSize) return false;
        file.Seek(infoEnd);
        file.ReadExact(layout.colourTable.data(), size_t(entries * 4), kMsgFileTruncated);
    }
    return true;
}

// Reads every row of the file into `dest`, a buffer of the image layout (24-bit rows
// of ZOvUrize::StrideOf(width) bytes, bottom row first). With `stepProgress`, one
// progress step comes before each row.
void ReadPixels(ImageFile& file, const BmpLayout& layout, uint8_t* dest, bool stepProgress) {
    const int32_t stride = ZOvUrize::StrideOf(layout.width);
    std::vector<uint8_t> indexRow(layout.bitCount == 8 ? size_t(layout.fileRowBytes) : 0);
    const uint8_t* table = layout.colourTable.data();
    file.Seek(layout.offBits);
    for (int32_t r = 0; r < layout.height; ++r) {
        if (stepProgress) StepProgress(1);
        const int32_t y = layout.topDown ? layout.height - 1 - r : r;
        uint8_t* row = dest + size_t(y) * stride;
        if (layout.bitCount == 24) {
            file.ReadExact(row, size_t(stride), kMsgFileTruncated);
            continue;
        }
        file.ReadExact(indexRow.data(), indexRow.size(), kMsgFileTruncated);
        for (int32_t x = 0; x < layout.width; ++x) {
            const uint8_t* entry = table + 4 * indexRow[x];
            row[3 * x] = entry[0];
            row[3 * x + 1] = entry[1];
            row[3 * x + 2] = entry[2];
        }
    }
}

size_t LayoutBufferSize(const BmpLayout& layout) {
    return size_t(ZOvUrize::StrideOf(layout.width)) * size_t(layout.height);
}

PixelBufferPtr ReadImageBuffer(ImageFile& file, const BmpLayout& layout,
                                           bool stepProgress) {
    PixelBufferPtr buffer(NewZeroedBuffer(LayoutBufferSize(layout)));
    ReadPixels(file, layout, buffer.get(), stepProgress);
    return buffer;
}

bool SameSize(const BmpHeader& h, int32_t width, int32_t height) {
    return h.width == width && h.rows() == height;
}

void Refuse(const std::string& message) { progressHost().ShowMessage(message); }

// A picture of positive sides beyond the limits: refused with a message naming its size.
bool RefusedAsTooLarge(const BmpHeader& h) {
    if (h.width <= 0 || h.rows() == 0 || ZOvUrize::IsAllowedSize(h.width, h.rows())) return false;
    Refuse(ZOvUrize::TooLargeMessage(h.width, h.rows()));
    return true;
}

constexpr int kNoProgress = -1;

// The readers that replace a layer of an existing image: the file must have the
// image's size (61449 otherwise) and a supported form (61450 otherwise). The mask
// readers pass their progress range, which begins the bar between the two checks.
bool ExamineSameSize(ImageFile& file, int32_t width, int32_t height, int progressRange,
                     BmpLayout& layout) {
    BmpHeader header;
    if (!ReadHeader(file, header)) {
        Refuse(kMsgUnsupportedFormat);
        return false;
    }
    if (!SameSize(header, width, height)) {
        Refuse(kMsgSizeMismatch);
        return false;
    }
    if (progressRange != kNoProgress) {
        ProgressHost& host = progressHost();
        host.BeginProgress();
        host.SetStatusText(kStatusOpenMask);
        host.SetProgressRange(0, progressRange);
    }
    if (!Examine(file, header, layout)) {
        Refuse(kMsgUnsupportedFormat);
        return false;
    }
    return true;
}

}  // namespace

void ZOvUrize::LoadBitmapFile(const std::string& path) {
    ImageFile file(path, ImageFile::Read);
    BmpHeader header;
    BmpLayout layout;
    const bool read = ReadHeader(file, header);
    if (read && RefusedAsTooLarge(header)) return;
    if (!read || !Examine(file, header, layout)) {
        Refuse(kMsgUnsupportedFormat);
        return;
    }
    PixelBufferPtr base = ReadImageBuffer(file, layout, false);
    PixelBufferPtr over(NewZeroedBuffer(LayoutBufferSize(layout)));
    const int32_t stride = StrideOf(layout.width);
    for (int32_t y = 0; y < layout.height; ++y)
        std::memset(over.get() + size_t(y) * stride, 0xFF, size_t(layout.width) * 3);

    width = layout.width;
    height = layout.height;
    bytesPerPixel = 3;
    ReplaceBuffer(basePixels, base);
    ReplaceBuffer(overPixels, over);
    SetMask(128);
}

void ZOvUrize::LoadOverFile(const std::string& path) {
    ImageFile file(path, ImageFile::Read);
    BmpLayout layout;
    if (!ExamineSameSize(file, width, height, kNoProgress, layout)) return;
    PixelBufferPtr over = ReadImageBuffer(file, layout, false);
    ReplaceBuffer(overPixels, over);
    if (maskPixels && basePixels) Composite();
}

bool ZOvUrize::LoadMaskFile(const std::string& path) {
    ImageFile file(path, ImageFile::Read);
    BmpLayout layout;
    if (!ExamineSameSize(file, width, height, height, layout)) return false;
    PixelBufferPtr mask = ReadImageBuffer(file, layout, true);
    ReplaceBuffer(maskPixels, mask);
    return true;
}

bool ZOvUrize::CombineMaskFile(const std::string& path, bool intersect) {
    ImageFile file(path, ImageFile::Read);
    BmpLayout layout;
    if (!ExamineSameSize(file, width, height, 2 * height, layout)) return false;
    PixelBufferPtr fileMask = ReadImageBuffer(file, layout, true);

    // Without a mask, the missing one counts as neutral (255 for the smaller, 0 for
    // the larger), so the file's mask is taken as it is.
    const int32_t stride = Stride();
    if (!maskPixels) {
        for (int32_t y = 0; y < height; ++y) StepProgress(1);
        ReplaceBuffer(maskPixels, fileMask);
        return true;
    }
    MakeWritable(maskPixels, BufferSize());
    // Whole rows, padding included.
    for (int32_t y = 0; y < height; ++y) {
        StepProgress(1);
        uint8_t* row = maskPixels + size_t(y) * stride;
        const uint8_t* other = fileMask.get() + size_t(y) * stride;
        if (intersect) {
            for (int32_t i = 0; i < stride; ++i) row[i] = std::min(row[i], other[i]);
        } else {
            for (int32_t i = 0; i < stride; ++i) row[i] = std::max(row[i], other[i]);
        }
    }
    return true;
}
