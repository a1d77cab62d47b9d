// The sprays with motion (a = 10 and a = 300) on a 12-megapixel view (the first 3000
// rows and 4000 columns of the seeded photo, its stride), at one thread and at every
// processor:
//   BM_MotionSpray/left_to_right|from_center|from_point_outside_ours/threads:<n>
//   BM_MotionSpray/opencv_remap/threads:<n>
//
// The peer does a similar job, not ours: remap gathers every pixel through a map made
// beforehand from the same draws (left to right, the first candidate's column,
// mirrored at the edges by BORDER_REFLECT_101, nearest pixel), so it times the gather
// alone; ours also draws its random number, computes the shift in double and tries
// the candidates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "effects/spray/MotionSprayKernels.h"
#include "image/Random.h"

namespace {

using namespace benchfilters;

enum class Motion { LeftToRight, FromCenter, FromPointOutside, OpenCvRemap };

void BM_MotionSpray(benchmark::State& state, Motion motion, int a) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    if (motion != Motion::OpenCvRemap) {
        for (auto _ : state) {
            switch (motion) {
            case Motion::LeftToRight: spray::SprayMoveLeftToRight(BaseView(im), CurrentView(im), a); break;
            case Motion::FromCenter: spray::SprayMoveFromCenter(BaseView(im), CurrentView(im), a); break;
            default: spray::SprayMoveFromPoint(BaseView(im), CurrentView(im), a, -20000, -15000); break;
            }
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        cv::Mat mapX(kViewHeight, kViewWidth, CV_32FC1), mapY(kViewHeight, kViewWidth, CV_32FC1);
        EffectRandom random(0);
        for (int y = 0; y < kViewHeight; ++y)
            for (int x = 0; x < kViewWidth; ++x) {
                const int p = random.Next() % a - a / 2;
                mapX.at<float>(y, x) = float(x + static_cast<int>(p * double(x) / kViewWidth));
                mapY.at<float>(y, x) = float(y);
            }
        RemapView(state, im, mapX, mapY);
#endif
    }
    CountViewPixels(state);
}

SORVANE_THREADS_BENCH(BM_MotionSpray, left_to_right_a10_ours, Motion::LeftToRight, 10)->Arg(1)->Arg(AllThreads());
SORVANE_THREADS_BENCH(BM_MotionSpray, left_to_right_a300_ours, Motion::LeftToRight, 300)->Arg(1)->Arg(AllThreads());
SORVANE_THREADS_BENCH(BM_MotionSpray, from_center_a300_ours, Motion::FromCenter, 300)->Arg(1)->Arg(AllThreads());
SORVANE_THREADS_BENCH(BM_MotionSpray, from_point_outside_a300_ours, Motion::FromPointOutside, 300)
    ->Arg(1)
    ->Arg(AllThreads());
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_MotionSpray, left_to_right_a10_opencv_remap, Motion::OpenCvRemap, 10)
    ->Arg(1)
    ->Arg(AllThreads());
SORVANE_THREADS_BENCH(BM_MotionSpray, left_to_right_a300_opencv_remap, Motion::OpenCvRemap, 300)
    ->Arg(1)
    ->Arg(AllThreads());
#endif

}  // namespace
