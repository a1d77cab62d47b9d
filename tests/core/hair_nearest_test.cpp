// The row-wise nearest-point search against the plain scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "hair/HairSimulation.h"
#include "hair/NearestPoint.h"

namespace {

// Every position of the rows and columns, as the plain scan answers it; use[i] = 0
// leaves point i out (through the bright search with white and black colours).
void ExpectSameAsScan(const std::vector<CPoint>& pts, const std::vector<uint8_t>& use, int32_t xLo, int32_t xHi,
                      const std::vector<int32_t>& rows, const std::string& what) {
    std::vector<uint8_t> grey(pts.size(), 255);
    for (size_t i = 0; i < use.size(); ++i) grey[i] = use[i] ? 255 : 0;
    RowNearestPoint fast(pts, use, xLo, xHi);
    for (int32_t y : rows) {
        fast.SetRow(y);
        for (int32_t x = xLo; x < xHi; ++x) {
            const int32_t want = use.empty() ? FindNearestPoint(pts, x, y)
                                             : FindNearestBrightPoint(pts, grey, grey, grey, x, y, 128.0);
            ASSERT_EQ(fast.Nearest(x), want) << what << " at (" << x << ", " << y << ")";
        }
    }
}

std::vector<int32_t> Range(int32_t lo, int32_t hi, int32_t step = 1) {
    std::vector<int32_t> v;
    for (int32_t i = lo; i < hi; i += step) v.push_back(i);
    return v;
}

}  // namespace

TEST(HairNearest, RowSearchMatchesTheScanOnCrowdedPointsWithTiesAndDuplicates) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 60; ++trial) {
        // A small coordinate range makes equal distances and repeated points common.
        const int span = 3 + trial % 20;
        std::uniform_int_distribution<int32_t> coord(-span, span);
        std::vector<CPoint> pts(static_cast<size_t>(1 + trial % 40));
        for (CPoint& p : pts) p = {coord(rng), coord(rng)};
        ExpectSameAsScan(pts, {}, -span - 4, span + 5, Range(-span - 4, span + 5), "crowded " + std::to_string(trial));
    }
}

TEST(HairNearest, EveryPointOnACircleTiesAtItsCentreAndTheLowestIndexWins) {
    // Twelve lattice points at distance 5 from (0, 0), in shuffled orders: at the centre
    // all lines of the envelope meet, and the winner may be any of them.
    std::vector<CPoint> circle{{5, 0}, {4, 3}, {3, 4}, {0, 5}, {-3, 4}, {-4, 3}, {-5, 0}, {-4, -3}, {-3, -4}, {0, -5},
                               {3, -4}, {4, -3}};
    std::mt19937 rng(5);
    for (int trial = 0; trial < 30; ++trial) {
        std::shuffle(circle.begin(), circle.end(), rng);
        RowNearestPoint fast(circle, {}, -8, 9);
        fast.SetRow(0);
        for (int32_t x = -8; x < 0; ++x) fast.Nearest(x);
        EXPECT_EQ(fast.Nearest(0), FindNearestPoint(circle, 0, 0));
        ExpectSameAsScan(circle, {}, -8, 9, Range(-8, 9), "circle");
    }
}

TEST(HairNearest, RowSearchKeepsTheCutOffForSpreadPoints) {
    std::mt19937 rng(21);
    std::uniform_int_distribution<int32_t> coord(-4500, 8000);
    for (int trial = 0; trial < 6; ++trial) {
        std::vector<CPoint> pts(static_cast<size_t>(2 + trial * 3));
        for (CPoint& p : pts) p = {coord(rng), coord(rng)};
        ExpectSameAsScan(pts, {}, 0, 3600, Range(-200, 3700, 97), "spread " + std::to_string(trial));
    }
    // Exactly at the cut-off (3000^2 + 1000^2) and one column inside it.
    const std::vector<CPoint> one{{3000, 1000}};
    RowNearestPoint fast(one, {}, -1, 2);
    fast.SetRow(0);
    EXPECT_EQ(fast.Nearest(-1), -1);
    EXPECT_EQ(fast.Nearest(0), -1);
    EXPECT_EQ(fast.Nearest(1), 0);
    // Points at the ends of the int32 range are never in reach of a photo's columns.
    const std::vector<CPoint> extremes{{INT32_MIN, 0}, {INT32_MAX, 0}, {0, INT32_MIN}, {0, INT32_MAX}};
    ExpectSameAsScan(extremes, {}, 0, 50, Range(0, 50, 7), "extremes");
}

TEST(HairNearest, LeftOutPointsAreNeverAnswers) {
    std::mt19937 rng(8);
    std::uniform_int_distribution<int32_t> coord(-30, 60);
    std::bernoulli_distribution keep(0.4);
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<CPoint> pts(static_cast<size_t>(1 + trial % 25));
        std::vector<uint8_t> use(pts.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            pts[i] = {coord(rng), coord(rng)};
            use[i] = keep(rng) ? 1 : 0;
        }
        ExpectSameAsScan(pts, use, -5, 55, Range(-5, 55, 3), "masked " + std::to_string(trial));
    }
    // Nothing left in: no answer anywhere.
    RowNearestPoint none(std::vector<CPoint>{{1, 1}}, std::vector<uint8_t>{0}, 0, 4);
    none.SetRow(1);
    EXPECT_EQ(none.Nearest(1), -1);
}
