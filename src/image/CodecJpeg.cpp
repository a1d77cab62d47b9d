// JPEG on libjpeg-turbo. Errors leave libjpeg through a longjmp back into the call
// that was running; each function that calls into libjpeg sets its own jump point
// and holds no C++ object that a jump could skip.
//
// A picture with an EXIF orientation other than 1 is decoded whole into a stored
// copy on the first row asked for and handed out turned upright; the usual upright
// picture streams row by row as before, without the copy.
#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <memory>
#include <utility>

#include <jpeglib.h>
#include <jerror.h>

#include "image/Codec.h"
#include "image/ExifOrientation.h"
#include "image/PixelBuffers.h"

namespace codec {

namespace {

// A progressive file may hold any number of scans, each a full pass over the
// coefficients; a hostile one repeats scans to burn time. Real encoders stay far below.
constexpr int kMaxScans = 1000;

struct JpegErrors {
    jpeg_error_mgr pub;  // first, so libjpeg's pointer is also ours
    std::jmp_buf jump;
    // libjpeg fills missing entropy data (a file or a scan that ends early) with
    // grey and only warns; for us that is a damaged file.
    bool truncated;
};

[[noreturn]] void JumpOut(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

void NoteWarning(j_common_ptr cinfo, int level) {
    const int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        reinterpret_cast<JpegErrors*>(cinfo->err)->truncated = true;
}

void Discard(j_common_ptr) {}

void InstallErrors(JpegErrors& errors) {
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JumpOut;
    errors.pub.emit_message = NoteWarning;
    errors.pub.output_message = Discard;
    errors.truncated = false;
}

void LimitScans(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        cinfo->err->msg_code = JERR_NOT_COMPILED;
        cinfo->err->error_exit(cinfo);
    }
}

// Adobe's CMYK files (the usual kind, and what libjpeg writes) store the inks
// inverted: 255 is no ink. Red is then c * k / 255, rounded.
void CmykToBgr(const uint8_t* cmyk, uint8_t* bgr, int32_t width, bool inverted) {
    const unsigned flip = inverted ? 0 : 255;
    for (int32_t x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const unsigned c = cmyk[0] ^ flip, m = cmyk[1] ^ flip, y = cmyk[2] ^ flip;
        const unsigned k = cmyk[3] ^ flip;
        bgr[0] = uint8_t((y * k + 127) / 255);
        bgr[1] = uint8_t((m * k + 127) / 255);
        bgr[2] = uint8_t((c * k + 127) / 255);
    }
}

class JpegDecoder final : public ImageDecoder {
public:
    explicit JpegDecoder(std::vector<uint8_t> file) : file_(std::move(file)) {
        // Some writers leave out the end-of-image marker. libjpeg warns as soon as its
        // read-ahead passes the end of the data, even when every block is there;
        // after a marker it warns only when a block really lacks data.
        const size_t n = file_.size();
        if (n < 2 || file_[n - 2] != 0xFF || file_[n - 1] != JPEG_EOI) {
            file_.push_back(0xFF);
            file_.push_back(JPEG_EOI);
        }
        InstallErrors(errors_);
        cinfo_.err = &errors_.pub;
        progress_.progress_monitor = LimitScans;
    }
    ~JpegDecoder() override { jpeg_destroy_decompress(&cinfo_); }

    bool Open() {
        // A malformed tag reads as 1: the picture as stored.
        orientation_ = ReadExifOrientation(file_.data(), file_.size());
        if (!Start()) return false;
        storedWidth_ = width_;
        storedHeight_ = height_;
        if (SwapsSides(orientation_)) {
            std::swap(width_, height_);
            // The size check is symmetric today; the turned size is what the caller
            // allocates, so it is the one that must pass.
            if (!IsAcceptableSize(width_, height_)) return false;
        }
        if (cmyk_) cmykRow_.resize(size_t(storedWidth_) * 4);
        return true;
    }

    bool ReadRow(uint8_t* bgr) override {
        if (orientation_ == 1) return DecodeRow(bgr);
        if (nextRow_ >= height_) return false;
        if (nextRow_ == 0 && !DecodeStored()) {
            nextRow_ = height_;  // damaged: every further call fails too
            return false;
        }
        OrientedRow(stored_.get(), storedWidth_, storedHeight_, orientation_, nextRow_++, bgr);
        if (nextRow_ == height_) stored_.reset();  // done with it
        return true;
    }

private:
    // The next stored row, top row first.
    bool DecodeRow(uint8_t* bgr) {
        if (!cmyk_) return Scan(bgr);
        if (!Scan(cmykRow_.data())) return false;
        CmykToBgr(cmykRow_.data(), bgr, storedWidth_, inverted_);
        return true;
    }

    // The whole stored picture into stored_.
    bool DecodeStored() {
        const size_t rowBytes = size_t(storedWidth_) * 3;
        // A photo-sized buffer: mapped for huge pages like the image buffers.
        stored_.reset(NewPixelBuffer(rowBytes * size_t(storedHeight_)));
        for (int32_t y = 0; y < storedHeight_; ++y)
            if (!DecodeRow(stored_.get() + size_t(y) * rowBytes)) return false;
        return true;
    }

    bool Scan(JSAMPROW row) {
        if (setjmp(errors_.jump)) return false;
        return jpeg_read_scanlines(&cinfo_, &row, 1) == 1 && !errors_.truncated;
    }

    bool Start() {
        if (setjmp(errors_.jump)) return false;
        jpeg_create_decompress(&cinfo_);
        cinfo_.progress = &progress_;
        jpeg_mem_src(&cinfo_, file_.data(), static_cast<unsigned long>(file_.size()));
        jpeg_read_header(&cinfo_, TRUE);
        if (!IsAcceptableSize(cinfo_.image_width, cinfo_.image_height)) return false;
        switch (cinfo_.jpeg_color_space) {
        case JCS_GRAYSCALE:
        case JCS_RGB:
        case JCS_YCbCr:
            cinfo_.out_color_space = JCS_EXT_BGR;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            // libjpeg turns YCCK into CMYK but stops there; the last step is ours.
            cinfo_.out_color_space = JCS_CMYK;
            cmyk_ = true;
            inverted_ = cinfo_.saw_Adobe_marker;
            break;
        default:
            return false;
        }
        // A progressive file is read whole here, so its truncation shows already.
        jpeg_start_decompress(&cinfo_);
        if (errors_.truncated) return false;
        width_ = int32_t(cinfo_.output_width);
        height_ = int32_t(cinfo_.output_height);
        return true;
    }

    std::vector<uint8_t> file_;
    JpegErrors errors_;
    jpeg_progress_mgr progress_{};
    jpeg_decompress_struct cinfo_{};
    bool cmyk_ = false;
    bool inverted_ = false;
    std::vector<uint8_t> cmykRow_;
    int orientation_ = 1;
    int32_t storedWidth_ = 0;
    int32_t storedHeight_ = 0;
    PixelBufferPtr stored_;  // the whole stored picture, when turned
    int32_t nextRow_ = 0;                // the next output row, when turned
};

}  // namespace

std::unique_ptr<ImageDecoder> OpenJpegDecoder(std::vector<uint8_t> file) {
    return OpenedOrNull<JpegDecoder>(std::move(file));
}

bool EncodeJpeg(std::FILE* out, ConstImageView image, JpegSaveOptions options, const RowHook& onRow) {
    JpegErrors errors;
    InstallErrors(errors);
    jpeg_compress_struct cinfo{};
    cinfo.err = &errors.pub;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(std::max(image.width, 0));
    cinfo.image_height = JDIMENSION(std::max(image.height, 0));
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(options.quality, 0, 100), TRUE);
    if (options.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        if (onRow && !onRow()) {
            jpeg_destroy_compress(&cinfo);
            return false;
        }
        JSAMPROW row = const_cast<JSAMPROW>(PictureRow(image, int32_t(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace codec
