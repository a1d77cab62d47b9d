// The linear filters on a 24-megapixel image at one thread and at eight, each beside
// OpenCV doing the same work at the same thread count, so that a pair of lines with
// the same case reads as a ratio:
//   BM_FilterConvolve/<case>_ours|_plain|_opencv/threads:<n>
//   BM_FilterGaussian/<case>_ours|_opencv/threads:<n>
// "ours" is the fastest path the processor has, "plain" the reference loops (one
// thread only: it shows what the vector path buys).
//
// The peers are as close as OpenCV allows, not byte-equal: filter2D rounds where we
// truncate, and GaussianBlur reflects at the edges (BORDER_REFLECT_101) where we
// renormalise over the taps inside the picture. Our Convolve also reflects without
// repeating the edge pixel, so filter2D gets BORDER_REFLECT_101 too. GaussianBlur is
// given its kernel size explicitly, 2 trunc(3 sigma) + 1, so both sides run the same
// number of taps whatever OpenCV would derive from sigma alone. On 8-bit data it
// weighs in steps of 1/256 (at sigma 20 about a quarter of the taps are 0), where we
// weigh in double precision: its figures are for a coarser result.
//
// No peer follows the in-place rule (every result read by the pixels after it), so
// the in-place pass stands beside filter2D 11 x 11; its picture is restored, untimed,
// before every pass so each pass sees the same bytes. filter2D in OpenCV 4.6 runs on
// the calling thread whatever the thread count, so its two lines are one figure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "effects/filters/LinearFilters.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace {

using namespace benchfilters;

// The in-place pass's own picture, allocated on first use and kept for the run.
ImageView InPlacePicture() {
    static PixelBufferPtr buffer(NewPixelBuffer(Photo().BufferSize()));
    ZOvUrize& im = Photo();
    return {buffer.get(), im.width, im.height, im.Stride(), true};
}

// Cone kernel of the given strength (5 x 5 at 2, 11 x 11 at 5), base -> current; the
// peer is filter2D with the cone's cells over its divisor.
void BM_FilterConvolve(benchmark::State& state, Side side, int strength) {
    FilterSetting setting(state, side);
    ZOvUrize& im = Photo();
    const filters::Kernel kernel = filters::ConeKernel(strength);
    if (side != Side::OpenCv) {
        const ConstImageView src = BaseOf(im);
        const ImageView dst = CurrentOf(im);
        for (auto _ : state) {
            filters::Convolve(src, dst, kernel.View());
            benchmark::DoNotOptimize(dst.data);
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        Filter2DLoop(state, im, kernel);
#endif
    }
    CountPixels(state);
}

void BM_FilterConvolveInPlace(benchmark::State& state, Side side, int strength) {
    FilterSetting setting(state, side);
    ZOvUrize& im = Photo();
    const filters::Kernel kernel = filters::ConeKernel(strength);
    const ImageView picture = InPlacePicture();
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(picture.data, im.basePixels, im.BufferSize());
        state.ResumeTiming();
        filters::ConvolveInPlace(picture, kernel.View());
        benchmark::DoNotOptimize(picture.data);
        benchmark::ClobberMemory();
    }
    CountPixels(state);
}

void BM_FilterGaussian(benchmark::State& state, Side side, double sigma) {
    FilterSetting setting(state, side);
    ZOvUrize& im = Photo();
    if (side != Side::OpenCv) {
        const ConstImageView src = BaseOf(im);
        const ImageView dst = CurrentOf(im);
        for (auto _ : state) {
            filters::BlurGaussian(src, dst, sigma);
            benchmark::DoNotOptimize(dst.data);
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        const int size = 2 * static_cast<int>(std::trunc(3 * sigma)) + 1;
        const cv::Mat src = MatOf(im.basePixels, im);
        cv::Mat dst = MatOf(im.currentPixels, im);
        for (auto _ : state) {
            cv::GaussianBlur(src, dst, cv::Size(size, size), sigma, sigma, cv::BORDER_REFLECT_101);
            benchmark::ClobberMemory();
        }
        CheckInPlace(state, dst, im);
#endif
    }
    CountPixels(state);
}

// Registered pair by pair so each case's lines sit together.
SORVANE_THREADS_BENCH(BM_FilterConvolve, 5x5_ours, Side::Ours, 2)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_FilterConvolve, 5x5_plain, Side::Plain, 2)->Arg(1);
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_FilterConvolve, 5x5_opencv, Side::OpenCv, 2)->Arg(1)->Arg(8);
#endif
SORVANE_THREADS_BENCH(BM_FilterConvolve, 11x11_ours, Side::Ours, 5)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_FilterConvolve, 11x11_plain, Side::Plain, 5)->Arg(1);
SORVANE_THREADS_BENCH(BM_FilterConvolveInPlace, 11x11_in_place_ours, Side::Ours, 5)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_FilterConvolveInPlace, 11x11_in_place_plain, Side::Plain, 5)->Arg(1);
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_FilterConvolve, 11x11_opencv, Side::OpenCv, 5)->Arg(1)->Arg(8);
#endif
SORVANE_THREADS_BENCH(BM_FilterGaussian, sigma3_ours, Side::Ours, 3.0)->Arg(1)->Arg(8);
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_FilterGaussian, sigma3_opencv, Side::OpenCv, 3.0)->Arg(1)->Arg(8);
#endif
SORVANE_THREADS_BENCH(BM_FilterGaussian, sigma20_ours, Side::Ours, 20.0)->Arg(1)->Arg(8);
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_FilterGaussian, sigma20_opencv, Side::OpenCv, 20.0)->Arg(1)->Arg(8);
#endif

}  // namespace
