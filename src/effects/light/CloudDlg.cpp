/*
 * Sets up the cloud glow's dialog from a static slider table and a static layout template, which
 * the constructor hands to ParameterDialog. DoDataExchange ties the radius and threshold sliders
 * to Radius and Threshold. CapturePreview freezes the current slider positions into a rule that
 * glows each preview region from a copy of itself.
 */
#include "effects/light/CloudDlg.h"

#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/light/GlowDialogs.h"
#include "effects/light/GlowKernels.h"

namespace {

constexpr int kRadiusSlider = 1066;
constexpr int kThresholdSlider = 1067;

}  // namespace

const DialogTable& CloudTable() {
    // Built once on first use and shared by reference. Radius runs 1..150 starting at 20 and
    // threshold 0..255 starting at 255, each echoed in edit 1055 or 1056.
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kRadiusSlider, 1055, 0}, {kThresholdSlider, 1056, 0}},
                .modes = {{0, nullptr, {{kRadiusSlider, 1, 150, 20}, {kThresholdSlider, 0, 255, 255}}}},
                .single = true,
            },
    };
    return table;
}

const DialogTemplate& CloudTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        160, "クラウド", 263, 229,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 107, 115, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 126, 7, 130, 115, BlackFrame),
            DialogControl(ControlKind::CheckBox, kPreviewCheck, "プレビュー", 7, 137, 46, 10),
            DialogControl(ControlKind::Progress, kPreviewProgress, "", 54, 137, 58, 7, Smooth),
            DialogControl(ControlKind::Text, kStaticId, "半径", 123, 139, 15, 8),
            DialogControl(ControlKind::Slider, kRadiusSlider, "", 146, 139, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1055, "", 233, 139, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "閾値", 123, 163, 15, 8),
            DialogControl(ControlKind::Slider, kThresholdSlider, "", 146, 163, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1056, "", 233, 163, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, light::kSlowWarning, 12, 162, 91, 56),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 149, 208, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 206, 208, 50, 14),
        });
    return t;
}

CCloudDlg::CCloudDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(CloudTemplate(), CloudTable(), image, parent) {}

void CCloudDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kRadiusSlider, Radius);
    dx.Slider(kThresholdSlider, Threshold);
}

// The disc is symmetric, so the copy's top-down rows need no turning.
PreviewRule CCloudDlg::CapturePreview() {
    const int radius = SliderPos(kRadiusSlider);
    // The slider's 0..255 range keeps this cast lossless.
    const auto threshold = static_cast<uint8_t>(SliderPos(kThresholdSlider));
    // Captures values, not the dialog, so moving the sliders later does not change a preview
    // already under way.
    return {[radius, threshold](ImageView region, RowProgress progress) {
        // GlowCloud needs an unchanged source, and writing into the region it reads would let
        // raised pixels spread further; the copy keeps the two apart.
        const std::vector<uint8_t> copy = previews::Copy(region);
        light::GlowCloud(previews::ViewOf(copy, region), region, radius, threshold, progress);
    }};
}
