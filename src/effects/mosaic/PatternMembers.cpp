// The disc, sphere and honeycomb patterns as ZOvUrize members, and their catalogue
// rows. The first two read the base buffer; the other three work in the current one.
#include <algorithm>
#include <climits>
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/mosaic/PatternKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

void ZOvUrize::TileDiscs(int spacing, double ratio, uint8_t red, uint8_t green, uint8_t blue) {
    // The current picture stays as it is when there is no base buffer or PatternSpacingUsable
    // rejects the spacing (below 2, or a lattice too large to build). The kernel repeats the
    // spacing check, but this one returns before any view is made.
    if (!basePixels || !mosaic::PatternSpacingUsable(width, height, spacing)) return;
    // The cell means are read from the base view and the discs are painted into the current view,
    // so earlier passes on the current buffer do not feed the means.
    mosaic::TileDiscs(effect::BaseView(*this), effect::CurrentView(*this), spacing, ratio, {red, green, blue},
                      &StepProgress);
}

void ZOvUrize::TileSpheres(int spacing, int shade, int brightness, double ratio, uint8_t red, uint8_t green,
                           uint8_t blue, int lightPosition) {
    // Same guard as TileDiscs: the means come from the base buffer, so without it nothing is
    // drawn.
    if (!basePixels || !mosaic::PatternSpacingUsable(width, height, spacing)) return;
    // lightPosition goes through unchanged; values outside 1..6, including the default 0, make
    // Hexagon::Light return the cell centre.
    mosaic::TileSpheres(effect::BaseView(*this), effect::CurrentView(*this), spacing, shade, brightness, ratio,
                        {red, green, blue}, lightPosition, &StepProgress);
}

void ZOvUrize::TileRaisedRounds(int spacing, int shade, int brightness, double ratio) {
    // Works in place on the current buffer, so only the spacing is checked, not the base buffer.
    if (!mosaic::PatternSpacingUsable(width, height, spacing)) return;
    mosaic::TileRaisedRounds(effect::CurrentView(*this), spacing, shade, brightness, ratio, &StepProgress);
}

void ZOvUrize::TilePatternedSpheres(int spacing, int shade, int brightness, double ratio, uint8_t red,
                                    uint8_t green, uint8_t blue, int lightPosition) {
    // Pixels outside each circle take the background; inside, the existing pixel is shaded from
    // the light point.
    if (!mosaic::PatternSpacingUsable(width, height, spacing)) return;
    mosaic::TilePatternedSpheres(effect::CurrentView(*this), spacing, shade, brightness, ratio, {red, green, blue},
                                 lightPosition, &StepProgress);
}

void ZOvUrize::TilePatternedDiscs(int spacing, double ratio, uint8_t red, uint8_t green, uint8_t blue) {
    if (!mosaic::PatternSpacingUsable(width, height, spacing)) return;
    mosaic::TilePatternedDiscs(effect::CurrentView(*this), spacing, ratio, {red, green, blue}, &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

int Steps(int width, int height, double spacing) {
    // PatternSteps returns int64_t ((lattice rows - 2) x row height), so the total is clamped to
    // INT_MAX to fit int. It is 0 when the spacing is not usable, which matches the members
    // drawing nothing.
    return static_cast<int>(std::min<int64_t>(mosaic::PatternSteps(width, height, As<int>(spacing)), INT_MAX));
}

// The dialog's ranges: interval 5..100 from 20, the ratio radius / interval (4..18 of
// 20 at the start, at most 0.92), shade 1..100 from 5, brightness 1..100 from 50,
// light position 0..6 from 0, the background from the profile's black.
const Param kSpacing{"spacing", ParamType::Int, 5, 100, 20};
// Radius = spacing x ratio: the defaults 20 and 0.8 give a radius of 16 pixels from the cell
// centre.
const Param kRatio{"ratio", ParamType::Double, 0.04, 0.92, 0.8};
const Param kShade{"shade", ParamType::Int, 1, 100, 5};
const Param kBrightness{"brightness", ParamType::Int, 1, 100, 50};
const Param kRed{"red", ParamType::Byte, 0, 255, 0};
const Param kGreen{"green", ParamType::Byte, 0, 255, 0};
const Param kBlue{"blue", ParamType::Byte, 0, 255, 0};
// Position 0 lights the centre; 1..6 each pick the centroid of the centre and one hexagon edge.
const Param kLight{"lightPosition", ParamType::Int, 0, 6, 0};
// The honeycombs pass their radius (4..100) as the spacing of the spheres and the ratio
// 1.1.
const Param kSphereSpacing{"spacing", ParamType::Int, 4, 100, 20};
// A ratio up to 1.1 can reach past the hexagon, but the kernels only visit the cell's member
// pixels, so the circle is clipped to its own cell.
const Param kSphereRatio{"ratio", ParamType::Double, 0.04, 1.1, 0.8};

}  // namespace

std::vector<Entry> PatternEntries() {
    // p[0] is the spacing in all five rows, since each parameter list starts with kSpacing or
    // kSphereSpacing.
    const auto steps = [](int width, int height, P p) { return Steps(width, height, p[0]); };
    return {
        {"TileDiscs",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         {kSpacing, kRatio, kRed, kGreen, kBlue},
         [](ZOvUrize& im, P p) {
             im.TileDiscs(As<int>(p[0]), p[1], As<uint8_t>(p[2]), As<uint8_t>(p[3]), As<uint8_t>(p[4]));
         },
         steps},
        {"TileSpheres",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         {kSphereSpacing, kShade, kBrightness, kSphereRatio, kRed, kGreen, kBlue, kLight},
         [](ZOvUrize& im, P p) {
             // The indices follow the parameter list: spacing, shade, brightness, ratio, red,
             // green, blue, light position.
             im.TileSpheres(As<int>(p[0]), As<int>(p[1]), As<int>(p[2]), p[3], As<uint8_t>(p[4]), As<uint8_t>(p[5]),
                            As<uint8_t>(p[6]), As<int>(p[7]));
         },
         steps},
        {"TileRaisedRounds",
         kCurrent,
         kCurrent,
         ProgressKind::Formula,
         false,
         {kSpacing, kShade, kBrightness, kRatio},
         [](ZOvUrize& im, P p) { im.TileRaisedRounds(As<int>(p[0]), As<int>(p[1]), As<int>(p[2]), p[3]); },
         steps},
        {"TilePatternedSpheres",
         kCurrent,
         kCurrent,
         ProgressKind::Formula,
         false,
         {kSphereSpacing, kShade, kBrightness, kSphereRatio, kRed, kGreen, kBlue, kLight},
         [](ZOvUrize& im, P p) {
             im.TilePatternedSpheres(As<int>(p[0]), As<int>(p[1]), As<int>(p[2]), p[3], As<uint8_t>(p[4]),
                                     As<uint8_t>(p[5]), As<uint8_t>(p[6]), As<int>(p[7]));
         },
         steps},
        {"TilePatternedDiscs",
         kCurrent,
         kCurrent,
         ProgressKind::Formula,
         false,
         {kSpacing, kRatio, kRed, kGreen, kBlue},
         [](ZOvUrize& im, P p) {
             im.TilePatternedDiscs(As<int>(p[0]), p[1], As<uint8_t>(p[2]), As<uint8_t>(p[3]), As<uint8_t>(p[4]));
         },
         steps},
    };
}

}  // namespace effect
