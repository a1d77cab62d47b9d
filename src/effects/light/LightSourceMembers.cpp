// The light sources as ZOvUrize members, and their catalogue rows.
#include <cstdint>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/light/LightSourceKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

void ZOvUrize::AddLightBall(int x0, int y0, int spread, int size, uint8_t red, uint8_t green, uint8_t blue) {
    if (!basePixels) return;
    light::AddLightBall(effect::BaseView(*this), effect::CurrentView(*this),
                        {x0, y0, spread, size, blue, green, red}, &StepProgress);
}

void ZOvUrize::AddLightCrossLaser(int x0, int y0, int spread, int size, uint8_t red, uint8_t green, uint8_t blue) {
    if (!basePixels) return;
    light::AddLightCrossLaser(effect::BaseView(*this), effect::CurrentView(*this),
                              {x0, y0, spread, size, blue, green, red}, &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

// The dialog places the light anywhere a click lands, also outside the picture, and
// scales the radii to the photo's diagonal; these ranges cover every picture the
// program holds (30000 pixels a side at most, 30000 x 8947 the longest diagonal,
// 31305) and lights well outside them.
Param Position(const char* name) { return {name, ParamType::Int, -20000, 30000, 8}; }
Param Spread() { return {"spread", ParamType::Int, 0, 31305, 12}; }
Param Size() { return {"size", ParamType::Int, 0, 3130, 3}; }
Param Colour(const char* name) { return {name, ParamType::Byte, 0, 255, 255}; }

Entry Light(const char* name, void (ZOvUrize::*member)(int, int, int, int, uint8_t, uint8_t, uint8_t)) {
    return {name,
            kBase,
            kCurrent,
            ProgressKind::PerRow,
            false,
            {Position("x0"), Position("y0"), Spread(), Size(), Colour("red"), Colour("green"), Colour("blue")},
            [member](ZOvUrize& im, P p) {
                (im.*member)(As<int>(p[0]), As<int>(p[1]), As<int>(p[2]), As<int>(p[3]), Narrowed<uint8_t>(p[4]),
                             Narrowed<uint8_t>(p[5]), Narrowed<uint8_t>(p[6]));
            }};
}

}  // namespace

std::vector<Entry> LightSourceEntries() {
    return {
        Light("AddLightBall", &ZOvUrize::AddLightBall),
        Light("AddLightCrossLaser", &ZOvUrize::AddLightCrossLaser),
    };
}

}  // namespace effect
