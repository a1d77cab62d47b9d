// The outline's pure pieces: densifying, the region and box, sampling, and the plain
// nearest-point searches.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/hair_photos.h"
#include "core/hair_reference.h"
#include "hair/HairSimulation.h"

// One pass puts each pair's midpoint between them and then appends the midpoint of the last and
// first points. Here (20,20) and (10,10) give (15,15), so three points become six.
TEST(HairOutline, DensifyInsertsMidpointsAndAppendsTheClosingOne) {
    const std::vector<CPoint> tri{{10, 10}, {20, 10}, {20, 20}};
    EXPECT_EQ(DensifyOutline(tri, 1), (std::vector<CPoint>{{10, 10}, {15, 10}, {20, 10}, {20, 15}, {20, 20}, {15, 15}}));

    // Midpoints of odd sums truncate toward zero, and sums near the ends of the int32
    // range do not overflow.
    const struct {
        // Each case is a two-point outline, and mid is the point expected at index 1 after one
        // pass. For example, (-3 + -4) / 2 = -3.5 truncates to -3, not -4, and INT32_MAX plus
        // INT32_MAX - 1, halved, gives INT32_MAX - 1.
        CPoint a, b, mid;
    } cases[] = {
        {{3, 0}, {4, 0}, {3, 0}},
        {{-3, 0}, {-4, 0}, {-3, 0}},
        {{0, 7}, {0, -8}, {0, 0}},
        {{INT32_MAX, INT32_MIN}, {INT32_MAX - 1, INT32_MIN + 1}, {INT32_MAX - 1, INT32_MIN + 1}},
    };
    for (const auto& c : cases) {
        // Two points become a, their midpoint, b, and the closing midpoint of b and a: four
        // entries.
        const std::vector<CPoint> out = DensifyOutline(std::vector<CPoint>{c.a, c.b}, 1);
        ASSERT_EQ(out.size(), 4u);
        EXPECT_EQ(out[1], c.mid) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    }
}

TEST(HairOutline, DensifyMatchesInsertionIntoTheListAndUndensifyRestores) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int32_t> coord(-500, 4000);
    // A single point still doubles on each pass, because its closing midpoint with itself is the
    // same point, so it ends as 32 copies.
    for (size_t n : {1u, 2u, 3u, 7u, 60u}) {
        std::vector<CPoint> pts;
        std::vector<uint8_t> r, g, b;
        for (size_t i = 0; i < n; ++i) {
            pts.push_back({coord(rng), coord(rng)});
            // Different offsets for each channel make a colour that lands at the wrong index or in
            // the wrong channel show up in the comparisons.
            r.push_back(static_cast<uint8_t>(i + 1));
            g.push_back(static_cast<uint8_t>(i + 2));
            b.push_back(static_cast<uint8_t>(i + 3));
        }
        std::vector<CPoint> want = pts;
        std::vector<uint8_t> wr = r, wg = g, wb = b;
        reference::Densify(want, wr, wg, wb);

        // The call without a pass count must give the same list as the reference's five passes.
        EXPECT_EQ(DensifyOutline(pts), want) << n;
        std::vector<CPoint> got = pts;
        std::vector<uint8_t> gr = r, gg = g, gb = b;
        DensifyOutline(got, gr, gg, gb);
        ASSERT_EQ(got, want) << n;
        EXPECT_EQ(gr, wr);
        EXPECT_EQ(gg, wg);
        EXPECT_EQ(gb, wb);
        // Each pass adds n - 1 inner midpoints plus the closing one, doubling the list. Five
        // passes give 32n entries and leave original point k at index 32k.
        ASSERT_EQ(got.size(), 32 * n);
        for (size_t k = 0; k < n; ++k) EXPECT_EQ(got[32 * k], pts[k]);

        // Undensify must give back the original points and each original colour channel exactly.
        UndensifyOutline(got, gr, gg, gb);
        EXPECT_EQ(got, pts);
        EXPECT_EQ(gr, r);
        EXPECT_EQ(gg, g);
        EXPECT_EQ(gb, b);
    }
    // An empty outline stays empty and gains no closing midpoint.
    EXPECT_TRUE(DensifyOutline(std::vector<CPoint>{}).empty());
}

TEST(HairOutline, RegionAndBoxUseFlippedRows) {
    // Picture rows 20 and 60 of a 100-row photo are buffer rows 79 and 39.
    const std::vector<CPoint> pts{{10, 20}, {50, 20}, {50, 60}, {10, 60}};
    const OutlineRegion o = BuildOutlineRegion(pts, 100, CRect(0, 0, 200, 100));
    EXPECT_EQ(o.box, CRect(10, 39, 50, 79));
    EXPECT_EQ(o.box.Width(), 40);
    EXPECT_EQ(o.box.Height(), 40);
    // For an axis-aligned rectangle outline, the region is exactly its box.
    EXPECT_EQ(o.region, Region::FromRect(CRect(10, 39, 50, 79)));

    // The clip keeps only the photo.
    const OutlineRegion clipped = BuildOutlineRegion(pts, 100, CRect(0, 0, 30, 50));
    // The clip trims the region to (10,39,30,50) but leaves the box at the outline's full extent.
    EXPECT_EQ(clipped.box, CRect(10, 39, 50, 79));
    EXPECT_EQ(clipped.region, Region::FromRect(CRect(10, 39, 30, 50)));

    // Fewer than three points: nothing, not even a box.
    const OutlineRegion two = BuildOutlineRegion(std::vector<CPoint>{{0, 0}, {40, 40}}, 100, CRect(0, 0, 200, 100));
    EXPECT_TRUE(two.region.IsEmpty());
    EXPECT_EQ(two.box, CRect());

    // Points billions of pixels away saturate instead of wrapping around.
    const OutlineRegion far = BuildOutlineRegion(
        std::vector<CPoint>{{0, INT32_MIN}, {20, INT32_MIN}, {20, 5}, {0, 5}}, 100, CRect(0, 0, 200, 100));
    // y = INT32_MIN flips to 100 - INT32_MIN - 1, which is beyond int32, so it is held at
    // INT32_MAX, while y = 5 flips to 94. The region is still cut at the photo's 100 rows.
    EXPECT_EQ(far.box, CRect(0, 94, 20, INT32_MAX));
    EXPECT_EQ(far.region, Region::FromRect(CRect(0, 94, 20, 100)));
}

TEST(HairOutline, SamplesReadTheBaseAndAreWhiteOffThePhoto) {
    auto img = hairtest::MakePhoto(hairtest::Photo::Noise, 5, 4, 1);
    // Only (0,0) and (4,3) lie on the 5x4 photo. x = 5, x = -1, picture y = 4 (row -1) and y = -1
    // (row 4) all fall off it.
    const std::vector<CPoint> pts{{0, 0}, {4, 3}, {5, 0}, {-1, 2}, {2, 4}, {2, -1}};
    std::vector<uint8_t> r, g, b;
    SampleOutlineColours(*img, pts, r, g, b);
    // Picture (0, 0) is buffer row 3, picture (4, 3) buffer row 0.
    const uint8_t* p0 = hairtest::PixelOf(*img, img->basePixels, 0, 3);
    const uint8_t* p1 = hairtest::PixelOf(*img, img->basePixels, 4, 0);
    // Buffer pixels are stored blue, green, red, so b, g and r match bytes 0, 1 and 2.
    EXPECT_EQ((std::vector<uint8_t>{b[0], g[0], r[0]}), (std::vector<uint8_t>{p0[0], p0[1], p0[2]}));
    EXPECT_EQ((std::vector<uint8_t>{b[1], g[1], r[1]}), (std::vector<uint8_t>{p1[0], p1[1], p1[2]}));
    for (size_t i = 2; i < pts.size(); ++i) {
        EXPECT_EQ(r[i], 255) << i;
        EXPECT_EQ(g[i], 255) << i;
        EXPECT_EQ(b[i], 255) << i;
    }
}

// The cut-off is a squared distance of 10,000,000, and a point counts only when strictly closer.
// In the third case (0,4) and (4,0) both give 16 < 25, so the earlier one, index 1, wins. The
// int32-end points lie outside the cut-off, which leaves (7,7) at index 2.
TEST(HairOutline, NearestPointIsStrictTakesTheEarliestAndStopsAtTheCutOff) {
    const struct {
        std::string name;
        std::vector<CPoint> pts;
        CPoint at;
        int32_t want;
    } cases[] = {
        {"empty list", {}, {0, 0}, -1},
        {"equal distances: the earlier point", {{5, 0}, {-5, 0}, {0, 5}}, {0, 0}, 0},
        {"a later point only when strictly nearer", {{5, 0}, {0, 4}, {4, 0}}, {0, 0}, 1},
        {"duplicates: the first", {{9, 9}, {3, 3}, {3, 3}}, {3, 4}, 1},
        // 3000^2 + 1000^2 is exactly the cut-off.
        {"at the cut-off: never", {{3000, 1000}}, {0, 0}, -1},
        {"just inside the cut-off", {{2999, 1000}}, {0, 0}, 0},
        {"only far points", {{4000, 0}, {0, -4000}}, {0, 0}, -1},
        {"points at the ends of the int32 range", {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {7, 7}}, {0, 0}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(FindNearestPoint(c.pts, c.at.x, c.at.y), c.want) << c.name;
}

TEST(HairOutline, NearestBrightPointNeedsLuminanceStrictlyAboveTheThreshold) {
    const std::vector<CPoint> pts{{1, 0}, {2, 0}, {3, 0}};
    // Luminances: 100, 100.5 (0.11*50 + 0.59*100 + 0.3*120 = 100.5), 200.
    const std::vector<uint8_t> r{100, 120, 200}, g{100, 100, 200}, b{100, 50, 200};
    // Threshold 99 keeps point 0 at luminance 100. At 100, point 0 is out because 100 is not above
    // 100, so point 1 at 100.5 wins. At 100.5 only point 2 is left, and at 200 none is.
    EXPECT_EQ(FindNearestBrightPoint(pts, r, g, b, 0, 0, 99.0), 0);
    EXPECT_EQ(FindNearestBrightPoint(pts, r, g, b, 0, 0, 100.0), 1);
    EXPECT_EQ(FindNearestBrightPoint(pts, r, g, b, 0, 0, 100.5), 2);
    EXPECT_EQ(FindNearestBrightPoint(pts, r, g, b, 0, 0, 200.0), -1);
}
