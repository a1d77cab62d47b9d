// Glass cells and square pyramids against plain loops written here from the effects'
// definitions (per pixel, the point-in-polygon test, a library sort), byte for byte:
// sizes where the cells meet the edges, odd sides that leave slivers, pictures smaller
// than a cell, both row orders, one and several threads. Then what a user sees: flat
// pictures stay flat, every pyramid face hands back exactly what it took, the apex at
// the ends of its range, the progress bands, the members' odd arguments, and the
// counting sort against a library sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "effects/Parallel.h"
#include "effects/mosaic/GlassKernels.h"
#include "effects/mosaic/PolygonCells.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;
using mosaic::GlassShape;
using mosaic::InPolygon;
using mosaic::Point;

namespace {

Pic Uniform(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
    Pic p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.At(x, y, 0) = b, p.At(x, y, 1) = g, p.At(x, y, 2) = r;
    return p;
}

bool IsFlat(const Pic& p, uint8_t b, uint8_t g, uint8_t r) {
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.At(x, y, 0) != b || p.At(x, y, 1) != g || p.At(x, y, 2) != r) return false;
    return true;
}

const char* Name(GlassShape s) {
    return s == GlassShape::Triangles ? "triangles" : s == GlassShape::Diamonds ? "diamonds" : "hexagons";
}

// ---- the plain loops ----

// The glass: anchors, sample rows, cells and write rows as the effect defines them; the
// pools start at zero and keep whatever a cell does not fill.
Pic ReferenceGlass(const Pic& src, const Pic& start, GlassShape shape, int a, int b, std::vector<int>& steps) {
    Pic dst = start;
    const int a2 = a / 2, b2 = b / 2, b3 = b / 3, b23 = (2 * b) / 3;
    long long yFirst = 0, yStep = b, d0 = 0, d1 = b, rows = b, S = 2LL * a * b;
    if (shape == GlassShape::Diamonds) yFirst = -b, d0 = -2 * b, d1 = 0, rows = b + b2, S = 4LL * a * b;
    if (shape == GlassShape::Hexagons) yFirst = -b3, yStep = (4 * b) / 3 - 1, d0 = -b, d1 = b, rows = b + b23, S = 4LL * a * b;
    std::vector<uint8_t> pool[3];
    for (auto& p : pool) p.assign(size_t(S), 0);
    for (long long y0 = yFirst; y0 < src.h + b; y0 += yStep) {
        steps.push_back(b);
        for (long long x0 = 0; x0 < src.w + a; x0 += a) {
            long long k = 0;
            for (long long dy = d0; dy < d1; ++dy)
                for (long long dx = -a; dx < a; ++dx, ++k) {
                    const long long cand[4][2] = {
                        {x0 + dx, y0 + dy}, {x0 - dx, y0 - dy}, {x0 - dx, y0 + dy}, {x0 + dx, y0 - dy}};
                    for (auto& c : cand)
                        if (src.Inside(c[0], c[1])) {
                            for (int ch = 0; ch < 3; ++ch) pool[ch][size_t(k)] = src.At(int(c[0]), int(c[1]), ch);
                            break;
                        }
                }
            for (auto& p : pool) std::sort(p.begin(), p.end());
            const int X = int(x0), Y = int(y0);
            std::vector<Point> c1, c2;
            if (shape == GlassShape::Triangles) {
                c1 = {{X, Y}, {X + a, Y}, {X + a2, Y + b}};
                c2 = {{X, Y}, {X + a2, Y + b}, {X - a2, Y + b}};
            } else if (shape == GlassShape::Diamonds) {
                c1 = {{X + a2, Y}, {X + a, Y + b2}, {X + a2, Y + b}, {X, Y + b2}};
                c2 = {{X, Y + b2}, {X + a2, Y + b}, {X, Y + b + b2}, {X - a2, Y + b}};
            } else {
                c1 = {{X + a2, Y}, {X + a, Y + b3}, {X + a, Y + b23}, {X + a2, Y + b}, {X, Y + b23}, {X, Y + b3}};
                for (Point p : c1) c2.push_back({p.x - a2, p.y + b23});
            }
            for (long long y = y0; y < y0 + rows; ++y)
                for (long long x = x0 - a; x < x0 + a; ++x) {
                    const long long kk = (y - y0) * 2 * a + (x - x0 + a);
                    if (!dst.Inside(x, y)) continue;
                    long long slot = -1;
                    if (InPolygon(c1, x, y))
                        slot = kk;
                    else if (InPolygon(c2, x, y))
                        slot = S - 1 - kk;
                    if (slot >= 0)
                        for (int ch = 0; ch < 3; ++ch) dst.At(int(x), int(y), ch) = pool[ch][size_t(slot)];
                }
        }
    }
    return dst;
}

// The pyramids: twelve pools of a x b filled with 255 per block, the faces tried in the
// order 1, 4, 2, 3 while sampling, a library sort over whole pools, pass 1 upward over
// the lower faces, pass 2 downward over the upper faces, each pixel dealt from the face
// it was sampled for.
Pic ReferencePyramids(const Pic& src, const Pic& start, int a, int b, int c, int d, std::vector<int>& steps) {
    Pic dst = start;
    const int a2 = a / 2, b2 = b / 2;
    std::vector<uint8_t> pool[4][3];
    for (int y0 = -b; y0 < src.h; y0 += b2) {
        steps.push_back(b2);
        const int p = (y0 / (-b2)) % 2;
        for (int x0 = p * a2 - a; x0 < src.w; x0 += a) {
            const Point P{x0 + c, y0 + d};
            const std::vector<Point> face[4] = {{{x0 + a2, y0}, {x0 + a, y0 + b2}, P},
                                                {{x0 + a, y0 + b2}, {x0 + a2, y0 + b}, P},
                                                {{x0 + a2, y0 + b}, {x0, y0 + b2}, P},
                                                {{x0, y0 + b2}, {x0 + a2, y0}, P}};
            auto sampledFor = [&](int x, int y) {
                for (int f : {0, 3, 1, 2})
                    if (InPolygon(face[f], x, y)) return f;
                return -1;
            };
            int count[4] = {0, 0, 0, 0};
            for (auto& set : pool)
                for (auto& q : set) q.assign(size_t(a) * b, 255);
            for (int y = y0; y < y0 + b; ++y)
                for (int x = x0; x < x0 + a; ++x) {
                    if (!src.Inside(x, y)) continue;
                    const int f = sampledFor(x, y);
                    if (f < 0) continue;
                    for (int ch = 0; ch < 3; ++ch) pool[f][ch][size_t(count[f])] = src.At(x, y, ch);
                    ++count[f];
                }
            for (auto& set : pool)
                for (auto& q : set) std::sort(q.begin(), q.end());
            std::fill(count, count + 4, 0);
            auto deal = [&](int x, int y, int f) {
                for (int ch = 0; ch < 3; ++ch) dst.At(x, y, ch) = pool[f][ch][size_t(count[f])];
                ++count[f];
            };
            for (int y = y0; y < y0 + b; ++y)
                for (int x = x0; x < x0 + a; ++x) {
                    if (!src.Inside(x, y)) continue;
                    const int f = sampledFor(x, y);
                    if (f == 0 || f == 3) deal(x, y, f);
                }
            for (int y = y0 + b - 1; y >= y0; --y)
                for (int x = x0; x < x0 + a; ++x) {
                    if (!src.Inside(x, y)) continue;
                    const int f = sampledFor(x, y);
                    if (f == 1 || f == 2) deal(x, y, f);
                }
        }
    }
    return dst;
}

// ---- the glass ----

struct GlassCase {
    int w, h, a, b;
};

// The dialog's ends (3 and 30), odd widths (slivers), lengths whose hexagon bands
// overlap (11, 30), pictures narrower or lower than a cell, a 1 x 1 picture, more
// bands than one parallel group holds.
const GlassCase kGlassCases[] = {
    {1, 1, 3, 3},    {5, 4, 3, 3},    {23, 17, 3, 3},  {40, 33, 10, 10}, {41, 37, 7, 11}, {37, 29, 30, 30},
    {64, 70, 30, 3}, {33, 61, 4, 30}, {50, 45, 9, 12}, {12, 90, 5, 8},   {90, 12, 6, 2}, {20, 130, 4, 3},
};

TEST(GlassEffect, EveryShapeMatchesThePlainLoops) {
    uint32_t seed = 1;
    for (const GlassCase& c : kGlassCases)
        for (GlassShape shape : {GlassShape::Triangles, GlassShape::Diamonds, GlassShape::Hexagons})
            for (bool up : {true, false}) {
                SCOPED_TRACE(std::string(Name(shape)) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) + " a " +
                             std::to_string(c.a) + " b " + std::to_string(c.b) + (up ? " up" : " down"));
                const Pic src = Seeded(c.w, c.h, ++seed, up);
                const Pic start = Seeded(c.w, c.h, ++seed, up);
                std::vector<int> wantSteps;
                const Pic want = ReferenceGlass(src, start, shape, c.a, c.b, wantSteps);
                for (int threads : kThreads) {
                    ThreadScope scope(threads);
                    Pic got = start;
                    std::vector<int> steps;
                    auto record = [&](int step) { steps.push_back(step); };
                    mosaic::Glass(src.In(), got.Out(), shape, c.a, c.b, record);
                    ASSERT_EQ(FirstDifference(want, got), "") << threads << " threads";
                    EXPECT_EQ(steps, wantSteps);
                    EXPECT_EQ(mosaic::GlassSteps(shape, c.h, c.a, c.b), int64_t(wantSteps.size()) * c.b);
                }
            }
}

// Every cell deals its sorted pool back in scan order, so a flat picture stays flat
// wherever the pools hold only its value: everywhere for the triangles, above the first
// band for the diamonds and hexagons, whose first band has sample rows no candidate
// reaches. Those slots keep the zeros a call starts from, and the bottom cells show
// them, as the stale values the effect describes there.
TEST(GlassEffect, AFlatPictureStaysFlatAboveTheFirstBand) {
    for (GlassShape shape : {GlassShape::Triangles, GlassShape::Diamonds, GlassShape::Hexagons})
        for (const GlassCase& c : {GlassCase{40, 33, 10, 10}, GlassCase{61, 47, 3, 3}, GlassCase{90, 80, 30, 30},
                                   GlassCase{41, 37, 7, 11}}) {
            SCOPED_TRACE(std::string(Name(shape)) + " a " + std::to_string(c.a) + " b " + std::to_string(c.b));
            const Pic src = Uniform(c.w, c.h, 30, 140, 250);
            Pic got = src;
            mosaic::Glass(src.In(), got.Out(), shape, c.a, c.b);
            // The rows the first band writes.
            const int firstBand = shape == GlassShape::Triangles ? 0
                                  : shape == GlassShape::Diamonds
                                      ? c.b / 2
                                      : -(c.b / 3) + c.b + (2 * c.b) / 3;
            bool flat = true, zeroBelow = false;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    const bool same = got.At(x, y, 0) == 30 && got.At(x, y, 1) == 140 && got.At(x, y, 2) == 250;
                    if (y >= firstBand) flat = flat && same;
                    zeroBelow = zeroBelow || (y < firstBand && got.At(x, y, 2) == 0);
                }
            EXPECT_TRUE(flat);
            if (shape != GlassShape::Triangles && c.b > 3) {
                EXPECT_TRUE(zeroBelow);
            }
        }
}

// Inside the picture one triangle pair shows a ramp: the standing triangle's values
// rise from its base, the hanging one's fall towards its tip.
TEST(GlassEffect, TrianglesRampInOppositeDirections) {
    const Pic src = Seeded(60, 40, 9);
    Pic got = src;
    mosaic::Glass(src.In(), got.Out(), GlassShape::Triangles, 10, 10);
    // Anchor (20, 10): C1 column 25 rises upward, C2 at column 20 falls upward.
    for (int y = 11; y < 18; ++y) {
        EXPECT_LE(got.At(25, y, 0), got.At(25, y + 1, 0)) << y;
        EXPECT_GE(got.At(20, y + 1, 1), got.At(20, y + 2, 1)) << y;
    }
}

// ---- the pyramids ----

struct PyramidCase {
    int w, h, a, b, c, d;
};

// The start (40 x 40, apex centred), both ends of the apex ranges, the smallest block
// (4 x 4, apex 1..3), unequal sides, pictures smaller than a block; then sides and
// apexes no dialog gives: odd sides (overlapping blocks) and apexes outside the block.
const PyramidCase kPyramidCases[] = {
    {100, 90, 40, 40, 20, 20}, {100, 90, 40, 40, 10, 10}, {100, 90, 40, 40, 30, 30}, {100, 90, 40, 40, 10, 30},
    {37, 29, 4, 4, 1, 1},      {37, 29, 4, 4, 3, 3},      {37, 29, 4, 4, 2, 2},      {61, 47, 12, 20, 3, 15},
    {61, 47, 200, 200, 150, 50}, {3, 2, 8, 8, 4, 4},      {1, 1, 4, 4, 2, 2},
    {45, 33, 7, 9, 3, 4},      {45, 33, 8, 8, 0, 0},      {45, 33, 8, 8, 9, -3},     {45, 33, 10, 6, 30, 12},
};

TEST(SquarePyramids, MatchThePlainLoopsAtEveryThreadCount) {
    uint32_t seed = 500;
    for (const PyramidCase& c : kPyramidCases)
        for (bool up : {true, false}) {
            const Pic src = Seeded(c.w, c.h, ++seed, up);
            const Pic start = Seeded(c.w, c.h, ++seed, up);
            std::vector<int> wantSteps;
            const Pic want = ReferencePyramids(src, start, c.a, c.b, c.c, c.d, wantSteps);
            for (int threads : kThreads) {
                SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " block " + std::to_string(c.a) + "x" +
                             std::to_string(c.b) + " apex " + std::to_string(c.c) + "," + std::to_string(c.d) +
                             (up ? " up " : " down ") + std::to_string(threads) + " threads");
                ThreadScope scope(threads);
                Pic got = start;
                std::vector<int> steps;
                auto record = [&](int step) { steps.push_back(step); };
                mosaic::Pyramids(src.In(), got.Out(), c.a, c.b, c.c, c.d, record);
                ASSERT_EQ(FirstDifference(want, got), "");
                EXPECT_EQ(steps, wantSteps);
                EXPECT_EQ(mosaic::PyramidSteps(c.h, c.b), int64_t(wantSteps.size()) * (c.b / 2));
            }
        }
}

// In every block wholly inside the picture each face gives back exactly the values it
// took, channel by channel: the apex at the start, at both ends of its range and off
// centre.
TEST(SquarePyramids, EveryFaceDealsExactlyItsSamples) {
    const int a = 24, b = 16;
    const Pic src = Seeded(150, 110, 77);
    for (auto [c, d] : {std::pair{12, 8}, std::pair{6, 4}, std::pair{18, 12}, std::pair{6, 12}, std::pair{17, 5}}) {
        SCOPED_TRACE(std::to_string(c) + "," + std::to_string(d));
        Pic got = src;
        mosaic::Pyramids(src.In(), got.Out(), a, b, c, d);
        int blocks = 0;
        for (int y0 = -b; y0 < src.h; y0 += b / 2)
            for (int x0 = ((y0 / (-b / 2)) % 2) * (a / 2) - a; x0 < src.w; x0 += a) {
                if (x0 < 0 || y0 < 0 || x0 + a > src.w || y0 + b > src.h) continue;
                ++blocks;
                const Point P{x0 + c, y0 + d};
                const std::vector<Point> face[4] = {{{x0 + a / 2, y0}, {x0 + a, y0 + b / 2}, P},
                                                    {{x0 + a, y0 + b / 2}, {x0 + a / 2, y0 + b}, P},
                                                    {{x0 + a / 2, y0 + b}, {x0, y0 + b / 2}, P},
                                                    {{x0, y0 + b / 2}, {x0 + a / 2, y0}, P}};
                for (int f = 0; f < 4; ++f)
                    for (int ch = 0; ch < 3; ++ch) {
                        std::vector<uint8_t> took, gave;
                        for (int y = y0; y < y0 + b; ++y)
                            for (int x = x0; x < x0 + a; ++x)
                                if (InPolygon(face[f], x, y)) took.push_back(src.At(x, y, ch)), gave.push_back(got.At(x, y, ch));
                        std::sort(took.begin(), took.end());
                        std::sort(gave.begin(), gave.end());
                        ASSERT_EQ(took, gave) << "block " << x0 << "," << y0 << " face " << f + 1;
                    }
            }
        EXPECT_GT(blocks, 10);
    }
}

// Apexes outside the block make faces overlap; a face still deals only values it
// took, never the fill behind its samples: a picture without 255 gains none.
TEST(SquarePyramids, OverlappingFacesNeverDealPastTheirSamples) {
    const Pic src = Seeded(70, 50, 8, true, 0, 128);
    for (auto [c, d] : {std::pair{0, 0}, std::pair{16, 16}, std::pair{-10, 30}, std::pair{40, -5}}) {
        SCOPED_TRACE(std::to_string(c) + "," + std::to_string(d));
        Pic got = src;
        mosaic::Pyramids(src.In(), got.Out(), 16, 16, c, d);
        for (int y = 0; y < src.h; ++y)
            for (int x = 0; x < src.w; ++x)
                for (int ch = 0; ch < 3; ++ch) ASSERT_LT(got.At(x, y, ch), 128) << x << "," << y;
    }
}

// Flat stays flat, with the apex anywhere in its range; at the low end of both ranges
// the lower-left face has no pixels and the others cover the block, at the high end
// the upper-right one.
TEST(SquarePyramids, AFlatPictureStaysFlatWithTheApexAtItsRangeEnds) {
    const Pic src = Uniform(83, 61, 9, 99, 199);
    for (const auto& [a, b, c, d] : {std::array{40, 40, 10, 10}, std::array{40, 40, 30, 30}, std::array{40, 40, 20, 20},
                                     std::array{4, 4, 1, 1}, std::array{4, 4, 3, 3}, std::array{200, 8, 150, 2}}) {
        SCOPED_TRACE(std::to_string(a) + "x" + std::to_string(b) + " apex " + std::to_string(c) + "," + std::to_string(d));
        Pic got = src;
        mosaic::Pyramids(src.In(), got.Out(), a, b, c, d);
        EXPECT_TRUE(IsFlat(got, 9, 99, 199));
    }
    // Apex (10, 10) of a 40 x 40 block lies on its lower-left edge.
    std::vector<Point> lowerLeft = {{0, 20}, {20, 0}, {10, 10}};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_FALSE(InPolygon(lowerLeft, x, y));
}

// The lower faces rise from the bottom corner, the upper faces fall from the top
// corner: with the apex centred, the block's middle column goes up to the apex and
// comes back down.
TEST(SquarePyramids, FacesRampFromTheirCorners) {
    const Pic src = Seeded(80, 80, 31);
    Pic got = src;
    mosaic::Pyramids(src.In(), got.Out(), 40, 40, 20, 20);
    // Block (0, 0) is whole: column 20, rows 1..19 lie in faces 1 or 4 and rows
    // 20..38 in faces 2 or 3.
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_LE(got.At(20, 2, ch), got.At(20, 18, ch));
        EXPECT_LE(got.At(20, 37, ch), got.At(20, 21, ch));
    }
}

// ---- the members ----

TEST(GlassMembers, RunTheKernelsAndIgnoreSizesTheyCannotUse) {
    {
        auto im = SeededImage(34, 25, 5);
        RecordingHost host;
        im->GlassHexagons(7, 11);
        ASSERT_NE(im->currentPixels, nullptr);
        const Pic base = [&] {
            Pic p(34, 25);
            std::memcpy(p.bytes.data(), im->basePixels, im->BufferSize());
            return p;
        }();
        std::vector<int> steps;
        const Pic want = ReferenceGlass(base, Pic(34, 25, true, 0), GlassShape::Hexagons, 7, 11, steps);
        Pic got(34, 25);
        std::memcpy(got.bytes.data(), im->currentPixels, im->BufferSize());
        EXPECT_EQ(FirstDifference(want, got), "");
        EXPECT_EQ(host.pos, mosaic::GlassSteps(GlassShape::Hexagons, 25, 7, 11));
    }
    {
        auto im = SeededImage(34, 25, 6);
        RecordingHost host;
        im->GlassPyramids(8, 12, 3, 5);
        ASSERT_NE(im->currentPixels, nullptr);
        EXPECT_EQ(host.pos, mosaic::PyramidSteps(25, 12));
    }
    // Sizes that would loop forever or allocate absurdly, apexes beyond any block.
    for (auto [a, b] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-3, 5}, std::pair{INT_MAX, INT_MAX},
                        std::pair{5, INT_MIN}}) {
        SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
        RecordingHost host;
        auto none = SeededImage(9, 7, 5);
        none->GlassTriangles(a, b);
        none->GlassDiamonds(a, b);
        none->GlassHexagons(a, b);
        none->GlassPyramids(a, b, 1, 1);
        EXPECT_EQ(none->currentPixels, nullptr);
        EXPECT_EQ(host.pos, 0);
    }
    RecordingHost host;
    auto none = SeededImage(9, 7, 5);
    none->GlassHexagons(5, 1);    // a band pitch of 0
    none->GlassPyramids(4, 1, 1, 1);  // a band pitch of 0
    none->GlassPyramids(4, 4, INT_MAX, 1);
    none->GlassPyramids(4, 4, 1, INT_MIN);
    EXPECT_EQ(none->currentPixels, nullptr);
    // One pixel high blocks are refused, two are not.
    EXPECT_FALSE(mosaic::PyramidsUsable(4, 1, 1, 1));
    EXPECT_TRUE(mosaic::PyramidsUsable(1, 2, 0, 0));
    EXPECT_TRUE(mosaic::GlassUsable(GlassShape::Hexagons, 1, 2));
}

// ---- the sort ----

TEST(SortPool, GivesTheBytesOfALibrarySort) {
    EffectRandom random(3);
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(23), size_t(24), size_t(25), size_t(255), size_t(40000)})
        for (int kind = 0; kind < 4; ++kind) {
            std::vector<uint8_t> bytes(n);
            for (size_t i = 0; i < n; ++i)
                bytes[i] = kind == 0   ? uint8_t(random.Next())
                           : kind == 1 ? uint8_t(255 - i % 256)  // descending runs
                           : kind == 2 ? uint8_t(7)              // one value
                                       : uint8_t(i % 3 == 0 ? 255 : 0);
            std::vector<uint8_t> want = bytes;
            std::sort(want.begin(), want.end());
            mosaic::SortPool(bytes.data(), bytes.size());
            ASSERT_EQ(bytes, want) << n << " kind " << kind;
        }
}

}  // namespace
