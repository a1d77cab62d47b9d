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
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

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

uint32_t Uint16Be(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

// The end of the entropy-coded data that starts at `at`: the next marker other than
// a restart marker, or the end of the file.
size_t EntropyEnd(const std::vector<uint8_t>& file, size_t at) {
    const uint8_t* f = file.data();
    for (;;) {
        const void* ff = std::memchr(f + at, 0xFF, file.size() - at);
        if (!ff) return file.size();
        at = size_t(static_cast<const uint8_t*>(ff) - f);
        if (file.size() - at < 2) return file.size();
        const uint8_t next = f[at + 1];
        if (next != 0x00 && (next < JPEG_RST0 || next > JPEG_RST0 + 7) && next != 0xFF) return at;
        ++at;
    }
}

// Whether the Huffman-coded scans of the file can fill the picture of the header
// (`cinfo` after jpeg_read_header). Every scan that codes DC coefficients codes at
// least one bit for each block of its components (no Huffman code is shorter), and
// every component must be in such a scan: the first scan of a component in a
// progressive file is its DC scan. A file of a few hundred bytes thus cannot claim a
// picture of millions of blocks.
bool ScansCanFill(const jpeg_decompress_struct& cinfo, const std::vector<uint8_t>& file) {
    const uint8_t* f = file.data();
    std::vector<bool> covered(size_t(cinfo.num_components), false);
    size_t at = 2;  // past the start-of-image marker
    while (file.size() - at >= 4) {
        if (f[at] != 0xFF) {  // stray bytes before a marker, which libjpeg skips too
            const void* ff = std::memchr(f + at, 0xFF, file.size() - at);
            if (!ff) break;
            at = size_t(static_cast<const uint8_t*>(ff) - f);
            continue;
        }
        const uint8_t marker = f[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == JPEG_EOI) break;
        if (marker <= 0x01 || (marker >= JPEG_RST0 && marker <= 0xD8)) {  // no length field
            at += 2;
            continue;
        }
        const size_t length = Uint16Be(f + at + 2);
        if (length < 2 || length > file.size() - at - 2) break;
        const size_t segment = at + 4, end = at + 2 + length;
        at = end;
        if (marker != 0xDA) continue;
        // Start of scan: component count, (id, tables) per component, Ss, Se, Ah/Al.
        const size_t count = segment < end ? f[segment] : 0;
        if (length < 6 + 2 * count) break;
        at = EntropyEnd(file, end);
        if (f[segment + 1 + 2 * count] != 0) continue;  // AC coefficients only
        uint64_t blocks = 0;
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < cinfo.num_components; ++c)
                if (cinfo.comp_info[c].component_id == f[segment + 1 + 2 * i]) {
                    blocks += uint64_t(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
                    covered[size_t(c)] = true;
                }
        if (blocks > 8 * uint64_t(at - end)) return false;
    }
    return std::find(covered.begin(), covered.end(), false) == covered.end();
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
        if (SwapsSides(orientation_)) std::swap(width_, height_);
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
        // The upright size is what the caller allocates, and what a refusal names.
        const bool turned = SwapsSides(orientation_);
        if (!AcceptSize(turned ? cinfo_.image_height : cinfo_.image_width,
                        turned ? cinfo_.image_width : cinfo_.image_height, file_.size()))
            return false;
        // Arithmetic coding has no bound of its own beyond the general one.
        if (!cinfo_.arith_code && !ScansCanFill(cinfo_, file_)) return false;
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

std::unique_ptr<ImageDecoder> OpenJpegDecoder(std::vector<uint8_t> file, DeclaredSize* tooLarge) {
    return OpenedOrNull<JpegDecoder>(std::move(file), tooLarge);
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
