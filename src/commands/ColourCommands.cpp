// Colour correction commands: the editor menu's "色補正" popup and the hidden layer
// commands of compositing mode.
#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

// These are the dialog template ids the rows ask through. Several rows share one template and tell
// it apart by their mode; for example, the colour-adjust template serves modes 1 to 5.
constexpr int kColorAdjustDlg = 136;
constexpr int kHistogramDlg = 141;
constexpr int kToneDlg = 143;
constexpr int kTwoColorDlg = 187;
constexpr int kSingleHueFilterDlg = 188;
// The gradation template serves seven rows: the six made by Hue, with modes 0 to 5, and the
// hexagon row with mode 6.
constexpr int kHueGradationDlg = 190;

// Slider values go to the members as signed 16-bit values or bytes, as the members
// take them; every value a slider gives fits.
short S(int v) { return static_cast<short>(v); }
// ColorAverage's three values pass through here.
uint8_t B(int v) { return static_cast<uint8_t>(v); }

// The hidden layer commands: no menu item, no caption, no progress range; the call
// handles the layers.
EditorCommand Hidden(EditorCommand c) {
    // Hidden rows carry no menu path, so they never reach the editor menu. Their Direct and
    // ScratchReduced forms get no enabling rule when commands are registered. Repaint is cleared
    // only for the Direct form, so the scratch-reduced rows keep theirs.
    c.progressRows = 0;
    c.pipeline = Pipeline::None;
    if (c.form == CommandForm::Direct) c.repaint = Repaint::None;
    return c;
}

// A hue gradation row: the interval times `factor` as the step, the base hue.
EditorCommand Hue(int id, const char* item, int mode, const char* effect, void (ZOvUrize::*gradate)(int, int),
                  int factor = 1) {
    // Example: the item "水平" gives the menu path "フィルタ|色相グラデーション|水平" and the caption
    // "色相グラデーション（水平）". The member pointer and the factor are captured by value, so the row holds
    // no reference into this call.
    return {.id = id,
            .menuPath = std::string("フィルタ|色相グラデーション|") + item,
            .caption = std::string("色相グラデーション（") + item + "）",
            .form = CommandForm::Guarded,
            .dialog = kHueGradationDlg,
            .mode = mode,
            .effect = effect,
            .call = [gradate, factor](ZOvUrize& im, const HueGradationValues& v) {
                (im.*gradate)(Scaled(v.interval, factor), v.baseHue);
            }};
}

}  // namespace

std::vector<EditorCommand> ColourCommands() {
    using F = CommandForm;
    using V = DialogValues;
    using Adjust = ColorAdjustValues;
    // Within a popup, items appear in this table's order. EditorMenu creates the popups in the
    // order their first row appears, and a row with an empty menu path is left out of the menu.
    return {
        {.id = 32803, .menuPath = "色補正|色相・彩度", .caption = "色相・彩度", .form = F::Guarded,
         .dialog = kColorAdjustDlg, .mode = 3, .effect = "ChangeHSB",
         .call = [](ZOvUrize& im, const Adjust& v) { im.ChangeHSB(S(v.value1), S(v.value2), S(v.value3)); }},
        {.id = 32805, .menuPath = "色補正|カラーバランス", .caption = "カラーバランス", .form = F::Guarded,
         .dialog = kColorAdjustDlg, .mode = 1, .effect = "ChangeRGB",
         .call = [](ZOvUrize& im, const Adjust& v) { im.ChangeRGB(S(v.value1), S(v.value2), S(v.value3)); }},
        Hidden({.id = 32806, .form = F::ScratchReduced, .dialog = kColorAdjustDlg, .mode = 2, .effect = "ChangeCMY",
                .call = [](ZOvUrize& im, const Adjust& v) { im.ChangeCMY(S(v.value1), S(v.value2), S(v.value3)); }}),
        Hidden({.id = 32808, .form = F::ScratchReduced, .dialog = kColorAdjustDlg, .mode = 4, .effect = "ColorAverage",
                .call = [](ZOvUrize& im, const Adjust& v) { im.ColorAverage(B(v.value1), B(v.value2), B(v.value3)); }}),
        {.id = 32830, .menuPath = "色補正|ヒストグラム補正", .caption = "ヒストグラム補正", .form = F::Open,
         .dialog = kHistogramDlg, .effect = "ChangeLevel",
         .call =
             [](ZOvUrize& im, const HistogramValues& v) {
                 // The output range is fixed at 0..255. The dialog's min and max give the input
                 // range, and its channel picks what is corrected, so the values are stretched
                 // onto the full range.
                 im.ChangeLevel(0.0f, 255.0f, static_cast<float>(v.min), static_cast<float>(v.max), v.channel);
             }},
        {.id = 32831, .menuPath = "色補正|ガンマ補正", .caption = "ガンマ補正", .form = F::Guarded,
         .dialog = kColorAdjustDlg, .mode = 5, .effect = "ChangeGamma",
         .call = [](ZOvUrize& im, const Adjust& v) { im.ChangeGamma(v.value1 * 0.1, v.value2 * 0.1, v.value3 * 0.1); }},
        {.id = 32832, .menuPath = "色補正|反転", .caption = "反転", .form = F::Guarded, .effect = "InvertColors",
         .call = [](ZOvUrize& im, const V&) { im.InvertColors(); }},
        {.id = 32833, .menuPath = "色補正|グレースケール", .caption = "グレースケール", .form = F::Guarded,
         .effect = "ConvertToGray", .call = [](ZOvUrize& im, const V&) { im.ConvertToGray(); }},
        // The input range v..255 - v stretched onto 0..255.
        {.id = 32834, .menuPath = "色補正|コントラスト", .caption = "コントラスト", .form = F::Open, .dialog = kToneDlg,
         .mode = 1, .effect = "ChangeLevel",
         .call =
             [](ZOvUrize& im, const ToneValues& v) {
                 // Example: a value of 20 stretches the inputs 20..235 onto 0..255, on channel 0.
                 // A value of 0 leaves the range unchanged.
                 const float f = static_cast<float>(v.value);
                 im.ChangeLevel(0.0f, 255.0f, f, 255.0f - f, 0);
             }},
        {.id = 32835, .menuPath = "色補正|明るさ", .caption = "明るさ", .form = F::Open, .dialog = kToneDlg, .mode = 2,
         .effect = "ChangeBrightness",
         .call = [](ZOvUrize& im, const ToneValues& v) { im.ChangeBrightness(S(v.value)); }},
        {.id = 32836, .menuPath = "色補正|ポスタリゼーション", .caption = "ポスタリゼーション", .form = F::Open,
         .dialog = kToneDlg, .mode = 3, .effect = "PosterizeColors",
         .call = [](ZOvUrize& im, const ToneValues& v) { im.PosterizeColors(v.value); }},
        {.id = 32837, .menuPath = "色補正|二階調", .caption = "二階調", .form = F::Open, .dialog = kToneDlg, .mode = 4,
         .effect = "ConvertToTwoTone", .call = [](ZOvUrize& im, const ToneValues& v) { im.ConvertToTwoTone(v.value); }},
        Hidden({.id = 32857, .form = F::Direct, .effect = "LightenOver",
                .call = [](ZOvUrize& im, const V&) { im.LightenOver(); }}),
        // The first colour's bytes, then the second's.
        {.id = 32972, .menuPath = "フィルタ|カラーフィルタ|２色指定", .caption = "カラーフィルタ（２色指定）",
         .form = F::Open, .dialog = kTwoColorDlg, .mode = 1, .effect = "TintTwoColors",
         .call =
             [](ZOvUrize& im, const TwoColorValues& v) {
                 // 0x00BBGGRR: red in the low byte.
                 const auto byte = [](uint32_t c, int shift) { return static_cast<uint8_t>(c >> shift); };
                 // Example: 0x00112233 gives red 0x33, green 0x22 and blue 0x11. The cast to
                 // uint8_t keeps only the low byte after each shift.
                 im.TintTwoColors(byte(v.color1, 0), byte(v.color1, 8), byte(v.color1, 16), byte(v.color2, 0),
                                  byte(v.color2, 8), byte(v.color2, 16));
             }},
        {.id = 32981, .menuPath = "フィルタ|カラーフィルタ|単一色相", .caption = "カラーフィルタ（単一色相）",
         .form = F::Open, .dialog = kSingleHueFilterDlg, .effect = "TintSingleHue",
         .call = [](ZOvUrize& im, const SingleHueFilterValues& v) { im.TintSingleHue(S(v.hue)); }},
        // The rotation and the hexagons take five times the interval, the hexagons also
        // the side.
        Hue(32982, "水平", 0, "GradateHueHorizontal", &ZOvUrize::GradateHueHorizontal),
        Hue(32983, "垂直", 1, "GradateHueVertical", &ZOvUrize::GradateHueVertical),
        Hue(32984, "左斜め", 2, "GradateHueLeftDiagonal", &ZOvUrize::GradateHueLeftDiagonal),
        Hue(32985, "同心円", 3, "GradateHueConcentric", &ZOvUrize::GradateHueConcentric),
        Hue(32986, "回転", 4, "GradateHueRotation", &ZOvUrize::GradateHueRotation, 5),
        Hue(32987, "右斜め", 5, "GradateHueRightDiagonal", &ZOvUrize::GradateHueRightDiagonal),
        {.id = 32988, .menuPath = "フィルタ|色相グラデーション|正六角形回転", .caption = "色相グラデーション（正六角形回転）",
         .form = F::Guarded, .dialog = kHueGradationDlg, .mode = 6, .effect = "GradateHueHexagons",
         .call =
             [](ZOvUrize& im, const HueGradationValues& v) {
                 // Only the interval is scaled. The side length goes to the member as the dialog
                 // gives it, and the base hue is passed unchanged.
                 im.GradateHueHexagons(v.sideLength, Scaled(v.interval, 5), v.baseHue);
             }},
        // Last, so that the editor menu's "編集" popup comes after "色補正" and "フィルタ".
        {.id = 32807, .menuPath = "編集|塗りつぶし ", .caption = "塗りつぶし", .form = F::Guarded,
         .dialog = kDocumentFillDialog, .effect = "FillColor",
         .call =
             [](ZOvUrize& im, const ColourValues& v) {
                 // 0x00BBGGRR: red in the low byte.
                 const auto byte = [&v](int shift) { return static_cast<int>((v.color >> shift) & 0xFF); };
                 // Masking with 0xFF keeps each channel in 0..255 before it is passed as an int.
                 // For example, 0x00FF8000 fills with red 0, green 0x80 and blue 0xFF.
                 im.FillColor(byte(0), byte(8), byte(16));
             }},
    };
}
