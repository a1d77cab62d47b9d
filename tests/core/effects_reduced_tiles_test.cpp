// Reduced-image tiles against plain per-pixel loops written here from the methods'
// definitions (the boxes of the reduction, the parity rules, the woven motif filled
// case by case), byte for byte and padding untouched, at one and several threads.
// Then what a user sees: factor 2 samples one pixel per box, factor 1 gives the
// picture, mirrored tiles, the woven square motif with no black and the black square
// of an oblong one, one-pixel sides, and refused factors that leave dst alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "effects/Parallel.h"
#include "effects/geometry/ReducedTileKernels.h"

using namespace effects_test;

namespace {

// ---- the plain loops ----

// The small image: each pixel the average of its box, or, when the box is empty, the
// pixel it stands for (t x a).
Pic ReferenceReduce(const Pic& src, int a) {
    const int W = src.w, H = src.h, tw = W / a, th = H / a;
    Pic small(tw, th);
    const double sx = W > 1 ? double(tw) / (W - 1) : 0, sy = H > 1 ? double(th) / (H - 1) : 0;
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            const int y0 = H > 1 ? int(ty / sy) : 0, y1 = H > 1 ? y0 - int(-1 / sy) : 0;
            const int x0 = W > 1 ? int(tx / sx) : 0, x1 = W > 1 ? x0 + int(1 / sx) : 0;
            int sum[3] = {0, 0, 0}, n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    for (int c = 0; c < 3; ++c) sum[c] += src.At(x, y, c);
                    ++n;
                }
            for (int c = 0; c < 3; ++c) small.At(tx, ty, c) = n ? uint8_t(sum[c] / n) : src.At(std::min(tx * a, W - 1), std::min(ty * a, H - 1), c);
        }
    return small;
}

void CopyPixel(const Pic& from, int fx, int fy, Pic& to, int x, int y) {
    for (int c = 0; c < 3; ++c) to.At(x, y, c) = from.At(fx, fy, c);
}

Pic ReferenceTranslucent(const Pic& src, int a) {
    const Pic small = ReferenceReduce(src, a);
    Pic out(src.w, src.h);
    for (int r = 0; r < src.h; ++r)
        for (int x = 0; x < src.w; ++x) {
            if ((x + r) % 2)
                CopyPixel(small, x % small.w, r % small.h, out, x, r);
            else
                CopyPixel(src, x, r, out, x, r);
        }
    return out;
}

Pic ReferenceKaleidoscope(const Pic& src, int a) {
    const Pic small = ReferenceReduce(src, a);
    const int tw = small.w, th = small.h;
    Pic out(src.w, src.h);
    for (int r = 0; r < src.h; ++r)
        for (int x = 0; x < src.w; ++x) {
            const int p = (r / th) % 2, q = (x / tw) % 2;
            const int sx = q ? x % tw : tw - 1 - x % tw;
            const int sy = p ? r % th : th - 1 - r % th;
            CopyPixel(small, sx, sy, out, x, r);
        }
    return out;
}

// The motif, filled by the first case that applies to each (i, N).
Pic ReferenceMotif(const Pic& src, int a) {
    Pic small = ReferenceReduce(src, a);
    if (src.w > src.h) {
        Pic t(small.h, small.w);
        for (int y = 0; y < t.h; ++y)
            for (int x = 0; x < t.w; ++x) CopyPixel(small, y, x, t, x, y);
        small = t;
    }
    const int tw = small.w, th = small.h, S = tw + th, K = (th - tw) / 2;
    Pic motif(S, S, true, 0);
    for (int N = 0; N < S; ++N)
        for (int i = 0; i < S; ++i) {
            if (i < tw && N < th)
                CopyPixel(small, i, N, motif, K + i, N);
            else if (i < th && N >= th)
                CopyPixel(small, N - th, i, motif, i, N);
            else if (i >= tw && N < tw)
                CopyPixel(small, tw - 1 - N, S - 1 - i, motif, (K + i) % S, K + N);
            else if (i >= th && N >= tw)
                CopyPixel(small, S - 1 - i, S - 1 - N, motif, i, (K + N) % S);
        }
    return motif;
}

Pic ReferenceWoven(const Pic& src, int a) {
    const Pic motif = ReferenceMotif(src, a);
    Pic out(src.w, src.h);
    for (int r = 0; r < src.h; ++r)
        for (int x = 0; x < src.w; ++x) CopyPixel(motif, x % motif.w, r % motif.h, out, x, r);
    return out;
}

enum class Tiles { Translucent, Kaleidoscope, Woven };

const char* Name(Tiles t) {
    return t == Tiles::Translucent ? "translucent" : t == Tiles::Kaleidoscope ? "kaleidoscope" : "woven";
}

Pic Reference(Tiles t, const Pic& src, int a) {
    switch (t) {
        case Tiles::Translucent: return ReferenceTranslucent(src, a);
        case Tiles::Kaleidoscope: return ReferenceKaleidoscope(src, a);
        case Tiles::Woven: return ReferenceWoven(src, a);
    }
    return Pic(src.w, src.h);
}

bool Tile(Tiles t, const Pic& src, Pic& dst, int a, RowProgress progress = {}) {
    switch (t) {
        case Tiles::Translucent: return geometry::TileThumbnailsTranslucent(src.In(), dst.Out(), a, progress);
        case Tiles::Kaleidoscope: return geometry::TileThumbnailsKaleidoscope(src.In(), dst.Out(), a, progress);
        case Tiles::Woven: return geometry::TileThumbnailsWoven(src.In(), dst.Out(), a, progress);
    }
    return false;
}

constexpr Tiles kAll[] = {Tiles::Translucent, Tiles::Kaleidoscope, Tiles::Woven};

struct TileCase {
    int w, h, a;
};

constexpr TileCase kCases[] = {
    {100, 100, 2},                             // boxes of one pixel
    {37, 23, 3}, {23, 37, 3},                  // oblong both ways: the woven transpose
    {41, 19, 5}, {50, 50, 7}, {30, 12, 12},    // the factor equal to a side: th = 1
    {17, 13, 1},                               // empty boxes: the picture itself
    {1, 9, 1},   {9, 1, 1},   {1, 1, 1},       // one-pixel sides
    {64, 48, 48},                              // the largest factor the height allows
};

// ---- the kernels against the plain loops ----

TEST(ReducedTiles, EveryMethodMatchesThePlainLoops) {
    uint32_t seed = 1;
    for (const TileCase& c : kCases)
        for (Tiles t : kAll) {
            SCOPED_TRACE(std::string(Name(t)) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) + " a " +
                         std::to_string(c.a));
            const Pic src = Seeded(c.w, c.h, ++seed);
            const Pic want = Reference(t, src, c.a);
            for (int threads : kThreads) {
                ThreadScope scope(threads);
                Pic got(c.w, c.h);
                int steps = 0;
                auto record = [&](int step) { steps += step; };
                ASSERT_TRUE(Tile(t, src, got, c.a, record));
                ASSERT_EQ(FirstDifference(want, got), "") << threads << " threads";
                EXPECT_EQ(steps, c.h / c.a + c.h);
            }
        }
}

TEST(ReducedTiles, RefusesFactorsThePictureCannotHold) {
    const Pic src = Seeded(12, 8, 3);
    for (int a : {0, -1, 9, 13, 50})
        for (Tiles t : kAll) {
            SCOPED_TRACE(std::string(Name(t)) + " a " + std::to_string(a));
            Pic got = Seeded(12, 8, 4);
            const Pic before = got;
            int steps = 0;
            auto record = [&](int step) { steps += step; };
            EXPECT_FALSE(Tile(t, src, got, a, record));
            EXPECT_EQ(FirstDifference(before, got), "");
            EXPECT_EQ(steps, 0);
        }
    // A one-pixel side allows factor 1 only.
    const Pic line = Seeded(1, 9, 5);
    Pic got(1, 9);
    EXPECT_FALSE(geometry::TileThumbnailsWoven(line.In(), got.Out(), 2));
    EXPECT_EQ(geometry::ReducedSizeOf(12, 8, 9).width, 0);
    EXPECT_EQ(geometry::ReducedSizeOf(12, 8, 8).width, 1);
}

// ---- what a user sees ----

// 100 x 100 by 2: tw = th = 50, each box one pixel, at trunc(t * 99 / 50).
TEST(ReduceByFactor, FactorTwoTakesOnePixelPerBox) {
    const Pic src = Seeded(100, 100, 7);
    Pic small(50, 50);
    ASSERT_TRUE(geometry::ReduceByFactor(src.In(), small.Out(), 2));
    for (int ty = 0; ty < 50; ++ty)
        for (int tx = 0; tx < 50; ++tx)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(small.At(tx, ty, c), src.At(tx * 99 / 50, ty * 99 / 50, c)) << tx << "," << ty;
}

// Factor 1 leaves every box empty (its origin trunc(t * (W - 1) / W) lags one pixel
// from t = 1 on): each small-image pixel takes the pixel it stands for, so the small
// image is the picture itself, not black and not moved.
TEST(ReduceByFactor, FactorOneGivesThePicture) {
    const int W = 23, H = 17;
    const Pic src = Seeded(W, H, 8);
    const auto corner = [](int t) { return t; };
    Pic small(W, H);
    ASSERT_TRUE(geometry::ReduceByFactor(src.In(), small.Out(), 1));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(small.At(x, y, c), src.At(corner(x), corner(y), c)) << x << "," << y;
    // The kaleidoscope's one tile is that image turned by a half turn.
    Pic got(W, H);
    ASSERT_TRUE(geometry::TileThumbnailsKaleidoscope(src.In(), got.Out(), 1));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(got.At(x, y, c), small.At(W - 1 - x, H - 1 - y, c));
}

// Translucent: (0, 0) keeps its own pixel, (1, 0) shows the small image's (1, 0).
TEST(TileThumbnailsTranslucent, AlternatesPictureAndSmallImage) {
    const Pic src = Seeded(40, 30, 9);
    Pic small(10, 7), got(40, 30);
    ASSERT_TRUE(geometry::ReduceByFactor(src.In(), small.Out(), 4));
    ASSERT_TRUE(geometry::TileThumbnailsTranslucent(src.In(), got.Out(), 4));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(got.At(0, 0, c), src.At(0, 0, c));
        EXPECT_EQ(got.At(1, 0, c), small.At(1, 0, c));
        EXPECT_EQ(got.At(0, 1, c), small.At(0, 1, c));
        EXPECT_EQ(got.At(21, 8, c), small.At(1, 1, c));  // 21 mod 10, 8 mod 7
    }
}

// Tiles meeting at an edge are mirror images across it, and the bottom-left tile is
// the small image turned by a half turn.
TEST(TileThumbnailsKaleidoscope, NeighbouringTilesMirrorEachOther) {
    const int W = 53, H = 41, a = 4, tw = W / a, th = H / a;
    const Pic src = Seeded(W, H, 10);
    Pic small(tw, th), got(W, H);
    ASSERT_TRUE(geometry::ReduceByFactor(src.In(), small.Out(), a));
    ASSERT_TRUE(geometry::TileThumbnailsKaleidoscope(src.In(), got.Out(), a));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(got.At(x, y, c), small.At(tw - 1 - x, th - 1 - y, c));
    for (int y = 0; y < H; ++y)
        for (int edge = tw; edge < W; edge += tw)
            for (int j = 0; j < tw && edge + j < W; ++j)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(got.At(edge + j, y, c), got.At(edge - 1 - j, y, c)) << "column edge " << edge;
    for (int edge = th; edge < H; edge += th)
        for (int j = 0; j < th && edge + j < H; ++j)
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(got.At(x, edge + j, c), got.At(x, edge - 1 - j, c)) << "row edge " << edge;
}

int BlackPixels(const Pic& p, int w, int h) {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += p.At(x, y, 0) == 0 && p.At(x, y, 1) == 0 && p.At(x, y, 2) == 0;
    return n;
}

// A square picture: K = 0 and the four copies fill the motif, the small image at the
// bottom left, its transpose above it, the turned transpose at the bottom right and the
// half-turned image at the top right.
TEST(TileThumbnailsWoven, SquareMotifHasNoBlack) {
    const int W = 60, a = 5, t = W / a, S = 2 * t;
    const Pic src = Seeded(W, W, 11, true, 1, 255);  // no black pixel to start with
    Pic small(t, t), got(W, W);
    ASSERT_TRUE(geometry::ReduceByFactor(src.In(), small.Out(), a));
    ASSERT_TRUE(geometry::TileThumbnailsWoven(src.In(), got.Out(), a));
    EXPECT_EQ(BlackPixels(got, W, W), 0);
    for (int y = 0; y < t; ++y)
        for (int x = 0; x < t; ++x)
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(got.At(x, y, c), small.At(x, y, c));
                ASSERT_EQ(got.At(x, t + y, c), small.At(y, x, c));
                ASSERT_EQ(got.At(t + x, y, c), small.At(t - 1 - y, t - 1 - x, c));
                ASSERT_EQ(got.At(t + x, t + y, c), small.At(t - 1 - x, t - 1 - y, c));
                ASSERT_EQ(got.At(S + x, S + y, c), got.At(x, y, c));  // repeated
            }
}

// An oblong picture leaves (th - tw)^2 black pixels in each motif, whichever way round.
TEST(TileThumbnailsWoven, OblongMotifLeavesABlackSquare) {
    for (const auto& [W, H] : {std::pair{70, 40}, std::pair{40, 70}}) {
        SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H));
        const int a = 5, S = W / a + H / a, d = (W - H) / a;
        Pic src = Seeded(W, H, 12, true, 1, 255);
        Pic got(W, H);
        ASSERT_TRUE(geometry::TileThumbnailsWoven(src.In(), got.Out(), a));
        EXPECT_EQ(BlackPixels(got, S, S > H ? H : S), d * d);  // one whole motif fits
    }
}

}  // namespace
