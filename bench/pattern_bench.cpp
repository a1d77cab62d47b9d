// The disc, sphere and honeycomb patterns on a 12-megapixel view (the first 3000 rows
// and 4000 columns of the seeded photo, its stride kept) at one thread and at eight,
// with the dialog's start values (interval 20, radius 16, shade 5, brightness 50) and
// the honeycomb's ratio 1.1; the in-place ones over a fresh copy of the base each time.
//   BM_Pattern/<method>/threads:<n>
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_filters.h"
#include "effects/Parallel.h"
#include "effects/mosaic/PatternKernels.h"
#include "image/ZOvUrize.h"

namespace {

using namespace benchfilters;

enum class Method { Discs, Spheres, Honeycomb, RaisedRounds, PatternedSpheres, PatternedDiscs };

void BM_Pattern(benchmark::State& state, Method method) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    const ConstImageView src = BaseView(im);
    const ImageView dst = CurrentView(im);
    const mosaic::Background back{0, 0, 0};
    const bool inPlace = method == Method::RaisedRounds || method == Method::PatternedSpheres ||
                         method == Method::PatternedDiscs;
    for (auto _ : state) {
        if (inPlace) {
            state.PauseTiming();
            std::memcpy(im.currentPixels, im.basePixels, size_t(kViewHeight) * size_t(im.Stride()));
            state.ResumeTiming();
        }
        switch (method) {
        case Method::Discs: mosaic::TileDiscs(src, dst, 20, 0.8, back); break;
        case Method::Spheres: mosaic::TileSpheres(src, dst, 20, 5, 50, 0.8, back, 1); break;
        case Method::Honeycomb: mosaic::TileSpheres(src, dst, 16, 5, 50, 1.1, back, 0); break;
        case Method::RaisedRounds: mosaic::TileRaisedRounds(dst, 20, 5, 50, 0.8); break;
        case Method::PatternedSpheres: mosaic::TilePatternedSpheres(dst, 20, 5, 50, 0.8, back, 1); break;
        case Method::PatternedDiscs: mosaic::TilePatternedDiscs(dst, 20, 0.8, back); break;
        }
        benchmark::DoNotOptimize(dst.data);
        benchmark::ClobberMemory();
    }
    CountViewPixels(state);
}

#define PATTERN_BENCH(name, method) SORVANE_THREADS_BENCH(BM_Pattern, name, method)->Arg(1)->Arg(8)

PATTERN_BENCH(discs_20, Method::Discs);
PATTERN_BENCH(spheres_20, Method::Spheres);
PATTERN_BENCH(honeycomb_16, Method::Honeycomb);
PATTERN_BENCH(raised_rounds_20, Method::RaisedRounds);
PATTERN_BENCH(patterned_spheres_20, Method::PatternedSpheres);
PATTERN_BENCH(patterned_discs_20, Method::PatternedDiscs);

}  // namespace
