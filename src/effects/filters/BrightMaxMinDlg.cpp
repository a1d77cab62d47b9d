/*
 * Sets up the dialog that picks a radius and one of nine neighbourhood shapes for the brightness
 * maximum or minimum filter, and previews the result. The table pairs the slider with its
 * read-only edit and gives both modes the same radius row and the first shape button. The template
 * lays out the two panes, the shape radio group, the radius slider and the buttons. OnInitDialog
 * runs the base setup and may then reset the controls, DoDataExchange moves the slider and the
 * checked shape into Radius and Shape on OK, and CapturePreview takes the controls as they stand
 * into a rule that filters a region.
 */
#include "effects/filters/BrightMaxMinDlg.h"

#include <QRadioButton>
#include <QSlider>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/filters/MaxMinKernels.h"

namespace {

// The radius slider's id, used in the table, the template, the radius row and every read of the
// radius; the edit below is paired with it in the table.
constexpr int kSlider = 1066;
constexpr int kEdit = 1055;
// The shape buttons in the order of the shape numbers 0..8.
constexpr int kShapes[maxmin::kShapeCount] = {1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195};

// Read by OnInitDialog as low 1, high 20 and start 10.
const SliderRow kRadiusSlider{kSlider, 1, 20, 10};

}  // namespace

const DialogTable& BrightMaxMinTable() {
    static const DialogTable table{
        .modes = {
            .sliders = {{kSlider, kEdit, 0}},
            .modes = {
                {0, "明るさの最大値", {kRadiusSlider}, {}, {kShapes[0]}},
                {1, "明るさの最小値", {kRadiusSlider}, {}, {kShapes[0]}},
            },
        },
        .optionButtons = {std::begin(kShapes), std::end(kShapes)},
    };
    // Built once on first call, so every dialog shares one table.
    return table;
}

const DialogTemplate& BrightMaxMinTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        147, "ﾀﾞｲｱﾛｸﾞ", 309, 262,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 95, 111, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 110, 7, 192, 178, BlackFrame),
            DialogControl(ControlKind::GroupBox, kStaticId, "形状", 7, 122, 95, 118),
            DialogControl(ControlKind::RadioButton, kShapes[0], "円形", 14, 134, 40, 10, GroupStart),
            DialogControl(ControlKind::RadioButton, kShapes[1], "矩形", 14, 146, 40, 10),
            DialogControl(ControlKind::RadioButton, kShapes[2], "ひし形", 14, 158, 40, 10),
            DialogControl(ControlKind::RadioButton, kShapes[3], "水平", 14, 170, 40, 10),
            DialogControl(ControlKind::RadioButton, kShapes[4], "垂直", 14, 182, 40, 10),
            DialogControl(ControlKind::RadioButton, kShapes[5], "右斜め", 56, 134, 42, 10),
            DialogControl(ControlKind::RadioButton, kShapes[6], "左斜め", 56, 146, 42, 10),
            DialogControl(ControlKind::RadioButton, kShapes[7], "十字", 56, 158, 42, 10),
            DialogControl(ControlKind::RadioButton, kShapes[8], "斜め十時", 56, 170, 42, 10),
            DialogControl(ControlKind::Text, kStaticId, "半径", 110, 197, 18, 8, GroupStart),
            DialogControl(ControlKind::Slider, kSlider, "", 130, 194, 130, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kEdit, "", 264, 194, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 198, 241, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 252, 241, 50, 14),
        });
    return t;
}

CBrightMaxMinDlg::CBrightMaxMinDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(BrightMaxMinTemplate(), BrightMaxMinTable(), image, parent) {}

bool CBrightMaxMinDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // Only the caption depends on the mode: any mode starts at radius 10 with the disc.
    if (!AppliedMode()) {
        auto* slider = control<QSlider>(kSlider);
        slider->setRange(kRadiusSlider.low, kRadiusSlider.high);
        slider->setValue(kRadiusSlider.start);
        control<QRadioButton>(kShapes[0])->setChecked(true);
    }
    // Asks for a preview of the starting controls, which no change signal would otherwise trigger.
    RequestRepaint();
    return true;
}

void CBrightMaxMinDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kSlider, Radius);
    // Given the first button of the group, the exchange stores the checked button's index in
    // Shape.
    dx.Radio(kShapes[0], Shape);
}

PreviewRule CBrightMaxMinDlg::CapturePreview() {
    // Stays -1 when no button is checked; the loop stops at the first checked one, for example
    // 1187 gives shape 4, the vertical line.
    int shape = -1;
    for (int i = 0; i < maxmin::kShapeCount && shape < 0; ++i)
        if (IsChecked(kShapes[i])) shape = i;
    const int radius = SliderPos(kSlider);
    // Mode 0 is the maximum and any other mode the minimum.
    const maxmin::Extreme extreme = Mode == 0 ? maxmin::Extreme::Maximum : maxmin::Extreme::Minimum;
    // The values are captured by copy, so later moves of the controls do not change a rule already
    // handed out.
    return {[shape, radius, extreme](ImageView region, RowProgress progress) {
        // The filter reads the snapshot and writes the region, so pixels it has already written
        // never feed into a neighbour's maximum or minimum.
        const std::vector<uint8_t> copy = previews::Copy(region);
        // The copy runs top-down; the kernel turns its diagonals round to match the image.
        maxmin::Filter(previews::ViewOf(copy, region), region, radius, shape, extreme, progress);
    }};
}
