// The hue gradations and the prints on a 24-megapixel image at one thread and at
// eight: the rotation (an atan2, a sine and a cosine per pixel), the horizontal one
// (sine and cosine only), the hexagon cells (a hue wheel per cell), the single hue and
// the ordered dither, whose rows run on the row-band runner, beside the error
// diffusion: the luma print sequential by nature, on the calling thread, the colour
// prints with their three channel passes side by side.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_images.h"
#include "effects/Parallel.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

using benchimages::kHeight;
using benchimages::kWidth;

ZOvUrize& Photo() { return benchimages::SeededPhoto(7); }

template <class Effect>
void Run(benchmark::State& state, Effect effect) {
    effect::SetParallelThreads(static_cast<int>(state.range(0)));
    ZOvUrize& im = Photo();
    for (auto _ : state) {
        effect(im);
        benchmark::DoNotOptimize(im.currentPixels);
        benchmark::ClobberMemory();
    }
    effect::SetParallelThreads(0);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
}

void BM_GradateHueRotation(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.GradateHueRotation(10, 30); }); }
void BM_GradateHueHorizontal(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.GradateHueHorizontal(10, 30); }); }
void BM_TintSingleHue(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.TintSingleHue(60); }); }
void BM_GradateHueHexagons(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.GradateHueHexagons(20, 5, 30); }); }

void BM_HalftoneGrayOrdered(benchmark::State& s) {
    Run(s, [](ZOvUrize& im) {
        int m[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};
        im.HalftoneGrayOrdered(m, 4);
    });
}
void BM_HalftoneGrayErrorDiffusion(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.HalftoneGrayErrorDiffusion(); }); }
void BM_HalftoneColorErrorDiffusion(benchmark::State& s) {
    Run(s, [](ZOvUrize& im) { im.HalftoneColorErrorDiffusion(); });
}
void BM_HalftoneColorThreeLevel(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.HalftoneColorThreeLevel(); }); }

BENCHMARK(BM_HalftoneGrayOrdered)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HalftoneGrayErrorDiffusion)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HalftoneColorErrorDiffusion)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HalftoneColorThreeLevel)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GradateHueRotation)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GradateHueHorizontal)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TintSingleHue)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GradateHueHexagons)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
