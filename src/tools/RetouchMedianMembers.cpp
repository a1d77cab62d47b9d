// The retouch medians as ZOvUrize members (the skin and illustration blend, the noise
// removal), and their catalogue rows.
#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/filters/RankKernels.h"
#include "image/ZOvUrize.h"
#include "tools/ToolMembers.h"

namespace {

// Nothing without a base or with a negative radius; else the kernel from the base to
// a fresh current buffer, polling for a stop once per row.
template <class Kernel>
bool BaseToCurrent(ZOvUrize& image, Kernel kernel, int radius, double threshold) {
    if (!image.basePixels || radius < 0) return false;
    const ImageView current = tools::FreshCurrent(image);
    return kernel(effect::BaseView(image), current, radius, threshold, tools::Poll());
}

}  // namespace

bool ZOvUrize::MedianBlend(int radius, double threshold) {
    return BaseToCurrent(*this, &filters::MedianBlend, radius, threshold);
}

bool ZOvUrize::RemoveNoiseMedian(int radius, double threshold) {
    return BaseToCurrent(*this, &filters::RemoveNoiseMedian, radius, threshold);
}

namespace effect {

std::vector<Entry> RetouchMedianEntries() {
    using P = std::span<const double>;
    // The skin takes radii 1..3 and the illustration 4..13 of the one blend.
    return {
        {"MedianBlend",
         kBase,
         kCurrent,
         ProgressKind::None,
         false,
         {{"radius", ParamType::Int, 1, 13, 1}, {"threshold", ParamType::Double, 1, 255, 128}},
         [](ZOvUrize& im, P p) { im.MedianBlend(As<int>(p[0]), As<double>(p[1])); }},
        {"RemoveNoiseMedian",
         kBase,
         kCurrent,
         ProgressKind::None,
         false,
         {{"radius", ParamType::Int, 1, 3, 1}, {"threshold", ParamType::Double, 1, 255, 255}},
         [](ZOvUrize& im, P p) { im.RemoveNoiseMedian(As<int>(p[0]), As<double>(p[1])); }},
    };
}

}  // namespace effect
