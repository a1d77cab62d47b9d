// The retouch blur, detail and hue/saturation/brightness members against plain rules
// written here from their definitions (every Gaussian tap's weight computed afresh,
// the colour steps with std::atan2, sin and cos), at one thread and several and on
// both of the Gaussian's paths; then the cases that show the rules' corners: uniform
// pictures, black pixels, the buffers each member leaves behind, stops at a given
// poll and values the members refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "effects/colour/ColourKernels.h"
#include "effects/filters/LinearFilters.h"
#include "effects/filters/SoftenKernels.h"
#include "resources/Strings.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

// ---- the plain rules ----

uint8_t ClampTrunc(double v) { return v > 255 ? 255 : v < 0 ? 0 : uint8_t(int(v)); }

// The Gaussian of one line of values at position i: taps beyond the line left out,
// both sums over the taps used.
uint8_t GaussOfLine(const std::vector<int>& line, int i, double sigma) {
    const int radius = int(std::trunc(3 * sigma));
    double weighted = 0, weights = 0;
    for (int k = -radius; k <= radius; ++k) {
        if (i + k < 0 || i + k >= int(line.size())) continue;
        const double w = std::exp(-(double(k) * double(k)) / (2 * sigma * sigma));
        weights += w;
        weighted += w * line[size_t(i + k)];
    }
    return ClampTrunc(weighted / weights);
}

// The pass along the rows (or the columns) of every pixel of `in`.
Pic Pass(const Pic& in, double sigma, bool alongRows) {
    Pic out = in;
    const int lines = alongRows ? in.h : in.w, length = alongRows ? in.w : in.h;
    for (int n = 0; n < lines; ++n)
        for (int c = 0; c < 3; ++c) {
            std::vector<int> line;
            for (int i = 0; i < length; ++i) line.push_back(alongRows ? in.At(i, n, c) : in.At(n, i, c));
            for (int i = 0; i < length; ++i) (alongRows ? out.At(i, n, c) : out.At(n, i, c)) = GaussOfLine(line, i, sigma);
        }
    return out;
}

std::array<double, 3> Means(const Pic& p) {
    std::array<double, 3> sums{0, 0, 0};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            for (int c = 0; c < 3; ++c) sums[c] += p.At(x, y, c);
    for (double& s : sums) s /= double(p.w) * double(p.h);
    return sums;
}

// What the blur and the detail leave: the row pass (the base) and the result.
struct Retouched {
    Pic rows, result;
};

Retouched RefBlur(const Pic& photo, double sigma) {
    Pic rows = Pass(photo, sigma, true);
    Pic result = Pass(rows, sigma, false);
    return {rows, result};
}

// gain is 1 + amount as the caller forms it.
Retouched RefDetail(const Pic& photo, double sigma, double gain, float amount) {
    const std::array<double, 3> before = Means(photo);
    const Retouched blur = RefBlur(photo, sigma);
    Pic v = photo;
    for (int y = 0; y < v.h; ++y)
        for (int x = 0; x < v.w; ++x)
            for (int c = 0; c < 3; ++c)
                v.At(x, y, c) = ClampTrunc(std::trunc(gain * photo.At(x, y, c) - double(amount) * blur.result.At(x, y, c)));
    const std::array<double, 3> after = Means(v);
    for (int y = 0; y < v.h; ++y)
        for (int x = 0; x < v.w; ++x)
            for (int c = 0; c < 3; ++c) v.At(x, y, c) = ClampTrunc(v.At(x, y, c) - (after[c] - before[c]));
    return {blur.rows, v};
}

double SinglePrecisionGain(float amount) { return double(1.0f + amount); }

// One pixel of the hue/saturation/brightness rule: {blue, green, red}.
std::array<uint8_t, 3> RefHsb(int b, int g, int r, int hue, int sat, int bri) {
    double y = 0.3 * r + 0.59 * g + 0.11 * b + bri;
    y = y < 0 ? 0 : y > 255 ? 255 : y;
    const double cr = 0.7 * r - 0.59 * g - 0.11 * b;
    const double cb = 0.89 * b - (0.3 * r + 0.59 * g);
    double chroma = std::sqrt(cb * cb + cr * cr) + sat;
    chroma = chroma <= 0 ? 0 : chroma > 255 ? 255 : chroma;
    double h = std::atan2(cr, cb) * 180 / 3.14159265358979 + hue;
    if (h < 0) h += 360;
    if (h > 360) h -= 360;
    const double phi = h * 3.14159265358979 * 0.005555555555555556;
    const double s = std::sin(phi), k = std::cos(phi);
    const auto byte = [](double v) { return ClampTrunc(std::trunc(v)); };
    return {byte(y + chroma * k), byte(y + chroma * (-0.3 * s - 0.11 * k) * 1.6949152542372883), byte(y + chroma * s)};
}

struct Shift {
    short hue, sat, bri;
};

// "" when every pixel of `out` is the rule's shift of the same pixel of `photo`, else
// the first that is not.
std::string FirstHsbDifference(const Pic& photo, const Pic& out, Shift s) {
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            const auto want = RefHsb(photo.At(x, y, 0), photo.At(x, y, 1), photo.At(x, y, 2), s.hue, s.sat, s.bri);
            for (int c = 0; c < 3; ++c)
                if (out.At(x, y, c) != want[c])
                    return "shift " + std::to_string(s.hue) + " " + std::to_string(s.sat) + " " + std::to_string(s.bri) +
                           " colour " + std::to_string(photo.At(x, y, 2)) + "," + std::to_string(photo.At(x, y, 1)) +
                           "," + std::to_string(photo.At(x, y, 0)) + " byte " + std::to_string(c) + ": want " +
                           std::to_string(want[c]) + " got " + std::to_string(out.At(x, y, c));
        }
    return "";
}

// ---- running the members ----

// A seeded image whose base is `photo`, with a current buffer and, if asked, an over
// buffer of their own (padding kPadding in all).
std::unique_ptr<ZOvUrize> ImageOf(const Pic& photo, bool withOver) {
    auto im = SeededImageWithCurrent(photo.w, photo.h, 1, 2);
    std::memcpy(im->basePixels, photo.bytes.data(), photo.bytes.size());
    if (withOver) im->overPixels = NewSeededBuffer(*im, 3);
    return im;
}

struct Sized {
    int w, h;
};
// Wider than the blur's reach and narrower, so that taps are cut on either side.
constexpr Sized kSizes[] = {{41, 13}, {7, 30}};

class Retouch : public ParallelThreadsTest {};

// Both Gaussian paths where the processor has them, every thread count.
template <class F>
void OnEveryPath(F f) {
    for (const auto path : {filters::FilterPath::Plain, filters::FilterPath::Avx512}) {
        if (!filters::SetFilterPath(path)) continue;
        for (const int threads : kThreads) {
            effect::SetParallelThreads(threads);
            f(std::string(path == filters::FilterPath::Plain ? "plain" : "avx512") + " threads " +
              std::to_string(threads));
        }
    }
    filters::SetFilterPath(filters::FilterPath::Automatic);
}

// The member on a copy of photo, every shift on each of the colour caches given at
// every thread count, and check(image, shift, where) on what it leaves.
template <class Check>
void ShiftOnEveryCache(const Pic& photo, std::initializer_list<colour::HsbCache> caches,
                       std::initializer_list<Shift> shifts, Check check) {
    for (const auto cache : caches) {
        colour::SetHsbCache(cache);
        for (const int threads : kThreads) {
            effect::SetParallelThreads(threads);
            for (const Shift& s : shifts) {
                auto im = ImageOf(photo, false);
                ASSERT_TRUE(im->AdjustHueSatBright(s.hue, s.sat, s.bri));
                check(*im, s, "cache " + std::to_string(static_cast<int>(cache)) + " threads " + std::to_string(threads));
            }
        }
    }
    colour::SetHsbCache(colour::HsbCache::Automatic);
}

TEST_F(Retouch, BlurIsTheRowPassThenTheColumnPassAndLeavesTheRowPassInTheBase) {
    RecordingHost host;
    for (const Sized s : kSizes)
        for (const double sigma : {1.3, 5.0, 29.0}) {
            const Pic photo = Seeded(s.w, s.h, 7);
            const Retouched want = RefBlur(photo, sigma);
            OnEveryPath([&](const std::string& path) {
                auto im = ImageOf(photo, true);
                const Pic over = Pic::Of(im->overPixels, *im);
                const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + " sigma " +
                                         std::to_string(sigma) + " " + path;
                EXPECT_TRUE(im->RetouchBlur(sigma)) << what;
                EXPECT_EQ(FirstDifference(want.result, Pic::Of(im->currentPixels, *im)), "") << what;
                EXPECT_EQ(FirstDifference(want.rows, Pic::Of(im->basePixels, *im)), "") << what << " (base)";
                EXPECT_EQ(Pic::Of(im->overPixels, *im).bytes, over.bytes) << what;
            });
        }
    EXPECT_TRUE(host.messages.empty());
}

// The member forms 1 + amount in single precision, the dialog's preview in double; each
// gives its rule's bytes. The fixtures are ones where the two forms differ somewhere.
TEST_F(Retouch, DetailSharpensTheBaseAgainstItsBlurAndKeepsTheMeans) {
    RecordingHost host;
    for (const Sized s : kSizes)
        for (const double sigma : {2.0, 5.0})
            for (const float amount : {0.1f, 0.3f, 0.5f, 1.0f}) {
                const Pic photo = Seeded(s.w, s.h, 11);
                const Retouched want = RefDetail(photo, sigma, SinglePrecisionGain(amount), amount);
                const Retouched preview = RefDetail(photo, sigma, 1.0 + double(amount), amount);
                const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + " sigma " +
                                         std::to_string(sigma) + " amount " + std::to_string(amount);
                OnEveryPath([&](const std::string& path) {
                    for (const bool withOver : {true, false}) {
                        auto im = ImageOf(photo, withOver);
                        const Pic over = withOver ? Pic::Of(im->overPixels, *im) : photo;
                        EXPECT_TRUE(im->RetouchDetail(sigma, amount)) << what << " " << path;
                        EXPECT_EQ(FirstDifference(want.result, Pic::Of(im->currentPixels, *im)), "") << what << " " << path;
                        EXPECT_EQ(FirstDifference(want.rows, Pic::Of(im->basePixels, *im)), "") << what << " (base)";
                        // The over buffer is neither read, changed nor made.
                        if (withOver)
                            EXPECT_EQ(Pic::Of(im->overPixels, *im).bytes, over.bytes) << what;
                        else
                            EXPECT_EQ(im->overPixels, nullptr) << what;
                    }
                    Pic region(photo.w, photo.h);
                    EXPECT_TRUE(soften::Detail(photo.In(), region.Out(), sigma, 1.0 + double(amount), amount));
                    EXPECT_EQ(FirstDifference(preview.result, region), "") << what << " preview " << path;
                });
            }
    // The fixtures tell the two forms of the gain apart.
    const Pic photo = Seeded(41, 13, 11);
    EXPECT_NE(RefDetail(photo, 5.0, SinglePrecisionGain(0.3f), 0.3f).result.bytes,
              RefDetail(photo, 5.0, 1.3000000119209290, 0.3f).result.bytes);
    EXPECT_TRUE(host.messages.empty());
}

// The member's column pass runs in bands of at least 256 rows (4 radii for a wide
// blur): pictures tall enough for two and more bands, the last one short, give the
// same bytes, and the column polls still number one per column, a stop in a later
// band's share returning at once.
TEST_F(Retouch, DetailAcrossBandEdges) {
    RecordingHost host;
    for (const Sized s : {Sized{5, 700}, Sized{3, 1045}})
        for (const double sigma : {5.0, 29.0}) {
            const Pic photo = Seeded(s.w, s.h, 13);
            const Retouched want = RefDetail(photo, sigma, SinglePrecisionGain(0.5f), 0.5f);
            const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + " sigma " + std::to_string(sigma);
            OnEveryPath([&](const std::string& path) {
                auto im = ImageOf(photo, false);
                EXPECT_TRUE(im->RetouchDetail(sigma, 0.5f)) << what << " " << path;
                EXPECT_EQ(FirstDifference(want.result, Pic::Of(im->currentPixels, *im)), "") << what << " " << path;
                EXPECT_EQ(FirstDifference(want.rows, Pic::Of(im->basePixels, *im)), "") << what << " (base)";
            });
        }
    EXPECT_TRUE(host.messages.empty());

    const Pic photo = Seeded(9, 600, 2);
    const int total = 4 * photo.h + photo.w;
    {
        RecordingHost counted;
        EXPECT_TRUE(ImageOf(photo, false)->RetouchDetail(5.0, 0.5f));
        EXPECT_EQ(counted.pumps, total);
    }
    // The column pass's polls come after 2 h; the last ones are the third band's.
    for (const int k : {2 * photo.h + 1, 2 * photo.h + photo.w - 1, 2 * photo.h + photo.w}) {
        RecordingHost stopped;
        stopped.clearBusyAfterPumps = k;
        EXPECT_FALSE(ImageOf(photo, false)->RetouchDetail(5.0, 0.5f)) << k;
        EXPECT_EQ(stopped.pumps, k) << k;
        EXPECT_EQ(stopped.messages, std::vector<std::string>{kMsgAborted}) << k;
    }
}

// A uniform picture: each pass's weighted mean is truncated, so each pass gives every
// byte equal to its input or one less: the row pass (left in the base) v or v - 1,
// and the result at most one below the row pass (two below the picture). The detail
// at its usual amount keeps the level: exactly where the blur loses nothing (0, 128,
// whose weighted means are exact, and 255, held at the top), elsewhere within one
// (a blurred byte two below gives one above, which the mean correction takes down).
TEST_F(Retouch, UniformPicturesStayUniform) {
    RecordingHost host;
    for (const int value : {0, 1, 77, 128, 200, 255}) {
        Pic flat(37, 23);
        for (int y = 0; y < flat.h; ++y)
            for (int x = 0; x < flat.w; ++x)
                for (int c = 0; c < 3; ++c) flat.At(x, y, c) = uint8_t(value);
        for (const double sigma : {5.0, 29.0}) {
            auto blurred = ImageOf(flat, false);
            ASSERT_TRUE(blurred->RetouchBlur(sigma));
            const Pic rows = Pic::Of(blurred->basePixels, *blurred), out = Pic::Of(blurred->currentPixels, *blurred);
            for (int y = 0; y < out.h; ++y)
                for (int x = 0; x < out.w; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const int r = rows.At(x, y, c), b = out.At(x, y, c);
                        ASSERT_TRUE((r == value || r == value - 1) && (b == r || b == r - 1))
                            << value << " at " << x << "," << y << ": " << r << " then " << b;
                    }
            auto detailed = ImageOf(flat, false);
            ASSERT_TRUE(detailed->RetouchDetail(sigma, 0.5f));
            const Pic sharp = Pic::Of(detailed->currentPixels, *detailed);
            if (value == 0 || value == 128 || value == 255) {
                EXPECT_EQ(FirstDifference(flat, sharp), "") << value;
                continue;
            }
            for (int y = 0; y < sharp.h; ++y)
                for (int x = 0; x < sharp.w; ++x)
                    for (int c = 0; c < 3; ++c) ASSERT_LE(std::abs(sharp.At(x, y, c) - value), 1) << value;
        }
    }
}

// Seeded colours, the greys, black, white and the primaries, through every shift the
// commands give and the extremes of the member's arguments, on every path.
TEST_F(Retouch, HueSatBrightGivesTheLumaChromaRule) {
    RecordingHost host;
    Pic photo = Seeded(29, 17, 5);
    const std::array<uint8_t, 3> fixed[] = {{0, 0, 0},   {255, 255, 255}, {1, 1, 1}, {128, 128, 128},
                                            {255, 0, 0}, {0, 255, 0},     {0, 0, 255}, {0, 255, 255}};
    for (int i = 0; i < int(std::size(fixed)); ++i)
        for (int c = 0; c < 3; ++c) photo.At(i, 0, c) = fixed[i][c];
    ShiftOnEveryCache(photo, {colour::HsbCache::None, colour::HsbCache::Table, colour::HsbCache::Vector},
                      {{0, 0, 0}, {0, 0, 50}, {0, 0, -50}, {0, 25, 0}, {0, -25, 0}, {0, 10, 0}, {180, 0, 0},
                       {-180, 0, 0}, {90, -7, 13}, {-45, 25, -50}, {359, 0, 0}, {-359, 3, 3}, {32767, 300, -300},
                       {-32768, -300, 300}},
                      [&](const ZOvUrize& im, Shift s, const std::string& where) {
                          EXPECT_EQ(FirstHsbDifference(photo, Pic::Of(im.currentPixels, im), s), "") << where;
                          EXPECT_EQ(FirstDifference(photo, Pic::Of(im.basePixels, im)), "");
                          EXPECT_TRUE(PaddingIs(im.currentPixels, im, kPadding));
                      });
}

// The vector path computes each pixel without the rule's trigonometry and hands the
// pixels it cannot decide to the exact rule; brightness alone (whole turns of the hue
// included) takes a table of which channels come out one less, on both caches: over a
// spread of a quarter of a million colours, every grey and every colour one step from
// a grey (whose sums lie on whole numbers), at every shift the commands give and at hue
// shifts of many turns.
TEST_F(Retouch, TheVectorAndTablePathsGiveTheRuleOverTheColourCube) {
    std::vector<std::array<uint8_t, 3>> colours;
    for (uint32_t i = 0; i < (1u << 18); ++i) {
        const uint32_t c = (i * 2654435761u) >> 8;
        colours.push_back({uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
    }
    for (int v = 0; v < 256; ++v)
        for (int d = 0; d < 27; ++d) {
            const int b = v + d % 3 - 1, g = v + d / 3 % 3 - 1, r = v + d / 9 - 1;
            if (std::min({b, g, r}) >= 0 && std::max({b, g, r}) <= 255)
                colours.push_back({uint8_t(b), uint8_t(g), uint8_t(r)});
        }
    const int width = 512, height = int((colours.size() + width - 1) / width);
    Pic photo(width, height);
    for (size_t i = 0; i < size_t(width) * height; ++i)
        for (int c = 0; c < 3; ++c)
            photo.At(int(i % width), int(i / width), c) = colours[std::min(i, colours.size() - 1)][c];
    const Shift shifts[] = {{0, 0, 20},    {0, 0, -50},   {0, 0, 50},   {0, 0, 1},      {0, 0, -1},
                            {0, 0, 0},     {360, 0, 7},   {-720, 0, -20}, {0, 10, 0},   {0, -25, 0},
                            {90, -7, 13},  {-180, 25, -50}, {359, 0, 0}, {-1, 1, 1},    {32767, 300, -300},
                            {-32768, -300, 300}};
    effect::SetParallelThreads(0);
    for (const auto cache : {colour::HsbCache::Vector, colour::HsbCache::Table}) {
        colour::SetHsbCache(cache);
        for (const Shift& s : shifts) {
            auto im = ImageOf(photo, false);
            ASSERT_TRUE(im->AdjustHueSatBright(s.hue, s.sat, s.bri));
            EXPECT_EQ(FirstHsbDifference(photo, Pic::Of(im->currentPixels, *im), s), "")
                << "cache " << static_cast<int>(cache);
        }
    }
    colour::SetHsbCache(colour::HsbCache::Automatic);
}

// Brightness alone keeps a colour's mark in a nibble, two colours to a byte: those
// whose blue bytes differ in the lowest bit alone. Each group of two rows, one green
// and red, holds either the even blue bytes or the odd ones, then all 256, so every
// colour is read with only its neighbour's nibble there and both nibbles are filled
// in either order; the picture twice over lets row bands on other threads fill the
// same bytes at once. Over the greens and reds the luma plus the shift passes both
// ends of 0..255, so some colours take the marks and others the table of results.
TEST_F(Retouch, BrightnessAloneReadsEachColoursOwnHalfOfAMarkByte) {
    constexpr int kLevels = 16, kGroups = kLevels * kLevels;
    Pic photo(256, 4 * kGroups);
    for (int y = 0; y < photo.h; ++y) {
        const int group = y / 2 % kGroups, green = group % kLevels * 17, red = group / kLevels * 17;
        const bool evenFirst = group % 2 == 0;
        for (int x = 0; x < photo.w; ++x) {
            const int blue = y % 2 ? x : (x & ~1) | (evenFirst ? 0 : 1);
            photo.At(x, y, 0) = uint8_t(blue);
            photo.At(x, y, 1) = uint8_t(green);
            photo.At(x, y, 2) = uint8_t(red);
        }
    }
    ShiftOnEveryCache(photo, {colour::HsbCache::Vector, colour::HsbCache::Table},
                      {{0, 0, 20}, {0, 0, -50}, {0, 0, 1}, {360, 0, -7}},
                      [&](const ZOvUrize& im, Shift s, const std::string& where) {
                          EXPECT_EQ(FirstHsbDifference(photo, Pic::Of(im.currentPixels, im), s), "") << where;
                      });
}

TEST(RetouchColour, BlackPixelsTakeTheShiftsAsTheRuleSays) {
    struct Case {
        short hue, sat, bri;
        std::array<uint8_t, 3> bgr;
    };
    // Brightness 20 lifts the luma alone; saturation 25 finds hue angle 0 (both
    // differences zero), which points at blue, and the green term -4.66 truncates to
    // -4, stored as 0; a negative saturation has no chroma to take away.
    const Case cases[] = {{0, 0, 20, {20, 20, 20}}, {0, 25, 0, {25, 0, 0}}, {0, -25, 0, {0, 0, 0}}};
    for (const Case& k : cases) {
        auto im = SeededImage(3, 2);
        std::memset(im->basePixels, 0, im->BufferSize());
        ASSERT_TRUE(im->AdjustHueSatBright(k.hue, k.sat, k.bri));
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(Pic::Of(im->currentPixels, *im).At(x, 1, c), k.bgr[c]) << k.sat;
    }
}

// ---- polls, stops and refusals ----

struct Member {
    std::string name;
    std::function<bool(ZOvUrize&)> run;
    std::function<int(int w, int h)> polls;
};

std::vector<Member> Members() {
    return {
        {"RetouchBlur", [](ZOvUrize& im) { return im.RetouchBlur(2.0); }, [](int w, int h) { return h + w; }},
        // The source's mean, the row pass, the column pass, the result's mean and the
        // correction.
        {"RetouchDetail", [](ZOvUrize& im) { return im.RetouchDetail(2.0, 0.5f); },
         [](int w, int h) { return 4 * h + w; }},
        {"AdjustHueSatBright", [](ZOvUrize& im) { return im.AdjustHueSatBright(30, 10, -5); },
         [](int, int h) { return h; }},
    };
}

// Every member polls once per row of each row loop and once per column of a column
// pass; stopped at its k-th poll it returns false at once: the message once, no poll
// after.
TEST_F(Retouch, AStopAtPollKReturnsFalse) {
    const Pic photo = Seeded(19, 11, 4);
    for (const int threads : {1, 4})
        for (const Member& m : Members()) {
            effect::SetParallelThreads(threads);
            int total = 0;
            {
                RecordingHost host;
                auto im = ImageOf(photo, false);
                EXPECT_TRUE(m.run(*im)) << m.name;
                total = host.pumps;
                EXPECT_EQ(total, m.polls(photo.w, photo.h)) << m.name;
            }
            for (const int k : {1, (total + 1) / 2, total}) {
                RecordingHost host;
                host.clearBusyAfterPumps = k;
                auto im = ImageOf(photo, false);
                const std::string what = m.name + " stopped at " + std::to_string(k);
                EXPECT_FALSE(m.run(*im)) << what;
                EXPECT_EQ(host.pumps, k) << what;
                EXPECT_EQ(host.messages, std::vector<std::string>{kMsgAborted}) << what;
            }
        }
}

// Without a base there is nothing to read; a sigma not above 0 or an amount that is
// no number cannot mean a picture: false, and no buffer changed or made.
TEST(RetouchRefusals, NothingChangesForValuesThatMeanNothing) {
    RecordingHost host;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<std::string, std::function<bool(ZOvUrize&)>>> calls = {
        {"blur sigma 0", [](ZOvUrize& im) { return im.RetouchBlur(0.0); }},
        {"blur sigma -3", [](ZOvUrize& im) { return im.RetouchBlur(-3.0); }},
        {"blur sigma NaN", [nan](ZOvUrize& im) { return im.RetouchBlur(nan); }},
        {"detail sigma 0", [](ZOvUrize& im) { return im.RetouchDetail(0.0, 0.5f); }},
        {"detail sigma NaN", [nan](ZOvUrize& im) { return im.RetouchDetail(nan, 0.5f); }},
        {"detail amount NaN", [](ZOvUrize& im) { return im.RetouchDetail(5.0, std::nanf("")); }},
        {"detail amount infinite", [inf](ZOvUrize& im) { return im.RetouchDetail(5.0, inf); }},
        {"detail amount -infinite", [inf](ZOvUrize& im) { return im.RetouchDetail(5.0, -inf); }},
    };
    for (const auto& [name, call] : calls) {
        auto im = SeededImageWithCurrent(9, 6, 3, 4);
        const Pic base = Pic::Of(im->basePixels, *im), current = Pic::Of(im->currentPixels, *im);
        EXPECT_FALSE(call(*im)) << name;
        EXPECT_EQ(Pic::Of(im->basePixels, *im).bytes, base.bytes) << name;
        EXPECT_EQ(Pic::Of(im->currentPixels, *im).bytes, current.bytes) << name;
        EXPECT_EQ(im->overPixels, nullptr) << name;
    }
    for (const Member& m : Members()) {
        ZOvUrize empty;
        EXPECT_FALSE(m.run(empty)) << m.name;
        EXPECT_EQ(empty.currentPixels, nullptr) << m.name;
    }
    EXPECT_EQ(host.pumps, 0);
}

}  // namespace
