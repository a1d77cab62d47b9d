// The stripes, screens, fades and two-colour tint against plain per-pixel rules written
// here from their definitions, byte for byte, and their edge cases on tiny images.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "effects/CatalogueFamilies.h"
#include "effects/Parallel.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

Rgb FromRef(double ref) {
    const uint32_t c = static_cast<uint32_t>(ref);
    return {int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255)};
}

int TruncClamp(double v) {
    if (std::isnan(v) || v <= 0) return 0;
    return v >= 255 ? 255 : static_cast<int>(v);
}

// Where a pixel lies and in what picture.
struct At {
    int x, y, w, h;
};
using Pv = const std::vector<double>&;
using Rule = std::function<Rgb(Rgb base, At at, Pv p)>;

Rule Painted(std::function<bool(bool oddColumn, bool oddRow)> pattern) {
    return [pattern](Rgb base, At at, Pv p) { return pattern(at.x % 2 == 1, at.y % 2 == 1) ? FromRef(p[0]) : base; };
}

Rgb Blend(Rgb base, Rgb colour, double b, double c, double d) {
    const auto ch = [&](int s, int k) { return TruncClamp((s * b + k * c) / d); };
    return {ch(base.r, colour.r), ch(base.g, colour.g), ch(base.b, colour.b)};
}

// The straight fades with d = trunc(b + c). Where d is 0 the pixel is what the blend
// tends to: the side with the larger weight; with both weights 0 the colour only when
// the base's factor (p or 1 - p) is 0, that is where the base weighs nothing anywhere.
Rgb Straight(Rgb base, Rgb colour, double b, double c, double baseFactor) {
    const int d = static_cast<int>(b + c);
    if (d != 0) return Blend(base, colour, b, c, d);
    return c > b || (c == b && baseFactor == 0) ? colour : base;
}

Rgb Circle(Rgb base, Rgb colour, At at, int cx, int cy, double p) {
    const auto dist = [&](int x, int y) { return std::sqrt(double(cx - x) * (cx - x) + double(cy - y) * (cy - y)); };
    int r = int(dist(0, 0));
    for (auto [x, y] : {std::pair{at.w - 1, 0}, std::pair{0, at.h - 1}, std::pair{at.w - 1, at.h - 1}})
        r = std::max(r, int(dist(x, y)));
    const double t0 = dist(at.x, at.y);
    if (r == 0 || t0 == 0) return base;
    if (p == 0) {
        const auto lim = [](int s, int k) { return k > s ? 255 : (k < s ? 0 : s); };
        return {lim(base.r, colour.r), lim(base.g, colour.g), lim(base.b, colour.b)};
    }
    const double t = t0 / p;
    return Blend(base, colour, r - t, t, r);
}

const std::map<std::string, Rule>& Rules() {
    static const std::map<std::string, Rule> rules = {
        {"StripeHorizontal", Painted([](bool, bool oddRow) { return oddRow; })},
        {"StripeVertical", Painted([](bool oddColumn, bool) { return oddColumn; })},
        {"ScreenDense", Painted([](bool oddColumn, bool oddRow) { return oddColumn || oddRow; })},
        {"ScreenSparse", Painted([](bool oddColumn, bool oddRow) { return oddColumn && oddRow; })},
        {"ScreenMedium", Painted([](bool oddColumn, bool oddRow) { return oddColumn == oddRow; })},
        {"FadeOutRight",
         [](Rgb base, At a, Pv p) {
             return Straight(base, FromRef(p[0]), (a.w - 1 - a.x) * p[1], a.x * (1 - p[1]), p[1]);
         }},
        {"FadeOutLeft",
         [](Rgb base, At a, Pv p) {
             return Straight(base, FromRef(p[0]), a.x * (1 - p[1]), (a.w - 1 - a.x) * p[1], 1 - p[1]);
         }},
        {"FadeOutDown",
         [](Rgb base, At a, Pv p) {
             return Straight(base, FromRef(p[0]), a.y * p[1], (a.h - 1 - a.y) * (1 - p[1]), p[1]);
         }},
        {"FadeOutUp",
         [](Rgb base, At a, Pv p) {
             return Straight(base, FromRef(p[0]), (a.h - 1 - a.y) * (1 - p[1]), a.y * p[1], 1 - p[1]);
         }},
        {"FadeOutCircle",
         [](Rgb base, At a, Pv p) { return Circle(base, FromRef(p[0]), a, a.w / 2, a.h / 2, p[1]); }},
        {"TintTwoColors",
         [](Rgb base, At, Pv p) {
             const double y = (0.11 * base.b + 0.59 * base.g) + 0.30 * base.r;
             const auto ch = [&](double light, double dark) {
                 return int(std::trunc((light * y + dark * (255 - y)) * (1.0 / 255)));
             };
             return Rgb{ch(p[0], p[3]), ch(p[1], p[4]), ch(p[2], p[5])};
         }},
    };
    return rules;
}

// Defaults, each parameter at its ends, and a few values inside.
std::vector<std::vector<double>> ParameterSets(const effect::Entry& e) {
    const std::vector<double> defaults = effect::Defaults(e);
    std::vector<std::vector<double>> sets = {defaults};
    for (size_t i = 0; i < e.params.size(); ++i) {
        const effect::Param& q = e.params[i];
        std::vector<double> values = {q.min, q.max};
        if (q.type == effect::ParamType::Double)
            for (double v : {0.01, 0.3, 0.37, 0.99, 1.01, 1.23, 1.49})
                if (v > q.min && v < q.max) values.push_back(v);
        if (q.type == effect::ParamType::Int) values.push_back(0x3C80F0);
        if (q.type == effect::ParamType::Byte) values.push_back(77);
        for (double v : values) {
            std::vector<double> s = defaults;
            s[i] = v;
            sets.push_back(s);
        }
    }
    return sets;
}

struct Size {
    int w, h;
};

// The current buffer after running a row on a seeded base.
std::vector<uint8_t> RunRow(const effect::Entry& e, Size s, Pv p, std::unique_ptr<ZOvUrize>* keep = nullptr) {
    RecordingHost host;
    auto im = SeededImage(s.w, s.h, 5);
    im->currentPixels = NewSeededBuffer(*im, 6);
    e.call(*im, p);
    EXPECT_EQ(host.pos, s.h) << e.name;
    std::vector<uint8_t> out(im->currentPixels, im->currentPixels + im->BufferSize());
    if (keep) *keep = std::move(im);
    return out;
}

TEST(StripeFadeRules, EveryRowMatchesItsRuleByteForByte) {
    const std::vector<effect::Entry> entries = effect::StripeAndFadeEntries();
    ASSERT_EQ(entries.size(), Rules().size());
    for (const effect::Entry& e : entries) {
        const auto rule = Rules().find(e.name);
        ASSERT_NE(rule, Rules().end()) << e.name << " has no rule";
        for (const Size s : {Size{1, 1}, Size{2, 1}, Size{1, 2}, Size{2, 2}, Size{3, 3}, Size{4, 5}, Size{17, 9},
                             Size{97, 61}}) {
            for (const std::vector<double>& p : ParameterSets(e)) {
                std::unique_ptr<ZOvUrize> im;
                const std::vector<uint8_t> out = RunRow(e, s, p, &im);
                for (int y = 0; y < s.h; ++y)
                    for (int x = 0; x < s.w; ++x) {
                        const Rgb want = rule->second(PixelAt(im->basePixels, *im, x, y), {x, y, s.w, s.h}, p);
                        ASSERT_EQ(PixelAt(out.data(), *im, x, y), want)
                            << e.name << " " << s.w << "x" << s.h << " p[last]=" << p.back() << " at " << x << ","
                            << y;
                    }
            }
        }
    }
}

TEST(StripeFadeRules, BytesDoNotDependOnTheNumberOfThreads) {
    for (const effect::Entry& e : effect::StripeAndFadeEntries()) {
        std::vector<double> p = effect::Defaults(e);
        p[0] = 0x3C80F0;
        effect::SetParallelThreads(1);
        const std::vector<uint8_t> one = RunRow(e, {301, 203}, p);
        effect::SetParallelThreads(0);
        const std::vector<uint8_t> all = RunRow(e, {301, 203}, p);
        EXPECT_EQ(one, all) << e.name;
    }
    effect::SetParallelThreads(0);
}

// ---- edge cases on tiny images: which pixels take the colour ----

// 'C' where the pixel becomes the colour, '.' where it keeps the base; rows listed
// from the top of the picture.
std::vector<std::string> ColourMap(void (ZOvUrize::*member)(uint32_t), int w, int h) {
    auto im = SeededImage(w, h, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(im->basePixels, *im, x, y, {10, 20, 30});
    RecordingHost host;
    (im.get()->*member)(0x0000FF);  // pure red
    std::vector<std::string> rows;
    for (int y = h - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < w; ++x) row += PixelAt(im->currentPixels, *im, x, y) == Rgb{255, 0, 0} ? 'C' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(StripeFadeEdges, StripesAndScreensPaintByParityFromTheBottomLeft) {
    struct Case {
        const char* name;
        void (ZOvUrize::*member)(uint32_t);
        int w, h;
        std::vector<std::string> map;
    };
    const Case cases[] = {
        // One row: row 0 is even. One column: column 0 is even.
        {"horizontal 1 row", &ZOvUrize::StripeHorizontal, 3, 1, {"..."}},
        {"vertical 1 column", &ZOvUrize::StripeVertical, 1, 3, {".", ".", "."}},
        {"sparse 1 column", &ZOvUrize::ScreenSparse, 1, 3, {".", ".", "."}},
        // The top row is painted only when the height is even.
        {"horizontal height 3", &ZOvUrize::StripeHorizontal, 2, 3, {"..", "CC", ".."}},
        {"horizontal height 4", &ZOvUrize::StripeHorizontal, 2, 4, {"CC", "..", "CC", ".."}},
        {"vertical", &ZOvUrize::StripeVertical, 4, 2, {".C.C", ".C.C"}},
        {"dense", &ZOvUrize::ScreenDense, 3, 3, {".C.", "CCC", ".C."}},
        {"sparse", &ZOvUrize::ScreenSparse, 3, 3, {"...", ".C.", "..."}},
        {"medium", &ZOvUrize::ScreenMedium, 3, 3, {"C.C", ".C.", "C.C"}},
        {"medium 1x1 paints the bottom-left", &ZOvUrize::ScreenMedium, 1, 1, {"C"}},
        {"dense 1x1 keeps the bottom-left", &ZOvUrize::ScreenDense, 1, 1, {"."}},
        {"medium even height", &ZOvUrize::ScreenMedium, 2, 2, {".C", "C."}},
    };
    for (const Case& c : cases) EXPECT_EQ(ColourMap(c.member, c.w, c.h), c.map) << c.name;
}

// ---- fades ----

// One row or column of pixels after a fade, all base pixels `base`, colour `colour`.
std::vector<Rgb> FadeLine(std::function<void(ZOvUrize&)> fade, int w, int h, Rgb base) {
    auto im = SeededImage(w, h, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(im->basePixels, *im, x, y, base);
    RecordingHost host;
    fade(*im);
    std::vector<Rgb> line;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) line.push_back(PixelAt(im->currentPixels, *im, x, y));
    return line;
}

TEST(StripeFadeEdges, StraightFadesAtTheSliderEndsAndWhereTheDivisorIsZero) {
    const Rgb base{100, 50, 0}, colour{200, 250, 255};
    const uint32_t ref = 0xFFFAC8;  // blue 255, green 250, red 200
    const Rgb B = base, C = colour, M{150, 150, 127};
    using F = void (ZOvUrize::*)(uint32_t, double);
    struct Case {
        const char* what;
        F member;
        int w, h;
        double p;
        std::vector<Rgb> want;  // buffer order: bottom row first
    };
    const Case cases[] = {
        {"right, p 0.5, three wide: base, average, colour", &ZOvUrize::FadeOutRight, 3, 1, 0.5, {B, M, C}},
        // At p = 0 the base weighs nothing anywhere, the left column too (d = 0 there).
        {"right, p 0", &ZOvUrize::FadeOutRight, 4, 1, 0.0, {C, C, C, C}},
        {"right, p 1", &ZOvUrize::FadeOutRight, 4, 1, 1.0, {B, B, B, B}},
        {"left, p 0", &ZOvUrize::FadeOutLeft, 4, 1, 0.0, {B, B, B, B}},
        {"left, p 1", &ZOvUrize::FadeOutLeft, 4, 1, 1.0, {C, C, C, C}},
        {"down, p 0", &ZOvUrize::FadeOutDown, 1, 4, 0.0, {C, C, C, C}},
        {"down, p 1", &ZOvUrize::FadeOutDown, 1, 4, 1.0, {B, B, B, B}},
        {"up, p 0", &ZOvUrize::FadeOutUp, 1, 4, 0.0, {B, B, B, B}},
        {"up, p 1", &ZOvUrize::FadeOutUp, 1, 4, 1.0, {C, C, C, C}},
        {"down, p 0.5: colour at the bottom row", &ZOvUrize::FadeOutDown, 1, 3, 0.5, {C, M, B}},
        {"up, p 0.5: colour at the top row", &ZOvUrize::FadeOutUp, 1, 3, 0.5, {B, M, C}},
        // Two wide, every weight sum below 1: each column is the side it leans to.
        {"right, two wide", &ZOvUrize::FadeOutRight, 2, 1, 0.5, {B, C}},
        {"left, two wide", &ZOvUrize::FadeOutLeft, 2, 1, 0.5, {C, B}},
        // One pixel across: no room to fade, the image stays.
        {"right, one wide", &ZOvUrize::FadeOutRight, 1, 2, 0.5, {B, B}},
        {"up, one high", &ZOvUrize::FadeOutUp, 2, 1, 0.5, {B, B}},
        // p = 0.01 on a 50-wide picture: the left column's sum 0.49 truncates to 0.
        {"right, p 0.01, edge", &ZOvUrize::FadeOutRight, 50, 1, 0.01, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Rgb> got =
            FadeLine([&](ZOvUrize& im) { (im.*c.member)(ref, c.p); }, c.w, c.h, base);
        if (c.want.empty()) {
            EXPECT_EQ(got.front(), B) << c.what;
            // The colour has full weight at the right edge, but its weight 48.51 over
            // the truncated 48 overshoots the colour itself.
            EXPECT_EQ(got.back(), (Rgb{202, 252, 255})) << c.what;
        } else {
            EXPECT_EQ(got, c.want) << c.what;
        }
    }
}

TEST(StripeFadeEdges, AFadeKeepsAPixelEqualToTheColourWhereTheDivisorIsExact) {
    const Rgb colour{37, 180, 222};
    const uint32_t ref = 37 | (180 << 8) | (222 << 16);
    // p = 0.5 on an odd width: every weight sum (W - 1) / 2 is an integer.
    for (auto member : {&ZOvUrize::FadeOutRight, &ZOvUrize::FadeOutLeft, &ZOvUrize::FadeOutDown,
                        &ZOvUrize::FadeOutUp})
        for (const Rgb& got : FadeLine([&](ZOvUrize& im) { (im.*member)(ref, 0.5); }, 9, 7, colour))
            EXPECT_EQ(got, colour);
}

TEST(StripeFadeEdges, CircularFadeKeepsTheCentreReachesTheColourAndOverdrives) {
    // Nine wide around column 0: R = 8; at p = 0.5 the colour is full at distance 4,
    // and at 6 (1.5 x p x R) base 100 and colour 200 give 250.
    const std::vector<Rgb> line =
        FadeLine([](ZOvUrize& im) { im.FadeOutCircle(0xC8C8C8, 0, 0, 0.5); }, 9, 1, {100, 100, 100});
    EXPECT_EQ(line[0], (Rgb{100, 100, 100}));
    EXPECT_EQ(line[4], (Rgb{200, 200, 200}));
    EXPECT_EQ(line[6], (Rgb{250, 250, 250}));
    EXPECT_EQ(line[8], (Rgb{255, 255, 255}));  // clamped
    // A one-pixel image: R = 0, the pixel is the centre and stays.
    EXPECT_EQ(FadeLine([](ZOvUrize& im) { im.FadeOutCircle(0xFFFFFF, 0, 0, 1.0); }, 1, 1, {9, 8, 7}),
              (std::vector<Rgb>{{9, 8, 7}}));
    // p = 0: the centre stays, every other channel goes all the way toward the colour.
    EXPECT_EQ(FadeLine([](ZOvUrize& im) { im.FadeOutCircle(0x0064FF, 1, 0, 0.0); }, 3, 1, {100, 100, 100}),
              (std::vector<Rgb>{{255, 100, 0}, {100, 100, 100}, {255, 100, 0}}));
}

// ---- the two-colour tint ----

TEST(StripeFadeEdges, TintMapsLuminanceBetweenTheTwoColours) {
    struct Case {
        const char* what;
        Rgb light, dark, in, want;
    };
    const Case cases[] = {
        {"first colours, black", {255, 255, 255}, {0, 0, 255}, {0, 0, 0}, {0, 0, 255}},
        {"first colours, white", {255, 255, 255}, {0, 0, 255}, {255, 255, 255}, {255, 255, 255}},
        {"first colours, grey 128", {255, 255, 255}, {0, 0, 255}, {128, 128, 128}, {128, 128, 255}},
        // Y = (0.11 x 30 + 0.59 x 200) + 0.3 x 100 = 151.3.
        {"white over black: grey Y", {255, 255, 255}, {0, 0, 0}, {100, 200, 30}, {151, 151, 151}},
        {"black over white: inverted Y", {0, 0, 0}, {255, 255, 255}, {100, 200, 30}, {103, 103, 103}},
    };
    for (const Case& c : cases) {
        const std::vector<Rgb> got = FadeLine(
            [&](ZOvUrize& im) {
                im.TintTwoColors(uint8_t(c.light.r), uint8_t(c.light.g), uint8_t(c.light.b), uint8_t(c.dark.r),
                                 uint8_t(c.dark.g), uint8_t(c.dark.b));
            },
            1, 1, c.in);
        EXPECT_EQ(got[0], c.want) << c.what;
    }
}

TEST(StripeFadeEdges, TintWithEqualColoursIsFlatButForAHairBelow) {
    // Both colours 77: the sum 77 Y + 77 (255 - Y) sometimes falls a hair under
    // 255 x 77, giving 76; never anything else, and about one pixel in a hundred.
    auto im = AllLevelsImage();
    RecordingHost host;
    im->TintTwoColors(77, 77, 77, 77, 77, 77);
    int low = 0;
    for (int y = 0; y < im->height; ++y)
        for (int x = 0; x < im->width; ++x) {
            const Rgb p = PixelAt(im->currentPixels, *im, x, y);
            for (int v : {p.r, p.g, p.b}) {
                ASSERT_TRUE(v == 77 || v == 76) << v;
                low += v == 76;
            }
        }
    EXPECT_LT(low, 3 * 256 / 10);
}

}  // namespace
