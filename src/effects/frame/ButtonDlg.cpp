/*
 * Sets up the button-bevel dialog: one form with a band height and left-right and top-bottom
 * brightnesses, previewing the whole picture in a pane fitted to the photo. The table fixes the
 * brightnesses at -255..255 starting from 128, and OnInitDialog sizes the height range from the
 * photo. CapturePreview scales the height to the pane and runs frame::AddButtonBevel on a copy of
 * it. DoDataExchange stores the three positions on OK.
 */
#include "effects/frame/ButtonDlg.h"

#include <QSlider>
#include <algorithm>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/frame/FrameKernels.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kHeightSlider = 1066;
constexpr int kLeftRightSlider = 1067;
constexpr int kTopBottomSlider = 1068;

}  // namespace

// The single mode row starts only the two brightnesses and leaves the height slider to
// OnInitDialog.
const DialogTable& ButtonTable() {
    // The band height's range depends on the photo: OnInitDialog sets it.
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kHeightSlider, 1055, 0}, {kLeftRightSlider, 1056, 0}, {kTopBottomSlider, 1057, 0}},
                .modes = {{0, nullptr, {{kLeftRightSlider, -255, 255, 128}, {kTopBottomSlider, -255, 255, 128}}}},
                .single = true,
            },
        .layout = PreviewLayout::WholePicture,
    };
    return table;
}

const DialogTemplate& ButtonTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        180, "ボタン", 335, 190,
        {
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 7, 7, 180, 176, BlackFrame),
            DialogControl(ControlKind::Text, kStaticId, "ボタンの高さ", 196, 12, 60, 8),
            DialogControl(ControlKind::Slider, kHeightSlider, "", 196, 22, 100, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1055, "", 298, 22, 30, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "左右の明るさ", 196, 48, 60, 8),
            DialogControl(ControlKind::Slider, kLeftRightSlider, "", 196, 58, 100, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1056, "", 298, 58, 30, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "上下の明るさ", 196, 84, 60, 8),
            DialogControl(ControlKind::Slider, kTopBottomSlider, "", 196, 94, 100, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1057, "", 298, 94, 30, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 224, 169, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 278, 169, 50, 14),
        });
    return t;
}

CButtonDlg::CButtonDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(ButtonTemplate(), ButtonTable(), image, parent) {}

bool CButtonDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // Pixels, not dialog units: the pane is placed after the template is laid out.
    FitPaneToPicture(QPoint(15, 15));
    if (const ZOvUrize* im = Image())
        if (auto* height = control<QSlider>(kHeightSlider)) {
            // Worked example: a 1200 x 800 photo gives m = 800, a range of 0..400 and a start of
            // 40; without an image the height slider is left untouched.
            const int m = std::min(im->width, im->height);
            height->setRange(0, m / 2);
            height->setValue(m / 20);
        }
    return true;
}

void CButtonDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kHeightSlider, Height);
    dx.Slider(kLeftRightSlider, LeftRight);
    dx.Slider(kTopBottomSlider, TopBottom);
}

PreviewRule CButtonDlg::CapturePreview() {
    // The band is as many pane pixels as the photo's band at the pane's scale.
    const int h = static_cast<int>(static_cast<float>(SliderPos(kHeightSlider)) * ThumbnailScale());
    // The brightnesses go to the kernel unscaled, and AddButtonBevel clamps them to -255..255. For
    // the height, slider 40 at a pane scale of 0.25 gives h = 10, truncated toward zero.
    const int a = SliderPos(kLeftRightSlider);
    const int b = SliderPos(kTopBottomSlider);
    return {[=](ImageView pane, RowProgress) {
        if (pane.IsEmpty()) return;
        // The bevel is drawn from a copy of the pane because the kernel reads one view and writes
        // another.
        const std::vector<uint8_t> copy = previews::Copy(pane);
        frame::AddButtonBevel(previews::ViewOf(copy, pane), pane, h, a, b);
    }};
}
