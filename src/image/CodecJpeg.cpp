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
#include <span>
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
// a restart marker, or the end of the file. Leaves the reader there.
uint64_t EntropyEnd(SourceReader& reader, uint64_t at) {
    reader.Seek(at);
    for (;;) {
        const std::span<const uint8_t> f = reader.Peek(2);
        if (f.size() < 2) {
            reader.Skip(f.size());
            return reader.position();
        }
        const void* ff = std::memchr(f.data(), 0xFF, f.size() - 1);
        if (!ff) {
            reader.Skip(f.size() - 1);
            continue;
        }
        reader.Skip(uint64_t(static_cast<const uint8_t*>(ff) - f.data()));
        const uint8_t next = static_cast<const uint8_t*>(ff)[1];
        if (next != 0x00 && (next < JPEG_RST0 || next > JPEG_RST0 + 7) && next != 0xFF) return reader.position();
        reader.Skip(1);
    }
}

// Whether the Huffman-coded scans of the file can fill the picture of the header
// (`cinfo` after jpeg_read_header). Every scan that codes DC coefficients codes at
// least one bit for each block of its components (no Huffman code is shorter), and
// every component must be in such a scan: the first scan of a component in a
// progressive file is its DC scan. A file of a few hundred bytes thus cannot claim a
// picture of millions of blocks. The walk reads the file through a buffer, marker
// by marker, and searches the entropy-coded data for the marker after it.
bool ScansCanFill(const jpeg_decompress_struct& cinfo, ByteSource& file) {
    SourceReader reader(file);
    std::vector<bool> covered(size_t(cinfo.num_components), false);
    reader.Seek(2);  // past the start-of-image marker
    for (;;) {
        std::span<const uint8_t> f = reader.Peek(4);
        if (f.size() < 4) break;
        if (f[0] != 0xFF) {  // stray bytes before a marker, which libjpeg skips too
            const void* ff = std::memchr(f.data(), 0xFF, f.size());
            reader.Skip(ff ? uint64_t(static_cast<const uint8_t*>(ff) - f.data()) : f.size());
            continue;
        }
        const uint8_t marker = f[1];
        if (marker == 0xFF) {  // fill byte
            reader.Skip(1);
            continue;
        }
        if (marker == JPEG_EOI) break;
        if (marker <= 0x01 || (marker >= JPEG_RST0 && marker <= 0xD8)) {  // no length field
            reader.Skip(2);
            continue;
        }
        const uint64_t at = reader.position();
        const size_t length = Uint16Be(f.data() + 2);
        if (length < 2 || length > file.size() - at - 2) break;
        const uint64_t end = at + 2 + length;
        if (marker != 0xDA) {
            reader.Seek(end);
            continue;
        }
        // Start of scan: component count, (id, tables) per component, Ss, Se, Ah/Al.
        uint8_t scan[2 + 255 * 2 + 3];
        reader.Seek(at + 4);
        const size_t got = reader.Read(scan, std::min(length - 2, sizeof scan));
        const size_t count = got > 0 ? scan[0] : 0;
        if (length < 6 + 2 * count || got < 2 + 2 * count) break;
        const uint64_t data = EntropyEnd(reader, end) - end;
        if (scan[1 + 2 * count] != 0) continue;  // AC coefficients only
        uint64_t blocks = 0;
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < cinfo.num_components; ++c)
                if (cinfo.comp_info[c].component_id == scan[1 + 2 * i]) {
                    blocks += uint64_t(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
                    covered[size_t(c)] = true;
                }
        if (blocks > 8 * data) return false;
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

// libjpeg's source: the file read a buffer at a time where libjpeg asks, with the
// end as the in-memory source gives it. Some writers leave out the end-of-image
// marker; libjpeg warns as soon as its read-ahead passes the end of the data, even
// when every block is there, but after a marker it warns only when a block really
// lacks data. So a file that does not end in one reads as if it did; past that, and
// when the file ends before its size (it shrank, or a read failed), libjpeg is told
// the data ended and handed the marker, as its in-memory source does.
struct JpegSource {
    jpeg_source_mgr pub;  // first, so libjpeg's pointer is also ours
    ByteSource* file;
    uint64_t next;     // the offset of the next byte to hand out
    uint64_t end;      // the file's size, and 2 more when the marker is added
    std::vector<uint8_t> buffer;

    static constexpr size_t kBufferSize = size_t(1) << 16;
    static constexpr uint8_t kEnd[2] = {0xFF, JPEG_EOI};

    static JpegSource& Of(j_decompress_ptr cinfo) { return *reinterpret_cast<JpegSource*>(cinfo->src); }

    static void Init(j_decompress_ptr) {}
    static void Term(j_decompress_ptr) {}

    static boolean Fill(j_decompress_ptr cinfo) {
        JpegSource& s = Of(cinfo);
        const uint64_t size = s.file->size();
        size_t got = 0;
        if (s.next < size) {
            got = s.file->ReadAt(s.next, s.buffer.data(), size_t(std::min<uint64_t>(kBufferSize, size - s.next)));
            if (got == 0) s.end = size;  // cut short: no marker of ours
        } else if (s.next < s.end) {
            got = size_t(s.end - s.next);
            std::memcpy(s.buffer.data(), kEnd + (2 - got), got);
        }
        if (got == 0) {
            WARNMS(cinfo, JWRN_JPEG_EOF);
            std::memcpy(s.buffer.data(), kEnd, 2);
            s.pub.next_input_byte = s.buffer.data();
            s.pub.bytes_in_buffer = 2;
            return TRUE;
        }
        s.next += got;
        s.pub.next_input_byte = s.buffer.data();
        s.pub.bytes_in_buffer = got;
        return TRUE;
    }

    static void Skip(j_decompress_ptr cinfo, long count) {
        JpegSource& s = Of(cinfo);
        if (count <= 0) return;
        if (size_t(count) <= s.pub.bytes_in_buffer) {
            s.pub.next_input_byte += count;
            s.pub.bytes_in_buffer -= size_t(count);
            return;
        }
        // Past the buffer: the bytes between are never read. Skipping past the end of
        // the data is reading past it.
        const uint64_t target = s.next + (uint64_t(count) - s.pub.bytes_in_buffer);
        s.pub.bytes_in_buffer = 0;
        s.next = std::min(target, s.end);
        if (target > s.end) Fill(cinfo);
    }

    void Install(j_decompress_ptr cinfo, ByteSource& source) {
        file = &source;
        next = 0;
        uint8_t last[2] = {};
        const uint64_t size = source.size();
        const bool marked = size >= 2 && source.ReadAt(size - 2, last, 2) == 2 && last[0] == 0xFF &&
                            last[1] == JPEG_EOI;
        end = marked ? size : size + 2;
        buffer.resize(kBufferSize);
        pub = {};
        pub.init_source = Init;
        pub.fill_input_buffer = Fill;
        pub.skip_input_data = Skip;
        pub.resync_to_restart = jpeg_resync_to_restart;
        pub.term_source = Term;
        cinfo->src = &pub;
    }
};

class JpegDecoder final : public ImageDecoder {
public:
    explicit JpegDecoder(std::unique_ptr<ByteSource> file) : file_(std::move(file)) {
        InstallErrors(errors_);
        cinfo_.err = &errors_.pub;
        progress_.progress_monitor = LimitScans;
    }
    ~JpegDecoder() override { jpeg_destroy_decompress(&cinfo_); }

    bool Open() {
        // A malformed tag reads as 1: the picture as stored.
        orientation_ = ReadExifOrientation(*file_);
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
        source_.Install(&cinfo_, *file_);
        jpeg_read_header(&cinfo_, TRUE);
        // The upright size is what the caller allocates, and what a refusal names.
        const bool turned = SwapsSides(orientation_);
        if (!AcceptSize(turned ? cinfo_.image_height : cinfo_.image_width,
                        turned ? cinfo_.image_width : cinfo_.image_height, file_->size()))
            return false;
        // Arithmetic coding has no bound of its own beyond the general one.
        if (!cinfo_.arith_code && !ScansCanFill(cinfo_, *file_)) return false;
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

    std::unique_ptr<ByteSource> file_;
    JpegSource source_{};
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

std::unique_ptr<ImageDecoder> OpenJpegDecoder(std::unique_ptr<ByteSource> file, DeclaredSize* tooLarge) {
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
