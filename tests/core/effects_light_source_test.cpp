// The light ball and the cross laser against a plain rule written here from their
// definitions, at 1, 3 and 8 threads, on tiny and ordinary pictures and with the light
// inside, on the edge and far outside; then the colours the definitions promise at the
// centre, at the core's edge and along the laser's diagonals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "effects/Parallel.h"
#include "effects/light/LightSourceKernels.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

enum class Kind { Ball, Cross };

struct Light {
    int x0, y0, spread, size;
    Rgb colour;
};

// Per pixel: d from the squares summed as a 64-bit integer; the core when size - d > 0,
// else the blend while spread - d > 0, else the base.
Pic Reference(Kind kind, const Pic& base, const Light& l) {
    Pic out = base;
    for (int r = 0; r < base.h; ++r)
        for (int x = 0; x < base.w; ++x) {
            const long long dx = (long long)x - l.x0, dy = (long long)r - l.y0;
            const double d = kind == Kind::Ball ? std::sqrt(double(dx * dx + dy * dy))
                                                : std::sqrt(double(std::llabs(dx * dx - dy * dy)));
            const int c[3] = {l.colour.b, l.colour.g, l.colour.r};
            for (int ch = 0; ch < 3; ++ch) {
                const int b = base.At(x, r, ch);
                int v = b;
                if (l.size - d > 0)
                    v = c[ch];
                else if (l.spread - d > 0)
                    v = int(b * (d - l.size) / (l.spread - l.size) + c[ch] * (l.spread - d) / (l.spread - l.size));
                out.At(x, r, ch) = uint8_t(v);
            }
        }
    return out;
}

void AddLight(Kind kind, ZOvUrize& im, const Light& l) {
    const auto [r, g, b] = l.colour;
    if (kind == Kind::Ball)
        im.AddLightBall(l.x0, l.y0, l.spread, l.size, uint8_t(r), uint8_t(g), uint8_t(b));
    else
        im.AddLightCrossLaser(l.x0, l.y0, l.spread, l.size, uint8_t(r), uint8_t(g), uint8_t(b));
}

// A base and a current of different seeded bytes: the light writes every pixel, and
// the padding must stay kPadding.
std::unique_ptr<ZOvUrize> Prepared(int w, int h) {
    return SeededImageWithCurrent(w, h, 5, 55);
}

using LightSourceThreads = ParallelThreadsTest;

struct Case {
    const char* name;
    Light light;
};

// Positions relative to a picture are resolved per size: kCentre and kFar stand for
// the middle and for a point tens of thousands of pixels below and left of it.
constexpr int kCentre = 1 << 30;
constexpr int kFar = -70000;

const Case kCases[] = {
    {"core and ring", {kCentre, kCentre, 9, 3, {250, 200, 10}}},
    {"ring only", {kCentre, kCentre, 12, 0, {0, 128, 255}}},
    {"core only (spread below size)", {kCentre, kCentre, 2, 5, {17, 34, 51}}},
    {"spread equals size", {kCentre, kCentre, 4, 4, {255, 255, 255}}},
    {"nothing (spread and size 0)", {kCentre, kCentre, 0, 0, {255, 0, 0}}},
    {"light on a corner", {0, 0, 30, 2, {90, 60, 30}}},
    {"light just outside", {-3, 40, 25, 6, {200, 100, 50}}},
    {"light far outside, ring reaching in", {kFar, kFar, 99010, 98970, {255, 255, 0}}},
    {"light far outside, core covering", {kFar, 5, 80000, 70030, {3, 2, 1}}},
};

TEST_F(LightSourceThreads, BothLightsMatchTheirPlainRuleAtEveryThreadCount) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {17, 11}, {40, 64}};
    for (Kind kind : {Kind::Ball, Kind::Cross})
        for (const Case& c : kCases)
            for (const Size s : sizes) {
                Light l = c.light;
                if (l.x0 == kCentre) l.x0 = s.w / 2;
                if (l.y0 == kCentre) l.y0 = s.h / 2;
                auto start = Prepared(s.w, s.h);
                const Pic want = Reference(kind, Pic::Of(start->basePixels, *start), l);
                for (int threads : {1, 3, 8}) {
                    effect::SetParallelThreads(threads);
                    RecordingHost host;
                    auto im = Prepared(s.w, s.h);
                    AddLight(kind, *im, l);
                    EXPECT_EQ(FirstDifference(want, im->currentPixels), "")
                        << (kind == Kind::Ball ? "ball " : "cross ") << c.name << " on " << s.w << "x" << s.h
                        << " at " << threads << " thread(s)";
                    EXPECT_EQ(host.pos, s.h);
                }
            }
}

// The light far to the left on the light's own row: d is the column distance, whose
// square (2.5e9) no longer fits 32 bits. The core ends exactly there, so the first
// column takes the light colour through the blend, the next a blend, and the ring ends
// at the third.
TEST(LightSourceRules, ALightFarOutsideMeasuresItsDistanceExactly) {
    for (Kind kind : {Kind::Ball, Kind::Cross}) {
        auto im = Prepared(4, 1);
        const Rgb colour{10, 20, 30};
        AddLight(kind, *im, {-50000, 0, 50002, 50000, colour});
        const Rgb base1 = PixelAt(im->basePixels, *im, 1, 0);
        const auto mix = [](int b, int c) { return int(b * 1.0 / 2 + c * 1.0 / 2); };
        EXPECT_EQ(PixelAt(im->currentPixels, *im, 0, 0), colour);
        EXPECT_EQ(PixelAt(im->currentPixels, *im, 1, 0),
                  (Rgb{mix(base1.r, colour.r), mix(base1.g, colour.g), mix(base1.b, colour.b)}));
        EXPECT_EQ(PixelAt(im->currentPixels, *im, 2, 0), PixelAt(im->basePixels, *im, 2, 0));
        EXPECT_EQ(PixelAt(im->currentPixels, *im, 3, 0), PixelAt(im->basePixels, *im, 3, 0));
    }
}

// Size 0: no core, yet the blend gives the exact light colour at d = 0; a pixel at
// d = size takes it too. Checked on every colour byte a base can hold, so a blend
// that rounds anywhere shows.
TEST(LightSourceRules, TheBlendGivesTheExactColourAtTheCentreAndAtTheCoreEdge) {
    auto im = AllLevelsImage();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const Rgb colour{(x * 37) % 256, (y * 91) % 256, (x * y) % 256};
            im->AddLightBall(x, y, 7, 0, uint8_t(colour.r), uint8_t(colour.g), uint8_t(colour.b));
            ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), colour) << x << "," << y;
            im->AddLightBall(x - 3, y, 11, 3, uint8_t(colour.r), uint8_t(colour.g), uint8_t(colour.b));
            ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), colour) << x << "," << y;
        }
}

// With size 0 and spread 1 the two diagonals through the light are the light colour
// to the picture's edges, also for a light outside the picture, and every other pixel
// (d of at least 1) is the base.
TEST(LightSourceRules, TheCrossLaserPaintsBothDiagonalsToTheEdges) {
    const Rgb colour{1, 2, 3};
    struct Where {
        int x0, y0;
    };
    for (const Where w : {Where{6, 4}, Where{-7, -3}, Where{-50000, 50003}}) {
        auto im = Prepared(13, 9);
        im->AddLightCrossLaser(w.x0, w.y0, 1, 0, uint8_t(colour.r), uint8_t(colour.g), uint8_t(colour.b));
        for (int r = 0; r < 9; ++r)
            for (int x = 0; x < 13; ++x) {
                const bool diagonal = std::abs(x - w.x0) == std::abs(r - w.y0);
                const Rgb want = diagonal ? colour : PixelAt(im->basePixels, *im, x, r);
                ASSERT_EQ(PixelAt(im->currentPixels, *im, x, r), want) << w.x0 << " " << x << "," << r;
            }
    }
}

// The kernel on a view whose rows run top down (a preview's copy) lights the same
// picture rows as on the image's bottom-up buffer.
TEST(LightSourceRules, TopDownViewsCountRowsFromTheBottom) {
    const Pic up = Seeded(15, 10, 3, true);
    Pic down(15, 10, false);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 15; ++x)
            for (int c = 0; c < 3; ++c) down.At(x, 9 - y, c) = up.At(x, y, c);
    const light::LightSource l{4, 2, 9, 2, 255, 128, 0};
    for (bool cross : {false, true}) {
        Pic upOut(15, 10, true), downOut(15, 10, false);
        (cross ? light::AddLightCrossLaser : light::AddLightBall)(up.In(), upOut.Out(), l, {});
        (cross ? light::AddLightCrossLaser : light::AddLightBall)(down.In(), downOut.Out(), l, {});
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 15; ++x)
                for (int c = 0; c < 3; ++c) ASSERT_EQ(downOut.At(x, 9 - y, c), upOut.At(x, y, c)) << x << "," << y;
    }
}

}  // namespace
