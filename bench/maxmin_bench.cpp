// Brightness maximum on a 24-megapixel image, every shape at radii 3, 10 and 20, at
// one thread and at eight; the square and the disc also beside OpenCV's dilate with a
// (2r + 1) x (2r + 1) structuring element of the same kind at the same thread count:
//   BM_MaxMin/<shape>_ours|_plain|_opencv/threads:<n>/r:<radius>
// "ours" is the fastest path the processor has, "plain" the same algorithm without
// the vector routines (one thread, radius 20). The counter "peak_added" is the most
// the resident memory grew during the calls, in pictures (stride x height): what the
// kernel takes beyond its source and destination, so that 2 + peak_added is
// member_memory's ratio. It holds for the first benchmark of a process only (the
// threads' heaps keep what earlier calls freed): run one at a time for it, e.g.
//   sorvane_bench --benchmark_filter='BM_MaxMin/square_ours/threads:8/r:20/' --benchmark_min_time=0.01
//
// dilate pads with the empty value by default, which is our cut border, so the
// square gives the same bytes. OpenCV's MORPH_ELLIPSE rounds each row's half-width
// (round(sqrt(r^2 - dy^2))) where our disc takes whole offsets with dx^2 + dy^2 <= r^2
// (the floor): its ellipse holds more cells than our disc; the counter "cells_differ"
// gives how many. The work per pixel is of the same kind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "bench_memory.h"
#include "effects/Parallel.h"
#include "effects/filters/MaxMinKernels.h"
#include "image/ZOvUrize.h"

namespace {

using namespace benchfilters;

constexpr int kDisc = 0;
constexpr int kSquare = 1;

void BM_MaxMin(benchmark::State& state, Side side, int shape) {
    FilterSetting setting(state, side);
    const int radius = static_cast<int>(state.range(1));
    ZOvUrize& im = Photo();
    const double picture = double(im.Stride()) * im.height;
    // The destination written and the runner's threads started before the peak is
    // reset, so that neither's first touch counts as the kernel's.
    std::memset(im.currentPixels, 0, im.BufferSize());
    effect::ForEachRowBand(1024, {}, [](int32_t, int32_t) {});
    benchmemory::ResetPeak();
    const double before = double(benchmemory::StatusBytes("VmRSS:"));
    if (side != Side::OpenCv) {
        const ConstImageView src = BaseOf(im);
        const ImageView dst = CurrentOf(im);
        for (auto _ : state) {
            maxmin::Filter(src, dst, radius, shape, maxmin::Extreme::Maximum);
            benchmark::DoNotOptimize(dst.data);
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        const cv::Mat src = MatOf(im.basePixels, im);
        cv::Mat dst = MatOf(im.currentPixels, im);
        const int n = 2 * radius + 1;
        const cv::Mat element =
            cv::getStructuringElement(shape == kSquare ? cv::MORPH_RECT : cv::MORPH_ELLIPSE, cv::Size(n, n));
        if (shape == kDisc) {
            int differ = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const int dy = i - radius, dx = j - radius;
                    differ += (element.at<uint8_t>(i, j) != 0) != (dx * dx + dy * dy <= radius * radius);
                }
            state.counters["cells_differ"] = differ;
        }
        for (auto _ : state) {
            cv::dilate(src, dst, element);
            benchmark::ClobberMemory();
        }
        CheckInPlace(state, dst, im);
#endif
    }
    state.counters["peak_added"] = std::max(0.0, double(benchmemory::StatusBytes("VmHWM:")) - before) / picture;
    CountPixels(state);
}

// Threads 1 and 8 at radii 3, 10 and 20.
void EveryRadius(benchmark::internal::Benchmark* b) {
    b->ArgNames({"threads", "r"})->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int threads : {1, 8})
        for (int r : {3, 10, 20}) b->Args({threads, r});
}

#define MAXMIN_BENCH(name, side, shape) BENCHMARK_CAPTURE(BM_MaxMin, name, side, shape)->Apply(EveryRadius)

MAXMIN_BENCH(disc_ours, Side::Ours, kDisc);
MAXMIN_BENCH(square_ours, Side::Ours, kSquare);
MAXMIN_BENCH(diamond_ours, Side::Ours, 2);
MAXMIN_BENCH(horizontal_ours, Side::Ours, 3);
MAXMIN_BENCH(vertical_ours, Side::Ours, 4);
MAXMIN_BENCH(rising_ours, Side::Ours, 5);
MAXMIN_BENCH(falling_ours, Side::Ours, 6);
MAXMIN_BENCH(cross_ours, Side::Ours, 7);
MAXMIN_BENCH(diagonal_cross_ours, Side::Ours, 8);
BENCHMARK_CAPTURE(BM_MaxMin, square_plain, Side::Plain, kSquare)
    ->ArgNames({"threads", "r"})->Args({1, 20})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MaxMin, disc_plain, Side::Plain, kDisc)
    ->ArgNames({"threads", "r"})->Args({1, 20})->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef SORVANE_HAVE_OPENCV
MAXMIN_BENCH(square_opencv, Side::OpenCv, kSquare);
MAXMIN_BENCH(disc_opencv, Side::OpenCv, kDisc);
#endif

}  // namespace
