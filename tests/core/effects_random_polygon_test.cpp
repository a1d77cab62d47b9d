// Random triangles and quadrilaterals against plain loops written here from the
// effects' definitions, byte for byte: the C library generator seeded with 0, the
// jittered point grid, every pixel of each cell's box tested with InPolygon, sums in
// double, truncated means, triangle A before B, later cells over earlier ones. Sizes
// where cells are wider than the picture or a pixel wide, counts below 1 and above the
// picture's sides, at one and several threads. Then the progress (one step per cell in
// all, the first before any pixel is written), the refused counts, and the members.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects/mosaic/PolygonCells.h"
#include "effects/mosaic/RandomPolygonKernels.h"
#include "effects_images.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

struct Pic {
    int w = 0, h = 0;
    ptrdiff_t stride = 0;
    bool bottomUp = true;
    std::vector<uint8_t> bytes;

    Pic(int width, int height, bool up = true)
        : w(width), h(height), stride(ZOvUrize::StrideOf(width)), bottomUp(up), bytes(size_t(stride) * height, kPadding) {}
    uint8_t At(int x, int y, int c) const { return bytes[size_t(y) * stride + 3 * x + c]; }
    uint8_t& At(int x, int y, int c) { return bytes[size_t(y) * stride + 3 * x + c]; }
    bool Inside(long long x, long long y) const { return x >= 0 && x < w && y >= 0 && y < h; }
    ConstImageView In() const { return {bytes.data(), w, h, stride, bottomUp}; }
    ImageView Out() { return {bytes.data(), w, h, stride, bottomUp}; }
};

Pic Seeded(int w, int h, uint32_t seed, bool up = true) {
    Pic p(w, h, up);
    EffectRandom random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) p.At(x, y, c) = static_cast<uint8_t>(random.Next() & 255);
    return p;
}

std::string FirstDifference(const Pic& want, const Pic& got) {
    for (size_t i = 0; i < want.bytes.size(); ++i)
        if (want.bytes[i] != got.bytes[i])
            return "row " + std::to_string(i / want.stride) + " byte " + std::to_string(i % want.stride) +
                   ": want " + std::to_string(want.bytes[i]) + " got " + std::to_string(got.bytes[i]);
    return "";
}

// ---- the plain loops ----

struct CRand {
    uint32_t state = 0;
    int operator()() {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    }
};

Pic Reference(const Pic& src, const Pic& start, int C, int R, bool triangles) {
    Pic dst = start;
    if (C < 1) C = 1;
    if (R < 1) R = 1;
    const int cellW = src.w / C + 1, cellH = src.h / R + 1;
    std::vector<std::vector<mosaic::Point>> P(size_t(C) + 2, std::vector<mosaic::Point>(size_t(R) + 2));
    CRand rand;
    for (int c = 0; c <= C + 1; ++c)
        for (int i = 0; i <= R + 1; ++i) {
            P[c][i].x = rand() % cellW + (c - 1) * cellW;
            P[c][i].y = rand() % cellH + (i - 1) * cellH;
        }
    for (int c = 0; c <= C; ++c)
        for (int k = 0; k <= R; ++k) {
            const std::vector<mosaic::Point> quad = {P[c][k], P[c + 1][k], P[c + 1][k + 1], P[c][k + 1]};
            const std::vector<mosaic::Point> a = {P[c + 1][k], P[c][k + 1], P[c + 1][k + 1]};
            const std::vector<mosaic::Point> b = {P[c][k], P[c + 1][k], P[c][k + 1]};
            const int x0 = P[c][k].x - 2 * cellW, x1 = P[c][k].x + 2 * cellW;
            const int y0 = P[c][k].y - 2 * cellH, y1 = P[c][k].y + 2 * cellH;
            // Which part a pixel of the box belongs to: 0 (quadrilateral or A), 1 (B), -1.
            auto part = [&](int x, int y) {
                if (!src.Inside(x, y)) return -1;
                if (!triangles) return mosaic::InPolygon(quad, x, y) ? 0 : -1;
                if (mosaic::InPolygon(a, x, y)) return 0;
                return mosaic::InPolygon(b, x, y) ? 1 : -1;
            };
            double sums[2][3] = {};
            int counts[2] = {};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (const int p = part(x, y); p >= 0) {
                        for (int ch = 0; ch < 3; ++ch) sums[p][ch] += src.At(x, y, ch);
                        ++counts[p];
                    }
            uint8_t mean[2][3] = {};
            for (int p = 0; p < 2; ++p)
                for (int ch = 0; ch < 3; ++ch)
                    if (counts[p] > 0) mean[p][ch] = uint8_t(int(sums[p][ch] / counts[p]));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (const int p = part(x, y); p >= 0)
                        for (int ch = 0; ch < 3; ++ch) dst.At(x, y, ch) = mean[p][ch];
        }
    return dst;
}

void Mosaic(const Pic& src, Pic& dst, int C, int R, bool triangles, RowProgress progress = {}) {
    (triangles ? mosaic::RandomTriangles : mosaic::RandomRects)(src.In(), dst.Out(), C, R, progress);
}

struct ThreadsGuard {
    ~ThreadsGuard() { effect::SetParallelThreads(0); }
};

}  // namespace

TEST(RandomPolygon, ReferenceGeneratorGivesTheLibraryDraws) {
    CRand rand;
    for (int want : {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285}) EXPECT_EQ(rand(), want);
}

// Every size and count against the plain loops, both shapes, both row directions, at
// one, three and eight threads.
TEST(RandomPolygon, KernelsMatchThePlainLoopsAtAnyThreadCount) {
    struct Case {
        int w, h, C, R;
    };
    const Case cases[] = {
        {1, 1, 1, 1},    {1, 1, 0, 0},   {2, 3, 5, 7},     // cells of one pixel, a tiny picture
        {7, 5, 3, 2},    {16, 16, 4, 4}, {31, 17, 5, 9},   // cells cut by the edges
        {40, 23, 40, 23}, {20, 12, 25, 15},                // counts at and above the sides
        {64, 9, 20, 0},  {33, 47, -3, 2},                  // counts below 1 taken as 1
        {50, 50, 1, 1},  {97, 61, 10, 6},  {120, 80, 3, 40},
    };
    ThreadsGuard guard;
    for (const Case& c : cases)
        for (bool triangles : {false, true})
            for (bool up : {true, false}) {
                const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " C " +
                                         std::to_string(c.C) + " R " + std::to_string(c.R) +
                                         (triangles ? " triangles" : " rects") + (up ? " up" : " down");
                const Pic src = Seeded(c.w, c.h, 3, up);
                const Pic start = Seeded(c.w, c.h, 4, up);
                const Pic want = Reference(src, start, c.C, c.R, triangles);
                for (int threads : {1, 3, 8}) {
                    effect::SetParallelThreads(threads);
                    Pic got = start;
                    Mosaic(src, got, c.C, c.R, triangles);
                    ASSERT_EQ(FirstDifference(want, got), "") << what << " threads " << threads;
                }
            }
}

// A grid large enough to take three strips of cell columns, painted in row bands.
TEST(RandomPolygon, LargeGridsMatchThePlainLoopsAcrossStrips) {
    ThreadsGuard guard;
    const Pic src = Seeded(1200, 700, 5);
    const Pic start = Seeded(1200, 700, 6);
    for (bool triangles : {false, true}) {
        const Pic want = Reference(src, start, 600, 350, triangles);
        for (int threads : {1, 8}) {
            effect::SetParallelThreads(threads);
            Pic got = start;
            Mosaic(src, got, 600, 350, triangles);
            ASSERT_EQ(FirstDifference(want, got), "") << triangles << " threads " << threads;
        }
    }
}

// The commands pass 0 rows for a picture much wider than high and the fineness may be
// 0 for a small one: both are taken as 1, never divided by.
TEST(RandomPolygon, CountsBelowOneAreOne) {
    const Pic src = Seeded(300, 7, 8);
    for (bool triangles : {false, true}) {
        Pic one = src, zero = src, negative = src;
        Mosaic(src, one, 1, 1, triangles);
        Mosaic(src, zero, 0, 0, triangles);
        Mosaic(src, negative, -5, INT_MIN, triangles);
        EXPECT_EQ(FirstDifference(one, zero), "");
        EXPECT_EQ(FirstDifference(one, negative), "");
        EXPECT_NE(FirstDifference(src, one), "");
    }
}

// One step per cell in all, whatever the steps are gathered into; the first before
// any pixel is written. Cells wholly outside the picture count too.
TEST(RandomPolygon, ProgressAddsOneStepPerCellAndStartsBeforeTheWork) {
    struct Case {
        int w, h, C, R;
    };
    for (const Case c : {Case{40, 30, 10, 7}, Case{40, 30, 0, 0}, Case{12, 9, 100, 60}, Case{5, 4, 46339, 46339}}) {
        for (bool triangles : {false, true}) {
            const Pic src = Seeded(c.w, c.h, 9);
            Pic dst = Seeded(c.w, c.h, 10);
            const Pic start = dst;
            long long total = 0;
            int calls = 0;
            bool untouchedAtFirst = false;
            auto step = [&](int n) {
                if (calls++ == 0) untouchedAtFirst = dst.bytes == start.bytes;
                EXPECT_GT(n, 0);
                total += n;
            };
            Mosaic(src, dst, c.C, c.R, triangles, RowProgress(step));
            EXPECT_EQ(total, mosaic::RandomPolygonSteps(c.C, c.R)) << c.C << " " << c.R;
            EXPECT_EQ(total, (long long)(std::max(c.C, 1) + 1) * (std::max(c.R, 1) + 1));
            EXPECT_TRUE(untouchedAtFirst);
            // The gathered steps pump far fewer times than once per cell.
            EXPECT_LT(calls, 1000);
        }
    }
}

// More cells than an int can count: nothing written, no progress, no step total.
TEST(RandomPolygon, CountsBeyondTheProgressChangeNothing) {
    const Pic src = Seeded(9, 6, 11);
    for (auto [C, R] : {std::pair{46340, 46340}, std::pair{INT_MAX, 1}, std::pair{1, INT_MAX}}) {
        EXPECT_FALSE(mosaic::RandomCountsUsable(C, R));
        EXPECT_EQ(mosaic::RandomPolygonSteps(C, R), 0);
        for (bool triangles : {false, true}) {
            Pic dst = Seeded(9, 6, 12);
            const Pic start = dst;
            int calls = 0;
            auto step = [&](int) { ++calls; };
            Mosaic(src, dst, C, R, triangles, RowProgress(step));
            EXPECT_EQ(FirstDifference(start, dst), "");
            EXPECT_EQ(calls, 0);
        }
    }
}

// A uniform picture stays itself: every cell's mean is its one colour, the edge cells'
// means taken over their pixels inside only.
TEST(RandomPolygon, UniformPictureStaysUniform) {
    Pic src(37, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x) src.At(x, y, 0) = 10, src.At(x, y, 1) = 200, src.At(x, y, 2) = 99;
    for (bool triangles : {false, true}) {
        Pic dst = Seeded(37, 21, 13);
        Mosaic(src, dst, 6, 4, triangles);
        EXPECT_EQ(FirstDifference(src, dst), "");
    }
}

// The members: the kernels from the base buffer into the current one, made when
// missing; the same bytes every run; counts below 1 as 1; refused counts make no
// buffer and no step.
TEST(RandomPolygon, MembersRunTheKernelsFromTheBaseBuffer) {
    using Member = void (ZOvUrize::*)(int, int);
    for (auto [member, triangles] : {std::pair<Member, bool>{&ZOvUrize::MosaicRandomTriangles, true},
                                     std::pair<Member, bool>{&ZOvUrize::MosaicRandomRects, false}}) {
        auto im = SeededImage(45, 32, 14);
        im->currentPixels = NewSeededBuffer(*im, 15);
        Pic want(45, 32);
        std::memcpy(want.bytes.data(), im->currentPixels, im->BufferSize());
        const Pic base = [&] {
            Pic p(45, 32);
            std::memcpy(p.bytes.data(), im->basePixels, im->BufferSize());
            return p;
        }();
        want = Reference(base, want, 9, 0, triangles);
        RecordingHost host;
        ((*im).*member)(9, 0);
        EXPECT_EQ(std::memcmp(im->currentPixels, want.bytes.data(), im->BufferSize()), 0);
        EXPECT_EQ(host.pos, 10 * 2);

        auto bare = SeededImage(45, 32, 14);
        ((*bare).*member)(INT_MAX, INT_MAX);
        EXPECT_EQ(bare->currentPixels, nullptr);
        ((*bare).*member)(9, 0);
        ASSERT_NE(bare->currentPixels, nullptr);
        EXPECT_TRUE(PaddingIs(bare->currentPixels, *bare, 0));
    }
}
