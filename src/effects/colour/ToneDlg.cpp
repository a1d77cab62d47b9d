/*
 * Builds the tone dialog's mode table, its control template and its preview rule. The table names
 * one slider with its edit and label, and gives each of the four modes a range and a start.
 * DoDataExchange ties that slider to Value. CapturePreview copies the mode and the slider position
 * into the rule, so a preview drawn later still uses the values from when it was captured.
 */
#include "effects/colour/ToneDlg.h"

#include "effects/colour/Previews.h"

namespace {

constexpr int kSlider = 1066;
constexpr int kEdit = 1055;
constexpr int kLabel = 1190;

}  // namespace

// Built on the first call, and the same object is returned after that; posterisation runs 2 to 10
// starting at 4, two-level 0 to 255 starting at 128.
const DialogTable& ToneTable() {
    static const DialogTable table{
        .modes = {
            .sliders = {{kSlider, kEdit, kLabel}},
            .modes = {
                {1, "コントラスト", {{kSlider, -100, 100, 0, ""}}},
                {2, "明るさ", {{kSlider, -100, 100, 0, ""}}},
                {3, "ポスタリゼーション", {{kSlider, 2, 10, 4, "階調数"}}},
                {4, "二階調", {{kSlider, 0, 255, 128, "閾値"}}},
            },
        },
    };
    return table;
}

const DialogTemplate& ToneTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        143, "W", 330, 186,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 170, 153, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 187, 7, 136, 114, BlackFrame),
            DialogControl(ControlKind::Text, kLabel, "", 187, 128, 60, 10),
            DialogControl(ControlKind::Slider, kSlider, "", 185, 140, 100, 20, TicksBoth),
            DialogControl(ControlKind::Edit, kEdit, "", 289, 143, 34, 13, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 187, 166, 65, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 258, 166, 65, 14),
        });
    return t;
}

CToneDlg::CToneDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(ToneTemplate(), ToneTable(), image, parent) {}

void CToneDlg::DoDataExchange(DataExchange& dx) { dx.Slider(kSlider, Value); }

PreviewRule CToneDlg::CapturePreview() {
    // Both are copied by value into the lambda, so later slider moves do not change a preview that
    // is already pending.
    const int mode = Mode, v = SliderPos(kSlider);
    return {[mode, v](ImageView region, RowProgress) { colour::PreviewTone(region, mode, v); }};
}
