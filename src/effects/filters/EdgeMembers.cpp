// The edge traces as ZOvUrize members, and their catalogue rows.
#include <algorithm>
#include <span>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/filters/EdgeKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

// Each trace returns without doing anything when there are no base pixels; otherwise it reads the
// base view, writes the current view and reports one step per partnered row through StepProgress.
void ZOvUrize::TraceEdgesBlackBase() {
    if (!basePixels) return;
    edges::TraceBlackBase(effect::BaseView(*this), effect::CurrentView(*this), &StepProgress);
}

void ZOvUrize::TraceEdgesWhiteBase() {
    if (!basePixels) return;
    edges::TraceWhiteBase(effect::BaseView(*this), effect::CurrentView(*this), &StepProgress);
}

void ZOvUrize::TraceEdgesShaded(int threshold, int amount) {
    if (!basePixels) return;
    edges::TraceShaded(effect::BaseView(*this), effect::CurrentView(*this), threshold, amount, &StepProgress);
}

void ZOvUrize::TraceEdgesInGivenColor(int threshold, uint32_t colour) {
    if (!basePixels) return;
    edges::TraceInGivenColor(effect::BaseView(*this), effect::CurrentView(*this), threshold, colour, &StepProgress);
}

void ZOvUrize::TraceEdgesInColor(int threshold) {
    if (!basePixels) return;
    edges::TraceInColor(effect::BaseView(*this), effect::CurrentView(*this), threshold, &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

// The value from As<int> is held to 0..0xFFFFFF, so -5 gives 0 and 16777216 gives 0xFFFFFF; the
// other traces pass their ints through unclamped.
uint32_t ColourArg(P p, size_t i) { return static_cast<uint32_t>(std::clamp(As<int>(p[i]), 0, 0xFFFFFF)); }

// One step per row that has a partner row above it.
int PairRows(int, int height, P) { return height >= 2 ? height - 1 : 0; }

// Every row reads kBase and writes kCurrent, with formula progress counted by PairRows.
Entry Row(const char* name, std::vector<Param> params, std::function<void(ZOvUrize&, P)> call) {
    return {name, kBase, kCurrent, ProgressKind::Formula, false, std::move(params), std::move(call), PairRows};
}

}  // namespace

// The ranges are the parameter dialog's: thresholds 1..254 (the colour trace 1..255),
// the shading -255..255.
std::vector<Entry> EdgeEntries() {
    // Defaults: shaded trace threshold 1 and amount -50, given colour white 0xFFFFFF at threshold
    // 1, colour trace threshold 10.
    return {
        Row("TraceEdgesBlackBase", {}, [](ZOvUrize& im, P) { im.TraceEdgesBlackBase(); }),
        Row("TraceEdgesWhiteBase", {}, [](ZOvUrize& im, P) { im.TraceEdgesWhiteBase(); }),
        Row("TraceEdgesShaded",
            {{"threshold", ParamType::Int, 1, 254, 1}, {"amount", ParamType::Int, -255, 255, -50}},
            [](ZOvUrize& im, P p) { im.TraceEdgesShaded(As<int>(p[0]), As<int>(p[1])); }),
        Row("TraceEdgesInGivenColor",
            {{"threshold", ParamType::Int, 1, 254, 1}, {"colour", ParamType::Int, 0, 0xFFFFFF, 0xFFFFFF}},
            [](ZOvUrize& im, P p) { im.TraceEdgesInGivenColor(As<int>(p[0]), ColourArg(p, 1)); }),
        Row("TraceEdgesInColor", {{"threshold", ParamType::Int, 1, 255, 10}},
            [](ZOvUrize& im, P p) { im.TraceEdgesInColor(As<int>(p[0])); }),
    };
}

}  // namespace effect
