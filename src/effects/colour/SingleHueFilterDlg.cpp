/*
 * Sets up the single-hue colour filter dialog from a table and a template, each a function-local
 * static built on first use and handed to ParameterDialog by the constructor. The table ties
 * slider 1066 to edit 1055 and label 1069 in a single mode, and DoDataExchange moves the slider
 * position into Hue. The preview rule takes the slider position when captured and tints a private
 * copy of each preview region back into that region.
 */
#include "effects/colour/SingleHueFilterDlg.h"

#include <vector>

#include "effects/colour/HueKernels.h"

namespace {

constexpr int kSlider = 1066;
constexpr int kEdit = 1055;
constexpr int kLabel = 1069;

}  // namespace

// The static is built once, so every dialog shares the same table object.
const DialogTable& SingleHueFilterTable() {
    static const DialogTable table{
        .modes = {
            .sliders = {{kSlider, kEdit, kLabel}},
            .modes = {{0, nullptr, {{kSlider, -180, 180, 0}}}},
            .single = true,
        },
        .layout = PreviewLayout::WholePicture,
    };
    return table;
}

const DialogTemplate& SingleHueFilterTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        188, "カラーフィルタ（単一色相）", 179, 267,
        {
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 14, 7, 142, 168, BlackFrame),
            DialogControl(ControlKind::Text, kLabel, "色相", 18, 213, 18, 8),
            DialogControl(ControlKind::Slider, kSlider, "", 37, 213, 89, 14, TicksBoth),
            DialogControl(ControlKind::Edit, kEdit, "", 127, 213, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 38, 246, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 96, 246, 50, 14),
        });
    return t;
}

CSingleHueFilterDlg::CSingleHueFilterDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(SingleHueFilterTemplate(), SingleHueFilterTable(), image, parent) {}

void CSingleHueFilterDlg::DoDataExchange(DataExchange& dx) { dx.Slider(kSlider, Hue); }

bool CSingleHueFilterDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // Pixels, not dialog units: the pane is placed after the template is laid out.
    FitPaneToPicture(QPoint(30, 30));
    return true;
}

// The hue is copied into the rule when captured, so moving the slider afterwards does not change a
// rule already handed out.
PreviewRule CSingleHueFilterDlg::CapturePreview() {
    const int hue = SliderPos(kSlider);
    return {[hue](ImageView region, RowProgress) {
        if (region.IsEmpty()) return;
        // The copy covers stride x height bytes, padding included: a region 100 wide and 50 high
        // with stride 300 copies 15000 bytes, so the kernel reads untouched pixels while writing
        // back into the same buffer.
        const size_t bytes = static_cast<size_t>(region.stride) * static_cast<size_t>(region.height);
        const std::vector<uint8_t> source(region.data, region.data + bytes);
        // The copy keeps the region's width, height, stride and row order, so picture rows line up
        // with the destination.
        const ConstImageView src{source.data(), region.width, region.height, region.stride, region.bottomUp};
        // The preview adds the luma's green and blue products first, unlike the effect.
        colour::TintSingleHue(src, region, hue, luma::LumaOrder::GreenBlueFirst);
    }};
}
