/*
 * Picks the frame for each mosaic cell. BestTileIndex prices the frames with TileCosts, lets
 * SelectionThreshold narrow them, and draws one of the frames under the threshold; NextInListOrder
 * and WholeRangeIndex choose by list position and ignore colour. The caller owns the costs and
 * candidate buffers and passes them in for every cell.
 */
#include "tools/MosaicChoice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tools {

namespace {

// An index past the flags counts as disabled, so frames beyond a short flag list are never chosen.
bool IsEnabled(std::span<const int32_t> enabled, size_t i) { return i < enabled.size() && enabled[i] != 0; }

}  // namespace

void TileCosts(double red, double green, double blue, const TileMeans& means, std::span<const int32_t> enabled,
               const MatchWeights& weights, std::vector<double>& costs) {
    costs.clear();
    const size_t frames = std::min({means.red.size(), means.green.size(), means.blue.size()});
    for (size_t i = 0; i < frames; ++i) {
        if (!IsEnabled(enabled, i)) {
            costs.push_back(255.0);
            continue;
        }
        // For a cell of (100, 100, 100), a frame with means (90, 110, 100) and the default weights
        // of 50, the cost is 0.01 x (500 + 500 + 0) = 10.
        costs.push_back(0.01 * (weights.red * std::fabs(red - means.red[i]) +
                                weights.green * std::fabs(green - means.green[i]) +
                                weights.blue * std::fabs(blue - means.blue[i])));
    }
}

double SelectionThreshold(std::span<const double> costs, int candidates) {
    const size_t passLimit = costs.size() + 1;
    double threshold = 255.0;  // the threshold this pass counts under
    double before = 255.0;     // the one of the pass before
    double total = 0.0;
    size_t previousCount = 0;
    for (size_t pass = 1;; ++pass) {
        if (pass > 1) total = threshold;
        size_t count = 0;
        for (double c : costs)
            if (c < threshold) {
                ++count;
                total += c;
            }
        // Costs {10, 20, 30, 40, 255} with 1 candidate: pass 1 counts 4 and makes 25; pass 2
        // counts 2 (10 and 20) and makes 27.5 from 25 + 30; pass 3 counts 2 again and returns 25.
        // The max with 0 keeps a negative count from turning huge as a size_t.
        if (count <= static_cast<size_t>(std::max(candidates, 0)) || count == previousCount || pass >= passLimit)
            return pass == 1 ? 255.0 : before;
        before = threshold;
        threshold = total / static_cast<double>(count);
        previousCount = count;
    }
}

int BestTileIndex(double red, double green, double blue, const TileMeans& means, std::span<const int32_t> enabled,
                  const MatchWeights& weights, EffectRandom& random, std::vector<double>& costs,
                  std::vector<int>& candidateList) {
    const int wanted = std::max(weights.candidates, 1);
    TileCosts(red, green, blue, means, enabled, weights, costs);
    const double threshold = SelectionThreshold(costs, wanted);
    const size_t first = candidateList.size();
    for (size_t i = 0; i < costs.size() && candidateList.size() - first < static_cast<size_t>(wanted); ++i)
        if (costs[i] < threshold) candidateList.push_back(static_cast<int>(i));
    // Drawn before the empty check, so every call takes exactly one draw.
    const int drawn = random.Next();
    const int appended = static_cast<int>(candidateList.size() - first);
    // With 3 appended and a draw of 7, 7 % 3 = 1 picks offset 3 - 1 - 1 = 1, the second frame
    // appended.
    if (appended > 0) return candidateList[first + static_cast<size_t>(appended - 1 - drawn % appended)];
    // No candidate: the cheapest enabled frame.
    int cheapest = -1;
    // The strict comparison keeps the first of equal costs.
    for (size_t i = 0; i < costs.size(); ++i)
        if (IsEnabled(enabled, i) && (cheapest < 0 || costs[i] < costs[static_cast<size_t>(cheapest)]))
            cheapest = static_cast<int>(i);
    return cheapest;
}

int NextInListOrder(std::span<const int32_t> enabled, int& next) {
    const size_t frames = enabled.size();
    if (frames == 0) return -1;
    const size_t start = next >= 0 && static_cast<size_t>(next) < frames ? static_cast<size_t>(next) : 0;
    for (size_t step = 0; step < frames; ++step) {
        const size_t i = (start + step) % frames;
        if (enabled[i] == 0) continue;
        // With flags {1, 0, 0, 1} and next 1, frames 1 and 2 are skipped, frame 3 is returned and
        // next wraps to 0.
        next = i + 1 == frames ? 0 : static_cast<int>(i + 1);
        return static_cast<int>(i);
    }
    return -1;
}

int WholeRangeIndex(std::span<const int32_t> enabled, int enabledAtStart, int64_t cells, int64_t cell) {
    const int64_t enabledNow = std::count_if(enabled.begin(), enabled.end(), [](int32_t e) { return e != 0; });
    if (enabledNow == 0 || cells <= 0) return -1;
    // With 4 frames enabled at the start and 10 cells, cell 7 gives 2.8, so enabled frame 2; with
    // only 2 enabled now, 2 % 2 sends it to enabled frame 0.
    const double share = static_cast<double>(enabledAtStart) / static_cast<double>(cells) * static_cast<double>(cell);
    const int64_t number = static_cast<int64_t>(share) % enabledNow;
    int64_t seen = 0;
    for (size_t i = 0; i < enabled.size(); ++i)
        if (enabled[i] != 0 && seen++ == number) return static_cast<int>(i);
    return -1;
}

}  // namespace tools
