// The regular polygon mosaics on a 12-megapixel view (the first 3000 rows and 4000
// columns of the seeded photo, its stride kept) at one thread and at eight, at the
// dialog's start side 20 and its smallest, 5, where the cells are most numerous.
//   BM_PolygonMosaic/<shape>_<side>/threads:<n>
#include <benchmark/benchmark.h>

#include "bench_filters.h"
#include "effects/mosaic/PolygonKernels.h"
#include "image/ZOvUrize.h"

namespace {

using namespace benchfilters;

struct PolygonCase {
    mosaic::PolygonShape shape;
    int side;
};

void BM_PolygonMosaic(benchmark::State& state, PolygonCase c) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    const ConstImageView src = BaseView(im);
    const ImageView dst = CurrentView(im);
    for (auto _ : state) {
        mosaic::PolygonMosaic(src, dst, c.shape, c.side);
        benchmark::DoNotOptimize(dst.data);
        benchmark::ClobberMemory();
    }
    CountViewPixels(state);
}

#define POLYGON_BENCH(name, shape, side) \
    SORVANE_THREADS_BENCH(BM_PolygonMosaic, name, (PolygonCase{shape, side}))->Arg(1)->Arg(8)

POLYGON_BENCH(triangles_20, mosaic::PolygonShape::Triangles, 20);
POLYGON_BENCH(diamonds_20, mosaic::PolygonShape::Diamonds, 20);
POLYGON_BENCH(hexagons_20, mosaic::PolygonShape::Hexagons, 20);
POLYGON_BENCH(triangles_5, mosaic::PolygonShape::Triangles, 5);
POLYGON_BENCH(hexagons_5, mosaic::PolygonShape::Hexagons, 5);

}  // namespace
