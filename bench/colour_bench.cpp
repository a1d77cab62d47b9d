// Colour adjustments and levels on a 24-megapixel image, beside a plain copy of the
// same bytes: the point operations should stay within a few copies' time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>

#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// One shared photo-sized image: seeded base, current and over present.
ZOvUrize& Photo() {
    static std::unique_ptr<ZOvUrize> image = [] {
        auto im = std::make_unique<ZOvUrize>(kWidth, kHeight, 0, 0, 0);
        EffectRandom random;
        for (size_t i = 0; i < im->BufferSize(); ++i) im->basePixels[i] = static_cast<uint8_t>(random.Next() >> 7);
        im->CopyBaseToOver();
        im->currentPixels = new uint8_t[im->BufferSize()]();
        return im;
    }();
    return *image;
}

void Run(benchmark::State& state, const std::function<void(ZOvUrize&)>& effect) {
    ZOvUrize& im = Photo();
    for (auto _ : state) {
        effect(im);
        benchmark::DoNotOptimize(im.currentPixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im.BufferSize()));
}

void BM_PlainCopy(benchmark::State& state) {
    Run(state, [](ZOvUrize& im) { std::memcpy(im.currentPixels, im.basePixels, im.BufferSize()); });
}

void BM_ChangeRGB(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeRGB(40, -30, 12); }); }
void BM_ChangeBrightness(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeBrightness(25); }); }
void BM_ChangeGamma(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeGamma(0.8, 1.0, 2.2); }); }
void BM_ChangeLevelAll(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeLevel(0, 255, 20, 230, 0); }); }
void BM_ChangeLevelRed(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeLevel(0, 255, 20, 230, 1); }); }
void BM_InvertColors(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.InvertColors(); }); }
void BM_PosterizeColors(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.PosterizeColors(4); }); }
void BM_ChangeCMY(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeCMY(10, -20, 30); }); }
void BM_ColorAverage(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ColorAverage(128, 128, 128); }); }
void BM_ConvertToGray(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ConvertToGray(); }); }
void BM_ConvertToTwoTone(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ConvertToTwoTone(128); }); }
void BM_ChangeHSB(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.ChangeHSB(30, 10, -5); }); }

}  // namespace

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeRGB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeBrightness)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeGamma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeLevelAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeLevelRed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvertColors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PosterizeColors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeCMY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorAverage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertToGray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertToTwoTone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeHSB)->Unit(benchmark::kMillisecond)->Iterations(2);
