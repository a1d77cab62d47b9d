// Every row of the effect catalogue through the effect contract, and every row that
// has a plain per-pixel rule against it, byte for byte. The rules are written here
// from the effects' definitions, apart from the code under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effects/Catalogue.h"
#include "effects/filters/LinearFilters.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;
using effect::Entry;

namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1, 1}, {1, 3}, {3, 1}, {2, 2}, {16, 16}, {97, 61}};

// The parameter sets a row is run with: all defaults, then each parameter at its
// minimum and at its maximum with the others at their defaults.
std::vector<std::vector<double>> ParameterSets(const Entry& e) {
    const std::vector<double> defaults = effect::Defaults(e);
    std::vector<std::vector<double>> sets = {defaults};
    for (size_t i = 0; i < e.params.size(); ++i)
        for (double v : {e.params[i].min, e.params[i].max}) {
            std::vector<double> s = defaults;
            s[i] = v;
            sets.push_back(s);
        }
    return sets;
}

std::string Describe(const Entry& e, Size s, const std::vector<double>& p) {
    std::string d = std::string(e.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) + " (";
    for (double v : p) d += std::to_string(v) + " ";
    return d + ")";
}

using Bytes = std::vector<uint8_t>;
Bytes Snapshot(const uint8_t* p, const ZOvUrize& im) { return p ? Bytes(p, p + im.BufferSize()) : Bytes(); }

struct Layers {
    Bytes base, current, over, mask;
};
Layers Take(const ZOvUrize& im) {
    return {Snapshot(im.basePixels, im), Snapshot(im.currentPixels, im), Snapshot(im.overPixels, im),
            Snapshot(im.maskPixels, im)};
}

constexpr uint32_t kBaseSeed = 11, kCurrentSeed = 12;

// An image with all four layers seeded (padding kPadding), or with the buffers in
// `missing` absent.
std::unique_ptr<ZOvUrize> Prepared(Size s, unsigned missing, uint32_t baseSeed = kBaseSeed) {
    auto im = SeededImage(s.w, s.h, baseSeed);
    if (!(missing & effect::kCurrent)) im->currentPixels = NewSeededBuffer(*im, kCurrentSeed);
    if (!(missing & effect::kOver)) im->overPixels = NewSeededBuffer(*im, 13);
    if (!(missing & effect::kMask)) im->maskPixels = NewSeededBuffer(*im, 14);
    return im;
}

// Runs the row on a prepared image (all four layers seeded) of every size at every
// parameter set; `check` sees the image after the run, its layers before it, the
// progress host, the size, the parameters and a description of the case.
template <class Check>
void ForEveryCase(const Entry& e, Check check) {
    for (const Size s : kSizes)
        for (const std::vector<double>& p : ParameterSets(e)) {
            RecordingHost host;
            auto im = Prepared(s, 0);
            const Layers before = Take(*im);
            e.call(*im, p);
            check(*im, before, host, s, p, Describe(e, s, p));
        }
}

TEST(EffectCatalogue, NamesAreUniqueAndRangesHoldTheirDefaults) {
    std::set<std::string> names;
    for (const Entry& e : effect::Catalogue()) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        EXPECT_EQ(effect::FindEffect(e.name), &e);
        // Only a measuring row writes no buffer, and it writes none.
        EXPECT_EQ(e.writes == 0u, e.measures) << e.name;
        for (const effect::Param& p : e.params) {
            EXPECT_LE(p.min, p.defaultValue) << e.name << " " << p.name;
            EXPECT_LE(p.defaultValue, p.max) << e.name << " " << p.name;
        }
    }
    EXPECT_EQ(effect::FindEffect("NoSuchEffect"), nullptr);
}

// effect_run refuses a value outside a parameter's range before the member runs (some
// run for hours far past it): the defaults and both ends of every range pass, and one
// step past either end, the int's extremes and NaN name that parameter.
TEST(EffectCatalogue, ValuesOutsideTheRangesAreFoundAndTheEndsAreNot) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const Entry& e : effect::Catalogue()) {
        const std::vector<double> defaults = effect::Defaults(e);
        EXPECT_EQ(effect::ParamOutsideRange(e, defaults), nullptr) << e.name;
        for (size_t i = 0; i < e.params.size(); ++i) {
            const effect::Param& p = e.params[i];
            std::vector<double> v = defaults;
            for (const double end : {p.min, p.max}) {
                v[i] = end;
                EXPECT_EQ(effect::ParamOutsideRange(e, v), nullptr) << e.name << " " << p.name << "=" << end;
            }
            for (const double outside : {std::nextafter(p.min, -inf), std::nextafter(p.max, inf), p.min - 1,
                                         p.max + 1, 2147483647.0, -2147483648.0, inf, -inf,
                                         std::numeric_limits<double>::quiet_NaN()}) {
                v[i] = outside;
                EXPECT_EQ(effect::ParamOutsideRange(e, v), &p) << e.name << " " << p.name << "=" << outside;
            }
        }
    }
}

// Bands of hexagon cells: the band height h = trunc(0.87 side) once for each h-step
// from -side it takes to reach the height (at least one).
int CellBandSteps(int side, int height) {
    const int h = static_cast<int>(0.87 * side);
    int bands = 0;
    for (int v = -side; bands == 0 || v < height; v += h) ++bands;
    return h * bands;
}

int ExpectedSteps(const Entry& e, Size s, const std::vector<double>& p) {
    const effect::ProgressKind kind = e.progress;
    const int interior = s.w > 4 && s.h > 4 ? s.h - 4 : 0;
    switch (kind) {
    case effect::ProgressKind::PerCellBand: return CellBandSteps(static_cast<int>(p.at(0)), s.h);
    case effect::ProgressKind::PerRow: return s.h;
    case effect::ProgressKind::None: return 0;
    case effect::ProgressKind::PerInteriorRow: return interior;
    case effect::ProgressKind::PerInteriorRowPerChannel: return 3 * interior;
    case effect::ProgressKind::PerKernelInteriorRow: {
        const int r = filters::NumberedKernel(static_cast<int>(p.at(0))).View().Radius();
        return std::max(0, s.h - 2 * r);
    }
    case effect::ProgressKind::PerRowThenColumn: return s.h + s.w;
    case effect::ProgressKind::Formula: return e.steps(s.w, s.h, p);
    }
    return -1;
}

// A refused value set: every layer as it was, the size too, and no progress.
void ExpectUnchanged(const ZOvUrize& im, const Layers& before, const RecordingHost& host, const std::string& what) {
    EXPECT_EQ(host.pos, 0) << what;
    const Layers after = Take(im);
    EXPECT_EQ(after.base, before.base) << what;
    EXPECT_EQ(after.current, before.current) << what;
    EXPECT_EQ(after.over, before.over) << what;
    EXPECT_EQ(after.mask, before.mask) << what;
}

// The contract of a member that gives the picture a new size or moves its pixels to
// other places: a refused value set changes nothing at all; otherwise the picture has
// the row's new size in a fresh current buffer with zero padding, and no base, over or
// mask of the old picture is left for a later composite or draw to read.
void ExpectSizeChange(const Entry& e, const ZOvUrize& im, const Layers& before, const RecordingHost& host, Size s,
                      const std::vector<double>& p, const std::string& what) {
    EXPECT_EQ(host.pos, ExpectedSteps(e, s, p)) << what;
    EXPECT_TRUE(host.messages.empty()) << what;
    const std::optional<std::pair<int, int>> size = e.newSize(s.w, s.h, p);
    if (!size) return ExpectUnchanged(im, before, host, what);
    EXPECT_EQ(std::pair(im.width, im.height), *size) << what;
    EXPECT_TRUE(im.IsBaseEmpty()) << what;
    EXPECT_TRUE(im.IsOverEmpty()) << what;
    EXPECT_TRUE(im.IsMaskEmpty()) << what;
    ASSERT_NE(im.currentPixels, nullptr) << what;
    EXPECT_TRUE(PaddingIs(im.currentPixels, im, 0)) << what;

    // Without a current buffer: a member that reads the base gives the same picture; one
    // that takes the picture from the current buffer finds it in the base instead.
    auto again = Prepared(s, effect::kCurrent, e.reads & effect::kCurrent ? kCurrentSeed : kBaseSeed);
    e.call(*again, p);
    EXPECT_EQ(Take(*again).current, Take(im).current) << what;
}

// The contract: only the declared buffers change, row padding is left alone, the
// progress steps once per row where the row says so, two runs give the same bytes,
// and a missing output buffer is made zero-filled.
TEST(EffectCatalogue, EveryEffectKeepsTheContract) {
    for (const Entry& e : effect::Catalogue()) {
        ForEveryCase(e, [&](ZOvUrize& result, const Layers& before, const RecordingHost& host, Size s,
                            const std::vector<double>& p, const std::string& what) {
            if (e.newSize) return ExpectSizeChange(e, result, before, host, s, p, what);
            if (e.refuses && e.refuses(s.w, s.h, p)) return ExpectUnchanged(result, before, host, what);
            ZOvUrize* im = &result;
            const Layers after = Take(*im);
            // A buffer the member frees is gone; the others it does not write stay.
            const auto unchanged = [&](unsigned bit, const Bytes& was, const Bytes& is) {
                if (e.frees & bit) {
                    EXPECT_TRUE(is.empty()) << what;
                } else if (!(e.writes & bit)) {
                    EXPECT_EQ(is, was) << what;
                }
            };
            unchanged(effect::kBase, before.base, after.base);
            unchanged(effect::kCurrent, before.current, after.current);
            unchanged(effect::kOver, before.over, after.over);
            unchanged(effect::kMask, before.mask, after.mask);
            for (const uint8_t* b : {im->basePixels, im->currentPixels, im->overPixels, im->maskPixels})
                if (b) {
                    EXPECT_TRUE(PaddingIs(b, *im, kPadding)) << what;
                }
            EXPECT_EQ(host.pos, ExpectedSteps(e, s, p)) << what;
            EXPECT_TRUE(host.messages.empty()) << what;

            // Again from the same start: the same bytes.
            auto again = Prepared(s, 0);
            e.call(*again, p);
            const Layers second = Take(*again);
            EXPECT_EQ(second.current, after.current) << what;
            EXPECT_EQ(second.over, after.over) << what;

            // The written buffers missing: made, zero padding, nothing else made.
            if (e.needsOver) return;
            auto bare = Prepared(s, e.writes);
            e.call(*bare, p);
            for (const auto& [bit, buffer] : {std::pair{effect::kCurrent, bare->currentPixels},
                                              std::pair{effect::kOver, bare->overPixels},
                                              std::pair{effect::kMask, bare->maskPixels}}) {
                if (!(e.writes & bit) || (e.frees & bit)) continue;
                ASSERT_NE(buffer, nullptr) << what;
                EXPECT_TRUE(PaddingIs(buffer, *bare, 0)) << what;
            }
        });
    }
}

TEST(EffectCatalogue, OverLayerMembersWithoutAnOverLayerSaySoAndChangeNothing) {
    for (const Entry& e : effect::Catalogue()) {
        if (!e.needsOver) continue;
        RecordingHost host;
        auto im = Prepared({5, 4}, effect::kOver);
        const Layers before = Take(*im);
        e.call(*im, effect::Defaults(e));
        // One message per member call: the CMY shift is three single-colour calls.
        EXPECT_EQ(host.messages.size(), std::string(e.name) == "ChangeOverCMY" ? 3u : 1u) << e.name;
        ASSERT_FALSE(host.messages.empty());
        EXPECT_NE(host.messages[0].find("overPixelsが存在しません。"), std::string::npos) << e.name;
        EXPECT_EQ(im->overPixels, nullptr) << e.name;
        const Layers after = Take(*im);
        EXPECT_EQ(after.current, before.current) << e.name;
        EXPECT_EQ(after.base, before.base) << e.name;
    }
}

// ---- plain per-pixel rules ----

int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
int Clamp16(int v) { return Clamp(static_cast<int16_t>(v)); }
int TruncClamp(double v) {
    if (std::isnan(v) || v <= 0) return 0;
    return v >= 255 ? 255 : static_cast<int>(v);
}
int Sh(double v) { return static_cast<int16_t>(std::trunc(v)); }  // the member's short argument
double GreyY(Rgb p) { return (0.11 * p.b + 0.59 * p.g) + 0.3 * p.r; }

// One output pixel from the pixel of the buffer the member reads (`in`), the
// pixel it writes as it was (`old`), and the parameters.
using Rule = std::function<Rgb(Rgb in, Rgb old, const std::vector<double>& p)>;

Rgb Shift(Rgb in, int r, int g, int b) { return {Clamp16(in.r + r), Clamp16(in.g + g), Clamp16(in.b + b)}; }

int LevelRule(int v, float outLow, float outHigh, float inLow, float inHigh) {
    if (inLow == inHigh) {
        if (inHigh == 255.0f)
            inLow = 254.0f;
        else
            inHigh = inLow + 1.0f;
    }
    const float m = (outHigh - outLow) / (inHigh - inLow);
    return TruncClamp(outLow + m * (float(v) - inLow));
}

Rgb HsbRule(Rgb in, int hue, int sat, int bri) {
    const double pi = 3.14159265358979;
    double y = ((0.3 * in.r + 0.59 * in.g) + 0.11 * in.b) + bri;
    y = y < 0 ? 0 : (y > 255 ? 255 : y);
    const double cr = (0.7 * in.r - 0.59 * in.g) - 0.11 * in.b;
    const double cb = 0.89 * in.b - (0.3 * in.r + 0.59 * in.g);
    double c = std::sqrt(cb * cb + cr * cr) + sat;
    c = c <= 0 ? 0 : (c > 255 ? 255 : c);
    double h = std::atan2(cr, cb) * 180 / pi + hue;
    if (h < 0) h += 360;
    if (h > 360) h -= 360;
    const double a = h * pi * 0.005555555555555556;
    const auto out = [](double v) { return Clamp(static_cast<int16_t>(static_cast<int>(v))); };
    return {out(y + c * std::sin(a)), out(y + c * (-0.3 * std::sin(a) - 0.11 * std::cos(a)) * 1.6949152542372883),
            out(y + c * std::cos(a))};
}

int PosterizeRule(int v, int n) {
    const int q = 255 / n;
    for (int k = 0; k < n - 1; ++k)
        if (v >= k * q && v < (k + 1) * q) return (k + 1) * q;
    return 255;
}

const std::map<std::string, Rule>& Rules() {
    using Pv = const std::vector<double>&;
    static const std::map<std::string, Rule> rules = {
        {"ChangeRGB", [](Rgb in, Rgb, Pv p) { return Shift(in, Sh(p[0]), Sh(p[1]), Sh(p[2])); }},
        {"ChangeOverRGB", [](Rgb in, Rgb, Pv p) { return Shift(in, Sh(p[0]), Sh(p[1]), Sh(p[2])); }},
        {"ChangeBrightness", [](Rgb in, Rgb, Pv p) { return Shift(in, Sh(p[0]), Sh(p[0]), Sh(p[0])); }},
        {"ChangeHSB", [](Rgb in, Rgb, Pv p) { return HsbRule(in, Sh(p[0]), Sh(p[1]), Sh(p[2])); }},
        {"ChangeOverHSB", [](Rgb in, Rgb, Pv p) { return HsbRule(in, Sh(p[0]), Sh(p[1]), Sh(p[2])); }},
        {"ChangeGamma",
         [](Rgb in, Rgb, Pv p) {
             const auto g = [](int v, double gamma) {
                 return TruncClamp(255 * std::pow(v * 0.00392156862745098, 1 / gamma));
             };
             return Rgb{g(in.r, p[0]), g(in.g, p[1]), g(in.b, p[2])};
         }},
        {"ChangeLevel",
         [](Rgb in, Rgb old, Pv p) {
             const auto f = [&](int v) { return LevelRule(v, float(p[0]), float(p[1]), float(p[2]), float(p[3])); };
             switch (int(p[4])) {
             case 0: return Rgb{f(in.r), f(in.g), f(in.b)};
             case 1: return Rgb{f(in.r), old.g, old.b};
             case 2: return Rgb{old.r, f(in.g), old.b};
             case 3: return Rgb{old.r, old.g, f(in.b)};
             default: return old;
             }
         }},
        {"InvertColors", [](Rgb in, Rgb, Pv) { return Rgb{255 - in.r, 255 - in.g, 255 - in.b}; }},
        {"ConvertToGray",
         [](Rgb in, Rgb, Pv) {
             const int y = TruncClamp(GreyY(in));
             return Rgb{y, y, y};
         }},
        {"PosterizeColors",
         [](Rgb in, Rgb, Pv p) {
             const int n = int(p[0]);
             return Rgb{PosterizeRule(in.r, n), PosterizeRule(in.g, n), PosterizeRule(in.b, n)};
         }},
        {"ConvertToTwoTone",
         [](Rgb in, Rgb, Pv p) {
             const int v = p[0] < GreyY(in) ? 255 : 0;
             return Rgb{v, v, v};
         }},
        {"FillColor", [](Rgb, Rgb, Pv p) { return Rgb{int(p[0]) & 255, int(p[1]) & 255, int(p[2]) & 255}; }},
        {"ChangeCMY",
         [](Rgb in, Rgb, Pv p) {
             const int c = Sh(p[0]), m = Sh(p[1]), y = Sh(p[2]);
             return Rgb{Clamp16(in.r + m + y - 3 * c), Clamp16(in.g + c + y - 3 * m), Clamp16(in.b + c + m - 3 * y)};
         }},
        // The three single-colour passes clamp one after the other.
        {"ChangeOverCMY",
         [](Rgb in, Rgb, Pv p) {
             const int c = Sh(p[0]), m = Sh(p[1]), y = Sh(p[2]);
             Rgb v = Shift(in, -3 * c, c, c);
             v = Shift(v, m, -3 * m, m);
             return Shift(v, y, y, -3 * y);
         }},
        {"ChangeOverCyan", [](Rgb in, Rgb, Pv p) { return Shift(in, -3 * Sh(p[0]), Sh(p[0]), Sh(p[0])); }},
        {"ChangeOverMagenta", [](Rgb in, Rgb, Pv p) { return Shift(in, Sh(p[0]), -3 * Sh(p[0]), Sh(p[0])); }},
        {"ChangeOverYellow", [](Rgb in, Rgb, Pv p) { return Shift(in, Sh(p[0]), Sh(p[0]), -3 * Sh(p[0])); }},
        {"LightenOver",
         [](Rgb in, Rgb old, Pv) { return Rgb{std::max(in.r, old.r), std::max(in.g, old.g), std::max(in.b, old.b)}; }},
    };
    return rules;
}

// The mean-colour shifts depend on the whole buffer's means: rule per image.
Rgb Means(const uint8_t* buffer, const ZOvUrize& im) {
    int64_t r = 0, g = 0, b = 0;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const Rgb p = PixelAt(buffer, im, x, y);
            r += p.r, g += p.g, b += p.b;
        }
    const int64_t n = int64_t(im.width) * im.height;
    return {int(r / n), int(g / n), int(b / n)};
}

TEST(EffectCatalogue, EveryEffectWithAPlainRuleMatchesItByteForByte) {
    std::set<std::string> checked;
    for (const Entry& e : effect::Catalogue()) {
        const bool average = std::string(e.name) == "ColorAverage" || std::string(e.name) == "ColorOverAverage";
        const auto rule = Rules().find(e.name);
        if (rule == Rules().end() && !average) continue;
        checked.insert(e.name);
        const unsigned reads = e.reads & ~effect::kOver ? e.reads & ~effect::kOver : e.reads;
        ForEveryCase(e, [&](ZOvUrize& result, const Layers& before, const RecordingHost&, Size s,
                            const std::vector<double>& p, const std::string& what) {
            ZOvUrize* im = &result;
            const bool toOver = e.writes & effect::kOver;
            const uint8_t* out = toOver ? im->overPixels : im->currentPixels;
            const Bytes& oldOut = toOver ? before.over : before.current;
            const Bytes& in = reads & effect::kBase ? before.base : before.over;
            Rgb target{}, mean{};
            if (average) {
                target = {int(p[0]), int(p[1]), int(p[2])};
                mean = Means(in.data(), *im);
            }
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    const Rgb src = PixelAt(in.data(), *im, x, y);
                    const Rgb old = PixelAt(oldOut.data(), *im, x, y);
                    const Rgb want = average ? Shift(src, target.r - mean.r, target.g - mean.g, target.b - mean.b)
                                             : rule->second(src, old, p);
                    ASSERT_EQ(PixelAt(out, *im, x, y), want) << what << " at " << x << "," << y;
                }
        });
    }
    // Every colour adjustment has its rule here (the other families' rules live beside
    // their own tests), and every rule here names a catalogued effect.
    EXPECT_EQ(checked.size(), Rules().size() + 2);
    for (const auto& [name, rule] : Rules()) EXPECT_NE(effect::FindEffect(name), nullptr) << name;
    for (const char* name : {"ChangeRGB", "ChangeHSB", "ChangeGamma", "ChangeLevel", "InvertColors", "ConvertToGray",
                             "PosterizeColors", "ConvertToTwoTone", "FillColor", "ChangeCMY", "ColorAverage",
                             "LightenOver", "ChangeOverRGB", "ChangeOverCMY", "ChangeOverHSB", "ColorOverAverage"})
        EXPECT_TRUE(checked.count(name)) << name;
}

}  // namespace
