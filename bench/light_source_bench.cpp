// The light ball and the cross laser on a 12-megapixel view (the first 3000 rows and
// 4000 columns of the seeded photo, its stride) with the dialog's start values (the
// light at the centre, spread D / 2 = 2500, core D / 20 = 250), and the ball from a
// light far outside whose ring covers the picture, at one thread and at every
// processor:
//   BM_LightSource/ball|cross|ball_outside/threads:<n>
// No peer: the work is one root and one blend per pixel, bound by the divisions the
// blend's exact truncation needs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

#include "bench_filters.h"
#include "effects/light/LightSourceKernels.h"

namespace {

using namespace benchfilters;

enum class Shape { Ball, Cross, BallOutside };

void BM_LightSource(benchmark::State& state, Shape shape) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    const ConstImageView base = BaseView(im);
    const ImageView current = CurrentView(im);
    const light::LightSource centred{kViewWidth / 2, kViewHeight / 2, 2500, 250, 255, 240, 200};
    const light::LightSource outside{-60000, -45000, 80000, 70000, 255, 240, 200};
    for (auto _ : state) {
        if (shape == Shape::Cross)
            light::AddLightCrossLaser(base, current, centred);
        else
            light::AddLightBall(base, current, shape == Shape::Ball ? centred : outside);
        benchmark::ClobberMemory();
    }
    CountViewPixels(state);
}

SORVANE_THREADS_BENCH(BM_LightSource, ball, Shape::Ball)->Arg(1)->Arg(AllThreads());
SORVANE_THREADS_BENCH(BM_LightSource, cross, Shape::Cross)->Arg(1)->Arg(AllThreads());
SORVANE_THREADS_BENCH(BM_LightSource, ball_outside, Shape::BallOutside)->Arg(1)->Arg(AllThreads());

}  // namespace
