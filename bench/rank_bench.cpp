// The order-statistic filters on a 24-megapixel image at one thread and at eight:
//   BM_RankFilter/r1_median_ours, r2_median_ours, r2_k3_ours/threads:<n>
//   BM_RankFilter/r7_median_ours|_plain|_opencv/threads:<n>
//   BM_PaintOil/r1_q10_ours|_plain/threads:<n>
// "ours" is the fastest path the processor has, "plain" the same loops without the
// vector instructions (one thread only). Radius 1 and 2 take the sorting networks,
// radius 7 the sliding histograms.
//
// The peer of the median is OpenCV's 8-bit median of the same aperture (medianBlur
// with ksize 2r + 1) at the same thread count: ksize 15 here (its histogram form),
// ksize 3 and 5 (its sorting networks) beside the retouch medians, as
// BM_MedianBlur/ksize3_opencv and ksize5_opencv. It is close, not byte-equal: it
// repeats the edge pixels where we reflect through the centre, and it stops at the
// median where the rank filter goes on to blend it with the pixel (a table look-up per
// byte, included in our figures). Oil painting runs with the command's defaults
// (radius 1, divisor 10); OpenCV has no peer.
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

void BM_RankFilter(benchmark::State& state, Side side, int radius, int rank) {
    FilterSetting setting(state, side);
    ZOvUrize& im = Photo();
    if (side != Side::OpenCv) {
        for (auto _ : state) {
            filters::RankFilter(BaseOf(im), CurrentOf(im), radius, rank, true);
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        const cv::Mat src = MatOf(im.basePixels, im);
        cv::Mat dst = MatOf(im.currentPixels, im);
        for (auto _ : state) {
            cv::medianBlur(src, dst, 2 * radius + 1);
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

SORVANE_THREADS_BENCH(BM_RankFilter, r1_median_ours, Side::Ours, 1, 4)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_RankFilter, r2_median_ours, Side::Ours, 2, 12)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_RankFilter, r2_k3_ours, Side::Ours, 2, 3)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_RankFilter, r7_median_ours, Side::Ours, 7, 112)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_RankFilter, r7_median_plain, Side::Plain, 7, 112)->Arg(1);
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_RankFilter, r7_median_opencv, Side::OpenCv, 7, 112)->Arg(1)->Arg(8);
#endif
SORVANE_THREADS_BENCH(BM_PaintOil, r1_q10_ours, Side::Ours)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_PaintOil, r1_q10_plain, Side::Plain)->Arg(1);
