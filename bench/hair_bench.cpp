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
#include "hair/HairSimulation.h"
#include "image/ZOvUrize.h"

namespace {

// A portrait-like scene, in full-size picture coordinates scaled by `scale`: a smooth
// light background, a darker hair mass with a lighter face inside it, noise.
std::unique_ptr<ZOvUrize> MakeScene(int32_t w, int32_t h, double scale) {
    auto img = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    const size_t stride = static_cast<size_t>(img->Stride());
    uint32_t state = 12345;
    const auto noise = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<int>(state % 21) - 10;
    };
    const auto clampByte = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    for (int32_t row = 0; row < h; ++row) {
        uint8_t* p = img->basePixels + static_cast<size_t>(row) * stride;
        const double y = (h - 1 - row) / scale;  // picture row at full size
        for (int32_t x0 = 0; x0 < w; ++x0, p += 3) {
            const double x = x0 / scale;
            const double hx = (x - 3000) / 1700, hy = (y - 1700) / 1200;
            const double fx = (x - 3000) / 800, fy = (y - 2200) / 900;
            double b, g, r;
            if (fx * fx + fy * fy < 1.0) {  // face
                b = 150 + 20 * fy;
                g = 170 + 20 * fy;
                r = 210 + 15 * fy;
            } else if (hx * hx + hy * hy < 1.0) {  // hair
                const double shade = 45 + 25 * std::sin(x / 90.0) * std::cos(y / 130.0);
                b = shade + 5;
                g = shade + 8;
                r = shade + 18;
            } else {  // background
                b = 170 + 50 * std::sin(x / 900.0);
                g = 160 + 40 * std::cos(y / 700.0);
                r = 150 + 30 * std::sin((x + y) / 1100.0);
            }
            p[0] = clampByte(b + noise());
            p[1] = clampByte(g + noise());
            p[2] = clampByte(r + noise());
        }
    }
    return img;
}

// 60 points on a slightly uneven ellipse around the hair, in full-size coordinates
// scaled by `scale`.
std::vector<CPoint> MakeOutline(double scale) {
    std::vector<CPoint> pts;
    for (int i = 0; i < 60; ++i) {
        const double a = 2 * 3.14159265358979 * i / 60;
        const double wobble = 1.0 + 0.03 * std::sin(7.0 * a);
        pts.push_back({static_cast<int32_t>((3000 + 1900 * wobble * std::cos(a)) * scale),
                       static_cast<int32_t>((1800 + 1350 * wobble * std::sin(a)) * scale)});
    }
    return pts;
}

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
        delete[] photo->currentPixels;
        photo->currentPixels = nullptr;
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
