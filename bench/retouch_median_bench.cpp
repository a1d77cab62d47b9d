// The retouch medians on a 24-megapixel image at one thread and at eight:
//   BM_MedianBlend/r1_t128_ours, r2_t128_ours (the skin's default and next radius,
//   taken by the sorting networks), r3_t128_ours, r13_t128_ours (the skin's largest
//   and the illustration's largest radius, on the sliding histograms),
//   BM_RemoveNoiseMedian/r1_t10_ours, r3_t128_ours, and the peers
//   BM_MedianBlur/ksize3_opencv, ksize5_opencv, ksize7_opencv, each /threads:<n>.
//
// The peer is OpenCV's 8-bit median of the same aperture (medianBlur with ksize
// 2r + 1) at the same thread count; the radius-13 blend is held against ksize 7 too,
// to show that the cost does not grow with the window. Close, not byte-equal: OpenCV
// repeats the edge pixels where we reflect through the centre, and it stops at the
// median where ours go on to blend with the pixel or swap whole pixels (a table
// look-up per byte, included in our figures).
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

using Kernel = bool (*)(ConstImageView, ImageView, int, double, RowProgress);

void BM_Median(benchmark::State& state, Kernel kernel, int radius, double threshold) {
    FilterSetting setting(state, Side::Ours);
    ZOvUrize& im = Photo();
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel(BaseOf(im), CurrentOf(im), radius, threshold, {}));
        benchmark::ClobberMemory();
    }
    CountPixels(state);
}

void BM_MedianBlend(benchmark::State& state, int radius, double threshold) {
    BM_Median(state, &filters::MedianBlend, radius, threshold);
}
void BM_RemoveNoiseMedian(benchmark::State& state, int radius, double threshold) {
    BM_Median(state, &filters::RemoveNoiseMedian, radius, threshold);
}

#ifdef SORVANE_HAVE_OPENCV
void BM_MedianBlur(benchmark::State& state, int ksize) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    const cv::Mat src = MatOf(im.basePixels, im);
    cv::Mat dst = MatOf(im.currentPixels, im);
    for (auto _ : state) {
        cv::medianBlur(src, dst, ksize);
        benchmark::ClobberMemory();
    }
    CheckInPlace(state, dst, im);
    CountPixels(state);
}
#endif

}  // namespace

SORVANE_THREADS_BENCH(BM_MedianBlend, r1_t128_ours, 1, 128.0)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_MedianBlend, r2_t128_ours, 2, 128.0)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_MedianBlend, r3_t128_ours, 3, 128.0)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_MedianBlend, r13_t128_ours, 13, 128.0)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_RemoveNoiseMedian, r1_t10_ours, 1, 10.0)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_RemoveNoiseMedian, r3_t128_ours, 3, 128.0)->Arg(1)->Arg(8);
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_MedianBlur, ksize3_opencv, 3)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_MedianBlur, ksize5_opencv, 5)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_MedianBlur, ksize7_opencv, 7)->Arg(1)->Arg(8);
#endif
