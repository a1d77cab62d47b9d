// The luma-chroma hue model: the known chroma values, the round trip through luma,
// chroma and hue, and the last units that the association of the luma sum decides.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/colour/HueModel.h"
#include "image/Random.h"

using namespace luma;

namespace {

Rgb8 RoundTrip(int r, int g, int b, LumaOrder order = LumaOrder::RedGreenFirst, double hueShift = 0) {
    const LumaChroma m = LumaChromaFromRgb(r, g, b, order);
    return RgbFromLumaChroma(m.y, m.c, HueAngleOf(m.cr, m.cb) + hueShift);
}

TEST(HueModel, ChromaOfTheExtremeColours) {
    struct Case {
        int r, g, b;
        double chroma;
    };
    const Case cases[] = {{0, 0, 255, 228.68}, {255, 255, 0, 228.68}, {255, 0, 0, 194.20},
                          {0, 0, 0, 0.0},      {255, 255, 255, 0.0},  {77, 77, 77, 0.0}};
    for (const Case& c : cases) EXPECT_NEAR(LumaChromaFromRgb(c.r, c.g, c.b).c, c.chroma, 0.005) << c.r << c.g << c.b;
}

TEST(HueModel, BlackStaysBlackForEveryHue) {
    for (int h = -360; h <= 360; h += 15) EXPECT_EQ(RoundTrip(0, 0, 0, LumaOrder::RedGreenFirst, h), (Rgb8{0, 0, 0}));
}

TEST(HueModel, GreyComesBackAsTheTruncatedLumaWhateverTheHue) {
    // Grey has chroma 0 up to the last bit, which can only tip a luma lying within a
    // few units of the last place of an integer.
    for (int v = 0; v < 256; ++v)
        for (int h : {0, 90, 200}) {
            const double y = LumaSum(v, v, v);
            const Rgb8 out = RoundTrip(v, v, v, LumaOrder::RedGreenFirst, h);
            for (int c : {out.r, out.g, out.b})
                ASSERT_TRUE(c == static_cast<int>(y - 1e-9) || c == static_cast<int>(y + 1e-9)) << v << " hue " << h;
        }
    // The engines' sum of level 1 falls just below 1; the previews' association keeps it.
    EXPECT_EQ(RoundTrip(1, 1, 1, LumaOrder::RedGreenFirst).r, 0);
    EXPECT_EQ(RoundTrip(1, 1, 1, LumaOrder::GreenBlueFirst).r, 1);
}

TEST(HueModel, RoundTripGivesEachChannelEqualOrOneLower) {
    EffectRandom random;
    for (int i = 0; i < 20000; ++i) {
        const int r = random.Next() & 255, g = random.Next() & 255, b = random.Next() & 255;
        const Rgb8 out = RoundTrip(r, g, b);
        ASSERT_TRUE(out.r == r || out.r == r - 1) << r << "," << g << "," << b;
        ASSERT_TRUE(out.g == g || out.g == g - 1) << r << "," << g << "," << b;
        ASSERT_TRUE(out.b == b || out.b == b - 1) << r << "," << g << "," << b;
    }
}

TEST(HueModel, RecombinedChannelsAreTruncatedThenClamped) {
    // Pure blue given the hue 90: red 256.7 and green below 0 clamp, blue truncates.
    const LumaChroma blue = LumaChromaFromRgb(0, 0, 255);
    EXPECT_EQ(RgbFromLumaChroma(blue.y, blue.c, 90), (Rgb8{255, 0, 28}));
}

TEST(HueModel, HueAngleAndTurnAngleConventions) {
    EXPECT_EQ(HueAngleOf(0, 0), 0.0);
    EXPECT_NEAR(HueAngleOf(1, 0), 90.0, 1e-9);
    EXPECT_NEAR(HueAngleOf(0, -1), 180.0, 1e-9);
    EXPECT_EQ(TurnAngle(5, 5, 5, 5), 0.0);
    // A quarter turn is 180: the angle spans twice the degrees; the column difference
    // is the sine side.
    EXPECT_NEAR(TurnAngle(6, 5, 5, 5), 180.0, 1e-9);
    EXPECT_NEAR(TurnAngle(5, 6, 5, 5), 0.0, 1e-9);
}

}  // namespace
