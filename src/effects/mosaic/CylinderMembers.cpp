// The cylinder mosaics as ZOvUrize members, and their catalogue rows.
#include <algorithm>
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/mosaic/CellWalker.h"
#include "effects/mosaic/CylinderKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

// A tile size or feed below 1 would never end a band or would divide by zero; the
// dialog cannot give them, and the members leave the image alone.
void ZOvUrize::MosaicCylindersFeedHorizontal(int tileWidth, int tileLength, double light, double shade, bool across,
                                             int feed) {
    if (!basePixels || tileWidth < 1 || tileLength < 1 || feed < 1) return;
    mosaic::CylindersFeedHorizontal(effect::BaseView(*this), effect::CurrentView(*this), tileWidth, tileLength, light,
                                    shade, across, feed, mosaic::CylinderGrid::Picture, &StepProgress);
}

void ZOvUrize::MosaicCylindersFeedVertical(int tileWidth, int tileLength, double light, double shade, bool across,
                                           int feed) {
    if (!basePixels || tileWidth < 1 || tileLength < 1 || feed < 1) return;
    mosaic::CylindersFeedVertical(effect::BaseView(*this), effect::CurrentView(*this), tileWidth, tileLength, light,
                                  shade, across, feed, mosaic::CylinderGrid::Picture, &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

bool Flag(double v) { return static_cast<uint8_t>(As<int>(v)) != 0; }

// The dialog's ranges and start values; the shade goes over in tenths of its slider.
std::vector<Param> CylinderParams() {
    return {{"tileWidth", ParamType::Int, 1, 300, 100}, {"tileLength", ParamType::Int, 1, 300, 50},
            {"light", ParamType::Double, 0, 255, 100},  {"shade", ParamType::Double, 0, 25.5, 5},
            {"across", ParamType::Byte, 0, 1, 0},       {"feed", ParamType::Int, 1, 10, 1}};
}

// One step of b for each row band y = 0, b, ... below height + b.
int RowBandSteps(int, int height, P p) {
    const int b = As<int>(p[1]);
    if (b < 1 || As<int>(p[5]) < 1 || As<int>(p[0]) < 1) return 0;
    return HeldSteps(int64_t{mosaic::CountBelow(0, b, int64_t(height) + b)} * b);
}

// One step for each column band x = 0, a, ... below width + a.
int ColumnBandSteps(int width, int height, P p) {
    const int a = As<int>(p[0]);
    if (a < 1 || As<int>(p[5]) < 1 || As<int>(p[1]) < 1) return 0;
    return mosaic::CountBelow(0, a, int64_t(width) + a) * mosaic::CylinderColumnBandProgress(width, height, a);
}

}  // namespace

std::vector<Entry> CylinderEntries() {
    return {
        {"MosaicCylindersFeedHorizontal", kBase, kCurrent, ProgressKind::Formula, false, CylinderParams(),
         [](ZOvUrize& im, P p) {
             im.MosaicCylindersFeedHorizontal(As<int>(p[0]), As<int>(p[1]), p[2], p[3], Flag(p[4]), As<int>(p[5]));
         },
         RowBandSteps},
        {"MosaicCylindersFeedVertical", kBase, kCurrent, ProgressKind::Formula, false, CylinderParams(),
         [](ZOvUrize& im, P p) {
             im.MosaicCylindersFeedVertical(As<int>(p[0]), As<int>(p[1]), p[2], p[3], Flag(p[4]), As<int>(p[5]));
         },
         ColumnBandSteps},
    };
}

}  // namespace effect
