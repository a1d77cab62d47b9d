/*
 * Edits the line glow's radius, angle and threshold in one form. The table's ranges match the
 * catalogue's: radius 1..150 starting at 20, threshold 0..255 starting at 255. DoDataExchange
 * copies the slider positions into the members. CapturePreview reads the positions at capture time
 * into a rule that runs GlowLine over a copy of the preview region.
 */
#include "effects/light/LineGlowDlg.h"

#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/light/GlowDialogs.h"
#include "effects/light/GlowKernels.h"

namespace {

// The edits 1055 to 1057 show these sliders' values, and the table and the template must pair them
// the same way.
constexpr int kRadiusSlider = 1066;
constexpr int kAngleSlider = 1067;
constexpr int kThresholdSlider = 1068;

}  // namespace

// No label id is paired with a slider (the 0); the template's captions are plain texts.
const DialogTable& LineGlowTable() {
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kRadiusSlider, 1055, 0}, {kAngleSlider, 1056, 0}, {kThresholdSlider, 1057, 0}},
                .modes = {{0,
                           nullptr,
                           {{kRadiusSlider, 1, 150, 20},
                            light::AngleSlider(kAngleSlider, 0),
                            {kThresholdSlider, 0, 255, 255}}}},
                .single = true,
            },
    };
    return table;
}

const DialogTemplate& LineGlowTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        157, "ライン", 254, 244,
        {
            DialogControl(ControlKind::Progress, kPreviewProgress, "", 54, 133, 53, 7, Smooth),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 117, 7, 130, 115, BlackFrame),
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 102, 116, BlackFrame),
            DialogControl(ControlKind::CheckBox, kPreviewCheck, "プレビュー", 7, 133, 46, 10),
            DialogControl(ControlKind::Text, kStaticId, "半径", 115, 139, 15, 8),
            DialogControl(ControlKind::Slider, kRadiusSlider, "", 138, 139, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1055, "", 224, 139, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "角度", 115, 163, 15, 8),
            DialogControl(ControlKind::Slider, kAngleSlider, "", 138, 163, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1056, "", 224, 163, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "閾値", 115, 185, 15, 8),
            DialogControl(ControlKind::Slider, kThresholdSlider, "", 138, 185, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1057, "", 224, 185, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, light::kSlowWarning, 12, 162, 91, 68),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 142, 222, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 197, 222, 50, 14),
        });
    return t;
}

CLineGlowDlg::CLineGlowDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(LineGlowTemplate(), LineGlowTable(), image, parent) {}

void CLineGlowDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kRadiusSlider, Radius);
    // The angle stays in whole degrees, as the slider shows it.
    dx.Slider(kAngleSlider, Angle);
    dx.Slider(kThresholdSlider, Threshold);
}

// The copy's rows run top-down, the effect's bottom-up: the negated angle draws the
// streak in the effect's direction on the screen.
PreviewRule CLineGlowDlg::CapturePreview() {
    const int radius = SliderPos(kRadiusSlider);
    // A slider at 30 becomes light::Radians(-30) for the preview only; the stored Angle keeps +30.
    const double angle = light::Radians(-SliderPos(kAngleSlider));
    const auto threshold = static_cast<uint8_t>(SliderPos(kThresholdSlider));
    return {[radius, angle, threshold](ImageView region, RowProgress progress) {
        // GlowLine needs its source and target in different buffers of the same size. The region
        // already holds the picture, so its bytes stay wherever nothing brighter arrives.
        const std::vector<uint8_t> copy = previews::Copy(region);
        // Passing progress on lets the preview's bar step once per row.
        light::GlowLine(previews::ViewOf(copy, region), region, radius, angle, threshold, progress);
    }};
}
