/*
 * Sets up the circle mosaic dialog: a table of two sliders with their readouts and one form
 * (radius 3..100 from 10, squareness 0..50 from 0), its layout, and a preview capture.
 * DoDataExchange moves both slider positions into the members. CapturePreview reads the sliders
 * when called and returns a rule that paints each preview region from a copy of itself.
 */
#include "effects/mosaic/CircleMosaicDlg.h"

#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/mosaic/BeadKernels.h"

namespace {

// Radius pairs with readout 1055 and squareness with 1056; these ids repeat the beads dialog's but
// sit in this file's own unnamed namespace.
constexpr int kRadiusSlider = 1066;
constexpr int kSquarenessSlider = 1067;

}  // namespace

const DialogTable& CircleMosaicTable() {
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kRadiusSlider, 1055, 0}, {kSquarenessSlider, 1056, 0}},
                .modes = {{0, nullptr, {{kRadiusSlider, 3, 100, 10}, {kSquarenessSlider, 0, 50, 0}}}},
                .single = true,
            },
    };
    return table;
}

const DialogTemplate& CircleMosaicTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        149, "円形", 354, 246,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 150, 178, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 164, 7, 183, 178, BlackFrame),
            DialogControl(ControlKind::Text, kStaticId, "半径", 7, 196, 30, 8),
            DialogControl(ControlKind::Slider, kRadiusSlider, "", 38, 193, 118, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1055, "", 160, 193, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "四角さ", 7, 218, 30, 8),
            DialogControl(ControlKind::Slider, kSquarenessSlider, "", 38, 215, 118, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1056, "", 160, 215, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 243, 225, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 297, 225, 50, 14),
        });
    return t;
}

CCircleMosaicDlg::CCircleMosaicDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(CircleMosaicTemplate(), CircleMosaicTable(), image, parent) {}

void CCircleMosaicDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kRadiusSlider, Radius);
    dx.Slider(kSquarenessSlider, Squareness);
}

PreviewRule CCircleMosaicDlg::CapturePreview() {
    const int radius = SliderPos(kRadiusSlider), squareness = SliderPos(kSquarenessSlider);
    return {[radius, squareness](ImageView region, RowProgress progress) {
        const std::vector<uint8_t> copy = previews::Copy(region);
        // The copy's rows run from the top, so the region grid starts squares at row 0 and discs
        // at row radius, where the picture grid starts them at -radius and 0.
        mosaic::Circles(previews::ViewOf(copy, region), region, radius, squareness, mosaic::CircleGrid::Region,
                        progress);
    }};
}
