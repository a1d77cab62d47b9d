// Test files for the imaging bridge, made with the codec libraries directly (plain
// reference writers and readers), and pictures to compare loads with.
#pragma once

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "support/TempDir.h"

namespace bridge_test {

// A picture top row first, 3 bytes (blue, green, red) per pixel, no padding.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgr;

    uint8_t* Row(int32_t y) { return bgr.data() + size_t(y) * 3 * size_t(width); }
    const uint8_t* Row(int32_t y) const { return bgr.data() + size_t(y) * 3 * size_t(width); }
    bool operator==(const Picture&) const = default;
};

// Every pixel depends on x and y in its own way per channel, so flips, channel
// swaps and shifted rows show.
inline Picture Pattern(int32_t width, int32_t height) {
    Picture p{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* px = p.Row(y) + 3 * x;
            px[0] = uint8_t(x * 7 + y * 3);
            px[1] = uint8_t(x * 2 + y * 11 + 40);
            px[2] = uint8_t((x * y) ^ (y * 5));
        }
    return p;
}

// The same pixels as red, green, blue.
inline std::vector<uint8_t> ToRgb(const Picture& p) {
    std::vector<uint8_t> rgb(p.bgr.size());
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = p.bgr[i + 2];
        rgb[i + 1] = p.bgr[i + 1];
        rgb[i + 2] = p.bgr[i];
    }
    return rgb;
}

// Slow gradients, for lossy round trips.
inline Picture Smooth(int32_t width, int32_t height) {
    Picture p{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* px = p.Row(y) + 3 * x;
            px[0] = uint8_t(40 + 150 * x / width);
            px[1] = uint8_t(30 + 180 * y / height);
            px[2] = uint8_t(200 - 100 * (x + y) / (width + height));
        }
    return p;
}

// Buffers of the image layout (bottom row first, padded rows) from and to a picture.
// The padding of a made buffer is not zero, so a writer that copies it shows.
inline uint8_t* NewBuffer(const Picture& p) {
    const size_t stride = size_t(ZOvUrize::StrideOf(p.width));
    uint8_t* buffer = new uint8_t[stride * size_t(p.height)];
    std::memset(buffer, 0xA5, stride * size_t(p.height));
    for (int32_t y = 0; y < p.height; ++y)
        std::memcpy(buffer + size_t(p.height - 1 - y) * stride, p.Row(y), size_t(p.width) * 3);
    return buffer;
}

inline Picture FromBuffer(const uint8_t* buffer, int32_t width, int32_t height) {
    Picture p{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    const size_t stride = size_t(ZOvUrize::StrideOf(width));
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(p.Row(y), buffer + size_t(height - 1 - y) * stride, size_t(width) * 3);
    return p;
}

inline Picture Current(const ZOvUrize& img) {
    return img.currentPixels ? FromBuffer(img.currentPixels, img.width, img.height) : Picture{};
}

inline bool PaddingIsZero(const ZOvUrize& img) {
    const int32_t stride = img.Stride();
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t i = 3 * img.width; i < stride; ++i)
            if (img.currentPixels[size_t(y) * stride + i] != 0) return false;
    return true;
}

inline void SetCurrent(ZOvUrize& img, const Picture& p) {
    ReleaseBuffer(img.currentPixels);
    img.currentPixels = NewBuffer(p);
    img.width = p.width;
    img.height = p.height;
    img.bytesPerPixel = 3;
}

// Largest difference of any byte of two pictures of one size.
inline int MaxDifference(const Picture& a, const Picture& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    if (a.bgr.size() != b.bgr.size()) return 256;
    int worst = 0;
    for (size_t i = 0; i < a.bgr.size(); ++i) worst = std::max(worst, std::abs(a.bgr[i] - b.bgr[i]));
    return worst;
}

// --- JPEG -------------------------------------------------------------------------

struct JpegJump {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

inline void JpegJumpOut(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegJump*>(c->err)->jump, 1); }
inline void JpegQuiet(j_common_ptr, int) {}

// Writes raw samples (top row first, `components` per pixel) in colour space `space`;
// samples of one row stand for every row.
inline void WriteJpeg(const std::string& path, int32_t width, int32_t height, int components,
                      J_COLOR_SPACE space, const std::vector<uint8_t>& samples, int quality,
                      bool progressive = false) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t rowSamples = size_t(width) * components;
    const bool oneRow = samples.size() == rowSamples;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + (oneRow ? 0 : cinfo.next_scanline * rowSamples));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

// A bare libjpeg decode of a whole file into `space` samples, top row first.
inline std::vector<uint8_t> DecodeJpeg(const std::string& path, J_COLOR_SPACE space, int components) {
    std::vector<uint8_t> file = ReadAllBytes(path);
    std::vector<uint8_t> out;
    jpeg_decompress_struct cinfo{};
    JpegJump err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegJumpOut;
    err.pub.emit_message = JpegQuiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        ADD_FAILURE() << "reference decode failed: " << path;
        return {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), (unsigned long)file.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = space;
    jpeg_start_decompress(&cinfo);
    out.resize(size_t(cinfo.output_width) * cinfo.output_height * components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data() + size_t(cinfo.output_scanline) * cinfo.output_width * components;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

inline Picture DecodeJpegPicture(const std::string& path, int32_t width, int32_t height) {
    return Picture{width, height, DecodeJpeg(path, JCS_EXT_BGR, 3)};
}

// What the markers of a JPEG file say.
struct JpegMarkers {
    bool baseline = false;     // SOF0
    bool progressive = false;  // SOF2
    int firstQuantValue = -1;  // element 0 of the first quantisation table
};

inline JpegMarkers ReadJpegMarkers(const std::vector<uint8_t>& f) {
    JpegMarkers m;
    for (size_t i = 2; i + 4 < f.size() && f[i] == 0xFF;) {
        const uint8_t marker = f[i + 1];
        const size_t length = size_t(f[i + 2]) << 8 | f[i + 3];
        if (marker == 0xC0) m.baseline = true;
        if (marker == 0xC2) m.progressive = true;
        if (marker == 0xDB && m.firstQuantValue < 0 && i + 5 < f.size()) m.firstQuantValue = f[i + 5];
        if (marker == 0xDA) break;  // entropy data follows
        i += 2 + length;
    }
    return m;
}

// --- PNG --------------------------------------------------------------------------

struct PngLayout {
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlace = false;
    std::vector<png_color> palette;
    std::vector<uint8_t> transparency;  // tRNS alpha per palette entry
};

inline PngLayout PngOf(int colorType, int bitDepth, bool interlace = false) {
    PngLayout layout;
    layout.colorType = colorType;
    layout.bitDepth = bitDepth;
    layout.interlace = interlace;
    return layout;
}

// Writes packed raw rows (top row first, `rowBytes` each, 16-bit samples big-endian).
inline void WritePng(const std::string& path, int32_t width, int32_t height, const PngLayout& layout,
                     const std::vector<uint8_t>& raw) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), layout.bitDepth, layout.colorType,
                 layout.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    if (!layout.transparency.empty())
        png_set_tRNS(png, info, layout.transparency.data(), int(layout.transparency.size()), nullptr);
    png_write_info(png, info);
    const size_t rowBytes = raw.size() / size_t(height);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(raw.data() + size_t(y) * rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// The chunk starting at `chunkStart` (its length field) gets the CRC of its type and data.
inline void FixPngCrc(std::vector<uint8_t>& f, size_t chunkStart) {
    const size_t length = size_t(f[chunkStart]) << 24 | f[chunkStart + 1] << 16 |
                          f[chunkStart + 2] << 8 | f[chunkStart + 3];
    const uLong crc = crc32(0, f.data() + chunkStart + 4, uInt(length + 4));
    for (int i = 0; i < 4; ++i) f[chunkStart + 8 + length + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
}

// The PNG file with its header claiming width x height; the data stays as it was.
inline std::vector<uint8_t> WithPngSize(std::vector<uint8_t> f, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        f[16 + size_t(i)] = uint8_t(width >> (24 - 8 * i));
        f[20 + size_t(i)] = uint8_t(height >> (24 - 8 * i));
    }
    FixPngCrc(f, 8);
    return f;
}

// The JPEG file with its frame header (baseline, extended or progressive) claiming
// width x height; the entropy data stays as it was.
inline std::vector<uint8_t> WithJpegSize(std::vector<uint8_t> f, uint16_t width, uint16_t height) {
    for (size_t i = 2; i + 9 < f.size(); ++i)
        if (f[i] == 0xFF && f[i + 1] >= 0xC0 && f[i + 1] <= 0xC2) {
            f[i + 5] = uint8_t(height >> 8);
            f[i + 6] = uint8_t(height);
            f[i + 7] = uint8_t(width >> 8);
            f[i + 8] = uint8_t(width);
            break;
        }
    return f;
}

// --- TIFF -------------------------------------------------------------------------

struct TiffSpec {
    uint16_t samplesPerPixel = 3;
    uint16_t bitsPerSample = 8;
    uint16_t photometric = PHOTOMETRIC_RGB;
    uint16_t extraSample = 0;  // EXTRASAMPLE_* of a fourth (or second) sample, if any
    bool hasExtra = false;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    uint32_t rowsPerStrip = 0;  // 0: one strip
    uint32_t tileSize = 0;      // nonzero: square tiles instead of strips
    uint16_t compression = COMPRESSION_NONE;
    bool planar = false;             // strips of one sample each (not with tiles)
    std::vector<uint16_t> colormap;  // red, green, blue tables one after another
};

inline TiffSpec TiffOf(uint16_t samplesPerPixel, uint16_t bitsPerSample, uint16_t photometric) {
    TiffSpec layout;
    layout.samplesPerPixel = samplesPerPixel;
    layout.bitsPerSample = bitsPerSample;
    layout.photometric = photometric;
    return layout;
}

// Writes raw rows in stored order (native byte order for 16-bit samples).
inline void WriteTiff(const std::string& path, int32_t width, int32_t height, const TiffSpec& layout,
                      const std::vector<uint8_t>& raw) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, layout.samplesPerPixel);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, layout.bitsPerSample);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, layout.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, layout.orientation);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, layout.compression);
    if (layout.hasExtra) {
        uint16_t extra = layout.extraSample;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (!layout.colormap.empty()) {
        const size_t n = layout.colormap.size() / 3;
        TIFFSetField(tif, TIFFTAG_COLORMAP, layout.colormap.data(), layout.colormap.data() + n,
                     layout.colormap.data() + 2 * n);
    }
    const size_t rowBytes = raw.size() / size_t(height);
    if (layout.tileSize) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, layout.tileSize);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, layout.tileSize);
        const size_t pixelBytes = rowBytes / size_t(width);
        std::vector<uint8_t> tile(size_t(TIFFTileSize(tif)));
        for (uint32_t ty = 0; ty < uint32_t(height); ty += layout.tileSize)
            for (uint32_t tx = 0; tx < uint32_t(width); tx += layout.tileSize) {
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t y = 0; y < layout.tileSize && ty + y < uint32_t(height); ++y)
                    for (uint32_t x = 0; x < layout.tileSize && tx + x < uint32_t(width); ++x)
                        std::memcpy(tile.data() + (y * layout.tileSize + x) * pixelBytes,
                                    raw.data() + (ty + y) * rowBytes + (tx + x) * pixelBytes,
                                    pixelBytes);
                TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0);
            }
    } else if (layout.planar) {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip ? layout.rowsPerStrip : uint32_t(height));
        const size_t sampleBytes = layout.bitsPerSample / 8;
        const size_t pixelBytes = sampleBytes * layout.samplesPerPixel;
        std::vector<uint8_t> row(size_t(width) * sampleBytes);
        for (uint16_t sample = 0; sample < layout.samplesPerPixel; ++sample)
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x)
                    std::memcpy(row.data() + size_t(x) * sampleBytes,
                                raw.data() + size_t(y) * rowBytes + size_t(x) * pixelBytes + sample * sampleBytes,
                                sampleBytes);
                TIFFWriteScanline(tif, row.data(), uint32_t(y), sample);
            }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip ? layout.rowsPerStrip : uint32_t(height));
        for (int32_t y = 0; y < height; ++y)
            TIFFWriteScanline(tif, const_cast<uint8_t*>(raw.data() + size_t(y) * rowBytes), uint32_t(y), 0);
    }
    TIFFClose(tif);
}

inline uint16_t TiffCompressionOf(const std::string& path) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    EXPECT_NE(tif, nullptr);
    if (!tif) return 0;
    uint16_t scheme = 0;
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &scheme);
    TIFFClose(tif);
    return scheme;
}

// --- BMP --------------------------------------------------------------------------

inline void PutLe(std::vector<uint8_t>& f, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A Windows BMP with a 40-byte info header: `rows` are the stored rows, already
// padded, in file order; `palette` holds blue, green, red, 0 per entry.
inline std::vector<uint8_t> MakeBmp(int32_t width, int32_t storedHeight, int bits,
                                    const std::vector<uint8_t>& palette,
                                    const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> f(54 + palette.size());
    f[0] = 'B';
    f[1] = 'M';
    PutLe(f, 2, uint32_t(f.size() + rows.size()), 4);
    PutLe(f, 10, uint32_t(f.size()), 4);
    PutLe(f, 14, 40, 4);
    PutLe(f, 18, uint32_t(width), 4);
    PutLe(f, 22, uint32_t(storedHeight), 4);
    PutLe(f, 26, 1, 2);
    PutLe(f, 28, uint32_t(bits), 2);
    PutLe(f, 46, uint32_t(palette.size() / 4), 4);
    std::copy(palette.begin(), palette.end(), f.begin() + 54);
    f.insert(f.end(), rows.begin(), rows.end());
    return f;
}

}  // namespace bridge_test
