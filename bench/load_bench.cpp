// LoadFile of a 24-megapixel JPEG (6000 x 4000) against a bare libjpeg-turbo decode
// of the same file into a buffer. LoadFile reads the file, decodes row by row into a
// fresh buffer and polls for an abort once per row; it should stay within 1.2x of
// the bare decode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

#include "image/ZOvUrize.h"

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

std::string photoPath;

void RemovePhoto() { std::remove(photoPath.c_str()); }

// A photo-like picture at quality 90: broad gradients, a few soft shapes and fine
// noise, so that the entropy decoder has realistic work.
const std::string& Photo() {
    if (!photoPath.empty()) return photoPath;
    photoPath = "/tmp/sorvane_load_bench_" + std::to_string(getpid()) + ".jpg";
    std::atexit(RemovePhoto);
    std::FILE* f = std::fopen(photoPath.c_str(), "wb");
    if (!f) std::abort();
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(kWidth) * 3);
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int n = int(noise >> 27) - 16;
            const int dx = x % 900 - 450, dy = y % 700 - 350;
            const int blob = dx * dx + dy * dy < 200 * 200 ? 60 : 0;
            row[3 * size_t(x)] = uint8_t(std::clamp(x / 30 + blob + n, 0, 255));
            row[3 * size_t(x) + 1] = uint8_t(std::clamp(y / 20 + n, 0, 255));
            row[3 * size_t(x) + 2] = uint8_t(std::clamp(120 + (x + y) / 100 - blob + n, 0, 255));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
    return photoPath;
}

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
