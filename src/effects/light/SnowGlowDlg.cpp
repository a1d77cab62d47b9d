/*
 * Edits the snow glow's radius, three angles and threshold in one form. The table's ranges and
 * defaults match the catalogue's snow row. DoDataExchange copies the five slider positions into
 * the members. CapturePreview reads the positions at capture time into a rule that runs GlowSnow
 * over a copy of the preview region.
 */
#include "effects/light/SnowGlowDlg.h"

#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/light/GlowDialogs.h"
#include "effects/light/GlowKernels.h"

namespace {

// The edits 1055, 1056, 1057, 1061 and 1062 show these five sliders in order. The ids 1058 to 1060
// are skipped, so the table and the template must list the same pairs.
constexpr int kRadiusSlider = 1066;
constexpr int kAngle1Slider = 1067;
constexpr int kAngle2Slider = 1068;
constexpr int kAngle3Slider = 1069;
constexpr int kThresholdSlider = 1070;

}  // namespace

// The angle defaults of -30, 30 and 90 degrees match the catalogue's snow row, as do the radius
// range 1..150 and the threshold range 0..255.
const DialogTable& SnowGlowTable() {
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kRadiusSlider, 1055, 0},
                            {kAngle1Slider, 1056, 0},
                            {kAngle2Slider, 1057, 0},
                            {kAngle3Slider, 1061, 0},
                            {kThresholdSlider, 1062, 0}},
                .modes = {{0,
                           nullptr,
                           {{kRadiusSlider, 1, 150, 20},
                            light::AngleSlider(kAngle1Slider, -30),
                            light::AngleSlider(kAngle2Slider, 30),
                            light::AngleSlider(kAngle3Slider, 90),
                            {kThresholdSlider, 0, 255, 255}}}},
                .single = true,
            },
    };
    return table;
}

const DialogTemplate& SnowGlowTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        159, "スノー", 254, 270,
        {
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 117, 7, 130, 115, BlackFrame),
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 99, 115, BlackFrame),
            DialogControl(ControlKind::CheckBox, kPreviewCheck, "プレビュー", 7, 129, 46, 10),
            DialogControl(ControlKind::Progress, kPreviewProgress, "", 55, 129, 48, 7, Smooth),
            DialogControl(ControlKind::Text, kStaticId, "半径", 115, 142, 15, 8),
            DialogControl(ControlKind::Slider, kRadiusSlider, "", 138, 142, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1055, "", 224, 142, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "角度１", 115, 162, 19, 8),
            DialogControl(ControlKind::Slider, kAngle1Slider, "", 138, 162, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1056, "", 224, 162, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "角度２", 115, 181, 19, 8),
            DialogControl(ControlKind::Slider, kAngle2Slider, "", 138, 181, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1057, "", 224, 181, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "角度３", 115, 200, 19, 8),
            DialogControl(ControlKind::Slider, kAngle3Slider, "", 138, 200, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1061, "", 224, 200, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "閾値", 115, 219, 15, 8),
            DialogControl(ControlKind::Slider, kThresholdSlider, "", 138, 219, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1062, "", 224, 219, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, light::kSlowWarning, 12, 162, 91, 68),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 138, 249, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 196, 249, 50, 14),
        });
    return t;
}

CSnowGlowDlg::CSnowGlowDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(SnowGlowTemplate(), SnowGlowTable(), image, parent) {}

void CSnowGlowDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kRadiusSlider, Radius);
    // The three angles stay in whole degrees here; only the preview converts them.
    dx.Slider(kAngle1Slider, Angle1);
    dx.Slider(kAngle2Slider, Angle2);
    dx.Slider(kAngle3Slider, Angle3);
    dx.Slider(kThresholdSlider, Threshold);
}

// Negated angles: the copy's rows run top-down, the effect's bottom-up.
PreviewRule CSnowGlowDlg::CapturePreview() {
    const int radius = SliderPos(kRadiusSlider);
    // Each angle is negated on its own: sliders at -30, 30 and 90 reach the preview as 30, -30 and
    // -90 degrees before light::Radians turns them into radians.
    const double angle1 = light::Radians(-SliderPos(kAngle1Slider)), angle2 = light::Radians(-SliderPos(kAngle2Slider)),
                 angle3 = light::Radians(-SliderPos(kAngle3Slider));
    const auto threshold = static_cast<uint8_t>(SliderPos(kThresholdSlider));
    return {[radius, angle1, angle2, angle3, threshold](ImageView region, RowProgress progress) {
        // The copy is GlowSnow's source, since source and target must be separate buffers. The
        // region itself starts as the picture and keeps its bytes wherever nothing brighter
        // arrives.
        const std::vector<uint8_t> copy = previews::Copy(region);
        // Progress is passed on, so the preview's bar steps once per row.
        light::GlowSnow(previews::ViewOf(copy, region), region, radius, angle1, angle2, angle3, threshold, progress);
    }};
}
