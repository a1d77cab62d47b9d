// Crystals and the weave as ZOvUrize members, and their catalogue rows.
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/mosaic/CrystalKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

// A radius the grid cannot walk (below 1, or beyond the kernels' most) leaves the
// image as it is, the current buffer not even made.
namespace {

bool Walkable(int radius) { return radius >= 1 && radius <= mosaic::kMostCellRadius; }

}  // namespace

void ZOvUrize::MosaicCrystalsUp(int radius, double light, double shade) {
    if (!basePixels || !Walkable(radius)) return;
    mosaic::Crystals(effect::BaseView(*this), effect::CurrentView(*this), radius, light, shade,
                     mosaic::CrystalLayer::Descending, &StepProgress);
}

void ZOvUrize::MosaicCrystalsDown(int radius, double light, double shade) {
    if (!basePixels || !Walkable(radius)) return;
    mosaic::Crystals(effect::BaseView(*this), effect::CurrentView(*this), radius, light, shade,
                     mosaic::CrystalLayer::Ascending, &StepProgress);
}

// A code outside 1..12 still paints the cells, flat (E = 0).
void ZOvUrize::MosaicWeave(int radius, double light, double shade, int code) {
    if (!basePixels || !Walkable(radius)) return;
    mosaic::Weave(effect::BaseView(*this), effect::CurrentView(*this), radius, light, shade, code,
                  mosaic::WeaveRows::Up, &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

// The dialogs' ranges: radius 3..100 from 10, light 0..255 from 100, the shade slider
// 0..255 from 100 in tenths.
Param Radius() { return {"radius", ParamType::Int, 3, 100, 10}; }
Param Light() { return {"light", ParamType::Double, 0, 255, 100}; }
Param Shade() { return {"shade", ParamType::Double, 0, 25.5, 10}; }

Entry CrystalRow(const char* name, mosaic::CrystalLayer second, void (ZOvUrize::*member)(int, double, double)) {
    return {name,
            kBase,
            kCurrent,
            ProgressKind::Formula,
            false,
            {Radius(), Light(), Shade()},
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0]), p[1], p[2]); },
            [second](int, int h, P p) { return HeldSteps(mosaic::CrystalsProgressTotal(h, As<int>(p[0]), second)); }};
}

}  // namespace

std::vector<Entry> CrystalEntries() {
    return {
        CrystalRow("MosaicCrystalsUp", mosaic::CrystalLayer::Descending, &ZOvUrize::MosaicCrystalsUp),
        CrystalRow("MosaicCrystalsDown", mosaic::CrystalLayer::Ascending, &ZOvUrize::MosaicCrystalsDown),
        {"MosaicWeave",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         // The shade factor as the command passes it for "右から" (code 5).
         {Radius(), Light(), Shade(), {"code", ParamType::Int, 1, 12, 5}},
         [](ZOvUrize& im, P p) { im.MosaicWeave(As<int>(p[0]), p[1], p[2], As<int>(p[3])); },
         [](int, int h, P p) { return HeldSteps(mosaic::WeaveProgressTotal(h, As<int>(p[0]))); }},
    };
}

}  // namespace effect
