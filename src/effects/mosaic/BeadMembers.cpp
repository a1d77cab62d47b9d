// Beads and circles as ZOvUrize members, and their catalogue rows.
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/mosaic/BeadKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

namespace {

// A radius the kernels leave alone: checked here too, so that no buffer is made.
bool Usable(int radius) { return radius >= 1 && radius <= mosaic::kMostBeadRadius; }

}  // namespace

// Runs the single layer from the untouched base pixels into the current image and reports through
// StepProgress. With no base pixels, or a radius the kernels reject, it returns before either view
// is built, and the current image keeps its pixels.
void ZOvUrize::MosaicBeadsSingle(int radius, double light, double shade, int squareness) {
    if (!basePixels || !Usable(radius)) return;
    mosaic::BeadsSingle(effect::BaseView(*this), effect::CurrentView(*this), radius, light, shade, squareness,
                        &StepProgress);
}

// Both layers read the base, so the beads of the plain layer never feed the means of the staggered
// layer painted over them.
void ZOvUrize::MosaicBeadsDouble(int radius, double light, double shade, int squareness) {
    if (!basePixels || !Usable(radius)) return;
    mosaic::BeadsDouble(effect::BaseView(*this), effect::CurrentView(*this), radius, light, shade, squareness,
                        &StepProgress);
}

// The picture grid counts buffer rows from the bottom: squares start at row -radius and discs at
// row 0.
void ZOvUrize::MosaicCircles(int radius, int squareness) {
    if (!basePixels || !Usable(radius)) return;
    mosaic::Circles(effect::BaseView(*this), effect::CurrentView(*this), radius, squareness,
                    mosaic::CircleGrid::Picture, &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

// The dialogs' ranges: radius 3..100 from 10, light 0..255 from 100, the shade slider
// in tenths (0..25.5 from 10), squareness 0..50 from 0.
const Param kRadius{"radius", ParamType::Int, 3, 100, 10};
const Param kLight{"light", ParamType::Double, 0, 255, 100};
const Param kShade{"shade", ParamType::Double, 0, 25.5, 10};
const Param kSquareness{"squareness", ParamType::Int, 0, 50, 0};

}  // namespace

// Each row gives a name, the base as input, the current image as output, formula progress, the
// parameters in the order the runner reads them from p, the runner and the step total. The totals
// come from the kernels' own Steps functions on height and radius alone, so width is ignored.
std::vector<Entry> BeadEntries() {
    return {
        {"MosaicBeadsSingle",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         {kRadius, kLight, kShade, kSquareness},
         [](ZOvUrize& im, P p) { im.MosaicBeadsSingle(As<int>(p[0]), p[1], p[2], As<int>(p[3])); },
         [](int, int height, P p) { return HeldSteps(mosaic::BeadsSingleSteps(height, As<int>(p[0]))); }},
        {"MosaicBeadsDouble",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         {kRadius, kLight, kShade, kSquareness},
         [](ZOvUrize& im, P p) { im.MosaicBeadsDouble(As<int>(p[0]), p[1], p[2], As<int>(p[3])); },
         [](int, int height, P p) { return HeldSteps(mosaic::BeadsDoubleSteps(height, As<int>(p[0]))); }},
        {"MosaicCircles",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         {kRadius, kSquareness},
         [](ZOvUrize& im, P p) { im.MosaicCircles(As<int>(p[0]), As<int>(p[1])); },
         [](int, int height, P p) { return HeldSteps(mosaic::CirclesSteps(height, As<int>(p[0]))); }},
    };
}

}  // namespace effect
