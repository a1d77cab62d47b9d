// Compositing on 24-megapixel pictures (6000 x 4000).
//
// BM_Composite against a plain copy of the same number of bytes: the blend reads three
// buffers and writes one, so it should stay within a small factor of the copy.
//
// Entering compositing mode on the benchmark photo, at 1 thread and at all (Arg: threads):
// BM_EnterCompositing runs the layer steps of entering (the chosen state read from its
// state file into the base, the mask 128, the over layer a copy of the image, the
// blend); BM_CompositeMask128 the blend alone, and BM_OpenCvBlendLinear its peer,
// cv::blendLinear with per-pixel weight images m / 255 and (255 - m) / 255 at the same
// thread count. The peer's weights are one float per pixel where ours are one byte per
// colour byte, and it rounds where we truncate: only the times compare.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "bench_photo.h"
#include "effects/Parallel.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

void FillRandom(uint8_t* data, size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    for (size_t i = 0; i < size; ++i) data[i] = uint8_t(rng());
}

void BM_Composite(benchmark::State& state) {
    ZOvUrize image(kWidth, kHeight, 0, 0, 0);
    const size_t size = image.BufferSize();
    FillRandom(image.basePixels, size, 1);
    image.SetMask(0);
    FillRandom(image.maskPixels, size, 2);
    image.CopyBaseToOver();
    FillRandom(image.overPixels, size, 3);
    image.Composite();  // allocates the current buffer outside the timing
    for (auto _ : state) {
        image.Composite();
        benchmark::DoNotOptimize(image.currentPixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_Composite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpySameBytes(benchmark::State& state) {
    const size_t size = size_t(ZOvUrize::StrideOf(kWidth)) * kHeight;
    std::unique_ptr<uint8_t[]> source(new uint8_t[size]);
    std::unique_ptr<uint8_t[]> target(new uint8_t[size]);
    FillRandom(source.get(), size, 1);
    std::memset(target.get(), 0, size);
    for (auto _ : state) {
        std::memcpy(target.get(), source.get(), size);
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();


// The photo as the image being edited, and the earlier state chosen: the photo
// mirrored, written as a state file.
struct CompositingScene {
    benchphoto::DecodedPhoto photo;
    std::string statePath;

    CompositingScene() {
        benchphoto::Decode(photo);
        ZOvUrize earlier;
        if (!earlier.LoadFile(benchphoto::Photo())) std::abort();
        earlier.CopyToBase();
        earlier.FlipHorizontal();
        earlier.FreeBase();
        statePath = benchphoto::Photo() + ".state";
        earlier.SaveTempFile(statePath);
        photo.image.FreeBase();
    }
    ~CompositingScene() { std::remove(statePath.c_str()); }
};

CompositingScene& Scene() {
    static CompositingScene scene;
    return scene;
}

void BM_EnterCompositing(benchmark::State& state) {
    const benchfilters::Threads threads(state);
    ZOvUrize& im = Scene().photo.image;
    for (auto _ : state) {
        im.LoadTempFileToBase(Scene().statePath);
        im.SetMask(128);
        im.CopyToOver();
        im.Composite();
        benchmark::ClobberMemory();
        state.PauseTiming();
        // Left as leaving leaves it, outside the timing.
        im.CopyOverToCurrent();
        im.FreeBase();
        im.FreeOver();
        im.FreeMask();
        MakeWritable(im.currentPixels, im.BufferSize());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(im.BufferSize()));
}
BENCHMARK(BM_EnterCompositing)->Arg(1)->Arg(benchfilters::AllThreads())->Unit(benchmark::kMillisecond)->UseRealTime();

// The photo with its layers as entering leaves them, for the blend alone.
ZOvUrize& Layered() {
    ZOvUrize& p = Scene().photo.image;
    if (p.IsBaseEmpty() || p.IsOverEmpty() || p.IsMaskEmpty()) {
        p.LoadTempFileToBase(Scene().statePath);
        p.SetMask(128);
        p.CopyToOver();
        p.Composite();
    }
    return p;
}

void BM_CompositeMask128(benchmark::State& state) {
    const benchfilters::Threads threads(state);
    ZOvUrize& im = Layered();
    for (auto _ : state) {
        im.Composite();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(im.BufferSize()));
}
BENCHMARK(BM_CompositeMask128)->Arg(1)->Arg(benchfilters::AllThreads())->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef SORVANE_HAVE_OPENCV
cv::Mat MatOf(uint8_t* pixels, ZOvUrize& im) { return cv::Mat(im.height, im.width, CV_8UC3, pixels, im.Stride()); }

void BM_OpenCvBlendLinear(benchmark::State& state) {
    const benchfilters::Threads threads(state);
    ZOvUrize& im = Layered();
    const cv::Mat over = MatOf(im.overPixels, im), base = MatOf(im.basePixels, im);
    cv::Mat dst = MatOf(im.currentPixels, im);
    // The mask's weight per pixel (its first byte), as the float images blendLinear takes.
    cv::Mat overWeight(im.height, im.width, CV_32FC1), baseWeight(im.height, im.width, CV_32FC1);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const float m = float(im.maskPixels[size_t(y) * im.Stride() + 3 * size_t(x)]);
            overWeight.at<float>(y, x) = m / 255.0f;
            baseWeight.at<float>(y, x) = (255.0f - m) / 255.0f;
        }
    for (auto _ : state) {
        cv::blendLinear(over, base, overWeight, baseWeight, dst);
        benchmark::ClobberMemory();
    }
    if (dst.data != im.currentPixels) state.SkipWithError("OpenCV reallocated its destination");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(im.BufferSize()));
}
BENCHMARK(BM_OpenCvBlendLinear)->Arg(1)->Arg(benchfilters::AllThreads())->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
