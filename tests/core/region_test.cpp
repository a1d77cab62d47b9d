#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/region_reference.h"
#include "platform/Region.h"

namespace {

const CRect kWide(-1000, -1000, 1000, 1000);

// Every lattice point of the window, as the region holds it and as the plain rule
// decides it; fails on the first disagreement.
void ExpectMatchesRule(const Region& region, const std::vector<CPoint>& poly, const CRect& window,
                       const CRect& clip) {
    for (int32_t y = window.top; y < window.bottom; ++y) {
        for (int32_t x = window.left; x < window.right; ++x) {
            const bool want = clip.PtInRect({x, y}) && ReferenceInsidePolygon(poly, x, y);
            ASSERT_EQ(region.PtInRegion(x, y), want) << "at (" << x << ", " << y << ")";
        }
    }
}

// Spans walked row by row give exactly the points the point test accepts, and the
// box and area describe them.
void ExpectSpansAgreeWithPointTest(const Region& region, const CRect& window) {
    int64_t area = 0;
    for (int32_t y = window.top; y < window.bottom; ++y) {
        std::vector<bool> fromSpans(static_cast<size_t>(window.Width()), false);
        int32_t lastRight = INT32_MIN;
        for (const RegionSpan& s : region.RowSpans(y)) {
            ASSERT_LT(s.left, s.right);
            ASSERT_GT(s.left, lastRight) << "spans must be sorted and separated";
            lastRight = s.right;
            for (int32_t x = s.left; x < s.right; ++x) {
                ASSERT_TRUE(window.PtInRect({x, y}));
                fromSpans[static_cast<size_t>(x - window.left)] = true;
                ++area;
            }
        }
        for (int32_t x = window.left; x < window.right; ++x) {
            ASSERT_EQ(region.PtInRegion(x, y), fromSpans[static_cast<size_t>(x - window.left)])
                << "at (" << x << ", " << y << ")";
            if (fromSpans[static_cast<size_t>(x - window.left)]) {
                const CRect box = region.GetBox();
                ASSERT_TRUE(box.PtInRect({x, y}));
            }
        }
    }
    EXPECT_EQ(region.Area(), area);
}

std::vector<CPoint> RandomPolygon(std::mt19937& rng, int count, int lo, int hi) {
    std::uniform_int_distribution<int> coord(lo, hi);
    std::vector<CPoint> poly;
    for (int i = 0; i < count; ++i) poly.push_back({coord(rng), coord(rng)});
    return poly;
}

}  // namespace

TEST(Region, RectangleHoldsLeftToRightMinusOneAndTopToBottomMinusOne) {
    const std::vector<CPoint> rect{{2, 3}, {7, 3}, {7, 9}, {2, 9}};
    const Region region = Region::FromPolygon(rect, kWide);
    EXPECT_EQ(region.GetBox(), CRect(2, 3, 7, 9));
    EXPECT_EQ(region.Area(), 5 * 6);
    EXPECT_TRUE(region.PtInRegion(2, 3));
    EXPECT_TRUE(region.PtInRegion(6, 8));
    EXPECT_FALSE(region.PtInRegion(7, 5));
    EXPECT_FALSE(region.PtInRegion(4, 9));
    EXPECT_FALSE(region.PtInRegion(1, 5));
    EXPECT_FALSE(region.PtInRegion(4, 2));
    EXPECT_EQ(region, Region::FromRect(CRect(2, 3, 7, 9)));
    // Either winding gives the same points.
    const std::vector<CPoint> reversed{{2, 9}, {7, 9}, {7, 3}, {2, 3}};
    EXPECT_EQ(Region::FromPolygon(reversed, kWide), region);
}

TEST(Region, TriangleRowsEndAtTheCeilingOfTheExactCrossing) {
    // The slanted edge crosses row y at x = 10 - y, so row y holds columns 0..9-y.
    const std::vector<CPoint> tri{{0, 0}, {10, 0}, {0, 10}};
    const Region region = Region::FromPolygon(tri, kWide);
    for (int32_t y = 0; y < 10; ++y) {
        const auto spans = region.RowSpans(y);
        ASSERT_EQ(spans.size(), 1u) << y;
        EXPECT_EQ(spans[0], (RegionSpan{0, 10 - y})) << y;
    }
    EXPECT_TRUE(region.RowSpans(10).empty());
    EXPECT_EQ(region.Area(), 55);

    // Crossings with fractions: the edge (0, 0)-(3, 7) crosses row 1 at 3/7, so column 0
    // is outside and column 1 inside.
    const std::vector<CPoint> thin{{0, 0}, {3, 7}, {9, 7}};
    const Region t = Region::FromPolygon(thin, kWide);
    EXPECT_FALSE(t.PtInRegion(0, 1));
    EXPECT_TRUE(t.PtInRegion(1, 1));
    ExpectMatchesRule(t, thin, CRect(-2, -2, 12, 10), kWide);
}

TEST(Region, SelfCrossingStarLeavesItsCentreOutside) {
    // A five-pointed star drawn in one stroke covers its central pentagon twice.
    const std::vector<CPoint> star{{50, 0}, {79, 90}, {2, 35}, {97, 35}, {20, 90}};
    const Region region = Region::FromPolygon(star, kWide);
    EXPECT_FALSE(region.PtInRegion(50, 50));
    EXPECT_FALSE(region.PtInRegion(45, 45));
    EXPECT_TRUE(region.PtInRegion(50, 10));  // top tip
    EXPECT_TRUE(region.PtInRegion(10, 37));  // left tip
    EXPECT_TRUE(region.PtInRegion(25, 85));  // lower-left tip
    ExpectMatchesRule(region, star, CRect(-5, -5, 105, 95), kWide);
    ExpectSpansAgreeWithPointTest(region, CRect(-5, -5, 105, 95));
}

TEST(Region, PolygonsSharingEdgesNeverShareAPointAndCoverTheirUnion) {
    const Region left = Region::FromPolygon(std::vector<CPoint>{{0, 0}, {5, 0}, {5, 5}, {0, 5}}, kWide);
    const Region right = Region::FromPolygon(std::vector<CPoint>{{5, 0}, {10, 0}, {10, 5}, {5, 5}}, kWide);
    const Region below = Region::FromPolygon(std::vector<CPoint>{{0, 5}, {10, 5}, {10, 8}, {0, 8}}, kWide);
    EXPECT_TRUE(Region::Combine(left, right, RegionOp::Intersect).IsEmpty());
    EXPECT_TRUE(Region::Combine(left, below, RegionOp::Intersect).IsEmpty());
    const Region all = Region::Combine(Region::Combine(left, right, RegionOp::Union), below, RegionOp::Union);
    EXPECT_EQ(all, Region::FromRect(CRect(0, 0, 10, 8)));

    // Convex polygons cut into a fan of triangles: the pieces are disjoint and make up
    // the whole, whatever the slopes of the shared diagonals.
    std::mt19937 rng(7);
    for (int trial = 0; trial < 40; ++trial) {
        // Points on an ellipse in angle order form a convex polygon.
        std::uniform_real_distribution<double> r(5.0, 60.0);
        const double rx = r(rng);
        const double ry = r(rng);
        const int count = 3 + trial % 8;
        std::vector<CPoint> poly;
        for (int i = 0; i < count; ++i) {
            const double a = 2 * 3.14159265358979 * (i + 0.3 * (trial % 3)) / count;
            poly.push_back({static_cast<int32_t>(70 + rx * std::cos(a)), static_cast<int32_t>(70 + ry * std::sin(a))});
        }
        const Region whole = Region::FromPolygon(poly, kWide);
        Region pieces;
        int64_t pieceArea = 0;
        for (int i = 1; i + 1 < count; ++i) {
            const Region tri = Region::FromPolygon(std::vector<CPoint>{poly[0], poly[i], poly[i + 1]}, kWide);
            ASSERT_TRUE(Region::Combine(pieces, tri, RegionOp::Intersect).IsEmpty()) << trial;
            pieces = Region::Combine(pieces, tri, RegionOp::Union);
            pieceArea += tri.Area();
        }
        EXPECT_EQ(pieces, whole) << trial;
        EXPECT_EQ(pieceArea, whole.Area()) << trial;
    }
}

TEST(Region, DegenerateOutlinesHoldNothing) {
    const struct {
        std::string name;
        std::vector<CPoint> poly;
    } cases[] = {
        {"no points", {}},
        {"one point", {{3, 3}}},
        {"two points", {{0, 0}, {10, 10}}},
        {"collinear", {{0, 0}, {5, 5}, {10, 10}}},
        {"collinear and doubling back", {{0, 0}, {10, 10}, {5, 5}, {2, 2}}},
        {"horizontal line", {{0, 4}, {9, 4}, {3, 4}}},
        {"vertical line", {{4, 0}, {4, 9}, {4, 3}}},
        {"all one point", {{6, 6}, {6, 6}, {6, 6}}},
        {"thinner than a column", {{0, 0}, {0, 20}, {0, 10}}},
    };
    for (const auto& c : cases) {
        const Region region = Region::FromPolygon(c.poly, kWide);
        EXPECT_TRUE(region.IsEmpty()) << c.name;
        EXPECT_EQ(region.GetBox(), CRect()) << c.name;
        EXPECT_EQ(region, Region()) << c.name;
    }
    EXPECT_TRUE(Region::FromRect(CRect(3, 3, 3, 9)).IsEmpty());
    EXPECT_TRUE(Region::FromPolygon(std::vector<CPoint>{{0, 0}, {9, 0}, {9, 9}}, CRect(4, 4, 4, 8)).IsEmpty());
}

TEST(Region, HorizontalEdgesBoundRowsLikeTheRectangleRule) {
    // An L: rows 0..2 hold columns 0..5, rows 3..5 columns 0..2.
    const std::vector<CPoint> ell{{0, 0}, {6, 0}, {6, 3}, {3, 3}, {3, 6}, {0, 6}};
    const Region region = Region::FromPolygon(ell, kWide);
    for (int32_t y = 0; y < 6; ++y) {
        const auto spans = region.RowSpans(y);
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_EQ(spans[0], (RegionSpan{0, y < 3 ? 6 : 3})) << y;
    }
    EXPECT_EQ(region.Area(), 3 * 6 + 3 * 3);

    // Collinear runs and a horizontal spike: the spike adds nothing.
    const std::vector<CPoint> spiky{{0, 0}, {4, 0}, {8, 0}, {8, 2}, {14, 2}, {8, 2}, {8, 5}, {0, 5}};
    const Region s = Region::FromPolygon(spiky, kWide);
    EXPECT_EQ(s, Region::FromRect(CRect(0, 0, 8, 5)));
}

TEST(Region, PointTestAgreesWithSpansAndTheRuleOnRandomPolygons) {
    std::mt19937 rng(2024);
    for (int trial = 0; trial < 300; ++trial) {
        const int count = 3 + trial % 12;
        const std::vector<CPoint> poly = RandomPolygon(rng, count, -10, 40);
        // Some clips cut the polygon, some hold it whole.
        const CRect clip = trial % 3 == 0 ? CRect(0, 5, 25, 30) : kWide;
        const Region region = Region::FromPolygon(poly, clip);
        ExpectMatchesRule(region, poly, CRect(-12, -12, 42, 42), clip);
        ExpectSpansAgreeWithPointTest(region, CRect(-12, -12, 42, 42));
    }
}

TEST(Region, CrossingsStayExactForVerticesAtTheEndsOfTheIntegerRange) {
    // Products of coordinate differences near 2^32 overflow 64 bits; the clip keeps
    // only a small window to look at.
    std::mt19937 rng(99);
    std::uniform_int_distribution<int32_t> big(INT32_MIN, INT32_MAX);
    const CRect window(-20, -20, 20, 20);
    for (int trial = 0; trial < 60; ++trial) {
        std::vector<CPoint> poly;
        for (int i = 0; i < 3 + trial % 4; ++i) poly.push_back({big(rng), big(rng)});
        // One vertex near the window so that edges actually pass through it.
        poly[0] = {static_cast<int32_t>(trial % 7) - 3, static_cast<int32_t>(trial % 5) - 2};
        const Region region = Region::FromPolygon(poly, window);
        ExpectMatchesRule(region, poly, window, window);
    }
    const std::vector<CPoint> huge{{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX},
                                   {INT32_MIN, INT32_MAX}};
    EXPECT_EQ(Region::FromPolygon(huge, window), Region::FromRect(window));
}

// The one-row walk that the mosaics' cells use is the same rasteriser: its runs,
// merged where they touch, are the region's row, and its point test the rule, also for
// vertices at the ends of the integer range and for more crossings than it keeps on
// the stack.
TEST(Region, TheOneRowWalkGivesTheRegionsRows) {
    std::mt19937 rng(77);
    std::uniform_int_distribution<int32_t> big(INT32_MIN, INT32_MAX);
    const CRect window(-20, -20, 20, 20);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<CPoint> poly = RandomPolygon(rng, 3 + trial % 30, -20, 20);
        if (trial % 4 == 0)
            for (size_t i = 1; i < poly.size(); i += 2) poly[i] = {big(rng), big(rng)};
        const Region region = Region::FromPolygon(poly, kWide);
        for (int32_t y = window.top; y < window.bottom; ++y) {
            std::vector<RegionSpan> merged;
            ForEachPolygonRowRun(poly, y, [&](int64_t l, int64_t r) {
                ASSERT_LT(l, r);
                const int64_t left = std::max<int64_t>(l, kWide.left), right = std::min<int64_t>(r, kWide.right);
                if (left >= right) return;
                if (!merged.empty() && merged.back().right >= left)
                    merged.back().right = std::max<int32_t>(merged.back().right, static_cast<int32_t>(right));
                else
                    merged.push_back({static_cast<int32_t>(left), static_cast<int32_t>(right)});
            });
            const auto row = region.RowSpans(y);
            ASSERT_EQ(merged, std::vector<RegionSpan>(row.begin(), row.end())) << trial << " row " << y;
            for (int32_t x = window.left; x < window.right; ++x)
                ASSERT_EQ(PolygonHolds(poly, x, y), ReferenceInsidePolygon(poly, x, y)) << trial << " " << x << "," << y;
        }
    }
}

// The outline kept on the picture's rows at every column: beside the picture (far to
// the left and right too) its points are the outline's own, inside the picture they
// are those of the outline clipped to it, and rows above and below hold nothing. The
// box is the same either way.
TEST(Region, AnOutlineOnThePicturesRowsHoldsItsPointsBesideThePicture) {
    std::mt19937 rng(314);
    std::uniform_int_distribution<int32_t> big(INT32_MIN, INT32_MAX);
    constexpr int32_t w = 20, h = 15;
    const CRect picture(0, 0, w, h);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<CPoint> points = RandomPolygon(rng, 3 + trial % 9, -15, 35);
        if (trial % 5 == 0) points[1].x = big(rng);
        std::vector<CPoint> flipped;
        for (const CPoint& p : points) flipped.push_back({p.x, h - p.y - 1});
        const OutlineRegion rows = BuildOutlineRegionOnRows(points, h);
        const OutlineRegion clipped = BuildOutlineRegion(points, h, picture);
        EXPECT_EQ(rows.box, clipped.box) << trial;
        for (int32_t y = -3; y < h + 3; ++y)
            for (int32_t x = -40; x < w + 40; ++x) {
                const bool onRows = y >= 0 && y < h && ReferenceInsidePolygon(flipped, x, y);
                ASSERT_EQ(rows.region.PtInRegion(x, y), onRows) << trial << " at " << x << "," << y;
                if (picture.PtInRect({x, y})) {
                    ASSERT_EQ(clipped.region.PtInRegion(x, y), onRows) << trial;
                }
            }
        ASSERT_EQ(Region::Combine(rows.region, Region::FromRect(picture), RegionOp::Intersect), clipped.region) << trial;
    }
    // A picture with no rows holds nothing.
    EXPECT_TRUE(BuildOutlineRegionOnRows(std::vector<CPoint>{{-5, -5}, {9, -5}, {9, 9}}, 0).region.IsEmpty());
}

TEST(Region, CombineMatchesPointwiseLogic) {
    std::mt19937 rng(5);
    const CRect window(-12, -12, 42, 42);
    for (int trial = 0; trial < 60; ++trial) {
        const Region a = Region::FromPolygon(RandomPolygon(rng, 3 + trial % 6, -10, 40), kWide);
        const Region b = trial % 10 == 0 ? Region() : Region::FromPolygon(RandomPolygon(rng, 4, -10, 40), kWide);
        for (RegionOp op : {RegionOp::Union, RegionOp::Intersect, RegionOp::Difference, RegionOp::Xor}) {
            const Region c = Region::Combine(a, b, op);
            ExpectSpansAgreeWithPointTest(c, window);
            for (int32_t y = window.top; y < window.bottom; ++y) {
                for (int32_t x = window.left; x < window.right; ++x) {
                    const bool inA = a.PtInRegion(x, y);
                    const bool inB = b.PtInRegion(x, y);
                    bool want = false;
                    switch (op) {
                        case RegionOp::Union: want = inA || inB; break;
                        case RegionOp::Intersect: want = inA && inB; break;
                        case RegionOp::Difference: want = inA && !inB; break;
                        case RegionOp::Xor: want = inA != inB; break;
                    }
                    ASSERT_EQ(c.PtInRegion(x, y), want) << trial << " op " << static_cast<int>(op);
                }
            }
        }
    }
}
