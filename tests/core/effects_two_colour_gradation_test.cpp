// The two-colour gradations against plain rules written from their definition, byte
// for byte, and the edge cases their definition calls out: bias at both ends, a
// truncated divisor of 0, one-pixel-wide images, and what the point shapes reach at
// the farthest corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "effects/Catalogue.h"
#include "effects/CatalogueFamilies.h"
#include "effects/Parallel.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;
using effect::Entry;

namespace {

enum class Shape { LeftToRight, TopToBottom, Circle, Sides, TopBottom, Squares };

struct Kind {
    Shape shape;
    bool black;
};

const std::map<std::string, Kind>& Kinds() {
    static const std::map<std::string, Kind> kinds = {
        {"GradateLeftToRightWhiteBase", {Shape::LeftToRight, false}},
        {"GradateLeftToRightBlackBase", {Shape::LeftToRight, true}},
        {"GradateTopToBottomWhiteBase", {Shape::TopToBottom, false}},
        {"GradateTopToBottomBlackBase", {Shape::TopToBottom, true}},
        {"GradateCircleWhiteBase", {Shape::Circle, false}},
        {"GradateCircleBlackBase", {Shape::Circle, true}},
        {"GradateCenterToSidesWhiteBase", {Shape::Sides, false}},
        {"GradateCenterToSidesBlackBase", {Shape::Sides, true}},
        {"GradateCenterToTopBottomWhiteBase", {Shape::TopBottom, false}},
        {"GradateCenterToTopBottomBlackBase", {Shape::TopBottom, true}},
        {"GradateFromPointWhiteBase", {Shape::Squares, false}},
        {"GradateFromPointBlackBase", {Shape::Squares, true}},
    };
    return kinds;
}

bool IsPointShape(Shape s) { return s != Shape::LeftToRight && s != Shape::TopToBottom; }

struct Args {
    uint32_t end = 0xFFFFFF, start = 0xFFFFFF;
    int px = 0, py = 0;
    double bias = 0.5;
};

std::vector<double> ParamsOf(Shape s, const Args& a) {
    if (IsPointShape(s)) return {double(a.end), double(a.start), double(a.px), double(a.py), a.bias};
    return {double(a.end), double(a.start), a.bias};
}

int Channel(uint32_t colour, int shift) { return int((colour >> shift) & 0xFF); }

// The stored byte: above 255 is 255, anything not >= 0 (NaN included) is 0.
int Store(double v) {
    if (v > 255) return 255;
    if (!(v >= 0)) return 0;
    return int(v);
}

double Luminance(Rgb p) { return (0.59 * p.g + 0.30 * p.r) + 0.11 * p.b; }

// One channel from its mix (already inverted for the white base).
int Shade(bool black, double m, double y) {
    const double inv = 1.0 / 255;
    return Store(black ? m * y * inv : 255 - m * (255 - y) * inv);
}

// The weights of the pixel at column x, buffer row y, and the divisor; `pure` is set
// where the divisor is 0, to the colour the blend tends to there (0 start, 1 end).
struct Weights {
    double we = 0, ws = 0, n = 0;
    int pure = -1;
};

Weights WeightsAt(Shape s, int w, int h, const Args& a, int x, int y) {
    Weights r;
    const double b = a.bias;
    if (!IsPointShape(s)) {
        const int t = s == Shape::LeftToRight ? x : h - 1 - y;
        const int last = s == Shape::LeftToRight ? w - 1 : h - 1;
        r.we = t * (1 - b);
        r.ws = (last - t) * b;
        r.n = std::trunc(r.we + r.ws);
        if (r.n == 0) {
            // At most one weight is non-zero here; with none, bias 0 shows the end
            // colour along the whole line and any other bias the start colour.
            r.pure = r.we > r.ws ? 1 : (r.ws > r.we ? 0 : (b == 0 ? 1 : 0));
        }
        return r;
    }
    const int cx[4] = {0, w - 1, 0, w - 1}, cy[4] = {0, 0, h - 1, h - 1};
    double radius = 0;
    for (int i = 0; i < 4; ++i) {
        const double dx = std::abs(cx[i] - a.px), dy = std::abs(cy[i] - a.py);
        double c = 0;
        switch (s) {
        case Shape::Circle: c = std::trunc(std::sqrt(dx * dx + dy * dy)); break;
        case Shape::Sides: c = dx; break;
        case Shape::TopBottom: c = dy; break;
        default: c = std::max(dx, dy); break;
        }
        radius = std::max(radius, c);
    }
    const double dx = std::abs(x - a.px), dy = std::abs(y - a.py);
    double d = 0;
    switch (s) {
    case Shape::Circle: d = std::sqrt(dx * dx + dy * dy) / b; break;
    case Shape::Sides: d = dx / b; break;
    case Shape::TopBottom: d = dy / b; break;
    default: d = std::max(dx, dy) / b; break;
    }
    r.we = d;
    r.ws = radius - d;
    r.n = radius;
    if (radius == 0) r.pure = 0;  // every pixel is the point itself
    return r;
}

Rgb Rule(Kind k, int w, int h, const Args& a, int x, int y, Rgb in) {
    const Weights wt = WeightsAt(k.shape, w, h, a, x, y);
    const double lum = Luminance(in);
    const auto channel = [&](int shift) {
        const int e = Channel(a.end, shift), s = Channel(a.start, shift);
        const double ie = k.black ? e : 255 - e, is = k.black ? s : 255 - s;
        const double m = wt.pure == 1 ? ie : (wt.pure == 0 ? is : (wt.we * ie + wt.ws * is) / wt.n);
        return Shade(k.black, m, lum);
    };
    return {channel(0), channel(8), channel(16)};
}

struct Size {
    int w, h;
};

// Runs the row on a seeded image (current missing or seeded) and compares every
// pixel with the rule and every padding byte with what it was.
void ExpectMatchesRule(const Entry& e, Size s, const Args& a, uint32_t seed = 3) {
    const Kind k = Kinds().at(e.name);
    RecordingHost host;
    auto im = SeededImage(s.w, s.h, seed);
    im->currentPixels = NewSeededBuffer(*im, seed + 1);
    const std::vector<uint8_t> base(im->basePixels, im->basePixels + im->BufferSize());
    e.call(*im, ParamsOf(k.shape, a));
    const std::string what = std::string(e.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) + " end " +
                             std::to_string(a.end) + " start " + std::to_string(a.start) + " point " +
                             std::to_string(a.px) + "," + std::to_string(a.py) + " bias " + std::to_string(a.bias);
    ASSERT_TRUE(PaddingIs(im->currentPixels, *im, kPadding)) << what;
    ASSERT_EQ(host.pos, s.h) << what;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y),
                      Rule(k, s.w, s.h, a, x, y, PixelAt(base.data(), *im, x, y)))
                << what << " at " << x << "," << y;
}

std::vector<Args> ArgSets(Shape shape, Size s) {
    std::vector<Args> sets;
    const uint32_t colours[][2] = {
        {0xFFFFFF, 0xFFFFFF}, {0x000000, 0xFFFFFF}, {0x3080F0, 0x10C020}, {0x000000, 0x000000}};
    if (!IsPointShape(shape)) {
        for (const auto& c : colours)
            for (double b : {0.0, 0.001, 0.3, 0.5, 0.77, 0.999, 1.0}) sets.push_back({c[0], c[1], 0, 0, b});
        return sets;
    }
    const int points[][2] = {{0, 0}, {s.w - 1, 0}, {0, s.h - 1}, {s.w - 1, s.h - 1}, {s.w / 2, s.h / 2}, {100, 3}};
    for (const auto& c : colours)
        for (const auto& p : points)
            // 0 lies outside the slider's range: it must still run without fault.
            for (double b : {0.0, 0.5, 0.8, 1.0, 1.37, 1.5}) sets.push_back({c[0], c[1], p[0], p[1], b});
    return sets;
}

TEST(TwoColourGradation, EveryRowHasARuleAndMatchesItByteForByte) {
    std::set<std::string> seen;
    for (const Entry& e : effect::GradationEntries()) {
        ASSERT_TRUE(Kinds().count(e.name)) << e.name << " has no rule";
        seen.insert(e.name);
        ASSERT_NE(effect::FindEffect(e.name), nullptr) << e.name;
        const Shape shape = Kinds().at(e.name).shape;
        for (const Size s : {Size{1, 1}, Size{1, 4}, Size{4, 1}, Size{2, 2}, Size{4, 3}, Size{15, 11}, Size{97, 61}})
            for (const Args& a : ArgSets(shape, s)) ExpectMatchesRule(e, s, a);
    }
    EXPECT_EQ(seen.size(), Kinds().size());
}

// The rows run in bands on several threads; one thread must give the same bytes.
TEST(TwoColourGradation, BytesDoNotDependOnTheThreadCount) {
    const int threads = effect::ParallelThreads();
    for (const Entry& e : effect::GradationEntries()) {
        const Shape shape = Kinds().at(e.name).shape;
        const Args a{0x3080F0, 0x10C020, 150, 40, IsPointShape(shape) ? 0.8 : 0.3};
        std::vector<uint8_t> out[2];
        for (int i = 0; i < 2; ++i) {
            effect::SetParallelThreads(i == 0 ? 1 : 4);
            RecordingHost host;
            auto im = SeededImage(301, 203, 9);
            e.call(*im, ParamsOf(shape, a));
            out[i].assign(im->currentPixels, im->currentPixels + im->BufferSize());
        }
        EXPECT_EQ(out[0], out[1]) << e.name;
    }
    effect::SetParallelThreads(threads);
}

std::unique_ptr<ZOvUrize> Uniform(int w, int h, Rgb c) {
    auto im = SeededImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(im->basePixels, *im, x, y, c);
    return im;
}

Rgb RunAt(const char* name, ZOvUrize& im, const Args& a, int x, int y) {
    RecordingHost host;
    const Entry* e = effect::FindEffect(name);
    EXPECT_NE(e, nullptr) << name;
    if (e) e->call(im, ParamsOf(Kinds().at(name).shape, a));
    return PixelAt(im.currentPixels, im, x, y);
}

// A colour through the base rule, as the pixel would show it unmixed.
Rgb Pure(bool black, uint32_t colour, Rgb in) {
    const double lum = Luminance(in);
    const auto c = [&](int shift) {
        return Shade(black, black ? Channel(colour, shift) : 255 - Channel(colour, shift), lum);
    };
    return {c(0), c(8), c(16)};
}

// Where the straight shapes' truncated divisor is 0 the pixel shows the start or the
// end colour outright, never the 0 or 255 a 0/0 or x/0 would clamp to.
TEST(TwoColourGradation, ATruncatedDivisorOfZeroGivesThePureColour) {
    const Rgb grey{120, 200, 40};
    const uint32_t end = 0x2080C0, start = 0x60A010;
    struct Case {
        const char* name;
        Size size;
        double bias;
        int x, y;  // y a buffer row
        bool endColour;
    };
    const Case cases[] = {
        // Bias 0: the start weighs nothing on the whole line, the first column too.
        {"GradateLeftToRightBlackBase", {5, 2}, 0.0, 0, 1, true},
        {"GradateLeftToRightWhiteBase", {5, 2}, 0.0, 0, 0, true},
        // Bias 1: the end weighs nothing, the last column too.
        {"GradateLeftToRightBlackBase", {5, 2}, 1.0, 4, 0, false},
        {"GradateLeftToRightWhiteBase", {5, 2}, 1.0, 4, 1, false},
        // The top picture row is buffer row h - 1.
        {"GradateTopToBottomBlackBase", {2, 5}, 0.0, 1, 4, true},
        {"GradateTopToBottomWhiteBase", {2, 5}, 1.0, 0, 0, false},
        // Weight sums below 1 on a two-pixel line: each end takes its own colour.
        {"GradateLeftToRightBlackBase", {2, 1}, 0.3, 0, 0, false},
        {"GradateLeftToRightBlackBase", {2, 1}, 0.3, 1, 0, true},
        {"GradateTopToBottomWhiteBase", {1, 2}, 0.8, 0, 1, false},
        {"GradateTopToBottomWhiteBase", {1, 2}, 0.8, 0, 0, true},
        // A single column (or row) is its own first line: the start colour.
        {"GradateLeftToRightBlackBase", {1, 3}, 0.5, 0, 2, false},
        {"GradateLeftToRightWhiteBase", {1, 3}, 0.2, 0, 0, false},
        {"GradateTopToBottomBlackBase", {3, 1}, 0.7, 2, 0, false},
        // R = 0: the only pixels lie on the point or its line.
        {"GradateCircleBlackBase", {1, 1}, 1.0, 0, 0, false},
        {"GradateFromPointWhiteBase", {1, 1}, 0.5, 0, 0, false},
        {"GradateCenterToSidesBlackBase", {1, 3}, 1.5, 0, 2, false},
        {"GradateCenterToTopBottomWhiteBase", {3, 1}, 1.0, 2, 0, false},
    };
    for (const Case& c : cases) {
        auto im = Uniform(c.size.w, c.size.h, grey);
        const bool black = Kinds().at(c.name).black;
        EXPECT_EQ(RunAt(c.name, *im, {end, start, 0, 0, c.bias}, c.x, c.y),
                  Pure(black, c.endColour ? end : start, grey))
            << c.name << " " << c.size.w << "x" << c.size.h << " bias " << c.bias << " at " << c.x << "," << c.y;
    }
}

// The straight shapes divide by the truncated weight sum: four pixels wide at bias
// 0.5 the second column has weights 0.5 (end) and 1 (start) and divides by 1.
TEST(TwoColourGradation, TheStraightDivisorIsTruncated) {
    const Rgb white{255, 255, 255};
    auto im = Uniform(4, 1, white);
    const Rgb got = RunAt("GradateLeftToRightBlackBase", *im, {0x000000, 0x4040A0, 0, 0, 0.5}, 1, 0);
    const double lum = Luminance(white);
    EXPECT_EQ(got, (Rgb{Shade(true, 0xA0, lum), Shade(true, 0x40, lum), Shade(true, 0x40, lum)}));
    EXPECT_NE(got.r, Shade(true, 0xA0 / 1.5, lum));
    // Overdriven past 255 and clamped: a start channel of 200 mixes to 200 + 0.5 x 255.
    const Rgb clamped = RunAt("GradateLeftToRightBlackBase", *im, {0xFFFFFF, 0xC8C8C8, 0, 0, 0.5}, 1, 0);
    EXPECT_EQ(clamped, (Rgb{255, 255, 255}));
}

// Both colours white: the white base leaves pure white, the black base the grey image
// (Y truncated, or one level less where the mix falls a hair below 255); both black
// the other way round.
TEST(TwoColourGradation, SameColourAtBothEndsGivesWhiteBlackOrTheGreyImage) {
    for (const auto& [name, kind] : Kinds()) {
        for (const uint32_t colour : {0xFFFFFFu, 0x000000u}) {
            RecordingHost host;
            auto im = SeededImage(9, 7, 5);
            const std::vector<uint8_t> base(im->basePixels, im->basePixels + im->BufferSize());
            effect::FindEffect(name)->call(
                *im, ParamsOf(kind.shape, {colour, colour, 4, 3, IsPointShape(kind.shape) ? 1.0 : 0.5}));
            const bool flat = (colour == 0xFFFFFF) != kind.black;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 9; ++x) {
                    const Rgb out = PixelAt(im->currentPixels, *im, x, y);
                    if (flat) {
                        const int v = colour == 0xFFFFFF ? 255 : 0;
                        ASSERT_EQ(out, (Rgb{v, v, v})) << name << " " << colour << " at " << x << "," << y;
                        continue;
                    }
                    const int grey = int(Luminance(PixelAt(base.data(), *im, x, y)));
                    for (int v : {out.r, out.g, out.b})
                        ASSERT_TRUE(v == grey || v == grey - 1) << name << " " << colour << " at " << x << "," << y;
                }
        }
    }
}

// Where the start and end colours sit, and what the point shapes reach at the
// farthest corner, on a white picture under the black base (start black, end white).
TEST(TwoColourGradation, StartAndEndLieWhereTheShapesPutThem) {
    const Rgb white{255, 255, 255};
    struct Case {
        const char* name;
        Size size;
        Args args;
        int x, y;
        int level;  // every channel
    };
    const Case cases[] = {
        // Odd width at bias 0.5: exact divisors, start on the left, end on the right.
        {"GradateLeftToRightBlackBase", {5, 3}, {0xFFFFFF, 0, 0, 0, 0.5}, 0, 1, 0},
        {"GradateLeftToRightBlackBase", {5, 3}, {0xFFFFFF, 0, 0, 0, 0.5}, 4, 1, 255},
        {"GradateLeftToRightBlackBase", {5, 3}, {0xFFFFFF, 0, 0, 0, 0.5}, 2, 1, 127},
        // The top picture row (buffer row h - 1) takes the start colour.
        {"GradateTopToBottomBlackBase", {3, 5}, {0xFFFFFF, 0, 0, 0, 0.5}, 1, 4, 0},
        {"GradateTopToBottomBlackBase", {3, 5}, {0xFFFFFF, 0, 0, 0, 0.5}, 1, 0, 255},
        // Around the lower-right corner (buffer row 0): start there, end at the far corner.
        {"GradateCircleBlackBase", {15, 11}, {0xFFFFFF, 0, 14, 0, 1.0}, 14, 0, 0},
        // sqrt(296) = 17.2 against R = 17: a fraction of a level past the end, clamped.
        {"GradateCircleBlackBase", {15, 11}, {0xFFFFFF, 0, 14, 0, 1.0}, 0, 10, 255},
        // At bias 1.5 the corner's distance sqrt(74) / 1.5 is taken over R = trunc(sqrt(74))
        // = 8: 0.717 of the way, not two thirds (which would give 170).
        {"GradateCircleBlackBase", {15, 11}, {0xFFFFFF, 0, 7, 5, 1.5}, 0, 0, 182},
        {"GradateCircleBlackBase", {15, 11}, {0xFFFFFF, 0, 7, 5, 1.5}, 14, 10, 182},
        // The squares' R needs no truncation: there the corner is two thirds of the way.
        {"GradateFromPointBlackBase", {15, 11}, {0xFFFFFF, 0, 7, 5, 1.5}, 0, 10, 170},
        // At bias 0.5 the end colour is reached halfway out and the rest is clamped.
        {"GradateFromPointBlackBase", {15, 11}, {0xFFFFFF, 0, 7, 5, 0.5}, 3, 5, 255},
        {"GradateFromPointBlackBase", {15, 11}, {0xFFFFFF, 0, 7, 5, 0.5}, 0, 0, 255},
    };
    for (const Case& c : cases) {
        auto im = Uniform(c.size.w, c.size.h, white);
        const Rgb got = RunAt(c.name, *im, c.args, c.x, c.y);
        EXPECT_EQ(got, (Rgb{c.level, c.level, c.level})) << c.name << " point " << c.args.px << "," << c.args.py
                                                         << " bias " << c.args.bias << " at " << c.x << "," << c.y;
    }
}

// The shapes' symmetries on a flat picture: the centre lines ignore the other
// coordinate, the squares give equal rings.
TEST(TwoColourGradation, ShapesHaveTheirSymmetries) {
    const Rgb flat{90, 160, 220};
    const Args a{0x3080F0, 0x10C020, 6, 4, 0.9};
    const auto result = [&](const char* name) {
        auto im = Uniform(13, 9, flat);
        RunAt(name, *im, a, 0, 0);
        return im;
    };
    auto sides = result("GradateCenterToSidesWhiteBase");
    auto rows = result("GradateCenterToTopBottomBlackBase");
    auto squares = result("GradateFromPointBlackBase");
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            EXPECT_EQ(PixelAt(sides->currentPixels, *sides, x, y), PixelAt(sides->currentPixels, *sides, x, 0));
            EXPECT_EQ(PixelAt(rows->currentPixels, *rows, x, y), PixelAt(rows->currentPixels, *rows, 0, y));
            const int ring = std::max(std::abs(x - a.px), std::abs(y - a.py));
            // Each ring's pixel on the point's row, to the right (the picture is 13 wide).
            EXPECT_EQ(PixelAt(squares->currentPixels, *squares, x, y),
                      PixelAt(squares->currentPixels, *squares, a.px + std::min(ring, 6), a.py));
        }
}

}  // namespace
