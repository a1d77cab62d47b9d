// Colour adjustments and levels on a 24-megapixel image, beside a plain copy of the
// same bytes: the point operations should stay within a few copies' time. The hue
// shift and the table operations also run per thread count, cache and path, beside
// OpenCV's LUT and its BGR -> HSV -> BGR round trip at the same thread count, and the
// grey conversion beside cvtColor to grey; the hue shift reports the memory its tables
// add (added_images), brightness alone (BM_HsbBrightness) too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_images.h"
#include "bench_memory.h"
#include "effects/Parallel.h"
#include "effects/colour/ColourKernels.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

using benchimages::kHeight;
using benchimages::kWidth;

// One shared photo-sized image: seeded base, current and over present.
ZOvUrize& Photo() { return benchimages::SeededPhoto(0); }

void Run(benchmark::State& state, const std::function<void(ZOvUrize&)>& effect) {
    ZOvUrize& im = Photo();
    for (auto _ : state) {
        effect(im);
        benchmark::DoNotOptimize(im.currentPixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im.BufferSize()));
}

void BM_PlainCopy(benchmark::State& state) {
    Run(state, [](ZOvUrize& im) { std::memcpy(im.currentPixels, im.basePixels, im.BufferSize()); });
}

void BM_ChangeRGB(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeRGB(40, -30, 12); }); }
void BM_ChangeBrightness(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeBrightness(25); }); }
void BM_ChangeGamma(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeGamma(0.8, 1.0, 2.2); }); }
void BM_ChangeLevelAll(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeLevel(0, 255, 20, 230, 0); }); }
void BM_ChangeLevelRed(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeLevel(0, 255, 20, 230, 1); }); }
void BM_InvertColors(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.InvertColors(); }); }
void BM_PosterizeColors(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.PosterizeColors(4); }); }
void BM_ChangeCMY(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeCMY(10, -20, 30); }); }
void BM_ColorAverage(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ColorAverage(128, 128, 128); }); }
void BM_ConvertToGray(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ConvertToGray(); }); }
void BM_ConvertToTwoTone(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ConvertToTwoTone(128); }); }
void BM_ChangeHSB(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeHSB(30, 10, -5); }); }

// A photo-like picture of the same size (the pattern of the benchmark photo without
// its JPEG round trip): gradients, soft blobs and fine noise, so the number of
// distinct colours is that of a photo, not of random bytes.
ZOvUrize& PhotoLike() {
    static std::unique_ptr<ZOvUrize> image = [] {
        auto im = std::make_unique<ZOvUrize>(kWidth, kHeight, 0, 0, 0);
        uint32_t noise = 12345;
        for (int y = 0; y < kHeight; ++y) {
            uint8_t* row = im->basePixels + static_cast<size_t>(y) * im->Stride();
            for (int x = 0; x < kWidth; ++x) {
                noise = noise * 1103515245u + 12345u;
                const int n = static_cast<int>(noise >> 27) - 16;
                const int dx = x % 900 - 450, dy = y % 700 - 350;
                const int blob = dx * dx + dy * dy < 200 * 200 ? 60 : 0;
                row[3 * x + 2] = static_cast<uint8_t>(std::clamp(x / 30 + blob + n, 0, 255));
                row[3 * x + 1] = static_cast<uint8_t>(std::clamp(y / 20 + n, 0, 255));
                row[3 * x] = static_cast<uint8_t>(std::clamp(120 + (x + y) / 100 - blob + n, 0, 255));
            }
        }
        im->currentPixels = NewZeroedBuffer(im->BufferSize());
        return im;
    }();
    return *image;
}

// The photo-like picture in steps of 32 per channel: a poster of 180 colours.
ZOvUrize& FewColours() {
    static std::unique_ptr<ZOvUrize> image = [] {
        const ZOvUrize& like = PhotoLike();
        auto im = std::make_unique<ZOvUrize>(kWidth, kHeight, 0, 0, 0);
        for (size_t i = 0; i < like.BufferSize(); ++i) im->basePixels[i] = like.basePixels[i] & 0xE0;
        im->currentPixels = NewZeroedBuffer(im->BufferSize());
        return im;
    }();
    return *image;
}

// Blocks of 48 x 40 pixels in `count` flat colours, colour(index) giving the key of
// each (red << 16 | green << 8 | blue).
template <class Colour>
std::unique_ptr<ZOvUrize> Blocks(uint32_t count, Colour colour) {
    auto im = std::make_unique<ZOvUrize>(kWidth, kHeight, 0, 0, 0);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = im->basePixels + static_cast<size_t>(y) * im->Stride();
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t c = colour(static_cast<uint32_t>((x / 48) * 7 + (y / 40) * 13) % count);
            row[3 * x] = static_cast<uint8_t>(c);
            row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(c >> 16);
        }
    }
    im->currentPixels = NewZeroedBuffer(im->BufferSize());
    return im;
}

// A drawing: 64 flat colours, each channel 0, 85, 170 or 255.
ZOvUrize& Drawing() {
    static const std::unique_ptr<ZOvUrize> image =
        Blocks(64, [](uint32_t c) { return ((c >> 4) * 85) << 16 | ((c >> 2 & 3) * 85) << 8 | (c & 3) * 85; });
    return *image;
}

// A drawing whose colours lie far apart: 100 flat colours spread over the whole colour
// cube, so that each falls in a page of a table of its own.
ZOvUrize& SpreadDrawing() {
    static const std::unique_ptr<ZOvUrize> image = Blocks(100, [](uint32_t c) { return (c + 1) * 2654435761u >> 8; });
    return *image;
}

// 0 photo-like, 1 random bytes, 2 few colours, 3 a drawing, 4 a drawing of spread colours.
ZOvUrize& Picture(int64_t which) {
    return which == 1   ? Photo()
           : which == 2 ? FewColours()
           : which == 3 ? Drawing()
           : which == 4 ? SpreadDrawing()
                        : PhotoLike();
}

struct ThreadScope {
    explicit ThreadScope(int n) {
        effect::SetParallelThreads(n);
#ifdef SORVANE_HAVE_OPENCV
        cv::setNumThreads(n);
#endif
    }
    ~ThreadScope() {
        effect::SetParallelThreads(0);
        colour::SetHsbCache(colour::HsbCache::Automatic);
        colour::SetTablePath(colour::TablePath::Automatic);
    }
};

ImageView CurrentOf(ZOvUrize& im) { return {im.currentPixels, im.width, im.height, im.Stride(), true}; }
ConstImageView BaseOf(ZOvUrize& im) { return {im.basePixels, im.width, im.height, im.Stride(), true}; }

// The shift of the picture, base to current, every iteration. added_images is the most
// the process's resident memory grew during a call, in pictures: the call's tables
// (the current buffer is written once before, so its first touch does not count).
void RunShift(benchmark::State& state, int64_t cache, int64_t picture, int hue, int sat, int bri) {
    constexpr colour::HsbCache kCaches[] = {colour::HsbCache::None, colour::HsbCache::Table, colour::HsbCache::Vector,
                                            colour::HsbCache::Automatic};
    colour::SetHsbCache(kCaches[cache]);
    ZOvUrize& im = Picture(picture);
    std::memcpy(im.currentPixels, im.basePixels, im.BufferSize());
    double added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        benchmemory::ResetPeak();
        const double before = double(benchmemory::StatusBytes("VmRSS:"));
        state.ResumeTiming();
        colour::ShiftHueSatBri(BaseOf(im), CurrentOf(im), hue, sat, bri);
        benchmark::ClobberMemory();
        added = std::max(added, (double(benchmemory::StatusBytes("VmHWM:")) - before) / double(im.BufferSize()));
    }
    state.counters["added_images"] = added;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im.BufferSize()));
}

// Args: threads, cache (0 none, 1 table, 2 vector, 3 the per-call choice), picture
// (as Picture).
void BM_HsbShift(benchmark::State& state) {
    ThreadScope threads(static_cast<int>(state.range(0)));
    RunShift(state, state.range(1), state.range(2), 30, 10, -5);
}

// Brightness alone, the table of which channels come out one less. Args: threads,
// cache (1 the table read a pixel at a time, 2 read sixteen pixels at a time where
// the processor can), picture (as Picture).
void BM_HsbBrightness(benchmark::State& state) {
    ThreadScope threads(static_cast<int>(state.range(0)));
    RunShift(state, state.range(1), state.range(2), 0, 0, 20);
}

// Args: threads, path (0 plain, 1 AVX2, 2 VBMI), tables (0 three different, 1 one for all).
void BM_TablePath(benchmark::State& state) {
    ThreadScope threads(static_cast<int>(state.range(0)));
    const colour::TablePath path = state.range(1) == 0   ? colour::TablePath::Plain
                                   : state.range(1) == 1 ? colour::TablePath::Avx2
                                                         : colour::TablePath::Vbmi;
    if (!colour::SetTablePath(path)) return state.SkipWithError("the processor lacks this path");
    const colour::ChannelTable a = colour::GammaTable(2.2), b = colour::ShiftTable(40), c = colour::InvertTable();
    const bool one = state.range(2) != 0;
    ZOvUrize& im = Photo();
    for (auto _ : state) {
        colour::ApplyTables(BaseOf(im), CurrentOf(im), &a, one ? &a : &b, one ? &a : &c);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im.BufferSize()));
}

// Arg: threads. The copy spread over rows as the tables are.
void BM_CopyRows(benchmark::State& state) {
    ThreadScope threads(static_cast<int>(state.range(0)));
    ZOvUrize& im = Photo();
    for (auto _ : state) {
        effect::ForEachRowBand(im.height, {}, [&](int32_t first, int32_t end) {
            const size_t stride = static_cast<size_t>(im.Stride());
            std::memcpy(im.currentPixels + first * stride, im.basePixels + first * stride, (end - first) * stride);
        });
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im.BufferSize()));
}

// Arg: threads. The grey conversion as its member runs it, base to current.
void BM_Greyscale(benchmark::State& state) {
    ThreadScope threads(static_cast<int>(state.range(0)));
    ZOvUrize& im = Photo();
    for (auto _ : state) {
        colour::Greyscale(BaseOf(im), CurrentOf(im));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im.BufferSize()));
}

#ifdef SORVANE_HAVE_OPENCV
cv::Mat MatOf(uint8_t* pixels, ZOvUrize& im) { return cv::Mat(im.height, im.width, CV_8UC3, pixels, im.Stride()); }

// Arg: threads. BGR to one grey byte per pixel, the peer of BM_Greyscale, which writes
// its grey byte three times; the weights and the rounding differ, only the times
// compare.
void BM_OpenCvGrey(benchmark::State& state) {
    ThreadScope threads(static_cast<int>(state.range(0)));
    ZOvUrize& im = Photo();
    const cv::Mat src = MatOf(im.basePixels, im);
    cv::Mat grey(im.height, im.width, CV_8UC1);
    for (auto _ : state) {
        cv::cvtColor(src, grey, cv::COLOR_BGR2GRAY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im.BufferSize()));
}

// Arg: threads.
void BM_OpenCvLut(benchmark::State& state) {
    ThreadScope threads(static_cast<int>(state.range(0)));
    ZOvUrize& im = Photo();
    const colour::ChannelTable a = colour::GammaTable(2.2), b = colour::ShiftTable(40), c = colour::InvertTable();
    cv::Mat lut(1, 256, CV_8UC3);
    for (int v = 0; v < 256; ++v) lut.at<cv::Vec3b>(0, v) = {c[v], b[v], a[v]};
    cv::Mat src = MatOf(im.basePixels, im), dst = MatOf(im.currentPixels, im);
    for (auto _ : state) {
        cv::LUT(src, lut, dst);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im.BufferSize()));
}

// Args: threads, picture.
void BM_OpenCvHsvRoundTrip(benchmark::State& state) {
    ThreadScope threads(static_cast<int>(state.range(0)));
    ZOvUrize& im = Picture(state.range(1));
    cv::Mat src = MatOf(im.basePixels, im), dst = MatOf(im.currentPixels, im), hsv;
    for (auto _ : state) {
        cv::cvtColor(src, hsv, cv::COLOR_BGR2HSV);
        cv::cvtColor(hsv, dst, cv::COLOR_HSV2BGR);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im.BufferSize()));
}
#endif

}  // namespace

BENCHMARK(BM_HsbShift)
    ->ArgsProduct({{1, 8}, {0, 1, 2, 3}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK(BM_HsbBrightness)
    ->ArgsProduct({{1, 8}, {1, 2}, {0, 1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_TablePath)->ArgsProduct({{1, 8}, {0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyRows)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Greyscale)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef SORVANE_HAVE_OPENCV
BENCHMARK(BM_OpenCvGrey)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvLut)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvHsvRoundTrip)->ArgsProduct({{1, 8}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeRGB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeBrightness)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeGamma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeLevelAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeLevelRed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvertColors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PosterizeColors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeCMY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorAverage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertToGray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertToTwoTone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeHSB)->Unit(benchmark::kMillisecond)->Iterations(2);
