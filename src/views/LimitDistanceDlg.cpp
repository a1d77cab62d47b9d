/*
 * Builds the line-click sensitivity dialog from a static control template. The constructor sets
 * the slider's range and echoes its value, with a pixel suffix, into the read-only edit. Data
 * exchange moves Distance in and out.
 */
#include "views/LimitDistanceDlg.h"

#include <QSlider>

const DialogTemplate& LimitDistanceTemplate() {
    static const DialogTemplate t{
        199, "ライン上へのポイント追加の感度", 250, 94,
        {
            {ControlKind::DefPushButton, IDOK, "OK", 193, 7, 50, 14, 0},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 193, 24, 50, 14, 0},
            {ControlKind::Text, kStaticId, "ラインから何ピクセル離れたクリックに対応するか", 14, 28, 170, 8, 0},
            {ControlKind::Slider, IDC_LIMIT_SLIDER, {}, 23, 43, 107, 14, 0},
            {ControlKind::Edit, IDC_LIMIT_EDIT, {}, 144, 41, 39, 14, ReadOnly | AlignRight},
        }};
    return t;
}

CLimitDistanceDlg::CLimitDistanceDlg(QWidget* parent) : TemplateDialog(LimitDistanceTemplate(), parent) {
    // The range is set first, so that placing Distance later keeps it within these limits.
    control<QSlider>(IDC_LIMIT_SLIDER)->setRange(kMinLimitDistance, kMaxLimitDistance);
    EchoSlider(IDC_LIMIT_SLIDER, IDC_LIMIT_EDIT, "ピクセル");
}

void CLimitDistanceDlg::DoDataExchange(DataExchange& dx) { dx.Slider(IDC_LIMIT_SLIDER, Distance); }
