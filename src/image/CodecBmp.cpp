// BMP for the imaging bridge: uncompressed 1-, 4-, 8-, 16-, 24- and 32-bit files
// with an OS/2 core or a Windows info header (any version), rows bottom-up or
// top-down. 16-bit pixels are 5-5-5 without bit fields, or any three contiguous,
// disjoint, non-empty bit fields (5-6-5, 5-5-5, 4-4-4, ...) with them.
// The editor's own BMP readers for masks and layers are separate and stricter.
#include <algorithm>
#include <bit>
#include <cstring>

#include "image/Codec.h"
#include "platform/LittleEndian.h"

namespace codec {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kCoreHeaderSize = 12;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kLongestHeaderSize = 124;  // the V5 info header
constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;
// About how many bytes of rows the encoder hands to one write.
constexpr size_t kWriteBytes = size_t(1) << 20;

class BmpDecoder final : public ImageDecoder {
public:
    explicit BmpDecoder(std::unique_ptr<ByteSource> file) : file_(std::move(file)) {}

    bool Open() {
        // The file header, the longest info header and the masks behind a short one:
        // all of the headers that is read.
        uint8_t f[kFileHeaderSize + kLongestHeaderSize + 12] = {};
        const uint64_t size = file_->size();
        if (size < kFileHeaderSize + 4) return false;
        const size_t wanted = size_t(std::min<uint64_t>(size, sizeof f));
        if (file_->ReadAt(0, f, wanted) != wanted) return false;
        const uint64_t pixelOffset = Uint32At(f + 10);
        const uint64_t headerSize = Uint32At(f + 14);
        if (size < kFileHeaderSize + headerSize) return false;
        const uint8_t* h = f + kFileHeaderSize;
        int64_t w, rows;
        uint32_t compression = kRgb, colorsUsed = 0;
        size_t entrySize = 4;
        if (headerSize == kCoreHeaderSize) {
            w = Uint16At(h + 4);
            rows = Uint16At(h + 6);
            planes_ = Uint16At(h + 8);
            bits_ = Uint16At(h + 10);
            entrySize = 3;
        } else if (headerSize >= kInfoHeaderSize) {
            w = int32_t(Uint32At(h + 4));
            rows = int32_t(Uint32At(h + 8));
            planes_ = Uint16At(h + 12);
            bits_ = Uint16At(h + 14);
            compression = Uint32At(h + 16);
            colorsUsed = Uint32At(h + 32);
        } else {
            return false;
        }
        topDown_ = rows < 0;
        rows = topDown_ ? -rows : rows;
        if (planes_ != 1 || !AcceptSize(w, rows, file_->size())) return false;

        uint64_t paletteOffset = kFileHeaderSize + headerSize;
        if (compression == kBitFields && (bits_ == 16 || bits_ == 32)) {
            // The red, green and blue masks follow a 40-byte header and lie at offset
            // 40 inside the longer ones (V2 and later); any alpha mask is ignored.
            const uint64_t masks = kFileHeaderSize + kInfoHeaderSize;
            if (headerSize == kInfoHeaderSize)
                paletteOffset += 12;
            else if (headerSize < kInfoHeaderSize + 12)
                return false;
            if (masks + 12 > size) return false;
            const uint32_t red = Uint32At(f + masks), green = Uint32At(f + masks + 4),
                           blue = Uint32At(f + masks + 8);
            if (bits_ == 32) {
                // Bit fields that name the plain layout are the plain layout.
                if (red != 0xFF0000 || green != 0xFF00 || blue != 0xFF) return false;
            } else if (!SetFields(red, green, blue)) {
                return false;
            }
        } else if (compression != kRgb) {
            return false;
        } else if (bits_ == 16) {
            SetFields(0x7C00, 0x03E0, 0x001F);  // 5-5-5, the top bit unused
        }
        if (bits_ != 1 && bits_ != 4 && bits_ != 8 && bits_ != 16 && bits_ != 24 && bits_ != 32)
            return false;

        if (bits_ <= 8) {
            const uint64_t entries = std::min<uint64_t>(colorsUsed ? colorsUsed : 1u << bits_, 1u << bits_);
            if (paletteOffset + entries * entrySize > size) return false;
            uint8_t stored[256 * 4];
            if (file_->ReadAt(paletteOffset, stored, size_t(entries * entrySize)) != entries * entrySize) return false;
            // Indices past the stored entries show black.
            for (uint64_t i = 0; i < entries; ++i) std::memcpy(palette_[i], stored + i * entrySize, 3);
        }
        rowBytes_ = ((uint64_t(w) * bits_ + 31) / 32) * 4;
        if (pixelOffset > size || (size - pixelOffset) / rowBytes_ < uint64_t(rows)) return false;
        pixelOffset_ = pixelOffset;
        row_.resize(size_t(rowBytes_));
        width_ = int32_t(w);
        height_ = int32_t(rows);
        return true;
    }

    bool ReadRow(uint8_t* bgr) override {
        const int32_t stored = topDown_ ? nextRow_ : height_ - 1 - nextRow_;
        // One stored row at its offset: a file that shrank since it was opened ends here.
        if (file_->ReadAt(pixelOffset_ + uint64_t(stored) * rowBytes_, row_.data(), row_.size()) != row_.size())
            return false;
        const uint8_t* src = row_.data();
        ++nextRow_;
        switch (bits_) {
        case 24:
            std::memcpy(bgr, src, size_t(width_) * 3);
            break;
        case 32:
            for (int32_t x = 0; x < width_; ++x, src += 4, bgr += 3) std::memcpy(bgr, src, 3);
            break;
        case 16:
            for (int32_t x = 0; x < width_; ++x, src += 2, bgr += 3) {
                const uint32_t pixel = Uint16At(src);
                for (int c = 0; c < 3; ++c) {
                    const Field& field = fields_[c];
                    bgr[c] = field.scale[(pixel & field.mask) >> field.shift];
                }
            }
            break;
        default: {
            // Palette indices, most significant bits first.
            const int perByte = 8 / bits_;
            const unsigned mask = (1u << bits_) - 1;
            for (int32_t x = 0; x < width_; ++x, bgr += 3) {
                const int shift = (perByte - 1 - x % perByte) * bits_;
                std::memcpy(bgr, palette_[(src[x / perByte] >> shift) & mask], 3);
            }
        }
        }
        return true;
    }

private:
    // One colour of a 16-bit pixel: its mask, the mask's lowest bit, and every value
    // the field can hold scaled to 8 bits.
    struct Field {
        uint32_t mask = 0;
        int shift = 0;
        std::vector<uint8_t> scale;
    };

    // Sets the three fields from the masks; false unless each mask is a non-empty run
    // of adjacent bits within the low 16 and no two masks share a bit.
    bool SetFields(uint32_t red, uint32_t green, uint32_t blue) {
        if ((red & green) || (red & blue) || (green & blue)) return false;
        const uint32_t masks[3] = {blue, green, red};
        for (int c = 0; c < 3; ++c) {
            const uint32_t mask = masks[c];
            if (mask == 0 || mask > 0xFFFF) return false;
            const int shift = std::countr_zero(mask);
            const uint32_t max = mask >> shift;
            if (max & (max + 1)) return false;  // a gap between the set bits
            // Rounded to the nearest 8-bit value, (v * 255 + max / 2) / max, rather
            // than bit replication: one exact rule for any field width (1 bit gives
            // 0 and 255, 2 bits 0, 85, 170, 255), as the PNG decoder rounds 16-bit
            // samples to 8; 0 stays 0 and max becomes 255.
            Field& field = fields_[c];
            field.mask = mask;
            field.shift = shift;
            field.scale.resize(max + 1);
            for (uint32_t v = 0; v <= max; ++v) field.scale[v] = uint8_t((v * 255 + max / 2) / max);
        }
        return true;
    }

    std::unique_ptr<ByteSource> file_;
    std::vector<uint8_t> row_;  // the stored row being converted
    uint16_t planes_ = 0;
    uint16_t bits_ = 0;
    bool topDown_ = false;
    uint8_t palette_[256][3] = {};
    Field fields_[3];  // blue, green, red
    uint64_t pixelOffset_ = 0;
    uint64_t rowBytes_ = 0;
    int32_t nextRow_ = 0;
};

}  // namespace

std::unique_ptr<ImageDecoder> OpenBmpDecoder(std::unique_ptr<ByteSource> file, DeclaredSize* tooLarge) {
    return OpenedOrNull<BmpDecoder>(std::move(file), tooLarge);
}

bool EncodeBmp(std::FILE* out, ConstImageView image, const RowHook& onRow) {
    if (image.IsEmpty()) return false;
    const uint64_t rowBytes = ((uint64_t(image.width) * 24 + 31) / 32) * 4;
    const uint64_t pixelBytes = rowBytes * uint64_t(image.height);
    const uint64_t headers = kFileHeaderSize + kInfoHeaderSize;
    if (headers + pixelBytes > UINT32_MAX) return false;
    uint8_t header[kFileHeaderSize + kInfoHeaderSize] = {'B', 'M'};
    PutUint32(header + 2, uint32_t(headers + pixelBytes));
    PutUint32(header + 10, uint32_t(headers));
    PutUint32(header + 14, uint32_t(kInfoHeaderSize));
    PutUint32(header + 18, uint32_t(image.width));
    PutUint32(header + 22, uint32_t(image.height));  // positive: bottom row first
    header[26] = 1;                               // planes
    header[28] = 24;                              // bits per pixel
    PutUint32(header + 34, uint32_t(pixelBytes));
    if (std::fwrite(header, sizeof header, 1, out) != 1) return false;
    // The file's rows, bottom row first, go out many at a time: one write per row of a
    // photo would be a system call each. Rows without padding whose buffer holds them
    // in the file's order are written straight from it; the others go through a
    // buffer of whole rows whose padding is always 0, whatever the picture's holds.
    const size_t fileRow = size_t(rowBytes);
    const size_t pixelRow = size_t(image.width) * 3;
    const bool inPlace = fileRow == pixelRow && image.bottomUp && size_t(image.stride) == fileRow;
    const int32_t rowsPerWrite = int32_t(std::clamp<size_t>(kWriteBytes / fileRow, 1, size_t(image.height)));
    std::vector<uint8_t> rows(inPlace ? 0 : size_t(rowsPerWrite) * fileRow, 0);
    for (int32_t first = 0; first < image.height; first += rowsPerWrite) {
        const int32_t n = std::min(rowsPerWrite, image.height - first);
        for (int32_t k = 0; k < n; ++k) {
            if (onRow && !onRow()) return false;
            if (!inPlace)
                std::memcpy(rows.data() + size_t(k) * fileRow, PictureRow(image, image.height - 1 - (first + k)),
                            pixelRow);
        }
        const uint8_t* data = inPlace ? PictureRow(image, image.height - 1 - first) : rows.data();
        if (std::fwrite(data, fileRow * size_t(n), 1, out) != 1) return false;
    }
    return true;
}

}  // namespace codec
