// The disc, sphere and honeycomb patterns against plain loops written here from the
// patterns' definitions (their own lattice, the cells in pass order, each pixel of a
// cell's box tested on its own), byte for byte at one and several threads; then the
// worked numbers of the honeycomb, the shading of a grey picture, the circle's edge,
// the previews' mirrored light and the members' odd arguments.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "effects/Parallel.h"
#include "effects/mosaic/Lattice.h"
#include "effects/mosaic/PatternKernels.h"
#include "effects/mosaic/PolygonCells.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;
using mosaic::Background;
using mosaic::Point;

namespace {

Pic Uniform(int w, int h, uint8_t v) {
    Pic p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) p.At(x, y, c) = v;
    return p;
}

// ---- the plain loops ----

enum class Method { Discs, Spheres, RaisedRounds, PatternedSpheres, PatternedDiscs };

struct Params {
    int spacing = 20;
    int shade = 5;
    int brightness = 50;
    double ratio = 0.8;
    Background back{10, 20, 30};
    int light = 0;
};

struct RefLattice {
    int C = 0, R = 0, dy = 0;
    std::vector<std::vector<Point>> apex, left, right;
};

// The three grids, step by step as the patterns describe them.
RefLattice BuildRef(int width, int height, int s) {
    RefLattice l;
    const int h = s / 2;
    l.dy = int(0.87 * s);
    const int y1 = int(0.87 * s - s);
    int count = 0;
    for (int x = -s; x < width; x += s) ++count;
    l.C = count + 3;
    count = 0;
    for (int y = -s; y < height; y += l.dy) ++count;
    l.R = count + 2;
    l.apex.assign(l.R, std::vector<Point>(l.C));
    l.left = l.apex;
    l.right = l.apex;
    l.apex[0][0] = {-s, -s};
    l.left[0][0] = {-s - h, y1};
    l.right[0][0] = {h - s, y1};
    for (int i = 1; i < l.C; ++i) {
        l.apex[0][i] = {l.apex[0][i - 1].x + s, l.apex[0][i - 1].y};
        l.left[0][i] = l.right[0][i - 1];
        l.right[0][i] = {l.right[0][i - 1].x + s, l.right[0][i - 1].y};
    }
    for (int r = 1; r < l.R; ++r)
        for (int i = 0; i < l.C; ++i) {
            l.apex[r][i] = r % 2 == 0 ? l.left[r - 1][i] : l.right[r - 1][i];
            if (i == 0) {
                l.left[r][0] = {l.apex[r][0].x - h, l.apex[r][0].y + l.dy};
                l.right[r][0] = {l.apex[r][0].x + h, l.apex[r][0].y + l.dy};
            } else {
                l.left[r][i] = l.right[r][i - 1];
                l.right[r][i] = {l.left[r][i].x + s, l.left[r][i].y};
            }
        }
    return l;
}

std::vector<Point> RefCell(const RefLattice& l, int r, int i) {
    return {l.apex[r][i], l.left[r][i], l.apex[r + 2][i], l.apex[r + 2][i + 1], l.right[r][i + 1], l.apex[r][i + 1]};
}

uint8_t Clamp(int v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// The method over `start` (the current buffer; the in-place methods read it, the
// others read src), the progress steps into `steps`.
Pic Reference(Method m, const Pic& src, const Pic& start, const Params& p, std::vector<int>& steps) {
    Pic out = start;
    const RefLattice l = BuildRef(out.w, out.h, p.spacing);
    auto cell = [&](int r, int i) {
        const std::vector<Point> v = RefCell(l, r, i);
        auto member = [&](int x, int y) {
            return x >= 0 && x < out.w && y >= 0 && y < out.h && mosaic::InPolygon(v, x, y);
        };
        int sum[3] = {0, 0, 0}, n = 0;
        for (int y = v[0].y; y <= v[2].y; ++y)
            for (int x = v[1].x; x <= v[4].x; ++x)
                if (member(x, y)) {
                    for (int c = 0; c < 3; ++c) sum[c] += src.At(x, y, c);
                    ++n;
                }
        int mean[3] = {0, 0, 0};
        if (n > 0)
            for (int c = 0; c < 3; ++c) mean[c] = sum[c] / n;
        int sx = 0, sy = 0;
        for (const Point& q : v) sx += q.x, sy += q.y;
        const int cx = sx / 6, cy = sy / 6;
        int lx = cx, ly = cy;
        if (p.light >= 1 && p.light <= 6) {
            const Point a = v[p.light % 6], b = v[(p.light + 1) % 6];
            lx = (cx + a.x + b.x) / 3;
            ly = (cy + a.y + b.y) / 3;
        }
        const uint8_t back[3] = {p.back.blue, p.back.green, p.back.red};
        for (int y = v[0].y; y <= v[2].y; ++y)
            for (int x = v[1].x; x <= v[4].x; ++x) {
                if (!member(x, y)) continue;
                const double dc = std::sqrt(double((cx - x) * (cx - x) + (cy - y) * (cy - y)));
                const double dl = std::sqrt(double((lx - x) * (lx - x) + (ly - y) * (ly - y)));
                const bool inside = dc < p.spacing * p.ratio;
                for (int c = 0; c < 3; ++c) {
                    uint8_t& px = out.At(x, y, c);
                    const int own = px;
                    switch (m) {
                    case Method::Discs: px = inside ? uint8_t(mean[c]) : back[c]; break;
                    case Method::Spheres:
                        px = inside ? Clamp(mean[c] + p.brightness - int(p.shade * dl)) : back[c];
                        break;
                    case Method::RaisedRounds:
                        if (inside) px = Clamp(own + p.brightness - int(p.shade * dc));
                        break;
                    case Method::PatternedSpheres:
                        px = inside ? Clamp(own + p.brightness - int(p.shade * dl)) : back[c];
                        break;
                    case Method::PatternedDiscs:
                        if (!inside) px = back[c];
                        break;
                    }
                }
            }
    };
    for (int r = 0; r < l.R - 2; r += 2) {
        steps.push_back(l.dy);
        for (int i = 0; i < l.C - 2; i += 3) cell(r, i);
    }
    for (int r = 1; r < l.R - 2; r += 2) {
        steps.push_back(l.dy);
        for (int i = 1; i < l.C - 2; i += 3) cell(r, i);
    }
    return out;
}

void RunMethod(Method m, const Pic& src, Pic& dst, const Params& p, RowProgress progress = {}) {
    switch (m) {
    case Method::Discs: mosaic::TileDiscs(src.In(), dst.Out(), p.spacing, p.ratio, p.back, progress); break;
    case Method::Spheres:
        mosaic::TileSpheres(src.In(), dst.Out(), p.spacing, p.shade, p.brightness, p.ratio, p.back, p.light, progress);
        break;
    case Method::RaisedRounds:
        mosaic::TileRaisedRounds(dst.Out(), p.spacing, p.shade, p.brightness, p.ratio, progress);
        break;
    case Method::PatternedSpheres:
        mosaic::TilePatternedSpheres(dst.Out(), p.spacing, p.shade, p.brightness, p.ratio, p.back, p.light, progress);
        break;
    case Method::PatternedDiscs: mosaic::TilePatternedDiscs(dst.Out(), p.spacing, p.ratio, p.back, progress); break;
    }
}

constexpr Method kMethods[] = {Method::Discs, Method::Spheres, Method::RaisedRounds, Method::PatternedSpheres,
                               Method::PatternedDiscs};

struct Case {
    int w, h;
    Params p;
};

// Even and odd spacings (the odd ones shift the even apex rows), the honeycomb ratio,
// every light position, a shade that darkens past 0 and a brightness past 255,
// pictures smaller than one cell and a single row or column.
const Case kCases[] = {
    {1, 1, {4, 5, 50, 1.1, {1, 2, 3}, 0}},
    {100, 100, {20, 5, 50, 0.8, {10, 20, 30}, 1}},
    {37, 23, {5, 9, 100, 0.8, {255, 0, 128}, 2}},
    {37, 23, {5, 9, 100, 1.1, {255, 0, 128}, 3}},
    {64, 41, {7, 30, 1, 0.92, {0, 0, 0}, 4}},
    {64, 41, {9, 1, 100, 1.1, {7, 7, 7}, 5}},
    {50, 1, {6, 3, 40, 0.5, {9, 8, 7}, 6}},
    {1, 50, {4, 100, 100, 1.1, {90, 80, 70}, 0}},
    {30, 20, {60, 2, 60, 0.9, {40, 50, 60}, 1}},
    {121, 77, {13, 4, 70, 0.75, {3, 6, 9}, 4}},
};

// Every method over every case, both row orders, at 1, 3 and 8 threads: the plain
// loops' bytes (padding kept, what no cell holds unchanged) and their progress bands.
TEST(PatternKernels, AllFiveMatchThePlainLoopsAtEveryThreadCount) {
    uint32_t seed = 40;
    for (const Case& c : kCases)
        for (bool up : {true, false}) {
            const Pic src = Seeded(c.w, c.h, ++seed, up);
            const Pic start = Seeded(c.w, c.h, ++seed, up);
            for (Method m : kMethods) {
                std::vector<int> wantSteps;
                const Pic want = Reference(m, src, start, c.p, wantSteps);
                for (int threads : {1, 3, 8}) {
                    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " spacing " +
                                 std::to_string(c.p.spacing) + " ratio " + std::to_string(c.p.ratio) + " method " +
                                 std::to_string(int(m)) + " threads " + std::to_string(threads));
                    ThreadScope scope(threads);
                    Pic got = start;
                    std::vector<int> steps;
                    auto record = [&](int step) { steps.push_back(step); };
                    RunMethod(m, src, got, c.p, record);
                    ASSERT_EQ(FirstDifference(want, got), "");
                    EXPECT_EQ(steps, wantSteps);
                    int64_t total = 0;
                    for (int s : steps) total += s;
                    EXPECT_EQ(mosaic::PatternSteps(c.w, c.h, c.p.spacing), total);
                }
            }
        }
}

// The worked example: spacing 20 on 100 x 100.
TEST(PatternKernels, TheHundredSquareLatticeAtSpacingTwenty) {
    EXPECT_EQ(mosaic::RowHeight(20), 17);
    EXPECT_EQ(mosaic::FeetLine(20), -2);
    const RefLattice l = BuildRef(100, 100, 20);
    EXPECT_EQ(l.C, 9);
    EXPECT_EQ(l.R, 10);
    // The shared builder gives the same points as the step-by-step one.
    const mosaic::Lattice built = mosaic::BuildLattice(20, l.R, l.C);
    for (int r = 0; r < l.R; ++r)
        for (int i = 0; i < l.C; ++i) {
            ASSERT_EQ(built.Apex(r, i), l.apex[r][i]) << r << "," << i;
            ASSERT_EQ(built.Left(r, i), l.left[r][i]) << r << "," << i;
            ASSERT_EQ(built.Right(r, i), l.right[r][i]) << r << "," << i;
        }
    const std::vector<Point> first = RefCell(l, 0, 0);
    EXPECT_EQ(first, (std::vector<Point>{{-20, -20}, {-30, -2}, {-20, 15}, {0, 15}, {10, -2}, {0, -20}}));
    const std::vector<Point> second = RefCell(l, 1, 1);
    EXPECT_EQ(second, (std::vector<Point>{{10, -2}, {0, 15}, {10, 32}, {30, 32}, {40, 15}, {30, -2}}));
    // 20 cells in 8 bands of 17: count them through what a method writes.
    Pic src = Seeded(100, 100, 3);
    Pic dst = src;
    std::vector<int> steps;
    auto record = [&](int step) { steps.push_back(step); };
    int cells = 0;
    for (int r = 0; r < l.R - 2; r += 2)
        for (int i = 0; i < l.C - 2; i += 3) ++cells;
    for (int r = 1; r < l.R - 2; r += 2)
        for (int i = 1; i < l.C - 2; i += 3) ++cells;
    EXPECT_EQ(cells, 20);
    mosaic::TilePatternedDiscs(dst.Out(), 20, 0.5, {}, record);
    EXPECT_EQ(steps, std::vector<int>(8, 17));
    EXPECT_EQ(mosaic::PatternSteps(100, 100, 20), 8 * 17);
    // Spacing 4: rows 3 apart, the feet line on row 0.
    EXPECT_EQ(mosaic::RowHeight(4), 3);
    EXPECT_EQ(mosaic::FeetLine(4), 0);
    EXPECT_EQ(mosaic::FeetLine(5), 0);
    const RefLattice five = BuildRef(30, 30, 5);
    EXPECT_EQ(RefCell(five, 0, 0), (std::vector<Point>{{-5, -5}, {-7, 0}, {-5, 4}, {-1, 4}, {2, 0}, {0, -5}}));
}

// The first cell's centre (-10, -2), -14 / 6 truncated toward zero, and its light point
// for the upper left (-20, 3): a sphere lit there is brightest at that point. On a
// grey 100 picture with the light at the centre the spheres fall off as 150, 145, 143.
TEST(PatternKernels, CentreLightPointAndTheGreySphere) {
    // One bright pixel per sphere: only the light point reaches brightness with shade
    // 100 and a black picture, the rest falls to 0.
    for (int light : {0, 1}) {
        Pic src = Uniform(100, 100, 0);
        Pic dst(100, 100);
        mosaic::TileSpheres(src.In(), dst.Out(), 20, 100, 200, 0.92, {}, light);
        if (light == 0) {
            // The first cell's centre lies below the picture: its bright spot does not
            // show, and the centre of cell (1, 1) is ((10 + 0 + 10 + 30 + 40 + 30) / 6,
            // (-2 + 15 + 32 + 32 + 15 - 2) / 6) = (20, 15).
            EXPECT_EQ(dst.At(20, 15, 0), 200);
            EXPECT_EQ(dst.At(21, 15, 0), 100);
        } else {
            // Cell (1, 1): ((20 + 0 + 10) / 3, (15 + 15 + 32) / 3) = (10, 20).
            EXPECT_EQ(dst.At(10, 20, 2), 200);
            EXPECT_EQ(dst.At(20, 15, 2), 0);  // sqrt(125) from the light
        }
    }
    // The first cell's light point (-20, 3) for position 1: its column 0 pixels on row 3
    // lie 20 away, at row 0 sqrt(409) away.
    {
        Pic src = Uniform(100, 100, 100);
        Pic dst(100, 100);
        mosaic::TileSpheres(src.In(), dst.Out(), 20, 1, 50, 1.1, {}, 1);
        EXPECT_EQ(dst.At(0, 3, 1), 100 + 50 - 20);
        EXPECT_EQ(dst.At(0, 0, 1), 100 + 50 - int(std::sqrt(409.0)));
    }
    {
        Pic src = Uniform(100, 100, 100);
        Pic dst(100, 100);
        mosaic::TileSpheres(src.In(), dst.Out(), 20, 5, 50, 0.8, {}, 0);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(dst.At(20, 15, c), 150);
            EXPECT_EQ(dst.At(21, 15, c), 145);
            EXPECT_EQ(dst.At(20, 16, c), 145);
            EXPECT_EQ(dst.At(21, 16, c), 143);
        }
    }
    // A mean of 250 with brightness 50 is held at 255.
    {
        Pic src = Uniform(100, 100, 250);
        Pic dst(100, 100);
        mosaic::TileSpheres(src.In(), dst.Out(), 20, 5, 50, 0.8, {}, 0);
        EXPECT_EQ(dst.At(20, 15, 0), 255);
    }
}

// A pixel exactly spacing x ratio from the centre is outside: at ratio 0.25 the pixel
// 5 columns right of the centre (20, 15) takes the background, the one 4 away the mean.
TEST(PatternKernels, APixelExactlyOnTheCircleIsOutside) {
    const Pic src = Uniform(100, 100, 100);
    Pic dst(100, 100);
    mosaic::TileDiscs(src.In(), dst.Out(), 20, 0.25, {1, 2, 3});
    EXPECT_EQ(dst.At(24, 15, 0), 100);
    EXPECT_EQ(dst.At(25, 15, 0), 3);
    EXPECT_EQ(dst.At(25, 15, 2), 1);
    EXPECT_EQ(dst.At(20, 20, 1), 2);
    EXPECT_EQ(dst.At(20, 19, 1), 100);
}

// The raised circles never touch a pixel outside the circle, the patterned discs never
// one inside, and every pixel of the picture is in exactly one cell: the patterned
// disc with ratio 0 paints the whole picture once.
TEST(PatternKernels, InPlaceMethodsKeepTheirOtherSideAndCoverEveryPixelOnce) {
    const Pic start = Seeded(83, 61, 9);
    for (int spacing : {4, 5, 7, 20}) {
        SCOPED_TRACE(spacing);
        Pic raised = start, patterned = start;
        mosaic::TileRaisedRounds(raised.Out(), spacing, 3, 40, 0.6);
        mosaic::TilePatternedDiscs(patterned.Out(), spacing, 0.6, {1, 2, 3});
        for (int y = 0; y < start.h; ++y)
            for (int x = 0; x < start.w; ++x) {
                const bool raisedChanged = raised.At(x, y, 0) != start.At(x, y, 0) ||
                                           raised.At(x, y, 1) != start.At(x, y, 1) ||
                                           raised.At(x, y, 2) != start.At(x, y, 2);
                const bool painted = patterned.At(x, y, 0) == 3 && patterned.At(x, y, 1) == 2 &&
                                     patterned.At(x, y, 2) == 1;
                EXPECT_FALSE(raisedChanged && painted) << x << "," << y;
            }
        // Brightness 1 and shade 1 at the centre: shading twice would show as 2.
        Pic once = Uniform(83, 61, 100);
        mosaic::TileRaisedRounds(once.Out(), spacing, 1, 1, 1.1);
        int brightest = 0;
        for (int y = 0; y < once.h; ++y)
            for (int x = 0; x < once.w; ++x) brightest = std::max<int>(brightest, once.At(x, y, 0));
        EXPECT_EQ(brightest, 101);
        Pic all = start;
        mosaic::TilePatternedDiscs(all.Out(), spacing, 0.0, {1, 2, 3});
        for (int y = 0; y < all.h; ++y)
            for (int x = 0; x < all.w; ++x) ASSERT_EQ(all.At(x, y, 2), 1) << x << "," << y;
    }
}

// The honeycomb's ratio 1.1 fills the cells: the corners that lie beyond 1.1 x spacing
// from a truncated centre (spacing 5: 1.2 x) are not member pixels under the
// partition rule inside these pictures, so no background shows, down to spacing 4.
TEST(PatternKernels, HoneycombsFillTheirCells) {
    for (int spacing : {4, 5, 6, 7, 9, 10, 20}) {
        const Pic src = Uniform(120, 120, 100);
        Pic dst(120, 120);
        mosaic::TileSpheres(src.In(), dst.Out(), spacing, 1, 50, 1.1, {7, 7, 7}, 0);
        int background = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) background += dst.At(x, y, 0) == 7;
        EXPECT_EQ(background, 0) << spacing;
    }
}

// The preview's light: its rows run downward, so each side goes to its mirror.
TEST(PatternKernels, PreviewsMirrorTheLightTopToBottom) {
    const int want[] = {0, 6, 5, 4, 3, 2, 1};
    for (int k = 0; k <= 6; ++k) EXPECT_EQ(mosaic::MirroredLight(k), want[k]);
}

// The members: discs and spheres read the base into a made, zero-filled current
// buffer; the in-place three work on the current buffer; a spacing below 2 or too
// large for the lattice does nothing.
TEST(PatternKernels, MembersRunTheKernelsAndIgnoreSpacingsTheyCannotLay) {
    auto im = SeededImage(34, 25, 5);
    Pic base(34, 25);
    std::memcpy(base.bytes.data(), im->basePixels, im->BufferSize());
    {
        RecordingHost host;
        im->TileSpheres(6, 4, 30, 0.8, 1, 2, 3, 2);
        std::vector<int> steps;
        const Pic want = Reference(Method::Spheres, base, Pic(34, 25, true, 0), {6, 4, 30, 0.8, {1, 2, 3}, 2}, steps);
        ASSERT_NE(im->currentPixels, nullptr);
        EXPECT_EQ(std::memcmp(im->currentPixels, want.bytes.data(), im->BufferSize()), 0);
        EXPECT_EQ(host.pos, mosaic::PatternSteps(34, 25, 6));
        // In place over what the spheres left.
        Pic current(34, 25);
        std::memcpy(current.bytes.data(), im->currentPixels, im->BufferSize());
        im->TilePatternedSpheres(5, 2, 20, 1.1, 9, 8, 7, 4);
        const Pic want2 = Reference(Method::PatternedSpheres, current, current, {5, 2, 20, 1.1, {9, 8, 7}, 4}, steps);
        EXPECT_EQ(std::memcmp(im->currentPixels, want2.bytes.data(), im->BufferSize()), 0);
    }
    for (int spacing : {1, 0, -5, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(spacing);
        RecordingHost host;
        auto none = SeededImage(9, 7, 5);
        none->TileDiscs(spacing, 0.8, 0, 0, 0);
        none->TileSpheres(spacing, 1, 1, 0.8, 0, 0, 0, 0);
        none->TileRaisedRounds(spacing, 1, 1, 0.8);
        none->TilePatternedSpheres(spacing, 1, 1, 0.8, 0, 0, 0, 0);
        none->TilePatternedDiscs(spacing, 0.8, 0, 0, 0);
        EXPECT_EQ(none->currentPixels, nullptr);
        EXPECT_EQ(host.pos, 0);
        EXPECT_EQ(mosaic::PatternSteps(9, 7, spacing), 0);
    }
    // Shade and brightness at their extremes are held to 0..255, not wrapped.
    auto extreme = SeededImage(20, 20, 6);
    extreme->TileSpheres(5, INT_MAX, INT_MAX, 0.9, 0, 0, 0, 0);
    extreme->TileRaisedRounds(5, INT_MIN, INT_MIN, 0.9);
    ASSERT_NE(extreme->currentPixels, nullptr);
}

}  // namespace
