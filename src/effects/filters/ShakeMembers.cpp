// The shift shake as a ZOvUrize member, and its catalogue row.
#include <algorithm>
#include <climits>
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/filters/ShakeKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

void ZOvUrize::ShakeByOffset(int dx, int dy) {
    if (!basePixels) return;
    filters::ShakeByOffset(effect::BaseView(*this), effect::CurrentView(*this), dx, dy, &StepProgress);
}

namespace effect {

namespace {

// The dialog offers half the photo's width or height either way, so any int an image
// side allows can arrive.
constexpr double kMostShift = INT_MAX / 2;

int Offset(double v) { return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -kMostShift, kMostShift)); }

}  // namespace

std::vector<Entry> ShakeEntries() {
    return {
        {"ShakeByOffset",
         kBase,
         kCurrent,
         ProgressKind::PerRow,
         false,
         {{"dx", ParamType::Int, -kMostShift, kMostShift, 0}, {"dy", ParamType::Int, -kMostShift, kMostShift, 0}},
         [](ZOvUrize& im, std::span<const double> p) { im.ShakeByOffset(Offset(p[0]), Offset(p[1])); }},
    };
}

}  // namespace effect
