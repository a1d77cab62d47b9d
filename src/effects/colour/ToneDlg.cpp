#include "effects/colour/ToneDlg.h"

#include <QLabel>
#include <QSlider>

#include "effects/colour/Previews.h"

namespace {

constexpr int kSlider = 1066;
constexpr int kEdit = 1055;
constexpr int kLabel = 1190;

struct ToneMode {
    const char* caption;
    int low, high, start;
    const char* label;
};

const ToneMode kModes[] = {
    {"コントラスト", -100, 100, 0, ""},
    {"明るさ", -100, 100, 0, ""},
    {"ポスタリゼーション", 2, 10, 4, "階調数"},
    {"二階調", 0, 255, 128, "閾値"},
};


}  // namespace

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

CToneDlg::CToneDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(ToneTemplate(), image, parent) {}

void CToneDlg::DoDataExchange(DataExchange& dx) { dx.Slider(kSlider, Value); }

bool CToneDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    if (Mode >= 1 && Mode <= static_cast<int>(std::size(kModes))) {
        const ToneMode& m = kModes[Mode - 1];
        auto* slider = control<QSlider>(kSlider);
        slider->setRange(m.low, m.high);
        slider->setValue(m.start);
        setWindowTitle(QString::fromUtf8(m.caption));
        control<QLabel>(kLabel)->setText(QString::fromUtf8(m.label));
    }
    RepaintOnRelease(kSlider);
    MirrorSlider(kSlider, kEdit);
    return true;
}

void CToneDlg::ApplyPreview(ImageView region, RowProgress) { colour::PreviewTone(region, Mode, SliderPos(kSlider)); }
