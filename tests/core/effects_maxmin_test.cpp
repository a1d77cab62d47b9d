// Brightness maximum and minimum against the plain loops over every offset of the
// shape, written here from the effect's definition, byte for byte: all nine shapes,
// radii from 0 to more than the picture, sizes around the window and several blocks
// of rows tall, bottom-up buffers and top-down preview copies, on every compute path
// and at one and several threads. Then what a user sees: a bright pixel growing into
// each shape the right way up, the corners, and the members' odd arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects/filters/LinearFilters.h"
#include "effects/filters/MaxMinKernels.h"
#include "effect_pictures.h"
#include "effects_images.h"
#include "filter_modes.h"
#include "support/RecordingHost.h"

using namespace effects_test;
using filters::FilterPath;
using maxmin::Extreme;

namespace {

// The shape's rule for an offset in columns to the right and rows up the picture.
bool InShape(int shape, int r, int dx, int dy) {
    switch (shape) {
    case 0: return dx * dx + dy * dy <= r * r;
    case 1: return true;
    case 2: return std::abs(dx) + std::abs(dy) <= r;
    case 3: return dy == 0;
    case 4: return dx == 0;
    case 5: return dy == dx;
    case 6: return dy == -dx;
    case 7: return dx == 0 || dy == 0;
    case 8: return std::abs(dx) == std::abs(dy);
    }
    return false;
}

// The plain loops: every offset of the square, the rule tested, the neighbours outside
// the picture skipped. A top-down copy turns the row offset round.
Pic Reference(const Pic& src, int r, int shape, Extreme e) {
    Pic out(src.w, src.h, src.bottomUp);
    const bool max = e == Extreme::Maximum;
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            for (int c = 0; c < 3; ++c) {
                int v = max ? 0 : 255;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const int up = src.bottomUp ? dy : -dy;
                        if (!InShape(shape, r, dx, up)) continue;
                        const int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sx >= src.w || sy < 0 || sy >= src.h) continue;
                        v = max ? std::max<int>(v, src.At(sx, sy, c)) : std::min<int>(v, src.At(sx, sy, c));
                    }
                out.At(x, y, c) = static_cast<uint8_t>(v);
            }
    return out;
}

using Mode = PathMode<FilterPath>;
using InMode = InPathMode<FilterPath>;
std::vector<Mode> Modes() { return PathModes({FilterPath::Plain, FilterPath::Avx512}, {1, 3, 8}); }

struct Size {
    int w, h;
};

// Smaller than the window, where its edges meet (2r, 2r + 1, 2r + 2), strips, and one
// a few windows across, tall enough to be cut into several blocks of rows (for the
// largest radius a narrow strip three blocks tall, which keeps the plain loops quick).
std::vector<Size> SizesFor(int r) {
    std::vector<Size> sizes = {{1, 1}, {2, 3}, {std::max(1, 2 * r), 2 * r + 1}, {2 * r + 2, 2 * r + 1},
                               {2 * r + 1, 1}, {1, 2 * r + 2}, {3, 2 * r + 2}};
    if (r <= 7)
        sizes.push_back({61, 300});
    else
        sizes.push_back({9, 4 * (2 * r + 1) + 5});
    return sizes;
}

// Every shape, radius and size, both extremes, bottom-up and top-down: the kernel's
// bytes are the plain loops' on every path and thread count, the padding is kept, and
// progress steps once per row.
TEST(MaxMinFilter, EveryShapeMatchesThePlainLoopsOnEveryPathAndThreadCount) {
    const std::vector<Mode> modes = Modes();
    uint32_t seed = 1;
    for (int r : {0, 1, 2, 7, 20})
        for (const Size s : SizesFor(r))
            for (bool up : {true, false})
                for (int shape = 0; shape < maxmin::kShapeCount; ++shape) {
                    const Pic src = Seeded(s.w, s.h, ++seed, up);
                    for (Extreme e : {Extreme::Maximum, Extreme::Minimum}) {
                        const Pic want = Reference(src, r, shape, e);
                        for (const Mode& m : modes) {
                            SCOPED_TRACE("shape " + std::to_string(shape) + " r " + std::to_string(r) + " " +
                                         std::to_string(s.w) + "x" + std::to_string(s.h) + (up ? " up " : " down ") +
                                         (e == Extreme::Maximum ? "max " : "min ") + m.Name());
                            InMode in(m);
                            Pic got(s.w, s.h, up);
                            int steps = 0;
                            auto count = [&](int step) { steps += step; };
                            ASSERT_TRUE(maxmin::Filter(src.In(), got.Out(), r, shape, e, count));
                            ASSERT_EQ(FirstDifference(want, got), "");
                            EXPECT_EQ(steps, s.h);
                        }
                    }
                }
}

// A white pixel on black, as the user sees it (x to the right, y up the picture).
struct Spot {
    int w = 0, h = 0;
    std::vector<std::string> lines;  // the picture's rows, top row first
};

// Runs the kernel on a w x h black picture with one white pixel in the middle, in the
// given row order, and draws the result top row first ('#' white, '.' black).
std::vector<std::string> Grown(int w, int h, int r, int shape, Extreme e, bool bottomUp) {
    Pic src(w, h, bottomUp, 0);
    const int cx = w / 2, cyUp = h / 2;
    const int row = bottomUp ? cyUp : h - 1 - cyUp;
    for (int c = 0; c < 3; ++c) src.At(cx, row, c) = 255;
    Pic out(w, h, bottomUp);
    EXPECT_TRUE(maxmin::Filter(src.In(), out.Out(), r, shape, e));
    std::vector<std::string> lines;
    for (int up = h - 1; up >= 0; --up) {
        const int y = bottomUp ? up : h - 1 - up;
        std::string line;
        for (int x = 0; x < w; ++x) line += out.At(x, y, 0) == 255 && out.At(x, y, 2) == 255 ? '#' : '.';
        lines.push_back(line);
    }
    return lines;
}

TEST(MaxMinFilter, ABrightPixelGrowsIntoEachShapeTheRightWayUpAndVanishesUnderTheMinimum) {
    const std::vector<std::string> kDrawn[9] = {
        // disc of radius 2
        {".......", "...#...", "..###..", ".#####.", "..###..", "...#...", "......."},
        {".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."},
        {".......", "...#...", "..###..", ".#####.", "..###..", "...#...", "......."},
        {".......", ".......", ".......", ".#####.", ".......", ".......", "......."},
        {".......", "...#...", "...#...", "...#...", "...#...", "...#...", "......."},
        // rising to the right on screen
        {".......", ".....#.", "....#..", "...#...", "..#....", ".#.....", "......."},
        // falling to the right on screen
        {".......", ".#.....", "..#....", "...#...", "....#..", ".....#.", "......."},
        {".......", "...#...", "...#...", ".#####.", "...#...", "...#...", "......."},
        {".......", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "......."},
    };
    // The disc of radius 2 is the diamond; radius 3 tells them apart.
    const std::vector<std::string> kDisc3 = {"...#...", ".#####.", ".#####.", "#######",
                                             ".#####.", ".#####.", "...#..."};
    const std::vector<std::string> kBlack(7, ".......");
    for (bool bottomUp : {true, false}) {
        SCOPED_TRACE(bottomUp ? "image buffer" : "preview copy");
        for (int shape = 0; shape < 9; ++shape) {
            SCOPED_TRACE("shape " + std::to_string(shape));
            EXPECT_EQ(Grown(7, 7, 2, shape, Extreme::Maximum, bottomUp), kDrawn[shape]);
            EXPECT_EQ(Grown(7, 7, 2, shape, Extreme::Minimum, bottomUp), kBlack);
        }
        EXPECT_EQ(Grown(7, 7, 3, 0, Extreme::Maximum, bottomUp), kDisc3);
    }
}

// A pixel in a corner takes its value from the quarter of the neighbourhood inside the
// picture; nothing is mirrored in from beyond the edge.
TEST(MaxMinFilter, CornersTakeTheQuarterOfTheNeighbourhoodInside) {
    Pic src(6, 5, true, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            for (int c = 0; c < 3; ++c) src.At(x, y, c) = static_cast<uint8_t>(10 + 40 * y + 7 * x + c);
    Pic out(6, 5);
    // Disc of radius 2 at (0, 0): (0..2, 0), (0..1, 1), (0, 2) for the minimum the
    // corner itself, for the maximum (2, 0), (1, 1) or (0, 2): the largest is (0, 2).
    ASSERT_TRUE(maxmin::Filter(src.In(), out.Out(), 2, 0, Extreme::Maximum));
    EXPECT_EQ(out.At(0, 0, 0), 10 + 80);
    EXPECT_EQ(out.At(5, 4, 1), 10 + 40 * 4 + 35 + 1);  // the top-right corner is the largest of all
    ASSERT_TRUE(maxmin::Filter(src.In(), out.Out(), 2, 0, Extreme::Minimum));
    EXPECT_EQ(out.At(0, 0, 2), 12);
    // Top-right corner under the minimum: (3..5, 4), (4..5, 3), (5, 2); the smallest is (3, 4) or (5, 2).
    EXPECT_EQ(out.At(5, 4, 0), std::min(10 + 160 + 21, 10 + 80 + 35));
    // Radius 1, the square: the 3 x 3 filter, of which a corner sees four pixels.
    ASSERT_TRUE(maxmin::Filter(src.In(), out.Out(), 1, 1, Extreme::Maximum));
    EXPECT_EQ(out.At(0, 0, 0), 10 + 40 + 7);
    EXPECT_EQ(out.At(2, 2, 0), 10 + 120 + 21);
}

// The radii no dialog gives: 0 keeps the picture, a negative one leaves the
// neighbourhood empty, and one far larger than the picture covers all of it.
TEST(MaxMinFilter, RadiusZeroNegativeAndHuge) {
    const Pic src = Seeded(9, 7, 5);
    for (int shape = 0; shape < 9; ++shape) {
        SCOPED_TRACE(shape);
        Pic out(9, 7);
        ASSERT_TRUE(maxmin::Filter(src.In(), out.Out(), 0, shape, Extreme::Maximum));
        EXPECT_EQ(FirstDifference(src, out), "");
        ASSERT_TRUE(maxmin::Filter(src.In(), out.Out(), -3, shape, Extreme::Minimum));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) EXPECT_EQ(out.At(x, y, 1), 255);
        ASSERT_TRUE(maxmin::Filter(src.In(), out.Out(), -1, shape, Extreme::Maximum));
        EXPECT_EQ(out.At(4, 3, 2), 0);
        for (int huge : {1000, 2147483647}) {
            ASSERT_TRUE(maxmin::Filter(src.In(), out.Out(), huge, shape, Extreme::Maximum));
            EXPECT_EQ(FirstDifference(Reference(src, 16, shape, Extreme::Maximum), out), "") << huge;
        }
    }
}

TEST(MaxMinFilter, AShapeOutsideTheNineWritesNothing) {
    const Pic src = Seeded(8, 6, 9);
    for (int shape : {-1, 9, 1000}) {
        Pic out(8, 6, true, 0x5A);
        int steps = 0;
        auto count = [&](int step) { steps += step; };
        EXPECT_FALSE(maxmin::Filter(src.In(), out.Out(), 3, shape, Extreme::Maximum, count));
        EXPECT_EQ(FirstDifference(Pic(8, 6, true, 0x5A), out), "");
        EXPECT_EQ(steps, 0);
    }
}

// The members: base to current, one step per row; a shape they do not know leaves an
// existing current buffer as it was and makes a missing one zero-filled.
TEST(MaxMinMembers, RunTheKernelFromBaseToCurrentAndKeepUnknownShapesQuiet) {
    RecordingHost host;
    auto im = SeededImage(23, 17, 4);
    im->currentPixels = NewSeededBuffer(*im, 6);
    im->FilterMin(4, 8);
    EXPECT_EQ(host.pos, 17);
    Pic base(23, 17);
    std::memcpy(base.bytes.data(), im->basePixels, base.bytes.size());
    Pic got(23, 17);
    std::memcpy(got.bytes.data(), im->currentPixels, got.bytes.size());
    EXPECT_EQ(FirstDifference(Reference(base, 4, 8, Extreme::Minimum), got), "");

    const std::vector<uint8_t> before(im->currentPixels, im->currentPixels + im->BufferSize());
    im->FilterMax(4, 9);
    im->FilterMin(4, -1);
    EXPECT_EQ(std::vector<uint8_t>(im->currentPixels, im->currentPixels + im->BufferSize()), before);

    auto bare = SeededImage(5, 4, 2);
    bare->FilterMax(2, 12);
    ASSERT_NE(bare->currentPixels, nullptr);
    EXPECT_TRUE(std::all_of(bare->currentPixels, bare->currentPixels + bare->BufferSize(),
                            [](uint8_t b) { return b == 0; }));
}

}  // namespace
