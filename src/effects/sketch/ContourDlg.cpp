/*
 * Builds the contour dialog from data and reads it back. The template places the sensitivity and
 * strength rows beside the shared direction grid, and the table gives its only mode.
 * CEdgeDirectionDlg supplies the opening state and the coupling between the two sliders.
 * DoDataExchange copies the controls into the members, and CapturePreview hands a snapshot of them
 * to sketch::PreviewContour.
 */
#include "effects/sketch/ContourDlg.h"

#include <vector>

#include "effects/sketch/SketchPipeline.h"

namespace {

using sketch::kSensitivitySlider;
using sketch::kStrengthSlider;
constexpr int kSensitivityEdit = 1055;
constexpr int kStrengthEdit = 1057;

}  // namespace

const DialogTable& ContourTable() {
    // Sensitivity runs 1..5 from 3 and strength runs 1..3 from 2, the same starts the sketch
    // dialog uses.
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kSensitivitySlider, kSensitivityEdit, 0}, {kStrengthSlider, kStrengthEdit, 0}},
                .modes = {{0, nullptr, {{kSensitivitySlider, 1, 5, 3}, {kStrengthSlider, 1, 3, 2}}}},
                .single = true,
            },
        .optionButtons = {std::begin(sketch::kDirectionButtons), std::end(sketch::kDirectionButtons)},
        .whiteAroundRegion = true,
    };
    return table;
}

const DialogTemplate& ContourTemplate() {
    static const DialogTemplate t = [] {
        std::vector<ControlTemplate> c = {
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 163, 191, 50, 14),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 219, 191, 50, 14),
            DialogControl(ControlKind::Text, kStaticId, "輪郭検出の感度", 143, 132, 49, 8, GroupStart),
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 122, 105, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 138, 7, 138, 106, BlackFrame),
            DialogControl(ControlKind::Edit, kSensitivityEdit, "", 245, 132, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Slider, kSensitivitySlider, "", 196, 132, 45, 14, TicksBoth),
            DialogControl(ControlKind::Text, kStaticId, "輪郭検出の強度", 143, 153, 49, 8, GroupStart),
            DialogControl(ControlKind::Edit, kStrengthEdit, "", 245, 153, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Slider, kStrengthSlider, "", 196, 153, 45, 14),
            DialogControl(ControlKind::GroupBox, kStaticId, "輪郭検出の方向", 7, 124, 121, 73),
        };
        // The grid's rows sit at 142, 159 and 177, inside the direction group box that spans 124
        // to 197.
        for (ControlTemplate& b : sketch::DirectionGrid(142, 159, 177)) c.push_back(std::move(b));
        return ParameterTemplate(162, "輪郭を描く", 283, 212, std::move(c));
    }();
    return t;
}

CContourDlg::CContourDlg(ZOvUrize* image, QWidget* parent)
    : CEdgeDirectionDlg(ContourTemplate(), ContourTable(), image, parent) {}

void CContourDlg::DoDataExchange(DataExchange& dx) {
    // Direction is the index in the group that starts at the top-left button, counted in grid
    // order, with the hidden centre at 4.
    dx.Radio(sketch::kDirectionButtons[0], Direction);
    dx.Slider(kSensitivitySlider, Sensitivity);
    dx.Slider(kStrengthSlider, Strength);
}

// As the sketch dialog: the controls as they are now, on the window thread.
PreviewRule CContourDlg::CapturePreview() {
    // The lambda holds this copy, so a preview run never touches the controls.
    const ContourValues values{CheckedDirection(), SliderPos(kSensitivitySlider), SliderPos(kStrengthSlider)};
    return {[values](ImageView region, RowProgress) { sketch::PreviewContour(region, values); }, 1, true};
}
