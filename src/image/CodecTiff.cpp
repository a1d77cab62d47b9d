// TIFF on libtiff. Reading goes through libtiff's RGBA interface, which knows every
// photometric kind libtiff decodes (grey, palette, RGB, CMYK, YCbCr, 16-bit, alpha),
// one strip or tile row at a time so that a striped file never needs a second copy
// of the whole picture. Only the first image of the file is read.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <mutex>

#include <sys/stat.h>
#include <tiffio.h>

#include "image/Codec.h"
#include "image/ZOvUrize.h"

namespace codec {

namespace {

int Discard(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Messages libtiff raises before a handle exists go to its process-wide handlers.
void SilenceGlobalHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

// No single allocation beyond what a picture of the allowed size needs (16-bit RGBA
// strips at the most).
constexpr uint64_t kLargestAllocation = uint64_t(ZOvUrize::kMaxPixels) * 8 + (1 << 20);

// Options of every handle: silent, and no single allocation beyond kLargestAllocation.
TIFF* OpenClient(const char* mode, thandle_t handle, TIFFReadWriteProc read,
                 TIFFReadWriteProc write, TIFFSeekProc seek, TIFFSizeProc size,
                 TIFFMapFileProc map, TIFFUnmapFileProc unmap) {
    SilenceGlobalHandlers();
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, Discard, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Discard, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kLargestAllocation));
    TIFF* tif = TIFFClientOpenExt("image", mode, handle, read, write, seek,
                                  [](thandle_t) { return 0; }, size, map, unmap, options);
    TIFFOpenOptionsFree(options);
    return tif;
}

// The file as libtiff reads it: a reader over the source, moved by its seeks; the
// directory's small reads come from its buffer, a strip's straight from the file.
SourceReader& Source(thandle_t handle) { return *static_cast<SourceReader*>(handle); }

tmsize_t SourceRead(thandle_t handle, void* out, tmsize_t count) {
    return count > 0 ? tmsize_t(Source(handle).Read(static_cast<uint8_t*>(out), size_t(count))) : 0;
}

tmsize_t NoWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t SourceSeek(thandle_t handle, toff_t offset, int whence) {
    SourceReader& f = Source(handle);
    const uint64_t base = whence == SEEK_CUR ? f.position() : whence == SEEK_END ? f.size() : 0;
    // libtiff passes negative moves as wrapped unsigned offsets; unsigned addition
    // wraps them back.
    f.Seek(base + offset);
    return f.position();
}

toff_t SourceSize(thandle_t handle) { return Source(handle).size(); }

int NoMap(thandle_t, void**, toff_t*) { return 0; }
void NoUnmap(thandle_t, void*, toff_t) {}

// The most bytes one byte of a strip or tile can decode to, by compression; 0 where
// no bound is known here.
uint64_t LargestExpansion(TIFF* tif) {
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    switch (compression) {
    case COMPRESSION_NONE:
        return 1;
    case COMPRESSION_PACKBITS:
        return 64;  // a two-byte run of 128
    case COMPRESSION_LZW:
        return 4096;  // a code of at least 9 bits for a string of under 4096 bytes
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        return 1032;  // 258 bytes for a 1-bit length and a 1-bit distance code
    case COMPRESSION_JPEG:
        // A Huffman-coded block of 64 samples takes at least one bit (arithmetic
        // coding inside TIFF is not known to be written by anyone).
        return 1024;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
        return 8 * TIFFScanlineSize64(tif);  // a row takes at least one bit
    default:
        return 0;
    }
}

// Whether the strips or tiles of the file can fill the picture: each holds, within
// the file, bytes enough to decode to its own rows, and all of them together need no
// more than the whole file can decode to (strips that point at the same bytes do not
// multiply them). Without a known bound for the compression, the general one of
// AcceptSize is all.
bool DataCanFill(TIFF* tif, uint32_t height, uint64_t fileSize) {
    const uint64_t expansion = LargestExpansion(tif);
    if (expansion == 0) return true;
    const bool tiled = TIFFIsTiled(tif);
    const uint32_t striles = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    uint32_t rowsPerStrip = height;
    if (!tiled) TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, height);
    const uint32_t stripsPerPlane = (height - 1) / rowsPerStrip + 1;
    uint64_t total = 0;
    for (uint32_t s = 0; s < striles; ++s) {
        int error = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tif, s, &error);
        const uint64_t count = TIFFGetStrileByteCountWithErr(tif, s, &error);
        if (error) return false;
        const uint64_t held = offset < fileSize ? std::min(count, fileSize - offset) : 0;
        uint64_t needed = 0;
        if (tiled) {
            needed = TIFFTileSize64(tif);
        } else {
            const uint32_t firstRow = s % stripsPerPlane * rowsPerStrip;
            needed = TIFFVStripSize64(tif, std::min(rowsPerStrip, height - firstRow));
        }
        if (needed == 0 || needed > expansion * held) return false;
        total += needed;
    }
    return striles > 0 && total <= expansion * fileSize;
}

class TiffDecoder final : public ImageDecoder {
public:
    explicit TiffDecoder(std::unique_ptr<ByteSource> file) : file_(std::move(file)), source_(*file_) {}
    ~TiffDecoder() override {
        if (begun_) TIFFRGBAImageEnd(&image_);
        if (tif_) TIFFClose(tif_);
    }

    bool Open() {
        // Not mapped: libtiff reads the directory and each strip or tile at its offset,
        // and nothing else of the file.
        tif_ = OpenClient("r", &source_, SourceRead, NoWrite, SourceSeek, SourceSize, NoMap, NoUnmap);
        if (!tif_) return false;
        uint32_t w = 0, h = 0;
        if (!TIFFGetField(tif_, TIFFTAG_IMAGEWIDTH, &w) ||
            !TIFFGetField(tif_, TIFFTAG_IMAGELENGTH, &h) || !AcceptSize(w, h, file_->size()))
            return false;
        char message[1024];
        if (!TIFFRGBAImageOK(tif_, message) || !DataCanFill(tif_, h, file_->size())) return false;
        HoldUncompressedTiles();
        // Stopping at the first strip or tile that fails to decode: otherwise libtiff
        // goes on and hands out whatever its buffers held.
        if (!TIFFRGBAImageBegin(&image_, tif_, 1, message)) return false;
        begun_ = true;
        image_.req_orientation = ORIENTATION_TOPLEFT;
        width_ = int32_t(w);
        height_ = int32_t(h);

        // Read a band per strip or tile row. A picture stored in another orientation
        // is turned by libtiff over the whole picture, so it is read in one band.
        uint32_t band = h;
        if (image_.orientation == ORIENTATION_TOPLEFT) {
            if (TIFFIsTiled(tif_))
                TIFFGetField(tif_, TIFFTAG_TILELENGTH, &band);
            else
                TIFFGetFieldDefaulted(tif_, TIFFTAG_ROWSPERSTRIP, &band);
        }
        bandRows_ = int32_t(std::clamp<uint32_t>(band, 1, h));
        raster_.resize(size_t(w) * size_t(bandRows_));
        return true;
    }

    bool ReadRow(uint8_t* bgr) override {
        if (nextRow_ >= bandEnd_) {
            const int32_t rows = std::min(bandRows_, height_ - nextRow_);
            image_.row_offset = nextRow_;
            image_.col_offset = 0;
            if (!TIFFRGBAImageGet(&image_, raster_.data(), uint32_t(width_), uint32_t(rows)))
                return false;
            bandStart_ = nextRow_;
            bandEnd_ = nextRow_ + rows;
        }
        // libtiff hands out premultiplied alpha (it multiplies unassociated alpha
        // itself), so white shows through as 255 - a.
        const uint32_t* pixel = raster_.data() + size_t(nextRow_ - bandStart_) * size_t(width_);
        for (int32_t x = 0; x < width_; ++x, ++pixel, bgr += 3) {
            const unsigned white = 255 - TIFFGetA(*pixel);
            bgr[0] = uint8_t(std::min(255u, TIFFGetB(*pixel) + white));
            bgr[1] = uint8_t(std::min(255u, TIFFGetG(*pixel) + white));
            bgr[2] = uint8_t(std::min(255u, TIFFGetR(*pixel) + white));
        }
        ++nextRow_;
        return true;
    }

private:
    // An uncompressed tile read whole before it is decoded must fill a raw buffer of
    // exactly the tile's size: libtiff refuses the tile otherwise, and the buffer it
    // makes for itself when the file is not mapped is rounded up to 1 KiB. So tiled
    // files without compression bring a buffer of their own.
    void HoldUncompressedTiles() {
        uint16_t compression = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(tif_, TIFFTAG_COMPRESSION, &compression);
        const uint64_t tileSize = TIFFIsTiled(tif_) ? TIFFTileSize64(tif_) : 0;
        if (compression != COMPRESSION_NONE || tileSize == 0 || tileSize > kLargestAllocation) return;
        rawTile_.resize(size_t(tileSize));
        TIFFReadBufferSetup(tif_, rawTile_.data(), tmsize_t(tileSize));
    }

    std::unique_ptr<ByteSource> file_;
    SourceReader source_;
    std::vector<uint8_t> rawTile_;
    TIFF* tif_ = nullptr;
    TIFFRGBAImage image_{};
    bool begun_ = false;
    std::vector<uint32_t> raster_;
    int32_t bandRows_ = 0;
    int32_t bandStart_ = 0;
    int32_t bandEnd_ = 0;
    int32_t nextRow_ = 0;
};

std::FILE* Stream(thandle_t handle) { return static_cast<std::FILE*>(handle); }

tmsize_t StreamRead(thandle_t handle, void* out, tmsize_t count) {
    return count > 0 ? tmsize_t(std::fread(out, 1, size_t(count), Stream(handle))) : 0;
}

tmsize_t StreamWrite(thandle_t handle, void* data, tmsize_t count) {
    return count > 0 ? tmsize_t(std::fwrite(data, 1, size_t(count), Stream(handle))) : 0;
}

toff_t StreamSeek(thandle_t handle, toff_t offset, int whence) {
    if (fseeko(Stream(handle), off_t(offset), whence) != 0) return toff_t(-1);
    return toff_t(ftello(Stream(handle)));
}

toff_t StreamSize(thandle_t handle) {
    std::fflush(Stream(handle));
    struct stat st {};
    return fstat(fileno(Stream(handle)), &st) == 0 ? toff_t(st.st_size) : 0;
}

}  // namespace

std::unique_ptr<ImageDecoder> OpenTiffDecoder(std::unique_ptr<ByteSource> file, DeclaredSize* tooLarge) {
    return OpenedOrNull<TiffDecoder>(std::move(file), tooLarge);
}

bool EncodeTiff(std::FILE* out, ConstImageView image, TiffCompression compression, const RowHook& onRow) {
    if (image.IsEmpty()) return false;
    TIFF* tif = OpenClient("w", out, StreamRead, StreamWrite, StreamSeek, StreamSize, NoMap,
                           NoUnmap);
    if (!tif) return false;
    const uint16_t scheme = compression == TiffCompression::PackBits ? COMPRESSION_PACKBITS
                                                                     : COMPRESSION_NONE;
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width)) &&
              TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height)) &&
              TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) &&
              TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(tif, TIFFTAG_COMPRESSION, scheme) &&
              TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<uint8_t> rgb(size_t(image.width) * 3);
    for (int32_t y = 0; ok && y < image.height; ++y) {
        if (onRow && !onRow()) {
            ok = false;
            break;
        }
        const uint8_t* bgr = PictureRow(image, y);
        for (size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = bgr[i + 2];
            rgb[i + 1] = bgr[i + 1];
            rgb[i + 2] = bgr[i];
        }
        ok = TIFFWriteScanline(tif, rgb.data(), uint32_t(y), 0) >= 0;
    }
    ok = ok && TIFFFlush(tif);
    TIFFClose(tif);
    return ok;
}

}  // namespace codec
