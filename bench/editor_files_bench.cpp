// The editor's save as on the 24-megapixel photo (6000 x 4000), in each of its four
// formats, against the bare encoder of that format called here on the same buffer with
// the same settings (goal: 1.2x):
// - JPEG at the options dialog's quality 75, baseline: libjpeg-turbo reading the
//   blue-green-red rows in place;
// - BMP: the 54 header bytes and the padded rows in one write;
// - PNG: libpng at its default level and filters with the run-length strategy, the
//   rows swapped to red-green-blue by libpng;
// - TIFF with PackBits: libtiff, rows turned to red-green-blue, its default strip size.
// The save writes a new file beside the target, syncs it to disk and renames it over
// the target, so that a failure never destroys the file it replaces; the bare writers
// write the target directly, once without a sync (the encoder's cost alone) and once
// with one (what the durable replace must cost at least). One thread throughout.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <png.h>
#include <tiffio.h>
#include <unistd.h>
#include <zlib.h>

#include "bench_encoders.h"
#include "bench_photo.h"
#include "image/ImagingLibrary.h"
#include "image/ZOvUrize.h"
#include "platform/LittleEndian.h"

namespace {

// The options dialogs as OK at once gives them: JPEG quality 75, baseline; TIFF with
// PackBits chosen.
class DialogDefaults : public SaveOptionsSource {
public:
    std::optional<JpegSaveOptions> AskJpegOptions() override { return JpegSaveOptions{75, false}; }
    std::optional<bool> AskPngInterlace() override { return false; }
    std::optional<TiffCompression> AskTiffCompression() override { return TiffCompression::PackBits; }
};

const ZOvUrize& Photo() {
    static const std::unique_ptr<ZOvUrize> photo = [] {
        auto im = std::make_unique<ZOvUrize>();
        if (!im->LoadFile(benchphoto::Photo())) std::abort();
        return im;
    }();
    return *photo;
}

std::vector<std::string> tempFiles;
void RemoveTempFiles() {
    for (const std::string& f : tempFiles) std::remove(f.c_str());
}
std::string NewTempFile(const char* suffix) {
    if (tempFiles.empty()) std::atexit(RemoveTempFiles);
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/sorvane_files_XXXXXX" + suffix;
    const int fd = mkstemps(name.data(), int(std::string(suffix).size()));
    if (fd < 0) std::abort();
    close(fd);
    tempFiles.push_back(name);
    return name;
}

const uint8_t* PictureRow(const ZOvUrize& im, int32_t y) {
    return im.currentPixels + size_t(im.height - 1 - y) * size_t(im.Stride());
}

void BareBmp(const ZOvUrize& im, std::FILE* f) {
    uint8_t header[54] = {'B', 'M'};
    const uint32_t pixels = uint32_t(im.BufferSize());
    PutUint32(header + 2, 54 + pixels);
    PutUint32(header + 10, 54);
    PutUint32(header + 14, 40);
    PutUint32(header + 18, uint32_t(im.width));
    PutUint32(header + 22, uint32_t(im.height));
    header[26] = 1;
    header[28] = 24;
    PutUint32(header + 34, pixels);
    std::fwrite(header, sizeof header, 1, f);
    std::fwrite(im.currentPixels, im.BufferSize(), 1, f);
}

void BarePng(const ZOvUrize& im, std::FILE* f) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(im.width), png_uint_32(im.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int32_t y = 0; y < im.height; ++y) png_write_row(png, PictureRow(im, y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void BareTiff(const ZOvUrize& im, const std::string& path) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) std::abort();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(im.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(im.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<uint8_t> rgb(size_t(im.width) * 3);
    for (int32_t y = 0; y < im.height; ++y) {
        const uint8_t* bgr = PictureRow(im, y);
        for (size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = bgr[i + 2];
            rgb[i + 1] = bgr[i + 1];
            rgb[i + 2] = bgr[i];
        }
        TIFFWriteScanline(tif, rgb.data(), uint32_t(y), 0);
    }
    TIFFClose(tif);
}

constexpr const char* kSuffixes[] = {".jpg", ".bmp", ".png", ".tif"};

// range(0): SaveFile's type, 0 JPEG, 1 BMP, 2 PNG, 3 TIFF.
void BM_SaveImageAs(benchmark::State& state) {
    const int type = int(state.range(0));
    ZOvUrize& photo = const_cast<ZOvUrize&>(Photo());
    DialogDefaults defaults;
    setSaveOptionsSource(&defaults);
    const std::string path = NewTempFile(kSuffixes[type]);
    for (auto _ : state)
        if (!photo.SaveFile(path, type)) state.SkipWithError("the save failed");
    setSaveOptionsSource(nullptr);
}
BENCHMARK(BM_SaveImageAs)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// range(0): the format as above; range(1): 1 to sync the file to disk before closing.
void BM_SaveImageAs_BareEncoder(benchmark::State& state) {
    const int type = int(state.range(0));
    const bool sync = state.range(1) != 0;
    const ZOvUrize& photo = Photo();
    const std::string path = NewTempFile(kSuffixes[type]);
    for (auto _ : state) {
        if (type == 3) {
            BareTiff(photo, path);
            if (sync) {
                std::FILE* f = std::fopen(path.c_str(), "rb");
                fsync(fileno(f));
                std::fclose(f);
            }
            continue;
        }
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (type == 0) benchencoders::EncodeJpeg(photo, 75, f);
        if (type == 1) BareBmp(photo, f);
        if (type == 2) BarePng(photo, f);
        std::fflush(f);
        if (sync) fsync(fileno(f));
        std::fclose(f);
    }
}
BENCHMARK(BM_SaveImageAs_BareEncoder)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
