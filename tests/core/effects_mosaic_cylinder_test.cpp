// Cylinder mosaics against plain loops written from the effect's definition (every
// tile in band order, every pixel of it, no cell walk), byte for byte: both feeds,
// shading along and across, several feeds, tiles smaller than, equal to and larger
// than the picture, the picture's grid on bottom-up buffers and the preview's grid on
// top-down region copies, at one and several threads. Then the numbers the effect is
// known by: the shading profile, the stagger of the bands in each feed, the progress
// totals, and tiles far longer than the picture.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects/mosaic/CylinderKernels.h"
#include "effect_pictures.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;
using mosaic::CylinderGrid;

namespace {

enum class Feed { Rows, Columns };

// Every channel of pixel (x, y) set to value(x, y).
template <class Value>
Pic Painted(int w, int h, Value value) {
    Pic p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) p.At(x, y, c) = static_cast<uint8_t>(value(x, y));
    return p;
}

struct Params {
    int a = 1, b = 1;
    double light = 0, shade = 0;
    bool across = false;
    int feed = 1;
};

int Clamped(double v) {
    const double t = std::trunc(v);
    return t < 0 ? 0 : (t > 255 ? 255 : int(t));
}

// One tile with its first memory corner at (x, y): the mean of its pixels inside the
// picture, then each of them shaded by its distance from the tile's middle line.
void ReferenceTile(const Pic& src, Pic& out, const Params& p, int64_t x, int64_t y) {
    int64_t sum[3] = {0, 0, 0}, n = 0;
    for (int64_t i = 0; i < p.b; ++i)
        for (int64_t j = 0; j < p.a; ++j) {
            const int64_t px = x + j, py = y + i;
            if (px < 0 || px >= src.w || py < 0 || py >= src.h) continue;
            for (int c = 0; c < 3; ++c) sum[c] += src.At(int(px), int(py), c);
            ++n;
        }
    if (n == 0) return;
    double mean[3];
    for (int c = 0; c < 3; ++c) mean[c] = double(sum[c]) / double(n);
    for (int64_t i = 0; i < p.b; ++i)
        for (int64_t j = 0; j < p.a; ++j) {
            const int64_t px = x + j, py = y + i;
            if (px < 0 || px >= src.w || py < 0 || py >= src.h) continue;
            const int64_t e = p.across ? std::llabs(j - p.a / 2) : std::llabs(i - p.b / 2);
            for (int c = 0; c < 3; ++c) out.At(int(px), int(py), c) = uint8_t(Clamped(mean[c] + p.light - e * p.shade));
        }
}

// The bands as the effect lays them (the picture's grid) or as the preview does (the
// region's), and the progress they add up to.
int Reference(const Pic& src, Pic& out, const Params& p, Feed feed, CylinderGrid grid) {
    const bool picture = grid == CylinderGrid::Picture;
    int steps = 0;
    if (feed == Feed::Rows) {
        for (int64_t y = 0; y < src.h + p.b; y += p.b) {
            const int64_t k = y / p.b;
            const int64_t shift = (k % p.feed) * p.a / p.feed;
            for (int64_t x = picture ? -shift : shift - p.a; x < src.w + p.a; x += p.a) ReferenceTile(src, out, p, x, y);
            steps += p.b;
        }
    } else {
        const int across = src.w / p.a;
        for (int64_t x = 0; x < src.w + p.a; x += p.a) {
            const int64_t k = x / p.a;
            const int64_t shift = (k % p.feed) * (p.b / p.feed);
            for (int64_t y = picture ? -shift : shift - p.b; y < src.h + p.b; y += p.b) ReferenceTile(src, out, p, x, y);
            steps += across == 0 ? src.h : int(std::trunc(src.h / double(across)));
        }
    }
    return steps;
}

int64_t Mosaic(const Pic& src, Pic& out, const Params& p, Feed feed, CylinderGrid grid) {
    int64_t steps = 0;
    auto count = [&](int step) { steps += step; };
    const auto kernel = feed == Feed::Rows ? &mosaic::CylindersFeedHorizontal : &mosaic::CylindersFeedVertical;
    kernel(src.In(), out.Out(), p.a, p.b, p.light, p.shade, p.across, p.feed, grid, RowProgress(count));
    return steps;
}

struct ThreadsGuard {
    ~ThreadsGuard() { effect::SetParallelThreads(0); }
};

struct Size {
    int w, h;
};

std::string Name(Feed feed, CylinderGrid grid, const Params& p, Size s) {
    return std::string(feed == Feed::Rows ? "rows " : "columns ") +
           (grid == CylinderGrid::Picture ? "picture " : "region ") + std::to_string(s.w) + "x" +
           std::to_string(s.h) + " tile " + std::to_string(p.a) + "x" + std::to_string(p.b) + " feed " +
           std::to_string(p.feed) + (p.across ? " across" : " along") + " light " + std::to_string(p.light) +
           " shade " + std::to_string(p.shade);
}

// Both feeds and grids, along and across, feeds 1..3, tiles around the picture's size
// (a side of 1, dividing the picture, not dividing it, as large, larger), pictures
// from 1 x 1 to enough bands to be walked in several groups, at 1, 3 and 8 threads:
// the kernel's bytes and progress are the plain loops'.
TEST(CylinderMosaic, BothFeedsMatchThePlainLoopsOnEveryGridAndThreadCount) {
    ThreadsGuard guard;
    const Size sizes[] = {{1, 1}, {3, 2}, {12, 9}, {13, 10}, {97, 61}};
    const std::pair<int, int> tiles[] = {{1, 1}, {1, 4}, {4, 1}, {3, 4}, {5, 3}, {13, 10}, {50, 60}};
    const std::pair<double, double> lights[] = {{20, 3.5}, {0, 12.3}, {255, 25.5}, {100, 0}};
    uint32_t seed = 1;
    for (const Size s : sizes)
        for (const auto& [a, b] : tiles)
            for (int feedBy = 1; feedBy <= 3; ++feedBy)
                for (bool across : {false, true})
                    for (CylinderGrid grid : {CylinderGrid::Picture, CylinderGrid::Region}) {
                        ++seed;
                        const auto [light, shade] = lights[seed % 4];
                        const Params p{a, b, light, shade, across, feedBy};
                        const Pic src = Seeded(s.w, s.h, seed, grid == CylinderGrid::Picture);
                        for (Feed feed : {Feed::Rows, Feed::Columns}) {
                            SCOPED_TRACE(Name(feed, grid, p, s));
                            Pic want = Seeded(s.w, s.h, seed + 1000, src.bottomUp);
                            const int wantSteps = Reference(src, want, p, feed, grid);
                            for (int threads : {1, 3, 8}) {
                                effect::SetParallelThreads(threads);
                                Pic got = Seeded(s.w, s.h, seed + 1000, src.bottomUp);
                                const int64_t steps = Mosaic(src, got, p, feed, grid);
                                ASSERT_EQ(FirstDifference(want, got), "") << threads << " thread(s)";
                                // The preview has no progress; its kernel still counts bands.
                                EXPECT_EQ(steps, wantSteps) << threads << " thread(s)";
                            }
                        }
                    }
}

// Every pixel of a uniform grey picture in one tile: the profile alone shows, one
// pixel longer on the side of index 0 for an even size (b = 4: E = 2, 1, 0, 1).
TEST(CylinderMosaic, ShadingProfileIsLongerOnTheSideOfIndexZero) {
    const Pic grey = Painted(4, 4, [](int, int) { return 100; });
    for (Feed feed : {Feed::Rows, Feed::Columns})
        for (bool across : {false, true}) {
            SCOPED_TRACE(std::string(feed == Feed::Rows ? "rows" : "columns") + (across ? " across" : " along"));
            Pic out(4, 4);
            Mosaic(grey, out, {4, 4, 0, 10, across, 1}, feed, CylinderGrid::Picture);
            const int want[4] = {80, 90, 100, 90};
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) ASSERT_EQ(out.At(x, y, 1), want[across ? x : y]) << x << "," << y;
        }
}

// Shade 0 and a tile one pixel across the shaded side both give flat tiles: the mean
// plus light; light 255 without shade gives white whatever the picture.
TEST(CylinderMosaic, FlatTilesWhereTheProfileHasNoLength) {
    const Pic src = Seeded(23, 17, 5);
    for (Feed feed : {Feed::Rows, Feed::Columns}) {
        SCOPED_TRACE(feed == Feed::Rows ? "rows" : "columns");
        // Width 1 across, length 1 along: the strongest shade changes nothing.
        for (const Params flat : {Params{1, 6, 30, 0, true, 2}, Params{5, 1, 30, 0, false, 3}}) {
            Params shaded = flat;
            shaded.shade = 25.5;
            Pic want(23, 17), got(23, 17);
            Mosaic(src, want, flat, feed, CylinderGrid::Picture);
            Mosaic(src, got, shaded, feed, CylinderGrid::Picture);
            EXPECT_EQ(FirstDifference(want, got), "");
        }
        Pic white(23, 17);
        Mosaic(src, white, {7, 5, 255, 0, false, 2}, feed, CylinderGrid::Picture);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 23; ++x)
                for (int c = 0; c < 3; ++c) ASSERT_EQ(white.At(x, y, c), 255);
    }
}

// Width 100, length 50, feed 2, fed by rows, on a picture whose columns count up: the
// second band from the bottom starts at column -50 (its tiles average columns 0..49
// and 50..149), the first and third at 0 (0..99, 100..199).
TEST(CylinderMosaic, FeedTwoShiftsEverySecondRowBandByHalfATile) {
    const Pic src = Painted(200, 150, [](int x, int) { return x; });
    Pic out(200, 150);
    Mosaic(src, out, {100, 50, 0, 0, false, 2}, Feed::Rows, CylinderGrid::Picture);
    for (int y : {0, 49, 100, 149}) {
        EXPECT_EQ(out.At(99, y, 0), 49) << y;
        EXPECT_EQ(out.At(100, y, 0), 149) << y;
    }
    for (int y : {50, 99}) {
        EXPECT_EQ(out.At(49, y, 0), 24) << y;
        EXPECT_EQ(out.At(50, y, 0), 99) << y;
        EXPECT_EQ(out.At(149, y, 0), 99) << y;
        EXPECT_EQ(out.At(150, y, 0), 174) << y;
    }
}

// The stagger's order of operations: fed by columns, b = 50 and feed 3 shift the
// bands by 0, 16 and 32 (b / N first); fed by rows, a = 50 and feed 3 by 0, 16 and 33
// (times a first). On a ramp along the feed with tiles one pixel wide, each band
// changes value exactly where its tiles meet.
TEST(CylinderMosaic, StaggerDividesTheLengthFirstButMultipliesTheWidthFirst) {
    struct Case {
        Feed feed;
        std::vector<std::vector<int>> starts;  // per band: where its tiles begin in the picture
    };
    const Case cases[] = {
        {Feed::Columns, {{50, 100}, {34, 84}, {18, 68, 118}}},
        {Feed::Rows, {{50, 100}, {34, 84}, {17, 67, 117}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed == Feed::Rows ? "rows" : "columns");
        const bool rows = c.feed == Feed::Rows;
        const Pic src = rows ? Painted(120, 3, [](int x, int) { return x; }) : Painted(3, 120, [](int, int y) { return y; });
        Pic out(src.w, src.h);
        Mosaic(src, out, rows ? Params{50, 1, 0, 0, false, 3} : Params{1, 50, 0, 0, false, 3}, c.feed,
            CylinderGrid::Picture);
        for (int band = 0; band < 3; ++band) {
            std::vector<int> changes;
            for (int t = 1; t < 120; ++t) {
                const uint8_t before = rows ? out.At(t - 1, band, 0) : out.At(band, t - 1, 0);
                const uint8_t here = rows ? out.At(t, band, 0) : out.At(band, t, 0);
                if (before != here) changes.push_back(t);
            }
            EXPECT_EQ(changes, c.starts[size_t(band)]) << "band " << band;
        }
    }
}

// Progress: b per row band; per column band height / (width / a) truncated, and the
// whole height when a tile is wider than the picture (width / a = 0).
TEST(CylinderMosaic, ProgressTotalsPerBand) {
    struct Case {
        Feed feed;
        int w, h, a, b, total;
    };
    const Case cases[] = {
        {Feed::Rows, 10, 7, 4, 3, 4 * 3},      // bands at 0, 3, 6, 9
        {Feed::Rows, 10, 6, 4, 3, 3 * 3},      // 0, 3, 6
        {Feed::Rows, 10, 7, 4, 50, 2 * 50},    // 0 and 50: the second wholly above
        {Feed::Columns, 10, 7, 3, 5, 5 * 2},   // bands at 0, 3, 6, 9, 12; 7 / 3 = 2.33
        {Feed::Columns, 9, 7, 3, 5, 4 * 2},    // 0, 3, 6, 9
        {Feed::Columns, 10, 7, 11, 5, 2 * 7},  // wider than the picture: the height each
        {Feed::Columns, 1, 1, 300, 300, 2 * 1},
    };
    for (const Case& c : cases) {
        const Pic src = Seeded(c.w, c.h, 3);
        Pic out(c.w, c.h);
        EXPECT_EQ(Mosaic(src, out, {c.a, c.b, 10, 1, false, 2}, c.feed, CylinderGrid::Picture), c.total)
            << c.w << "x" << c.h << " tile " << c.a << "x" << c.b;
    }
    EXPECT_EQ(mosaic::CylinderColumnBandProgress(10, 7, 11), 7);
    EXPECT_EQ(mosaic::CylinderColumnBandProgress(10, 7, 3), 2);
}

// A tile far longer than the picture, fed by columns with feed 2: band 1 starts half
// a tile down, so its middle line is the picture's bottom row and the shading grows
// from there (E = y), while band 0's middle line is far above (every pixel dark). The
// kernel must neither walk nor hold rows of the tile the picture does not reach.
TEST(CylinderMosaic, TilesFarLongerThanThePictureKeepTheirProfilePosition) {
    const int b = 1'000'000'000;
    const Pic grey = Painted(2, 5, [](int, int) { return 200; });
    Pic out(2, 5);
    const int64_t steps = Mosaic(grey, out, {1, b, 0, 10, false, 2}, Feed::Columns, CylinderGrid::Picture);
    EXPECT_EQ(steps, 3 * 2);  // bands at 0, 1, 2; 5 / 2 = 2.5
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(out.At(0, y, 0), 0) << y;
        EXPECT_EQ(out.At(1, y, 0), 200 - 10 * y) << y;
    }
    // Fed by rows the first band holds the picture; across the tile is one pixel wide.
    Pic rows(2, 5);
    Mosaic(grey, rows, {1, b, 7, 10, true, 2}, Feed::Rows, CylinderGrid::Picture);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(rows.At(x, y, 2), 207);
    // The widest tiles at the largest feed stay inside the buffer.
    for (Feed feed : {Feed::Rows, Feed::Columns}) {
        Pic huge(3, 4);
        Mosaic(grey, huge, {INT_MAX, INT_MAX, 0, 0, true, INT_MAX}, feed, CylinderGrid::Picture);
        EXPECT_EQ(huge.At(2, 3, 0), 200);
        Mosaic(grey, huge, {INT_MAX, INT_MAX, 0, 0, false, INT_MAX}, feed, CylinderGrid::Region);
        EXPECT_EQ(huge.At(2, 3, 0), 200);
    }
}

// Sizes or a feed below 1 would never end a band or would divide by zero: nothing is
// written and nothing is reported.
TEST(CylinderMosaic, SizesOrFeedBelowOneDoNothing) {
    const Pic src = Seeded(6, 5, 9);
    for (Feed feed : {Feed::Rows, Feed::Columns})
        for (const Params p : {Params{0, 3, 10, 1, false, 1}, Params{3, 0, 10, 1, false, 1},
                               Params{3, 3, 10, 1, false, 0}, Params{-2, 3, 10, 1, false, -1}}) {
            const Pic before = Seeded(6, 5, 10);
            Pic out = before;
            EXPECT_EQ(Mosaic(src, out, p, feed, CylinderGrid::Picture), 0);
            EXPECT_EQ(FirstDifference(before, out), "");
        }
}

// The members: the kernel on the base into the current buffer (made when missing),
// the steps on the frame's progress, and no buffer made for refused arguments.
TEST(CylinderMosaic, MembersRunTheKernelOnTheBase) {
    for (Feed feed : {Feed::Rows, Feed::Columns}) {
        SCOPED_TRACE(feed == Feed::Rows ? "rows" : "columns");
        const Params p{6, 4, 30, 2.5, true, 3};
        RecordingHost host;
        auto im = SeededImage(19, 14, 21);
        if (feed == Feed::Rows)
            im->MosaicCylindersFeedHorizontal(p.a, p.b, p.light, p.shade, p.across, p.feed);
        else
            im->MosaicCylindersFeedVertical(p.a, p.b, p.light, p.shade, p.across, p.feed);
        ASSERT_NE(im->currentPixels, nullptr);
        Pic src(19, 14), want(19, 14, true, 0);
        std::memcpy(src.bytes.data(), im->basePixels, src.bytes.size());
        const int steps = Reference(src, want, p, feed, CylinderGrid::Picture);
        for (int y = 0; y < 14; ++y)
            ASSERT_EQ(std::memcmp(im->currentPixels + size_t(y) * im->Stride(), &want.bytes[size_t(y) * want.stride],
                                  19 * 3),
                      0)
                << y;
        EXPECT_EQ(host.pos, steps);

        auto refused = SeededImage(5, 5, 22);
        if (feed == Feed::Rows)
            refused->MosaicCylindersFeedHorizontal(4, 4, 0, 0, false, 0);
        else
            refused->MosaicCylindersFeedVertical(0, 4, 0, 0, false, 1);
        EXPECT_EQ(refused->currentPixels, nullptr);
    }
}

}  // namespace
