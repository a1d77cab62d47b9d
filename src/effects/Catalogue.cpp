// The catalogue's rows. Ranges are those the dialogs and commands can produce.
#include "effects/Catalogue.h"
#include "effects/CatalogueFamilies.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "image/ZOvUrize.h"

namespace effect {

namespace {

short S(std::span<const double> p, size_t i) { return As<short>(p[i]); }
uint8_t B(std::span<const double> p, size_t i) { return As<uint8_t>(p[i]); }
int I(std::span<const double> p, size_t i) { return As<int>(p[i]); }

// Every colour parameter reaches its member as a short; its default is 0 unless one is given, and
// min and max only bound the accepted values.
Param Colour(const char* name, double min, double max, double def = 0) {
    return {name, ParamType::Short, min, max, def};
}

// Builds the colour rows: name, buffers read, buffers written, progress, needsOver, parameters and
// call, in that field order; the shared parameter lists below are copied into each row that names
// them.
std::vector<Entry> MakeCatalogue() {
    using P = std::span<const double>;
    const std::vector<Param> rgb = {Colour("red", -255, 255), Colour("green", -255, 255), Colour("blue", -255, 255)};
    const std::vector<Param> cmy = {Colour("cyan", -100, 100), Colour("magenta", -100, 100),
                                    Colour("yellow", -100, 100)};
    const std::vector<Param> hsb = {Colour("hue", -180, 180), Colour("saturation", -255, 255),
                                    Colour("brightness", -255, 255)};
    // The target colour of the averaging rows goes to its member as bytes, each defaulting to the
    // middle level 128.
    const std::vector<Param> target = {{"red", ParamType::Byte, 0, 255, 128},
                                       {"green", ParamType::Byte, 0, 255, 128},
                                       {"blue", ParamType::Byte, 0, 255, 128}};
    // The single amount of the over layer's one-channel rows, in -100..100 as the CMY rows take
    // it.
    const std::vector<Param> single = {Colour("amount", -100, 100)};
    constexpr auto PerRow = ProgressKind::PerRow;
    constexpr auto NoSteps = ProgressKind::None;
    // The rows come out in the order listed; FillColor reads no buffer and only writes the current
    // one, and the rows with needsOver true read and write only the over layer and report no
    // progress.
    return {
        {"ChangeRGB", kBase, kCurrent, PerRow, false, rgb,
         [](ZOvUrize& im, P p) { im.ChangeRGB(S(p, 0), S(p, 1), S(p, 2)); }},
        {"ChangeBrightness", kBase, kCurrent, PerRow, false, {Colour("amount", -100, 100)},
         [](ZOvUrize& im, P p) { im.ChangeBrightness(S(p, 0)); }},
        {"ChangeHSB", kBase, kCurrent, PerRow, false, hsb,
         [](ZOvUrize& im, P p) { im.ChangeHSB(S(p, 0), S(p, 1), S(p, 2)); }},
        {"ChangeGamma",
         kBase,
         kCurrent,
         PerRow,
         false,
         {{"red", ParamType::Double, 0.5, 5.0, 1.0},
          {"green", ParamType::Double, 0.5, 5.0, 1.0},
          {"blue", ParamType::Double, 0.5, 5.0, 1.0}},
         [](ZOvUrize& im, P p) { im.ChangeGamma(p[0], p[1], p[2]); }},
        // The contrast command passes v and 255 - v with v in -100..100; the histogram
        // command any two levels.
        {"ChangeLevel",
         kBase,
         kCurrent,
         PerRow,
         false,
         {{"outLow", ParamType::Float, 0, 255, 0},
          {"outHigh", ParamType::Float, 0, 255, 255},
          {"inLow", ParamType::Float, -100, 255, 0},
          {"inHigh", ParamType::Float, 0, 355, 255},
          {"channel", ParamType::Int, 0, 3, 0}},
         [](ZOvUrize& im, P p) {
             // The four levels pass as floats and the channel is truncated to an int, so a channel
             // of 2.9 selects 2.
             im.ChangeLevel(As<float>(p[0]), As<float>(p[1]), As<float>(p[2]), As<float>(p[3]), I(p, 4));
         }},
        {"InvertColors", kBase, kCurrent, PerRow, false, {}, [](ZOvUrize& im, P) { im.InvertColors(); }},
        {"ConvertToGray", kBase, kCurrent, PerRow, false, {}, [](ZOvUrize& im, P) { im.ConvertToGray(); }},
        {"PosterizeColors", kBase, kCurrent, PerRow, false, {{"levels", ParamType::Int, 2, 10, 4}},
         [](ZOvUrize& im, P p) { im.PosterizeColors(I(p, 0)); }},
        {"ConvertToTwoTone", kBase, kCurrent, PerRow, false, {{"threshold", ParamType::Int, 0, 255, 128}},
         [](ZOvUrize& im, P p) { im.ConvertToTwoTone(I(p, 0)); }},
        {"FillColor",
         kNone,
         kCurrent,
         PerRow,
         false,
         {{"red", ParamType::Int, 0, 255, 255}, {"green", ParamType::Int, 0, 255, 0}, {"blue", ParamType::Int, 0, 255, 0}},
         [](ZOvUrize& im, P p) { im.FillColor(I(p, 0), I(p, 1), I(p, 2)); }},
        {"ChangeCMY", kBase, kOver, NoSteps, false, cmy,
         [](ZOvUrize& im, P p) { im.ChangeCMY(S(p, 0), S(p, 1), S(p, 2)); }},
        {"ColorAverage", kBase, kOver, NoSteps, false, target,
         [](ZOvUrize& im, P p) { im.ColorAverage(B(p, 0), B(p, 1), B(p, 2)); }},
        {"LightenOver", kBase | kOver, kOver, PerRow, false, {}, [](ZOvUrize& im, P) { im.LightenOver(); }},
        {"ChangeOverRGB", kOver, kOver, NoSteps, true, rgb,
         [](ZOvUrize& im, P p) { im.ChangeOverRGB(S(p, 0), S(p, 1), S(p, 2)); }},
        {"ChangeOverCyan", kOver, kOver, NoSteps, true, single,
         [](ZOvUrize& im, P p) { im.ChangeOverCyan(S(p, 0)); }},
        {"ChangeOverMagenta", kOver, kOver, NoSteps, true, single,
         [](ZOvUrize& im, P p) { im.ChangeOverMagenta(S(p, 0)); }},
        {"ChangeOverYellow", kOver, kOver, NoSteps, true, single,
         [](ZOvUrize& im, P p) { im.ChangeOverYellow(S(p, 0)); }},
        {"ChangeOverCMY", kOver, kOver, NoSteps, true, cmy,
         [](ZOvUrize& im, P p) { im.ChangeOverCMY(S(p, 0), S(p, 1), S(p, 2)); }},
        {"ChangeOverHSB", kOver, kOver, NoSteps, true, hsb,
         [](ZOvUrize& im, P p) { im.ChangeOverHSB(S(p, 0), S(p, 1), S(p, 2)); }},
        {"ColorOverAverage", kOver, kOver, NoSteps, true, target,
         [](ZOvUrize& im, P p) { im.ColorOverAverage(B(p, 0), B(p, 1), B(p, 2)); }},
    };
}

}  // namespace

// The table is built once, on the first call, as a function-local static, and every later call
// returns that same vector; MakeCatalogue's rows come first, then each family's rows, in the order
// the families are listed.
const std::vector<Entry>& Catalogue() {
    static const std::vector<Entry> rows = [] {
        std::vector<Entry> all = MakeCatalogue();
        // Each family's rows are moved onto the end in their own order, so a family's place in
        // this list fixes where its rows fall in the table.
        for (auto family : {&StripeAndFadeEntries, &PrintEntries, &HueEntries, &GradationEntries, &FilterEntries, &NoiseEntries,
                            &MaxMinEntries, &RankEntries, &ShakeEntries, &EdgeEntries, &TileEntries, &BeadEntries,
                            &CrystalEntries, &CylinderEntries, &LightEntries, &SprayEntries, &PileEntries,
                            &GlassEntries, &PolygonEntries, &RandomPolygonEntries, &PatternEntries,
                            &ArtEntries, &FrameEntries, &LightSourceEntries, &MotionSprayEntries, &GeometryEntries,
                            &RegionEntries, &RetouchMedianEntries, &RetouchEntries, &MosaicTileEntries})
            for (Entry& e : family()) all.push_back(std::move(e));
        return all;
    }();
    return rows;
}

// A linear scan that returns the first row whose name matches, so a name that appears twice always
// resolves to the earlier row; nullptr when no row matches. The pointer stays valid because the
// table is never changed after it is built.
const Entry* FindEffect(std::string_view name) {
    for (const Entry& e : Catalogue())
        if (name == e.name) return &e;
    return nullptr;
}

// One default per parameter, in order; empty for rows without parameters, such as InvertColors.
std::vector<double> Defaults(const Entry& entry) {
    std::vector<double> values;
    for (const Param& p : entry.params) values.push_back(p.defaultValue);
    return values;
}

// Stops at the shorter of the two lists, so extra values go unchecked and missing ones are not
// reported. For example, ChangeGamma with {1.0, 6.0} passes red (0.5..5.0) and returns the green
// parameter, since 6.0 exceeds 5.0.
const Param* ParamOutsideRange(const Entry& entry, std::span<const double> values) {
    for (size_t i = 0; i < entry.params.size() && i < values.size(); ++i) {
        const Param& p = entry.params[i];
        // Written so that NaN, which compares false, lies outside.
        if (!(values[i] >= p.min && values[i] <= p.max)) return &p;
    }
    // Also the result for an empty list of values.
    return nullptr;
}

}  // namespace effect
