// The rank filter, oil painting and the byte sort as ZOvUrize members, and their
// catalogue rows.
#include <algorithm>
#include <array>
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/filters/RankKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

void ZOvUrize::FilterRank(int radius, int rank) {
    // A rank beyond the window means no effect: nothing is written or allocated.
    if (!basePixels || radius < 0 || rank < 0) return;
    const int64_t span = 2 * int64_t(radius) + 1;
    if (span < 46341 && rank >= span * span) return;
    filters::RankFilter(effect::BaseView(*this), effect::CurrentView(*this), radius, rank, true, &StepProgress);
}

void ZOvUrize::PaintOil(int radius, int levels) {
    // levels is the divisor of the brightness; 0 would divide by zero.
    if (!basePixels || radius < 0 || levels < 1) return;
    filters::PaintOil(effect::BaseView(*this), effect::CurrentView(*this), radius, levels, &StepProgress);
}

void ZOvUrize::SortBytes(uint8_t* array, int first, int last) {
    if (!array || first >= last) return;
    uint8_t* begin = array + first;
    uint8_t* end = array + last + 1;
    // Windows of a few hundred bytes: counting beats comparing there.
    if (end - begin < 64) {
        std::sort(begin, end);
        return;
    }
    std::array<int, 256> count{};
    for (const uint8_t* p = begin; p != end; ++p) ++count[*p];
    for (int v = 0; v < 256; ++v) begin = std::fill_n(begin, count[v], static_cast<uint8_t>(v));
}

namespace effect {

namespace {

using P = std::span<const double>;

}  // namespace

std::vector<Entry> RankEntries() {
    return {
        // The painting dialog gives ranks up to 224, the last of the window at radius
        // 7; a rank beyond the window of a smaller radius is the member's no-op, which
        // allocates nothing.
        {.name = "FilterRank",
         .reads = kBase,
         .writes = kCurrent,
         .progress = ProgressKind::PerRow,
         .needsOver = false,
         .params = {{"radius", ParamType::Int, 1, 7, 3}, {"rank", ParamType::Int, 0, 224, 4}},
         .call = [](ZOvUrize& im, P p) { im.FilterRank(As<int>(p[0]), As<int>(p[1])); },
         .refuses =
             [](int, int, P p) {
                 const int radius = As<int>(p[0]), rank = As<int>(p[1]);
                 if (radius < 0 || rank < 0) return true;
                 const int64_t span = 2 * int64_t{radius} + 1;
                 return span < 46341 && rank >= span * span;
             }},
        {"PaintOil",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         {{"radius", ParamType::Int, 1, 5, 1}, {"levels", ParamType::Int, 1, 50, 10}},
         [](ZOvUrize& im, P p) { im.PaintOil(As<int>(p[0]), As<int>(p[1])); },
         [](int, int height, P) { return 3 * height; }},
    };
}

}  // namespace effect
