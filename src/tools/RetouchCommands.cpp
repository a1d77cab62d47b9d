// The retouch tools' commands: focus correction, blur, detail, skin, illustration,
// brightness, vividness and noise removal. Each recomputes the right pane from the
// whole photo, with no outline; rows of the photo tools' table.
#include "effects/filters/LinearFilters.h"
#include "image/ZOvUrize.h"
#include "resources/CommandIds.h"
#include "tools/PhotoToolTable.h"

namespace {

constexpr int kColorAdjustDialog = 136;
constexpr int kBlurDialog = 137;
constexpr int kUnsharpMaskDialog = 138;

// The history row names the slider texts as the dialog showed them on OK.
std::string EffectAndStrength(const UnsharpMaskValues& v) {
    return " ( 効果：" + v.label1 + " , 強度：" + v.label2 + " )";
}
std::string EffectOnly(const ColorAdjustValues& v) { return " ( 効果：" + v.valueText + " )"; }

PhotoToolCommand Retouch(int id, const char* caption, int dialog, int mode, const char* effect,
                         HistoryDetail detail, PhotoToolCall call) {
    return {.id = id,
            .caption = caption,
            .dialog = dialog,
            .mode = mode,
            .effect = effect,
            .call = std::move(call),
            .inOutline = false,
            .historyDetail = std::move(detail)};
}

// Skin and illustration: the median blend of the effect slider's radius.
bool Blend(PhotoToolTarget& t, const UnsharpMaskValues& v) { return t.image.MedianBlend(v.value1, double(v.value2)); }

}  // namespace

std::vector<PhotoToolCommand> RetouchToolRows() {
    PhotoToolCommand blur = Retouch(ID_RETOUCH_BLUR, "ぼかし", kBlurDialog, 4, "RetouchBlur", {},
                                    [](PhotoToolTarget& t, const BlurValues& v) {
                                        return t.image.RetouchBlur(double(v.strength));
                                    });
    blur.addsHistory = false;
    return {
        Retouch(ID_FOCUS_CORRECTION, "ピント修正", kUnsharpMaskDialog, 4, "CorrectFocus", EffectAndStrength,
                [](PhotoToolTarget& t, const UnsharpMaskValues& v) {
                    const filters::Kernel k = filters::FocusKernel(v.value1);
                    return t.image.CorrectFocus(k.cells.data(), k.size, k.divisor, v.factor);
                }),
        std::move(blur),
        Retouch(ID_RETOUCH_DETAIL, "精細", kUnsharpMaskDialog, 6, "RetouchDetail", EffectAndStrength,
                [](PhotoToolTarget& t, const UnsharpMaskValues& v) {
                    return t.image.RetouchDetail(double(v.value1), v.factor);
                }),
        Retouch(ID_RETOUCH_SKIN, "美肌", kUnsharpMaskDialog, 7, "MedianBlend", EffectAndStrength, Blend),
        Retouch(ID_RETOUCH_ILLUSTRATION, "イラスト", kUnsharpMaskDialog, 8, "MedianBlend", EffectAndStrength, Blend),
        Retouch(ID_RETOUCH_BRIGHTNESS, "明るさ", kColorAdjustDialog, 6, "AdjustHueSatBright", EffectOnly,
                [](PhotoToolTarget& t, const ColorAdjustValues& v) {
                    return t.image.AdjustHueSatBright(0, 0, short(v.value3));
                }),
        Retouch(ID_RETOUCH_VIVIDNESS, "鮮やかさ", kColorAdjustDialog, 7, "AdjustHueSatBright", EffectOnly,
                [](PhotoToolTarget& t, const ColorAdjustValues& v) {
                    return t.image.AdjustHueSatBright(0, short(v.value2), 0);
                }),
        // The strength slider runs the other way round from the threshold it sets.
        Retouch(ID_RETOUCH_NOISE_REMOVAL, "ノイズ除去", kUnsharpMaskDialog, 9, "RemoveNoiseMedian", EffectAndStrength,
                [](PhotoToolTarget& t, const UnsharpMaskValues& v) {
                    return t.image.RemoveNoiseMedian(v.value1, 256.0 - v.value2);
                }),
    };
}
