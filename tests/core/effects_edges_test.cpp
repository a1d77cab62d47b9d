// The edge traces against the plain loops written here from their definitions (every
// pixel against its upper-right partner, the luma 0.11 b + 0.59 g + 0.33 r in double),
// byte for byte on seeded and low-contrast images at the sizes where the borders
// meet, at one and several threads, with the current buffer's old bytes showing
// through wherever a trace writes nothing; then the traces' own cases on flat and
// stepped pictures, the top-down view of a preview, and the one-row and one-column
// images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "effects/Parallel.h"
#include "effects/filters/EdgeKernels.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Of(const ZOvUrize& im, const uint8_t* p) { return Bytes(p, p + im.BufferSize()); }

// An image with a base and a current buffer, each filled by its own function of
// (column, buffer row, channel); the padding holds kPadding.
using Fill = std::function<uint8_t(int x, int y, int c)>;
std::unique_ptr<ZOvUrize> Image(int w, int h, const Fill& base, const Fill& current) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    ReleaseBuffer(im->basePixels);
    im->basePixels = NewPixelBuffer(im->BufferSize());
    im->currentPixels = NewPixelBuffer(im->BufferSize());
    for (auto [buffer, fill] : {std::pair{im->basePixels, &base}, std::pair{im->currentPixels, &current}}) {
        std::memset(buffer, kPadding, im->BufferSize());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) buffer[size_t(y) * im->Stride() + 3 * x + c] = (*fill)(x, y, c);
    }
    return im;
}

Fill Seeded(uint32_t seed, int low = 0, int span = 256) {
    auto values = std::make_shared<std::vector<uint8_t>>();
    EffectRandom random(seed);
    for (int i = 0; i < 3 * 128 * 128; ++i) values->push_back(uint8_t(low + int(random.Next() % uint32_t(span))));
    return [values](int x, int y, int c) { return (*values)[size_t(3 * ((y % 128) * 128 + (x % 128)) + c)]; };
}
Fill Flat(uint8_t b, uint8_t g, uint8_t r) {
    return [=](int, int, int c) { return c == 0 ? b : c == 1 ? g : r; };
}

// ---- the plain loops ----

double PlainLuma(const uint8_t* p) { return 0.11 * p[0] + 0.59 * p[1] + 0.33 * p[2]; }
uint8_t Clamped(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// rule(P, Q, out) for buffer rows 0 .. h - 2 and columns 0 .. w - 2; out starts as the
// old current pixel.
using Rule = std::function<void(const uint8_t* p, const uint8_t* q, uint8_t* out)>;
Bytes Plain(const ZOvUrize& im, const Bytes& base, const Bytes& current, const Rule& rule) {
    Bytes out = current;
    const size_t s = size_t(im.Stride());
    for (int y = 0; y + 1 < im.height; ++y)
        for (int x = 0; x + 1 < im.width; ++x)
            rule(&base[y * s + 3 * x], &base[(y + 1) * s + 3 * (x + 1)], &out[y * s + 3 * x]);
    return out;
}

Rule BlackRule() {
    return [](const uint8_t* p, const uint8_t* q, uint8_t* o) {
        for (int c = 0; c < 3; ++c) o[c] = uint8_t(p[c] ^ q[c]);
    };
}
Rule WhiteRule() {
    return [](const uint8_t* p, const uint8_t* q, uint8_t* o) {
        for (int c = 0; c < 3; ++c) o[c] = uint8_t(255 - (p[c] ^ q[c]));
    };
}
Rule ShadedRule(int threshold, int amount) {
    return [=](const uint8_t* p, const uint8_t* q, uint8_t* o) {
        const double lp = PlainLuma(p), lq = PlainLuma(q);
        if (!(std::abs(lp - lq) >= double(threshold))) return;
        const uint8_t* s = lp > lq ? q : p;
        for (int c = 0; c < 3; ++c) o[c] = Clamped(int(s[c]) + amount);
    };
}
Rule GivenColourRule(int threshold, uint32_t colour) {
    return [=](const uint8_t* p, const uint8_t* q, uint8_t* o) {
        if (!(std::abs(PlainLuma(p) - PlainLuma(q)) >= double(threshold))) return;
        o[0] = uint8_t(colour >> 16), o[1] = uint8_t(colour >> 8), o[2] = uint8_t(colour);
    };
}
Rule ColourRule(int threshold) {
    return [=](const uint8_t* p, const uint8_t* q, uint8_t* o) {
        bool any = false;
        for (int c = 0; c < 3; ++c) any = any || (p[c] ^ q[c]) < threshold;
        for (int c = 0; c < 3; ++c) o[c] = any ? 255 : p[c];
    };
}

struct Trace {
    std::string name;
    std::function<void(ZOvUrize&)> member;
    Rule rule;
};

std::vector<Trace> Traces() {
    std::vector<Trace> t = {
        {"black", [](ZOvUrize& im) { im.TraceEdgesBlackBase(); }, BlackRule()},
        {"white", [](ZOvUrize& im) { im.TraceEdgesWhiteBase(); }, WhiteRule()},
    };
    for (int threshold : {1, 2, 7, 254, 0, 300})
        for (int amount : {-50, 0, 255, -255, 1000, -1000})
            t.push_back({"shaded " + std::to_string(threshold) + "/" + std::to_string(amount),
                         [=](ZOvUrize& im) { im.TraceEdgesShaded(threshold, amount); },
                         ShadedRule(threshold, amount)});
    for (int threshold : {1, 3, 254})
        for (uint32_t colour : {0xFFFFFFu, 0x123456u, 0u})
            t.push_back({"given " + std::to_string(threshold) + "/" + std::to_string(colour),
                         [=](ZOvUrize& im) { im.TraceEdgesInGivenColor(threshold, colour); },
                         GivenColourRule(threshold, colour)});
    for (int threshold : {1, 10, 128, 255, 0, 256, -5})
        t.push_back({"colour " + std::to_string(threshold), [=](ZOvUrize& im) { im.TraceEdgesInColor(threshold); },
                     ColourRule(threshold)});
    return t;
}

struct ThreadsGuard {
    ~ThreadsGuard() { effect::SetParallelThreads(0); }
};

// ---- the traces against the plain loops ----

TEST(EdgeTraces, EveryTraceMatchesThePlainLoopsAtEveryThreadCount) {
    ThreadsGuard guard;
    struct Picture {
        const char* name;
        Fill base;
    };
    // Low contrast puts the lumas near the small thresholds; byte values 0..3 make
    // the XOR of the colour trace meet its thresholds both ways.
    const Picture pictures[] = {{"seeded", Seeded(3)}, {"low contrast", Seeded(5, 120, 4)}, {"tiny", Seeded(9, 0, 4)}};
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 5}, {17, 16}, {33, 9}, {97, 61}};
    const Fill old = Seeded(77);
    for (const Trace& trace : Traces())
        for (const Picture& pic : pictures)
            for (const auto& [w, h] : sizes) {
                auto im = Image(w, h, pic.base, old);
                const Bytes want = Plain(*im, Of(*im, im->basePixels), Of(*im, im->currentPixels), trace.rule);
                for (int threads : {1, 3, 0}) {
                    SCOPED_TRACE(trace.name + " on " + pic.name + " " + std::to_string(w) + "x" + std::to_string(h) +
                                 " threads " + std::to_string(threads));
                    effect::SetParallelThreads(threads);
                    auto run = Image(w, h, pic.base, old);
                    RecordingHost host;
                    trace.member(*run);
                    ASSERT_EQ(Of(*run, run->currentPixels), want);
                    EXPECT_EQ(host.pos, h >= 2 ? h - 1 : 0);
                }
            }
}

// A preview's region copy runs top-down: the partner is then the memory row before,
// and the bytes are the bottom-up ones with the rows turned over.
TEST(EdgeTraces, TopDownViewsTraceThePictureTheSameWay) {
    const int w = 23, h = 14;
    auto im = Image(w, h, Seeded(11, 100, 6), Seeded(12));
    const size_t s = size_t(im->Stride());
    const auto flipped = [&](const uint8_t* buffer) {
        Bytes b(im->BufferSize());
        for (int y = 0; y < h; ++y) std::memcpy(&b[y * s], buffer + (h - 1 - y) * s, s);
        return b;
    };
    using Kernel = std::function<void(ConstImageView, ImageView)>;
    const Kernel kernels[] = {
        [](ConstImageView a, ImageView b) { edges::TraceBlackBase(a, b); },
        [](ConstImageView a, ImageView b) { edges::TraceWhiteBase(a, b); },
        [](ConstImageView a, ImageView b) { edges::TraceShaded(a, b, 2, -50); },
        [](ConstImageView a, ImageView b) { edges::TraceInGivenColor(a, b, 2, 0x00FF8000); },
        [](ConstImageView a, ImageView b) { edges::TraceInColor(a, b, 3); },
    };
    for (size_t k = 0; k < std::size(kernels); ++k) {
        SCOPED_TRACE(k);
        Bytes bottomUp = Of(*im, im->currentPixels);
        kernels[k]({im->basePixels, w, h, ptrdiff_t(s), true}, {bottomUp.data(), w, h, ptrdiff_t(s), true});
        const Bytes source = flipped(im->basePixels);
        Bytes topDown = flipped(im->currentPixels);
        kernels[k]({source.data(), w, h, ptrdiff_t(s), false}, {topDown.data(), w, h, ptrdiff_t(s), false});
        EXPECT_EQ(flipped(topDown.data()), bottomUp);
    }
}

// ---- the traces' own cases ----

// Which pixels a trace wrote: those that differ from the old current pixels, given as
// a picture of '#' and '.', top row first.
std::string Written(const ZOvUrize& im, const Bytes& before) {
    std::string map;
    for (int y = im.height - 1; y >= 0; --y) {
        for (int x = 0; x < im.width; ++x) {
            const size_t i = size_t(y) * im.Stride() + 3 * x;
            map += std::memcmp(&before[i], im.currentPixels + i, 3) ? '#' : '.';
        }
        map += '\n';
    }
    return map;
}

Rgb Pixel(const ZOvUrize& im, int x, int y) { return PixelAt(im.currentPixels, im, x, y); }

// A flat picture: black under the black base, white under the white base and the
// colour trace at threshold 1, the top row and the last column keeping the image.
TEST(EdgeTraces, FlatPicturesTurnBlackOrWhiteBelowTheTopRowAndLeftOfTheLastColumn) {
    const struct {
        const char* name;
        std::function<void(ZOvUrize&)> member;
        Rgb inside;
    } cases[] = {
        {"black", [](ZOvUrize& im) { im.TraceEdgesBlackBase(); }, {0, 0, 0}},
        {"white", [](ZOvUrize& im) { im.TraceEdgesWhiteBase(); }, {255, 255, 255}},
        {"colour", [](ZOvUrize& im) { im.TraceEdgesInColor(1); }, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The commands' current buffer holds the unfiltered image.
        auto im = Image(6, 5, Flat(30, 140, 200), Flat(30, 140, 200));
        c.member(*im);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool kept = y == 4 || x == 5;
                EXPECT_EQ(Pixel(*im, x, y), (kept ? Rgb{200, 140, 30} : c.inside)) << x << "," << y;
            }
    }
}

// Black on the left of column 3, white from it on: only column 2 pairs black with
// white, in every row but the top one; the flat areas on either side turn black.
TEST(EdgeTraces, AVerticalStepLightsTheColumnBeforeIt) {
    const Fill step = [](int x, int, int) { return uint8_t(x >= 3 ? 255 : 0); };
    auto im = Image(7, 4, step, step);
    im->TraceEdgesBlackBase();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) {
            const int v = y == 3 || x == 6 ? step(x, y, 0) : x == 2 ? 255 : 0;
            EXPECT_EQ(Pixel(*im, x, y), (Rgb{v, v, v})) << x << "," << y;
        }
}

// A dark pixel with a light partner (and the reverse): amount 0 copies the darker of
// the two onto the pixel, amount -50 draws it 50 levels darker; flat areas stay.
TEST(EdgeTraces, ShadedTraceDrawsTheDarkerOfEachPairShiftedByTheAmount) {
    // Buffer row 2 (the top) dark everywhere; row 1 light from column 2 on, row 0 from
    // column 3 on. Dark is 60, 70, 80 in blue, green, red; light 200.
    const Fill base = [](int x, int y, int c) {
        const bool light = y == 2 ? false : y == 1 ? x >= 2 : x >= 3;
        return uint8_t(light ? 200 : 60 + 10 * c);
    };
    for (int amount : {0, -50}) {
        SCOPED_TRACE(amount);
        auto im = Image(6, 3, base, base);
        const Bytes before = Of(*im, im->currentPixels);
        im->TraceEdgesShaded(1, amount);
        // Row 1: the light pixels 2..4 meet dark partners, which they take. Row 0: the
        // dark pixels 1 and 2 meet light partners and keep themselves, which shows
        // only when the amount moves them.
        EXPECT_EQ(Written(*im, before), std::string("......\n") + "..###.\n" + (amount ? ".##...\n" : "......\n"));
        const Rgb dark{80 + amount, 70 + amount, 60 + amount};
        for (int x = 2; x <= 4; ++x) EXPECT_EQ(Pixel(*im, x, 1), dark) << x;
        for (int x = 1; x <= 2; ++x) EXPECT_EQ(Pixel(*im, x, 0), dark) << x;
    }
}

// Threshold 1 against luma steps of 0.59 (green up by one), 0.33 (red) and 1.03 (all
// three): only the last is an edge; equality at threshold 1 would count too.
TEST(EdgeTraces, GivenColourPaintsOnlyLumaStepsThatReachTheThreshold) {
    const struct {
        const char* name;
        int db, dg, dr;
        bool edge;
    } steps[] = {{"green", 0, 1, 0, false},
                 {"red", 0, 0, 1, false},
                 {"blue", 1, 0, 0, false},
                 {"all", 1, 1, 1, true},
                 {"down", -1, -1, -1, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // Row 1 differs from row 0 by the step; the colour paints row 0 where it is an edge.
        const Fill base = [&](int, int y, int c) {
            const int d = c == 0 ? s.db : c == 1 ? s.dg : s.dr;
            return uint8_t(100 + (y == 1 ? d : 0));
        };
        auto im = Image(3, 2, base, Flat(1, 2, 3));
        im->TraceEdgesInGivenColor(1, 0x00102030);
        const Rgb painted{0x30, 0x20, 0x10};
        for (int x = 0; x < 2; ++x) EXPECT_EQ(Pixel(*im, x, 0) == painted, s.edge) << x;
        EXPECT_EQ(Pixel(*im, 2, 0), (Rgb{3, 2, 1}));
    }
}

// Threshold 1 keeps a pixel's colour only where no channel equals its partner's.
TEST(EdgeTraces, ColourTraceKeepsOnlyPixelsWhoseEveryChannelDiffers) {
    const Fill base = [](int x, int y, int c) {
        if (y == 0) return uint8_t(10 + c);
        // Row 1 (the partners): column 1 equals row 0 in green, column 2 in nothing.
        return uint8_t(x == 1 && c == 1 ? 11 : 90 + c);
    };
    auto im = Image(4, 2, base, Flat(0, 0, 0));
    im->TraceEdgesInColor(1);
    EXPECT_EQ(Pixel(*im, 0, 0), (Rgb{255, 255, 255})) << "partner column 1 shares green";
    EXPECT_EQ(Pixel(*im, 1, 0), (Rgb{12, 11, 10}));
    EXPECT_EQ(Pixel(*im, 2, 0), (Rgb{12, 11, 10}));
}

// One row: nothing written, no step. One column: every step, nothing written. A
// missing current buffer is made zero-filled and keeps its zeros where unwritten.
TEST(EdgeTraces, OneRowOneColumnAndAMissingCurrentBuffer) {
    const std::function<void(ZOvUrize&)> members[] = {
        [](ZOvUrize& im) { im.TraceEdgesBlackBase(); },       [](ZOvUrize& im) { im.TraceEdgesWhiteBase(); },
        [](ZOvUrize& im) { im.TraceEdgesShaded(1, -50); },    [](ZOvUrize& im) { im.TraceEdgesInGivenColor(1, 0xFF); },
        [](ZOvUrize& im) { im.TraceEdgesInColor(10); },
    };
    for (size_t m = 0; m < std::size(members); ++m) {
        SCOPED_TRACE(m);
        for (const auto& [w, h, steps] : {std::tuple{9, 1, 0}, std::tuple{1, 7, 6}}) {
            auto im = Image(w, h, Seeded(4), Seeded(6));
            const Bytes before = Of(*im, im->currentPixels);
            RecordingHost host;
            members[m](*im);
            EXPECT_EQ(Of(*im, im->currentPixels), before);
            EXPECT_EQ(host.pos, steps);
        }
        auto bare = Image(5, 4, Seeded(4), Seeded(6));
        ReleaseBuffer(bare->currentPixels);
        members[m](*bare);
        ASSERT_NE(bare->currentPixels, nullptr);
        for (int y = 0; y < 4; ++y) EXPECT_EQ(Pixel(*bare, 4, y), (Rgb{0, 0, 0}));
        for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(*bare, x, 3), (Rgb{0, 0, 0}));
    }
}

}  // namespace
