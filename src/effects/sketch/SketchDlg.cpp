/*
 * Describes the ten-mode sketch dialog. The template stacks the contour's two sliders, the
 * direction grid and three further slider rows, and the table sets, per mode, which of those three
 * show, with their ranges, starts and labels. Ink builds modes 0 to 2 and Drawn builds modes 4 to
 * 9, while mode 3 hides all three rows. Opening and the sensitivity-strength coupling come from
 * CEdgeDirectionDlg. DoDataExchange copies all six values, and CapturePreview snapshots them with
 * the mode for sketch::PreviewSketch.
 */
#include "effects/sketch/SketchDlg.h"

#include <vector>

#include "effects/sketch/SketchPipeline.h"

namespace {

using sketch::kSensitivitySlider;
using sketch::kStrengthSlider;
constexpr int kThirdSlider = 1068;   // vagueness, pen pressure or roughness
constexpr int kFourthSlider = 1069;  // brightness or density
constexpr int kFifthSlider = 1070;   // sharpness
// Edit and label ids of the three mode-dependent rows. They are listed with their sliders in the
// table so that modes can hide or retitle them.
constexpr int kThirdEdit = 1057, kFourthEdit = 1102, kFifthEdit = 1103;
constexpr int kThirdLabel = 1208, kFourthLabel = 1209, kFifthLabel = 1210;
// The three labels reach their sliders: at their narrower widths the dialog font cuts
// "曖昧さ", "明るさ" and "くっきり" short by a character.
constexpr int kLabelWidth = 28;

// Every mode starts the contour at sensitivity 3 of 1..5 and strength 2 of 1..3.
const SliderRow kSensitivity{kSensitivitySlider, 1, 5, 3};
const SliderRow kStrength{kStrengthSlider, 1, 3, 2};

// The ink modes keep the template's labels; the brightness reads from 0.
ModeRow Ink(int mode, const char* caption, int sharpLow, int sharpHigh, int sharpStart) {
    // Vagueness runs 0..5 from 2. Brightness runs 10..70 from 30 and echoes 10 less, so its
    // readout runs 0..60 and starts at 20. The caller sets the sharpness range.
    return {mode,
            caption,
            {kSensitivity,
             kStrength,
             {kThirdSlider, 0, 5, 2},
             {kFourthSlider, 10, 70, 30, nullptr, SliderEcho::Shifted(-10)},
             {kFifthSlider, sharpLow, sharpHigh, sharpStart}}};
}

// The pencil and spray modes: pressure or roughness, the density, no sharpness.
ModeRow Drawn(int mode, const char* caption, const char* thirdLabel, int thirdHigh, int thirdStart,
              int densityStart) {
    // The third slider runs from 1 under the given label, and density runs 0..254. The fifth
    // slider, edit and label go into the hidden list. For example, "パステル画" gets roughness 1..15
    // from 5 and density from 200.
    return {mode,
            caption,
            {kSensitivity,
             kStrength,
             {kThirdSlider, 1, thirdHigh, thirdStart, thirdLabel},
             {kFourthSlider, 0, 254, densityStart, "濃度"}},
            {kFifthSlider, kFifthEdit, kFifthLabel}};
}

}  // namespace

const DialogTable& SketchTable() {
    // Black ink differs from the other two ink modes only in sharpness, which runs 1..254 from 128
    // instead of 0..100 from 50. No row retitles labels 1207 and 1206.
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kSensitivitySlider, 1055, 1207},
                            {kStrengthSlider, 1056, 1206},
                            {kThirdSlider, kThirdEdit, kThirdLabel},
                            {kFourthSlider, kFourthEdit, kFourthLabel},
                            {kFifthSlider, kFifthEdit, kFifthLabel}},
                .modes =
                    {
                        Ink(0, "カラーインク", 0, 100, 50),
                        Ink(1, "水墨画", 0, 100, 50),
                        Ink(2, "黒インク", 1, 254, 128),
                        {3,
                         "トレース",
                         {kSensitivity, kStrength},
                         {kThirdSlider, kFourthSlider, kFifthSlider, kThirdEdit, kFourthEdit, kFifthEdit, kThirdLabel,
                          kFourthLabel, kFifthLabel}},
                        Drawn(4, "色鉛筆", "筆圧", 5, 5, 200),
                        Drawn(5, "鉛筆", "筆圧", 5, 5, 200),
                        Drawn(6, "ペン", "筆圧", 5, 5, 250),
                        Drawn(7, "パステル画", "粗さ", 15, 5, 200),
                        Drawn(8, "木炭画", "粗さ", 15, 5, 200),
                        Drawn(9, "コンテ画", "粗さ", 15, 5, 250),
                    },
            },
        .optionButtons = {std::begin(sketch::kDirectionButtons), std::end(sketch::kDirectionButtons)},
        .whiteAroundRegion = true,
    };
    return table;
}

const DialogTemplate& SketchTemplate() {
    static const DialogTemplate t = [] {
        std::vector<ControlTemplate> c = {
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 173, 251, 50, 14),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 232, 251, 50, 14),
            DialogControl(ControlKind::Text, 1207, "輪郭検出の感度", 141, 127, 52, 8),
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 121, 137, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 142, 7, 140, 106, BlackFrame),
            DialogControl(ControlKind::Edit, 1055, "", 249, 127, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Slider, kSensitivitySlider, "", 192, 127, 55, 14, TicksBoth),
            DialogControl(ControlKind::Text, 1206, "輪郭検出の強度", 141, 149, 51, 8),
            DialogControl(ControlKind::Edit, 1056, "", 249, 149, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Slider, kStrengthSlider, "", 192, 149, 55, 14),
            DialogControl(ControlKind::GroupBox, kStaticId, "輪郭検出の方向", 7, 160, 121, 73),
        };
        // The grid's rows sit at 178, 195 and 213, inside the group box spanning 160 to 233.
        for (ControlTemplate& b : sketch::DirectionGrid(178, 195, 213)) c.push_back(std::move(b));
        const std::vector<ControlTemplate> rest = {
            DialogControl(ControlKind::Text, kThirdLabel, "曖昧さ", 141, 172, kLabelWidth, 8, GroupStart),
            DialogControl(ControlKind::Edit, kThirdEdit, "", 249, 172, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Slider, kThirdSlider, "", 169, 172, 77, 14),
            DialogControl(ControlKind::Text, kFourthLabel, "明るさ", 141, 194, kLabelWidth, 8),
            DialogControl(ControlKind::Edit, kFourthEdit, "", 249, 194, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Slider, kFourthSlider, "", 169, 194, 77, 14),
            DialogControl(ControlKind::Text, kFifthLabel, "くっきり", 141, 217, kLabelWidth, 8),
            DialogControl(ControlKind::Edit, kFifthEdit, "", 249, 217, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Slider, kFifthSlider, "", 169, 217, 77, 14),
        };
        // The three mode rows follow the grid in the control list, and the third label starts a
        // new group.
        c.insert(c.end(), rest.begin(), rest.end());
        // Template 178 is 289 by 272 dialog units.
        return ParameterTemplate(178, "ﾀﾞｲｱﾛｸﾞ", 289, 272, std::move(c));
    }();
    return t;
}

CSketchDlg::CSketchDlg(ZOvUrize* image, QWidget* parent)
    : CEdgeDirectionDlg(SketchTemplate(), SketchTable(), image, parent) {}

void CSketchDlg::DoDataExchange(DataExchange& dx) {
    // The fifth slider is exchanged even in the modes that hide it.
    dx.Radio(sketch::kDirectionButtons[0], Direction);
    dx.Slider(kSensitivitySlider, Sensitivity);
    dx.Slider(kStrengthSlider, Strength);
    dx.Slider(kThirdSlider, Vagueness);
    dx.Slider(kFourthSlider, Density);
    dx.Slider(kFifthSlider, Sharpness);
}

// The buttons and sliders as they are now, not the members; a mode without a row
// previews nothing but the region.
PreviewRule CSketchDlg::CapturePreview() {
    // The mode is passed only when a row was applied, and otherwise it is -1.
    const int mode = AppliedMode() ? Mode : -1;
    // Positions are read from the sliders, so changes made since the last exchange are included.
    const SketchValues values{CheckedDirection(),          SliderPos(kSensitivitySlider), SliderPos(kStrengthSlider),
                              SliderPos(kThirdSlider),     SliderPos(kFourthSlider),      SliderPos(kFifthSlider)};
    // The pipeline's steps report to a silent progress of their own and are not to be
    // stopped halfway: the window thread runs them.
    return {[mode, values](ImageView region, RowProgress) { sketch::PreviewSketch(region, mode, values); }, 1, true};
}
