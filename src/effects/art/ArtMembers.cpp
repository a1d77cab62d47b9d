// Metal and illustration as ZOvUrize members, and their catalogue rows.
#include <algorithm>
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/art/MetalKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

void ZOvUrize::MetallizeColor(int k) {
    if (!basePixels) return;
    art::MetallizeColor(effect::BaseView(*this), effect::CurrentView(*this), k, &StepProgress);
}

void ZOvUrize::MetallizeGray(int k) {
    if (!basePixels) return;
    art::MetallizeGray(effect::BaseView(*this), effect::CurrentView(*this), k, &StepProgress);
}

void ZOvUrize::Illustrate(int k, int weight) {
    if (!basePixels) return;
    art::Illustrate(effect::BaseView(*this), effect::CurrentView(*this), k, weight, &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

int TwoPasses(int, int height, P) { return 2 * height; }

// The gloss sliders give k = 80 - gloss; the metal dialog opens at gloss 10.
Param Depth() { return {"k", ParamType::Int, 10, 70, 70}; }

}  // namespace

std::vector<Entry> ArtEntries() {
    return {
        {"MetallizeColor", kBase, kCurrent, ProgressKind::PerRow, false, {Depth()},
         [](ZOvUrize& im, P p) { im.MetallizeColor(As<int>(p[0])); }},
        {"MetallizeGray", kBase, kCurrent, ProgressKind::Formula, false, {Depth()},
         [](ZOvUrize& im, P p) { im.MetallizeGray(As<int>(p[0])); }, TwoPasses},
        // The illustration's gloss runs 30..70 and its weight slider 31..150, both
        // opening at their minimum.
        {"Illustrate",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         {{"k", ParamType::Int, 10, 50, 50}, {"weight", ParamType::Int, 31, 150, 31}},
         [](ZOvUrize& im, P p) { im.Illustrate(As<int>(p[0]), As<int>(p[1])); },
         TwoPasses},
    };
}

}  // namespace effect
