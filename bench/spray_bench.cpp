// The plain spray (s = 10) and the haze sheen (s = 10) on a 12-megapixel view (the
// first 3000 rows and 4000 columns of the seeded photo, its stride), at one thread
// and at eight:
//   BM_Spray/ours|opencv_remap/threads:<n>
//   BM_Sheen/haze_ours|blur6_ours|blur6_opencv/threads:<n>
//
// The peers do a similar job, not ours:
// - remap gathers every pixel through a map made beforehand from the same draws (the
//   first candidate's offsets, mirrored at the edges by BORDER_REFLECT_101, nearest
//   pixel), so it times the gather alone; ours also draws its two random numbers per
//   pixel and tries the candidates.
// - filter2D applies the cone of 11 x 11 (float weights / 472) six times from one
//   buffer to another; ours blurs in place, each result read by the pixels after it,
//   which is why its rows run as a wavefront. "blur6_ours" is that part alone;
//   "haze_ours" is the whole sheen (spray, copy, six blurs, combination).
#include <benchmark/benchmark.h>

#include <vector>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "effects/filters/LinearFilters.h"
#include "effects/spray/SheenKernels.h"
#include "effects/spray/SprayKernels.h"
#include "image/Random.h"

namespace {

using namespace benchfilters;

constexpr int kSize = 10;

#ifdef SORVANE_HAVE_OPENCV
#endif

enum class Peer { Ours, OpenCv };

void BM_Spray(benchmark::State& state, Peer peer) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    if (peer == Peer::Ours) {
        for (auto _ : state) {
            spray::SprayEvenly(BaseView(im), CurrentView(im), kSize);
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        cv::Mat mapX(kViewHeight, kViewWidth, CV_32FC1), mapY(kViewHeight, kViewWidth, CV_32FC1);
        EffectRandom random(0);
        for (int y = 0; y < kViewHeight; ++y)
            for (int x = 0; x < kViewWidth; ++x) {
                const int dy = random.Next() % kSize - kSize / 2;
                const int dx = random.Next() % kSize - kSize / 2;
                mapX.at<float>(y, x) = float(x + dx);
                mapY.at<float>(y, x) = float(y + dy);
            }
        RemapView(state, im, mapX, mapY);
#endif
    }
    CountViewPixels(state);
}

enum class SheenPart { Whole, Blur };

void BM_Sheen(benchmark::State& state, Peer peer, SheenPart part) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    std::vector<uint8_t> over(static_cast<size_t>(im.Stride()) * kViewHeight);
    const ImageView overView{over.data(), kViewWidth, kViewHeight, im.Stride(), true};
    const filters::Kernel cone = filters::ConeKernel(5);
    if (peer == Peer::Ours) {
        for (auto _ : state) {
            if (part == SheenPart::Whole) {
                spray::AddSheen(BaseView(im), CurrentView(im), overView, spray::Sheen::Haze, kSize);
            } else {
                for (int pass = 0; pass < 6; ++pass) filters::ConvolveInPlace(overView, cone.View());
            }
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        cv::Mat weights(11, 11, CV_32FC1);
        for (int i = 0; i < 11; ++i)
            for (int j = 0; j < 11; ++j) weights.at<float>(i, j) = cone.View().At(i, j) / 472.0f;
        cv::Mat a = ViewMat(over.data(), im), b = ViewMat(im.currentPixels, im);
        for (auto _ : state) {
            for (int pass = 0; pass < 6; ++pass) {
                cv::filter2D(pass % 2 ? b : a, pass % 2 ? a : b, -1, weights, cv::Point(-1, -1), 0,
                             cv::BORDER_REFLECT_101);
            }
            benchmark::ClobberMemory();
        }
#endif
    }
    CountViewPixels(state);
}

SORVANE_THREADS_BENCH(BM_Spray, ours, Peer::Ours)->Arg(1)->Arg(8);
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_Spray, opencv_remap, Peer::OpenCv)->Arg(1)->Arg(8);
#endif
SORVANE_THREADS_BENCH(BM_Sheen, haze_ours, Peer::Ours, SheenPart::Whole)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_Sheen, blur6_ours, Peer::Ours, SheenPart::Blur)->Arg(1)->Arg(8);
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_Sheen, blur6_opencv, Peer::OpenCv, SheenPart::Blur)->Arg(1)->Arg(8);
#endif

}  // namespace
