/*
 * Sets up the shift shake's dialog, which has two sliders, each echoed in a read-only edit. At
 * start-up each slider's range and starting value are taken from the photo's width or height. On
 * OK, DoDataExchange copies the slider positions into ShiftX and ShiftY.
 */
#include "effects/filters/ShiftShakeDlg.h"

#include <QSlider>

#include "image/ZOvUrize.h"

namespace {

constexpr int kSliderX = 1066;
constexpr int kSliderY = 1067;
constexpr int kEditX = 1055;
constexpr int kEditY = 1056;

// Half the side either way, from a tenth of it.
void RangeBySide(QSlider* slider, int side) {
    // A slider the template did not produce is left alone.
    if (!slider) return;
    // Integer halves, for example: width 1000 gives -500..500 starting at 100, width 7 gives -3..3
    // starting at 0.
    slider->setRange(-(side / 2), side / 2);
    slider->setValue(side / 10);
}

}  // namespace

const DialogTable& ShiftShakeTable() {
    // The ranges depend on the photo, so the one row sets only the caption.
    static const DialogTable table{
        .modes = {.sliders = {{kSliderX, kEditX, 0}, {kSliderY, kEditY, 0}}, .modes = {{0, "ぶれ"}}, .single = true},
    };
    return table;
}

const DialogTemplate& ShiftShakeTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        146, "ぶれ", 199, 98,
        {
            DialogControl(ControlKind::GroupBox, kStaticId, "ずらし量", 7, 7, 185, 62),
            DialogControl(ControlKind::Text, kStaticId, "左", 15, 24, 10, 8),
            DialogControl(ControlKind::Slider, kSliderX, "", 27, 21, 112, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Text, kStaticId, "右", 141, 24, 10, 8),
            DialogControl(ControlKind::Edit, kEditX, "", 155, 21, 30, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "上", 15, 47, 10, 8),
            DialogControl(ControlKind::Slider, kSliderY, "", 27, 44, 112, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Text, kStaticId, "下", 141, 47, 10, 8),
            DialogControl(ControlKind::Edit, kEditY, "", 155, 44, 30, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 88, 77, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 142, 77, 50, 14),
        });
    return t;
}

CShiftShakeDlg::CShiftShakeDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(ShiftShakeTemplate(), ShiftShakeTable(), image, parent) {}

bool CShiftShakeDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    const ZOvUrize* photo = Image();
    // Without a photo both sides count as 0, so each slider collapses to 0..0 at 0.
    RangeBySide(control<QSlider>(kSliderX), photo ? photo->width : 0);
    RangeBySide(control<QSlider>(kSliderY), photo ? photo->height : 0);
    return true;
}

void CShiftShakeDlg::DoDataExchange(DataExchange& dx) {
    // Slider 1066 holds the horizontal shift and 1067 the vertical; both are written back only
    // through this exchange.
    dx.Slider(kSliderX, ShiftX);
    dx.Slider(kSliderY, ShiftY);
}
