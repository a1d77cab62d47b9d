// Nearest, bilinear and clean reduction against plain per-pixel loops written here from
// the methods' definitions (each pixel maps its own coordinates, divides by the scale
// factors, weighs or averages), byte for byte and padding untouched: enlarging,
// shrinking, the same size, one-pixel sides, at one and several threads. Then what a
// user sees: the bilinear weights of a 2 x 2 enlarged to 4 x 4, the repeated and
// dropped column of a nearest resize to the same size, the ignore colour, the progress,
// and the aspect lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "effects/Parallel.h"
#include "effects/geometry/ResizeKernels.h"
#include "effects/geometry/SizeLimits.h"
#include "image/ZOvUrize.h"

using namespace effects_test;

namespace {

// ---- the plain loops ----

// t / (target / (source - 1)); a one-pixel side maps everything onto its pixel.
double Source(int t, int target, int source) {
    if (source == 1) return 0;
    const double s = double(target) / (source - 1);
    return t / s;
}

Pic ReferenceNearest(const Pic& src, int w, int h) {
    Pic out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = int(Source(x, w, src.w) + 0.5), sy = int(Source(y, h, src.h) + 0.5);
            for (int c = 0; c < 3; ++c) out.At(x, y, c) = src.At(sx, sy, c);
        }
    return out;
}

Pic ReferenceBilinear(const Pic& src, int w, int h) {
    Pic out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double fx = Source(x, w, src.w), fy = Source(y, h, src.h);
            const int x0 = int(fx), y0 = int(fy);
            const double tx = fx - x0, ty = fy - y0;
            // On a one-pixel side the neighbour is the edge pixel itself (weight 0).
            const int x1 = src.w == 1 ? x0 : x0 + 1, y1 = src.h == 1 ? y0 : y0 + 1;
            for (int c = 0; c < 3; ++c) {
                const double v = (1 - tx) * (1 - ty) * src.At(x0, y0, c) + tx * (1 - ty) * src.At(x1, y0, c) +
                                 (1 - tx) * ty * src.At(x0, y1, c) + tx * ty * src.At(x1, y1, c);
                out.At(x, y, c) = uint8_t(int(v));
            }
        }
    return out;
}

Pic ReferenceShrink(const Pic& src, int w, int h, uint32_t ignore) {
    const int ib = (ignore >> 16) & 0xFF, ig = (ignore >> 8) & 0xFF, ir = ignore & 0xFF;
    Pic out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int y0 = int(Source(y, h, src.h)), x0 = int(Source(x, w, src.w));
            const int y1 = src.h == 1 ? y0 : y0 + int(1 / (double(h) / (src.h - 1)));
            const int x1 = src.w == 1 ? x0 : x0 + int(1 / (double(w) / (src.w - 1)));
            int sum[3] = {0, 0, 0}, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    if (src.At(sx, sy, 0) == ib && src.At(sx, sy, 1) == ig && src.At(sx, sy, 2) == ir) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += src.At(sx, sy, c);
                    ++n;
                }
            const int ignored[3] = {ib, ig, ir};
            for (int c = 0; c < 3; ++c) out.At(x, y, c) = uint8_t(n ? sum[c] / n : ignored[c]);
        }
    return out;
}

enum class Method { Nearest, Bilinear, Shrink };

const char* Name(Method m) {
    return m == Method::Nearest ? "nearest" : m == Method::Bilinear ? "bilinear" : "shrink";
}

constexpr uint32_t kIgnore = 0x00302010;  // blue 0x30, green 0x20, red 0x10

Pic Reference(Method m, const Pic& src, int w, int h) {
    switch (m) {
        case Method::Nearest: return ReferenceNearest(src, w, h);
        case Method::Bilinear: return ReferenceBilinear(src, w, h);
        case Method::Shrink: return ReferenceShrink(src, w, h, kIgnore);
    }
    return Pic(w, h);
}

void Resize(Method m, const Pic& src, Pic& dst, RowProgress progress = {}) {
    switch (m) {
        case Method::Nearest: geometry::ResizeNearest(src.In(), dst.Out(), progress); break;
        case Method::Bilinear: geometry::ResizeBilinear(src.In(), dst.Out(), progress); break;
        case Method::Shrink: geometry::ShrinkAveraged(src.In(), dst.Out(), kIgnore, progress); break;
    }
}

// A seeded picture where every third pixel or so takes the ignore colour, so blocks
// mix ignored and counted pixels.
Pic Speckled(int w, int h, uint32_t seed) {
    Pic p = Seeded(w, h, seed);
    EffectRandom random(seed + 100);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (random.Next() % 3 == 0) {
                p.At(x, y, 0) = 0x30;
                p.At(x, y, 1) = 0x20;
                p.At(x, y, 2) = 0x10;
            }
    return p;
}

struct SizeCase {
    int w, h, tw, th;
};

constexpr SizeCase kSizes[] = {
    {10, 10, 10, 10},  // the same size
    {7, 5, 19, 13},    // enlarging, sides not multiples
    {37, 29, 11, 7},   // shrinking by uneven steps
    {1000, 4, 300, 3}, // steps of 3.33 columns, blocks of 3
    {2, 2, 4, 4},      {2, 3, 1, 1},  {1, 1, 5, 3}, {1, 6, 4, 9},
    {6, 1, 9, 4},      {5, 5, 1, 5},  {33, 17, 32, 16},
    // Wide enough for eight pixels at a time, with and without a tail of single ones.
    {200, 50, 100, 25}, {50, 30, 173, 61}, {17, 9, 16, 5}, {9, 4, 24, 3}, {301, 7, 150, 3},
};

// ---- the kernels against the plain loops ----

TEST(ResizeKernels, EveryMethodMatchesThePlainLoops) {
    uint32_t seed = 1;
    for (const SizeCase& c : kSizes)
        for (Method m : {Method::Nearest, Method::Bilinear, Method::Shrink}) {
            SCOPED_TRACE(std::string(Name(m)) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) + " to " +
                         std::to_string(c.tw) + "x" + std::to_string(c.th));
            const Pic src = Speckled(c.w, c.h, ++seed);
            const Pic want = Reference(m, src, c.tw, c.th);
            for (int threads : kThreads) {
                ThreadScope scope(threads);
                Pic got(c.tw, c.th);
                int steps = 0;
                auto record = [&](int step) { steps += step; };
                Resize(m, src, got, record);
                ASSERT_EQ(FirstDifference(want, got), "") << threads << " threads";
                EXPECT_EQ(steps, c.th);
            }
        }
}

// Other strides and a top-down view: the kernels follow the view's rows.
TEST(ResizeKernels, FollowTheViewsStride) {
    Pic src = Pic::WithStride(9, 7, 40, false);
    src = Seeded(src, 5);
    for (Method m : {Method::Nearest, Method::Bilinear, Method::Shrink}) {
        SCOPED_TRACE(Name(m));
        Pic packed = Seeded(9, 7, 5);  // the same colours in image rows
        const Pic want = Reference(m, packed, 5, 4);
        Pic got = Pic::WithStride(5, 4, 31, false);
        Resize(m, src, got);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                for (int c = 0; c < 3; ++c) ASSERT_EQ(got.At(x, y, c), want.At(x, y, c)) << x << "," << y;
        for (int y = 0; y < 4; ++y)
            for (int i = 15; i < 31; ++i) ASSERT_EQ(got.bytes[size_t(y) * 31 + i], kPadding);
    }
}

// ---- what a user sees ----

// Flat patches, steps and full-scale edges put many bilinear sums on or a hair beside
// an integer, where a cheaper estimate of the sum cannot tell which way it truncates;
// the bytes must still be the plain loop's, in wide rows and at their ends.
TEST(ResizeBilinear, SumsNearIntegersMatchThePlainLoop) {
    constexpr SizeCase kNear[] = {
        {600, 40, 300, 20}, {601, 41, 300, 20}, {250, 20, 600, 43}, {123, 9, 122, 8}, {999, 5, 331, 4}, {64, 3, 211, 7},
    };
    uint32_t seed = 40;
    for (const SizeCase& c : kNear) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " to " + std::to_string(c.tw) + "x" +
                     std::to_string(c.th));
        Pic src = Seeded(c.w, c.h, ++seed);
        EffectRandom random(seed);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const uint32_t kind = (x / 7 + y / 3) % 4;
                const uint8_t patch = static_cast<uint8_t>(random.Next() % 256);
                for (int k = 0; k < 3; ++k) {
                    if (kind == 0) src.At(x, y, k) = static_cast<uint8_t>(37 * k + 101);  // flat
                    if (kind == 1) src.At(x, y, k) = (x + k) % 2 ? 255 : 0;             // full-scale edges
                    if (kind == 2) src.At(x, y, k) = static_cast<uint8_t>(x / 5 * 9 + k);  // steps
                    if (kind == 3 && k == 0) src.At(x, y, k) = patch;                    // noise
                }
            }
        const Pic want = ReferenceBilinear(src, c.tw, c.th);
        Pic got(c.tw, c.th);
        geometry::ResizeBilinear(src.In(), got.Out());
        ASSERT_EQ(FirstDifference(want, got), "");
    }
}

// The last source column and row are never reached: 2 x 2 enlarged to 4 x 4 weighs
// the second column (and row) with 0, 1/4, 1/2, 3/4.
TEST(ResizeBilinear, TwoByTwoToFourByFourWeighsByQuarters) {
    Pic src(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            src.At(x, y, 0) = uint8_t(x * 200);  // blue across
            src.At(x, y, 1) = uint8_t(y * 200);  // green up
            src.At(x, y, 2) = 100;
        }
    Pic got(4, 4);
    geometry::ResizeBilinear(src.In(), got.Out());
    const int quarters[] = {0, 50, 100, 150};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(got.At(x, y, 0), quarters[x]) << x << "," << y;
            EXPECT_EQ(got.At(x, y, 1), quarters[y]) << x << "," << y;
            EXPECT_EQ(got.At(x, y, 2), 100) << x << "," << y;
        }
}

// A one-pixel-wide picture enlarged repeats its column and reads nothing beside it.
TEST(ResizeBilinear, OnePixelWideRepeatsTheEdgeColumn) {
    const Pic src = Seeded(1, 4, 9);
    Pic got(6, 4);
    geometry::ResizeBilinear(src.In(), got.Out());
    for (int y = 0; y < 4; ++y) {
        // Rows still blend: the target row y reads y * 3 / 4 of the source.
        const double fy = y / (4.0 / 3);
        const int y0 = int(fy);
        for (int x = 0; x < 6; ++x)
            for (int c = 0; c < 3; ++c) {
                const int want = int((1 - (fy - y0)) * src.At(0, y0, c) + (fy - y0) * src.At(0, y0 + 1, c));
                EXPECT_EQ(got.At(x, y, c), got.At(0, y, c));
                EXPECT_EQ(got.At(0, y, c), want) << y;
            }
    }
}

// Faithful to the method: the same size is no identity. Column x takes source column
// trunc(x * 9 / 10 + 0.5): 0 1 2 3 4 5 5 6 7 8, so column 5 repeats and 9 is dropped;
// rows likewise.
TEST(ResizeNearest, SameSizeRepeatsAMiddleColumnAndDropsTheLast) {
    Pic src(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            src.At(x, y, 0) = uint8_t(x);
            src.At(x, y, 1) = uint8_t(y);
            src.At(x, y, 2) = 0;
        }
    Pic got(10, 10);
    geometry::ResizeNearest(src.In(), got.Out());
    const int columns[] = {0, 1, 2, 3, 4, 5, 5, 6, 7, 8};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(got.At(x, y, 0), columns[x]);
            EXPECT_EQ(got.At(x, y, 1), columns[y]);
        }
}

// Blocks: all ignored gives the ignore colour, one other pixel gives that pixel, the
// rest average what is not ignored (integer division).
TEST(ShrinkAveraged, LeavesTheIgnoreColourOut) {
    // 9 x 3 to 4 x 1: s = 4 / 8, blocks of 2 x 2 at columns 0, 2, 4, 6.
    Pic src(9, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x) {
            src.At(x, y, 0) = 0x30;
            src.At(x, y, 1) = 0x20;
            src.At(x, y, 2) = 0x10;
        }
    auto set = [&](int x, int y, int b, int g, int r) {
        src.At(x, y, 0) = uint8_t(b);
        src.At(x, y, 1) = uint8_t(g);
        src.At(x, y, 2) = uint8_t(r);
    };
    set(3, 1, 200, 100, 50);  // the only other pixel of block 1
    set(4, 0, 10, 20, 31);    // block 2: three counted pixels
    set(5, 0, 20, 40, 60);
    set(4, 1, 30, 60, 90);
    set(6, 0, 0x30, 0x20, 0x11);  // block 3: differs in red alone, so counted
    set(8, 0, 255, 255, 255);     // outside every block: never read
    Pic got(4, 1);
    geometry::ShrinkAveraged(src.In(), got.Out(), kIgnore);
    const int want[4][3] = {{0x30, 0x20, 0x10}, {200, 100, 50}, {20, 40, 60}, {0x30, 0x20, 0x11}};
    for (int x = 0; x < 4; ++x)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(got.At(x, 0, c), want[x][c]) << x << " channel " << c;
}

// Every count a block of up to 2^16 pixels can hold, with every sum its pixels can
// give: the product grows with the sum, so the multiply divides exactly at every sum
// once it does at both ends of each quotient (q d and q d + d - 1; 255 d the largest).
TEST(ShrinkAveraged, TheReciprocalDividesExactlyForEveryCountAndSum) {
    ASSERT_EQ(geometry::kReciprocalCounts, 1 << 16);
    for (uint32_t d = 1; d <= geometry::kReciprocalCounts; ++d) {
        const uint64_t m = geometry::CountReciprocal(d);
        for (uint32_t q = 0; q <= 255; ++q) {
            const uint32_t low = q * d, high = q == 255 ? low : low + d - 1;
            if (geometry::DivideByReciprocal(low, m) != q || geometry::DivideByReciprocal(high, m) != q)
                FAIL() << "count " << d << " quotient " << q;
        }
    }
}

// Blocks on both sides of the largest area the reciprocals cover (256 x 256), and far
// beyond it, against the plain loops.
TEST(ShrinkAveraged, LargeBlocksMatchThePlainLoops) {
    struct Big {
        int w, h, tw, th;  // block side trunc((w - 1) / tw) by trunc((h - 1) / th)
    };
    const Big cases[] = {{513, 513, 2, 2}, {515, 513, 2, 2}, {257, 258, 1, 1}, {600, 301, 1, 1}, {1201, 9, 3, 1}};
    uint32_t seed = 500;
    for (const Big& c : cases) {
        const Pic src = Speckled(c.w, c.h, ++seed);
        const Pic want = ReferenceShrink(src, c.tw, c.th, kIgnore);
        for (int threads : kThreads) {
            ThreadScope scope(threads);
            Pic got(c.tw, c.th);
            geometry::ShrinkAveraged(src.In(), got.Out(), kIgnore);
            ASSERT_EQ(FirstDifference(want, got), "")
                << c.w << "x" << c.h << " to " << c.tw << "x" << c.th << ", " << threads << " threads";
        }
    }
}

TEST(ShrinkAveraged, AllWhiteWithTheDefaultIgnoreStaysWhite) {
    Pic src(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            for (int c = 0; c < 3; ++c) src.At(x, y, c) = 255;
    Pic got(13, 7);
    geometry::ShrinkAveraged(src.In(), got.Out(), 0xFFFFFF);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(got.At(x, y, c), 255);
}

// What the aspect lock writes into the other edit: product first, then the division.
TEST(AspectLock, ProductFirstThenTheDivision) {
    struct Case {
        int typed, from, to, want;
    };
    const Case cases[] = {
        {1, 640, 480, 0},     // a height of 0, which the range check rejects on OK
        {3, 640, 480, 2},     // 3 * (480 / 640) would give 0
        {320, 640, 480, 240}, {480, 480, 640, 640}, {30000, 1, 30000, 900000000},
        {7, 0, 5, 0},  // no picture to keep the aspect of
        {2000000000, 1, 2, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(geometry::AspectLockedSide(c.typed, c.from, c.to), c.want)
            << c.typed << " * " << c.to << " / " << c.from;
}

}  // namespace

// A size no buffer may have, or one the machine could not hold, is refused by the
// members themselves: the picture, its size and its layers stay as they were.
TEST(ResizeMembers, SizesBeyondTheLimitsChangeNothing) {
    struct Request {
        int w, h;
    };
    for (const Request r : {Request{30000, 30000}, Request{30001, 1}, Request{1, 30001}, Request{0, 5},
                            Request{5, -1}, Request{20000, 20000}}) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
        for (int method = 0; method < 3; ++method) {
            ZOvUrize im(9, 7, 10, 20, 30);
            im.CopyBaseToOver();
            im.CopyOverToCurrent();
            im.SetMask(5);
            const uint8_t* layers[] = {im.basePixels, im.currentPixels, im.overPixels, im.maskPixels};
            if (method == 0) im.ResizeNearest(r.w, r.h);
            if (method == 1) im.ResizeBilinear(r.w, r.h);
            if (method == 2) im.ShrinkAveraged(r.w, r.h, 0xFFFFFF);
            EXPECT_EQ(im.width, 9);
            EXPECT_EQ(im.height, 7);
            const uint8_t* after[] = {im.basePixels, im.currentPixels, im.overPixels, im.maskPixels};
            EXPECT_TRUE(std::equal(std::begin(layers), std::end(layers), std::begin(after)));
        }
    }
    EXPECT_TRUE(geometry::FitsInMemory(30000, 1));
    EXPECT_FALSE(geometry::FitsInMemory(16384, 16385));
}
