// The colour and tone members of ZOvUrize: each against a plain per-pixel reference of
// its formula, the effect contract (buffers, padding, progress, messages), and the
// edge values the formulas are known for.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "effects/Parallel.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

// Reference arithmetic, written out apart from the code under test.
int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
// Wraps the value into the 16-bit signed range. For example 200 + 32700 = 32900 wraps to -32636,
// which Clamp then turns into 0; the ChangeRGB16bit case expects this wrapped result.
int Short(int v) { return static_cast<int16_t>(v); }
// NaN and anything at or below zero give 0, anything at or above 255 gives 255, and everything
// else is truncated toward zero, so 127.9 gives 127.
int TruncClamp(double v) {
    if (std::isnan(v) || v <= 0) return 0;
    return v >= 255 ? 255 : static_cast<int>(std::trunc(v));
}
// Sums the blue and green terms first and then the red one, in doubles. For a grey i the sum can
// land just below i, so truncating it gives i - 1 for some levels; the greyscale tests below count
// these cases.
double GreyLuma(Rgb p) { return (0.11 * p.b + 0.59 * p.g) + 0.3 * p.r; }

using PixelRule = std::function<Rgb(Rgb base, Rgb current)>;
// Applies the same per-byte rule to red, green and blue on their own.
Rgb EachChannel(Rgb p, const std::function<int(int)>& f) { return {f(p.r), f(p.g), f(p.b)}; }

// run calls the member under test. rule maps the base pixel and the output pixel as it stood
// before the call to the expected output pixel. writesOver switches the checked output from
// currentPixels to overPixels.
struct ReferenceCase {
    const char* name;
    std::function<void(ZOvUrize&)> run;
    PixelRule rule;
    bool writesOver = false;
};

// Linear map from [inLow, inHigh] onto [outLow, outHigh]. The value is computed in double and
// narrowed to float before truncation. For example, with 10, 240, 30, 200 the input 30 gives 10,
// and the input 20 gives about -3.5, which clamps to 0.
int LevelRef(int v, float outLow, float outHigh, float inLow, float inHigh) {
    const double slope = (double(outHigh) - outLow) / (double(inHigh) - inLow);
    return TruncClamp(static_cast<float>((v - double(inLow)) * slope + outLow));
}

// q is 255 / n in integer division, and each band [k*q, (k+1)*q) maps to its upper edge. With n =
// 4, q is 63: 62 gives 63 and 63 gives 126. Inputs past the last full band give 255. For n = 1 the
// loop never runs; when q is 0 (n > 255) no band matches, so everything gives 255 there too.
int PosterizeRef(int v, int n) {
    const int q = 255 / n;
    for (int k = 0; k < n - 1; ++k)
        if (v >= k * q && v < (k + 1) * q) return (k + 1) * q;
    return 255;
}

// Lets gtest print the case by its name in failure output.
void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

// Channel 0 of ChangeLevel hits all channels and 1 to 3 hit red, green and blue; channel 4 leaves
// the output buffer as it was. The blue case swaps the input ends, which gives a negative slope.
// FillColor is expected to keep only the low byte of each amount.
const ReferenceCase kReferenceCases[] = {
    {"ChangeRGB", [](ZOvUrize& im) { im.ChangeRGB(100, -50, 255); },
     [](Rgb p, Rgb) { return Rgb{Clamp(p.r + 100), Clamp(p.g - 50), Clamp(p.b + 255)}; }},
    {"ChangeRGB16bit", [](ZOvUrize& im) { im.ChangeRGB(32700, -32700, 0); },
     [](Rgb p, Rgb) { return Rgb{Clamp(Short(p.r + 32700)), Clamp(Short(p.g - 32700)), p.b}; }},
    {"ChangeBrightness", [](ZOvUrize& im) { im.ChangeBrightness(-37); },
     [](Rgb p, Rgb) { return EachChannel(p, [](int v) { return Clamp(v - 37); }); }},
    {"ChangeGamma", [](ZOvUrize& im) { im.ChangeGamma(0.5, 1.0, 2.2); },
     [](Rgb p, Rgb) {
         // Scales the byte by the constant, raises it to 1 / gamma, multiplies by 255 and
         // truncates.
         const auto g = [](int v, double gamma) {
             return TruncClamp(255 * std::pow(v * 0.00392156862745098, 1 / gamma));
         };
         return Rgb{g(p.r, 0.5), g(p.g, 1.0), g(p.b, 2.2)};
     }},
    {"ChangeLevelAll", [](ZOvUrize& im) { im.ChangeLevel(10, 240, 30, 200, 0); },
     [](Rgb p, Rgb) { return EachChannel(p, [](int v) { return LevelRef(v, 10, 240, 30, 200); }); }},
    {"ChangeLevelRed", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 30, 200, 1); },
     [](Rgb p, Rgb c) { return Rgb{LevelRef(p.r, 0, 255, 30, 200), c.g, c.b}; }},
    {"ChangeLevelGreen", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 30, 200, 2); },
     [](Rgb p, Rgb c) { return Rgb{c.r, LevelRef(p.g, 0, 255, 30, 200), c.b}; }},
    {"ChangeLevelBlue", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 200, 30, 3); },
     [](Rgb p, Rgb c) { return Rgb{c.r, c.g, LevelRef(p.b, 0, 255, 200, 30)}; }},
    {"ChangeLevelUnknownChannel", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 30, 200, 4); },
     [](Rgb, Rgb c) { return c; }},
    {"InvertColors", [](ZOvUrize& im) { im.InvertColors(); },
     [](Rgb p, Rgb) { return EachChannel(p, [](int v) { return 255 - v; }); }},
    {"ConvertToGray", [](ZOvUrize& im) { im.ConvertToGray(); },
     [](Rgb p, Rgb) {
         // The luma is truncated, not rounded, before it fills all three channels.
         const int y = TruncClamp(GreyLuma(p));
         return Rgb{y, y, y};
     }},
    {"Posterize4", [](ZOvUrize& im) { im.PosterizeColors(4); },
     [](Rgb p, Rgb) { return EachChannel(p, [](int v) { return PosterizeRef(v, 4); }); }},
    {"Posterize7", [](ZOvUrize& im) { im.PosterizeColors(7); },
     [](Rgb p, Rgb) { return EachChannel(p, [](int v) { return PosterizeRef(v, 7); }); }},
    {"TwoTone", [](ZOvUrize& im) { im.ConvertToTwoTone(100); },
     [](Rgb p, Rgb) {
         // Two-tone compares the untruncated luma, and only a strict greater-than gives white.
         const int v = GreyLuma(p) > 100 ? 255 : 0;
         return Rgb{v, v, v};
     }},
    {"FillColorLowBytes", [](ZOvUrize& im) { im.FillColor(7, 256 + 9, -1); },
     [](Rgb, Rgb) { return Rgb{7, 9, 255}; }},
    {"ChangeCMY", [](ZOvUrize& im) { im.ChangeCMY(30, -20, 70); },
     [](Rgb p, Rgb) {
         // Each channel combines the three amounts and is clamped once. The case sets writesOver
         // because ChangeCMY writes to overPixels.
         return Rgb{Clamp(p.r - 20 + 70 - 90), Clamp(p.g + 30 + 70 + 60), Clamp(p.b + 30 - 20 - 210)};
     },
     true},
};

// Each parameter pairs a reference case with an image (width, height).
class MemberAgainstReference : public ::testing::TestWithParam<std::tuple<ReferenceCase, std::pair<int, int>>> {};

// Each case runs at 1, 3 and 8 threads. The output buffer is seeded beforehand, so single-channel
// level changes show which bytes they left alone, and the padding check shows the effect did not
// write outside the pixels.
TEST_P(MemberAgainstReference, MatchesPlainFormulaAndKeepsPaddingAtEveryThreadCount) {
    const auto& [c, size] = GetParam();
    for (int threads : {1, 3, 8}) {
        effect::SetParallelThreads(threads);
        // The base image uses seed 7, while the output buffer gets a different seed (99).
        auto im = SeededImage(size.first, size.second, 7);
        // The current (or over) buffer holds other pixels, so channels left alone show.
        uint8_t*& out = c.writesOver ? im->overPixels : im->currentPixels;
        // out is a reference to the image's own pointer field, so assigning it installs the seeded
        // buffer in the image.
        out = NewSeededBuffer(*im, 99);
        // This copy keeps the pre-call bytes, because the effect overwrites out in place.
        const uint8_t* before = CopyOf(out, *im);
        c.run(*im);
        // The thread count is reset before the assertions, so an ASSERT_EQ that returns early
        // cannot leave later tests running at this thread count.
        effect::SetParallelThreads(0);
        for (int y = 0; y < im->height; ++y)
            for (int x = 0; x < im->width; ++x)
                ASSERT_EQ(PixelAt(out, *im, x, y),
                          c.rule(PixelAt(im->basePixels, *im, x, y), PixelAt(before, *im, x, y)))
                    << c.name << " at " << x << "," << y << ", " << threads << " threads";
        // Bytes past each row's pixels must still hold kPadding, as NewSeededBuffer left them.
        EXPECT_TRUE(PaddingIs(out, *im, kPadding)) << c.name;
        delete[] before;
    }
}

// Builds names such as ChangeRGB_7x5 from the case name and the size.
std::string ReferenceName(const ::testing::TestParamInfo<MemberAgainstReference::ParamType>& info) {
    const auto& [c, size] = info.param;
    return std::string(c.name) + "_" + std::to_string(size.first) + "x" + std::to_string(size.second);
}

// The 16 reference cases are crossed with 6 sizes, giving 96 instances, from a single pixel up to
// 200x37.
INSTANTIATE_TEST_SUITE_P(Sizes, MemberAgainstReference,
                         ::testing::Combine(::testing::ValuesIn(kReferenceCases),
                                            ::testing::Values(std::pair{1, 1}, std::pair{3, 2}, std::pair{7, 5}, std::pair{70, 3},
                                                              std::pair{16, 16}, std::pair{200, 37})),
                         ReferenceName);

// --- The effect contract ------------------------------------------------------------

struct ContractCase {
    // Used both as the printed name and as the instance name.
    const char* name;
    std::function<void(ZOvUrize&)> run;
    // True when the member writes overPixels and is expected to set overChanged to 1.
    bool writesOver;
    // True when one progress position is expected per row, so height steps in total; false when
    // none is expected.
    bool stepsPerRow;
};

void PrintTo(const ContractCase& c, std::ostream* os) { *os << c.name; }

// ChangeCMY and ColorAverage write the over layer without reporting progress, while LightenOver
// writes it and reports one step per row.
const ContractCase kContractCases[] = {
    {"ChangeRGB", [](ZOvUrize& im) { im.ChangeRGB(1, 2, 3); }, false, true},
    {"ChangeHSB", [](ZOvUrize& im) { im.ChangeHSB(10, 10, 10); }, false, true},
    {"ChangeGamma", [](ZOvUrize& im) { im.ChangeGamma(2, 2, 2); }, false, true},
    {"ChangeLevel", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 10, 20, 0); }, false, true},
    {"InvertColors", [](ZOvUrize& im) { im.InvertColors(); }, false, true},
    {"ConvertToGray", [](ZOvUrize& im) { im.ConvertToGray(); }, false, true},
    {"PosterizeColors", [](ZOvUrize& im) { im.PosterizeColors(3); }, false, true},
    {"ConvertToTwoTone", [](ZOvUrize& im) { im.ConvertToTwoTone(9); }, false, true},
    {"FillColor", [](ZOvUrize& im) { im.FillColor(1, 2, 3); }, false, true},
    {"ChangeCMY", [](ZOvUrize& im) { im.ChangeCMY(1, 2, 3); }, true, false},
    {"ColorAverage", [](ZOvUrize& im) { im.ColorAverage(1, 2, 3); }, true, false},
    {"LightenOver", [](ZOvUrize& im) { im.LightenOver(); }, true, true},
};

class EffectContract : public ::testing::TestWithParam<ContractCase> {};

// The image starts with no output buffer, so the member must allocate it. The 5x3 size makes the
// expected progress count 3 for per-row members.
TEST_P(EffectContract, AllocatesZeroFilledOutputAndStepsAsDeclared) {
    const ContractCase& c = GetParam();
    RecordingHost host;
    auto im = SeededImage(5, 3);
    c.run(*im);
    const uint8_t* out = c.writesOver ? im->overPixels : im->currentPixels;
    ASSERT_NE(out, nullptr);
    // Zero padding tells a freshly allocated buffer apart from the seeded ones, whose padding is
    // kPadding.
    EXPECT_TRUE(PaddingIs(out, *im, 0)) << "a missing buffer is allocated zero-filled";
    EXPECT_EQ(host.positionsSet, c.stepsPerRow ? 3 : 0);
    // The final position must equal the number of rows, not just the number of calls.
    EXPECT_EQ(host.pos, c.stepsPerRow ? 3 : 0);
    EXPECT_EQ(im->overChanged, c.writesOver ? 1 : 0);
    EXPECT_TRUE(host.messages.empty());
}

// With no rows, no progress position may be set at all.
TEST_P(EffectContract, HeightZeroMakesNoStep) {
    RecordingHost host;
    auto im = SeededImage(4, 0);
    GetParam().run(*im);
    EXPECT_EQ(host.positionsSet, 0);
}

INSTANTIATE_TEST_SUITE_P(Members, EffectContract, ::testing::ValuesIn(kContractCases),
                         [](const auto& info) { return std::string(info.param.name); });

// message is the exact text expected; times is how often it must appear.
struct OverCase {
    const char* name;
    std::function<void(ZOvUrize&)> run;
    const char* message;
    int times;
};

void PrintTo(const OverCase& c, std::ostream* os) { *os << c.name; }

// ChangeOverCyan and ChangeOverCMY report with ChangeOverRGB's message text. ChangeOverCMY expects
// it three times, matching the three passes that the Cmy test describes.
const OverCase kOverCases[] = {
    {"ChangeOverRGB", [](ZOvUrize& im) { im.ChangeOverRGB(1, 2, 3); },
     "void ZOvUrize::ChangeOverRGB(short red, short green, short blue) overPixelsが存在しません。", 1},
    {"ChangeOverCyan", [](ZOvUrize& im) { im.ChangeOverCyan(5); },
     "void ZOvUrize::ChangeOverRGB(short red, short green, short blue) overPixelsが存在しません。", 1},
    {"ChangeOverCMY", [](ZOvUrize& im) { im.ChangeOverCMY(1, 2, 3); },
     "void ZOvUrize::ChangeOverRGB(short red, short green, short blue) overPixelsが存在しません。", 3},
    {"ChangeOverHSB", [](ZOvUrize& im) { im.ChangeOverHSB(1, 2, 3); },
     "void ZOvUrize::ChangeOverHSB(short hue, short sat, short bri) overPixelsが存在しません。", 1},
    {"ColorOverAverage", [](ZOvUrize& im) { im.ColorOverAverage(1, 2, 3); },
     "void ZOvUrize::ColorOverAverage(BYTE red, BYTE green, BYTE blue) overPixelsが存在しません。", 1},
};

class OverLayerMissing : public ::testing::TestWithParam<OverCase> {};

// With no over layer, the member must only report the message. It allocates no buffer, sets no
// overChanged flag and reports no progress.
TEST_P(OverLayerMissing, ShowsThePrototypeMessageAndChangesNothing) {
    const OverCase& c = GetParam();
    RecordingHost host;
    auto im = SeededImage(3, 3);
    c.run(*im);
    ASSERT_EQ(host.messages.size(), static_cast<size_t>(c.times));
    for (const std::string& m : host.messages) EXPECT_EQ(m, c.message);
    EXPECT_EQ(im->overPixels, nullptr);
    EXPECT_EQ(im->currentPixels, nullptr);
    EXPECT_EQ(im->overChanged, 0);
    EXPECT_EQ(host.positionsSet, 0);
}

INSTANTIATE_TEST_SUITE_P(Members, OverLayerMissing, ::testing::ValuesIn(kOverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Once the base buffer is released, neither a current-writing member nor an over-writing member
// may allocate an output.
TEST(EffectContract, MissingBaseLeavesTheImageAlone) {
    auto im = SeededImage(2, 2);
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    im->ChangeRGB(1, 1, 1);
    im->ChangeCMY(1, 1, 1);
    im->ConvertToGray();
    EXPECT_EQ(im->overPixels, nullptr);
    EXPECT_EQ(im->currentPixels, nullptr);
}

// The over-layer variants compute what their base-to-current twins compute.
TEST(OverLayerMembers, InPlaceVariantsMatchTheirTwins) {
    // twin writes from base to a separate output buffer; over edits an existing over layer in
    // place.
    struct Pair {
        std::function<void(ZOvUrize&)> twin, over;
    };
    const Pair pairs[] = {
        {[](ZOvUrize& im) { im.ChangeRGB(40, -90, 7); }, [](ZOvUrize& im) { im.ChangeOverRGB(40, -90, 7); }},
        {[](ZOvUrize& im) { im.ChangeHSB(-70, 30, 12); }, [](ZOvUrize& im) { im.ChangeOverHSB(-70, 30, 12); }},
        {[](ZOvUrize& im) { im.ColorAverage(10, 128, 250); },
         [](ZOvUrize& im) { im.ColorOverAverage(10, 128, 250); }},
    };
    // Both images use seed 3, so the twin and the in-place variant start from identical pixels.
    for (const Pair& p : pairs) {
        auto a = SeededImage(9, 6, 3);
        auto b = SeededImage(9, 6, 3);
        p.twin(*a);
        // ColorAverage's twin writes overPixels, while the RGB and HSB twins write currentPixels,
        // so the expected bytes come from whichever one was filled.
        const uint8_t* expected = a->overPixels ? a->overPixels : a->currentPixels;
        // The over layer starts as a copy of the base, so the in-place variant reads the same
        // input the twin reads from base.
        b->overPixels = CopyOf(b->basePixels, *b);
        p.over(*b);
        EXPECT_EQ(b->overChanged, 1);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x) ASSERT_EQ(PixelAt(b->overPixels, *b, x, y), PixelAt(expected, *a, x, y));
    }
}

// --- Edge values -----------------------------------------------------------------

// Runs `effect` on the all-levels image and returns the output channel of each input
// byte (red channel: pixel i has red i).
std::array<int, 256> RedCurve(const std::function<void(ZOvUrize&)>& effect, bool over = false) {
    // The all-levels image is 16x16 with red i at column i % 16, row i / 16.
    auto im = AllLevelsImage();
    effect(*im);
    std::array<int, 256> curve{};
    // For example, i = 33 is read from x = 1, y = 2.
    for (int i = 0; i < 256; ++i) curve[i] = PixelAt(over ? im->overPixels : im->currentPixels, *im, i % 16, i / 16).r;
    return curve;
}

// With gamma 1 the reference multiplies by the scale constant and then by 255. The product falls
// just short of v for 24 inputs, such as 33 giving 32 and 244 giving 243, and truncation lowers
// those by one.
TEST(Gamma, OneLowersExactlyTheValuesJustBelowTheirProduct) {
    const auto curve = RedCurve([](ZOvUrize& im) { im.ChangeGamma(1.0, 1.0, 1.0); });
    int lowered = 0;
    for (int v = 0; v < 256; ++v) {
        ASSERT_TRUE(curve[v] == v || curve[v] == v - 1) << v;
        lowered += curve[v] != v;
    }
    EXPECT_EQ(lowered, 24);
    EXPECT_EQ(curve[33], 32);
    EXPECT_EQ(curve[244], 243);
}

// The top input must stay 255 at every gamma, including 0 and -1. Zero is asserted only for
// positive gammas.
TEST(Gamma, EndsStayForEveryGamma) {
    for (double g : {0.5, 1.0, 2.2, 5.0, 0.0, -1.0}) {
        const auto curve = RedCurve([g](ZOvUrize& im) { im.ChangeGamma(g, g, g); });
        EXPECT_EQ(curve[255], 255) << g;
        if (g > 0) {
            EXPECT_EQ(curve[0], 0) << g;
        }
    }
}

// Each inOut range is paired with the output at the same index in outputs; empty ranges mean the
// identity curve.
struct CurveCase {
    const char* name;
    std::function<void(ZOvUrize&)> run;
    std::vector<std::pair<int, int>> inOut;  // (first input, last input) -> output
    std::vector<int> outputs;
};

TEST(ToneCurves, MapTheStatedRanges) {
    // With equal input ends, inputs up to the end go to 0 and inputs above it go to 255. For
    // posterize 10, q is 25, so 225 and up fall past the last band to 255. For 256 and INT_MAX, q
    // is 0 and every input gives 255.
    const CurveCase cases[] = {
        {"levels identity", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 0, 255, 0); }, {}, {}},
        {"equal ends 100", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 100, 100, 0); },
         {{0, 100}, {101, 255}}, {0, 255}},
        {"equal ends 255", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 255, 255, 0); },
         {{0, 254}, {255, 255}}, {0, 255}},
        {"contrast 100", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 100, 155, 0); },
         {{0, 100}, {155, 255}}, {0, 255}},
        {"posterize 4", [](ZOvUrize& im) { im.PosterizeColors(4); },
         {{0, 62}, {63, 125}, {126, 188}, {189, 255}}, {63, 126, 189, 255}},
        {"posterize 2", [](ZOvUrize& im) { im.PosterizeColors(2); }, {{0, 126}, {127, 255}}, {127, 255}},
        {"posterize 10", [](ZOvUrize& im) { im.PosterizeColors(10); },
         {{0, 24}, {25, 49}, {225, 255}}, {25, 50, 255}},
        {"posterize 1", [](ZOvUrize& im) { im.PosterizeColors(1); }, {{0, 255}}, {255}},
        {"posterize 256", [](ZOvUrize& im) { im.PosterizeColors(256); }, {{0, 255}}, {255}},
        {"posterize max int", [](ZOvUrize& im) { im.PosterizeColors(2147483647); }, {{0, 255}}, {255}},
    };
    for (const CurveCase& c : cases) {
        const auto curve = RedCurve(c.run);
        // An empty range list asks for the identity curve.
        if (c.inOut.empty()) {
            for (int v = 0; v < 256; ++v) ASSERT_EQ(curve[v], v) << c.name;
        }
        for (size_t k = 0; k < c.inOut.size(); ++k)
            for (int v = c.inOut[k].first; v <= c.inOut[k].second; ++v)
                ASSERT_EQ(curve[v], c.outputs[k]) << c.name << " at " << v;
    }
    // Input ends wider than 0..255 compress the curve: 0 maps to 100 * 255 / 455 ≈ 56.04, which
    // gives 56, and 255 maps to 355 * 255 / 455 ≈ 198.96, which gives 198.
    const auto low = RedCurve([](ZOvUrize& im) { im.ChangeLevel(0, 255, -100, 355, 0); });
    EXPECT_EQ(low[0], 56);
    EXPECT_EQ(low[255], 198);
}

// Level counts of zero and below, down to INT_MIN, must leave currentPixels unallocated.
TEST(Posterize, FewerThanOneLevelIsRefused) {
    for (int n : {0, -1, -2147483647 - 1}) {
        auto im = SeededImage(4, 4);
        im->PosterizeColors(n);
        EXPECT_EQ(im->currentPixels, nullptr) << n;
    }
}

// For grey i, the double luma lands just below i for 26 levels, which then come out one lower, as
// 23 gives 22 and 41 gives 40; 255 stays 255.
TEST(Greyscale, TwentySixGreyLevelsComeOutOneLower) {
    auto im = AllLevelsImage();
    for (int i = 0; i < 256; ++i) SetPixel(im->basePixels, *im, i % 16, i / 16, {i, i, i});
    im->ConvertToGray();
    int lowered = 0;
    for (int i = 0; i < 256; ++i) {
        const Rgb out = PixelAt(im->currentPixels, *im, i % 16, i / 16);
        ASSERT_TRUE(out.r == i || out.r == i - 1) << i;
        lowered += out.r != i;
    }
    EXPECT_EQ(lowered, 26);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 23 % 16, 23 / 16).r, 22);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 41 % 16, 41 / 16).r, 40);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 15, 15).r, 255);
}

// Rows of greys and of colours whose exact luma is a whole number, wide enough for
// blocks of 64 pixels in which every pixel needs the double to decide its byte, and
// rows of every alignment to the cache lines: grey and two-tone against the plain
// luma at each thread count, the two-tone thresholds at and around such lumas.
TEST(Greyscale, WholeNumberLumasInWideRowsFollowTheDouble) {
    // The image is 420 pixels wide with 9 rows, seed 3.
    auto im = SeededImage(420, 9, 3);
    for (int y = 0; y < im->height; ++y)
        for (int x = 0; x < im->width; ++x) {
            // The level shifts by 37 on each row, so the rows start at different levels.
            const int v = (x + 37 * y) % 256;
            // 11 b + 59 g + 30 r a multiple of 100 also where the channels differ.
            const Rgb whole = y % 3 == 2 ? Rgb{(v * 7) % 256, v, (v * 3) % 256} : Rgb{v, v, v};
            const bool multiple = (11 * whole.b + 59 * whole.g + 30 * whole.r) % 100 == 0;
            SetPixel(im->basePixels, *im, x, y, multiple ? whole : Rgb{v, v, v});
        }
    // Grey and two-tone are both checked at 1, 3 and 8 threads against the double reference.
    for (int threads : {1, 3, 8}) {
        effect::SetParallelThreads(threads);
        im->ConvertToGray();
        for (int y = 0; y < im->height; ++y)
            for (int x = 0; x < im->width; ++x) {
                const int want = TruncClamp(GreyLuma(PixelAt(im->basePixels, *im, x, y)));
                ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), (Rgb{want, want, want}))
                    << x << "," << y << ", " << threads << " threads";
            }
        // 22/23 and 40/41 straddle grey levels whose double luma falls just below the whole
        // number. -1 and 255 test the ends of the threshold range.
        for (int threshold : {-1, 0, 22, 23, 40, 41, 128, 254, 255}) {
            im->ConvertToTwoTone(threshold);
            for (int y = 0; y < im->height; ++y)
                for (int x = 0; x < im->width; ++x) {
                    const int want = GreyLuma(PixelAt(im->basePixels, *im, x, y)) > threshold ? 255 : 0;
                    ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), (Rgb{want, want, want}))
                        << x << "," << y << " threshold " << threshold << ", " << threads << " threads";
                }
        }
        effect::SetParallelThreads(0);
    }
}

// Pixel 0 is made black explicitly. At threshold 255 no luma can exceed it, so everything is
// black. At threshold 0 only luma 0 fails the strict test; every other pixel has red of at least
// 1, so its luma is at least 0.3.
TEST(TwoTone, ThresholdEnds) {
    auto im = AllLevelsImage();
    SetPixel(im->basePixels, *im, 0, 0, {0, 0, 0});
    im->ConvertToTwoTone(255);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(PixelAt(im->currentPixels, *im, i % 16, i / 16), (Rgb{0, 0, 0}));
    im->ConvertToTwoTone(0);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 0, 0), (Rgb{0, 0, 0}));
    for (int i = 1; i < 256; ++i) ASSERT_EQ(PixelAt(im->currentPixels, *im, i % 16, i / 16), (Rgb{255, 255, 255}));
}

// A shift of +255 or -255 saturates any input byte, and a shift of 0 must copy the base unchanged.
TEST(ChannelShift, FullAmountsSaturateAndZeroCopies) {
    const std::pair<short, Rgb> cases[] = {{255, {255, 255, 255}}, {-255, {0, 0, 0}}};
    for (const auto& [amount, colour] : cases) {
        auto im = SeededImage(6, 5);
        im->ChangeRGB(amount, amount, amount);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), colour);
    }
    auto im = SeededImage(6, 5);
    im->ChangeRGB(0, 0, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), PixelAt(im->basePixels, *im, x, y));
}

// oneStep is the expected result of ChangeCMY on a base pixel; threePasses is the expected result
// of ChangeOverCMY on the same pixel.
struct CmyCase {
    Rgb pixel;
    short c, m, y;
    Rgb oneStep, threePasses;
};

// The second case is the one where the two differ. Clamping between passes gives {100, 0, 255},
// while the single clamp gives {0, 0, 255}.
TEST(Cmy, OneStepClampsOnceThreePassesClampEachPass) {
    const CmyCase cases[] = {
        {{200, 200, 200}, 100, 0, 0, {0, 255, 255}, {0, 255, 255}},
        {{10, 200, 200}, 100, 100, 0, {0, 0, 255}, {100, 0, 255}},
        {{128, 128, 128}, 0, 0, 0, {128, 128, 128}, {128, 128, 128}},
        {{50, 60, 70}, -10, 20, -30, {70, 0, 170}, {70, 0, 170}},
    };
    for (const CmyCase& c : cases) {
        auto im = SeededImage(1, 1);
        SetPixel(im->basePixels, *im, 0, 0, c.pixel);
        im->ChangeCMY(c.c, c.m, c.y);
        EXPECT_EQ(PixelAt(im->overPixels, *im, 0, 0), c.oneStep);
        // The over pixel is reset to the input colour, so the in-place variant starts from the
        // same value as the one-step version.
        SetPixel(im->overPixels, *im, 0, 0, c.pixel);
        im->ChangeOverCMY(c.c, c.m, c.y);
        EXPECT_EQ(PixelAt(im->overPixels, *im, 0, 0), c.threePasses);
    }
}

// The targets are the integer channel means over the 20 pixels. A target equal to the mean must
// copy the base, and a single pixel must become the target exactly.
TEST(ColorAverage, TargetAtTheMeanCopiesAndOnePixelBecomesTheTarget) {
    auto im = SeededImage(5, 4);
    long sums[3] = {0, 0, 0};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const Rgb p = PixelAt(im->basePixels, *im, x, y);
            sums[0] += p.r, sums[1] += p.g, sums[2] += p.b;
        }
    im->ColorAverage(sums[0] / 20, sums[1] / 20, sums[2] / 20);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(PixelAt(im->overPixels, *im, x, y), PixelAt(im->basePixels, *im, x, y));

    auto one = SeededImage(1, 1);
    one->ColorAverage(3, 140, 251);
    EXPECT_EQ(PixelAt(one->overPixels, *one, 0, 0), (Rgb{3, 140, 251}));
}

// Without an over layer, the base is copied. With one, each channel takes the larger of the base
// byte and the prior over byte, and the padding must stay kPadding.
TEST(LightenOver, WithoutOverCopiesTheBaseAndOtherwiseTakesTheLarger) {
    auto im = SeededImage(7, 3);
    im->LightenOver();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) ASSERT_EQ(PixelAt(im->overPixels, *im, x, y), PixelAt(im->basePixels, *im, x, y));
    auto two = SeededImage(7, 3, 4);
    two->overPixels = NewSeededBuffer(*two, 5);
    const uint8_t* before = CopyOf(two->overPixels, *two);
    two->LightenOver();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            const Rgb a = PixelAt(two->basePixels, *two, x, y), b = PixelAt(before, *two, x, y);
            ASSERT_EQ(PixelAt(two->overPixels, *two, x, y),
                      (Rgb{std::max(a.r, b.r), std::max(a.g, b.g), std::max(a.b, b.b)}));
        }
    EXPECT_TRUE(PaddingIs(two->overPixels, *two, kPadding));
    delete[] before;
}

// A zero shift may lower a channel by one but never raise it, and at least one channel is expected
// to drop. Black and white must come through exactly.
TEST(Hsb, ZeroShiftGivesEqualOrOneLowerAndKeepsBlackAndWhite) {
    auto im = SeededImage(16, 16, 11);
    SetPixel(im->basePixels, *im, 0, 0, {0, 0, 0});
    SetPixel(im->basePixels, *im, 1, 0, {255, 255, 255});
    im->ChangeHSB(0, 0, 0);
    int lowered = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const Rgb in = PixelAt(im->basePixels, *im, x, y), out = PixelAt(im->currentPixels, *im, x, y);
            for (auto [a, b] : {std::pair{in.r, out.r}, {in.g, out.g}, {in.b, out.b}}) {
                ASSERT_TRUE(b == a || b == a - 1) << x << "," << y;
                lowered += b != a;
            }
        }
    EXPECT_GT(lowered, 0);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 1, 0), (Rgb{255, 255, 255}));
}

// Adding saturation must give a grey pixel unequal channels. Turning the hue by +180 and by -180
// must agree to within a total difference of 3 across the channels.
TEST(Hsb, SaturationColoursGreyAndAFullTurnMatchesNoTurn) {
    auto im = SeededImage(1, 1);
    SetPixel(im->basePixels, *im, 0, 0, {100, 100, 100});
    im->ChangeHSB(0, 60, 0);
    const Rgb grey = PixelAt(im->currentPixels, *im, 0, 0);
    EXPECT_FALSE(grey.r == grey.g && grey.g == grey.b);

    auto a = SeededImage(8, 8, 21);
    auto b = SeededImage(8, 8, 21);
    a->ChangeHSB(180, 0, 0);
    b->ChangeHSB(-180, 0, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const Rgb p = PixelAt(a->currentPixels, *a, x, y), q = PixelAt(b->currentPixels, *b, x, y);
            ASSERT_LE(std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b), 3);
        }
}

// The histogram arrays are pre-filled with 77 to show they are cleared. Every level occurs once
// per channel in the all-levels image, and after a solid fill all 256 pixels fall into one bin per
// channel.
TEST(Histogram, CountsTheCurrentBufferAndClearsFirst) {
    auto im = AllLevelsImage();
    im->currentPixels = CopyOf(im->basePixels, *im);
    int red[256], green[256], blue[256];
    std::fill(red, red + 256, 77);
    im->GetHistogram(red, green, blue);
    for (int v = 0; v < 256; ++v) {
        ASSERT_EQ(red[v], 1);
        ASSERT_EQ(green[v], 1);
        ASSERT_EQ(blue[v], 1) << v;
    }
    im->FillColor(9, 8, 7);
    im->GetHistogram(red, green, blue);
    EXPECT_EQ(red[9], 256);
    EXPECT_EQ(green[8], 256);
    EXPECT_EQ(blue[7], 256);
}

// Without a current buffer the histogram counts the composite, which needs all three
// layers; with any missing it counts nothing (and composites nothing).
TEST(Histogram, WithoutACurrentBufferCountsTheCompositeOrNothing) {
    int red[256], green[256], blue[256];
    // A total of zero means the arrays were cleared and nothing was counted.
    const auto total = [&] {
        int n = 0;
        for (int v = 0; v < 256; ++v) n += red[v] + green[v] + blue[v];
        return n;
    };
    // With only a base layer, nothing is composited, and currentPixels stays null.
    auto baseOnly = SeededImage(5, 3);
    std::fill(red, red + 256, 7);
    baseOnly->GetHistogram(red, green, blue);
    EXPECT_EQ(total(), 0);
    EXPECT_EQ(baseOnly->currentPixels, nullptr);

    // Copying the base to the over layer gives an over layer but still no mask.
    auto noMask = SeededImage(5, 3);
    noMask->CopyBaseToOver();
    noMask->GetHistogram(red, green, blue);
    EXPECT_EQ(total(), 0);

    ZOvUrize empty;
    empty.GetHistogram(red, green, blue);
    EXPECT_EQ(total(), 0);

    // Mask 255 everywhere: the composite is the over layer, one solid colour.
    auto layered = SeededImage(5, 3);
    // With a mask of 255, the 15 solid over pixels are counted once per channel, 45 counts in all.
    layered->CopyBaseToOver();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) SetPixel(layered->overPixels, *layered, x, y, {10, 20, 30});
    layered->SetMask(255);
    layered->GetHistogram(red, green, blue);
    EXPECT_EQ(red[10], 15);
    EXPECT_EQ(green[20], 15);
    EXPECT_EQ(blue[30], 15);
    EXPECT_EQ(total(), 45);
}

}  // namespace
