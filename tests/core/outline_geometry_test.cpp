// The outline's geometry: slopes, the band around a segment and its hit test, and the
// nearest-other-point search.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "document/OutlineGeometry.h"

namespace {

SegmentBandPoints Band(std::initializer_list<CPoint> v) {
    SegmentBandPoints b{};
    std::copy(v.begin(), v.end(), b.begin());
    return b;
}

}  // namespace

TEST(OutlineGeometry, SlopesAndIntercept) {
    const struct {
        int x1, y1, x2, y2;
        double slope, perpendicular;
    } cases[] = {
        {0, 0, 2, 4, 2.0, -0.5},
        {2, 4, 0, 0, 2.0, -0.5},
        {0, 0, 4, -1, -0.25, 4.0},
        {5, 1, 5, 9, 0.0, 0.0},   // vertical
        {1, 5, 9, 5, 0.0, 0.0},   // horizontal
        {3, 3, 3, 3, 0.0, 0.0},   // zero length
        // Differences beyond the int32 range stay exact.
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1.0, -1.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LineSlope(c.x1, c.y1, c.x2, c.y2), c.slope) << c.x1 << "," << c.y1;
        EXPECT_DOUBLE_EQ(PerpendicularSlope(c.x1, c.y1, c.x2, c.y2), c.perpendicular) << c.x1 << "," << c.y1;
    }
    EXPECT_DOUBLE_EQ(LineIntercept(-0.5, 4, 3), 5.0);
    EXPECT_DOUBLE_EQ(LineIntercept(2.0, -1, 0), 2.0);
}

TEST(OutlineGeometry, BandOfEachKindOfSegment) {
    const struct {
        const char* name;
        std::vector<CPoint> points;
        int i, w;
        SegmentBandPoints band;
    } cases[] = {
        {"horizontal", {{10, 20}, {30, 20}}, 0, 2,
         Band({{30, 17}, {30, 20}, {30, 23}, {10, 23}, {10, 20}, {10, 17}})},
        {"vertical", {{5, 0}, {5, 10}}, 0, 1, Band({{3, 10}, {5, 10}, {7, 10}, {7, 0}, {5, 0}, {3, 0}})},
        // Exactly 45 degrees: the perpendicular slope is -1, so the steps go along y.
        {"45 degrees", {{0, 0}, {10, 10}}, 0, 2,
         Band({{12, 8}, {10, 10}, {8, 12}, {-2, 2}, {0, 0}, {2, -2}})},
        // Steeper than 45 degrees: the steps go along x and y truncates toward zero.
        {"steep", {{0, 0}, {1, 10}}, 0, 2, Band({{-2, 10}, {1, 10}, {4, 10}, {3, 0}, {0, 0}, {-3, 0}})},
        // The last segment closes the outline on point 0.
        {"closing", {{30, 20}, {0, 99}, {10, 20}}, 2, 2,
         Band({{30, 17}, {30, 20}, {30, 23}, {10, 23}, {10, 20}, {10, 17}})},
        // One point: a zero-length segment takes the horizontal cross-section.
        {"one point", {{7, 9}}, 0, 4, Band({{7, 4}, {7, 9}, {7, 14}, {7, 14}, {7, 9}, {7, 4}})},
        // Half-width 0 still reaches one pixel beyond the line.
        {"width 0", {{10, 20}, {30, 20}}, 0, 0,
         Band({{30, 19}, {30, 20}, {30, 21}, {10, 21}, {10, 20}, {10, 19}})},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildSegmentBand(c.points, c.i, c.w), c.band) << c.name;
}

TEST(OutlineGeometry, BandHoldsTheLatticePointsOfItsRegion) {
    // The horizontal band of half-width 2 is the rectangle of columns 10..29, rows 17..22.
    const std::vector<CPoint> line{{10, 20}, {30, 20}};
    const SegmentBandPoints band = BuildSegmentBand(line, 0, 2);
    EXPECT_TRUE(BandContains(band, 10, 17));
    EXPECT_TRUE(BandContains(band, 29, 22));
    EXPECT_FALSE(BandContains(band, 30, 20));
    EXPECT_FALSE(BandContains(band, 20, 23));
    EXPECT_FALSE(BandContains(band, 9, 20));
    EXPECT_EQ(BandRegion(band).GetBox(), CRect(10, 17, 30, 23));
    EXPECT_EQ(BandRegion(band).Area(), 20 * 6);

    // The one-pixel test agrees with the whole region everywhere around slanted bands.
    const std::vector<std::vector<CPoint>> outlines{
        {{0, 0}, {10, 10}}, {{0, 0}, {1, 10}}, {{3, 40}, {-20, 7}}, {{5, 5}, {40, 12}}, {{8, 8}}};
    for (const auto& pts : outlines) {
        for (int w : {1, 3, 7}) {
            const SegmentBandPoints b = BuildSegmentBand(pts, 0, w);
            const Region r = BandRegion(b);
            for (int y = -40; y < 60; ++y)
                for (int x = -40; x < 60; ++x)
                    ASSERT_EQ(BandContains(b, x, y), r.PtInRegion(x, y)) << x << "," << y << " w " << w;
        }
    }
}

TEST(OutlineGeometry, FarApartPointsStayInRangeAndBounded) {
    const std::vector<CPoint> pts{{INT_MIN, INT_MIN + 5}, {INT_MAX, INT_MAX - 3}, {INT_MAX, 0}};
    for (int i = 0; i < 3; ++i) {
        for (int w : {0, 25, INT_MAX}) {
            const SegmentBandPoints b = BuildSegmentBand(pts, i, w);
            EXPECT_EQ(b[4], pts[size_t(i)]);
            EXPECT_EQ(b[1], pts[size_t((i + 1) % 3)]);
            const Region r = BandRegion(b);
            const CRect box = r.GetBox();
            EXPECT_TRUE(r.IsEmpty() || (box.left >= kBandRegionClip.left && box.right <= kBandRegionClip.right &&
                                        box.top >= kBandRegionClip.top && box.bottom <= kBandRegionClip.bottom));
            EXPECT_FALSE(BandContains(b, INT_MAX, INT_MAX));
        }
    }
    // An index that names no point builds nothing.
    EXPECT_EQ(BuildSegmentBand(pts, 3, 2), SegmentBandPoints{});
    EXPECT_EQ(BuildSegmentBand({}, 0, 2), SegmentBandPoints{});
}

TEST(OutlineGeometry, NearestOtherPoint) {
    const struct {
        const char* name;
        std::vector<CPoint> points;
        int i, nearest;
    } cases[] = {
        {"tie keeps the earlier point", {{0, 0}, {10, 0}, {-10, 0}, {0, 10}}, 0, 1},
        {"nearest wins over earlier", {{0, 0}, {10, 0}, {0, 3}}, 0, 2},
        {"itself is never chosen", {{5, 5}, {5, 5}, {6, 5}}, 1, 0},
        {"alone", {{5, 5}}, 0, 0},
        // Squared distance 16,000,000: beyond the cut-off.
        {"4000 pixels away", {{0, 0}, {4000, 0}}, 0, 0},
        // Exactly the cut-off (3000^2 + 1000^2) is not below it; one less is.
        {"at the cut-off", {{0, 0}, {3000, 1000}}, 0, 0},
        {"below the cut-off", {{0, 0}, {3162, 0}}, 0, 1},
        // Squares of these differences overflow 64 bits.
        {"far apart", {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}}, 0, 0},
        {"far apart with a near one", {{INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}, {INT_MAX - 7, INT_MIN + 1}}, 0, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(FindNearestOtherPoint(c.points, c.i), c.nearest) << c.name;
}
