/*
 * Sets up the beads dialog: a table that ties four sliders to their read-only readouts under one
 * form of ranges and defaults, and a layout with preview, thumbnail and a single/double radio
 * pair. DoDataExchange moves the slider positions and the checked layering into the dialog's
 * members. CapturePreview reads the same sliders when called and returns a rule that runs the
 * chosen bead kernel on a copy of each preview region. It scales shade by a tenth, as the
 * catalogue's shade parameter expects.
 */
#include "effects/mosaic/BeadsDlg.h"

#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/mosaic/BeadKernels.h"

namespace {

// Slider ids, each paired in the table with its readout edit: 1066 with 1055, 1067 with 1056, 1068
// with 1057 and 1069 with 1061.
constexpr int kRadiusSlider = 1066;
constexpr int kLightSlider = 1067;
constexpr int kShadeSlider = 1068;
constexpr int kSquarenessSlider = 1069;
// The layering radio buttons, single first so that it is option 0.
constexpr int kSingle = 1059;
constexpr int kDouble = 1060;

}  // namespace

// One form: radius 3..100 from 10, light 0..255 from 100, shade 0..255 from 100 (10.0 once
// scaled), squareness 0..50 from 0.
const DialogTable& BeadsTable() {
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kRadiusSlider, 1055, 0},
                            {kLightSlider, 1056, 0},
                            {kShadeSlider, 1057, 0},
                            {kSquarenessSlider, 1061, 0}},
                .modes = {{0,
                           nullptr,
                           {{kRadiusSlider, 3, 100, 10},
                            {kLightSlider, 0, 255, 100},
                            {kShadeSlider, 0, 255, 100},
                            {kSquarenessSlider, 0, 50, 0}},
                           {},
                           {kSingle}}},
                .single = true,
            },
        .optionButtons = {kSingle, kDouble},
    };
    return table;
}

const DialogTemplate& BeadsTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        148, "ビーズ", 339, 266,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 179, 188, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 192, 7, 140, 108, BlackFrame),
            DialogControl(ControlKind::Text, kStaticId, "半径", 192, 125, 26, 8),
            DialogControl(ControlKind::Slider, kRadiusSlider, "", 218, 122, 86, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1055, "", 306, 122, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "光源", 192, 143, 26, 8),
            DialogControl(ControlKind::Slider, kLightSlider, "", 218, 140, 86, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1056, "", 306, 140, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "陰影", 192, 161, 26, 8),
            DialogControl(ControlKind::Slider, kShadeSlider, "", 218, 158, 86, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1057, "", 306, 158, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "四角さ", 192, 179, 26, 8),
            DialogControl(ControlKind::Slider, kSquarenessSlider, "", 218, 176, 86, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1061, "", 306, 176, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::GroupBox, kStaticId, "重なり", 7, 201, 179, 30),
            DialogControl(ControlKind::RadioButton, kSingle, "シングル", 17, 214, 60, 10, GroupStart),
            DialogControl(ControlKind::RadioButton, kDouble, "ダブル", 97, 214, 60, 10),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 228, 245, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 282, 245, 50, 14),
        });
    return t;
}

CBeadsDlg::CBeadsDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(BeadsTemplate(), BeadsTable(), image, parent) {}

void CBeadsDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kRadiusSlider, Radius);
    dx.Slider(kLightSlider, Light);
    dx.Slider(kShadeSlider, Shade);
    dx.Slider(kSquarenessSlider, Squareness);
    // Type is the checked button's place in the group that starts at kSingle: 0 for single, 1 for
    // double.
    dx.Radio(kSingle, Type);
}

PreviewRule CBeadsDlg::CapturePreview() {
    const int radius = SliderPos(kRadiusSlider);
    const double light = SliderPos(kLightSlider);
    // The slider is in tenths: position 100 gives a shade of 10.0.
    const double shade = SliderPos(kShadeSlider) * 0.1;
    const int squareness = SliderPos(kSquarenessSlider);
    const bool layered = IsChecked(kDouble);
    // Captured by value, so moving a slider after capture does not change a preview that is
    // already running.
    return {[=](ImageView region, RowProgress progress) {
        // The kernels read src while writing dst, and the copy keeps the source unchanged while
        // the region is painted.
        const std::vector<uint8_t> copy = previews::Copy(region);
        // The region copy runs top-down, so the grid hangs from the region's top-left
        // corner as the effect's hangs from the picture's bottom-left one.
        const auto beads = layered ? &mosaic::BeadsDouble : &mosaic::BeadsSingle;
        beads(previews::ViewOf(copy, region), region, radius, light, shade, squareness, progress);
    }};
}
