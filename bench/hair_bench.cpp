// The hair-colour simulation on a 24-megapixel photo (6000 x 4000) with an outline of
// 60 points (1,920 after densifying) around about a third of it. Goal: well under half
// a second.
//
// The plain loops (a scan of the whole densified outline for every pixel) take
// minutes at that size, so they run on the same scene at a tenth of the size
// (600 x 400, the outline scaled with it); that benchmark also times the engine on the
// same small photo and reports how many times faster it is ("speedup").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "../tests/core/hair_reference.h"
#include "hair_scene.h"
#include "hair/HairSimulation.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace {

using hairscene::MakeOutline;
using hairscene::MakeScene;

HairResult RunEngine(ZOvUrize& img, const std::vector<CPoint>& pts) {
    const OutlineRegion o = BuildOutlineRegion(pts, img.height, img.GetRect());
    return img.SimulateHairColor(o.region, o.box, pts, 150, 90, 40);
}

void BM_HairSimulation(benchmark::State& state) {
    static const std::unique_ptr<ZOvUrize> photo = MakeScene(6000, 4000, 1.0);
    const std::vector<CPoint> pts = MakeOutline(1.0);
    const OutlineRegion o = BuildOutlineRegion(pts, photo->height, photo->GetRect());
    state.counters["pixels_in_outline"] = static_cast<double>(o.region.Area());
    for (auto _ : state) {
        if (RunEngine(*photo, pts) != HairResult::Done) state.SkipWithError("the run did not finish");
        benchmark::DoNotOptimize(photo->currentPixels);
    }
}
BENCHMARK(BM_HairSimulation)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A first run: no current buffer or over layer yet, so both are allocated and every
// page of them is touched for the first time.
void BM_HairSimulationFreshBuffers(benchmark::State& state) {
    static const std::unique_ptr<ZOvUrize> photo = MakeScene(6000, 4000, 1.0);
    const std::vector<CPoint> pts = MakeOutline(1.0);
    for (auto _ : state) {
        state.PauseTiming();
        ReleaseBuffer(photo->currentPixels);
        photo->FreeOver();
        state.ResumeTiming();
        if (RunEngine(*photo, pts) != HairResult::Done) state.SkipWithError("the run did not finish");
        benchmark::DoNotOptimize(photo->currentPixels);
    }
}
BENCHMARK(BM_HairSimulationFreshBuffers)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HairPlainLoopsTenthSize(benchmark::State& state) {
    const std::unique_ptr<ZOvUrize> photo = MakeScene(600, 400, 0.1);
    const std::vector<CPoint> pts = MakeOutline(0.1);
    double plainSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (reference::Simulate(*photo, pts, 150, 90, 40) != HairResult::Done) state.SkipWithError("no result");
        plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(photo->currentPixels);
    }
    // The engine on the same photo, best of 20, for the ratio; its bytes must be the
    // plain loops' bytes.
    const std::vector<uint8_t> plainOut(photo->currentPixels, photo->currentPixels + photo->BufferSize());
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        RunEngine(*photo, pts);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    if (std::memcmp(plainOut.data(), photo->currentPixels, plainOut.size()) != 0)
        state.SkipWithError("the engine's bytes differ from the plain loops'");
    state.counters["engine_ms"] = best * 1e3;
    state.counters["speedup"] = plainSeconds / static_cast<double>(state.iterations()) / best;
}
BENCHMARK(BM_HairPlainLoopsTenthSize)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
