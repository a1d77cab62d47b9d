// The order-statistic filters on a 24-megapixel image at one thread and at eight:
//   BM_RankFilter/r7_median_ours|_plain|_opencv/threads:<n>
//   BM_PaintOil/r1_q10_ours|_plain/threads:<n>
// "ours" is the fastest path the processor has, "plain" the same loops without the
// vector instructions (one thread only).
//
// The peer of the median is OpenCV's 8-bit median of a 15 x 15 aperture (medianBlur
// with ksize 15, its histogram form for large apertures) at the same thread count.
// It is close, not byte-equal: it repeats the edge pixels where we reflect through
// the centre, and it stops at the median where the rank filter goes on to blend it
// with the pixel (a table look-up per byte, included in our figures). Oil painting
// runs with the command's defaults (radius 1, divisor 10); OpenCV has no peer.
#include <benchmark/benchmark.h>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_images.h"
#include "effects/Parallel.h"
#include "effects/filters/LinearFilters.h"
#include "effects/filters/RankKernels.h"
#include "image/ZOvUrize.h"

namespace {

using benchimages::kHeight;
using benchimages::kWidth;

ZOvUrize& Photo() { return benchimages::SeededPhoto(0); }

ConstImageView BaseOf(ZOvUrize& im) { return {im.basePixels, im.width, im.height, im.Stride(), true}; }
ImageView CurrentOf(ZOvUrize& im) { return {im.currentPixels, im.width, im.height, im.Stride(), true}; }

enum class Side { Ours, Plain, OpenCv };

class Setting {
public:
    Setting(benchmark::State& state, Side side) {
        const int threads = static_cast<int>(state.range(0));
        effect::SetParallelThreads(threads);
#ifdef SORVANE_HAVE_OPENCV
        cv::setNumThreads(threads);
#endif
        filters::SetFilterPath(side == Side::Plain ? filters::FilterPath::Plain : filters::FilterPath::Automatic);
        if (side == Side::Ours)
            state.SetLabel(filters::FilterPathAvailable(filters::FilterPath::Avx512) ? "avx512" : "plain");
    }
    ~Setting() {
        effect::SetParallelThreads(0);
        filters::SetFilterPath(filters::FilterPath::Automatic);
#ifdef SORVANE_HAVE_OPENCV
        cv::setNumThreads(-1);
#endif
    }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;
};

void CountPixels(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
}

// Radius 7, the median rank 112 of the 225 values.
void BM_RankFilter(benchmark::State& state, Side side) {
    Setting setting(state, side);
    ZOvUrize& im = Photo();
    if (side != Side::OpenCv) {
        for (auto _ : state) {
            filters::RankFilter(BaseOf(im), CurrentOf(im), 7, 112, true);
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        const cv::Mat src(im.height, im.width, CV_8UC3, im.basePixels, im.Stride());
        cv::Mat dst(im.height, im.width, CV_8UC3, im.currentPixels, im.Stride());
        for (auto _ : state) {
            cv::medianBlur(src, dst, 15);
            benchmark::ClobberMemory();
        }
        if (dst.data != im.currentPixels) state.SkipWithError("OpenCV reallocated its destination");
#endif
    }
    CountPixels(state);
}

void BM_PaintOil(benchmark::State& state, Side side) {
    Setting setting(state, side);
    ZOvUrize& im = Photo();
    for (auto _ : state) {
        filters::PaintOil(BaseOf(im), CurrentOf(im), 1, 10);
        benchmark::ClobberMemory();
    }
    CountPixels(state);
}

}  // namespace

#define RANK_BENCH(func, name, ...) \
    BENCHMARK_CAPTURE(func, name, __VA_ARGS__)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime()

RANK_BENCH(BM_RankFilter, r7_median_ours, Side::Ours)->Arg(1)->Arg(8);
RANK_BENCH(BM_RankFilter, r7_median_plain, Side::Plain)->Arg(1);
#ifdef SORVANE_HAVE_OPENCV
RANK_BENCH(BM_RankFilter, r7_median_opencv, Side::OpenCv)->Arg(1)->Arg(8);
#endif
RANK_BENCH(BM_PaintOil, r1_q10_ours, Side::Ours)->Arg(1)->Arg(8);
RANK_BENCH(BM_PaintOil, r1_q10_plain, Side::Plain)->Arg(1);
