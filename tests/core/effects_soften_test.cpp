// The soften kernels (detail, median blend, noise removal) against their rules: the
// edge cases of each rule on small fixtures, and the median kernels against a plain
// reference (every window gathered with the four tries through the centre, fully
// sorted) on seeded pictures at the sizes where the window meets the borders.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "median_reference.h"
#include "effects/filters/SoftenKernels.h"

using namespace effects_test;

namespace {

// Top-down pixels of value v with two padding bytes after each row, so that a write
// past a row shows at every width.
Pic Flat(int w, int h, uint8_t v = 0) {
    Pic p = Pic::WithStride(w, h, 3 * w + 2, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) p.At(x, y, c) = v;
    return p;
}

void Set(Pic& p, int x, int y, std::array<uint8_t, 3> bgr) {
    for (int c = 0; c < 3; ++c) p.At(x, y, c) = bgr[c];
}

bool PaddingIntact(const Pic& p) {
    for (int y = 0; y < p.h; ++y)
        if (p.At(p.w, y, 0) != kPadding || p.At(p.w, y, 1) != kPadding) return false;
    return true;
}

TEST(SoftenMedians, MatchThePlainReferenceWhereTheWindowMeetsTheBorders) {
    uint32_t seed = 1;
    for (int m : {1, 3, 6}) {
        for (int w : {1, 2, 2 * m, 2 * m + 1, 2 * m + 2})
            for (int h : {1, 2 * m + 1, 2 * m + 2, 17}) {
                SCOPED_TRACE("radius " + std::to_string(m) + " size " + std::to_string(w) + "x" + std::to_string(h));
                const Pic src = Seeded(Flat(w, h), seed++);
                for (int t : {1, 37, 255}) {
                    Pic out = Flat(w, h, 7);
                    soften::MedianBlend(src.In(), out.Out(), m, t);
                    EXPECT_EQ(out.bytes, ReferenceBlend(src, ReferenceMedians(src, m), t, Flat(w, h)).bytes) << "threshold " << t;
                }
                for (int limit : {1, 40, 255}) {
                    Pic out = Flat(w, h, 7);
                    soften::RemoveNoise(src.In(), out.Out(), m, limit);
                    EXPECT_EQ(out.bytes, ReferenceNoise(src, ReferenceMedians(src, m), limit, Flat(w, h)).bytes) << "limit " << limit;
                }
            }
    }
}

// --- Median blend -----------------------------------------------------------------

TEST(SoftenMedians, BlendPullsNearPixelsOntoTheMedianAndPushesFarOnesOut) {
    // A grey 5 x 5 field of `ground` whose centre differs in blue by `delta`; radius 1,
    // so the centre's median is the ground.
    struct Case {
        int ground, delta, threshold, expected;
    } cases[] = {
        {100, 16, 255, 101},  // 100 + 16 x 16 / 255
        {100, 16, 16, 116},   // a difference equal to the threshold keeps its value
        {100, 8, 16, 104},    // half way
        {100, 2, 1, 104},     // pushed out: twice as far
        {100, -2, 1, 96},
        {250, 3, 1, 255},     // 259 clamps
        {5, -3, 1, 0},        // -4 clamps
        {100, 0, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ground " + std::to_string(c.ground) + " delta " + std::to_string(c.delta) + " threshold " +
                     std::to_string(c.threshold));
        Pic src = Flat(5, 5, uint8_t(c.ground));
        src.At(2, 2, 0) = uint8_t(c.ground + c.delta);
        Pic out = Flat(5, 5);
        soften::MedianBlend(src.In(), out.Out(), 1, c.threshold);
        EXPECT_EQ(out.At(2, 2, 0), c.expected);
        EXPECT_EQ(out.At(2, 2, 1), c.ground);
        EXPECT_EQ(out.At(2, 2, 2), c.ground);
        EXPECT_TRUE(PaddingIntact(out));
    }
}

TEST(SoftenMedians, FlatPicturesStayFlat) {
    for (int m : {1, 13}) {
        Pic src = Flat(9, 7, 77);
        Pic blended = Flat(9, 7), cleaned = Flat(9, 7);
        soften::MedianBlend(src.In(), blended.Out(), m, 1);
        soften::RemoveNoise(src.In(), cleaned.Out(), m, 1);
        EXPECT_EQ(blended.bytes, src.bytes) << m;
        EXPECT_EQ(cleaned.bytes, src.bytes) << m;
    }
}

// --- Noise removal ----------------------------------------------------------------

TEST(SoftenMedians, NoiseRemovalReplacesAllThreeChannelsOfAPixelBeyondTheLimit) {
    Pic src = Flat(7, 5, 100);
    Set(src, 1, 2, {102, 101, 100});  // blue 2 away: the whole pixel goes
    Set(src, 4, 2, {101, 101, 99});   // 1 away everywhere: kept at limit 1
    Pic out = Flat(7, 5);
    soften::RemoveNoise(src.In(), out.Out(), 1, 1);
    EXPECT_EQ(std::vector<uint8_t>(&out.At(1, 2, 0), &out.At(1, 2, 0) + 3), (std::vector<uint8_t>{100, 100, 100}));
    EXPECT_EQ(std::vector<uint8_t>(&out.At(4, 2, 0), &out.At(4, 2, 0) + 3), (std::vector<uint8_t>{101, 101, 99}));

    // Limit 255: no difference is above it, so nothing changes. One step per row.
    const Pic noisy = Seeded(Flat(12, 9), 5);
    Pic kept = Flat(12, 9);
    int steps = 0;
    auto count = [&steps](int rows) { steps += rows; };
    soften::RemoveNoise(noisy.In(), kept.Out(), 3, 255, count);
    EXPECT_EQ(kept.bytes, noisy.bytes);
    EXPECT_EQ(steps, 9);
}

// --- Detail -----------------------------------------------------------------------

std::array<double, 3> Means(const Pic& p) {
    std::array<double, 3> sums{0, 0, 0};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            for (int c = 0; c < 3; ++c) sums[c] += p.At(x, y, c);
    for (double& s : sums) s /= double(p.w) * p.h;
    return sums;
}

TEST(SoftenDetail, FlatStaysAndNoAmountCopies) {
    // 128, a power of two, so that the Gaussian's weighted mean of equal values is
    // exact; other values may lose a unit in each pass and come back as v + 1.
    Pic flat = Flat(40, 30, 128);
    Pic out = Flat(40, 30);
    soften::Detail(flat.In(), out.Out(), 5, 1.5, 0.5f);
    EXPECT_EQ(out.bytes, flat.bytes);

    const Pic src = Seeded(Flat(33, 21), 9);
    Pic copy = Flat(33, 21);
    soften::Detail(src.In(), copy.Out(), 7, 1.0, 0.0f);
    EXPECT_EQ(copy.bytes, src.bytes);
}

TEST(SoftenDetail, SharpensAndKeepsTheMean) {
    // Mid-range values, so that no result clips and the correction restores the mean
    // up to the truncation of each value.
    const Pic src = Seeded(Flat(60, 45), 3, 64, 128);
    Pic out = Flat(60, 45);
    soften::Detail(src.In(), out.Out(), 5, 1.5, 0.5f);
    EXPECT_TRUE(PaddingIntact(out));
    EXPECT_NE(out.bytes, src.bytes);
    const auto before = Means(src), after = Means(out);
    for (int c = 0; c < 3; ++c) EXPECT_LT(std::abs(after[c] - before[c]), 1.0) << c;

    // A step from 80 to 160: the dark side darkens and the light side brightens next
    // to the edge, where the blur mixes both.
    Pic step = Flat(40, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) Set(step, x, y, {uint8_t(x < 20 ? 80 : 160), 120, 120});
    Pic sharp = Flat(40, 10);
    soften::Detail(step.In(), sharp.Out(), 5, 2.0, 1.0f);
    EXPECT_LT(sharp.At(19, 5, 0), 80);
    EXPECT_GT(sharp.At(20, 5, 0), 160);
}

}  // namespace
