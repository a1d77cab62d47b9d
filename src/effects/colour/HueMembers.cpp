// The single-hue filter, hue gradations, hexagon cells and hue rotation: the ZOvUrize members and their catalogue rows.
#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/colour/HueKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

#include <algorithm>
#include <cmath>
#include <limits>

using colour::HueShape;

namespace {

// Shared by the six gradation members, which differ only in the HueShape. The centre is integer
// half the size: a 101 by 50 picture turns around (50, 25).
void RunGradation(ZOvUrize& image, HueShape shape, int step, int base) {
    // Without base pixels neither view is made and the current buffer is left as it was.
    if (!image.basePixels) return;
    // Every gradation reads the base and writes the current buffer, so running a second one
    // replaces the first rather than stacking on it.
    colour::GradateHue(effect::BaseView(image), effect::CurrentView(image), shape, step, base, image.width / 2,
                       image.height / 2, luma::LumaOrder::RedGreenFirst, &StepProgress);
}

}  // namespace

// The catalogue gives the hue as -180..180 degrees.
void ZOvUrize::TintSingleHue(short hue) {
    if (!basePixels) return;
    colour::TintSingleHue(effect::BaseView(*this), effect::CurrentView(*this), hue, luma::LumaOrder::RedGreenFirst,
                          &StepProgress);
}

void ZOvUrize::GradateHueHorizontal(int step, int base) { RunGradation(*this, HueShape::Horizontal, step, base); }
void ZOvUrize::GradateHueVertical(int step, int base) { RunGradation(*this, HueShape::Vertical, step, base); }
// With step 10 the hue is trunc(u * 10 * 0.1 + base), so along x + y it climbs one degree per
// pixel: at (30, 15) with base 0 the hue is 45.
void ZOvUrize::GradateHueLeftDiagonal(int step, int base) { RunGradation(*this, HueShape::LeftDiagonal, step, base); }
void ZOvUrize::GradateHueConcentric(int step, int base) { RunGradation(*this, HueShape::Concentric, step, base); }
void ZOvUrize::GradateHueRotation(int step, int base) { RunGradation(*this, HueShape::Rotation, step, base); }
void ZOvUrize::GradateHueRightDiagonal(int step, int base) {
    RunGradation(*this, HueShape::RightDiagonal, step, base);
}

void ZOvUrize::GradateHueHexagons(int side, int step, int base) {
    // Refused before the current buffer is made, so a refusal changes nothing. The
    // tiling's corners are 32-bit points: a side past 2^24 pixels, far beyond any
    // picture, would carry them out of range.
    if (!basePixels || side < 2 || side > (1 << 24)) return;
    colour::GradateHueHexagons(effect::BaseView(*this), effect::CurrentView(*this), side, step, base, &StepProgress);
}

// Takes no state from the image: a plain pass-through to the kernel, which returns 0x00BBGGRR.
uint32_t ZOvUrize::RotateHueAroundPoint(int step, int base, uint8_t red, uint8_t green, uint8_t blue, int cx, int cy,
                                        int x, int y) {
    // The argument order is that of the member: step, base, the colour, the centre, then the
    // point.
    return colour::RotateHueAroundPoint(step, base, red, green, blue, cx, cy, x, y);
}

namespace effect {

namespace {

using P = std::span<const double>;

// The hue offset every gradation adds after scaling the position; shared by all the hue rows.
Param Base() { return {"base", ParamType::Int, -180, 180, 0}; }

// The dialog's interval slider: 1..30 from 10 for the straight and concentric modes.
Entry GradationRow(const char* name, void (ZOvUrize::*member)(int, int)) {
    // The lambda's p[0] and p[1] follow the order of the parameter list, step then base.
    return {name,
            kBase,
            kCurrent,
            ProgressKind::PerRow,
            false,
            {{"step", ParamType::Int, 1, 30, 10}, Base()},
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0]), As<int>(p[1])); }};
}

}  // namespace

std::vector<Entry> HueEntries() {
    // The rotation and hexagon commands pass five times the slider's 1..6, from 1.
    const Param turnStep{"step", ParamType::Int, 5, 30, 5};
    // Rotation and hexagons use turnStep in place of GradationRow's 1..30. Hexagons report
    // PerCellBand because their kernel steps progress once per band of cells, not once per row.
    // The hexagon side range of 5..100 stays inside the member's own bounds of 2 to 2^24.
    return {
        {"TintSingleHue",
         kBase,
         kCurrent,
         ProgressKind::PerRow,
         false,
         {{"hue", ParamType::Short, -180, 180, 0}},
         [](ZOvUrize& im, P p) { im.TintSingleHue(As<short>(p[0])); }},
        GradationRow("GradateHueHorizontal", &ZOvUrize::GradateHueHorizontal),
        GradationRow("GradateHueVertical", &ZOvUrize::GradateHueVertical),
        GradationRow("GradateHueLeftDiagonal", &ZOvUrize::GradateHueLeftDiagonal),
        GradationRow("GradateHueConcentric", &ZOvUrize::GradateHueConcentric),
        {"GradateHueRotation",
         kBase,
         kCurrent,
         ProgressKind::PerRow,
         false,
         {turnStep, Base()},
         [](ZOvUrize& im, P p) { im.GradateHueRotation(As<int>(p[0]), As<int>(p[1])); }},
        GradationRow("GradateHueRightDiagonal", &ZOvUrize::GradateHueRightDiagonal),
        {"GradateHueHexagons",
         kBase,
         kCurrent,
         ProgressKind::PerCellBand,
         false,
         {{"side", ParamType::Int, 5, 100, 20}, turnStep, Base()},
         [](ZOvUrize& im, P p) { im.GradateHueHexagons(As<int>(p[0]), As<int>(p[1]), As<int>(p[2])); }},
    };
}

}  // namespace effect
