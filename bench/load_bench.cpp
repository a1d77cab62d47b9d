// LoadFile of a 24-megapixel JPEG (6000 x 4000) against a bare libjpeg-turbo decode
// of the same file into a buffer. LoadFile reads the file, decodes row by row into a
// fresh buffer and polls for an abort once per row; it should stay within 1.2x of
// the bare decode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

#include "bench_photo.h"
#include "image/ImagingLibrary.h"
#include "image/ZOvUrize.h"

namespace {

using benchphoto::kHeight;
using benchphoto::kWidth;
using benchphoto::Photo;

void BM_LoadFileJpeg24MP(benchmark::State& state) {
    const std::string& path = Photo();
    ZOvUrize image;
    for (auto _ : state) {
        if (!image.LoadFile(path)) state.SkipWithError("LoadFile failed");
        benchmark::DoNotOptimize(image.currentPixels);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_LoadFileJpeg24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same picture saved by the program as PNG and as TIFF (uncompressed), loaded
// again: the decoders read these files where they need them, never as a copy.
const std::string& SavedCopy(const char* extension) {
    static std::string png, tiff;
    std::string& path = extension[0] == 'p' ? png : tiff;
    if (!path.empty()) return path;
    ZOvUrize image;
    if (!image.LoadFile(Photo())) std::abort();
    path = Photo() + extension;
    struct Uncompressed : SaveOptionsSource {
        std::optional<JpegSaveOptions> AskJpegOptions() override { return std::nullopt; }
        std::optional<bool> AskPngInterlace() override { return false; }
        std::optional<TiffCompression> AskTiffCompression() override { return TiffCompression::None; }
    } uncompressed;
    setSaveOptionsSource(&uncompressed);
    const bool saved = extension[0] == 'p' ? image.SavePng(path) : image.SaveFile(path, 3);
    setSaveOptionsSource(nullptr);
    if (!saved) std::abort();
    static const struct Remove {
        ~Remove() {
            std::remove(png.c_str());
            std::remove(tiff.c_str());
        }
    } removeAtExit;
    return path;
}

void LoadSaved(benchmark::State& state, const char* extension) {
    const std::string& path = SavedCopy(extension);
    ZOvUrize image;
    for (auto _ : state) {
        if (!image.LoadFile(path)) state.SkipWithError("LoadFile failed");
        benchmark::DoNotOptimize(image.currentPixels);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

void BM_LoadFilePng24MP(benchmark::State& state) { LoadSaved(state, ".png"); }
BENCHMARK(BM_LoadFilePng24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadFileTiff24MP(benchmark::State& state) { LoadSaved(state, ".tif"); }
BENCHMARK(BM_LoadFileTiff24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file through libjpeg alone: default decoding settings (as LoadFile uses),
// blue-green-red output, one fresh buffer per decode.
void BM_BareLibjpegDecode24MP(benchmark::State& state) {
    const std::string& path = Photo();
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, f);
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&cinfo);
        const size_t stride = size_t(cinfo.output_width) * 3;
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[stride * cinfo.output_height]);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels.get() + size_t(cinfo.output_scanline) * stride;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(f);
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_BareLibjpegDecode24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
