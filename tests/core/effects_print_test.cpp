// The halftone prints against plain rules written here from their definitions, byte
// for byte: the error diffusion recomputes every neighbour's error from the buffers, as
// the definition does, where the member computes each error once. Then the edge cases
// on tiny and uniform images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "effects/CatalogueFamilies.h"
#include "effects/Parallel.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

using Pv = const std::vector<double>&;

// The commands' threshold matrix, row by row.
constexpr int kBayer[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};
int Threshold(int x, int y) { return kBayer[(y % 4) * 4 + x % 4]; }

double ThresholdLuma(Rgb p) { return (0.11 * p.b + 0.59 * p.g) + 0.3 * p.r; }
double ErrorLuma(Rgb p) { return (0.3 * p.r + 0.59 * p.g) + 0.11 * p.b; }

Rgb FromWord(double word) {
    const uint32_t c = static_cast<uint32_t>(word);
    return {int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255)};
}
Rgb Halfway(Rgb a, Rgb b) { return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2}; }
int Channel(Rgb p, int c) { return c == 0 ? p.b : (c == 1 ? p.g : p.r); }
void SetChannel(Rgb& p, int c, int v) { (c == 0 ? p.b : (c == 1 ? p.g : p.r)) = v; }

const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};

// A rule writes the current buffer of an image holding the member's starting buffers.
using Rule = std::function<void(ZOvUrize& im, Pv p)>;

void Ordered(ZOvUrize& im, Rgb dark, Rgb light) {
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const bool bright = int(ThresholdLuma(PixelAt(im.basePixels, im, x, y))) > Threshold(x, y);
            SetPixel(im.currentPixels, im, x, y, bright ? light : dark);
        }
}

// Each copy (to, from) in the order given, when both lie inside; channel -1 copies the
// whole pixel.
void BorderCopies(ZOvUrize& im, int channel) {
    const int w = im.width, h = im.height;
    const auto copy = [&](int tx, int ty, int fx, int fy) {
        Rgb to = PixelAt(im.currentPixels, im, tx, ty);
        const Rgb from = PixelAt(im.currentPixels, im, fx, fy);
        if (channel < 0) {
            to = from;
        } else {
            SetChannel(to, channel, Channel(from, channel));
        }
        SetPixel(im.currentPixels, im, tx, ty, to);
    };
    const auto in = [](int a, int b, int n) { return a >= 0 && a < n && b >= 0 && b < n; };
    for (auto [to, from] : {std::pair{0, 2}, {1, 3}, {h - 2, h - 4}, {h - 1, h - 3}})
        if (in(to, from, h))
            for (int x = 0; x < w; ++x) copy(x, to, x, from);
    for (auto [to, from] : {std::pair{0, 2}, {1, 3}, {w - 2, w - 4}, {w - 1, w - 3}})
        if (in(to, from, w))
            for (int y = 0; y < h; ++y) copy(to, y, from, y);
}

// The twelve gathered neighbours and their weights, in the order they are summed.
constexpr int kNeighbours[12][3] = {{-1, 0, 7},  {-2, 0, 5},  {-2, -1, 3}, {-1, -1, 5}, {0, -1, 7}, {1, -1, 5},
                                    {2, -1, 3},  {-2, -2, 1}, {-1, -2, 3}, {0, -2, 5},  {1, -2, 3}, {2, -2, 1}};

// error(x, y) of a neighbour, value(x, y) of the pixel, print(x, y, v) writes it.
void Diffuse(ZOvUrize& im, const std::function<double(int, int)>& error, const std::function<double(int, int)>& value,
             const std::function<void(int, int, double)>& print) {
    if (im.width <= 4 || im.height <= 4) return;
    for (int y = 2; y <= im.height - 3; ++y)
        for (int x = 2; x <= im.width - 3; ++x) {
            double s = 0;
            for (const auto& [dx, dy, weight] : kNeighbours) s += error(x + dx, y + dy) * weight;
            print(x, y, value(x, y) + s * 0.020833333333333332);
        }
}

// Light from 128 up, dark below; or light from 171, mid from 86, dark up to 85.
void DiffuseLuma(ZOvUrize& im, Rgb dark, Rgb mid, Rgb light, bool threeLevels) {
    const auto base = [&](int x, int y) { return PixelAt(im.basePixels, im, x, y); };
    Diffuse(
        im,
        [&](int x, int y) { return ErrorLuma(base(x, y)) - ErrorLuma(PixelAt(im.currentPixels, im, x, y)); },
        [&](int x, int y) { return ThresholdLuma(base(x, y)); },
        [&](int x, int y, double v) {
            const int t = int(std::trunc(v));
            const Rgb out = threeLevels ? (t >= 171 ? light : (t >= 86 ? mid : dark)) : (t >= 128 ? light : dark);
            SetPixel(im.currentPixels, im, x, y, out);
        });
    BorderCopies(im, -1);
}

void DiffuseChannels(ZOvUrize& im, bool threeLevels) {
    for (int c = 0; c < 3; ++c) {
        const auto base = [&](int x, int y) { return Channel(PixelAt(im.basePixels, im, x, y), c); };
        Diffuse(
            im, [&](int x, int y) { return base(x, y) - Channel(PixelAt(im.currentPixels, im, x, y), c); }, base,
            [&](int x, int y, double v) {
                const int t = int(std::trunc(v));
                Rgb p = PixelAt(im.currentPixels, im, x, y);
                SetChannel(p, c, threeLevels ? (t >= 171 ? 255 : (t >= 86 ? 128 : 0)) : (t >= 128 ? 255 : 0));
                SetPixel(im.currentPixels, im, x, y, p);
            });
        BorderCopies(im, c);
    }
}

const std::map<std::string, Rule>& Rules() {
    static const std::map<std::string, Rule> rules = {
        {"HalftoneGrayOrdered", [](ZOvUrize& im, Pv) { Ordered(im, kBlack, kWhite); }},
        {"HalftoneColorOrdered",
         [](ZOvUrize& im, Pv) {
             for (int y = 0; y < im.height; ++y)
                 for (int x = 0; x < im.width; ++x) {
                     const Rgb b = PixelAt(im.basePixels, im, x, y);
                     const auto on = [&](int v) { return v > Threshold(x, y) ? 255 : 0; };
                     SetPixel(im.currentPixels, im, x, y, {on(b.r), on(b.g), on(b.b)});
                 }
         }},
        {"HalftoneSingleColorOrdered", [](ZOvUrize& im, Pv p) { Ordered(im, FromWord(p[0]), kWhite); }},
        {"HalftoneTwoColorOrdered", [](ZOvUrize& im, Pv p) { Ordered(im, FromWord(p[0]), FromWord(p[1])); }},
        {"HalftoneGrayErrorDiffusion", [](ZOvUrize& im, Pv) { DiffuseLuma(im, kBlack, {}, kWhite, false); }},
        {"HalftoneGrayThreeLevel", [](ZOvUrize& im, Pv) { DiffuseLuma(im, kBlack, {128, 128, 128}, kWhite, true); }},
        {"HalftoneColorErrorDiffusion", [](ZOvUrize& im, Pv) { DiffuseChannels(im, false); }},
        {"HalftoneColorThreeLevel", [](ZOvUrize& im, Pv) { DiffuseChannels(im, true); }},
        {"HalftoneSingleColorErrorDiffusion",
         [](ZOvUrize& im, Pv p) { DiffuseLuma(im, FromWord(p[0]), {}, kWhite, false); }},
        {"HalftoneSingleColorThreeLevel",
         [](ZOvUrize& im, Pv p) {
             const Rgb ink = FromWord(p[0]);
             DiffuseLuma(im, ink, Halfway(ink, kWhite), kWhite, true);
         }},
        {"HalftoneTwoColorErrorDiffusion",
         [](ZOvUrize& im, Pv p) { DiffuseLuma(im, FromWord(p[0]), {}, FromWord(p[1]), false); }},
        {"HalftoneTwoColorThreeLevel",
         [](ZOvUrize& im, Pv p) {
             const Rgb dark = FromWord(p[0]), light = FromWord(p[1]);
             DiffuseLuma(im, dark, Halfway(dark, light), light, true);
         }},
    };
    return rules;
}

// The parameter sets: defaults, each at its ends, and a few inks and pairs that are
// neither black nor white.
std::vector<std::vector<double>> ParameterSets(const effect::Entry& e) {
    std::vector<std::vector<double>> sets = {effect::Defaults(e)};
    for (size_t i = 0; i < e.params.size(); ++i)
        for (double v : {e.params[i].min, e.params[i].max}) {
            std::vector<double> s = effect::Defaults(e);
            s[i] = v;
            sets.push_back(s);
        }
    if (e.params.size() == 1)
        for (double ink : {0x0000FF, 0x3366CC, 0x808080}) sets.push_back({ink});
    if (e.params.size() == 2) {
        sets.push_back({0x102030, 0xF0E0D0});
        sets.push_back({0xFFFFFF, 0x000000});
        sets.push_back({0x00FF00, 0x7F00FF});
    }
    return sets;
}

std::string Describe(Pv p) {
    std::string d = " (";
    for (double v : p) d += std::to_string(static_cast<uint32_t>(v)) + " ";
    return d + ")";
}

std::vector<uint8_t> Bytes(const uint8_t* p, const ZOvUrize& im) { return {p, p + im.BufferSize()}; }

// An image with seeded base and, unless `noCurrent`, a seeded current buffer that
// differs from it, so that the border errors are not all zero.
std::unique_ptr<ZOvUrize> Start(int w, int h, bool noCurrent) {
    auto im = SeededImage(w, h, 21);
    if (!noCurrent) im->currentPixels = NewSeededBuffer(*im, 22);
    return im;
}

// The member's current buffer after one call.
std::vector<uint8_t> RunMember(const effect::Entry& e, std::unique_ptr<ZOvUrize> im, Pv p) {
    RecordingHost host;
    e.call(*im, p);
    return Bytes(im->currentPixels, *im);
}

TEST(PrintRules, EveryRowMatchesItsRuleByteForByte) {
    struct Size {
        int w, h;
    };
    // Around the sizes where the interior and the border copies start.
    const Size sizes[] = {{1, 1}, {1, 3}, {3, 1}, {2, 2}, {3, 3}, {3, 5}, {5, 3}, {4, 4},  {4, 9},
                          {9, 4}, {5, 5}, {6, 7}, {7, 6}, {16, 16}, {33, 9}, {97, 61}};
    std::set<std::string> checked;
    for (const effect::Entry& e : effect::PrintEntries()) {
        const auto rule = Rules().find(e.name);
        ASSERT_NE(rule, Rules().end()) << e.name << " has no rule";
        checked.insert(e.name);
        for (const Size s : sizes)
            for (const std::vector<double>& p : ParameterSets(e))
                for (bool noCurrent : {false, true}) {
                    const std::vector<uint8_t> got = RunMember(e, Start(s.w, s.h, noCurrent), p);
                    auto want = Start(s.w, s.h, noCurrent);
                    if (noCurrent) {
                        want->currentPixels = NewPixelBuffer(want->BufferSize());
                        std::memset(want->currentPixels, 0, want->BufferSize());
                    }
                    rule->second(*want, p);
                    ASSERT_EQ(got, Bytes(want->currentPixels, *want))
                        << e.name << " " << s.w << "x" << s.h << Describe(p) << (noCurrent ? " without current" : "");
                }
    }
    EXPECT_EQ(checked.size(), Rules().size()) << "a rule names no catalogue row";
    EXPECT_EQ(checked.size(), 12u);
}

// The uniform images the definitions reason about, with the current buffer equal to the
// base as the commands call them.
std::unique_ptr<ZOvUrize> Uniform(int w, int h, Rgb c) {
    auto im = SeededImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(im->basePixels, *im, x, y, c);
    im->currentPixels = NewPixelBuffer(im->BufferSize());
    std::memcpy(im->currentPixels, im->basePixels, im->BufferSize());
    return im;
}

const effect::Entry& Row(const char* name) {
    for (const effect::Entry& e : effect::Catalogue())
        if (std::string(e.name) == name) return e;
    ADD_FAILURE() << name;
    return effect::Catalogue().front();
}

TEST(PrintRules, GreyHundredPrintsWhiteWhereTheThresholdIsBelowIt) {
    RecordingHost host;
    auto im = Uniform(8, 8, {100, 100, 100});
    Row("HalftoneGrayOrdered").call(*im, {});
    int white = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const Rgb p = PixelAt(im->currentPixels, *im, x, y);
            const bool isWhite = p == kWhite;
            EXPECT_TRUE(isWhite || p == kBlack);
            // 0, 16, 32, 48, 64, 80 and 96; 100 itself is no threshold, and equal prints dark.
            EXPECT_EQ(isWhite, Threshold(x, y) < 100) << x << "," << y;
            white += isWhite;
        }
    EXPECT_EQ(white, 28);  // 7 of every 16
}

// Black and white come back as they are (every error is 0); for the one- and two-ink
// prints with black as the ink and white as the paper.
TEST(PrintRules, BlackAndWhiteImagesStayAsTheyAre) {
    for (const effect::Entry& e : effect::PrintEntries())
        for (const Rgb c : {kBlack, kWhite}) {
            RecordingHost host;
            auto im = Uniform(9, 7, c);
            std::vector<double> p(e.params.size(), 0xFFFFFF);
            if (!p.empty()) p[0] = 0;
            e.call(*im, p);
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 9; ++x) ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), c) << e.name << x << y;
        }
}

TEST(PrintRules, UniformGreyOneTwentyEight) {
    const Rgb grey{128, 128, 128};
    RecordingHost host;
    {
        // At least 128 is white: the first interior pixel, whose neighbours carry no error.
        auto im = Uniform(9, 9, grey);
        Row("HalftoneGrayErrorDiffusion").call(*im, {});
        EXPECT_EQ(PixelAt(im->currentPixels, *im, 2, 2), kWhite);
        EXPECT_EQ(PixelAt(im->currentPixels, *im, 3, 2), kBlack);  // now carrying its error
    }
    {
        // Three levels: the mid grey everywhere, since printing it leaves no error.
        auto im = Uniform(9, 9, grey);
        Row("HalftoneGrayThreeLevel").call(*im, {});
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), grey) << x << "," << y;
    }
    {
        // A red ink's mid tone is (255, 127, 127). Its luma is not 128, so every printed
        // pixel carries an error of about -37.4; but with all twelve neighbours carrying it
        // v is still about 90.6, inside the mid band, so the area stays flat.
        auto im = Uniform(9, 9, grey);
        Row("HalftoneSingleColorThreeLevel").call(*im, std::vector<double>{0x0000FF});
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), (Rgb{255, 127, 127})) << x << "," << y;
    }
}

// The errors sum the luma as (0.3 R + 0.59 G) + 0.11 B, not in the thresholds' order:
// grey 128 then comes to 127.99999999999999, and a black centre whose twelve neighbours
// are all such unprinted grey over an empty current buffer gets v = 127.99999999999997,
// black, where the thresholds' order (exactly 128) would print it white.
TEST(PrintRules, ErrorsSumTheLumaInTheirOwnOrder) {
    RecordingHost host;
    auto im = Uniform(5, 5, {128, 128, 128});
    SetPixel(im->basePixels, *im, 2, 2, kBlack);
    std::memset(im->currentPixels, 0, im->BufferSize());
    Row("HalftoneGrayErrorDiffusion").call(*im, {});
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 2, 2), kBlack);
}

// Light black and dark white give the negative of the black-and-white print.
TEST(PrintRules, OrderedTwoColoursSwappedGiveTheNegative) {
    RecordingHost host;
    auto grey = SeededImage(13, 11, 5);
    auto two = SeededImage(13, 11, 5);
    Row("HalftoneGrayOrdered").call(*grey, {});
    Row("HalftoneTwoColorOrdered").call(*two, std::vector<double>{0xFFFFFF, 0x000000});
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x) {
            const Rgb g = PixelAt(grey->currentPixels, *grey, x, y);
            EXPECT_EQ(PixelAt(two->currentPixels, *two, x, y), (Rgb{255 - g.r, 255 - g.g, 255 - g.b}));
        }
}

// After every diffusion print the two outer rows and columns repeat the ones two inward;
// an image without room for a copy keeps that part of its current buffer.
TEST(PrintRules, BordersRepeatTheRowsAndColumnsTwoInward) {
    struct Case {
        int w, h;
    };
    for (const effect::Entry& e : effect::PrintEntries()) {
        if (e.progress == effect::ProgressKind::PerRow) continue;
        for (const Case s : {Case{16, 9}, Case{5, 5}, Case{4, 4}, Case{4, 7}, Case{7, 4}}) {
            const std::vector<uint8_t> out = RunMember(e, Start(s.w, s.h, false), {0x3366CC, 0xCCEEFF});
            const uint8_t* b = out.data();
            auto probe = Start(s.w, s.h, false);
            const std::string what = std::string(e.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h);
            for (int y = 0; y < s.h; ++y) {
                EXPECT_EQ(PixelAt(b, *probe, 0, y), PixelAt(b, *probe, 2, y)) << what;
                EXPECT_EQ(PixelAt(b, *probe, 1, y), PixelAt(b, *probe, 3, y)) << what;
                EXPECT_EQ(PixelAt(b, *probe, s.w - 1, y), PixelAt(b, *probe, s.w - 3, y)) << what;
                EXPECT_EQ(PixelAt(b, *probe, s.w - 2, y), PixelAt(b, *probe, s.w - 4, y)) << what;
            }
            for (int x = 0; x < s.w; ++x) {
                EXPECT_EQ(PixelAt(b, *probe, x, 0), PixelAt(b, *probe, x, 2)) << what;
                EXPECT_EQ(PixelAt(b, *probe, x, 1), PixelAt(b, *probe, x, 3)) << what;
                EXPECT_EQ(PixelAt(b, *probe, x, s.h - 1), PixelAt(b, *probe, x, s.h - 3)) << what;
                EXPECT_EQ(PixelAt(b, *probe, x, s.h - 2), PixelAt(b, *probe, x, s.h - 4)) << what;
            }
        }
        // 2 x 2 has no copy inside it; 3 x 3 only row 0 from row 2 and column 0 from
        // column 2 (and back, which changes nothing).
        auto start = Start(2, 2, false);
        EXPECT_EQ(RunMember(e, Start(2, 2, false), {0, 0}), Bytes(start->currentPixels, *start)) << e.name;
        auto three = Start(3, 3, false);
        const std::vector<uint8_t> out = RunMember(e, Start(3, 3, false), {0, 0});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const int fx = x == 0 ? 2 : x, fy = y == 0 ? 2 : y;
                EXPECT_EQ(PixelAt(out.data(), *three, x, y), PixelAt(three->currentPixels, *three, fx, fy))
                    << e.name << " " << x << "," << y;
            }
    }
}

TEST(PrintRules, OrderedBytesDoNotDependOnTheNumberOfThreads) {
    for (const effect::Entry& e : effect::PrintEntries()) {
        if (e.progress != effect::ProgressKind::PerRow) continue;
        std::vector<double> p(e.params.size(), 0x3366CC);
        effect::SetParallelThreads(1);
        const std::vector<uint8_t> one = RunMember(e, Start(301, 257, false), p);
        effect::SetParallelThreads(4);
        const std::vector<uint8_t> four = RunMember(e, Start(301, 257, false), p);
        effect::SetParallelThreads(0);
        EXPECT_EQ(one, four) << e.name;
    }
}

// The channel prints run their three passes at once: the bytes are the rule's on any
// number of threads, and the progress hears its 3 steps per interior row all on the
// calling thread, each step after the one before.
TEST(PrintRules, ChannelPassesSideBySideKeepTheBytesAndTheSteps) {
    struct OwnThreadHost : RecordingHost {
        std::thread::id owner = std::this_thread::get_id();
        int foreignCalls = 0;
        void SetProgressPos(int p) override {
            if (std::this_thread::get_id() != owner) ++foreignCalls;
            RecordingHost::SetProgressPos(p);
        }
    };
    struct Size {
        int w, h;
    };
    for (const char* name : {"HalftoneColorErrorDiffusion", "HalftoneColorThreeLevel"})
        for (const Size s : {Size{4, 9}, Size{5, 5}, Size{97, 61}, Size{301, 67}})
            for (int threads : {1, 3, 8}) {
                const std::string what =
                    std::string(name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) + " on " +
                    std::to_string(threads);
                auto want = Start(s.w, s.h, false);
                Rules().at(name)(*want, {});
                auto got = Start(s.w, s.h, false);
                effect::SetParallelThreads(threads);
                OwnThreadHost host;
                host.pos = 0;
                Row(name).call(*got, {});
                effect::SetParallelThreads(0);
                EXPECT_EQ(Bytes(got->currentPixels, *got), Bytes(want->currentPixels, *want)) << what;
                const int steps = s.w > 4 && s.h > 4 ? 3 * (s.h - 4) : 0;
                EXPECT_EQ(host.pos, steps) << what;
                EXPECT_EQ(host.positionsSet, steps) << what;
                EXPECT_EQ(host.foreignCalls, 0) << what;
            }
}

}  // namespace
