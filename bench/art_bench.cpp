// Molten metal on a 12-megapixel view (the first 3000 rows and 4000 columns of the
// seeded photo, its stride), at one thread and at every processor:
//   BM_MoltenMetal/ours|opencv/threads:<n>
//   BM_MoltenMetal/curve_ours|curve_opencv_lut/threads:<n>   (the curve alone)
//
// "ours" is the command's chain: the picture copied to the over layer, six in-place
// passes of the 11 x 11 cone (divisor 472), then the colour metal curve from the over
// layer into the current buffer. The peer does a similar job, not ours: filter2D
// applies the cone (float weights / 472) six times from one buffer to another, and
// LUT sends the bytes through the same curve; our passes run in place, each result
// read by the pixels after it, which is why their rows run as a wavefront.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "effects/art/MetalKernels.h"
#include "effects/filters/LinearFilters.h"

namespace {

using namespace benchfilters;

constexpr int kPasses = 6;
constexpr int kDepth = 70;

#ifdef SORVANE_HAVE_OPENCV
cv::Mat CurveTable(int k) {
    const art::MetalCurve t = art::BuildMetalCurve(k);
    cv::Mat table(1, 256, CV_8UC1);
    std::memcpy(table.data, t.data(), t.size());
    return table;
}
#endif

enum class Peer { Ours, OpenCv };
enum class Part { Chain, Curve };

void BM_MoltenMetal(benchmark::State& state, Peer peer, Part part) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    std::vector<uint8_t> over(static_cast<size_t>(im.Stride()) * kViewHeight);
    const ImageView overView = ViewOf(over.data(), im);
    const ImageView base = ViewOf(im.basePixels, im), current = ViewOf(im.currentPixels, im);
    const filters::Kernel cone = filters::ConeKernel(5);
    if (peer == Peer::Ours) {
        for (auto _ : state) {
            if (part == Part::Chain) {
                std::memcpy(over.data(), im.basePixels, over.size());
                for (int pass = 0; pass < kPasses; ++pass) filters::ConvolveInPlace(overView, cone.View());
                art::MetallizeColor(overView, current, kDepth);
            } else {
                art::MetallizeColor(base, current, kDepth);
            }
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        cv::Mat weights(11, 11, CV_32FC1);
        for (int i = 0; i < 11; ++i)
            for (int j = 0; j < 11; ++j) weights.at<float>(i, j) = cone.View().At(i, j) / 472.0f;
        const cv::Mat table = CurveTable(kDepth);
        const cv::Mat src = ViewMat(im.basePixels, im);
        cv::Mat a = ViewMat(over.data(), im), dst = ViewMat(im.currentPixels, im);
        std::vector<uint8_t> scratch(over.size());
        cv::Mat b = ViewMat(scratch.data(), im);
        for (auto _ : state) {
            if (part == Part::Chain) {
                src.copyTo(a);
                for (int pass = 0; pass < kPasses; ++pass)
                    cv::filter2D(pass % 2 ? b : a, pass % 2 ? a : b, -1, weights, cv::Point(-1, -1), 0,
                                 cv::BORDER_REFLECT_101);
                cv::LUT(a, table, dst);
            } else {
                cv::LUT(src, table, dst);
            }
            benchmark::ClobberMemory();
        }
        if (dst.data != im.currentPixels) state.SkipWithError("OpenCV reallocated its destination");
#endif
    }
    CountViewPixels(state);
}

SORVANE_THREADS_BENCH(BM_MoltenMetal, ours, Peer::Ours, Part::Chain)->Arg(1)->Arg(AllThreads());
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_MoltenMetal, opencv, Peer::OpenCv, Part::Chain)->Arg(1)->Arg(AllThreads());
#endif
SORVANE_THREADS_BENCH(BM_MoltenMetal, curve_ours, Peer::Ours, Part::Curve)->Arg(1)->Arg(AllThreads());
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_MoltenMetal, curve_opencv_lut, Peer::OpenCv, Part::Curve)->Arg(1)->Arg(AllThreads());
#endif

}  // namespace
