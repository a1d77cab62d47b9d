// The streaks and piles against one plain rule written here from their definition:
// bands of lines, runs of rand() % length positions walked from position 0, the
// band's first run coloured (and its counter started) at a second draw r, a counter
// that rises by one per run position in ramp order, positions and lines outside the
// picture skipped. Compared byte for byte at 1, 3 and 8 threads, then the numbers and
// directions the definition singles out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Snapshot(const uint8_t* p, const ZOvUrize& im) { return p ? Bytes(p, p + im.BufferSize()) : Bytes(); }

enum class Kind { Streak, Pile, Brightness };

struct Method {
    const char* name;
    Kind kind;
    bool vertical;
    bool fromEnd;  // ramp order from the run's last position down to its first
    void (*run)(ZOvUrize&, int length, double shade, int thickness, int lighten);
};

const Method kMethods[] = {
    {"StreakHorizontal", Kind::Streak, false, false,
     [](ZOvUrize& im, int l, double, int t, int) { im.StreakHorizontal(l, t); }},
    {"StreakVertical", Kind::Streak, true, false,
     [](ZOvUrize& im, int l, double, int t, int) { im.StreakVertical(l, t); }},
    {"PileLeftToRight", Kind::Pile, false, true,
     [](ZOvUrize& im, int l, double s, int t, int g) { im.PileLeftToRight(l, s, t, g); }},
    {"PileRightToLeft", Kind::Pile, false, false,
     [](ZOvUrize& im, int l, double s, int t, int g) { im.PileRightToLeft(l, s, t, g); }},
    {"PileTopToBottom", Kind::Pile, true, false,
     [](ZOvUrize& im, int l, double s, int t, int g) { im.PileTopToBottom(l, s, t, g); }},
    {"PileBottomToTop", Kind::Pile, true, true,
     [](ZOvUrize& im, int l, double s, int t, int g) { im.PileBottomToTop(l, s, t, g); }},
    {"PileBrightnessLeftToRight", Kind::Brightness, false, true,
     [](ZOvUrize& im, int l, double s, int t, int g) { im.PileBrightnessLeftToRight(l, s, t, g); }},
    {"PileBrightnessRightToLeft", Kind::Brightness, false, false,
     [](ZOvUrize& im, int l, double s, int t, int g) { im.PileBrightnessRightToLeft(l, s, t, g); }},
    {"PileBrightnessTopToBottom", Kind::Brightness, true, false,
     [](ZOvUrize& im, int l, double s, int t, int g) { im.PileBrightnessTopToBottom(l, s, t, g); }},
    {"PileBrightnessBottomToTop", Kind::Brightness, true, true,
     [](ZOvUrize& im, int l, double s, int t, int g) { im.PileBrightnessBottomToTop(l, s, t, g); }},
};

const Method& Find(const std::string& name) {
    for (const Method& m : kMethods)
        if (name == m.name) return m;
    throw std::logic_error("no method " + name);
}

struct Args {
    int length;
    double shade;
    int thickness;
    int lighten;
};

// ---- the plain rule --------------------------------------------------------------

uint8_t Ramp(int byte, int counter, double shade, int lighten) {
    const double v = lighten ? byte + counter * shade : byte - counter * shade;
    return v >= 255 ? 255 : v <= 0 ? 0 : static_cast<uint8_t>(static_cast<int>(v));
}

Bytes Rule(const ZOvUrize& im, Bytes out, const Method& method, Args a, int* steps) {
    const int extent = method.vertical ? im.height : im.width;
    const int lines = method.vertical ? im.width : im.height;
    const auto offset = [&](int position, int line) {
        const int x = method.vertical ? line : position, y = method.vertical ? position : line;
        return size_t(y) * im.Stride() + 3 * size_t(x);
    };
    EffectRandom random(0);
    *steps = 0;
    for (int first = 0; first < lines; first += a.thickness) {
        *steps += a.thickness;
        for (int p = 0; p < extent;) {
            const int m = random.Next() % a.length;
            const bool firstRun = p == 0;
            int r = 0;
            if (firstRun) r = random.Next() % (method.kind == Kind::Streak ? m + 1 : m / 2 + 1);
            if (!(firstRun && r >= extent)) {
                const int from = firstRun ? r : p;
                int counter = firstRun ? r : 0;
                for (int k = 0; k < m; ++k, ++counter) {
                    const int q = method.fromEnd ? p + m - 1 - k : p + k;
                    if (q < 0 || q >= extent) continue;
                    for (int line = first; line < first + a.thickness && line < lines; ++line) {
                        const uint8_t* s = im.basePixels +
                                           (method.kind == Kind::Brightness ? offset(q, line) : offset(from, first));
                        uint8_t* o = out.data() + offset(q, line);
                        for (int c = 0; c < 3; ++c)
                            o[c] = method.kind == Kind::Streak ? s[c] : Ramp(s[c], counter, a.shade, a.lighten);
                    }
                }
            }
            p += m;
        }
    }
    return out;
}

// A seeded base and a current buffer of other seeded bytes, so that a pixel no run
// paints shows.
std::unique_ptr<ZOvUrize> Prepared(int w, int h, uint32_t seed) {
    auto im = SeededImage(w, h, seed);
    im->currentPixels = NewSeededBuffer(*im, seed + 100);
    return im;
}

class ThreadCount {
public:
    explicit ThreadCount(int n) { effect::SetParallelThreads(n); }
    ~ThreadCount() { effect::SetParallelThreads(0); }
    ThreadCount(const ThreadCount&) = delete;
    ThreadCount& operator=(const ThreadCount&) = delete;
};

// ---------------------------------------------------------------------------------

// Sizes from one pixel to many bands across the threads (vertical bands are grouped
// by about 64 columns, so the wide shapes give several groups), lengths from the
// least to far past the picture, and the one-draw lengths at and past 2^15.
TEST(StreaksAndPiles, MatchThePlainRuleAtEveryThreadCount) {
    struct Shape {
        int w, h;
    };
    const Shape shapes[] = {{1, 1}, {1, 7}, {5, 1}, {2, 3}, {13, 9}, {97, 61}, {700, 9}, {9, 300}};
    const Args argSets[] = {
        {2, 1.0, 1, 0},       // the shortest runs: 0 or 1 position
        {10, 10.0, 1, 1},     // the dialogs' defaults
        {10, 0.3, 3, 0},      // bands of three lines, the last one cut
        {37, 25.5, 10, 1},    // random tiles at the strongest shade
        {300, 2.5, 1, 0},     // runs far longer than the small pictures
        {32767, 0.7, 2, 1},   // the largest divisor below 2^15
        {40000, 1.5, 7, 0},   // every draw is its own remainder
    };
    for (int threads : {1, 3, 8}) {
        ThreadCount in(threads);
        for (const Method& method : kMethods)
            for (const Shape s : shapes)
                for (const Args& a : argSets) {
                    SCOPED_TRACE(std::string(method.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                                 " length " + std::to_string(a.length) + " shade " + std::to_string(a.shade) +
                                 " thickness " + std::to_string(a.thickness) + " lighten " +
                                 std::to_string(a.lighten) + ", " + std::to_string(threads) + " thread(s)");
                    auto im = Prepared(s.w, s.h, 3 + s.w);
                    int steps = 0;
                    const Bytes expected = Rule(*im, Snapshot(im->currentPixels, *im), method, a, &steps);
                    const Bytes base = Snapshot(im->basePixels, *im);
                    RecordingHost host;
                    method.run(*im, a.length, a.shade, a.thickness, a.lighten);
                    EXPECT_EQ(Snapshot(im->currentPixels, *im), expected);
                    EXPECT_EQ(host.pos, steps);
                    EXPECT_EQ(Snapshot(im->basePixels, *im), base);
                    EXPECT_TRUE(PaddingIs(im->currentPixels, *im, kPadding));
                }
    }
}

// The generator's first draws from seed 0 are 38, 7719, 21238, 2437. With length 100
// the bottom row's first pile run is m = 38, r = 7719 % 20 = 19: a row narrower than
// 20 keeps the current buffer, a row of 20 is painted from column 19 with the counter
// at 19 + x (ramp from the run's first column).
TEST(PileFirstRun, StartsAtRAndPaintsNothingWhenRIsPastTheEdge) {
    const Rgb grey{100, 110, 120};
    struct Case {
        int width;
        double shade;
        int lighten;
    };
    const Case cases[] = {{19, 1.0, 1}, {20, 1.0, 1}, {20, 25.5, 0}, {20, 25.5, 1}, {20, 0.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width) + " shade " + std::to_string(c.shade) + " lighten " +
                     std::to_string(c.lighten));
        auto im = Prepared(c.width, 1, 5);
        SetPixel(im->basePixels, *im, std::min(19, c.width - 1), 0, grey);
        const Bytes before = Snapshot(im->currentPixels, *im);
        im->PileRightToLeft(100, c.shade, 1, c.lighten);
        if (c.width < 20) {
            EXPECT_EQ(Snapshot(im->currentPixels, *im), before);
            continue;
        }
        for (int x = 0; x < c.width; ++x) {
            const int counter = 19 + x;
            EXPECT_EQ(PixelAt(im->currentPixels, *im, x, 0),
                      (Rgb{Ramp(grey.r, counter, c.shade, c.lighten), Ramp(grey.g, counter, c.shade, c.lighten),
                           Ramp(grey.b, counter, c.shade, c.lighten)}))
                << "x " << x;
        }
    }
    // The same first run from the other end: counter 19 at the run's last column 37,
    // so column x holds 19 + 37 - x.
    auto im = Prepared(20, 1, 5);
    SetPixel(im->basePixels, *im, 19, 0, grey);
    im->PileLeftToRight(100, 1.0, 1, 1);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(PixelAt(im->currentPixels, *im, x, 0).r, grey.r + 19 + 37 - x) << x;
}

// Streaks draw r = rand() % (m + 1): with length 300 the first two bands of a column
// draw (m, r) = (38, 7719 % 39 = 36) and (238, 2437 % 239 = 47), both past a single
// column, so a 1 x 2 picture keeps every byte of the current buffer, whichever way
// the bands run; the piles (r = 7719 % 20 = 19) do the same.
TEST(FirstRunPastTheEdge, PaintsNothingInStreaksPilesAndBrightnessPiles) {
    for (const Method& method : kMethods) {
        SCOPED_TRACE(method.name);
        auto im = method.vertical ? Prepared(2, 1, 8) : Prepared(1, 2, 8);
        const Bytes before = Snapshot(im->currentPixels, *im);
        method.run(*im, 300, 5.0, 1, 1);
        EXPECT_EQ(Snapshot(im->currentPixels, *im), before);
    }
}

// Wide enough that no first run starts past the edge (r <= 49 for length 100): a
// brightness pile of shade 0 copies the base, a pile of shade 0 paints every run in
// one colour taken from the base.
TEST(ShadeZero, BrightnessPilesCopyTheBaseAndPilesPaintFlatRuns) {
    for (const Method& method : kMethods) {
        if (method.kind == Kind::Streak) continue;
        SCOPED_TRACE(method.name);
        auto im = Prepared(60, 60, 2);
        method.run(*im, 100, 0.0, 1, 0);
        if (method.kind == Kind::Brightness) {
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 60; ++x)
                    ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), PixelAt(im->basePixels, *im, x, y)) << x << "," << y;
            continue;
        }
        // Every pixel holds a colour that the base has in its line.
        for (int line = 0; line < 60; ++line)
            for (int q = 0; q < 60; ++q) {
                const auto at = [&](const uint8_t* b, int pos) {
                    return method.vertical ? PixelAt(b, *im, line, pos) : PixelAt(b, *im, pos, line);
                };
                bool found = false;
                for (int s = 0; s < 60 && !found; ++s) found = at(im->currentPixels, q) == at(im->basePixels, s);
                ASSERT_TRUE(found) << line << "," << q;
            }
    }
}

// On a flat grey picture the ramp alone shows: inside a run neighbouring pixels differ
// by one level, brighter in the named direction, both with the named method
// darkening (lighten 0) and with its mirror lightening (lighten 1). Between runs the
// level jumps by whatever the counters give, so the test counts: most steps rise by
// one level, few fall by one.
TEST(PileDirections, BrightenTheWayTheCommandNames) {
    struct Case {
        const char* method;
        int lighten;
        bool vertical;
        int brighter;  // +1: brighter towards higher columns (rows), -1 towards lower
    };
    const Case cases[] = {
        {"PileLeftToRight", 0, false, +1},           {"PileRightToLeft", 1, false, +1},
        {"PileRightToLeft", 0, false, -1},           {"PileLeftToRight", 1, false, -1},
        {"PileTopToBottom", 0, true, -1},            {"PileBottomToTop", 1, true, -1},
        {"PileBottomToTop", 0, true, +1},            {"PileTopToBottom", 1, true, +1},
        {"PileBrightnessLeftToRight", 0, false, +1}, {"PileBrightnessRightToLeft", 1, false, +1},
        {"PileBrightnessTopToBottom", 0, true, -1},  {"PileBrightnessBottomToTop", 1, true, -1},
    };
    const int n = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " lighten " + std::to_string(c.lighten));
        auto im = Prepared(n, n, 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) SetPixel(im->basePixels, *im, x, y, {128, 128, 128});
        Find(c.method).run(*im, 10, 1.0, 1, c.lighten);
        int rises = 0, falls = 0, steps = 0;
        for (int line = 0; line < n; ++line)
            for (int q = 1; q < n; ++q) {
                const auto at = [&](int pos) {
                    return c.vertical ? PixelAt(im->currentPixels, *im, line, pos).g
                                      : PixelAt(im->currentPixels, *im, pos, line).g;
                };
                const int towards = c.brighter * (at(q) - at(q - 1));
                rises += towards == 1;
                falls += towards == -1;
                ++steps;
            }
        EXPECT_GT(rises, steps / 2);
        EXPECT_LT(falls, steps / 8);
    }
}

// A random tile band of ten rows takes all its rows from its lowest one; the last
// band of a picture 25 rows high has rows 20 to 24 only, and the progress counts its
// whole thickness.
TEST(RandomTiles, EveryRowOfABandMatchesItsLowestRow) {
    for (const char* name : {"PileLeftToRight", "PileRightToLeft", "StreakHorizontal"}) {
        SCOPED_TRACE(name);
        auto im = Prepared(70, 25, 6);
        RecordingHost host;
        Find(name).run(*im, 10, 2.5, 10, 0);
        EXPECT_EQ(host.pos, 30);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 70; ++x)
                ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), PixelAt(im->currentPixels, *im, x, y / 10 * 10))
                    << x << "," << y;
    }
}

// Arguments that would never end a band, or a shade that is not a number: nothing
// changes, not even a missing current buffer, and nothing is reported.
TEST(PileRefusals, ArgumentsThatWouldNeverEndChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const Args cases[] = {{1, 1.0, 1, 0}, {0, 1.0, 1, 0}, {-3, 1.0, 1, 0}, {10, 1.0, 0, 0},
                          {10, 1.0, -2, 0}, {10, nan, 1, 0}, {10, inf, 1, 1}};
    for (const Method& method : kMethods)
        for (const Args& a : cases) {
            if (method.kind == Kind::Streak && !std::isfinite(a.shade)) continue;
            SCOPED_TRACE(std::string(method.name) + " length " + std::to_string(a.length) + " thickness " +
                         std::to_string(a.thickness) + " shade " + std::to_string(a.shade));
            RecordingHost host;
            auto kept = Prepared(8, 6, 5);
            const Bytes before = Snapshot(kept->currentPixels, *kept);
            method.run(*kept, a.length, a.shade, a.thickness, a.lighten);
            EXPECT_EQ(Snapshot(kept->currentPixels, *kept), before);
            auto missing = SeededImage(8, 6);
            method.run(*missing, a.length, a.shade, a.thickness, a.lighten);
            EXPECT_EQ(missing->currentPixels, nullptr);
            EXPECT_EQ(host.pos, 0);
        }
}

// A missing current buffer is made zero-filled, so the pixels of skipped first runs
// are black.
TEST(StreaksAndPiles, MakeAMissingCurrentBufferZeroFilled) {
    auto im = SeededImage(1, 2, 3);
    im->StreakHorizontal(300, 1);
    ASSERT_NE(im->currentPixels, nullptr);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 0, 1), (Rgb{0, 0, 0}));
}

}  // namespace
