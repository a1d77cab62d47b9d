// Colour correction commands: the editor menu's "色補正" popup and the hidden layer
// commands of compositing mode.
#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kColorAdjustDlg = 136;
constexpr int kHistogramDlg = 141;
constexpr int kToneDlg = 143;

// Slider values go to the members as signed 16-bit values or bytes, as the members
// take them; every value a slider gives fits.
short S(int v) { return static_cast<short>(v); }
uint8_t B(int v) { return static_cast<uint8_t>(v); }

EditorCommand Row(int id, const char* menuPath, const char* caption, CommandForm form, int dialog, int mode,
                  const char* effect, EffectCall call) {
    EditorCommand c;
    c.id = id;
    c.menuPath = menuPath;
    c.caption = caption;
    c.form = form;
    c.dialog = dialog;
    c.mode = mode;
    c.effect = effect;
    c.call = std::move(call);
    return c;
}

// The hidden layer commands: no menu item, no caption, no progress range.
EditorCommand Hidden(int id, CommandForm form, int dialog, int mode, const char* effect, EffectCall call) {
    EditorCommand c = Row(id, "", "", form, dialog, mode, effect, std::move(call));
    c.progressRows = 0;
    c.pipeline = Pipeline::None;
    if (form == CommandForm::Direct) c.repaint = Repaint::None;
    return c;
}

}  // namespace

std::vector<EditorCommand> ColourCommands() {
    using F = CommandForm;
    using V = DialogValues;
    return {
        Row(32803, "色補正|色相・彩度", "色相・彩度", F::Guarded, kColorAdjustDlg, 3, "ChangeHSB",
            [](ZOvUrize& im, const V& v) { im.ChangeHSB(S(v.value1), S(v.value2), S(v.value3)); }),
        Row(32805, "色補正|カラーバランス", "カラーバランス", F::Guarded, kColorAdjustDlg, 1, "ChangeRGB",
            [](ZOvUrize& im, const V& v) { im.ChangeRGB(S(v.value1), S(v.value2), S(v.value3)); }),
        Hidden(32806, F::ScratchReduced, kColorAdjustDlg, 2, "ChangeCMY",
               [](ZOvUrize& im, const V& v) { im.ChangeCMY(S(v.value1), S(v.value2), S(v.value3)); }),
        Hidden(32808, F::ScratchReduced, kColorAdjustDlg, 4, "ColorAverage",
               [](ZOvUrize& im, const V& v) { im.ColorAverage(B(v.value1), B(v.value2), B(v.value3)); }),
        Row(32830, "色補正|ヒストグラム補正", "ヒストグラム補正", F::Open, kHistogramDlg, 0, "ChangeLevel",
            [](ZOvUrize& im, const V& v) {
                im.ChangeLevel(0.0f, 255.0f, static_cast<float>(v.value1), static_cast<float>(v.value2), v.channel);
            }),
        Row(32831, "色補正|ガンマ補正", "ガンマ補正", F::Guarded, kColorAdjustDlg, 5, "ChangeGamma",
            [](ZOvUrize& im, const V& v) { im.ChangeGamma(v.value1 * 0.1, v.value2 * 0.1, v.value3 * 0.1); }),
        Row(32832, "色補正|反転", "反転", F::Guarded, 0, 0, "InvertColors",
            [](ZOvUrize& im, const V&) { im.InvertColors(); }),
        Row(32833, "色補正|グレースケール", "グレースケール", F::Guarded, 0, 0, "ConvertToGray",
            [](ZOvUrize& im, const V&) { im.ConvertToGray(); }),
        // The input range v..255 - v stretched onto 0..255.
        Row(32834, "色補正|コントラスト", "コントラスト", F::Open, kToneDlg, 1, "ChangeLevel",
            [](ZOvUrize& im, const V& v) {
                const float f = static_cast<float>(v.value1);
                im.ChangeLevel(0.0f, 255.0f, f, 255.0f - f, 0);
            }),
        Row(32835, "色補正|明るさ", "明るさ", F::Open, kToneDlg, 2, "ChangeBrightness",
            [](ZOvUrize& im, const V& v) { im.ChangeBrightness(S(v.value1)); }),
        Row(32836, "色補正|ポスタリゼーション", "ポスタリゼーション", F::Open, kToneDlg, 3, "PosterizeColors",
            [](ZOvUrize& im, const V& v) { im.PosterizeColors(v.value1); }),
        Row(32837, "色補正|二階調", "二階調", F::Open, kToneDlg, 4, "ConvertToTwoTone",
            [](ZOvUrize& im, const V& v) { im.ConvertToTwoTone(v.value1); }),
        Hidden(32857, F::Direct, 0, 0, "LightenOver", [](ZOvUrize& im, const V&) { im.LightenOver(); }),
    };
}
