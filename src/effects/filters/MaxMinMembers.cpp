// Brightness maximum and minimum as ZOvUrize members, and their catalogue rows.
#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/filters/MaxMinKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

namespace {

void Run(ZOvUrize& image, int radius, int shape, maxmin::Extreme extreme) {
    // The current buffer is made even for a shape the filter does not know: the
    // effect contract owes the caller a buffer, and it stays zero-filled.
    const ImageView current = effect::CurrentView(image);
    if (!image.basePixels) return;
    maxmin::Filter(effect::BaseView(image), current, radius, shape, extreme, &StepProgress);
}

}  // namespace

void ZOvUrize::FilterMax(int radius, int shape) { Run(*this, radius, shape, maxmin::Extreme::Maximum); }

void ZOvUrize::FilterMin(int radius, int shape) { Run(*this, radius, shape, maxmin::Extreme::Minimum); }

namespace effect {

namespace {

using P = std::span<const double>;

std::vector<Param> Params() {
    return {{"radius", ParamType::Int, 1, 20, 10}, {"shape", ParamType::Int, 0, maxmin::kShapeCount - 1, 0}};
}

}  // namespace

std::vector<Entry> MaxMinEntries() {
    return {
        {"FilterMax", kBase, kCurrent, ProgressKind::PerRow, false, Params(),
         [](ZOvUrize& im, P p) { im.FilterMax(As<int>(p[0]), As<int>(p[1])); }},
        {"FilterMin", kBase, kCurrent, ProgressKind::PerRow, false, Params(),
         [](ZOvUrize& im, P p) { im.FilterMin(As<int>(p[0]), As<int>(p[1])); }},
    };
}

}  // namespace effect
