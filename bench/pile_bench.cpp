// Streaks and piles on a 12-megapixel view (the first 3000 rows and 4000 columns of
// the seeded photo, its stride kept) at one thread and at eight, with the commands'
// usual values: the line streaks (length 10, bands of 1) both ways, the pile and the
// brightness pile (length 10, shade 10.0, lighten 1) both ways, and random tiles
// (bands of 10):
//   BM_Pile/<method>/threads:<n>
// The sequential draw of every band's runs is part of each figure: it is what keeps
// eight threads from being eight times faster. OpenCV has no random run-length fill to
// set beside these.
#include <benchmark/benchmark.h>

#include "bench_filters.h"
#include "effects/texture/PileKernels.h"
#include "image/ZOvUrize.h"

namespace {

using namespace benchfilters;

enum class Method { StreakRows, StreakColumns, PileRows, PileColumns, BrightnessRows, BrightnessColumns, TileRows };

void BM_Pile(benchmark::State& state, Method method) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    const ConstImageView src = BaseView(im);
    const ImageView dst = CurrentView(im);
    for (auto _ : state) {
        switch (method) {
        case Method::StreakRows: texture::StreakHorizontal(src, dst, 10, 1); break;
        case Method::StreakColumns: texture::StreakVertical(src, dst, 10, 1); break;
        case Method::PileRows: texture::PileRightToLeft(src, dst, 10, 10.0, 1, 1); break;
        case Method::PileColumns: texture::PileBottomToTop(src, dst, 10, 10.0, 1, 1); break;
        case Method::BrightnessRows: texture::PileBrightnessRightToLeft(src, dst, 10, 10.0, 1, 1); break;
        case Method::BrightnessColumns: texture::PileBrightnessBottomToTop(src, dst, 10, 10.0, 1, 1); break;
        case Method::TileRows: texture::PileRightToLeft(src, dst, 10, 10.0, 10, 1); break;
        }
        benchmark::DoNotOptimize(dst.data);
        benchmark::ClobberMemory();
    }
    CountViewPixels(state);
}

#define PILE_BENCH(name, method) SORVANE_THREADS_BENCH(BM_Pile, name, method)->Arg(1)->Arg(8)

PILE_BENCH(streak_rows, Method::StreakRows);
PILE_BENCH(streak_columns, Method::StreakColumns);
PILE_BENCH(pile_rows, Method::PileRows);
PILE_BENCH(pile_columns, Method::PileColumns);
PILE_BENCH(brightness_rows, Method::BrightnessRows);
PILE_BENCH(brightness_columns, Method::BrightnessColumns);
PILE_BENCH(tile_rows, Method::TileRows);

}  // namespace
