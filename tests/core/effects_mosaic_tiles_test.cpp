// The tile mosaics against plain loops written here from the effect's description:
// the chocolate-bar tiles fed by rows and by columns (fill, then left, right, lower and
// upper strips, each write kept inside the picture), their progress, and the tile
// dialog's previews (plain, shifted with gaps, bevelled in both feeds), byte for byte
// on seeded pictures at edge sizes and several thread counts. Then the rulings a user
// sees: bevel 0, no light, tiles and bevels larger than the picture, negative amounts,
// the refused sizes, and the region tool's tile drawn through the same painter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects/mosaic/TileKernels.h"
#include "effect_pictures.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

// Pixel (x, y) set to c where it lies inside the picture.
void Set(Pic& p, int64_t x, int64_t y, const int c[3]) {
    if (!p.Inside(x, y)) return;
    for (int i = 0; i < 3; ++i) p.At(int(x), int(y), i) = uint8_t(c[i]);
}

Pic Grey(int w, int h, int level, bool up = true) {
    Pic p(w, h, up);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) p.At(x, y, c) = uint8_t(level);
    return p;
}

int Clamp16(int v) {
    const int16_t s = static_cast<int16_t>(v);
    return s < 0 ? 0 : (s > 255 ? 255 : s);
}

// --- The plain loops -----------------------------------------------------------------

// The mean of the tile's pixels inside the picture, truncated; false without any.
bool TileMean(const Pic& src, int64_t x, int64_t y, int64_t a, int64_t b, int m[3], bool integerQuotient) {
    int64_t sum[3] = {0, 0, 0}, n = 0;
    for (int64_t v = 0; v < b; ++v)
        for (int64_t u = 0; u < a; ++u)
            if (src.Inside(x + u, y + v)) {
                for (int c = 0; c < 3; ++c) sum[c] += src.At(int(x + u), int(y + v), c);
                ++n;
            }
    if (n == 0) return false;
    for (int c = 0; c < 3; ++c) m[c] = integerQuotient ? int(sum[c] / n) : int(double(sum[c]) / double(n));
    return true;
}

// The effect's tile steps at (x, y), rows v counted in memory rows from the tile's first.
void EffectTile(const Pic& src, Pic& out, int64_t x, int64_t y, int a, int b, int d, int light, int shade) {
    int m[3], l[3], k[3];
    if (!TileMean(src, x, y, a, b, m, false)) return;
    for (int c = 0; c < 3; ++c) {
        l[c] = Clamp16(m[c] + light);
        k[c] = Clamp16(m[c] - shade);
    }
    for (int v = 0; v < b; ++v)
        for (int u = 0; u < a; ++u) Set(out, x + u, y + v, m);
    for (int u = 0; u < d; ++u)
        for (int v = 0; v < b; ++v) Set(out, x + u, y + v, l);
    for (int u = a - d - 1; u <= a - 1; ++u)
        for (int v = 0; v < b; ++v) Set(out, x + u, y + v, k);
    for (int v = 0; v < d; ++v)
        for (int u = v; u <= a - 1; ++u) Set(out, x + u, y + v, k);
    for (int i = 0; i < d; ++i)
        for (int u = 0; u <= a - 2 - i; ++u) Set(out, x + u, y + b - 1 - i, l);
}

struct Tiles {
    int a, b, d, light, shade, g;
};

Pic EffectRows(const Pic& src, const Tiles& t, Pic out) {
    for (int y = 0; y < src.h; y += t.b) {
        const int k = y / t.b;
        for (int x = -((k % t.g) * (t.a / t.g)); x < src.w; x += t.a)
            EffectTile(src, out, x, y, t.a, t.b, t.d, t.light, t.shade);
    }
    return out;
}

Pic EffectColumns(const Pic& src, const Tiles& t, Pic out) {
    for (int x = 0; x < src.w; x += t.a) {
        const int k = x / t.a;
        for (int y = -((k % t.g) * (t.b / t.g)); y < src.h; y += t.b)
            EffectTile(src, out, x, y, t.a, t.b, t.d, t.light, t.shade);
    }
    return out;
}

// The preview's tile at (x, y), rows counted down from the tile's top row.
void PreviewTile(const Pic& src, Pic& out, int64_t x, int64_t y, int a, int b, int d, int light, int shade) {
    int m[3], l[3], k[3];
    if (!TileMean(src, x, y, a, b, m, false)) return;
    for (int c = 0; c < 3; ++c) {
        l[c] = Clamp16(m[c] + light);
        k[c] = Clamp16(m[c] - shade);
    }
    for (int v = 0; v < b; ++v)
        for (int u = 0; u < a; ++u) Set(out, x + u, y + v, m);
    for (int u = 0; u < d; ++u)
        for (int v = 0; v < b; ++v) Set(out, x + u, y + v, l);
    for (int u = a - d - 1; u <= a - 1; ++u)
        for (int v = 0; v < b; ++v) Set(out, x + u, y + v, k);
    for (int i = 0; i < d; ++i)
        for (int u = 0; u <= a - 2 - i; ++u) Set(out, x + u, y + i, l);
    for (int i = 0; i < d; ++i)
        for (int u = i; u <= a - 1; ++u) Set(out, x + u, y + b - 1 - i, k);
}

Pic PreviewBevel(const Pic& src, int a, int b, int d, int amount, int type, bool byRows, Pic out) {
    if (byRows) {
        for (int y = 0; y < src.h; y += b) {
            const int k = y / b;
            for (int x = -((k % type) * (a / type) + a); x < src.w; x += a)
                PreviewTile(src, out, x, y, a, b, d, amount, amount);
        }
    } else {
        for (int x = 0; x < src.w; x += a) {
            const int k = x / a;
            for (int y = -((k % type) * (b / type) + b); y < src.h; y += b)
                PreviewTile(src, out, x, y, a, b, d, amount, amount);
        }
    }
    return out;
}

void PlainTile(const Pic& src, Pic& out, int x, int y, int a, int b) {
    int m[3];
    if (!TileMean(src, x, y, a, b, m, true)) return;
    for (int v = 0; v < b; ++v)
        for (int u = 0; u < a; ++u) Set(out, x + u, y + v, m);
}

Pic PreviewNormal(const Pic& src, int a, int b, Pic out) {
    for (int y = 0; y < src.h; y += b)
        for (int x = 0; x < src.w; x += a) PlainTile(src, out, x, y, a, b);
    return out;
}

Pic PreviewShifted(const Pic& src, int a, int b, int gapX, int gapY) {
    Pic out = src;
    const int p = gapY + b, s = a + gapX;
    for (int y = 0; y < src.h; y += 2 * p)
        for (int x = 0; x < src.w; x += s) PlainTile(src, out, x, y, a, b);
    for (int y = p; y < src.h; y += 2 * p)
        for (int x = -(a / 2); x < src.w; x += s) PlainTile(src, out, x, y, a, b);
    return out;
}

// --- Cases ---------------------------------------------------------------------------

struct ThreadsGuard {
    ~ThreadsGuard() { effect::SetParallelThreads(0); }
};

const Tiles kTiles[] = {
    {4, 3, 1, 50, 50, 1},        // the usual tile
    {5, 4, 2, 40, 70, 2},        // bands shifted by half a tile
    {7, 6, 2, 120, 30, 3},       // a third
    {6, 5, 0, 50, 50, 1},        // bevel 0: the one dark column
    {5, 4, 3, 0, 0, 1},          // no light, no shade
    {3, 3, 20, 60, 60, 1},       // bevels far past the tile
    {9, 3, 20, 90, 40, 2},       // length 3, bevel 20, shifted bands
    {4, 5, -3, -80, -200, 1},    // negative bevel and amounts
    {6, 4, 2, -255, -255, 1},    // strips inverted
    {3, 4, 2, 255, 255, 10},     // fraction above the width
    {300, 300, 10, 50, 50, 1},   // one tile over the whole picture
    {300, 3, 1, 32767, -32768, 1},// 16-bit sums that wrap
    {1, 1, 1, 50, 50, 1},        // single pixels
};

const std::pair<int, int> kSizes[] = {{1, 1}, {2, 3}, {7, 5}, {12, 9}, {23, 17}, {41, 30}};

std::string Name(const Tiles& t, int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h) + " a=" + std::to_string(t.a) + " b=" + std::to_string(t.b) +
           " d=" + std::to_string(t.d) + " light=" + std::to_string(t.light) + " shade=" + std::to_string(t.shade) +
           " g=" + std::to_string(t.g);
}

TEST(ChocolateTiles, BothFeedsMatchThePlainLoopsAtAnyThreadCount) {
    ThreadsGuard guard;
    for (int threads : {1, 3, 8}) {
        effect::SetParallelThreads(threads);
        for (const Tiles& t : kTiles)
            for (const auto& [w, h] : kSizes) {
                SCOPED_TRACE(Name(t, w, h) + " threads " + std::to_string(threads));
                const Pic src = Seeded(w, h, uint32_t(w * 31 + h + t.a));
                Pic rows(w, h), columns(w, h);
                mosaic::ChocolateFeedHorizontal(src.In(), rows.Out(), t.a, t.b, t.d, int16_t(t.light),
                                                int16_t(t.shade), t.g);
                mosaic::ChocolateFeedVertical(src.In(), columns.Out(), t.a, t.b, t.d, int16_t(t.light),
                                              int16_t(t.shade), t.g);
                EXPECT_EQ(FirstDifference(EffectRows(src, t, Pic(w, h)), rows), "") << "fed by rows";
                EXPECT_EQ(FirstDifference(EffectColumns(src, t, Pic(w, h)), columns), "") << "fed by columns";
            }
    }
}

// More bands than one group of the walker, with strips reaching across band edges.
TEST(ChocolateTiles, TallPicturesWithManyBandsMatchThePlainLoops) {
    ThreadsGuard guard;
    const Tiles t{5, 3, 4, 70, 20, 2};
    const Pic src = Seeded(37, 301, 9);
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        effect::SetParallelThreads(threads);
        Pic rows(37, 301), columns(37, 301);
        mosaic::ChocolateFeedHorizontal(src.In(), rows.Out(), t.a, t.b, t.d, int16_t(t.light), int16_t(t.shade), t.g);
        mosaic::ChocolateFeedVertical(src.In(), columns.Out(), t.a, t.b, t.d, int16_t(t.light), int16_t(t.shade), t.g);
        EXPECT_EQ(FirstDifference(EffectRows(src, t, Pic(37, 301)), rows), "");
        EXPECT_EQ(FirstDifference(EffectColumns(src, t, Pic(37, 301)), columns), "");
    }
}

// Grey 100, tiles 4 x 3 on an 8 x 6 picture: with bevel 0 every tile is 100 but for
// its last column at 100 - 50; with bevel 1 the left column and top row light, the
// two right columns and the bottom row dark, mitred.
TEST(ChocolateTiles, BevelZeroLeavesOneDarkColumnAndBevelOneMitresTheCorners) {
    const Pic grey = Grey(8, 6, 100);
    Pic flat(8, 6), raised(8, 6);
    mosaic::ChocolateFeedHorizontal(grey.In(), flat.Out(), 4, 3, 0, 50, 50, 1);
    mosaic::ChocolateFeedHorizontal(grey.In(), raised.Out(), 4, 3, 1, 50, 50, 1);
    // Rows as drawn, top first, for one tile (buffer rows 2, 1, 0).
    const int flatTile[3][4] = {{100, 100, 100, 50}, {100, 100, 100, 50}, {100, 100, 100, 50}};
    const int raisedTile[3][4] = {{150, 150, 150, 50}, {150, 100, 50, 50}, {50, 50, 50, 50}};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const int drawnRow = 2 - y % 3;
            EXPECT_EQ(flat.At(x, y, 1), flatTile[drawnRow][x % 4]) << x << "," << y;
            EXPECT_EQ(raised.At(x, y, 1), raisedTile[drawnRow][x % 4]) << x << "," << y;
        }
}

// No light and no shade is the plain mean mosaic, whatever the bevel.
TEST(ChocolateTiles, NoLightAndNoShadeIsThePlainMeanMosaic) {
    const Pic src = Seeded(29, 22, 3);
    Pic tiles(29, 22), plain(29, 22);
    mosaic::ChocolateFeedHorizontal(src.In(), tiles.Out(), 6, 5, 3, 0, 0, 1);
    mosaic::PreviewNormalMosaic(src.In(), plain.Out(), 6, 5);
    EXPECT_EQ(FirstDifference(plain, tiles), "");
}

// One tile over the whole picture: the whole picture's mean, with its rim cut by the
// picture's edges: the left columns light, the right columns dark.
TEST(ChocolateTiles, ATileLargerThanThePictureTakesTheWholeMean) {
    const Pic src = Seeded(9, 7, 5);
    Pic out(9, 7);
    mosaic::ChocolateFeedHorizontal(src.In(), out.Out(), 50, 40, 2, 30, 30, 1);
    int m[3];
    ASSERT_TRUE(TileMean(src, 0, 0, 9, 7, m, false));
    for (int c = 0; c < 3; ++c) {
        // Bottom rows (v < 2) are the dark strip from column v on; rows 2.. keep the
        // fill beyond the two light columns (the upper strip lies above the picture).
        EXPECT_EQ(out.At(4, 4, c), m[c]) << c;
        EXPECT_EQ(out.At(0, 4, c), Clamp16(m[c] + 30)) << c;
        EXPECT_EQ(out.At(4, 0, c), Clamp16(m[c] - 30)) << c;
        EXPECT_EQ(out.At(8, 6, c), m[c]) << c;  // the right strip lies past the picture
    }
}

// Negative amounts turn the relief round: the left column darker, the right lighter.
TEST(ChocolateTiles, NegativeAmountsDarkenTheLightStripsAndLightenTheDarkOnes) {
    const Pic grey = Grey(6, 6, 100);
    Pic out(6, 6);
    mosaic::ChocolateFeedHorizontal(grey.In(), out.Out(), 6, 6, 1, -40, -40, 1);
    EXPECT_EQ(out.At(0, 3, 0), 60);   // left strip
    EXPECT_EQ(out.At(5, 3, 0), 140);  // right strip
    EXPECT_EQ(out.At(3, 5, 0), 60);   // upper strip (top buffer row)
    EXPECT_EQ(out.At(3, 0, 0), 140);  // lower strip
    EXPECT_EQ(out.At(3, 3, 0), 100);
}

// A bevel past the tile: the upper band's light strip climbs down into the lower band
// and stays there; the lower band's dark strip climbed up into the upper band, which
// covered it.
TEST(ChocolateTiles, StripsPastTheTileStayInEarlierTilesAndAreCoveredByLaterOnes) {
    Pic two(9, 6);  // grey 40 in the lower band, 200 in the upper
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            for (int c = 0; c < 3; ++c) two.At(x, y, c) = y < 3 ? 40 : 200;
    Pic out(9, 6);
    mosaic::ChocolateFeedHorizontal(two.In(), out.Out(), 9, 3, 20, 10, 10, 1);
    // Buffer row 0: the lower tile's light strip (columns 0..6) and dark rest, then the
    // upper tile's light strip, row i = 5 of it, over columns 0..2.
    EXPECT_EQ(out.At(0, 0, 0), 210);
    EXPECT_EQ(out.At(2, 0, 0), 210);
    EXPECT_EQ(out.At(3, 0, 0), 50);
    EXPECT_EQ(out.At(8, 0, 0), 30);
    // Buffer row 4: the lower tile's dark strip reached columns 4..8; the upper tile
    // painted its own dark there.
    EXPECT_EQ(out.At(8, 4, 0), 190);
    EXPECT_EQ(FirstDifference(EffectRows(two, {9, 3, 20, 10, 10, 1}, Pic(9, 6)), out), "");
}

// Refused values write nothing; members leave the current buffer as it was.
TEST(ChocolateTiles, SizesAndFractionsBelowOneWriteNothing) {
    const Pic src = Seeded(11, 8, 2);
    for (const Tiles& t : {Tiles{0, 4, 1, 5, 5, 1}, Tiles{4, 0, 1, 5, 5, 1}, Tiles{-3, 4, 1, 5, 5, 1},
                           Tiles{4, 4, 1, 5, 5, 0}, Tiles{4, 4, 1, 5, 5, -2}}) {
        SCOPED_TRACE(Name(t, 11, 8));
        Pic rows(11, 8, true, 0x5A), columns(11, 8, true, 0x5A);
        mosaic::ChocolateFeedHorizontal(src.In(), rows.Out(), t.a, t.b, t.d, 5, 5, t.g);
        mosaic::ChocolateFeedVertical(src.In(), columns.Out(), t.a, t.b, t.d, 5, 5, t.g);
        EXPECT_EQ(FirstDifference(Pic(11, 8, true, 0x5A), rows), "");
        EXPECT_EQ(FirstDifference(Pic(11, 8, true, 0x5A), columns), "");
    }
    RecordingHost host;
    auto im = SeededImage(11, 8, 4);
    im->currentPixels = NewSeededBuffer(*im, 6);
    const std::vector<uint8_t> before(im->currentPixels, im->currentPixels + im->BufferSize());
    im->MosaicChocolateFeedHorizontal(4, 4, 1, 5, 5, 0);
    im->MosaicChocolateFeedVertical(0, 4, 1, 5, 5, 1);
    EXPECT_EQ(std::vector<uint8_t>(im->currentPixels, im->currentPixels + im->BufferSize()), before);
    EXPECT_EQ(host.pos, 0);
}

// The members run the kernels from base to current, leave the padding and step the
// progress by b per band of rows, by trunc(H x a / W) per band of columns.
TEST(ChocolateTiles, MembersWriteCurrentAndStepTheProgressPerBand) {
    struct Case {
        int w, h, a, b;
        bool byRows;
        int steps;  // progress calls
        int total;
    } cases[] = {
        {23, 17, 5, 4, true, 5, 20},     // bands at 0, 4, 8, 12, 16
        {23, 17, 5, 4, false, 5, 15},    // columns 0..20; trunc(17 x 5 / 23) = 3
        {9, 7, 50, 40, true, 1, 40},     // one band larger than the picture
        {9, 7, 50, 40, false, 1, 38},    // trunc(7 x 50 / 9) = 38
        {40, 3, 3, 3, false, 14, 0},     // trunc(3 x 3 / 40) = 0 per band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.byRows ? " rows" : " columns"));
        RecordingHost host;
        auto im = SeededImage(c.w, c.h, 8);
        int calls = 0;
        host.pos = 0;
        const int before = host.positionsSet;
        if (c.byRows)
            im->MosaicChocolateFeedHorizontal(c.a, c.b, 2, 60, 60, 1);
        else
            im->MosaicChocolateFeedVertical(c.a, c.b, 2, 60, 60, 1);
        calls = host.positionsSet - before;
        EXPECT_EQ(calls, c.steps);
        EXPECT_EQ(host.pos, c.total);
        EXPECT_EQ(mosaic::ChocolateProgressTotal(c.byRows ? mosaic::Feed::Rows : mosaic::Feed::Columns, c.w, c.h,
                                                 c.a, c.b),
                  c.total);
        ASSERT_NE(im->currentPixels, nullptr);
        EXPECT_TRUE(PaddingIs(im->currentPixels, *im, 0));
        Pic base(c.w, c.h), got(c.w, c.h, true, 0);
        std::memcpy(base.bytes.data(), im->basePixels, base.bytes.size());
        std::memcpy(got.bytes.data(), im->currentPixels, got.bytes.size());
        const Tiles t{c.a, c.b, 2, 60, 60, 1};
        const Pic want = c.byRows ? EffectRows(base, t, Pic(c.w, c.h, true, 0)) : EffectColumns(base, t, Pic(c.w, c.h, true, 0));
        EXPECT_EQ(FirstDifference(want, got), "");
    }
}

// H x a past 32 bits: the product is taken in 64 bits before the division.
TEST(ChocolateTiles, ColumnProgressTakesTheProductInSixtyFourBits) {
    // 3334 column bands, each trunc(2e9 x 300 / 1e6) = 600000.
    EXPECT_EQ(mosaic::ChocolateProgressTotal(mosaic::Feed::Columns, 1000000, 2000000000, 300, 40),
              int64_t(3334) * 600000);
}

// The region tool's tile: w = h = 6, bevel 1, 25 either way over grey 100, centred on
// its grid point, as drawn top row first.
TEST(BevelTilePainter, ServesTheRegionToolsCentredTiles) {
    const Pic grey = Grey(12, 12, 100);
    Pic out(12, 12, true, 0);
    const mosaic::BevelTile tile{6, 6, 1, 25, 25, mosaic::StripOrder::Effect, -3, -3};
    const mosaic::Band band{6, 6, 6, 0, 1, 1, 0};
    mosaic::WalkCells(grey.In(), out.Out(), std::span(&band, 1), mosaic::TileShape(tile),
                      mosaic::BevelTilePainter(tile), RowProgress());
    const int drawn[6][6] = {{125, 125, 125, 125, 125, 75}, {125, 100, 100, 100, 75, 75},
                             {125, 100, 100, 100, 75, 75},  {125, 100, 100, 100, 75, 75},
                             {125, 100, 100, 100, 75, 75},  {75, 75, 75, 75, 75, 75}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) EXPECT_EQ(out.At(3 + c, 8 - r, 2), drawn[r][c]) << r << "," << c;
    EXPECT_EQ(out.At(2, 5, 0), 0);  // nothing outside the tile
}

// --- Previews ------------------------------------------------------------------------

const std::pair<int, int> kRegions[] = {{1, 1}, {5, 3}, {13, 9}, {40, 31}, {95, 111}};

TEST(TilePreviews, NormalAndShiftedMosaicsMatchThePlainLoops) {
    struct Case {
        int a, b, gapX, gapY;
    } cases[] = {{2, 2, 0, 0}, {10, 10, 0, 0}, {7, 5, 3, 2}, {4, 9, 0, 6}, {100, 100, 50, 50}, {3, 3, 50, 0}};
    for (const Case& c : cases)
        for (const auto& [w, h] : kRegions) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " a=" + std::to_string(c.a) +
                         " b=" + std::to_string(c.b) + " gaps " + std::to_string(c.gapX) + "," +
                         std::to_string(c.gapY));
            const Pic src = Seeded(w, h, uint32_t(w + h * 7), false);
            Pic normal(w, h, false), shifted(w, h, false);
            mosaic::PreviewNormalMosaic(src.In(), normal.Out(), c.a, c.b);
            mosaic::PreviewShiftedMosaic(src.In(), shifted.Out(), c.a, c.b, c.gapX, c.gapY);
            EXPECT_EQ(FirstDifference(PreviewNormal(src, c.a, c.b, Pic(w, h, false)), normal), "");
            EXPECT_EQ(FirstDifference(PreviewShifted(src, c.a, c.b, c.gapX, c.gapY), shifted), "");
        }
}

// Gaps 3 and 2 keep three columns between tiles and two rows between tile rows.
TEST(TilePreviews, ShiftedMosaicGapsShowTheRegion) {
    const Pic src = Seeded(20, 12, 4, false);
    Pic out(20, 12, false);
    mosaic::PreviewShiftedMosaic(src.In(), out.Out(), 4, 3, 3, 2);
    for (int x = 4; x < 7; ++x)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(out.At(x, 1, c), src.At(x, 1, c)) << x;
    for (int y : {3, 4})
        for (int c = 0; c < 3; ++c) EXPECT_EQ(out.At(10, y, c), src.At(10, y, c)) << y;
    // The second tile row starts half a tile to the left: columns 0 and 1 are its tile.
    EXPECT_EQ(out.At(0, 5, 0), out.At(1, 5, 0));
}

TEST(TilePreviews, BevelTilesMatchThePlainLoopsInBothTypesAndFeeds) {
    struct Case {
        int a, b, d, amount;
    } cases[] = {{10, 10, 4, 25}, {7, 5, 2, 100}, {2, 2, 20, 60}, {100, 100, 1, 1}, {9, 4, 6, 50}};
    for (const Case& c : cases)
        for (int type : {1, 2})
            for (bool byRows : {true, false})
                for (const auto& [w, h] : kRegions) {
                    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " a=" + std::to_string(c.a) +
                                 " b=" + std::to_string(c.b) + " d=" + std::to_string(c.d) + " type " +
                                 std::to_string(type) + (byRows ? " rows" : " columns"));
                    const Pic src = Seeded(w, h, uint32_t(w * 3 + h), false);
                    Pic out(w, h, false);
                    mosaic::PreviewBevelTiles(src.In(), out.Out(), c.a, c.b, c.d, int16_t(c.amount),
                                              int16_t(c.amount), type, byRows);
                    EXPECT_EQ(
                        FirstDifference(PreviewBevel(src, c.a, c.b, c.d, c.amount, type, byRows, Pic(w, h, false)),
                                        out),
                        "");
                }
}

// The preview's strips stand the same way on screen as the effect's in the picture:
// light at the top and left, dark at the bottom and right.
TEST(TilePreviews, BevelTilesAreLitFromTheUpperLeftOnScreen) {
    const Pic grey = Grey(6, 6, 100, false);
    Pic preview(6, 6, false);
    mosaic::PreviewBevelTiles(grey.In(), preview.Out(), 6, 6, 1, 25, 25, 1, true);
    const Pic up = Grey(6, 6, 100, true);
    Pic effect(6, 6, true);
    mosaic::ChocolateFeedHorizontal(up.In(), effect.Out(), 6, 6, 1, 25, 25, 1);
    for (int r = 0; r < 6; ++r)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(preview.At(x, r, 0), effect.At(x, 5 - r, 0)) << x << "," << r;
    EXPECT_EQ(preview.At(0, 0, 0), 125);
    EXPECT_EQ(preview.At(0, 5, 0), 75);
}

TEST(TilePreviews, RefusedSizesWriteNothing) {
    const Pic src = Seeded(9, 9, 1, false);
    const Pic untouched(9, 9, false, 0x5A);
    for (int bad : {0, -4}) {
        Pic a = untouched, b = untouched, c = untouched, d = untouched;
        mosaic::PreviewNormalMosaic(src.In(), a.Out(), bad, 3);
        mosaic::PreviewShiftedMosaic(src.In(), b.Out(), 3, bad, 0, 0);
        mosaic::PreviewBevelTiles(src.In(), c.Out(), 3, 3, 1, 5, 5, bad, true);
        mosaic::PreviewShiftedMosaic(src.In(), d.Out(), 3, 3, 0, -3);  // no row pitch
        for (const Pic* p : {&a, &b, &c, &d}) EXPECT_EQ(FirstDifference(untouched, *p), "") << bad;
    }
}

}  // namespace
