// The single-hue filter, the hue gradations, the hexagon cells and the hue rotation of
// one colour against plain rules written here from their definitions (no effect
// source included): every catalogue row of the family at several parameter values and
// sizes, byte for byte, at one, three and eight threads, plus the edge cases the rules
// make easy to get wrong (the rotation's seam, the hexagons' right strip and shared
// edges, a side too small to tile).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "effects/CatalogueFamilies.h"
#include "effects/Parallel.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

// ---- the plain rules ----

constexpr double kPi = 3.14159265358979;

int ToByte(double v) {
    const double t = std::trunc(v);
    return t < 0 ? 0 : (t > 255 ? 255 : static_cast<int>(t));
}

// Keeps the pixel's luma ((0.3 R + 0.59 G) + 0.11 B) and chroma, at a hue in degrees.
Rgb AtHue(Rgb in, int hue) {
    const double r = in.r, g = in.g, b = in.b;
    double y = (0.3 * r + 0.59 * g) + 0.11 * b;
    y = y > 255 ? 255 : (y > 0 ? y : 0);
    const double cr = (0.7 * r - 0.59 * g) - 0.11 * b;
    const double cb = 0.89 * b - (0.3 * r + 0.59 * g);
    double c = std::sqrt(cb * cb + cr * cr);
    c = c > 255 ? 255 : (c > 0 ? c : 0);
    const double a = hue * kPi * 0.005555555555555556;
    const double s = std::sin(a), k = std::cos(a);
    return {ToByte(y + c * s), ToByte(y + c * ((-0.3 * s) - 0.11 * k) * 1.6949152542372883), ToByte(y + c * k)};
}

int GradedHue(double u, int step, int base) { return static_cast<int>(std::trunc(u * step * 0.1 + base)); }
double Turn(int cx, int cy, int x, int y) { return std::atan2(double(cx - x), double(cy - y)) * 360 / kPi; }

int P(const std::vector<double>& p, size_t i) { return static_cast<int>(std::trunc(p[i])); }

// The hue of pixel (x, y) of a w x h image: one per gradation.
using HueRule = std::function<int(int x, int y, int w, int h, const std::vector<double>& p)>;

const std::map<std::string, HueRule>& HueRules() {
    static const std::map<std::string, HueRule> rules = {
        {"TintSingleHue", [](int, int, int, int, const auto& p) { return P(p, 0); }},
        {"GradateHueHorizontal", [](int, int y, int, int, const auto& p) { return GradedHue(y, P(p, 0), P(p, 1)); }},
        {"GradateHueVertical", [](int x, int, int, int, const auto& p) { return GradedHue(x, P(p, 0), P(p, 1)); }},
        {"GradateHueLeftDiagonal",
         [](int x, int y, int, int, const auto& p) { return GradedHue(x + y, P(p, 0), P(p, 1)); }},
        {"GradateHueRightDiagonal",
         [](int x, int y, int, int, const auto& p) { return GradedHue(x - y, P(p, 0), P(p, 1)); }},
        {"GradateHueConcentric",
         [](int x, int y, int w, int h, const auto& p) {
             const int dx = w / 2 - x, dy = h / 2 - y;
             return GradedHue(std::trunc(std::sqrt(double(dx * dx + dy * dy))), P(p, 0), P(p, 1));
         }},
        {"GradateHueRotation",
         [](int x, int y, int w, int h, const auto& p) { return GradedHue(Turn(w / 2, h / 2, x, y), P(p, 0), P(p, 1)); }},
    };
    return rules;
}

// The hexagon tiling from its tables; cells in pass order, a later cell painting over
// an earlier one. inCell(x, y) says whether the lattice point lies in the even-odd
// polygon with the half-open rule of the shared regions: crossings at xc on row y for
// edges with y0 <= y < y1, held for xl <= x < xr.
struct Pt {
    int x, y;
};

bool InPolygon(const Pt (&v)[6], int x, int y) {
    bool in = false;
    for (int e = 0; e < 6; ++e) {
        Pt a = v[e], b = v[(e + 1) % 6];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        if (y < a.y || y >= b.y) continue;
        // xc <= x  <=>  a.x (b.y - a.y) + (y - a.y)(b.x - a.x) <= x (b.y - a.y)
        const int64_t dy = b.y - a.y;
        if (int64_t{a.x} * dy + int64_t{y - a.y} * (b.x - a.x) <= int64_t{x} * dy) in = !in;
    }
    return in;
}

// Writes the cells' colours over `out` (the current buffer as it was).
void HexagonRule(const ZOvUrize& im, uint8_t* out, int s, int step, int base) {
    const int w = im.width, hgt = im.height;
    const int h = static_cast<int>(0.87 * s), half = s / 2, y1 = static_cast<int>(s * 0.87 - s);
    int cols = 0, rows = 0;
    for (int v = -s; cols == 0 || v < w; v += s) ++cols;
    for (int v = -s; rows == 0 || v < hgt; v += h) ++rows;
    cols += 2;
    rows += 2;
    std::vector<std::vector<Pt>> E(rows, std::vector<Pt>(cols)), L = E, R = E;
    for (int i = 0; i < cols; ++i) E[0][i] = {-s + i * s, -s};
    L[0][0] = {-s - half, y1};
    R[0][0] = {half - s, y1};
    for (int i = 1; i < cols; ++i) L[0][i] = R[0][i - 1], R[0][i] = {R[0][i - 1].x + s, R[0][i - 1].y};
    for (int k = 1; k < rows; ++k) {
        for (int i = 0; i < cols; ++i) E[k][i] = k % 2 == 0 ? L[k - 1][i] : R[k - 1][i];
        L[k][0] = {E[k][0].x - half, E[k][0].y + h};
        R[k][0] = {E[k][0].x + half, E[k][0].y + h};
        for (int i = 1; i < cols; ++i) L[k][i] = R[k][i - 1], R[k][i] = {L[k][i].x + s, L[k][i].y};
    }
    for (int pass = 0; pass < 2; ++pass)
        for (int k = pass; k < rows - 2; k += 2)
            for (int i = pass; i < cols - 2; i += 3) {
                const Pt cell[6] = {E[k][i], L[k][i], E[k + 2][i], E[k + 2][i + 1], R[k][i + 1], E[k][i + 1]};
                const Pt c = R[k][i];
                for (int y = std::max(0, E[k][i].y); y <= E[k + 2][i].y && y < hgt; ++y)
                    for (int x = std::max(0, L[k][i].x); x <= R[k][i + 1].x && x < w; ++x)
                        if (InPolygon(cell, x, y))
                            SetPixel(out, im, x, y,
                                     AtHue(PixelAt(im.basePixels, im, x, y), GradedHue(Turn(c.x, c.y, x, y), step, base)));
            }
}

// What the row should leave in the current buffer, from the image before the call.
std::vector<uint8_t> Expected(const std::string& name, const ZOvUrize& im, const std::vector<double>& p) {
    std::vector<uint8_t> out(im.currentPixels, im.currentPixels + im.BufferSize());
    if (name == "GradateHueHexagons") {
        HexagonRule(im, out.data(), P(p, 0), P(p, 1), P(p, 2));
        return out;
    }
    const HueRule& rule = HueRules().at(name);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            SetPixel(out.data(), im, x, y, AtHue(PixelAt(im.basePixels, im, x, y), rule(x, y, im.width, im.height, p)));
    return out;
}

bool HasRule(const std::string& name) { return name == "GradateHueHexagons" || HueRules().count(name) > 0; }

std::vector<uint8_t> Current(const ZOvUrize& im) { return {im.currentPixels, im.currentPixels + im.BufferSize()}; }

// Seeded pixels with greys, black, white and saturated colours along the bottom row.
std::unique_ptr<ZOvUrize> TestImage(int w, int h, uint32_t seed = 5) {
    auto im = SeededImage(w, h, seed);
    const Rgb fixed[] = {{0, 0, 0}, {255, 255, 255}, {1, 1, 1}, {128, 128, 128}, {0, 0, 255}, {255, 255, 0}, {255, 0, 0}};
    for (int i = 0; i < static_cast<int>(std::size(fixed)) && i < w; ++i) SetPixel(im->basePixels, *im, i, 0, fixed[i]);
    im->currentPixels = NewSeededBuffer(*im, seed + 1);
    return im;
}

class ThreadCount : public ::testing::Test {
protected:
    void TearDown() override { effect::SetParallelThreads(0); }
};

TEST(HueGradationRules, EveryRowOfTheFamilyHasARuleAndTheFamilyIsComplete) {
    std::set<std::string> names;
    for (const effect::Entry& e : effect::HueEntries()) {
        EXPECT_TRUE(HasRule(e.name)) << e.name;
        names.insert(e.name);
    }
    const std::set<std::string> members = {"TintSingleHue",          "GradateHueHorizontal", "GradateHueVertical",
                                           "GradateHueLeftDiagonal", "GradateHueConcentric", "GradateHueRotation",
                                           "GradateHueRightDiagonal", "GradateHueHexagons"};
    EXPECT_EQ(names, members);
}

// Defaults, each parameter at both ends, and values off the sliders' usual stops.
std::vector<std::vector<double>> ParameterSets(const effect::Entry& e) {
    std::vector<std::vector<double>> sets = {effect::Defaults(e)};
    for (size_t i = 0; i < e.params.size(); ++i)
        for (double v : {e.params[i].min, e.params[i].max}) {
            sets.push_back(effect::Defaults(e));
            sets.back()[i] = v;
        }
    std::vector<double> odd = effect::Defaults(e);
    for (size_t i = 0; i < odd.size(); ++i) {
        const std::string n = e.params[i].name;
        odd[i] = n == "step" ? 7 : (n == "side" ? 9 : -97);
    }
    sets.push_back(odd);
    return sets;
}

TEST_F(ThreadCount, EveryRowGivesItsRuleExactlyAtOneThreeAndEightThreads) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1}, {2, 3}, {7, 1}, {16, 16}, {33, 18}, {97, 61}, {130, 71}};
    for (int threads : {1, 3, 8}) {
        effect::SetParallelThreads(threads);
        for (const effect::Entry& e : effect::HueEntries())
            for (const Size s : sizes)
                for (const auto& p : ParameterSets(e)) {
                    auto im = TestImage(s.w, s.h);
                    const std::vector<uint8_t> want = Expected(e.name, *im, p);
                    e.call(*im, p);
                    EXPECT_TRUE(Current(*im) == want) << e.name << " " << s.w << "x" << s.h << " p0=" << p[0]
                                                      << " threads " << threads;
                }
    }
}

TEST(HueGradationRules, RotateHueAroundPointPacksTheRuleAsBgr) {
    struct Case {
        int step, base;
        Rgb in;
        int cx, cy, x, y;
    };
    const Case cases[] = {{5, 0, {200, 30, 90}, 10, 10, 10, 10},  {30, -180, {0, 0, 255}, 3, 4, 3, 9},
                          {7, 45, {12, 240, 33}, 0, 0, -5, 17},   {25, 180, {255, 255, 0}, 50, 2, 51, 1},
                          {5, 90, {1, 1, 1}, 0, 0, 1, 0}};
    for (const Case& c : cases) {
        const Rgb want = AtHue(c.in, GradedHue(Turn(c.cx, c.cy, c.x, c.y), c.step, c.base));
        const uint32_t got = ZOvUrize::RotateHueAroundPoint(c.step, c.base, uint8_t(c.in.r), uint8_t(c.in.g),
                                                            uint8_t(c.in.b), c.cx, c.cy, c.x, c.y);
        EXPECT_EQ(got, uint32_t(want.r) | uint32_t(want.g) << 8 | uint32_t(want.b) << 16) << c.x << "," << c.y;
    }
}

// ---- edge cases ----

// Step 0: every gradation is the single-hue filter at the base hue; the hexagons too,
// inside their cells.
TEST(HueGradationEdges, StepZeroIsTheSingleHueFilterAtTheBase) {
    for (int base : {0, 90, -135, 180}) {
        auto tinted = TestImage(41, 29);
        tinted->TintSingleHue(static_cast<short>(base));
        const std::vector<uint8_t> want = Current(*tinted);
        for (void (ZOvUrize::*member)(int, int) :
             {&ZOvUrize::GradateHueHorizontal, &ZOvUrize::GradateHueVertical, &ZOvUrize::GradateHueLeftDiagonal,
              &ZOvUrize::GradateHueConcentric, &ZOvUrize::GradateHueRotation, &ZOvUrize::GradateHueRightDiagonal}) {
            auto im = TestImage(41, 29);
            (im.get()->*member)(0, base);
            EXPECT_TRUE(Current(*im) == want) << base;
        }
        // Hexagons: each pixel is either the tint or what current held.
        auto im = TestImage(41, 29);
        const std::vector<uint8_t> before = Current(*im);
        im->GradateHueHexagons(10, 0, base);
        int tintedPixels = 0;
        for (int y = 0; y < im->height; ++y)
            for (int x = 0; x < im->width; ++x) {
                const Rgb got = PixelAt(im->currentPixels, *im, x, y);
                const bool asTint = got == PixelAt(want.data(), *im, x, y);
                tintedPixels += asTint;
                EXPECT_TRUE(asTint || got == PixelAt(before.data(), *im, x, y)) << x << "," << y;
            }
        EXPECT_GT(tintedPixels, 41 * 29 * 3 / 4);
    }
}

// The centre and the column below it get the base hue, the column above the turn
// angle 360; across the half-line above the centre the angle jumps to -360, a hue
// jump of 72 x step, whole turns for the commands' steps of 5 x interval.
TEST(HueGradationEdges, RotationSeamIsWholeTurnsAtTheCommandsSteps) {
    const int w = 40, h = 31, cx = w / 2, cy = h / 2;
    const Rgb colour = {220, 40, 70};
    for (int step : {5, 10, 15, 20, 25, 30, 7}) {
        const int base = 12;
        auto im = std::make_unique<ZOvUrize>(w, h, uint8_t(colour.r), uint8_t(colour.g), uint8_t(colour.b));
        im->GradateHueRotation(step, base);
        for (int y = 0; y <= cy; ++y) EXPECT_EQ(PixelAt(im->currentPixels, *im, cx, y), AtHue(colour, base)) << y;
        const int above = GradedHue(360, step, base);
        for (int y = cy + 1; y < h; ++y)
            EXPECT_EQ(PixelAt(im->currentPixels, *im, cx, y), AtHue(colour, above)) << step << " row " << y;
        // The two sides of the seam, at angles +360 and -360 exactly.
        const Rgb plus = AtHue(colour, above), minus = AtHue(colour, GradedHue(-360, step, base));
        const int gap = std::max({std::abs(plus.r - minus.r), std::abs(plus.g - minus.g), std::abs(plus.b - minus.b)});
        if (step % 5 == 0) {
            EXPECT_EQ(gap, 0) << step;
        } else {
            EXPECT_GT(gap, 20) << step;
        }
    }
}

// Side 20 on 640 x 480: flat-topped cells of side 20, so each cell centre gets the
// base hue; every pixel left of the last ten columns belongs to a cell (the cells
// share their edges), and parts of the last ten columns stay as they were.
TEST(HueGradationEdges, Side20HexagonsOn640x480LeaveOnlyTheRightStrip) {
    auto first = TestImage(640, 480, 3);
    auto second = TestImage(640, 480, 3);
    ReleaseBuffer(second->currentPixels);
    second->currentPixels = NewSeededBuffer(*second, 99);
    RecordingHost host;
    first->GradateHueHexagons(20, 5, 40);
    EXPECT_EQ(host.pos, 17 * 30);  // band height 17, 30 bands
    second->GradateHueHexagons(20, 5, 40);
    // A pixel no cell wrote keeps the start, which differs between the two runs.
    int untouched = 0, rightmostWritten = 0;
    std::set<int> untouchedRows;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (PixelAt(first->currentPixels, *first, x, y) == PixelAt(second->currentPixels, *second, x, y)) {
                continue;
            }
            ++untouched;
            untouchedRows.insert(y);
            EXPECT_GE(x, 630) << "gap at " << x << "," << y;
            rightmostWritten = std::max(rightmostWritten, x);
        }
    EXPECT_GT(untouched, 0);
    EXPECT_LT(untouched, 10 * 480);
    EXPECT_GT(untouchedRows.size(), 100u);
    // Centres of cells (band 1, cell 1) and (band 2, cell 3) take the base hue.
    for (const Pt c : {Pt{20, 15}, Pt{50, 32}, Pt{590, 440}})
        EXPECT_EQ(PixelAt(first->currentPixels, *first, c.x, c.y), AtHue(PixelAt(first->basePixels, *first, c.x, c.y), 40))
            << c.x << "," << c.y;
}

// A side below 2 would never finish the tiling: refused, nothing made or changed.
TEST(HueGradationEdges, SideBelowTwoIsRefused) {
    for (int side : {1, 0, -4}) {
        RecordingHost host;
        auto im = TestImage(23, 17);
        const std::vector<uint8_t> base(im->basePixels, im->basePixels + im->BufferSize());
        const std::vector<uint8_t> current = Current(*im);
        im->GradateHueHexagons(side, 5, 0);
        EXPECT_TRUE(Current(*im) == current) << side;
        EXPECT_TRUE(std::vector<uint8_t>(im->basePixels, im->basePixels + im->BufferSize()) == base) << side;
        EXPECT_EQ(host.pos, 0);
        ReleaseBuffer(im->currentPixels);
        im->GradateHueHexagons(side, 5, 0);
        EXPECT_EQ(im->currentPixels, nullptr) << side;
    }
}

// The single hue's examples: hue 0 pushes colour to blue (R' = Y, B' = Y + C), 90 to
// red; the slider's two ends agree; black stays black.
TEST(HueGradationEdges, SingleHueExamples) {
    auto im = TestImage(16, 16, 8);
    im->TintSingleHue(0);
    for (int x = 0; x < 16; ++x) {
        const Rgb in = PixelAt(im->basePixels, *im, x, 3);
        const double y = (0.3 * in.r + 0.59 * in.g) + 0.11 * in.b;
        const Rgb out = PixelAt(im->currentPixels, *im, x, 3);
        EXPECT_EQ(out.r, ToByte(y)) << x;
        EXPECT_GE(out.b, out.r) << x;
    }
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 0, 0), (Rgb{0, 0, 0}));
    // The slider's ends are the same hue, but sin(+-180 degrees) with this pi is a
    // tiny value of either sign, so a channel truncated at a whole luma differs by one.
    auto lo = TestImage(16, 16, 8), hi = TestImage(16, 16, 8);
    lo->TintSingleHue(-180);
    hi->TintSingleHue(180);
    int differing = 0;
    for (size_t i = 0; i < lo->BufferSize(); ++i) {
        EXPECT_LE(std::abs(lo->currentPixels[i] - hi->currentPixels[i]), 1) << i;
        differing += lo->currentPixels[i] != hi->currentPixels[i];
    }
    EXPECT_LT(differing, 16);
}

}  // namespace
