#include "effects/colour/ColorAdjustDlg.h"

#include <QLabel>
#include <QSlider>

#include "effects/colour/Previews.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kSliders[3] = {1066, 1067, 1068};
constexpr int kLabels[3] = {1069, 1070, 1071};
constexpr int kEdits[3] = {1055, 1056, 1057};

struct SliderRow {
    int low, high;
    const char* label;  // nullptr: the row is hidden
};

struct AdjustMode {
    const char* caption;
    SliderRow rows[3];
    int start;
};

const AdjustMode kModes[] = {
    {"カラーバランス",
     {{-255, 255, "シアン～赤"}, {-255, 255, "マゼンダ～緑"}, {-255, 255, "黄色～青"}}, 0},
    {"シアン・マゼンダ・イエロー　カラー調整",
     {{-100, 100, "   C"}, {-100, 100, "   M"}, {-100, 100, "   Y"}}, 0},
    {"色相・彩度・輝度", {{-180, 180, "色相"}, {-255, 255, "彩度"}, {-255, 255, "輝度"}}, 0},
    {"平均色調整", {{0, 255, "   R"}, {0, 255, "   G"}, {0, 255, "   B"}}, 128},
    {"ガンマ補正", {{5, 50, "   R"}, {5, 50, "   G"}, {5, 50, "   B"}}, 10},
    {"明るさ", {{-180, 180, nullptr}, {-255, 255, nullptr}, {-50, 50, "効果"}}, 0},
    {"鮮やかさ", {{-180, 180, nullptr}, {-25, 25, "効果"}, {-25, 25, nullptr}}, 0},
};

// Gamma positions are tenths: 5 shows as 0.5, 25 as 2.5.
QString Tenths(int v) {
    const QString digits = QString::number(v);
    return v < 10 ? QStringLiteral("0.") + digits : digits.left(1) + QStringLiteral(".") + digits.mid(1);
}


}  // namespace

const DialogTemplate& ColorAdjustTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d = ParameterTemplate(136, "ﾀﾞｲｱﾛｸﾞ", 295, 249, {
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 7, 7, 166, 154, BlackFrame),
            DialogControl(ControlKind::Picture, kPreviewControl, "", 190, 7, 90, 99, BlackFrame),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 190, 124, 90, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 190, 144, 90, 14),
        });
        for (int row = 0; row < 3; ++row) {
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
    : ParameterDialog(ColorAdjustTemplate(), image, parent) {}

void CColorAdjustDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kSliders[0], Value1);
    dx.Slider(kSliders[1], Value2);
    dx.Slider(kSliders[2], Value3);
}

bool CColorAdjustDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    const bool known = Mode >= 1 && Mode <= static_cast<int>(std::size(kModes));
    for (int row = 0; row < 3; ++row) {
        auto* slider = control<QSlider>(kSliders[row]);
        if (known) {
            const AdjustMode& m = kModes[Mode - 1];
            const SliderRow& r = m.rows[row];
            slider->setRange(r.low, r.high);
            slider->setValue(m.start);
            if (r.label) {
                control<QLabel>(kLabels[row])->setText(QString::fromUtf8(r.label));
            } else {
                for (int id : {kLabels[row], kSliders[row], kEdits[row]}) item(id)->hide();
            }
        }
        RepaintOnRelease(kSliders[row]);
        MirrorSlider(kSliders[row], kEdits[row], Mode == 5 ? Tenths : std::function<QString(int)>());
        connect(slider, &QSlider::valueChanged, this, [this, slider](int v) {
            if (!slider->isHidden()) ValueText = QString::number(v);
        });
        if (!slider->isHidden()) ValueText = QString::number(slider->value());
    }
    if (known) setWindowTitle(QString::fromUtf8(kModes[Mode - 1].caption));
    if (Mode == 4) {
        // The mean of the full-size picture the average-colour effect will read: the
        // command copies the current buffer to the base just before it runs.
        ZOvUrize* im = Image();
        if (im) {
            im->RecompositeIfChanged();
            const uint8_t* pixels = im->currentPixels ? im->currentPixels : im->basePixels;
            photoMean_ = colour::ChannelMeans({pixels, im->width, im->height, im->Stride(), true});
        }
    }
    PreviewX = 0;
    PreviewY = 0;
    RequestRepaint();
    return true;
}

void CColorAdjustDlg::ApplyPreview(ImageView region, RowProgress) {
    colour::PreviewColourAdjust(region, Mode, SliderPos(kSliders[0]), SliderPos(kSliders[1]), SliderPos(kSliders[2]),
                                photoMean_);
}
