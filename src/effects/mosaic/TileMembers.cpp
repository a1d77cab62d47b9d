// The chocolate-bar tiles as ZOvUrize members, and their catalogue rows.
#include <algorithm>
#include <climits>
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/mosaic/TileKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

// Tile sizes or a fraction below 1 would never end the grid or would divide by zero;
// the dialog cannot give them, and the members refuse them. So are tiles longer than
// twice the largest picture: a tile's shape is laid out row by row before the walk.
namespace {
bool TileFits(int tileWidth, int tileLength) {
    return tileWidth <= 2 * ZOvUrize::kMaxDimension && tileLength <= 2 * ZOvUrize::kMaxDimension;
}
}  // namespace

void ZOvUrize::MosaicChocolateFeedHorizontal(int tileWidth, int tileLength, int bevel, short light, short shade,
                                             int fraction) {
    if (!basePixels || tileWidth < 1 || tileLength < 1 || fraction < 1 || !TileFits(tileWidth, tileLength)) return;
    mosaic::ChocolateFeedHorizontal(effect::BaseView(*this), effect::CurrentView(*this), tileWidth, tileLength, bevel,
                                    light, shade, fraction, &StepProgress);
}

void ZOvUrize::MosaicChocolateFeedVertical(int tileWidth, int tileLength, int bevel, short light, short shade,
                                           int fraction) {
    if (!basePixels || tileWidth < 1 || tileLength < 1 || fraction < 1 || !TileFits(tileWidth, tileLength)) return;
    mosaic::ChocolateFeedVertical(effect::BaseView(*this), effect::CurrentView(*this), tileWidth, tileLength, bevel,
                                  light, shade, fraction, &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

// The tile dialog's chocolate-bar set-up.
std::vector<Param> TileParams() {
    return {{"tileWidth", ParamType::Int, 3, 300, 50}, {"tileLength", ParamType::Int, 3, 300, 40},
            {"bevel", ParamType::Int, 0, 20, 10},      {"light", ParamType::Short, -255, 255, 50},
            {"shade", ParamType::Short, -255, 255, 50}, {"fraction", ParamType::Int, 1, 10, 1}};
}

int Steps(mosaic::Feed feed, int w, int h, P p) {
    if (As<int>(p[5]) < 1) return 0;
    return static_cast<int>(
        std::min<int64_t>(mosaic::ChocolateProgressTotal(feed, w, h, As<int>(p[0]), As<int>(p[1])), INT_MAX));
}

}  // namespace

std::vector<Entry> TileEntries() {
    return {
        {"MosaicChocolateFeedHorizontal", kBase, kCurrent, ProgressKind::Formula, false, TileParams(),
         [](ZOvUrize& im, P p) {
             im.MosaicChocolateFeedHorizontal(As<int>(p[0]), As<int>(p[1]), As<int>(p[2]), Narrowed<short>(p[3]),
                                              Narrowed<short>(p[4]), As<int>(p[5]));
         },
         [](int w, int h, P p) { return Steps(mosaic::Feed::Rows, w, h, p); }},
        {"MosaicChocolateFeedVertical", kBase, kCurrent, ProgressKind::Formula, false, TileParams(),
         [](ZOvUrize& im, P p) {
             im.MosaicChocolateFeedVertical(As<int>(p[0]), As<int>(p[1]), As<int>(p[2]), Narrowed<short>(p[3]),
                                            Narrowed<short>(p[4]), As<int>(p[5]));
         },
         [](int w, int h, P p) { return Steps(mosaic::Feed::Columns, w, h, p); }},
    };
}

}  // namespace effect
