// The glass cells and the pyramids on a 12-megapixel view (the first 3000 rows and 4000
// columns of the seeded photo, its stride kept) at one thread and at eight, with the
// values their dialogs open with (glass 10 x 10, pyramids of 40 x 40 with the apex
// centred). The glass bands run in parallel wherever a band owes nothing to the one
// before it through the pools.
//   BM_Glass/<method>/threads:<n>
// And the pools' counting sort against std::sort on 40,000 bytes (the largest pyramid
// block) of seeded and of nearly sorted bytes:
//   BM_SortPool/<kind>, BM_StdSort/<kind>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench_filters.h"
#include "effects/Parallel.h"
#include "effects/mosaic/GlassKernels.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

using namespace benchfilters;

enum class Method { Triangles, Diamonds, Hexagons, Pyramids };

void BM_Glass(benchmark::State& state, Method method) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    const ConstImageView src = BaseView(im);
    const ImageView dst = CurrentView(im);
    for (auto _ : state) {
        switch (method) {
        case Method::Triangles: mosaic::Glass(src, dst, mosaic::GlassShape::Triangles, 10, 10); break;
        case Method::Diamonds: mosaic::Glass(src, dst, mosaic::GlassShape::Diamonds, 10, 10); break;
        case Method::Hexagons: mosaic::Glass(src, dst, mosaic::GlassShape::Hexagons, 10, 10); break;
        case Method::Pyramids: mosaic::Pyramids(src, dst, 40, 40, 20, 20); break;
        }
        benchmark::DoNotOptimize(dst.data);
        benchmark::ClobberMemory();
    }
    CountViewPixels(state);
}

#define GLASS_BENCH(name, method) SORVANE_THREADS_BENCH(BM_Glass, name, method)->Arg(1)->Arg(8)

GLASS_BENCH(triangles_10x10, Method::Triangles);
GLASS_BENCH(diamonds_10x10, Method::Diamonds);
GLASS_BENCH(hexagons_10x10, Method::Hexagons);
GLASS_BENCH(pyramids_40x40, Method::Pyramids);

enum class Pool { Seeded, NearlySorted };

std::vector<uint8_t> PoolOf(Pool kind) {
    std::vector<uint8_t> bytes(40000);
    EffectRandom random(5);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = kind == Pool::Seeded ? uint8_t(random.Next()) : uint8_t(i * 256 / bytes.size() + (random.Next() & 3));
    return bytes;
}

void Sort(benchmark::State& state, Pool kind, bool counting) {
    const std::vector<uint8_t> from = PoolOf(kind);
    std::vector<uint8_t> pool(from.size());
    for (auto _ : state) {
        std::copy(from.begin(), from.end(), pool.begin());
        if (counting)
            mosaic::SortPool(pool.data(), pool.size());
        else
            std::sort(pool.begin(), pool.end());
        benchmark::DoNotOptimize(pool.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * int64_t(from.size()));
}

void BM_SortPool(benchmark::State& state, Pool kind) { Sort(state, kind, true); }
void BM_StdSort(benchmark::State& state, Pool kind) { Sort(state, kind, false); }

BENCHMARK_CAPTURE(BM_SortPool, seeded, Pool::Seeded);
BENCHMARK_CAPTURE(BM_SortPool, nearly_sorted, Pool::NearlySorted);
BENCHMARK_CAPTURE(BM_StdSort, seeded, Pool::Seeded);
BENCHMARK_CAPTURE(BM_StdSort, nearly_sorted, Pool::NearlySorted);

}  // namespace
