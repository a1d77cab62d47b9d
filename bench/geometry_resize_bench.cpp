// Resizing the 24-megapixel photo to half its size (6000 x 4000 to 3000 x 2000), at
// one thread and at eight:
//   BM_ResizeHalf/bilinear_ours|bilinear_opencv/threads:<n>
//   BM_ResizeHalf/nearest_ours|nearest_opencv/threads:<n>
//   BM_ResizeHalf/clean_ours|area_opencv/threads:<n>
// and the clean reduction to a third (2000 x 1333) beside INTER_AREA to the same size:
//   BM_ResizeThird/clean_ours|area_opencv/threads:<n>
//
// The peers do a similar job, not ours, so only the times compare: OpenCV maps pixel
// centres (x + 0.5) * 2 - 0.5 and rounds its fixed-point weights, ours divides by
// 3000 / 5999 and weighs in double precision, truncating. INTER_AREA averages whole
// 2 x 2 blocks; the clean reduction's blocks are one pixel here (trunc(5999 / 3000)
// = 1), each of which gives that pixel whether it is counted or not. To a third,
// INTER_AREA averages 3 x 3 blocks, the clean reduction blocks of 2 x 2
// (trunc(5999 / 2000), trunc(3999 / 1333)), each pixel tested, each count divided.
#include <benchmark/benchmark.h>

#include <vector>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "effects/geometry/ResizeKernels.h"

namespace {

using namespace benchfilters;

enum class Method { Bilinear, Nearest, Clean };

struct Reduced {
    int32_t width, height;
    ptrdiff_t stride;
    std::vector<uint8_t> bytes;

    Reduced(const ZOvUrize& im, int factor)
        : width(im.width / factor),
          height(im.height / factor),
          stride(ZOvUrize::StrideOf(im.width / factor)),
          bytes(static_cast<size_t>(stride) * height) {}
    ImageView View() { return {bytes.data(), width, height, stride, true}; }
};

void CountTargetPixels(benchmark::State& state, const Reduced& reduced) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * reduced.width * reduced.height);
}

void Resize(benchmark::State& state, Method method, bool ours, int factor) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    Reduced target(im, factor);
    if (ours) {
        for (auto _ : state) {
            switch (method) {
                case Method::Bilinear: geometry::ResizeBilinear(BaseOf(im), target.View()); break;
                case Method::Nearest: geometry::ResizeNearest(BaseOf(im), target.View()); break;
                case Method::Clean: geometry::ShrinkAveraged(BaseOf(im), target.View(), 0xFFFFFF); break;
            }
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        const cv::Mat src = MatOf(im.basePixels, im);
        cv::Mat dst(target.height, target.width, CV_8UC3, target.bytes.data(), target.stride);
        const int interpolation = method == Method::Bilinear  ? cv::INTER_LINEAR
                                  : method == Method::Nearest ? cv::INTER_NEAREST
                                                              : cv::INTER_AREA;
        for (auto _ : state) {
            cv::resize(src, dst, dst.size(), 0, 0, interpolation);
            benchmark::ClobberMemory();
        }
        if (dst.data != target.bytes.data()) state.SkipWithError("OpenCV reallocated its destination");
#else
        state.SkipWithError("built without OpenCV");
#endif
    }
    CountTargetPixels(state, target);
}

void BM_ResizeHalf(benchmark::State& state, Method method, bool ours) { Resize(state, method, ours, 2); }
void BM_ResizeThird(benchmark::State& state, Method method, bool ours) { Resize(state, method, ours, 3); }

SORVANE_THREADS_BENCH(BM_ResizeHalf, bilinear_ours, Method::Bilinear, true)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_ResizeHalf, bilinear_opencv, Method::Bilinear, false)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_ResizeHalf, nearest_ours, Method::Nearest, true)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_ResizeHalf, nearest_opencv, Method::Nearest, false)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_ResizeHalf, clean_ours, Method::Clean, true)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_ResizeHalf, area_opencv, Method::Clean, false)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_ResizeThird, clean_ours, Method::Clean, true)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_ResizeThird, area_opencv, Method::Clean, false)->Arg(1)->Arg(8);

}  // namespace
