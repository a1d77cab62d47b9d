// The random triangles and quadrilaterals on a 12-megapixel view (the first 3000 rows
// and 4000 columns of the seeded photo) at one thread and at eight, with the fineness
// the dialog opens with on that picture ((120 + 1500) / 2 = 810 columns, 607 rows) and
// at its coarse end (120 columns, 90 rows).
//   BM_RandomPolygon/<shape>_<columns>/threads:<n>
#include <benchmark/benchmark.h>

#include "bench_filters.h"
#include "effects/Parallel.h"
#include "effects/mosaic/RandomPolygonKernels.h"
#include "image/ZOvUrize.h"

namespace {

using namespace benchfilters;

struct Grid {
    bool triangles;
    int columns;
};

void BM_RandomPolygon(benchmark::State& state, Grid grid) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    const ConstImageView src = BaseView(im);
    const ImageView dst = CurrentView(im);
    const int rows = grid.columns * kViewHeight / kViewWidth;
    for (auto _ : state) {
        (grid.triangles ? mosaic::RandomTriangles : mosaic::RandomRects)(src, dst, grid.columns, rows, {});
        benchmark::DoNotOptimize(dst.data);
        benchmark::ClobberMemory();
    }
    CountViewPixels(state);
}

#define RANDOM_BENCH(name, grid) SORVANE_THREADS_BENCH(BM_RandomPolygon, name, grid)->Arg(1)->Arg(8)

RANDOM_BENCH(triangles_810, (Grid{true, 810}));
RANDOM_BENCH(rects_810, (Grid{false, 810}));
RANDOM_BENCH(triangles_120, (Grid{true, 120}));
RANDOM_BENCH(rects_120, (Grid{false, 120}));

}  // namespace
