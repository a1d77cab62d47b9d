// Triangle, diamond and hexagon mosaics against plain loops written here from the
// effects' definitions (the lattice built point by point, every pixel of a cell's box
// tested on its own), byte for byte at one and several threads, for both row orders.
// Then the lattice's own numbers, which pixels the cells cover, the progress and the
// members' odd sides.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "effects/Parallel.h"
#include "effects/mosaic/Lattice.h"
#include "effects/mosaic/PolygonCells.h"
#include "effects/mosaic/PolygonKernels.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;
using mosaic::Point;
using mosaic::PolygonShape;

namespace {

// ---- the plain loops ----

struct PlainLattice {
    int rows = 0, columns = 0;
    std::vector<std::vector<Point>> A, L, F;
};

// The three arrays, N rows of V points, each point from the rule of its row.
PlainLattice PlainBuild(int a, int N, int V) {
    PlainLattice t;
    t.rows = N, t.columns = V;
    t.A.assign(N, std::vector<Point>(V));
    t.L = t.A, t.F = t.A;
    const int a2 = a / 2, h = int(a * 0.87), y0 = int(a * 0.87 - a);
    for (int i = 0; i < V; ++i) t.A[0][i] = {-a + i * a, -a};
    t.L[0][0] = {-a - a2, y0};
    t.F[0][0] = {a2 - a, y0};
    for (int i = 1; i < V; ++i) {
        t.L[0][i] = t.F[0][i - 1];
        t.F[0][i] = {t.F[0][i - 1].x + a, y0};
    }
    for (int r = 1; r < N; ++r) {
        for (int i = 0; i < V; ++i) t.A[r][i] = r % 2 == 0 ? t.L[r - 1][i] : t.F[r - 1][i];
        t.L[r][0] = {t.A[r][0].x - a2, t.A[r][0].y + h};
        t.F[r][0] = {t.A[r][0].x + a2, t.A[r][0].y + h};
        for (int i = 1; i < V; ++i) {
            t.L[r][i] = t.F[r][i - 1];
            t.F[r][i] = {t.L[r][i].x + a, t.L[r][i].y};
        }
    }
    return t;
}

// n and m by adding, as the definitions count them.
int PlainColumnSteps(int a, int width) {
    int n = 0;
    for (int s = -a; s < width; s += a) ++n;
    return n;
}
int PlainRowSteps(int a, int height) {
    int m = 0;
    for (int s = -a; s < height; s += int(a * 0.87)) ++m;
    return m < 1 ? 1 : m;
}

// One cell: the mean over its box's member pixels from src, then the same pixels of dst.
void PlainCell(const Pic& src, Pic& dst, std::vector<Point> cell, int x0, int x1, int y0, int y1) {
    long long s[3] = {0, 0, 0}, n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (src.Inside(x, y) && mosaic::InPolygon(cell, x, y)) {
                for (int c = 0; c < 3; ++c) s[c] += src.At(x, y, c);
                ++n;
            }
    if (n == 0) return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (dst.Inside(x, y) && mosaic::InPolygon(cell, x, y))
                for (int c = 0; c < 3; ++c) dst.At(x, y, c) = uint8_t(s[c] / n);
}

// The effect over `start`; steps receives each row's progress.
Pic Plain(const Pic& src, const Pic& start, PolygonShape shape, int a, std::vector<int>* steps = nullptr) {
    Pic dst = start;
    const int h = int(a * 0.87);
    const int V = PlainColumnSteps(a, src.w) + 2, m = PlainRowSteps(a, src.h);
    const PlainLattice t = PlainBuild(a, shape == PolygonShape::Hexagons ? m + 2 : m + 1, V);
    const auto& A = t.A;
    const auto& L = t.L;
    const auto& F = t.F;
    auto row = [&](int r) {
        if (steps) steps->push_back(h);
        if (shape == PolygonShape::Triangles) {
            for (int i = 0; i <= V - 2; ++i) {
                PlainCell(src, dst, {A[r][i], L[r][i], F[r][i]}, L[r][i].x, F[r][i].x, A[r][i].y, L[r][i].y);
                PlainCell(src, dst, {A[r][i], A[r][i + 1], F[r][i]}, A[r][i].x, A[r][i + 1].x, A[r][i].y, F[r][i].y);
            }
        } else if (shape == PolygonShape::Diamonds) {
            for (int i = 0; i <= V - 2; ++i) {
                const Point B = r % 2 == 0 ? L[r + 1][i] : F[r + 1][i];
                PlainCell(src, dst, {A[r][i], L[r][i], B, F[r][i]}, L[r][i].x, F[r][i].x, A[r][i].y, B.y);
            }
        } else {
            for (int i = r % 2 == 0 ? 0 : 1; i < V - 2; i += 3)
                PlainCell(src, dst, {A[r][i], L[r][i], A[r + 2][i], A[r + 2][i + 1], F[r][i + 1], A[r][i + 1]},
                          L[r][i].x, F[r][i + 1].x, A[r][i].y, A[r + 2][i].y);
        }
    };
    if (shape == PolygonShape::Triangles) {
        for (int r = 0; r < m; ++r) row(r);
    } else {
        for (int r = 0; r < m; r += 2) row(r);
        for (int r = 1; r < m; r += 2) row(r);
    }
    return dst;
}

const PolygonShape kShapes[] = {PolygonShape::Triangles, PolygonShape::Diamonds, PolygonShape::Hexagons};

std::string Name(PolygonShape s) {
    return s == PolygonShape::Triangles ? "triangles" : s == PolygonShape::Diamonds ? "diamonds" : "hexagons";
}

Pic Filled(int w, int h, uint8_t v, bool up = true) {
    Pic p(w, h, up);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) p.At(x, y, c) = v;
    return p;
}

// ---- the lattice ----

// Row heights and feet lines as the definitions give them; 0.87 x 100 is 87 exactly in
// double precision.
TEST(PolygonLattice, RowHeightAndFeetLine) {
    struct Case {
        int side, height, feet;
    };
    for (const Case& c : {Case{100, 87, -13}, Case{20, 17, -2}, Case{21, 18, -2}, Case{5, 4, 0}, Case{7, 6, 0},
                          Case{8, 6, -1}, Case{2, 1, 0}}) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(mosaic::RowHeight(c.side), c.height);
        EXPECT_EQ(mosaic::FeetLine(c.side), c.feet);
    }
}

// The counts of a 100 x 100 picture: points per row V = n + 2 and processed rows m
// (the mosaics), and the patterns' C = n + 3, R = m + 2 from the same steps.
TEST(PolygonLattice, CountsForTheIssuesSides) {
    struct Case {
        int side, n, m;
    };
    for (const Case& c : {Case{5, 21, 27}, Case{20, 6, 8}, Case{21, 6, 7}, Case{100, 2, 3}}) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(mosaic::LatticeSteps(-c.side, c.side, 100), c.n);
        EXPECT_EQ(mosaic::LatticeSteps(-c.side, mosaic::RowHeight(c.side), 100), c.m);
        EXPECT_EQ(PlainColumnSteps(c.side, 100), c.n);
        EXPECT_EQ(PlainRowSteps(c.side, 100), c.m);
        EXPECT_EQ(mosaic::PolygonRows(100, 100, c.side), c.m);
        EXPECT_EQ(mosaic::PolygonSteps(100, 100, c.side), int64_t(c.m) * mosaic::RowHeight(c.side));
    }
    // Spacing 20 in the patterns: C = 9, R = 10.
    EXPECT_EQ(mosaic::LatticeSteps(-20, 20, 100) + 3, 9);
    EXPECT_EQ(mosaic::LatticeSteps(-20, 17, 100) + 2, 10);
    // A 1 x 1 picture: -100 + 87 and -100 + 100 are still below 1, so two rows of four
    // points are processed.
    EXPECT_EQ(mosaic::PolygonRows(1, 1, 100), 2);
    EXPECT_EQ(mosaic::LatticeSteps(-100, 100, 1) + 2, 4);
}

TEST(PolygonLattice, BuildMatchesThePointByPointRules) {
    for (int side : {2, 5, 8, 20, 21, 100})
        for (auto [rows, columns] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{9, 8}, std::pair{30, 23}}) {
            SCOPED_TRACE(std::to_string(side) + " " + std::to_string(rows) + "x" + std::to_string(columns));
            const PlainLattice want = PlainBuild(side, rows, columns);
            const Point shift{3, -7};
            const mosaic::Lattice got = mosaic::BuildLattice(side, rows, columns);
            const mosaic::Lattice moved = mosaic::BuildLattice(side, rows, columns, shift);
            ASSERT_EQ(got.rows, rows);
            ASSERT_EQ(got.columns, columns);
            for (int r = 0; r < rows; ++r)
                for (int i = 0; i < columns; ++i) {
                    ASSERT_EQ(got.Apex(r, i), want.A[r][i]) << r << " " << i;
                    ASSERT_EQ(got.Left(r, i), want.L[r][i]) << r << " " << i;
                    ASSERT_EQ(got.Right(r, i), want.F[r][i]) << r << " " << i;
                    const Point a = moved.Apex(r, i);
                    ASSERT_EQ(a, (Point{want.A[r][i].x + 3, want.A[r][i].y - 7}));
                }
        }
}

// Odd sides: the first apex triangle of a row is a pixel narrower, and the even rows
// after row 0 sit a column left of row 0 except at i = 0.
TEST(PolygonLattice, OddSidesKeepTheTruncatedHalves) {
    const mosaic::Lattice l = mosaic::BuildLattice(21, 5, 5);
    const int row0[] = {-21, 0, 21, 42, 63}, row2[] = {-21, -1, 20, 41, 62};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l.Apex(0, i).x, row0[i]) << i;
        EXPECT_EQ(l.Apex(2, i).x, row2[i]) << i;
        EXPECT_EQ(l.Apex(4, i).x, row2[i]) << i;
        for (int r = 0; r < 5; ++r) EXPECT_EQ(l.Right(r, i).x - l.Left(r, i).x, i == 0 ? 20 : 21) << r << " " << i;
    }
    // The patterns' spacing 5: rows 2, 4 at -5, -1, 4 and the first hexagon as listed.
    const mosaic::Lattice p = mosaic::BuildLattice(5, 5, 4);
    EXPECT_EQ(p.Apex(2, 1), (Point{-1, 4}));
    EXPECT_EQ(p.Apex(2, 2), (Point{4, 4}));
    const Point first[] = {p.Apex(0, 0), p.Left(0, 0), p.Apex(2, 0), p.Apex(2, 1), p.Right(0, 1), p.Apex(0, 1)};
    const Point want[] = {{-5, -5}, {-7, 0}, {-5, 4}, {-1, 4}, {2, 0}, {0, -5}};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(first[k], want[k]) << k;
    // Spacing 20: the first cell of the patterns' second pass.
    const mosaic::Lattice q = mosaic::BuildLattice(20, 4, 4);
    const Point second[] = {q.Apex(1, 1), q.Left(1, 1), q.Apex(3, 1), q.Apex(3, 2), q.Right(1, 2), q.Apex(1, 2)};
    const Point want2[] = {{10, -2}, {0, 15}, {10, 32}, {30, 32}, {40, 15}, {30, -2}};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(second[k], want2[k]) << k;
}

TEST(PolygonLattice, FitsRefusesWhatWouldOverflowOrExhaustMemory) {
    EXPECT_TRUE(mosaic::LatticeFits(20, 100, 100));
    EXPECT_FALSE(mosaic::LatticeFits(0, 10, 10));
    EXPECT_FALSE(mosaic::LatticeFits(20, 0, 10));
    EXPECT_FALSE(mosaic::LatticeFits(1 << 29, 3, 3));
    EXPECT_FALSE(mosaic::LatticeFits(2, 1 << 14, 1 << 14));
}

// ---- the mosaics ----

TEST(PolygonMosaic, MatchesThePlainLoopsAtEveryThreadCount) {
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{1, 1}, Size{2, 9}, Size{37, 29}, Size{100, 100}, Size{61, 90}})
        for (int side : {2, 5, 8, 20, 21, 100})
            for (PolygonShape shape : kShapes)
                for (bool up : {true, false}) {
                    SCOPED_TRACE(Name(shape) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) + " side " +
                                 std::to_string(side) + (up ? " up" : " down"));
                    const Pic src = Seeded(s.w, s.h, 11, up);
                    const Pic start = Seeded(s.w, s.h, 12, up);
                    const Pic want = Plain(src, start, shape, side);
                    for (int threads : {1, 3, 8}) {
                        ThreadScope scope(threads);
                        Pic got = start;
                        mosaic::PolygonMosaic(src.In(), got.Out(), shape, side);
                        ASSERT_EQ(FirstDifference(want, got.bytes.data()), "") << threads << " threads";
                    }
                }
}

// A side far beyond the picture: still whole cells, the same as the plain loops.
TEST(PolygonMosaic, SidesBeyondThePictureLayWholeCells) {
    const Pic src = Seeded(30, 20, 4);
    const Pic start = Seeded(30, 20, 5);
    for (PolygonShape shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        Pic got = start;
        mosaic::PolygonMosaic(src.In(), got.Out(), shape, 700);
        EXPECT_EQ(FirstDifference(Plain(src, start, shape, 700), got.bytes.data()), "");
    }
}

// Triangles and diamonds leave no pixel of the picture as it was, odd sides included.
TEST(PolygonMosaic, TrianglesAndDiamondsCoverEveryPixel) {
    for (auto [w, h] : {std::pair{100, 100}, std::pair{37, 53}, std::pair{200, 7}, std::pair{3, 150}})
        for (int side : {5, 8, 20, 21, 33, 100})
            for (PolygonShape shape : {PolygonShape::Triangles, PolygonShape::Diamonds}) {
                SCOPED_TRACE(Name(shape) + " " + std::to_string(w) + "x" + std::to_string(h) + " side " +
                             std::to_string(side));
                const Pic src = Filled(w, h, 0);
                Pic got = Filled(w, h, 255);
                mosaic::PolygonMosaic(src.In(), got.Out(), shape, side);
                EXPECT_EQ(FirstDifference(src, got.bytes.data()), "");
            }
}

// Hexagons of side 20 on a width of 100 (100 mod 60 = 40): on the feet lines of the
// even lattice rows (32 and 66) nothing reaches past column 90, and the notches keep
// the picture. Column 90 is the corner point itself, which the membership rule gives
// to the cell right of it, and there is none.
TEST(PolygonMosaic, HexagonsLeaveNotchesAtTheRightEdge) {
    const Pic src = Filled(100, 100, 0);
    Pic got = Filled(100, 100, 255);
    mosaic::PolygonMosaic(src.In(), got.Out(), PolygonShape::Hexagons, 20);
    for (int y : {32, 66}) {
        SCOPED_TRACE(y);
        for (int x = 0; x < 90; ++x) EXPECT_EQ(got.At(x, y, 0), 0) << x;
        for (int x = 90; x < 100; ++x) EXPECT_EQ(got.At(x, y, 0), 255) << x;
    }
    int kept = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) kept += got.At(x, y, 0) == 255;
    EXPECT_GT(kept, 18);
    // A width of 80 (80 mod 60 = 20) leaves none.
    const Pic narrow = Filled(80, 100, 0);
    Pic covered = Filled(80, 100, 255);
    mosaic::PolygonMosaic(narrow.In(), covered.Out(), PolygonShape::Hexagons, 20);
    EXPECT_EQ(FirstDifference(narrow, covered.bytes.data()), "");
}

TEST(PolygonMosaic, AUniformPictureStaysUniform) {
    const Pic src = Filled(45, 38, 77);
    for (PolygonShape shape : kShapes)
        for (int side : {5, 21}) {
            Pic got = src;
            mosaic::PolygonMosaic(src.In(), got.Out(), shape, side);
            EXPECT_EQ(FirstDifference(src, got.bytes.data()), "") << Name(shape) << " " << side;
        }
}

// One step of the row height per processed lattice row, in both passes.
TEST(PolygonMosaic, ProgressStepsOncePerLatticeRow) {
    const Pic src = Seeded(61, 90, 2);
    for (PolygonShape shape : kShapes)
        for (int side : {5, 20, 21, 100}) {
            SCOPED_TRACE(Name(shape) + " " + std::to_string(side));
            std::vector<int> want, got;
            Plain(src, src, shape, side, &want);
            auto add = [&](int step) { got.push_back(step); };
            Pic out = src;
            mosaic::PolygonMosaic(src.In(), out.Out(), shape, side, add);
            EXPECT_EQ(got, want);
            int64_t total = 0;
            for (int s : got) total += s;
            EXPECT_EQ(total, mosaic::PolygonSteps(61, 90, side));
        }
}

// The members: base to current, a made buffer zero-filled; sides that would never end
// or could not be laid do nothing and make no buffer.
TEST(PolygonMosaic, MembersRunTheKernelAndIgnoreSidesTheyCannotLay) {
    struct MemberCase {
        void (ZOvUrize::*member)(int);
        PolygonShape shape;
    };
    const MemberCase members[] = {{&ZOvUrize::MosaicTriangles, PolygonShape::Triangles},
                                  {&ZOvUrize::MosaicDiamonds, PolygonShape::Diamonds},
                                  {&ZOvUrize::MosaicHexagons, PolygonShape::Hexagons}};
    for (const MemberCase& m : members) {
        SCOPED_TRACE(Name(m.shape));
        {
            RecordingHost host;
            auto im = SeededImage(34, 25, 5);
            const Pic base = Pic::Of(im->basePixels, *im);
            ((*im).*m.member)(7);
            ASSERT_NE(im->currentPixels, nullptr);
            const Pic want = Plain(base, Pic(34, 25, true, 0), m.shape, 7);
            EXPECT_EQ(FirstDifference(want, im->currentPixels), "");
            EXPECT_EQ(host.pos, mosaic::PolygonSteps(34, 25, 7));
        }
        for (int side : {1, 0, -5, INT_MIN, INT_MAX, (1 << 24) + 1}) {
            SCOPED_TRACE(side);
            RecordingHost host;
            auto none = SeededImage(9, 7, 5);
            ((*none).*m.member)(side);
            EXPECT_EQ(none->currentPixels, nullptr);
            EXPECT_EQ(host.pos, 0);
        }
    }
}

}  // namespace
