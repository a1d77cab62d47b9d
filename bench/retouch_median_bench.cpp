// The retouch medians on a 24-megapixel image at one thread and at eight:
//   BM_MedianBlend/r3_t128_ours, BM_MedianBlend/r13_t128_ours (the skin's largest and
//   the illustration's largest radius), BM_RemoveNoiseMedian/r3_t128_ours, and the
//   peer BM_MedianBlur/ksize7_opencv, each /threads:<n>.
//
// The peer is OpenCV's 8-bit median of a 7 x 7 aperture (medianBlur with ksize 7) at
// the same thread count; the radius-13 blend is held against it too, to show that the
// cost does not grow with the window. Close, not byte-equal: OpenCV repeats the edge
// pixels where we reflect through the centre, and it stops at the median where ours
// go on to blend with the pixel or swap whole pixels (a table look-up per byte,
// included in our figures).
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

void BM_Median(benchmark::State& state, Kernel kernel, int radius) {
    FilterSetting setting(state, Side::Ours);
    ZOvUrize& im = Photo();
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel(BaseOf(im), CurrentOf(im), radius, 128.0, {}));
        benchmark::ClobberMemory();
    }
    CountPixels(state);
}

void BM_MedianBlend(benchmark::State& state, int radius) { BM_Median(state, &filters::MedianBlend, radius); }
void BM_RemoveNoiseMedian(benchmark::State& state, int radius) {
    BM_Median(state, &filters::RemoveNoiseMedian, radius);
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

SORVANE_THREADS_BENCH(BM_MedianBlend, r3_t128_ours, 3)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_MedianBlend, r13_t128_ours, 13)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_RemoveNoiseMedian, r3_t128_ours, 3)->Arg(1)->Arg(8);
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_MedianBlur, ksize7_opencv, 7)->Arg(1)->Arg(8);
#endif
