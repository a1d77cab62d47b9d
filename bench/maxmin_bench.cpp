// Brightness maximum of radius 20 on a 24-megapixel image, with the square and with
// the disc, at one thread and at eight, each beside OpenCV's dilate with a 41 x 41
// structuring element of the same kind at the same thread count:
//   BM_MaxMin/<shape>_ours|_plain|_opencv/threads:<n>
// "ours" is the fastest path the processor has, "plain" the same algorithm without
// the vector routines (one thread).
//
// dilate pads with the empty value by default, which is our cut border, so the
// square gives the same bytes. OpenCV's MORPH_ELLIPSE rounds each row's half-width
// (round(sqrt(r^2 - dy^2))) where our disc takes whole offsets with dx^2 + dy^2 <= r^2
// (the floor): at radius 20 its ellipse holds more cells than our disc; the counter
// "cells_differ" gives how many. The work per pixel is of the same kind.
#include <benchmark/benchmark.h>

#include <cmath>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "effects/filters/MaxMinKernels.h"
#include "image/ZOvUrize.h"

namespace {

using namespace benchfilters;

constexpr int kRadius = 20;
constexpr int kDisc = 0;
constexpr int kSquare = 1;

void BM_MaxMin(benchmark::State& state, Side side, int shape) {
    FilterSetting setting(state, side);
    ZOvUrize& im = Photo();
    if (side != Side::OpenCv) {
        const ConstImageView src = BaseOf(im);
        const ImageView dst = CurrentOf(im);
        for (auto _ : state) {
            maxmin::Filter(src, dst, kRadius, shape, maxmin::Extreme::Maximum);
            benchmark::DoNotOptimize(dst.data);
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        const cv::Mat src = MatOf(im.basePixels, im);
        cv::Mat dst = MatOf(im.currentPixels, im);
        const int n = 2 * kRadius + 1;
        const cv::Mat element =
            cv::getStructuringElement(shape == kSquare ? cv::MORPH_RECT : cv::MORPH_ELLIPSE, cv::Size(n, n));
        if (shape == kDisc) {
            int differ = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const int dy = i - kRadius, dx = j - kRadius;
                    differ += (element.at<uint8_t>(i, j) != 0) != (dx * dx + dy * dy <= kRadius * kRadius);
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
    CountPixels(state);
}

#define MAXMIN_BENCH(name, ...) SORVANE_THREADS_BENCH(BM_MaxMin, name, __VA_ARGS__)

MAXMIN_BENCH(square_ours, Side::Ours, kSquare)->Arg(1)->Arg(8);
MAXMIN_BENCH(square_plain, Side::Plain, kSquare)->Arg(1);
#ifdef SORVANE_HAVE_OPENCV
MAXMIN_BENCH(square_opencv, Side::OpenCv, kSquare)->Arg(1)->Arg(8);
#endif
MAXMIN_BENCH(disc_ours, Side::Ours, kDisc)->Arg(1)->Arg(8);
MAXMIN_BENCH(disc_plain, Side::Plain, kDisc)->Arg(1);
#ifdef SORVANE_HAVE_OPENCV
MAXMIN_BENCH(disc_opencv, Side::OpenCv, kDisc)->Arg(1)->Arg(8);
#endif

}  // namespace
