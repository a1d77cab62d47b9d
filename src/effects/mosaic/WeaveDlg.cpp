/*
 * Describes the weave parameter dialog and its preview. WeaveControls lays out twelve type buttons
 * in one radio group, plus three slider rows. WeaveTable gives a single mode 0 that names the
 * command and checks the first type. OnInitDialog repeats that set-up by hand when no mode row
 * applies. CapturePreview takes the first checked type, scales the shade by that type's factor,
 * maps the type to its kernel code and runs mosaic::Weave over a copy of the region.
 */
#include "effects/mosaic/WeaveDlg.h"

#include <QRadioButton>
#include <QSlider>

#include "effects/filters/FilterPreviews.h"
#include "effects/mosaic/CrystalKernels.h"
#include "effects/mosaic/WeaveTypes.h"

namespace {

constexpr int kRadius = 1066;
constexpr int kLight = 1067;
constexpr int kShade = 1068;
// The type buttons in the order of the types 0..11.
constexpr int kTypes[mosaic::kWeaveTypes] = {1187, 1062, 1195, 1072, 1060, 1061, 1193, 1194, 1059, 1188, 1073, 1075};
constexpr const char* kTypeLabels[mosaic::kWeaveTypes] = {
    "右から", "左から", "上から", "下から", "左右１", "左右２", "上下１", "上下２", "編目１", "編目２", "球面", "四角錘",
};

// Radius runs 3..100 from 10, while light and shade run 0..255 from 100. Entry i pairs with edit
// 1055 + i.
const SliderRow kSliders[] = {{kRadius, 3, 100, 10}, {kLight, 0, 255, 100}, {kShade, 0, 255, 100}};

std::vector<ControlTemplate> WeaveControls() {
    // Button i goes to column i % 4 and row i / 4, so type 9, "編目２", lands at x 56, y 168.
    std::vector<ControlTemplate> c = {
        DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 95, 111, BlackFrame),
        DialogControl(ControlKind::Picture, kThumbnailControl, "", 110, 7, 222, 111, BlackFrame),
    };
    // Three rows of four.
    for (int i = 0; i < mosaic::kWeaveTypes; ++i)
        c.push_back(DialogControl(ControlKind::RadioButton, kTypes[i], kTypeLabels[i], 14 + 42 * (i % 4),
                                  136 + 16 * (i / 4), 40, 10, i == 0 ? uint32_t(GroupStart) : 0u));
    const char* labels[] = {"半径", "光源", "陰影"};
    for (int i = 0; i < 3; ++i) {
        c.push_back(DialogControl(ControlKind::Text, kStaticId, labels[i], 194, 135 + 18 * i, 18, 8,
                                  i == 0 ? uint32_t(GroupStart) : 0u));
        c.push_back(DialogControl(ControlKind::Slider, kSliders[i].slider, "", 214, 132 + 18 * i, 90, 14,
                                  TicksBoth | NoTicks));
        // Edits 1055..1057 match the edit ids that WeaveTable pairs with the three sliders.
        c.push_back(DialogControl(ControlKind::Edit, 1055 + i, "", 308, 132 + 18 * i, 24, 14,
                                  ReadOnly | AlignRight | Border));
    }
    c.push_back(DialogControl(ControlKind::DefPushButton, IDOK, "OK", 228, 224, 50, 14, GroupStart));
    c.push_back(DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 282, 224, 50, 14));
    c.push_back(DialogControl(ControlKind::GroupBox, kStaticId, "タイプ", 7, 124, 180, 62));
    return c;
}

}  // namespace

const DialogTable& WeaveTable() {
    static const DialogTable table{
        .modes = {
            .sliders = {{kRadius, 1055, 0}, {kLight, 1056, 0}, {kShade, 1057, 0}},
            .modes = {{0, "縦横組織", {std::begin(kSliders), std::end(kSliders)}, {}, {kTypes[0]}}},
        },
        .optionButtons = {std::begin(kTypes), std::end(kTypes)},
    };
    return table;
}

const DialogTemplate& WeaveTemplate() {
    static const DialogTemplate t = ParameterTemplate(154, "ツイル", 339, 245, WeaveControls());
    return t;
}

CWeaveDlg::CWeaveDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(WeaveTemplate(), WeaveTable(), image, parent) {}

bool CWeaveDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // Any other mode keeps the template's caption but starts the same way.
    if (!AppliedMode()) {
        for (const SliderRow& s : kSliders) {
            auto* slider = control<QSlider>(s.slider);
            // The range is set before the value, because with Qt's default 0..99 range a start of
            // 100 would be clamped to 99.
            slider->setRange(s.low, s.high);
            slider->setValue(s.start);
        }
        control<QRadioButton>(kTypes[0])->setChecked(true);
    }
    RequestRepaint();
    return true;
}

void CWeaveDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kRadius, Radius);
    dx.Slider(kLight, Light);
    dx.Slider(kShade, Shade);
    // Type is the button's index in the group, and kTypes keeps that index in type order 0..11.
    dx.Radio(kTypes[0], Type);
}

PreviewRule CWeaveDlg::CapturePreview() {
    int type = -1;
    // The loop takes the first checked button, and with none checked the preview is empty.
    for (int i = 0; i < mosaic::kWeaveTypes && type < 0; ++i)
        if (IsChecked(kTypes[i])) type = i;
    if (type < 0) return {};
    const int radius = SliderPos(kRadius);
    // The shade is scaled by type. At position 100, types 8 and 9 give 100/255, about 0.39, and
    // every other type gives 10.
    const double light = SliderPos(kLight), shade = SliderPos(kShade) * mosaic::WeaveShadeFactor(type);
    const int code = mosaic::WeaveTypeCode(type);
    return {[=](ImageView region, RowProgress progress) {
        const std::vector<uint8_t> copy = previews::Copy(region);
        // The kernel reads the copy, writes the region top down and reports through progress.
        mosaic::Weave(previews::ViewOf(copy, region), region, radius, light, shade, code, mosaic::WeaveRows::Down,
                      progress);
    }};
}
