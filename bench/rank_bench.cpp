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

#include "bench_filters.h"
#include "effects/filters/RankKernels.h"
#include "image/ZOvUrize.h"

namespace {

using namespace benchfilters;

// Radius 7, the median rank 112 of the 225 values.
void BM_RankFilter(benchmark::State& state, Side side) {
    FilterSetting setting(state, side);
    ZOvUrize& im = Photo();
    if (side != Side::OpenCv) {
        for (auto _ : state) {
            filters::RankFilter(BaseOf(im), CurrentOf(im), 7, 112, true);
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        const cv::Mat src = MatOf(im.basePixels, im);
        cv::Mat dst = MatOf(im.currentPixels, im);
        for (auto _ : state) {
            cv::medianBlur(src, dst, 15);
            benchmark::ClobberMemory();
        }
        CheckInPlace(state, dst, im);
#endif
    }
    CountPixels(state);
}

void BM_PaintOil(benchmark::State& state, Side side) {
    FilterSetting setting(state, side);
    ZOvUrize& im = Photo();
    for (auto _ : state) {
        filters::PaintOil(BaseOf(im), CurrentOf(im), 1, 10);
        benchmark::ClobberMemory();
    }
    CountPixels(state);
}

}  // namespace

SORVANE_THREADS_BENCH(BM_RankFilter, r7_median_ours, Side::Ours)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_RankFilter, r7_median_plain, Side::Plain)->Arg(1);
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_RankFilter, r7_median_opencv, Side::OpenCv)->Arg(1)->Arg(8);
#endif
SORVANE_THREADS_BENCH(BM_PaintOil, r1_q10_ours, Side::Ours)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_PaintOil, r1_q10_plain, Side::Plain)->Arg(1);
