// The blinds as members on a 24-megapixel picture (stripe width 30), at one thread and
// at eight: one direction, and the grid and both-diagonals versions, which lay two
// directions one on the other:
//   BM_Blinds/vertical|grid|both_diagonals/threads:<n>
//
// Each iteration makes a fresh picture (its base only) and times the member, which
// makes the current buffer it writes; peak_images is the most the process's resident
// memory grew from before the picture was made to the member's end, in pictures
// (6000 x 4000 x 3 bytes, padded rows): the base and the current buffer are 2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "bench_filters.h"
#include "bench_memory.h"
#include "image/ZOvUrize.h"

namespace {

using namespace benchfilters;

using benchmemory::ResetPeak;
using benchmemory::StatusBytes;

enum class Blind { Vertical, Grid, BothDiagonals };

void BM_Blinds(benchmark::State& state, Blind blind) {
    Threads threads(state);
    const double picture = double(ZOvUrize::StrideOf(benchimages::kWidth)) * benchimages::kHeight;
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        const double before = double(StatusBytes("VmRSS:"));
        std::optional<ZOvUrize> im;
        im.emplace(benchimages::kWidth, benchimages::kHeight, 90, 140, 200);
        const auto start = std::chrono::steady_clock::now();
        switch (blind) {
        case Blind::Vertical: im->AddBlindsVertical(30, 3.0); break;
        case Blind::Grid: im->AddBlindsGrid(30, 3.0, -2.0); break;
        case Blind::BothDiagonals: im->AddBlindsBothDiagonals(30, 3.0, -2.0); break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peak = std::max(peak, (double(StatusBytes("VmHWM:")) - before) / picture);
        im.reset();
    }
    state.counters["peak_images"] = peak;
    CountPixels(state);
}

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK_CAPTURE(BM_Blinds, vertical, Blind::Vertical)->Apply(Cases);
BENCHMARK_CAPTURE(BM_Blinds, grid, Blind::Grid)->Apply(Cases);
BENCHMARK_CAPTURE(BM_Blinds, both_diagonals, Blind::BothDiagonals)->Apply(Cases);

}  // namespace
