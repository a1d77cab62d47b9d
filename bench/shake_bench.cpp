// The shift shake and the echo shake on a 24-megapixel image, at one thread and at
// every thread:
//   BM_ShakeByOffset_ours|_scalar|_opencv/<threads>/real_time
//   BM_EchoShake/<threads>/<direction>/real_time
// "scalar" is the per-pixel rule written plainly on one thread (what the row loop's
// vector code buys). The OpenCV peer is addWeighted(0.5, 0.5) over the overlapping
// rectangle, which rounds where we floor: a figure for similar work, not the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

#include "bench_filters.h"
#include "effects/filters/ShakeKernels.h"
#include "image/ZOvUrize.h"

namespace {

using benchfilters::Photo;
using benchfilters::Threads;
#ifdef SORVANE_HAVE_OPENCV
using benchfilters::MatOf;
#endif

// The partner of pixel (x, y) is (x - kDx, y + kDy); the scalar loop and the OpenCV rectangles
// both pair the same pixels this way.
constexpr int kDx = 40;
constexpr int kDy = 25;

// Counts one whole buffer per iteration, so every variant reports throughput on the same scale,
// whatever part of the picture it writes.
void Bytes(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * Photo().BufferSize());
}

void BM_ShakeByOffset_ours(benchmark::State& state) {
    Threads t(state);
    ZOvUrize& im = Photo();
    for (auto _ : state) {
        im.ShakeByOffset(kDx, kDy);
        benchmark::DoNotOptimize(im.currentPixels);
    }
    Bytes(state);
}

// Has no Threads guard and is registered with Arg(1) alone. The last kDy rows are left as they
// were, and columns left of kDx copy the base byte.
void BM_ShakeByOffset_scalar(benchmark::State& state) {
    ZOvUrize& im = Photo();
    const int w = im.width, h = im.height, stride = im.Stride();
    for (auto _ : state) {
        for (int y = 0; y + kDy < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    const uint8_t* s = im.basePixels + size_t(y) * stride + 3 * x + c;
                    // The partner lies kDy * stride - 3 * kDx bytes further on: 25 rows down and
                    // 120 bytes back. Integer division floors, so bytes 3 and 4 give 3.
                    uint8_t* d = im.currentPixels + size_t(y) * stride + 3 * x + c;
                    *d = x < kDx ? *s : uint8_t((*s + s[size_t(kDy) * stride - 3 * kDx]) / 2);
                }
        benchmark::ClobberMemory();
    }
    Bytes(state);
}

#ifdef SORVANE_HAVE_OPENCV
void BM_ShakeByOffset_opencv(benchmark::State& state) {
    Threads t(state);
    ZOvUrize& im = Photo();
    const cv::Mat base = MatOf(im.basePixels, im);
    cv::Mat current = MatOf(im.currentPixels, im);
    // Both rectangles are (width - 40) by (height - 25), so addWeighted pairs them element by
    // element. The left kDx columns and bottom kDy rows of current stay untouched.
    const cv::Rect self(kDx, 0, im.width - kDx, im.height - kDy);
    const cv::Rect partner(0, kDy, im.width - kDx, im.height - kDy);
    for (auto _ : state) {
        cv::Mat out = current(self);
        cv::addWeighted(base(self), 0.5, base(partner), 0.5, 0.0, out);
        benchmark::ClobberMemory();
    }
    Bytes(state);
}
#endif

void BM_EchoShake(benchmark::State& state) {
    Threads t(state);
    ZOvUrize& im = Photo();
    // range(1) is the direction EchoArgs supplies (0 or 4). The kernel is built once, outside the
    // timed loop.
    const filters::Kernel k = filters::EchoKernel(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        im.Convolve(k.cells.data(), k.size, k.divisor);
        benchmark::DoNotOptimize(im.currentPixels);
    }
    Bytes(state);
}

void ThreadArgs(benchmark::internal::Benchmark* b) {
    for (int n : {1, benchfilters::AllThreads()}) b->Arg(n);
}

// Each thread count with both directions: four runs, given as {threads, direction}.
void EchoArgs(benchmark::internal::Benchmark* b) {
    for (int n : {1, benchfilters::AllThreads()})
        for (int d : {0, 4}) b->Args({n, d});
}

}  // namespace

BENCHMARK(BM_ShakeByOffset_ours)->Apply(ThreadArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShakeByOffset_scalar)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef SORVANE_HAVE_OPENCV
BENCHMARK(BM_ShakeByOffset_opencv)->Apply(ThreadArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
BENCHMARK(BM_EchoShake)->Apply(EchoArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
