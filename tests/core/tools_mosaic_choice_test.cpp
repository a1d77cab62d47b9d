// How a cell's frame is chosen: the narrowing passes and the draw of the best match on
// hand-computed costs, list order repeating and over the whole list, with disabled
// frames and the cases where no frame can be chosen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image/Random.h"
#include "tools/MosaicChoice.h"

using tools::MatchWeights;
using tools::TileMeans;

namespace {

// The first draw of the generator seeded with 0: (2531011 >> 16) & 0x7FFF.
constexpr int kFirstDraw = 38;

// Frames whose red tile mean is the given cost when the cell is black and only red
// weighs (100 %): the cost of frame i is then exactly reds[i].
TileMeans RedOnly(const std::vector<double>& reds) {
    return {reds, std::vector<double>(reds.size(), 0.0), std::vector<double>(reds.size(), 0.0)};
}

int Choose(const std::vector<double>& reds, const std::vector<int32_t>& enabled, int candidates,
           std::vector<int>& list) {
    EffectRandom random(0);
    std::vector<double> costs;
    return tools::BestTileIndex(0, 0, 0, RedOnly(reds), enabled, MatchWeights{100, 0, 0, candidates}, random, costs,
                                list);
}

TEST(MosaicChoice, CostsWeighEachChannelAndPriceDisabledFramesAt255) {
    const TileMeans means{{10, 200, 0}, {20, 100, 0}, {30, 50, 0}};
    std::vector<double> costs;
    tools::TileCosts(100, 60, 40, means, std::vector<int32_t>{1, 1, 0}, MatchWeights{20, 30, 50, 5}, costs);
    ASSERT_EQ(costs.size(), 3u);
    EXPECT_DOUBLE_EQ(costs[0], 0.01 * (20 * 90 + 30 * 40 + 50 * 10));
    EXPECT_DOUBLE_EQ(costs[1], 0.01 * (20 * 100 + 30 * 40 + 50 * 10));
    EXPECT_EQ(costs[2], 255.0);
    // A frame beyond the flags counts as disabled.
    tools::TileCosts(0, 0, 0, means, std::vector<int32_t>{1}, MatchWeights{}, costs);
    EXPECT_EQ(costs[1], 255.0);
}

TEST(MosaicChoice, NarrowingPassesGiveTheThresholdOfThePassBeforeTheStop) {
    struct Case {
        const char* what;
        std::vector<double> costs;
        int candidates;
        double threshold;
    };
    const Case cases[] = {
        // Pass 1: 6 below 255, total 210, next 35. Pass 2: total 35 + 60, 3 below 35,
        // next 95 / 3. Pass 3: 3 below 31.67 again: stop, the threshold of pass 2.
        {"count repeats", {10, 20, 30, 40, 50, 60}, 2, 35.0},
        // Pass 2 leaves 3, not more than 3: stop, the threshold of pass 1.
        {"few enough in pass 2", {10, 20, 30, 40, 50, 60}, 3, 255.0},
        // Pass 1 already leaves at most the count.
        {"few enough in pass 1", {10, 20, 255, 255}, 2, 255.0},
        {"no frame below 255", {255, 255}, 1, 255.0},
        {"no frame", {}, 1, 255.0},
        // The count rises: pass 1 gives 13.2 / 3 = 4.4, pass 2 leaves 4.2 and 4 with a
        // total of 4.4 + 8.2 (next 6.3), pass 3 takes all three again (next 6.5),
        // pass 4 repeats the count of pass 3: the threshold of pass 3.
        {"count rises", {5, 4.2, 4}, 1, (4.4 + 4.2 + 4) / 2},
    };
    for (const Case& c : cases) EXPECT_NEAR(tools::SelectionThreshold(c.costs, c.candidates), c.threshold, 1e-9) << c.what;
}

TEST(MosaicChoice, BestMatchDrawsAmongTheCandidatesInListOrder) {
    struct Case {
        const char* what;
        std::vector<double> costs;
        std::vector<int32_t> enabled;
        int candidates;
        std::vector<int> appended;
        int chosen;
    };
    const Case cases[] = {
        // Threshold 35: frames 0 and 1; draw 38 % 2 = 0 takes the last appended.
        {"two of six", {10, 20, 30, 40, 50, 60}, {1, 1, 1, 1, 1, 1}, 2, {0, 1}, 1},
        // Threshold 255: frames 0, 1, 2; 38 % 3 = 2 takes the first appended.
        {"three of six", {10, 20, 30, 40, 50, 60}, {1, 1, 1, 1, 1, 1}, 3, {0, 1, 2}, 0},
        // Count 1: the first frame below the threshold, not the cheapest (frame 2).
        {"count 1", {50, 40, 5, 60}, {1, 1, 1, 1}, 1, {0}, 0},
        // Fewer than the count below 255: all of them, the disabled one never.
        {"fewer than the count", {70, 10, 20}, {1, 0, 1}, 20, {0, 2}, 2},
    };
    for (const Case& c : cases) {
        std::vector<int> list{99};  // what earlier cells appended stays, and is not drawn from
        EXPECT_EQ(Choose(c.costs, c.enabled, c.candidates, list), c.chosen) << c.what;
        std::vector<int> expected{99};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(list, expected) << c.what;
    }
    static_assert(kFirstDraw % 2 == 0 && kFirstDraw % 3 == 2);
}

TEST(MosaicChoice, ACellWithoutCandidateTakesTheCheapestEnabledFrame) {
    // Weights adding up to 300: every enabled frame costs 255 or more for a black cell.
    const TileMeans means{{255, 200, 100}, {255, 200, 100}, {255, 200, 100}};
    for (int candidates : {1, 20}) {
        EffectRandom random(0);
        std::vector<double> costs;
        std::vector<int> list;
        EXPECT_EQ(tools::BestTileIndex(0, 0, 0, means, std::vector<int32_t>{1, 1, 0}, MatchWeights{100, 100, 100,
                                                                                                   candidates},
                                       random, costs, list),
                  1);
        EXPECT_TRUE(list.empty());
        // The generator was drawn once, as for any cell.
        EffectRandom fresh(0);
        fresh.Next();
        EXPECT_EQ(random.Next(), fresh.Next());
    }
    // No enabled frame at all: nothing to take.
    std::vector<int> list;
    EXPECT_EQ(Choose({10, 20}, {0, 0}, 1, list), -1);
    // A candidate count below 1 draws among one.
    EXPECT_EQ(Choose({10, 20, 30}, {1, 1, 1}, 0, list), 0);
}

TEST(MosaicChoice, ListOrderRepeatsOverTheEnabledFrames) {
    struct Case {
        std::vector<int32_t> enabled;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {{1, 1, 1}, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0}},
        {{1, 0, 1, 1}, {0, 2, 3, 0, 2, 3, 0, 2, 3, 0}},
        {{0, 0, 1}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        int next = 0;
        std::vector<int> got;
        for (size_t k = 0; k < c.cells.size(); ++k) got.push_back(tools::NextInListOrder(c.enabled, next));
        EXPECT_EQ(got, c.cells);
    }
    // A frame disabled during the run is skipped from then on.
    std::vector<int32_t> enabled{1, 1, 1};
    int next = 0;
    EXPECT_EQ(tools::NextInListOrder(enabled, next), 0);
    enabled[1] = 0;
    EXPECT_EQ(tools::NextInListOrder(enabled, next), 2);
    EXPECT_EQ(next, 0);
    // None enabled, or no frame: -1 and the running index kept, never a loop.
    enabled = {0, 0, 0};
    next = 1;
    EXPECT_EQ(tools::NextInListOrder(enabled, next), -1);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(tools::NextInListOrder(std::vector<int32_t>{}, next), -1);
}

TEST(MosaicChoice, WholeRangeSpreadsTheEnabledFramesOverTheCells) {
    struct Case {
        const char* what;
        std::vector<int32_t> enabled;
        int enabledAtStart;
        int cells;
        std::vector<int> frames;
    };
    const Case cases[] = {
        // 3 frames over 6 cells: enabled number trunc(0.5 n).
        {"even", {1, 1, 1}, 3, 6, {0, 0, 1, 1, 2, 2}},
        // Disabled frames are not counted: enabled numbers 0, 1, 2 are frames 0, 2, 3.
        {"skips disabled", {1, 0, 1, 1}, 3, 6, {0, 0, 2, 2, 3, 3}},
        // More frames than cells: trunc(5 / 2 n) picks numbers 0 and 2.
        {"more frames than cells", {1, 1, 1, 1, 1}, 5, 2, {0, 2}},
        // Counted 4 at the start, one failed since: number 3 counts on from frame 0.
        {"number past the enabled", {1, 1, 0, 1}, 4, 4, {0, 1, 3, 0}},
        {"none enabled", {0, 0}, 2, 2, {-1, -1}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (int n = 0; n < c.cells; ++n) got.push_back(tools::WholeRangeIndex(c.enabled, c.enabledAtStart, c.cells, n));
        EXPECT_EQ(got, c.frames) << c.what;
    }
}

}  // namespace
