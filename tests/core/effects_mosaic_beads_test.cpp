// Beads and circles against plain loops written here from the effects' definitions,
// byte for byte: sizes where the grids meet the edges, radii larger than the picture,
// the squareness from none to whole squares, the image's bottom-up rows and the
// preview copy's top-down ones, at one and several threads. Then what a user sees:
// uniform pictures, the corners between beads, the cells that find no pixel, the
// progress bands, and the members' odd arguments.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects/mosaic/BeadKernels.h"
#include "effect_pictures.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

Pic Uniform(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
    Pic p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.At(x, y, 0) = b, p.At(x, y, 1) = g, p.At(x, y, 2) = r;
    return p;
}

struct Sums {
    long long s[3] = {0, 0, 0};
    long long n = 0;
};

// ---- the plain loops ----

// Truncated, narrowed to 16 bits, held to 0..255.
uint8_t Shaded(double v) {
    const int16_t t = static_cast<int16_t>(static_cast<int>(std::trunc(v)));
    return static_cast<uint8_t>(t < 0 ? 0 : (t > 255 ? 255 : t));
}

// One bead at (cx, cy): the mean of its inner disc, then the disc of radius `paint`
// within the r-square. A bead whose inner disc holds no pixel paints nothing.
void Bead(const Pic& src, Pic& dst, int cx, int cy, int r, long long paint, double light, double shade) {
    Sums m;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy < r * r && src.Inside(cx + dx, cy + dy)) {
                for (int c = 0; c < 3; ++c) m.s[c] += src.At(cx + dx, cy + dy, c);
                ++m.n;
            }
    if (m.n == 0) return;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const long long d2 = dx * dx + dy * dy;
            if (d2 >= paint * paint || !dst.Inside(cx + dx, cy + dy)) continue;
            const double s = shade * std::pow(double(d2), 0.5);
            for (int c = 0; c < 3; ++c) dst.At(cx + dx, cy + dy, c) = Shaded(double(m.s[c]) / double(m.n) + light - s);
        }
}

void SingleLayer(const Pic& src, Pic& dst, int r, double light, double shade, int sq, int rowStep,
                 std::vector<int>& steps) {
    for (int cy = -r; cy < src.h + 2 * r; cy += 2 * r) {
        steps.push_back(rowStep);
        for (int cx = ((cy / (2 * r)) % 2) * r; cx < src.w + 2 * r; cx += 2 * r)
            Bead(src, dst, cx, cy, r, r + sq, light, shade);
    }
}

Pic ReferenceSingle(const Pic& src, const Pic& start, int r, double light, double shade, int sq,
                    std::vector<int>& steps) {
    Pic dst = start;
    SingleLayer(src, dst, r, light, shade, sq, 2 * r, steps);
    return dst;
}

Pic ReferenceDouble(const Pic& src, const Pic& start, int r, double light, double shade, int sq,
                    std::vector<int>& steps) {
    Pic dst = start;
    for (int cy = 0; cy < src.h + 2 * r; cy += 2 * r) {
        steps.push_back(r);
        for (int cx = r / 2; cx < src.w + 2 * r; cx += 2 * r) Bead(src, dst, cx, cy, r, r, light, shade);
    }
    SingleLayer(src, dst, r, light, shade, sq, r, steps);
    return dst;
}

// Circles: squares then discs, each the truncated mean over the disc of radius R + S;
// a cell without pixels writes nothing. `region` puts the rows where the preview puts
// them.
Pic ReferenceCircles(const Pic& src, const Pic& start, int R, int S, bool region, std::vector<int>& steps) {
    Pic dst = start;
    const long long reach = (long long)R + S;
    auto cell = [&](int cx, int cy, bool whole) {
        Sums m;
        for (int dy = -R; dy <= R; ++dy)
            for (int dx = -R; dx <= R; ++dx)
                if (dx * dx + dy * dy < reach * reach && src.Inside(cx + dx, cy + dy)) {
                    for (int c = 0; c < 3; ++c) m.s[c] += src.At(cx + dx, cy + dy, c);
                    ++m.n;
                }
        if (m.n == 0) return;
        for (int dy = -R; dy <= R; ++dy)
            for (int dx = -R; dx <= R; ++dx)
                if (dst.Inside(cx + dx, cy + dy) && (whole || dx * dx + dy * dy < reach * reach))
                    for (int c = 0; c < 3; ++c)
                        dst.At(cx + dx, cy + dy, c) = static_cast<uint8_t>(double(m.s[c]) / double(m.n));
    };
    for (int cy = region ? 0 : -R; cy < src.h + 2 * R; cy += 2 * R) {
        steps.push_back(2 * R);
        for (int cx = R * ((cy / (2 * R)) % 2 - 1); cx < src.w + 2 * R; cx += 2 * R) cell(cx, cy, true);
    }
    for (int cy = region ? R : 0; cy < src.h + 2 * R; cy += 2 * R) {
        steps.push_back(2 * R);
        for (int cx = R * ((cy / (2 * R)) % 2); cx < src.w + 2 * R; cx += 2 * R) cell(cx, cy, false);
    }
    return dst;
}

// ---- the cases ----

struct BeadCase {
    int w, h, r;
    double light, shade;
    int sq;
};

// Sizes around the pitch, odd and even radii, a picture smaller than one bead, the
// squareness from none through curved corners to whole squares, no shade, full light.
const BeadCase kBeadCases[] = {
    {1, 1, 3, 100, 10, 0},   {6, 8, 3, 100, 10, 0},  {8, 6, 3, 50, 4, 1},     {7, 5, 3, 100, 10, 0},  {7, 5, 3, 100, 10, 1},   {34, 25, 3, 100, 2.5, 0},
    {34, 25, 3, 0, 25.5, 2}, {33, 26, 4, 255, 0, 0}, {40, 31, 5, 60, 7.5, 50}, {61, 47, 10, 100, 10, 3},
    {61, 47, 10, 100, 10, 5}, {30, 20, 40, 100, 1, 0}, {30, 20, 40, 100, 1, 50}, {200, 150, 7, 100, 10, 1},
};

std::string Describe(const BeadCase& c) {
    return std::to_string(c.w) + "x" + std::to_string(c.h) + " r " + std::to_string(c.r) + " light " +
           std::to_string(c.light) + " shade " + std::to_string(c.shade) + " sq " + std::to_string(c.sq);
}

// Both methods, every case, both row orders, at 1, 3 and 8 threads: the reference's
// bytes over a seeded current buffer (what no bead paints keeps it), padding kept,
// and the progress in the reference's bands.
TEST(BeadsMosaic, BothMethodsMatchThePlainLoopsAtEveryThreadCount) {
    uint32_t seed = 10;
    for (const BeadCase& c : kBeadCases)
        for (bool up : {true, false}) {
            const Pic src = Seeded(c.w, c.h, ++seed, up);
            const Pic start = Seeded(c.w, c.h, ++seed, up);
            for (bool layered : {false, true}) {
                std::vector<int> wantSteps;
                const Pic want = layered ? ReferenceDouble(src, start, c.r, c.light, c.shade, c.sq, wantSteps)
                                         : ReferenceSingle(src, start, c.r, c.light, c.shade, c.sq, wantSteps);
                for (int threads : kThreads) {
                    SCOPED_TRACE(Describe(c) + (up ? " up" : " down") + (layered ? " double " : " single ") +
                                 std::to_string(threads) + " threads");
                    ThreadScope scope(threads);
                    Pic got = start;
                    std::vector<int> steps;
                    auto record = [&](int step) { steps.push_back(step); };
                    if (layered)
                        mosaic::BeadsDouble(src.In(), got.Out(), c.r, c.light, c.shade, c.sq, record);
                    else
                        mosaic::BeadsSingle(src.In(), got.Out(), c.r, c.light, c.shade, c.sq, record);
                    ASSERT_EQ(FirstDifference(want, got), "");
                    EXPECT_EQ(steps, wantSteps);
                }
            }
        }
}

struct CircleCase {
    int w, h, R, S;
};

// 34 x 25 at radius 3 puts a square's centre one radius beyond the right edge and the
// top row; squareness 1 fills those cells; 5 at radius 10 gives whole squares.
const CircleCase kCircleCases[] = {
    {1, 1, 3, 0},   {6, 7, 3, 0},   {8, 1, 3, 1},    {34, 25, 3, 0}, {34, 25, 3, 1},  {35, 24, 3, 0}, {61, 47, 10, 0},
    {61, 47, 10, 5}, {20, 13, 30, 0}, {20, 13, 30, 50}, {128, 96, 4, 2},
};

TEST(CircleMosaic, BothGridsMatchThePlainLoopsAtEveryThreadCount) {
    uint32_t seed = 100;
    for (const CircleCase& c : kCircleCases)
        for (bool up : {true, false}) {
            const Pic src = Seeded(c.w, c.h, ++seed, up);
            const Pic start = Seeded(c.w, c.h, ++seed, up);
            for (bool region : {false, true}) {
                std::vector<int> wantSteps;
                const Pic want = ReferenceCircles(src, start, c.R, c.S, region, wantSteps);
                for (int threads : kThreads) {
                    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " R " + std::to_string(c.R) + " S " +
                                 std::to_string(c.S) + (up ? " up" : " down") + (region ? " region " : " picture ") +
                                 std::to_string(threads) + " threads");
                    ThreadScope scope(threads);
                    Pic got = start;
                    std::vector<int> steps;
                    auto record = [&](int step) { steps.push_back(step); };
                    mosaic::Circles(src.In(), got.Out(), c.R, c.S,
                                    region ? mosaic::CircleGrid::Region : mosaic::CircleGrid::Picture, record);
                    ASSERT_EQ(FirstDifference(want, got), "");
                    EXPECT_EQ(steps, wantSteps);
                }
            }
        }
}

// ---- what a user sees ----

int CountPixels(const Pic& p, uint8_t b, uint8_t g, uint8_t r) {
    int n = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) n += p.At(x, y, 0) == b && p.At(x, y, 1) == g && p.At(x, y, 2) == r;
    return n;
}

// A cell whose disc holds no pixel writes nothing, so a uniform picture comes out
// uniform, even at the sizes where such cells fall on the last column and the top row
// (they would otherwise paint them black).
TEST(CircleMosaic, CellsWithoutPixelsWriteNothingSoAUniformPictureStaysUniform) {
    for (const CircleCase c : {CircleCase{34, 25, 3, 0}, CircleCase{34, 25, 3, 1}, CircleCase{61, 47, 10, 5}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " S " + std::to_string(c.S));
        const Pic src = Uniform(c.w, c.h, 200, 100, 50);
        Pic got(c.w, c.h, true, 0);
        mosaic::Circles(src.In(), got.Out(), c.R, c.S);
        EXPECT_EQ(CountPixels(got, 200, 100, 50), c.w * c.h);
    }
    // The square centred on column 36 reaches only column 33, at the distance it
    // excludes; column 33 keeps the mean of the square centred on column 30.
    const Pic src = Seeded(34, 25, 7);
    Pic got(34, 25, true, 0);
    mosaic::Circles(src.In(), got.Out(), 3, 0);
    EXPECT_EQ(CountPixels(got, 0, 0, 0), 0);
}

// Squareness 0 leaves the corners between beads as they were; enough squareness paints
// whole squares, so nothing is left; a flat bead without shade is mean + light, held to
// white.
TEST(BeadsMosaic, CornersSquaresAndFlatBeadsOnAUniformPicture) {
    const int r = 10;
    const Pic src = Uniform(61, 47, 100, 150, 200);
    const Pic start = Uniform(61, 47, 1, 2, 3);

    Pic round = start;
    mosaic::BeadsSingle(src.In(), round.Out(), r, 0, 0, 0);
    // (r, 0) lies at distance sqrt(2) r from the beads at (0, r) and (2r, r).
    EXPECT_EQ(round.At(r, 0, 0), 1);
    EXPECT_EQ(round.At(r, 0, 2), 3);
    EXPECT_EQ(round.At(0, r, 1), 150);
    EXPECT_GT(CountPixels(round, 1, 2, 3), 0);

    // 15^2 > 2 * 10^2: whole squares, and the later bead (2r, r) paints the corner.
    Pic square = start;
    mosaic::BeadsSingle(src.In(), square.Out(), r, 20, 1.5, 5);
    EXPECT_EQ(CountPixels(square, 1, 2, 3), 0);
    const double corner = 1.5 * std::sqrt(200.0);
    EXPECT_EQ(square.At(r, 0, 0), int(100 + 20 - corner));

    Pic flat = start;
    mosaic::BeadsDouble(src.In(), flat.Out(), r, 80, 0, 50);
    EXPECT_EQ(CountPixels(flat, 180, 230, 255), 61 * 47);
}

// A radius larger than the picture: the bead at (0, r) covers it all with enough
// squareness, from the pixels of its inner disc alone.
TEST(BeadsMosaic, ARadiusLargerThanThePictureLaysOneBead) {
    const Pic src = Uniform(30, 20, 40, 40, 40);
    Pic got(30, 20, true, 0);
    mosaic::BeadsSingle(src.In(), got.Out(), 40, 100, 1, 50);
    // Pixel (x, y) lies sqrt(x^2 + (40 - y)^2) from the centre.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const double d = std::sqrt(double(x * x + (40 - y) * (40 - y)));
            ASSERT_EQ(got.At(x, y, 0), int(140 - d)) << x << " " << y;
        }
}

// The bands: single ceil((H + 3r) / 2r) rows of 2r; double ceil((H + 2r) / 2r) then
// ceil((H + 3r) / 2r) rows of r; circles ceil((H + 3R) / 2R) then ceil((H + 2R) / 2R)
// bands of 2R.
TEST(BeadsMosaic, ProgressTotalsFollowTheBands) {
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    for (int h : {1, 24, 25, 26, 61})
        for (int r : {3, 10, 100}) {
            SCOPED_TRACE(std::to_string(h) + " " + std::to_string(r));
            const int single = ceilDiv(h + 3 * r, 2 * r), doubled = ceilDiv(h + 2 * r, 2 * r);
            EXPECT_EQ(mosaic::BeadsSingleSteps(h, r), single * 2 * r);
            EXPECT_EQ(mosaic::BeadsDoubleSteps(h, r), (doubled + single) * r);
            EXPECT_EQ(mosaic::CirclesSteps(h, r), (single + doubled) * 2 * r);
            const Pic src = Seeded(5, h, 3);
            Pic out = src;
            int total = 0;
            auto add = [&](int step) { total += step; };
            mosaic::Circles(src.In(), out.Out(), r, 0, mosaic::CircleGrid::Picture, add);
            EXPECT_EQ(total, (single + doubled) * 2 * r);
        }
    EXPECT_EQ(mosaic::BeadsSingleSteps(25, 0), 0);
    EXPECT_EQ(mosaic::CirclesSteps(25, -3), 0);
}

// The members: base to current, the kernels' bytes, one progress step per band; a
// radius below 1 or beyond the largest bead does nothing, not even make the current
// buffer; a huge squareness is whole squares.
TEST(BeadsMosaic, MembersRunTheKernelsAndIgnoreRadiiTheyCannotLay) {
    auto im = SeededImage(34, 25, 5);
    const Pic base = [&] {
        Pic p(34, 25);
        std::memcpy(p.bytes.data(), im->basePixels, im->BufferSize());
        return p;
    }();
    {
        RecordingHost host;
        im->MosaicBeadsDouble(6, 30, 2.5, 2);
        // A made buffer is zero-filled, padding included, as the reference's start.
        std::vector<int> steps;
        const Pic want = ReferenceDouble(base, Pic(34, 25, true, 0), 6, 30, 2.5, 2, steps);
        ASSERT_NE(im->currentPixels, nullptr);
        Pic got(34, 25);
        std::memcpy(got.bytes.data(), im->currentPixels, im->BufferSize());
        EXPECT_EQ(FirstDifference(want, got), "");
        EXPECT_EQ(host.pos, mosaic::BeadsDoubleSteps(25, 6));
    }
    {
        RecordingHost host;
        auto huge = SeededImage(34, 25, 5);
        auto two = SeededImage(34, 25, 5);
        huge->MosaicCircles(3, INT_MAX);
        two->MosaicCircles(3, 2);
        EXPECT_EQ(std::memcmp(huge->currentPixels, two->currentPixels, huge->BufferSize()), 0);
    }
    for (int radius : {0, -5, INT_MIN, mosaic::kMostBeadRadius + 1, INT_MAX}) {
        SCOPED_TRACE(radius);
        RecordingHost host;
        auto none = SeededImage(9, 7, 5);
        none->MosaicBeadsSingle(radius, 100, 10, 0);
        none->MosaicBeadsDouble(radius, 100, 10, 0);
        none->MosaicCircles(radius, 0);
        EXPECT_EQ(none->currentPixels, nullptr);
        EXPECT_EQ(host.pos, 0);
    }
}

}  // namespace
