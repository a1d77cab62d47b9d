/*
 * Lays out the glass dialog, ties its two sliders and three shape buttons to the dialog's members,
 * and builds its preview. GlassTable gives both sliders 3..30, starting at 10, with the triangles
 * named as the mode's button. CapturePreview reads the live controls once and returns a rule that
 * runs mosaic::Glass over each region it is handed.
 */
#include "effects/mosaic/GlassDlg.h"

#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/mosaic/GlassKernels.h"

namespace {

// Each slider is paired with the read-only edit 1055 or 1056 beside it, both in the table and in
// the template.
constexpr int kWidthSlider = 1066;
constexpr int kLengthSlider = 1067;
// The shape buttons, in the same order as GlassShape's values and as the header's 0, 1, 2 for
// Shape.
constexpr int kTriangles = 1059;
constexpr int kDiamonds = 1060;
constexpr int kHexagons = 1061;

}  // namespace

const DialogTable& GlassTable() {
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kWidthSlider, 1055, 0}, {kLengthSlider, 1056, 0}},
                .modes = {{0, nullptr, {{kWidthSlider, 3, 30, 10}, {kLengthSlider, 3, 30, 10}}, {}, {kTriangles}}},
                .single = true,
            },
        .optionButtons = {kTriangles, kDiamonds, kHexagons},
    };
    return table;
}

const DialogTemplate& GlassTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        156, "ガラス効果", 331, 221,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 179, 185, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 192, 7, 132, 100, BlackFrame),
            DialogControl(ControlKind::Text, kStaticId, "幅", 192, 118, 22, 8),
            DialogControl(ControlKind::Slider, kWidthSlider, "", 214, 115, 80, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1055, "", 298, 115, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "長さ", 192, 136, 22, 8),
            DialogControl(ControlKind::Slider, kLengthSlider, "", 214, 133, 80, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1056, "", 298, 133, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::GroupBox, kStaticId, "形状", 192, 152, 132, 40),
            DialogControl(ControlKind::RadioButton, kTriangles, "三角形", 200, 164, 56, 10, GroupStart),
            DialogControl(ControlKind::RadioButton, kDiamonds, "ひし形", 262, 164, 56, 10),
            DialogControl(ControlKind::RadioButton, kHexagons, "六角形", 200, 177, 56, 10),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 220, 200, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 274, 200, 50, 14),
        });
    return t;
}

CGlassDlg::CGlassDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(GlassTemplate(), GlassTable(), image, parent) {}

void CGlassDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kWidthSlider, Width);
    dx.Slider(kLengthSlider, Length);
    dx.Radio(kTriangles, Shape);
}

PreviewRule CGlassDlg::CapturePreview() {
    // Read from the controls rather than from Width and Length, so a slider moved before OK
    // already shows in the preview.
    const int a = SliderPos(kWidthSlider);
    const int b = SliderPos(kLengthSlider);
    // The buttons decide, in their order, not the member.
    const bool any = IsChecked(kTriangles) || IsChecked(kDiamonds) || IsChecked(kHexagons);
    // With no button checked this falls to Hexagons, but `any` then stops the rule before the
    // shape is used.
    const mosaic::GlassShape shape = IsChecked(kTriangles)  ? mosaic::GlassShape::Triangles
                                     : IsChecked(kDiamonds) ? mosaic::GlassShape::Diamonds
                                                            : mosaic::GlassShape::Hexagons;
    return {[=](ImageView region, RowProgress progress) {
        if (!any) return;
        // Glass writes into region while later groups still read source rows, so it reads from
        // this copy; reading region itself would resample cells already dealt.
        const std::vector<uint8_t> copy = previews::Copy(region);
        // The region copy runs top-down, so the cells hang from its top-left corner
        // and show upside down against the effect's.
        mosaic::Glass(previews::ViewOf(copy, region), region, shape, a, b, progress);
    }};
}
