/*
 * Sets up the cross glow's dialog the same way: a static table of four sliders and a static
 * layout, both handed to ParameterDialog through the constructor. DoDataExchange ties the sliders
 * to Radius, Angle1, Angle2 and Threshold. CapturePreview freezes their positions into a rule that
 * glows each preview region along two lines from a copy of itself.
 */
#include "effects/light/CrossGlowDlg.h"

#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/light/GlowDialogs.h"
#include "effects/light/GlowKernels.h"

namespace {

constexpr int kRadiusSlider = 1066;
constexpr int kAngle1Slider = 1067;
constexpr int kAngle2Slider = 1068;
// Its echo is edit 1061, not the number after 1057.
constexpr int kThresholdSlider = 1069;

}  // namespace

const DialogTable& CrossGlowTable() {
    // Built once and shared by reference. Radius runs 1..150 from 20, the angles -90..90 degrees
    // from 45 and -45, and the threshold 0..255 from 255.
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kRadiusSlider, 1055, 0},
                            {kAngle1Slider, 1056, 0},
                            {kAngle2Slider, 1057, 0},
                            {kThresholdSlider, 1061, 0}},
                .modes = {{0,
                           nullptr,
                           {{kRadiusSlider, 1, 150, 20},
                            light::AngleSlider(kAngle1Slider, 45),
                            light::AngleSlider(kAngle2Slider, -45),
                            {kThresholdSlider, 0, 255, 255}}}},
                .single = true,
            },
    };
    return table;
}

const DialogTemplate& CrossGlowTemplate() {
    // The warning text sits below the preview check box, left of the slider column.
    static const DialogTemplate t = ParameterTemplate(
        158, "クロス", 251, 254,
        {
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 115, 7, 130, 115, BlackFrame),
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 98, 116, BlackFrame),
            DialogControl(ControlKind::CheckBox, kPreviewCheck, "プレビュー", 7, 135, 46, 10),
            DialogControl(ControlKind::Progress, kPreviewProgress, "", 55, 135, 49, 7, Smooth),
            DialogControl(ControlKind::Text, kStaticId, "半径", 113, 142, 15, 8),
            DialogControl(ControlKind::Slider, kRadiusSlider, "", 136, 142, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1055, "", 222, 142, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "角度１", 113, 162, 19, 8),
            DialogControl(ControlKind::Slider, kAngle1Slider, "", 136, 162, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1056, "", 222, 162, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "角度２", 113, 181, 19, 8),
            DialogControl(ControlKind::Slider, kAngle2Slider, "", 136, 181, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1057, "", 222, 181, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "閾値", 113, 200, 15, 8),
            DialogControl(ControlKind::Slider, kThresholdSlider, "", 136, 200, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1061, "", 222, 200, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, light::kSlowWarning, 12, 162, 91, 68),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 138, 233, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 195, 233, 50, 14),
        });
    return t;
}

CCrossGlowDlg::CCrossGlowDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(CrossGlowTemplate(), CrossGlowTable(), image, parent) {}

void CCrossGlowDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kRadiusSlider, Radius);
    dx.Slider(kAngle1Slider, Angle1);
    dx.Slider(kAngle2Slider, Angle2);
    dx.Slider(kThresholdSlider, Threshold);
}

// Negated angles: the copy's rows run top-down, the effect's bottom-up.
PreviewRule CCrossGlowDlg::CapturePreview() {
    const int radius = SliderPos(kRadiusSlider);
    // Negated before conversion, so a slider at 45 gives Radians(-45), about -0.785, for the
    // preview's top-down rows; the values written on OK stay in degrees.
    const double angle1 = light::Radians(-SliderPos(kAngle1Slider)), angle2 = light::Radians(-SliderPos(kAngle2Slider));
    // Lossless, since the threshold slider spans 0..255.
    const auto threshold = static_cast<uint8_t>(SliderPos(kThresholdSlider));
    // Values, not the dialog, are captured, so slider moves after capture leave this rule alone.
    return {[radius, angle1, angle2, threshold](ImageView region, RowProgress progress) {
        // The kernel reads an unchanged source while it writes the region, so the region is copied
        // first.
        const std::vector<uint8_t> copy = previews::Copy(region);
        light::GlowCross(previews::ViewOf(copy, region), region, radius, angle1, angle2, threshold, progress);
    }};
}
