// PNG on libpng. Every depth and colour type is expanded by libpng to 8-bit blue,
// green, red (and alpha, which goes onto white here); gamma chunks are not applied,
// the stored values are shown as they are. Errors leave libpng through its longjmp.
#include <algorithm>
#include <csetjmp>
#include <cstring>

#include <png.h>
#include <zlib.h>

#include "image/Codec.h"
#include "image/PixelBuffers.h"

namespace codec {

namespace {

// How the PNG writer compresses: libpng's adaptive filters (chosen per row) with
// zlib's run-length strategy. Measured on photos enlarged to 24 MP, this writes in a
// quarter of the time of libpng's defaults (level 6, filtered strategy: 5.7-8 s) at
// sizes from 0.8 % smaller to 1.3 % larger; the level no longer changes the output.
constexpr int kPngStrategy = Z_RLE;

[[noreturn]] void JumpOut(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Discard(png_structp, png_const_charp) {}

// zlib's deflate codes at best 258 bytes (the longest match) in two bits, a one-bit
// length code and a one-bit distance code: no stream inflates to more than 1032 times
// its length.
constexpr uint64_t kMaxInflation = 1032;

// Whether libpng reads a chunk of this type at all: it stops at any other.
bool ValidChunkType(const uint8_t* type) {
    return std::all_of(type, type + 4, [](uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// Whether the IDAT chunks of the file hold at least `needed` bytes, as far as the
// file reaches. The walk reads only the chunks' headers, and ends where libpng
// would stop reading: at IEND, at a chunk type it refuses, or at a length past the
// file.
bool ImageDataReaches(ByteSource& file, uint64_t needed) {
    uint64_t total = 0;
    for (uint64_t at = 8; total < needed && file.size() - at >= 8;) {
        uint8_t header[8];
        if (file.ReadAt(at, header, sizeof header) != sizeof header) break;
        const uint64_t length = uint64_t(header[0]) << 24 | uint64_t(header[1]) << 16 |
                                uint64_t(header[2]) << 8 | header[3];
        const uint64_t data = at + 8;
        if (std::memcmp(header + 4, "IDAT", 4) == 0) total += std::min<uint64_t>(length, file.size() - data);
        if (std::memcmp(header + 4, "IEND", 4) == 0 || !ValidChunkType(header + 4) || length + 4 > file.size() - data)
            break;
        at = data + length + 4;  // past the CRC
    }
    return total >= needed;
}

void ReadFromSource(png_structp png, png_bytep out, size_t count) {
    auto* reader = static_cast<SourceReader*>(png_get_io_ptr(png));
    if (reader->Read(out, count) != count) png_error(png, "truncated");
}

class PngDecoder final : public ImageDecoder {
public:
    explicit PngDecoder(std::unique_ptr<ByteSource> file) : file_(std::move(file)), reader_(*file_) {}
    ~PngDecoder() override {
        if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
    }

    bool Open() {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOut, Discard);
        if (!png_) return false;
        info_ = png_create_info_struct(png_);
        if (!info_ || !ReadHeader()) return false;
        const size_t rowBytes = png_get_rowbytes(png_, info_);
        if (rowBytes != size_t(width_) * channels_) return false;
        if (interlaced_) {
            // Interlaced passes fill the whole picture; read it at the first row. A
            // photo-sized buffer: mapped for huge pages like the image buffers.
            picture_.reset(NewPixelBuffer(rowBytes * size_t(height_)));
            rowPointers_.resize(size_t(height_));
            for (int32_t y = 0; y < height_; ++y)
                rowPointers_[size_t(y)] = picture_.get() + size_t(y) * rowBytes;
        } else if (channels_ == 4) {
            buffer_.resize(rowBytes);
        }
        return true;
    }

    bool ReadRow(uint8_t* bgr) override {
        if (!ReadPixels(bgr)) return false;
        const uint8_t* row =
            interlaced_ ? rowPointers_[size_t(nextRow_)] : channels_ == 4 ? buffer_.data() : bgr;
        if (channels_ == 4)
            BgraOverWhite(row, bgr, width_);
        else if (row != bgr)
            std::memcpy(bgr, row, size_t(width_) * 3);
        ++nextRow_;
        return true;
    }

private:
    bool ReadHeader() {
        if (setjmp(png_jmpbuf(png_))) return false;
        // Every size the format allows reaches our own check, which names it.
        png_set_user_limits(png_, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_set_read_fn(png_, &reader_, ReadFromSource);
        png_read_info(png_, info_);
        const png_uint_32 w = png_get_image_width(png_, info_);
        const png_uint_32 h = png_get_image_height(png_, info_);
        if (!AcceptSize(w, h, file_->size())) return false;
        // The rows' pixel bits alone (interlacing and filter bytes only add to them)
        // must lie within what the compressed data can inflate to.
        const uint64_t pixelBits = uint64_t(png_get_channels(png_, info_)) * png_get_bit_depth(png_, info_);
        const uint64_t rawBytes = (uint64_t(w) * pixelBits + 7) / 8 * h;
        if (!ImageDataReaches(*file_, (rawBytes + kMaxInflation - 1) / kMaxInflation)) return false;
        png_set_expand(png_);     // palette, low-bit grey and tRNS to 8-bit channels
        png_set_scale_16(png_);   // 16-bit to 8 with rounding
        png_set_gray_to_rgb(png_);
        png_set_bgr(png_);
        interlaced_ = png_set_interlace_handling(png_) > 1;
        png_read_update_info(png_, info_);
        channels_ = png_get_channels(png_, info_);
        width_ = int32_t(w);
        height_ = int32_t(h);
        return channels_ == 3 || channels_ == 4;
    }

    // Non-interlaced files decode one row per call, straight into `bgr` when there
    // is no alpha; interlaced ones decode everything at the first call.
    bool ReadPixels(uint8_t* bgr) {
        if (setjmp(png_jmpbuf(png_))) return false;
        if (interlaced_) {
            if (nextRow_ == 0) png_read_image(png_, rowPointers_.data());
        } else {
            png_read_row(png_, channels_ == 4 ? buffer_.data() : bgr, nullptr);
        }
        return true;
    }

    std::unique_ptr<ByteSource> file_;
    SourceReader reader_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    int channels_ = 0;
    bool interlaced_ = false;
    int32_t nextRow_ = 0;
    std::vector<uint8_t> buffer_;  // one row with alpha
    PixelBufferPtr picture_;       // the whole interlaced picture
    std::vector<png_bytep> rowPointers_;
};

}  // namespace

std::unique_ptr<ImageDecoder> OpenPngDecoder(std::unique_ptr<ByteSource> file, DeclaredSize* tooLarge) {
    return OpenedOrNull<PngDecoder>(std::move(file), tooLarge);
}

bool EncodePng(std::FILE* out, ConstImageView image, bool interlace, const RowHook& onRow) {
    if (image.IsEmpty()) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOut, Discard);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_RGB, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_strategy(png, kPngStrategy);
    png_write_info(png, info);
    png_set_bgr(png);
    // Row by row, so that a long save can report and be stopped. An interlaced picture
    // is passed over several times; the hook still runs once per picture row.
    const int passes = png_set_interlace_handling(png);
    const int64_t calls = int64_t(passes) * image.height;
    for (int64_t i = 0; i < calls; ++i) {
        if (i % passes == 0 && onRow && !onRow()) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_write_row(png, PictureRow(image, int32_t(i % image.height)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace codec
