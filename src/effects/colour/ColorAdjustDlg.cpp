/*
 * Builds dialog 136 and a seven-row mode table (modes 1..7) that sets each slider's range, start
 * and caption. Modes 6 and 7 hide two of the three rows. OnInitDialog keeps ValueText tracking the
 * visible sliders. For mode 4 it also takes the channel means of the whole picture, then asks for
 * a first repaint. CapturePreview copies the three slider positions and that mean into a rule for
 * colour::PreviewColourAdjust, so the rule reads nothing of the dialog.
 */
#include "effects/colour/ColorAdjustDlg.h"

#include <QSlider>

#include "effects/colour/Previews.h"
#include "image/ZOvUrize.h"

namespace {

// Index i of these three arrays is one row: slider, label and edit.
constexpr int kSliders[3] = {1066, 1067, 1068};
constexpr int kLabels[3] = {1069, 1070, 1071};
constexpr int kEdits[3] = {1055, 1056, 1057};

}  // namespace

const DialogTable& ColorAdjustTable() {
    // Mode numbers start at 1, so a Mode of 0 matches no row. Gamma's 5..50 is echoed in tenths,
    // opening at 10, which shows 1.0.
    static const DialogTable table{
        .modes = {
            .sliders = {{1066, 1055, 1069}, {1067, 1056, 1070}, {1068, 1057, 1071}},
            .modes = {
                {1, "カラーバランス",
                 {{1066, -255, 255, 0, "シアン～赤"}, {1067, -255, 255, 0, "マゼンダ～緑"},
                  {1068, -255, 255, 0, "黄色～青"}}},
                {2, "シアン・マゼンダ・イエロー　カラー調整",
                 {{1066, -100, 100, 0, "   C"}, {1067, -100, 100, 0, "   M"}, {1068, -100, 100, 0, "   Y"}}},
                {3, "色相・彩度・輝度",
                 {{1066, -180, 180, 0, "色相"}, {1067, -255, 255, 0, "彩度"}, {1068, -255, 255, 0, "輝度"}}},
                {4, "平均色調整",
                 {{1066, 0, 255, 128, "   R"}, {1067, 0, 255, 128, "   G"}, {1068, 0, 255, 128, "   B"}}},
                {5, "ガンマ補正",
                 {{1066, 5, 50, 10, "   R", EchoStyle::Tenths},
                  {1067, 5, 50, 10, "   G", EchoStyle::Tenths},
                  {1068, 5, 50, 10, "   B", EchoStyle::Tenths}}},
                // The retouch tools' one-slider adjustments; the other rows keep a
                // range but are hidden.
                {6, "明るさ", {{1066, -180, 180, 0}, {1067, -255, 255, 0}, {1068, -50, 50, 0, "効果"}},
                 {1069, 1066, 1055, 1070, 1067, 1056}},
                {7, "鮮やかさ", {{1066, -180, 180, 0}, {1067, -25, 25, 0, "効果"}, {1068, -25, 25, 0}},
                 {1069, 1066, 1055, 1071, 1068, 1057}},
            },
        },
    };
    return table;
}

const DialogTemplate& ColorAdjustTemplate() {
    static const DialogTemplate t = [] {
        // The large thumbnail sits on the left and the preview pane with OK and Cancel on the
        // right; the slider rows are appended below.
        DialogTemplate d = ParameterTemplate(136, "ﾀﾞｲｱﾛｸﾞ", 295, 249, {
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 7, 7, 166, 154, BlackFrame),
            DialogControl(ControlKind::Picture, kPreviewControl, "", 190, 7, 90, 99, BlackFrame),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 190, 124, 90, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 190, 144, 90, 14),
        });
        for (int row = 0; row < 3; ++row) {
            // Rows fall at y = 172, 196 and 220, inside the template's height of 249.
            const int y = 172 + 24 * row;
            d.controls.push_back(DialogControl(ControlKind::Text, kLabels[row], "", 7, y + 4, 60, 10, AlignCenter));
            d.controls.push_back(DialogControl(ControlKind::Slider, kSliders[row], "", 70, y, 170, 20, TicksBoth));
            d.controls.push_back(
                DialogControl(ControlKind::Edit, kEdits[row], "", 246, y + 3, 34, 13, ReadOnly | Border));
        }
        return d;
    }();
    return t;
}

CColorAdjustDlg::CColorAdjustDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(ColorAdjustTemplate(), ColorAdjustTable(), image, parent) {}

void CColorAdjustDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kSliders[0], Value1);
    dx.Slider(kSliders[1], Value2);
    dx.Slider(kSliders[2], Value3);
}

bool CColorAdjustDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // Hidden sliders never paint, so only a visible one leaves its text.
    for (int id : kSliders) {
        auto* slider = control<QSlider>(id);
        // valueChanged fires for programmatic changes too, so any move of a visible slider
        // rewrites ValueText. With three visible rows the last one moved wins.
        connect(slider, &QSlider::valueChanged, this, [this, slider](int v) {
            if (!slider->isHidden()) ValueText = QString::number(v);
        });
        // At opening, the last visible slider in id order sets ValueText: 1068 in modes 1..6, 1067
        // in mode 7.
        if (!slider->isHidden()) ValueText = QString::number(slider->value());
    }
    if (Mode == 4) {
        // The mean of the full-size picture the average-colour effect will read: the
        // command copies the current buffer to the base just before it runs.
        ZOvUrize* im = Image();
        if (im) {
            // Brought up to date before reading, so the mean reflects the picture the command will
            // process. The base is used when there is no current buffer.
            im->RecompositeIfChanged();
            const uint8_t* pixels = im->currentPixels ? im->currentPixels : im->basePixels;
            photoMean_ = colour::ChannelMeans({pixels, im->width, im->height, im->Stride(), true});
        }
    }
    // Requested after the mean is set, so the first preview of mode 4 already uses it.
    RequestRepaint();
    return true;
}

PreviewRule CColorAdjustDlg::CapturePreview() {
    const int mode = Mode;
    const int v1 = SliderPos(kSliders[0]), v2 = SliderPos(kSliders[1]), v3 = SliderPos(kSliders[2]);
    // Copied into the rule with the slider values. Progress is ignored, one pass is counted, and
    // the rule is not tied to the window thread.
    const auto mean = photoMean_;
    return {[mode, v1, v2, v3, mean](ImageView region, RowProgress) {
        colour::PreviewColourAdjust(region, mode, v1, v2, v3, mean);
    }};
}
