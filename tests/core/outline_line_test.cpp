// The pixels of an outline segment as the panes draw them, and their clipping.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "views/LinePixels.h"

namespace {

// Gathers the pixels in the order ForEachLinePixel reports them; the default clip spans the whole
// int range.
std::vector<CPoint> Pixels(CPoint a, CPoint b, CRect clip = CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)) {
    std::vector<CPoint> out;
    ForEachLinePixel(a, b, clip, [&](int x, int y) { out.push_back({x, y}); });
    return out;
}

}  // namespace

// The end point is never drawn, so a zero-length segment gives nothing. For (0,0) to (1,4), step 2
// has exact x 0.5, which rounds up to 1.
TEST(OutlineLine, PixelsFromTheStartUpToButNotIncludingTheEnd) {
    const struct {
        CPoint a, b;
        std::vector<CPoint> pixels;
    } cases[] = {
        {{0, 0}, {5, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {{5, 0}, {0, 0}, {{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{2, 7}, {2, 4}, {{2, 7}, {2, 6}, {2, 5}}},
        // Steep: x rounds half up from the exact line.
        {{0, 0}, {1, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {{0, 0}, {4, -1}, {{0, 0}, {1, 0}, {2, 0}, {3, -1}}},
        {{9, 9}, {9, 9}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Pixels(c.a, c.b), c.pixels) << c.a.x << "," << c.a.y;
}

// Fixed seeds keep the random segments the same on every run.
TEST(OutlineLine, ConnectedOnTheLineAndOnePixelPerStep) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-300, 300);
    for (int n = 0; n < 300; ++n) {
        const CPoint a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
        const std::vector<CPoint> px = Pixels(a, b);
        // The step count is the longer axis length, taken in 64 bits so the difference cannot
        // overflow.
        const int64_t steps = std::max(std::abs(int64_t{b.x} - a.x), std::abs(int64_t{b.y} - a.y));
        ASSERT_EQ(int64_t(px.size()), steps);
        for (size_t k = 0; k < px.size(); ++k) {
            if (k > 0) {
                ASSERT_LE(std::abs(px[k].x - px[k - 1].x), 1);
                ASSERT_LE(std::abs(px[k].y - px[k - 1].y), 1);
            }
            // Within half a pixel of the exact line along the shorter axis.
            const double t = double(k) / double(steps);
            // The 1e-9 allows for floating error when the exact position sits on a half.
            ASSERT_LE(std::abs(px[k].x - (a.x + t * (b.x - a.x))), 0.5 + 1e-9);
            ASSERT_LE(std::abs(px[k].y - (a.y + t * (b.y - a.y))), 0.5 + 1e-9);
        }
    }
}

TEST(OutlineLine, ClippingKeepsExactlyThePixelsInsideTheClip) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coord(-400, 400);
    std::uniform_int_distribution<int> edge(-100, 100);
    for (int n = 0; n < 400; ++n) {
        const CPoint a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
        const int l = edge(rng), t = edge(rng);
        // edge/2 lies in -50..50, so each clip is 1 to 101 pixels wide and high and never empty.
        const CRect clip(l, t, l + 1 + edge(rng) / 2 + 50, t + 1 + edge(rng) / 2 + 50);
        std::vector<CPoint> expected;
        for (const CPoint& p : Pixels(a, b))
            if (clip.PtInRect(p)) expected.push_back(p);
        // Clipping must keep the same pixels in the same order as filtering the unclipped walk.
        ASSERT_EQ(Pixels(a, b, clip), expected) << a.x << "," << a.y << " " << b.x << "," << b.y;
    }
}

TEST(OutlineLine, FarApartEndsCostOnlyTheirVisiblePart) {
    const CRect clip(-50, -50, 50, 50);
    // Walking the whole of this near-diagonal would take about 2^32 steps. Inside the 100 x 100
    // clip only 100 pixels remain, each within one of the diagonal.
    const std::vector<CPoint> px = Pixels({INT_MIN, INT_MIN + 1}, {INT_MAX, INT_MAX}, clip);
    ASSERT_EQ(px.size(), 100u);
    for (const CPoint& p : px) EXPECT_LE(std::abs(p.x - p.y), 1);
    // The clip's rows run 0..4, missing y = 5. With bottom 6, columns 0..9 give 10 pixels.
    EXPECT_TRUE(Pixels({INT_MIN, 5}, {INT_MAX, 5}, CRect(0, 0, 10, 5)).empty());
    EXPECT_EQ(Pixels({INT_MIN, 5}, {INT_MAX, 5}, CRect(0, 0, 10, 6)).size(), 10u);
}
