// Random triangles and quadrilaterals as ZOvUrize members, and their catalogue rows.
#include <algorithm>
#include <climits>
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/mosaic/RandomPolygonKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

// Counts below 1 are taken as 1 (the commands give 0 rows on very wide pictures);
// counts with more cells than the progress can count make no buffer and change nothing.
void ZOvUrize::MosaicRandomTriangles(int columns, int rows) {
    if (!basePixels || !mosaic::RandomCountsUsable(columns, rows)) return;
    mosaic::RandomTriangles(effect::BaseView(*this), effect::CurrentView(*this), columns, rows, &StepProgress);
}

void ZOvUrize::MosaicRandomRects(int columns, int rows) {
    if (!basePixels || !mosaic::RandomCountsUsable(columns, rows)) return;
    mosaic::RandomRects(effect::BaseView(*this), effect::CurrentView(*this), columns, rows, &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

// The commands' columns are the fineness, min(W, H) / 25 .. min(W, H) / 2; the rows
// follow the picture's proportions, fineness x H / W, and are 0 on very wide ones. The
// ranges are those of the largest pictures: 8192 columns on one 16384 square, 15000
// rows on one 30000 high.
const Param kColumns{"columns", ParamType::Int, 0, 8192, 20};
const Param kRows{"rows", ParamType::Int, 0, 15000, 15};

int Steps(P p) { return static_cast<int>(mosaic::RandomPolygonSteps(As<int>(p[0]), As<int>(p[1]))); }

}  // namespace

std::vector<Entry> RandomPolygonEntries() {
    return {
        {"MosaicRandomTriangles",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         {kColumns, kRows},
         [](ZOvUrize& im, P p) { im.MosaicRandomTriangles(As<int>(p[0]), As<int>(p[1])); },
         [](int, int, P p) { return Steps(p); }},
        {"MosaicRandomRects",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         {kColumns, kRows},
         [](ZOvUrize& im, P p) { im.MosaicRandomRects(As<int>(p[0]), As<int>(p[1])); },
         [](int, int, P p) { return Steps(p); }},
    };
}

}  // namespace effect
