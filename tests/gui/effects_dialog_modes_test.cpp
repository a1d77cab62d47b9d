// Every parameter dialog of the factory in every mode of its table, against what each
// dialog must show: caption, slider ranges and start positions, labels, echo texts,
// hidden and shown controls, checked radios and profile keys. The expectations below
// are written from the dialogs' own descriptions, not taken from the tables under
// test; a mode the tables add without an expectation here fails, and so does an
// expectation without its mode.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/DialogFactory.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

struct SliderShown {
    int slider, low, high, start;
    bool visible;
    int label;              // 0: a fixed caption without an id
    const char* labelText;  // checked when visible
    int edit;
    const char* startEcho;  // the edit at the start position
    const char* highEcho;   // the edit with the slider at its maximum
};

struct ModeShown {
    int templateId;
    int mode;
    bool registered;  // false: a mode value the dialog leaves as its template has it
    const char* caption;
    std::vector<SliderShown> sliders;
    std::vector<std::pair<int, bool>> radios = {};
    std::vector<int> hidden = {};
    std::vector<int> shown = {};
    std::vector<ProfileKey> keys = {};  // of a registered mode, in the dialog's order
};

// The pattern dialog (template 185) in one mode: the radius first, since moving the
// interval re-ranges it.
ModeShown SphereLook(int mode, const char* caption, std::vector<int> hidden) {
    auto gone = [&](int id) { return std::find(hidden.begin(), hidden.end(), id) != hidden.end(); };
    const bool honeycomb = mode == 5 || mode == 6;
    std::vector<int> shown;
    for (int id : {1063, 1064, 1184, 1067, 1056, 1185, 1066, 1055, 1204, 1068, 1057, 1205, 1069, 1061, 1207, 1070, 1062,
                   1206, 1048, 1059})
        if (!gone(id)) shown.push_back(id);
    return {185,
            mode,
            true,
            caption,
            {{1067, 4, honeycomb ? 100 : 18, 16, true, 1184, "半径", 1056, "16", honeycomb ? "100" : "18"},
             {1066, 5, 100, 20, !gone(1066), 1185, "間隔", 1055, "20", "100"},
             {1068, 1, 100, 50, !gone(1068), 1204, "明るさ", 1057, "50", "100"},
             {1069, 1, 100, 5, !gone(1069), 1205, "陰影", 1061, "5", "100"},
             {1070, 0, 6, 0, !gone(1070), 1207, "光源の位置", 1062, "中央", "左下"}},
            {},
            hidden,
            shown,
            {{"color", "CircleNew", 0}}};
}

// The two-colour dialog (template 187): which controls each family of modes keeps.
const std::vector<int> kTwoColourAll = {1064, 1228, 1048, 1057, 1063, 1072, 1227, 1059, 1060, 1185, 1066, 1055};
const std::vector<int> kTwoColourNoBase = {1227, 1059, 1060, 1185, 1066, 1055};
const std::vector<int> kTwoColourBoxesOnly = {1064, 1228, 1048, 1057, 1063, 1072};
const std::vector<int> kTwoColourFadeHidden = {1227, 1059, 1060, 1057, 1048, 1228};
const std::vector<int> kTwoColourFadeShown = {1064, 1063, 1072, 1185, 1066, 1055};
const std::vector<ProfileKey> kFilterKeys = {{"color", "ColorFilter1", 0xFFFFFF}, {"color", "ColorFilter2", 0xFF0000}};
const std::vector<ProfileKey> kGraKeys = {{"color", "ColorGra1", 0xFFFFFF}, {"color", "ColorGra2", 0xFFFFFF}};

// Tint and prints: the two colours only; the slider keeps the template's range.
ModeShown TwoColourBoxes(int mode, const char* caption, const std::vector<ProfileKey>& keys) {
    return {187, mode, true, caption, {{1066, 0, 100, 0, false, 1185, "", 1055, "0", "100"}},
            {{1059, false}, {1060, false}}, kTwoColourNoBase, kTwoColourBoxesOnly, keys};
}

// Gradations: everything shown, "白ベース" selected; the straight shapes 0..100 from 50.
ModeShown TwoColourGradation(int mode, const char* caption, bool straight) {
    const SliderShown s = straight ? SliderShown{1066, 0, 100, 50, true, 1185, "色の片寄り", 1055, "50", "100"}
                                   : SliderShown{1066, 50, 150, 100, true, 1185, "色の片寄り", 1055, "100", "150"};
    return {187, mode, true, caption, {s}, {{1059, true}, {1060, false}}, {}, kTwoColourAll, kGraKeys};
}

// Fade-outs: the second colour and "ぼかし位置"; the circle 50..150 from 100.
ModeShown TwoColourFade(int mode, const char* caption, bool circle) {
    const SliderShown s = circle ? SliderShown{1066, 50, 150, 100, true, 1185, "ぼかし位置", 1055, "100", "150"}
                                 : SliderShown{1066, 0, 100, 50, true, 1185, "ぼかし位置", 1055, "50", "100"};
    return {187, mode, true, caption, {s}, {{1059, true}, {1060, false}}, kTwoColourFadeHidden, kTwoColourFadeShown,
            kGraKeys};
}

// A mode without a row: the template as it is.
ModeShown TwoColourTemplate(int mode) {
    return {187, mode, false, "カラーフィルタ（２色指定）",
            {{1066, 0, 100, 0, true, 1185, "色の片寄り", 1055, "0", "100"}}, {{1059, false}, {1060, false}}, {},
            kTwoColourAll};
}

// The single-hue filter (template 188): one form whatever the mode, the whole picture
// in pane 1064.
ModeShown SingleHue(int mode) {
    return {188, mode, true, "カラーフィルタ（単一色相）",
            {{1066, -180, 180, 0, true, 1069, "色相", 1055, "0", "180"}}, {}, {}, {1064}};
}

// The hue gradations (template 190): the rotation and the hexagons offer intervals
// 1..6 from 1, the others 1..30 from 10; only the hexagons show the side length, the
// others hide its slider and edit and empty its label (1211 stays shown).
ModeShown HueGradation(int mode, const char* caption) {
    const bool turns = mode == 4 || mode == 6;
    std::vector<SliderShown> sliders = {
        {1066, -180, 180, 0, true, 1069, "基準色相", 1055, "0", "180"},
        turns ? SliderShown{1067, 1, 6, 1, true, 1070, "間隔", 1056, "1", "6"}
              : SliderShown{1067, 1, 30, 10, true, 1070, "間隔", 1056, "10", "30"}};
    if (mode == 6) {
        sliders.push_back({1068, 5, 100, 20, true, 1211, "一辺の長さ", 1057, "20", "100"});
        return {190, mode, true, caption, sliders, {}, {}, {1063, 1064, 1068, 1057, 1211}};
    }
    return {190, mode, true, caption, sliders, {}, {1068, 1057}, {1063, 1064, 1211}};
}

// Brightness maximum and minimum (template 147): whatever the mode, radius 1..20 from
// 10 beside the fixed caption "半径" and the disc checked; the mode picks the caption.
ModeShown MaxMin(int mode, const char* caption, bool registered) {
    return {147, mode, registered, caption, {{1066, 1, 20, 10, true, 0, "", 1055, "10", "20"}},
            {{1059, true}, {1060, false}, {1061, false}, {1062, false}, {1187, false}, {1188, false},
             {1193, false}, {1194, false}, {1195, false}},
            {}, {1063, 1064}};
}

// Weave (template 154): whatever the mode, radius 3..100 from 10, light and shade
// 0..255 from 100 and "右から" checked among the twelve types; only mode 0 renames it.
ModeShown Weave(int mode, const char* caption, bool registered) {
    return {154, mode, registered, caption,
            {{1066, 3, 100, 10, true, 0, "", 1055, "10", "100"},
             {1067, 0, 255, 100, true, 0, "", 1056, "100", "255"},
             {1068, 0, 255, 100, true, 0, "", 1057, "100", "255"}},
            {{1187, true}, {1062, false}, {1195, false}, {1072, false}, {1060, false}, {1061, false},
             {1193, false}, {1194, false}, {1059, false}, {1188, false}, {1073, false}, {1075, false}},
            {}, {1063, 1064, 1187, 1075}};
}

// Blur (template 137): one slider beside the fixed caption "強度"; the Gaussian modes
// start from the profile (default 5).
const std::vector<ProfileKey> kGaussKeys = {{"bokashi", "gauss_ar", 5}};
ModeShown Blur(int mode, const char* caption) {
    if (mode >= 4)
        return {137, mode, true, caption, {{1066, 3, 30, 5, true, 0, "", 1055, "5", "30"}}, {}, {1186, 1196},
                {1063, 1064}, kGaussKeys};
    return {137, mode, true, caption, {{1066, 1, 5, 1, true, 0, "", 1055, "1", "5"}}, {}, {1186, 1196}, {1063, 1064}};
}

// Sharpen and soften (template 138): two sliders, the progress control and the two
// spare sliders hidden.
ModeShown Unsharp(int mode, const char* caption, SliderShown first, SliderShown second) {
    return {138, mode, true, caption, {first, second}, {}, {1186, 1196, 1198}, {1063, 1064}};
}

// Tile mosaic (template 150): the fraction and the feed hidden in every mode, 1/1 and
// "横送り"; the region tools' looks start from the profile's "mosaic" keys.
const SliderShown kTileFraction{1070, 1, 10, 1, false, 0, "", 1062, "1分の１", "10分の１"};
const std::vector<int> kTileFeedHidden = {1070, 1062, 1059, 1060};
const std::vector<ProfileKey> kTileSizeKeys = {{"mosaic", "tile_width", 10}, {"mosaic", "tile_length", 10}};

// The chocolate bar: any mode value but 1..5 (registered: only 0).
ModeShown TileChocolate(int mode, bool registered) {
    return {150, mode, registered, "板チョコ",
            {{1066, 3, 300, 50, true, 0, "", 1055, "50", "300"},
             {1067, 3, 300, 40, true, 0, "", 1056, "40", "300"},
             {1068, 0, 20, 10, true, 1262, "横の隙間", 1057, "10", "20"},
             {1069, -255, 255, 50, true, 1263, "縦の隙間", 1061, "50", "255"},
             kTileFraction},
            {{1059, true}, {1060, false}}, kTileFeedHidden, {1063, 1064}};
}

// A region tool's look: the sizes 2..100 from 10, then the look's third and fourth
// sliders (nothing shown for the plain mosaics).
ModeShown TileLook(int mode, const char* caption, std::vector<SliderShown> extra, std::vector<ProfileKey> extraKeys) {
    std::vector<SliderShown> sliders = {{1066, 2, 100, 10, true, 0, "", 1055, "10", "100"},
                                        {1067, 2, 100, 10, true, 0, "", 1056, "10", "100"}};
    std::vector<int> hidden = kTileFeedHidden;
    if (extra.empty()) {
        extra = {{1068, 0, 100, 0, false, 1262, "", 1057, "0", "100"},
                 {1069, 0, 100, 0, false, 1263, "", 1061, "0", "100"}};
        hidden.insert(hidden.end(), {1068, 1057, 1262, 1069, 1061, 1263});
    }
    sliders.insert(sliders.end(), extra.begin(), extra.end());
    sliders.push_back(kTileFraction);
    std::vector<ProfileKey> keys = kTileSizeKeys;
    keys.insert(keys.end(), extraKeys.begin(), extraKeys.end());
    return {150, mode, true, caption, sliders, {{1059, true}, {1060, false}}, hidden, {1063, 1064}, keys};
}

const std::vector<SliderShown> kTileGaps = {{1068, 0, 50, 4, true, 1262, "横の隙間", 1057, "4", "50"},
                                            {1069, 0, 50, 4, true, 1263, "縦の隙間", 1061, "4", "50"}};
const std::vector<SliderShown> kTileRelief = {{1068, 1, 20, 4, true, 1262, "高さ", 1057, "4", "20"},
                                              {1069, 1, 100, 25, true, 1263, "濃淡", 1061, "25", "100"}};
const std::vector<ProfileKey> kTileGapKeys = {{"mosaic", "zurashi_width", 4}, {"mosaic", "zurashi_length", 4}};
const std::vector<ProfileKey> kTileReliefKeys = {{"mosaic", "tile_depth", 4}, {"mosaic", "tile_noutan", 25}};

// The spray dialog (template 175) in one mode: slider 1066 always, slider 1067 with
// its label and edit only where the mode gives it a range, the colour group only in
// the colour modes.
struct SpraySecond {
    int low, high, start;
    const char* label;
    const char* startEcho;
    const char* highEcho;
};
ModeShown SprayLook(int mode, const char* caption, int low, int high, int start, const char* label,
                    std::optional<SpraySecond> second = std::nullopt, const char* colourKey = nullptr) {
    // The echo texts outlive the table: a deque keeps them where they are.
    static std::deque<std::string> texts;
    const char* startText = texts.emplace_back(std::to_string(start)).c_str();
    const char* highText = texts.emplace_back(std::to_string(high)).c_str();
    ModeShown m{175, mode, true, caption, {{1066, low, high, start, true, 1217, label, 1055, startText, highText}}};
    if (second)
        m.sliders.push_back({1067, second->low, second->high, second->start, true, 1212, second->label, 1056,
                             second->startEcho, second->highEcho});
    else
        m.sliders.push_back({1067, 0, 100, 0, false, 1212, "角度", 1056, "0", "100"});
    const std::vector<int> colour = {1226, 1224, 1225};
    (colourKey ? m.shown : m.hidden) = colour;
    m.shown.insert(m.shown.end(), {1063, 1064});
    if (colourKey) m.keys = {{"color", colourKey, 0xFFFFFF}};
    if (mode == 0) m.keys = {{"spray", "delta", 10}};
    return m;
}

// The direction grid of the sketch and contour dialogs (templates 178 and 162):
// "左上" checked, the other eight unchecked, the centre hidden.
const std::vector<std::pair<int, bool>> kDirectionsAtStart = {{1059, true},  {1060, false}, {1061, false},
                                                              {1062, false}, {1187, false}, {1188, false},
                                                              {1193, false}, {1194, false}, {1195, false}};
const std::vector<int> kOuterDirections = {1059, 1060, 1061, 1062, 1188, 1193, 1194, 1195};

// The sketch dialog (template 178): every mode starts the contour at sensitivity 3
// of 1..5 and strength 2 of 1..3; the ink modes keep the template's labels and read
// the brightness from 0 (10..70 shows 0..60); the trace hides the last three sliders,
// the pencil and spray modes the sharpness.
const SliderShown kSketchSensitivity{1066, 1, 5, 3, true, 1207, "輪郭検出の感度", 1055, "3", "5"};
const SliderShown kSketchStrength{1067, 1, 3, 2, true, 1206, "輪郭検出の強度", 1056, "2", "3"};
const std::vector<int> kSketchLast = {1068, 1057, 1208, 1069, 1102, 1209, 1070, 1103, 1210};
const std::vector<int> kSketchSharpness = {1070, 1103, 1210};

std::vector<int> SketchShown(const std::vector<int>& hidden) {
    std::vector<int> shown = {1063, 1064, 1066, 1055, 1207, 1067, 1056, 1206};
    for (int id : kSketchLast)
        if (std::find(hidden.begin(), hidden.end(), id) == hidden.end()) shown.push_back(id);
    shown.insert(shown.end(), kOuterDirections.begin(), kOuterDirections.end());
    return shown;
}

ModeShown SketchInk(int mode, const char* caption, SliderShown sharpness) {
    return {178, mode, true, caption,
            {kSketchSensitivity, kSketchStrength, {1068, 0, 5, 2, true, 1208, "曖昧さ", 1057, "2", "5"},
             {1069, 10, 70, 30, true, 1209, "明るさ", 1102, "20", "60"}, sharpness},
            kDirectionsAtStart, {1187}, SketchShown({})};
}

// Pencils: pressure 1..5 from 5; sprays: roughness 1..15 from 5; both the density
// 0..254.
ModeShown SketchDrawn(int mode, const char* caption, bool spray, int density) {
    static std::deque<std::string> texts;
    const char* densityText = texts.emplace_back(std::to_string(density)).c_str();
    const SliderShown third = spray ? SliderShown{1068, 1, 15, 5, true, 1208, "粗さ", 1057, "5", "15"}
                                    : SliderShown{1068, 1, 5, 5, true, 1208, "筆圧", 1057, "5", "5"};
    std::vector<int> hidden = kSketchSharpness;
    hidden.push_back(1187);
    return {178, mode, true, caption,
            {kSketchSensitivity, kSketchStrength, third,
             {1069, 0, 254, density, true, 1209, "濃度", 1102, densityText, "254"},
             {1070, 0, 100, 0, false, 1210, "", 1103, "0", "100"}},
            kDirectionsAtStart, hidden, SketchShown(kSketchSharpness)};
}

// A mode without a row: the template's caption and labels, every slider at 0 of the
// control's own 0..100, the brightness read as it stands; "左上" still checked.
ModeShown SketchTemplateLook(int mode) {
    return {178, mode, false, "ﾀﾞｲｱﾛｸﾞ",
            {{1066, 0, 100, 0, true, 1207, "輪郭検出の感度", 1055, "0", "100"},
             {1067, 0, 100, 0, true, 1206, "輪郭検出の強度", 1056, "0", "100"},
             {1068, 0, 100, 0, true, 1208, "曖昧さ", 1057, "0", "100"},
             {1069, 0, 100, 0, true, 1209, "明るさ", 1102, "0", "100"},
             {1070, 0, 100, 0, true, 1210, "くっきり", 1103, "0", "100"}},
            kDirectionsAtStart, {1187}, SketchShown({})};
}

// The contour dialog (template 162): one form whatever the mode, the caption kept,
// sensitivity 3 of 1..5 and strength 2 of 1..3 beside fixed captions.
ModeShown Contour(int mode) {
    std::vector<int> shown = {1063, 1064, 1066, 1055, 1067, 1057};
    shown.insert(shown.end(), kOuterDirections.begin(), kOuterDirections.end());
    return {162, mode, true, "輪郭を描く",
            {{1066, 1, 5, 3, true, 0, "", 1055, "3", "5"}, {1067, 1, 3, 2, true, 0, "", 1057, "2", "3"}},
            kDirectionsAtStart, {1187}, shown};
}

const ModeShown kShown[] = {
    // Colour adjustment (template 136).
    {136, 1, true, "カラーバランス",
     {{1066, -255, 255, 0, true, 1069, "シアン～赤", 1055, "0", "255"},
      {1067, -255, 255, 0, true, 1070, "マゼンダ～緑", 1056, "0", "255"},
      {1068, -255, 255, 0, true, 1071, "黄色～青", 1057, "0", "255"}}},
    {136, 2, true, "シアン・マゼンダ・イエロー　カラー調整",
     {{1066, -100, 100, 0, true, 1069, "   C", 1055, "0", "100"},
      {1067, -100, 100, 0, true, 1070, "   M", 1056, "0", "100"},
      {1068, -100, 100, 0, true, 1071, "   Y", 1057, "0", "100"}}},
    {136, 3, true, "色相・彩度・輝度",
     {{1066, -180, 180, 0, true, 1069, "色相", 1055, "0", "180"},
      {1067, -255, 255, 0, true, 1070, "彩度", 1056, "0", "255"},
      {1068, -255, 255, 0, true, 1071, "輝度", 1057, "0", "255"}}},
    {136, 4, true, "平均色調整",
     {{1066, 0, 255, 128, true, 1069, "   R", 1055, "128", "255"},
      {1067, 0, 255, 128, true, 1070, "   G", 1056, "128", "255"},
      {1068, 0, 255, 128, true, 1071, "   B", 1057, "128", "255"}}},
    {136, 5, true, "ガンマ補正",
     {{1066, 5, 50, 10, true, 1069, "   R", 1055, "1.0", "5.0"},
      {1067, 5, 50, 10, true, 1070, "   G", 1056, "1.0", "5.0"},
      {1068, 5, 50, 10, true, 1071, "   B", 1057, "1.0", "5.0"}}},
    {136, 6, true, "明るさ",
     {{1066, -180, 180, 0, false, 1069, "", 1055, "0", "180"},
      {1067, -255, 255, 0, false, 1070, "", 1056, "0", "255"},
      {1068, -50, 50, 0, true, 1071, "効果", 1057, "0", "50"}}},
    {136, 7, true, "鮮やかさ",
     {{1066, -180, 180, 0, false, 1069, "", 1055, "0", "180"},
      {1067, -25, 25, 0, true, 1070, "効果", 1056, "0", "25"},
      {1068, -25, 25, 0, false, 1071, "", 1057, "0", "25"}}},
    {136, 0, false, "ﾀﾞｲｱﾛｸﾞ",
     {{1066, 0, 100, 0, true, 1069, "", 1055, "0", "100"},
      {1067, 0, 100, 0, true, 1070, "", 1056, "0", "100"},
      {1068, 0, 100, 0, true, 1071, "", 1057, "0", "100"}}},
    {136, 8, false, "ﾀﾞｲｱﾛｸﾞ", {{1066, 0, 100, 0, true, 1069, "", 1055, "0", "100"}}},
    // Blur (template 137).
    Blur(1, "ぼかし"),
    Blur(2, "シャープ"),
    Blur(3, "ぼかし強"),
    Blur(4, "ぼかし"),
    Blur(5, "水平ぼかし"),
    Blur(6, "垂直ぼかし"),
    {137, 0, false, "ぼかし", {{1066, 0, 100, 0, true, 0, "", 1055, "0", "100"}}},
    {137, 7, false, "ぼかし", {{1066, 0, 100, 0, true, 0, "", 1055, "0", "100"}}},
    // Sharpen and soften (template 138).
    Unsharp(4, "ピント修正", {1066, 1, 5, 1, true, 1185, "強度", 1055, "1", "5"},
            {1067, 1, 40, 1, true, 1184, "効果", 1056, "10%", "400%"}),
    Unsharp(5, "流れるように", {1066, 1, 9, 1, true, 1185, "角度", 1055, "0°", "180°"},
            {1067, 1, 5, 1, true, 1184, "強度", 1056, "1", "5"}),
    Unsharp(6, "精細", {1066, 5, 29, 5, true, 1185, "強度", 1055, "1", "25"},
            {1067, 1, 10, 5, true, 1184, "効果", 1056, "50%", "100%"}),
    Unsharp(7, "美肌", {1066, 1, 3, 1, true, 1185, "強度", 1055, "1", "3"},
            {1067, 1, 255, 128, true, 1184, "効果", 1056, "50%", "100%"}),
    Unsharp(8, "イラスト", {1066, 4, 13, 6, true, 1185, "強度", 1055, "3", "10"},
            {1067, 1, 255, 128, true, 1184, "効果", 1056, "50%", "100%"}),
    Unsharp(9, "ノイズ除去", {1066, 1, 3, 1, true, 1185, "強度", 1055, "1", "3"},
            {1067, 1, 255, 255, true, 1184, "効果", 1056, "100%", "100%"}),
    {138, 3, false, "アンシャープマスク",
     {{1066, 0, 100, 0, true, 1185, "強度", 1055, "0", "100"},
      {1067, 0, 100, 0, true, 1184, "効果", 1056, "0", "100"}}},
    // Custom filter (template 139).
    // One form, whatever the mode: the grid, the weight, reset and the preview switch
    // beside the panes 1177 and 1178, no slider.
    {139, 0, true, "カスタムフィルタ", {}, {}, {}, {1177, 1178, 1055, 1068, 1119, 1169, 1181, 1182, 1183, 1192}},
    {139, 4, true, "カスタムフィルタ", {}, {}, {}, {1177, 1178, 1119, 1182}},
    // Directional shake (template 140).
    {140, 0, true, "ぶれ", {},
     {{1059, true}, {1060, false}, {1061, false}, {1062, false}, {1187, false}, {1188, false}}, {}, {1063, 1064}},
    // Histogram stretch (template 141): one form, whatever the mode.
    {141, 0, true, "ヒストグラム補正",
     {{1066, 0, 255, 0, true, 1185, "最小値", 1055, "0", "255"},
      {1067, 0, 255, 255, true, 1184, "最大値", 1056, "255", "255"}},
     {{1059, true}, {1060, false}, {1061, false}, {1062, false}}},
    // Tone (template 143).
    {143, 1, true, "コントラスト", {{1066, -100, 100, 0, true, 1190, "", 1055, "0", "100"}}},
    {143, 2, true, "明るさ", {{1066, -100, 100, 0, true, 1190, "", 1055, "0", "100"}}},
    {143, 3, true, "ポスタリゼーション", {{1066, 2, 10, 4, true, 1190, "階調数", 1055, "4", "10"}}},
    {143, 4, true, "二階調", {{1066, 0, 255, 128, true, 1190, "閾値", 1055, "128", "255"}}},
    {143, 0, false, "W", {{1066, 0, 100, 0, true, 1190, "", 1055, "0", "100"}}},
    {143, 5, false, "W", {{1066, 0, 100, 0, true, 1190, "", 1055, "0", "100"}}},
    // Add noise (template 144).
    // One form, whatever the mode: "均等" checked, the colour, the two edits with their
    // arrows and the refresh button beside the panes.
    {144, 0, true, "ノイズを加える", {}, {{1059, true}, {1060, false}}, {},
     {1063, 1064, 1048, 1057, 1055, 1189, 1056, 1191, 1072}},
    {144, 2, true, "ノイズを加える", {}, {{1059, true}, {1060, false}}},
    // Shift shake (template 146).
    // The photo of the walk is 64 x 48: half of each side either way, from a tenth.
    {146, 0, true, "ぶれ",
     {{1066, -32, 32, 6, true, 0, "", 1055, "6", "32"}, {1067, -24, 24, 4, true, 0, "", 1056, "4", "24"}}},
    // Brightness maximum and minimum (template 147).
    MaxMin(0, "明るさの最大値", true),
    MaxMin(1, "明るさの最小値", true),
    MaxMin(2, "ﾀﾞｲｱﾛｸﾞ", false),
    MaxMin(-1, "ﾀﾞｲｱﾛｸﾞ", false),
    // Beads (template 148): one form, "シングル" checked.
    {148, 0, true, "ビーズ",
     {{1066, 3, 100, 10, true, 0, "", 1055, "10", "100"},
      {1067, 0, 255, 100, true, 0, "", 1056, "100", "255"},
      {1068, 0, 255, 100, true, 0, "", 1057, "100", "255"},
      {1069, 0, 50, 0, true, 0, "", 1061, "0", "50"}},
     {{1059, true}, {1060, false}}, {}, {1063, 1064}},
    // Circles (template 149): one form.
    {149, 0, true, "円形",
     {{1066, 3, 100, 10, true, 0, "", 1055, "10", "100"}, {1067, 0, 50, 0, true, 0, "", 1056, "0", "50"}}, {}, {},
     {1063, 1064}},
    // Tile mosaic (template 150).
    TileChocolate(0, true),
    TileChocolate(7, false),
    TileChocolate(-1, false),
    TileLook(1, "ノーマルモザイク", {}, {}),
    TileLook(2, "横ずらしモザイク", {}, {}),
    TileLook(3, "見えそうで見えないモザイク", kTileGaps, kTileGapKeys),
    TileLook(4, "板チョコモザイク", kTileRelief, kTileReliefKeys),
    TileLook(5, "レンガモザイク", kTileRelief, kTileReliefKeys),
    // Cylinders (template 151): one form whatever the mode; "横送り" and "縦" checked,
    // the feed echoed as a fraction.
    {151, 0, true, "円筒",
     {{1066, 1, 300, 100, true, 0, "", 1055, "100", "300"},
      {1067, 1, 300, 50, true, 0, "", 1056, "50", "300"},
      {1068, 0, 255, 100, true, 0, "", 1057, "100", "255"},
      {1069, 0, 255, 50, true, 0, "", 1061, "50", "255"},
      {1070, 1, 10, 1, true, 0, "", 1062, "1分の１", "10分の１"}},
     {{1059, true}, {1060, false}, {1072, true}, {1073, false}}, {}, {1063, 1064}},
    {151, 3, true, "円筒",
     {{1066, 1, 300, 100, true, 0, "", 1055, "100", "300"},
      {1070, 1, 10, 1, true, 0, "", 1062, "1分の１", "10分の１"}},
     {{1059, true}, {1060, false}, {1072, true}, {1073, false}}},
    // Crystals (template 152): one form, "上向き" checked, the other two types hidden.
    {152, 0, true, "結晶",
     {{1066, 3, 100, 10, true, 0, "", 1055, "10", "100"},
      {1067, 0, 255, 100, true, 0, "", 1056, "100", "255"},
      {1068, 0, 255, 100, true, 0, "", 1057, "100", "255"}},
     {{1059, false}, {1060, true}, {1061, false}, {1062, false}}, {1059, 1062}, {1063, 1064, 1060, 1061}},
    // Weave (template 154): mode 0 renames it; any mode starts at "右から".
    Weave(0, "縦横組織", true),
    Weave(1, "ツイル", false),
    Weave(-1, "ツイル", false),
    // Glows (templates 157 to 160): one form whatever the mode; the preview box is
    // unticked and its progress control hidden; angles echo with "°".
    {157, 0, true, "ライン",
     {{1066, 1, 150, 20, true, 0, "", 1055, "20", "150"},
      {1067, -90, 90, 0, true, 0, "", 1056, "0°", "90°"},
      {1068, 0, 255, 255, true, 0, "", 1057, "255", "255"}},
     {}, {1186}, {1063, 1064, 1192}},
    {158, 0, true, "クロス",
     {{1066, 1, 150, 20, true, 0, "", 1055, "20", "150"},
      {1067, -90, 90, 45, true, 0, "", 1056, "45°", "90°"},
      {1068, -90, 90, -45, true, 0, "", 1057, "-45°", "90°"},
      {1069, 0, 255, 255, true, 0, "", 1061, "255", "255"}},
     {}, {1186}, {1063, 1064, 1192}},
    {159, 0, true, "スノー",
     {{1066, 1, 150, 20, true, 0, "", 1055, "20", "150"},
      {1067, -90, 90, -30, true, 0, "", 1056, "-30°", "90°"},
      {1068, -90, 90, 30, true, 0, "", 1057, "30°", "90°"},
      {1069, -90, 90, 90, true, 0, "", 1061, "90°", "90°"},
      {1070, 0, 255, 255, true, 0, "", 1062, "255", "255"}},
     {}, {1186}, {1063, 1064, 1192}},
    {160, 0, true, "クラウド",
     {{1066, 1, 150, 20, true, 0, "", 1055, "20", "150"}, {1067, 0, 255, 255, true, 0, "", 1056, "255", "255"}},
     {}, {1186}, {1063, 1064, 1192}},
    {160, 3, true, "クラウド",
     {{1066, 1, 150, 20, true, 0, "", 1055, "20", "150"}, {1067, 0, 255, 255, true, 0, "", 1056, "255", "255"}}},
    // Glass (template 156): one form, "三角形" selected.
    {156, 0, true, "ガラス効果",
     {{1066, 3, 30, 10, true, 0, "", 1055, "10", "30"}, {1067, 3, 30, 10, true, 0, "", 1056, "10", "30"}},
     {{1059, true}, {1060, false}, {1061, false}}, {}, {1063, 1064}},
    // Contour (template 162).
    Contour(0),
    Contour(4),
    // Pyramids (template 161): the apex sliders span the block sliders' position to
    // three times it, so they go first; the block sliders then carry them along.
    {161, 0, true, "四角錘",
     {{1068, 10, 30, 20, true, 0, "", 1057, "20", "30"},
      {1069, 10, 30, 20, true, 0, "", 1061, "20", "30"},
      {1066, 1, 50, 10, true, 0, "", 1055, "10", "50"},
      {1067, 1, 50, 10, true, 0, "", 1056, "10", "50"}},
     {}, {}, {1063, 1064}},
    // Regular polygons (template 186): the mode names the shape; any other mode keeps
    // the template's caption but not its slider, which is set up whatever the mode.
    {186, 0, true, "正三角形", {{1066, 5, 100, 20, true, 1185, "一辺の長さ", 1055, "20", "100"}}},
    {186, 1, true, "ひし形", {{1066, 5, 100, 20, true, 1185, "一辺の長さ", 1055, "20", "100"}}},
    {186, 2, true, "正六角形", {{1066, 5, 100, 20, true, 1185, "一辺の長さ", 1055, "20", "100"}}},
    {186, 3, false, "ﾀﾞｲｱﾛｸﾞ", {{1066, 5, 100, 20, true, 1185, "一辺の長さ", 1055, "20", "100"}}},
    // Random polygons (template 182): the range comes from the opener, none here.
    {182, 0, true, "ランダムな三角形", {{1066, 0, 0, 0, true, 0, "", 1055, "0", "0"}}},
    {182, 1, true, "ランダムな四角形", {{1066, 0, 0, 0, true, 0, "", 1055, "0", "0"}}},
    {182, 2, false, "ランダムな三角形", {{1066, 0, 0, 0, true, 0, "", 1055, "0", "0"}}},
    // Patterns (template 185): the radius up to 0.92 x the interval, the honeycombs'
    // up to 100 with the interval hidden; the light echoed by name; the background
    // from "color"/"CircleNew".
    SphereLook(0, "円板", {1204, 1068, 1057, 1205, 1069, 1061, 1207, 1070, 1062}),
    SphereLook(1, "球", {}),
    SphereLook(2, "柄入りの球", {}),
    SphereLook(3, "丸く盛上げる", {1059, 1206, 1048, 1207, 1070, 1062}),
    SphereLook(4, "柄入りの円板", {1204, 1068, 1057, 1205, 1069, 1061, 1207, 1070, 1062}),
    SphereLook(5, "蜂の巣", {1185, 1066, 1055, 1059, 1206, 1048, 1207, 1070, 1062}),
    SphereLook(6, "柄入りの蜂の巣", {1185, 1066, 1055, 1059, 1206, 1048, 1207, 1070, 1062}),
    // Painting (template 155).
    // The rank first: moving the radius to its end re-ranges the rank.
    {155, 0, true, "絵画",
     {{1067, 0, 48, 24, true, 0, "", 1056, "24", "48"}, {1066, 1, 7, 3, true, 0, "", 1055, "3", "7"}}},
    // Sprays and textures (template 175).
    SprayLook(0, "スプレー", 2, 300, 10, "半径"),
    SprayLook(1, "カットガラス（縦横）", 2, 300, 10, "半径"),
    SprayLook(2, "ブロックガラス", 2, 300, 10, "半径"),
    SprayLook(3, "砂絵", 2, 300, 100, "半径"),
    SprayLook(4, "スプレー（水平）", 2, 300, 10, "半径"),
    SprayLook(5, "スプレー（垂直）", 2, 300, 10, "半径"),
    SprayLook(6, "スプレー（右上がり）", 2, 300, 10, "半径"),
    SprayLook(7, "スプレー（左上がり）", 2, 300, 10, "半径"),
    SprayLook(8, "スプレー（任意の角度）", 2, 300, 10, "半径", SpraySecond{-90, 90, 0, "角度", "0°", "90°"}),
    SprayLook(9, "ライン（水平）", 2, 300, 10, "半径"),
    SprayLook(10, "ライン（垂直）", 2, 300, 10, "半径"),
    SprayLook(11, "油絵", 1, 5, 1, "半径", SpraySecond{1, 50, 10, "粗さ", "10", "50"}),
    SprayLook(12, "ランダム（横）", 2, 300, 10, "幅", SpraySecond{1, 50, 10, "高さ", "10", "50"}),
    SprayLook(13, "ランダム（縦）", 2, 300, 10, "高さ", SpraySecond{1, 50, 10, "幅", "10", "50"}),
    SprayLook(14, "カットガラス（水平）", 2, 300, 10, "半径"),
    SprayLook(15, "カットガラス（垂直）", 2, 300, 10, "半径"),
    SprayLook(16, "ノイズ（全面カラー）", 1, 255, 50, "効果"),
    SprayLook(17, "ノイズ（全面グレー）", 1, 255, 50, "効果"),
    SprayLook(18, "エッジ（濃淡で描く）", 1, 254, 1, "閾値", SpraySecond{-255, 255, -50, "濃淡", "-50", "255"}),
    SprayLook(19, "エッジ（指定色で描く）", 1, 254, 1, "閾値", std::nullopt, "edge_color"),
    SprayLook(20, "砂絵（単一色・白ベース）", 2, 300, 100, "半径", std::nullopt, "sand2_color"),
    SprayLook(21, "砂絵（単一色・黒ベース）", 2, 300, 100, "半径", std::nullopt, "sand3_color"),
    SprayLook(22, "パール", 2, 300, 10, "半径"),
    SprayLook(23, "もやをかける", 2, 300, 10, "半径"),
    SprayLook(24, "くすませる", 2, 300, 10, "半径"),
    SprayLook(25, "ほんのり光る", 2, 300, 10, "半径"),
    SprayLook(26, "スプレー（輪郭）", 2, 300, 10, "半径", SpraySecond{0, 50, 10, "感度", "10", "50"}),
    // The threshold keeps the label 半径.
    SprayLook(27, "エッジ（カラーで描く）", 1, 255, 10, "半径"),
    SprayLook(28, "スプレー（白く）", 2, 300, 10, "半径"),
    // Piles (template 195): length and shade with the third row hidden; the random
    // tiles show all three, their first two labels swapped in the vertical modes;
    // "光沢あり" selected in every mode, outside the table too.
    {195, 0, true, "パイル（左から右へ）",
     {{1066, 2, 100, 10, true, 1185, "長さ", 1055, "10", "100"},
      {1067, 0, 255, 100, true, 1184, "明暗", 1056, "100", "255"},
      {1068, 1, 255, 100, false, 1204, "", 1057, "100", "255"}},
     {{1059, true}, {1060, false}}, {1204, 1068, 1057}, {1063, 1064, 1059, 1060}},
    {195, 1, true, "パイル（右から左へ）",
     {{1066, 2, 100, 10, true, 1185, "長さ", 1055, "10", "100"},
      {1067, 0, 255, 100, true, 1184, "明暗", 1056, "100", "255"},
      {1068, 1, 255, 100, false, 1204, "", 1057, "100", "255"}},
     {{1059, true}, {1060, false}}, {1204, 1068, 1057}, {1063, 1064, 1059, 1060}},
    {195, 2, true, "パイル（上から下へ）",
     {{1066, 2, 100, 10, true, 1185, "長さ", 1055, "10", "100"},
      {1067, 0, 255, 100, true, 1184, "明暗", 1056, "100", "255"},
      {1068, 1, 255, 100, false, 1204, "", 1057, "100", "255"}},
     {{1059, true}, {1060, false}}, {1204, 1068, 1057}, {1063, 1064, 1059, 1060}},
    {195, 3, true, "パイル（下から上へ）",
     {{1066, 2, 100, 10, true, 1185, "長さ", 1055, "10", "100"},
      {1067, 0, 255, 100, true, 1184, "明暗", 1056, "100", "255"},
      {1068, 1, 255, 100, false, 1204, "", 1057, "100", "255"}},
     {{1059, true}, {1060, false}}, {1204, 1068, 1057}, {1063, 1064, 1059, 1060}},
    {195, 4, true, "ランダムタイル（左から右へ）",
     {{1066, 2, 100, 10, true, 1185, "幅", 1055, "10", "100"},
      {1067, 2, 100, 10, true, 1184, "高さ", 1056, "10", "100"},
      {1068, 1, 255, 100, true, 1204, "明暗", 1057, "100", "255"}},
     {{1059, true}, {1060, false}}, {}, {1063, 1064, 1059, 1060}},
    {195, 5, true, "ランダムタイル（右から左へ）",
     {{1066, 2, 100, 10, true, 1185, "幅", 1055, "10", "100"},
      {1067, 2, 100, 10, true, 1184, "高さ", 1056, "10", "100"},
      {1068, 1, 255, 100, true, 1204, "明暗", 1057, "100", "255"}},
     {{1059, true}, {1060, false}}, {}, {1063, 1064, 1059, 1060}},
    {195, 6, true, "ランダムタイル（上から下へ）",
     {{1066, 2, 100, 10, true, 1185, "高さ", 1055, "10", "100"},
      {1067, 2, 100, 10, true, 1184, "幅", 1056, "10", "100"},
      {1068, 1, 255, 100, true, 1204, "明暗", 1057, "100", "255"}},
     {{1059, true}, {1060, false}}, {}, {1063, 1064, 1059, 1060}},
    {195, 7, true, "ランダムタイル（下から上へ）",
     {{1066, 2, 100, 10, true, 1185, "高さ", 1055, "10", "100"},
      {1067, 2, 100, 10, true, 1184, "幅", 1056, "10", "100"},
      {1068, 1, 255, 100, true, 1204, "明暗", 1057, "100", "255"}},
     {{1059, true}, {1060, false}}, {}, {1063, 1064, 1059, 1060}},
    {195, 8, true, "明るさパイル（左から右へ）",
     {{1066, 2, 100, 10, true, 1185, "長さ", 1055, "10", "100"},
      {1067, 0, 255, 100, true, 1184, "明暗", 1056, "100", "255"},
      {1068, 1, 255, 100, false, 1204, "", 1057, "100", "255"}},
     {{1059, true}, {1060, false}}, {1204, 1068, 1057}, {1063, 1064, 1059, 1060}},
    {195, 9, true, "明るさパイル（右から左へ）",
     {{1066, 2, 100, 10, true, 1185, "長さ", 1055, "10", "100"},
      {1067, 0, 255, 100, true, 1184, "明暗", 1056, "100", "255"},
      {1068, 1, 255, 100, false, 1204, "", 1057, "100", "255"}},
     {{1059, true}, {1060, false}}, {1204, 1068, 1057}, {1063, 1064, 1059, 1060}},
    {195, 10, true, "明るさパイル（上から下へ）",
     {{1066, 2, 100, 10, true, 1185, "長さ", 1055, "10", "100"},
      {1067, 0, 255, 100, true, 1184, "明暗", 1056, "100", "255"},
      {1068, 1, 255, 100, false, 1204, "", 1057, "100", "255"}},
     {{1059, true}, {1060, false}}, {1204, 1068, 1057}, {1063, 1064, 1059, 1060}},
    {195, 11, true, "明るさパイル（下から上へ）",
     {{1066, 2, 100, 10, true, 1185, "長さ", 1055, "10", "100"},
      {1067, 0, 255, 100, true, 1184, "明暗", 1056, "100", "255"},
      {1068, 1, 255, 100, false, 1204, "", 1057, "100", "255"}},
     {{1059, true}, {1060, false}}, {1204, 1068, 1057}, {1063, 1064, 1059, 1060}},
    {195, 12, false, "ﾀﾞｲｱﾛｸﾞ",
     {{1066, 0, 100, 0, true, 1185, "長さ", 1055, "0", "100"},
      {1067, 0, 100, 0, true, 1184, "明暗", 1056, "0", "100"},
      {1068, 0, 100, 0, true, 1204, "太さ", 1057, "0", "100"}},
     {{1059, true}, {1060, false}}, {}, {1063, 1064, 1204, 1068, 1057}},
    // Sketches (template 178).
    SketchInk(0, "カラーインク", {1070, 0, 100, 50, true, 1210, "くっきり", 1103, "50", "100"}),
    SketchInk(1, "水墨画", {1070, 0, 100, 50, true, 1210, "くっきり", 1103, "50", "100"}),
    SketchInk(2, "黒インク", {1070, 1, 254, 128, true, 1210, "くっきり", 1103, "128", "254"}),
    {178, 3, true, "トレース",
     {kSketchSensitivity, kSketchStrength, {1068, 0, 100, 0, false, 1208, "", 1057, "0", "100"},
      {1069, 0, 100, 0, false, 1209, "", 1102, "0", "100"}, {1070, 0, 100, 0, false, 1210, "", 1103, "0", "100"}},
     kDirectionsAtStart, {1187, 1068, 1057, 1208, 1069, 1102, 1209, 1070, 1103, 1210}, SketchShown(kSketchLast)},
    SketchDrawn(4, "色鉛筆", false, 200),
    SketchDrawn(5, "鉛筆", false, 200),
    SketchDrawn(6, "ペン", false, 250),
    SketchDrawn(7, "パステル画", true, 200),
    SketchDrawn(8, "木炭画", true, 200),
    SketchDrawn(9, "コンテ画", true, 250),
    SketchTemplateLook(10),
    SketchTemplateLook(-1),
    // Metal (template 176): gloss 10..70 from 10, read from 0, in every mode; only 0
    // and 1 rename the dialog.
    {176, 0, true, "金属（カラー）", {{1066, 10, 70, 10, true, 0, "", 1055, "0", "60"}}, {}, {}, {1063, 1064}},
    {176, 1, true, "金属（グレー）", {{1066, 10, 70, 10, true, 0, "", 1055, "0", "60"}}, {}, {}, {1063, 1064}},
    {176, 2, false, "金属化", {{1066, 10, 70, 10, true, 0, "", 1055, "0", "60"}}, {}, {}, {1063, 1064}},
    // Liquid (template 177): each slider at its minimum; the gloss read from 0.
    {177, 0, true, "溶けた金属（グレー）",
     {{1066, 1, 5, 1, true, 1202, "やわらかさ", 1055, "1", "5"},
      {1067, 10, 70, 10, true, 1203, "光沢", 1056, "0", "60"}},
     {}, {}, {1063, 1064}},
    {177, 1, true, "溶けた金属（カラー）",
     {{1066, 1, 5, 1, true, 1202, "やわらかさ", 1055, "1", "5"},
      {1067, 10, 70, 10, true, 1203, "光沢", 1056, "0", "60"}},
     {}, {}, {1063, 1064}},
    {177, 2, true, "イラスト",
     {{1066, 31, 150, 31, true, 1202, "効果", 1055, "1", "120"},
      {1067, 30, 70, 30, true, 1203, "光沢", 1056, "0", "40"}},
     {}, {}, {1063, 1064}},
    {177, 3, false, "液体",
     {{1066, 0, 100, 0, true, 1202, "やわらかさ", 1055, "0", "100"},
      {1067, 0, 100, 0, true, 1203, "光沢", 1056, "0", "100"}},
     {}, {}, {1063, 1064}},
    // Blinds (template 179): width 10..150 and the brightnesses -255..255, all from 30
    // in every mode; the second brightness only in the two-pass modes.
    {179, 0, true, "ブラインド（横方向）",
     {{1066, 10, 150, 30, true, 1185, "幅", 1055, "30", "150"},
      {1067, -255, 255, 30, true, 1184, "明暗", 1056, "30", "255"},
      {1068, -255, 255, 30, false, 1204, "", 1057, "30", "255"}},
     {}, {1068, 1057, 1204}, {1063, 1064}},
    {179, 1, true, "ブラインド（縦方向）",
     {{1066, 10, 150, 30, true, 1185, "幅", 1055, "30", "150"},
      {1067, -255, 255, 30, true, 1184, "明暗", 1056, "30", "255"},
      {1068, -255, 255, 30, false, 1204, "", 1057, "30", "255"}},
     {}, {1068, 1057, 1204}, {1063, 1064}},
    {179, 2, true, "ブラインド（左斜め)",
     {{1066, 10, 150, 30, true, 1185, "幅", 1055, "30", "150"},
      {1067, -255, 255, 30, true, 1184, "明暗", 1056, "30", "255"},
      {1068, -255, 255, 30, false, 1204, "", 1057, "30", "255"}},
     {}, {1068, 1057, 1204}, {1063, 1064}},
    {179, 3, true, "ブラインド（右斜め)",
     {{1066, 10, 150, 30, true, 1185, "幅", 1055, "30", "150"},
      {1067, -255, 255, 30, true, 1184, "明暗", 1056, "30", "255"},
      {1068, -255, 255, 30, false, 1204, "", 1057, "30", "255"}},
     {}, {1068, 1057, 1204}, {1063, 1064}},
    {179, 4, true, "ブラインド（縦横)",
     {{1066, 10, 150, 30, true, 1185, "幅", 1055, "30", "150"},
      {1067, -255, 255, 30, true, 1184, "明暗１", 1056, "30", "255"},
      {1068, -255, 255, 30, true, 1204, "明暗２", 1057, "30", "255"}},
     {}, {}, {1063, 1064}},
    {179, 5, true, "ブラインド（両斜め)",
     {{1066, 10, 150, 30, true, 1185, "幅", 1055, "30", "150"},
      {1067, -255, 255, 30, true, 1184, "明暗１", 1056, "30", "255"},
      {1068, -255, 255, 30, true, 1204, "明暗２", 1057, "30", "255"}},
     {}, {}, {1063, 1064}},
    {179, 6, false, "ﾀﾞｲｱﾛｸﾞ",
     {{1066, 10, 150, 30, true, 1185, "幅", 1055, "30", "150"},
      {1067, -255, 255, 30, true, 1184, "明暗", 1056, "30", "255"},
      {1068, -255, 255, 30, true, 1204, "明暗", 1057, "30", "255"}},
     {}, {}, {1063, 1064}},
    // Button (template 180): one form, the whole picture in 1064; the band height
    // 0..m / 2 from m / 20 of the 64 x 48 photo.
    {180, 0, true, "ボタン",
     {{1066, 0, 24, 2, true, 0, "", 1055, "2", "24"},
      {1067, -255, 255, 128, true, 0, "", 1056, "128", "255"},
      {1068, -255, 255, 128, true, 0, "", 1057, "128", "255"}},
     {}, {}, {1064}},
    {180, 3, true, "ボタン",
     {{1066, 0, 24, 2, true, 0, "", 1055, "2", "24"},
      {1067, -255, 255, 128, true, 0, "", 1056, "128", "255"},
      {1068, -255, 255, 128, true, 0, "", 1057, "128", "255"}},
     {}, {}, {1064}},
    // Light sources and the picture frame (template 174) on the 64 x 48 photo: the
    // diagonal D = 80 gives the size 0..8 from 4 and the spread 0..80 from 40; the
    // frame width runs 0..24 from 2 (half and a twentieth of the shorter side).
    {174, 0, true, "光源を追加（球体）",
     {{1066, 0, 8, 4, true, 1185, "光源の大きさ", 1055, "4", "8"},
      {1067, 0, 80, 40, true, 1184, "拡散範囲", 1056, "40", "80"}},
     {}, {}, {1064, 1048, 1057, 1204}, {{"color", "Light1_kyu", 0xFFFFFF}}},
    {174, 1, true, "光源を追加（クロスレーザー）",
     {{1066, 0, 8, 4, true, 1185, "光源の大きさ", 1055, "4", "8"},
      {1067, 0, 80, 40, true, 1184, "拡散範囲", 1056, "40", "80"}},
     {}, {}, {1064, 1048, 1057, 1204}, {{"color", "Light1_cross", 0xFFFFFF}}},
    {174, 2, true, "額縁",
     {{1066, 0, 24, 2, true, 1185, "額縁の幅", 1055, "2", "24"},
      {1067, 0, 100, 0, false, 1184, "", 1056, "0", "100"}},
     {}, {1067, 1056, 1184}, {1064, 1048, 1057, 1204}, {{"color", "Light1_gaku", 0xFFFFFF}}},
    // Japanese paper (template 181): the rank first, since moving the radius re-ranges
    // it; the roughness 2..64 / 10 from 2.
    {181, 0, true, "和紙",
     {{1067, 0, 48, 24, false, 1184, "", 1056, "24", "48"},
      {1066, 1, 7, 3, true, 0, "", 1055, "3", "7"},
      {1068, 2, 6, 2, true, 0, "", 1057, "2", "6"}},
     {}, {1067, 1056, 1184}, {1063, 1064}},
    // The moving spray (template 191).
    {191, 0, true, "スプレー（移動）", {{1066, 2, 300, 10, true, 1213, "半径", 1055, "10", "300"}}, {}, {},
     {1064, 1214, 1215}},
    // Two colours (template 187).
    TwoColourBoxes(1, "カラーフィルタ（２色指定）", kFilterKeys),
    TwoColourGradation(2, "グラデーション（左から右へ）", true),
    TwoColourGradation(3, "グラデーション（上から下へ）", true),
    TwoColourGradation(4, "グラデーション（中心から円周へ）", false),
    TwoColourGradation(5, "グラデーション（右下中心の円）", false),
    TwoColourGradation(6, "グラデーション（左下中心の円）", false),
    TwoColourGradation(7, "グラデーション（中心から左右へ）", false),
    TwoColourGradation(8, "グラデーション（中心から上下へ）", false),
    TwoColourGradation(9, "グラデーション（右上中心の円）", false),
    TwoColourGradation(10, "グラデーション（左上中心の円）", false),
    TwoColourGradation(11, "グラデーション（右下から上と左へ）", false),
    TwoColourGradation(12, "グラデーション（右上から下と左へ）", false),
    TwoColourGradation(13, "グラデーション（左下から上と右へ）", false),
    TwoColourGradation(14, "グラデーション（左上から下と右へ）", false),
    TwoColourGradation(15, "グラデーション（中心から上下左右へ）", false),
    TwoColourBoxes(16, "２色の印刷物（組織的）", kGraKeys),
    TwoColourBoxes(17, "２色の印刷物（誤差拡散）", kGraKeys),
    TwoColourBoxes(18, "２色の印刷物（３値化）", kGraKeys),
    TwoColourFade(19, "フェードアウト（右へ）", false),
    TwoColourFade(20, "フェードアウト（下へ）", false),
    TwoColourFade(21, "フェードアウト（円周へ）", true),
    TwoColourFade(22, "フェードアウト（左へ）", false),
    TwoColourFade(23, "フェードアウト（上へ）", false),
    TwoColourTemplate(0),
    TwoColourTemplate(24),
    // Single hue (template 188).
    SingleHue(0),
    SingleHue(5),
    // Hue gradations (template 190).
    HueGradation(0, "色相グラデーション（水平）"),
    HueGradation(1, "色相グラデーション（垂直）"),
    HueGradation(2, "色相グラデーション（左斜め）"),
    HueGradation(3, "色相グラデーション（同心円）"),
    HueGradation(4, "色相グラデーション（回転）"),
    HueGradation(5, "色相グラデーション（右斜め）"),
    HueGradation(6, "色相グラデーション（正六角形回転）"),
    // Resize and clean reduction (templates 193, 196): one form each, no sliders.
    {193, 0, true, "拡大・縮小", {}},
    {196, 0, true, "綺麗に縮小", {}, {}, {}, {1063, 1064, 1221}},
    // Roll (template 198): the whole picture in 1064; the background colour group
    // stays hidden.
    {198, 1, true, "ロール（水平）",
     {{1066, -100, 100, 0, true, 0, "", 1055, "0", "100"}, {1067, 0, 360, 0, true, 0, "", 1056, "0", "360"}},
     {}, {1206, 1048, 1059}, {1064}},
    {198, 2, true, "ロール（垂直）",
     {{1066, -100, 100, 0, true, 0, "", 1055, "0", "100"}, {1067, 0, 360, 0, true, 0, "", 1056, "0", "360"}},
     {}, {1206, 1048, 1059}, {1064}},
    {190, 7, false, "色相グラデーション",
     {{1066, 0, 100, 0, true, 1069, "基準色相", 1055, "0", "100"},
      {1067, 0, 100, 0, true, 1070, "間隔", 1056, "0", "100"},
      {1068, 0, 100, 0, true, 1211, "一辺の長さ", 1057, "0", "100"}}},
};

const ModeShown* Expected(int templateId, int mode) {
    for (const ModeShown& m : kShown)
        if (m.templateId == templateId && m.mode == mode) return &m;
    return nullptr;
}

// A profile of the walk's own, empty, so that profile starts are their defaults.
struct EmptyProfile {
    QTemporaryDir dir;
    EmptyProfile() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path()); }
};

std::unique_ptr<ZOvUrize> Photo() {
    auto im = std::make_unique<ZOvUrize>(64, 48, 0, 0, 0);
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    im->currentPixels = new uint8_t[im->BufferSize()]();
    for (size_t i = 0; i < im->BufferSize(); ++i) im->currentPixels[i] = static_cast<uint8_t>(i * 7);
    return im;
}

// Opens the dialog through the factory in `expected`'s mode and compares what it shows.
void ExpectShows(const ModeShown& expected, ZOvUrize* photo) {
    SCOPED_TRACE("template " + std::to_string(expected.templateId) + " mode " + std::to_string(expected.mode));
    std::unique_ptr<ParameterDialog> dlg = CreateParameterDialog(expected.templateId, photo);
    ASSERT_NE(dlg, nullptr);
    dlg->Mode = expected.mode;
    dlg->EnsureInitialized();
    EXPECT_EQ(dlg->TemplateId(), expected.templateId);
    EXPECT_STREQ(dlg->metaObject()->className(), FindParameterDialog(expected.templateId)->className);
    EXPECT_EQ(dlg->windowTitle(), U(expected.caption));
    EXPECT_EQ(dlg->AppliedMode() != nullptr, expected.registered);
    EXPECT_EQ(dlg->PreviewX, 0);
    EXPECT_EQ(dlg->PreviewY, 0);
    for (const SliderShown& s : expected.sliders) {
        SCOPED_TRACE("slider " + std::to_string(s.slider));
        auto* slider = dlg->control<QSlider>(s.slider);
        auto* label = s.label ? dlg->control<QLabel>(s.label) : nullptr;
        auto* edit = dlg->control<QLineEdit>(s.edit);
        ASSERT_TRUE(slider && edit && (label || !s.label));
        EXPECT_EQ(slider->minimum(), s.low);
        EXPECT_EQ(slider->maximum(), s.high);
        EXPECT_EQ(slider->value(), s.start);
        for (QWidget* w : {static_cast<QWidget*>(slider), static_cast<QWidget*>(label), static_cast<QWidget*>(edit)})
            if (w) {
                EXPECT_EQ(!w->isHidden(), s.visible) << w->objectName().toStdString();
            }
        if (s.visible && label) {
            EXPECT_EQ(label->text(), U(s.labelText));
        }
        EXPECT_EQ(edit->text(), U(s.startEcho));
        slider->setValue(s.high);
        EXPECT_EQ(edit->text(), U(s.highEcho));
    }
    for (const auto& [id, checked] : expected.radios) {
        auto* radio = dlg->control<QRadioButton>(id);
        ASSERT_NE(radio, nullptr) << id;
        EXPECT_EQ(radio->isChecked(), checked) << id;
    }
    for (int id : expected.hidden) {
        ASSERT_NE(dlg->item(id), nullptr) << id;
        EXPECT_TRUE(dlg->item(id)->isHidden()) << id;
    }
    for (int id : expected.shown) {
        ASSERT_NE(dlg->item(id), nullptr) << id;
        EXPECT_FALSE(dlg->item(id)->isHidden()) << id;
    }
    if (!expected.keys.empty()) {
        ASSERT_NE(dlg->AppliedMode(), nullptr);
        const std::vector<ProfileKey>& keys = dlg->AppliedMode()->profileKeys;
        ASSERT_EQ(keys.size(), expected.keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_STREQ(keys[i].section, expected.keys[i].section) << i;
            EXPECT_STREQ(keys[i].key, expected.keys[i].key) << i;
            EXPECT_EQ(keys[i].fallback, expected.keys[i].fallback) << i;
        }
    }
}

TEST(DialogModes, EveryRegisteredModeShowsWhatItsDialogDescribes) {
    EmptyProfile profile;
    auto photo = Photo();
    ASSERT_FALSE(ParameterDialogs().empty());
    for (const ParameterDialogEntry& entry : ParameterDialogs()) {
        EXPECT_EQ(entry.dialogTemplate().id, entry.templateId);
        const DialogModes& modes = entry.table().modes;
        ASSERT_FALSE(modes.modes.empty()) << entry.templateId;
        for (const ModeRow& row : modes.modes) {
            const ModeShown* expected = Expected(entry.templateId, row.mode);
            ASSERT_NE(expected, nullptr) << "template " << entry.templateId << " mode " << row.mode
                                         << " has no expectation";
            EXPECT_TRUE(expected->registered);
            ExpectShows(*expected, photo.get());
        }
    }
}

TEST(DialogModes, EveryDescribedModeIsRegisteredAndOthersKeepTheTemplate) {
    EmptyProfile profile;
    auto photo = Photo();
    for (const ModeShown& expected : kShown) {
        const ParameterDialogEntry* entry = FindParameterDialog(expected.templateId);
        ASSERT_NE(entry, nullptr) << expected.templateId;
        const DialogModes& modes = entry->table().modes;
        const bool listed = std::any_of(modes.modes.begin(), modes.modes.end(),
                                        [&](const ModeRow& r) { return r.mode == expected.mode; });
        EXPECT_EQ(listed || modes.single, expected.registered)
            << "template " << expected.templateId << " mode " << expected.mode;
        ExpectShows(expected, photo.get());
    }
    EXPECT_EQ(CreateParameterDialog(1), nullptr);
    EXPECT_EQ(FindParameterDialog(1), nullptr);
}

}  // namespace
