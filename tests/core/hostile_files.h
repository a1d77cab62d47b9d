// Files that declare a picture far larger than their data: the header of each kind
// the readers know claims width x height, the data is that of a 16 x 16 picture or a
// few bytes. A reader must refuse each before it allocates the declared picture.
#pragma once

#include <string>
#include <vector>

#include "bridge_files.h"

namespace bridge_test {

struct DeclaredFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// A TIFF of width x height written by libtiff with only 16 bytes of data in the first
// strip or tile of each plane; every other strip or tile is missing.
struct TiffDeclaring {
    const char* name;
    uint16_t bits = 8;
    bool planar = false;
    uint32_t rowsPerStrip = 0;  // 0: one strip for the whole picture
    bool tiled = false;         // tiles of tileSize, or one tile when tileSize is 0
    uint32_t tileSize = 0;
    uint16_t compression = COMPRESSION_NONE;
};

inline std::vector<uint8_t> TiffDeclaringSize(const TempDir& dir, uint32_t width, uint32_t height,
                                              const TiffDeclaring& k) {
    const std::string path = dir.path("declaring.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    EXPECT_NE(tif, nullptr);
    if (!tif) return {};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, k.bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, k.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, k.compression);
    const auto roundUp16 = [](uint32_t v) { return (v + 15) / 16 * 16; };
    if (k.tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, k.tileSize ? k.tileSize : roundUp16(width));
        TIFFSetField(tif, TIFFTAG_TILELENGTH, k.tileSize ? k.tileSize : roundUp16(height));
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, k.rowsPerStrip ? k.rowsPerStrip : height);
    }
    uint8_t data[16] = {};
    for (uint16_t plane = 0; plane < (k.planar ? 3 : 1); ++plane) {
        if (k.tiled)
            TIFFWriteRawTile(tif, TIFFComputeTile(tif, 0, 0, 0, plane), data, sizeof data);
        else
            TIFFWriteRawStrip(tif, TIFFComputeStrip(tif, 0, plane), data, sizeof data);
    }
    TIFFClose(tif);
    return ReadAllBytes(path);
}

// Every kind: PNG plain and interlaced, 8- and 16-bit; JPEG baseline and progressive,
// colour and grey; TIFF contiguous and planar, strips and tiles, 8- and 16-bit,
// uncompressed and compressed; BMP of 24 and 8 bits.
inline std::vector<DeclaredFile> FilesDeclaring(const TempDir& dir, uint32_t width, uint32_t height) {
    std::vector<DeclaredFile> files;
    const int32_t side = 16;
    const Picture p = Smooth(side, side);

    const std::string png = dir.path("small.png");
    for (int bits : {8, 16})
        for (bool interlace : {false, true}) {
            std::vector<uint8_t> raw;
            for (uint8_t v : ToRgb(p)) raw.insert(raw.end(), size_t(bits / 8), v);
            WritePng(png, side, side, PngOf(PNG_COLOR_TYPE_RGB, bits, interlace), raw);
            files.push_back({"PNG " + std::to_string(bits) + "-bit" + (interlace ? " interlaced" : ""),
                             WithPngSize(ReadAllBytes(png), width, height)});
        }

    const std::string jpeg = dir.path("small.jpg");
    const std::vector<uint8_t> grey(size_t(side) * side, 128);
    for (bool progressive : {false, true}) {
        WriteJpeg(jpeg, side, side, 3, JCS_RGB, ToRgb(p), 90, progressive);
        files.push_back({std::string("JPEG ") + (progressive ? "progressive" : "baseline"),
                         WithJpegSize(ReadAllBytes(jpeg), uint16_t(width), uint16_t(height))});
        WriteJpeg(jpeg, side, side, 1, JCS_GRAYSCALE, grey, 90, progressive);
        files.push_back({std::string("JPEG grey ") + (progressive ? "progressive" : "baseline"),
                         WithJpegSize(ReadAllBytes(jpeg), uint16_t(width), uint16_t(height))});
    }

    const std::vector<TiffDeclaring> tiffs = {
        {"TIFF one strip"},
        {"TIFF one strip 16-bit", 16},
        {"TIFF planar", 8, true},
        {"TIFF planar 16-bit", 16, true},
        {"TIFF strips of 16 rows", 8, false, 16},
        {"TIFF planar strips of 16 rows", 8, true, 16},
        {"TIFF one tile", 8, false, 0, true},
        {"TIFF planar one tile 16-bit", 16, true, 0, true},
        {"TIFF tiles of 256", 8, false, 0, true, 256},
        {"TIFF PackBits", 8, false, 0, false, 0, COMPRESSION_PACKBITS},
        {"TIFF LZW planar", 8, true, 0, false, 0, COMPRESSION_LZW},
        {"TIFF Deflate", 8, false, 0, false, 0, COMPRESSION_ADOBE_DEFLATE},
        {"TIFF Deflate planar 16-bit tiles", 16, true, 0, true, 256, COMPRESSION_ADOBE_DEFLATE},
    };
    for (const TiffDeclaring& k : tiffs) files.push_back({k.name, TiffDeclaringSize(dir, width, height, k)});

    const std::vector<uint8_t> rows(64, 0x55);
    std::vector<uint8_t> palette;
    for (int i = 0; i < 256; ++i) palette.insert(palette.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
    files.push_back({"BMP 24-bit", MakeBmp(int32_t(width), int32_t(height), 24, {}, rows)});
    files.push_back({"BMP 8-bit top-down", MakeBmp(int32_t(width), -int32_t(height), 8, palette, rows)});
    return files;
}

}  // namespace bridge_test
