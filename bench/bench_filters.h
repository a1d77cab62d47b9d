// What the neighbourhood filter benchmarks share: the seeded photo, views of its base
// and current buffers for our kernels and for OpenCV, the thread count (ours and
// OpenCV's) and the filter path put in force for one benchmark, and the pixel count.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <thread>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_images.h"
#include "effects/Parallel.h"
#include "effects/filters/LinearFilters.h"
#include "image/ImageView.h"
#include "image/ZOvUrize.h"

namespace benchfilters {

// The colour benchmarks' image: sharing it keeps the binary's footprint down.
inline ZOvUrize& Photo() { return benchimages::SeededPhoto(0); }

inline ConstImageView BaseOf(ZOvUrize& im) { return {im.basePixels, im.width, im.height, im.Stride(), true}; }
inline ImageView CurrentOf(ZOvUrize& im) { return {im.currentPixels, im.width, im.height, im.Stride(), true}; }

// The 12-megapixel view most effect benchmarks time: the first 3000 rows and 4000
// columns of the seeded photo, its stride kept.
inline constexpr int kViewWidth = 4000;
inline constexpr int kViewHeight = 3000;
inline ImageView ViewOf(uint8_t* pixels, ZOvUrize& im) { return {pixels, kViewWidth, kViewHeight, im.Stride(), true}; }
inline ConstImageView BaseView(ZOvUrize& im) { return ViewOf(im.basePixels, im); }
inline ImageView CurrentView(ZOvUrize& im) { return ViewOf(im.currentPixels, im); }
inline void CountViewPixels(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kViewWidth * kViewHeight);
}
#ifdef SORVANE_HAVE_OPENCV
inline cv::Mat ViewMat(const uint8_t* pixels, ZOvUrize& im) {
    return cv::Mat(kViewHeight, kViewWidth, CV_8UC3, const_cast<uint8_t*>(pixels), im.Stride());
}
// The sprays' peer: the view's base gathered into its current buffer through a map made
// beforehand, nearest pixel, reflected at the edges.
inline void RemapView(benchmark::State& state, ZOvUrize& im, const cv::Mat& mapX, const cv::Mat& mapY) {
    const cv::Mat src = ViewMat(im.basePixels, im);
    cv::Mat dst = ViewMat(im.currentPixels, im);
    for (auto _ : state) {
        cv::remap(src, dst, mapX, mapY, cv::INTER_NEAREST, cv::BORDER_REFLECT_101);
        benchmark::ClobberMemory();
    }
    if (dst.data != im.currentPixels) state.SkipWithError("OpenCV reallocated its destination");
}
#endif

// Every processor the program may run on.
inline int AllThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// The benchmark's first argument as the thread count of ours and of OpenCV, the
// defaults again after.
class Threads {
public:
    explicit Threads(benchmark::State& state) {
        const int threads = static_cast<int>(state.range(0));
        effect::SetParallelThreads(threads);
#ifdef SORVANE_HAVE_OPENCV
        cv::setNumThreads(threads);
#endif
    }
    ~Threads() {
        effect::SetParallelThreads(0);
#ifdef SORVANE_HAVE_OPENCV
        cv::setNumThreads(-1);
#endif
    }
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;
};

enum class Side { Ours, Plain, OpenCv };

// Threads, and the filter path: the plain loops for Side::Plain, else the fastest the
// processor has (named in the label of "ours"); restored after.
class FilterSetting {
public:
    FilterSetting(benchmark::State& state, Side side) : threads_(state) {
        filters::SetFilterPath(side == Side::Plain ? filters::FilterPath::Plain : filters::FilterPath::Automatic);
        if (side == Side::Ours)
            state.SetLabel(filters::FilterPathAvailable(filters::FilterPath::Avx512) ? "avx512" : "plain");
    }
    ~FilterSetting() { filters::SetFilterPath(filters::FilterPath::Automatic); }
    FilterSetting(const FilterSetting&) = delete;
    FilterSetting& operator=(const FilterSetting&) = delete;

private:
    Threads threads_;
};

inline void CountPixels(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * benchimages::kWidth * benchimages::kHeight);
}

#ifdef SORVANE_HAVE_OPENCV
// OpenCV sees the buffers' memory rows top-down, so the picture is upside down to it;
// the figures compare the work, which is the same either way up.
inline cv::Mat MatOf(const uint8_t* pixels, ZOvUrize& im) {
    return cv::Mat(im.height, im.width, CV_8UC3, const_cast<uint8_t*>(pixels), im.Stride());
}

// A destination OpenCV reallocated would time an allocation and write elsewhere.
inline void CheckInPlace(benchmark::State& state, const cv::Mat& dst, ZOvUrize& im) {
    if (dst.data != im.currentPixels) state.SkipWithError("OpenCV reallocated its destination");
}

// The peer of a kernel pass, base -> current: filter2D with the kernel's cells over its
// divisor, mirrored at the edges without repeating the edge pixel as ours are.
inline void Filter2DLoop(benchmark::State& state, ZOvUrize& im, const filters::Kernel& kernel) {
    cv::Mat weights(kernel.size, kernel.size, CV_32F);
    for (int i = 0; i < kernel.size; ++i)
        for (int j = 0; j < kernel.size; ++j)
            weights.at<float>(i, j) = static_cast<float>(kernel.View().At(i, j)) / static_cast<float>(kernel.divisor);
    const cv::Mat src = MatOf(im.basePixels, im);
    cv::Mat dst = MatOf(im.currentPixels, im);
    for (auto _ : state) {
        cv::filter2D(src, dst, -1, weights, cv::Point(-1, -1), 0, cv::BORDER_REFLECT_101);
        benchmark::ClobberMemory();
    }
    CheckInPlace(state, dst, im);
}
#endif

}  // namespace benchfilters

// A benchmark with a thread count as its argument, in milliseconds of wall time.
#define SORVANE_THREADS_BENCH(func, name, ...) \
    BENCHMARK_CAPTURE(func, name, __VA_ARGS__)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime()
