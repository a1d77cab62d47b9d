// The photo mosaic's whole run without a window: a 12-megapixel background (4000 x
// 3000), 500 frames of 640 x 480 held in memory, cells of 32 x 24 (125 x 125 = 15 625
// cells), best match among 20 candidates with both corrections at 100:
//   BM_MosaicRun/whole/threads:<n>
// Counters split the time at the first cell placed: before_cells_ms (tile preparation
// with its JPEG round trips, the background correction, the enlargement and the cell
// means) and placement_ms (choosing, tinting and copying the 15 625 tiles);
// run_peak_over_background is the most pixel-buffer memory the run added at once to
// what was held before it (the photo the frames come from, the background itself),
// over the background's own 36 MB.
//
// The frames are 640 x 480 windows of the seeded 24-megapixel photo, copied into the
// run's frame image as a decoder would hand them over.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "bench_filters.h"
#include "image/PixelBuffers.h"
#include "tools/MosaicRun.h"

namespace {

using namespace benchfilters;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 500;
constexpr int kFrameWidth = 640, kFrameHeight = 480;
constexpr int kBackgroundWidth = 4000, kBackgroundHeight = 3000;

// The w x h window of the photo at (x, y) as the current buffer of `into`.
void PutWindow(ZOvUrize& into, ZOvUrize& photo, int x, int y, int w, int h) {
    const ptrdiff_t stride = ZOvUrize::StrideOf(w);
    PixelBufferPtr pixels(NewZeroedBuffer(static_cast<size_t>(stride) * h));
    for (int row = 0; row < h; ++row)
        std::memcpy(pixels.get() + row * stride,
                    photo.basePixels + static_cast<ptrdiff_t>(y + row) * photo.Stride() + 3 * x, size_t(w) * 3);
    into.ReplaceCurrentAtSize(w, h, std::move(pixels));
}

void BM_MosaicRun(benchmark::State& state, bool) {
    Threads threads(state);
    ZOvUrize& photo = Photo();
    const int across = photo.width / kFrameWidth, down = photo.height / kFrameHeight;
    const tools::MosaicFrameLoader load = [&](size_t n, ZOvUrize& into, std::string*) {
        const int i = static_cast<int>(n);
        PutWindow(into, photo, i % across * kFrameWidth, i / across % down * kFrameHeight, kFrameWidth, kFrameHeight);
        return true;
    };
    tools::MosaicRunSettings s;
    s.cellWidth = 32;
    s.cellHeight = 24;
    s.mosaicWidth = kBackgroundWidth;
    s.mosaicHeight = kBackgroundHeight;
    s.correctTiles = true;
    const std::vector<int32_t> enabled(kFrames, 1);
    double beforeCells = 0, placement = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ZOvUrize work;
        PutWindow(work, photo, 0, 0, kBackgroundWidth, kBackgroundHeight);
        ResetPixelBytesPeak();
        const size_t heldBefore = PixelBytesHeld();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        Clock::time_point firstCell{};
        tools::MosaicRunHooks hooks;
        hooks.cellPlaced = [&](int r, int c, int) {
            if (r == 0 && c == 0) firstCell = Clock::now();
        };
        const tools::MosaicRunResult result = tools::RunPhotoMosaic(work, enabled, load, s, hooks);
        const Clock::time_point end = Clock::now();
        if (result.outcome != tools::MosaicRunOutcome::Done) state.SkipWithError(result.message.c_str());
        benchmark::DoNotOptimize(work.currentPixels);
        beforeCells += std::chrono::duration<double, std::milli>(firstCell - start).count();
        placement += std::chrono::duration<double, std::milli>(end - firstCell).count();
        state.PauseTiming();
        peak = std::max(peak, double(PixelBytesPeak() - heldBefore) / double(work.BufferSize()));
        state.ResumeTiming();
    }
    state.counters["run_peak_over_background"] = peak;
    state.counters["before_cells_ms"] = benchmark::Counter(beforeCells, benchmark::Counter::kAvgIterations);
    state.counters["placement_ms"] = benchmark::Counter(placement, benchmark::Counter::kAvgIterations);
}

}  // namespace

SORVANE_THREADS_BENCH(BM_MosaicRun, whole, true)->Arg(1)->Arg(AllThreads())->Iterations(2);
