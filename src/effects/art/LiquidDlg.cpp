/*
 * Builds dialog 177 and its mode table, exchanges its two sliders, and turns their positions into
 * a preview rule. CapturePreview runs on the window thread: it reads the applied mode and both
 * sliders and turns gloss into depth k = 80 - gloss. It then returns a lambda holding only those
 * values, which calls one of the static preview functions on the region copy. The molten-metal
 * path smooths the copy, runs the metal curve over the smoothed pixels and whitens the margin; the
 * illustration path blends grey metal with the region's own colours.
 */
#include "effects/art/LiquidDlg.h"

#include <vector>

#include "effects/art/MetalKernels.h"
#include "effects/filters/FilterPreviews.h"
#include "effects/filters/LinearFilters.h"

namespace {

constexpr int kSoftSlider = 1066;
constexpr int kGlossSlider = 1067;
constexpr int kSoftEdit = 1055;
constexpr int kGlossEdit = 1056;
constexpr int kSoftLabel = 1202;
constexpr int kGlossLabel = 1203;

// Values of Mode: each selects the table row with that number.
constexpr int kMoltenGrey = 0;
constexpr int kMoltenColour = 1;
constexpr int kIllustration = 2;

// Half the cone's 11 cells: what the region's edges keep from the smoothing.
constexpr int kMargin = 5;

// Each slider starts at its range's minimum. The gloss edits read from 0.
ModeRow Molten(int mode, const char* caption) {
    return {mode,
            caption,
            {{kSoftSlider, 1, 5, 1, "やわらかさ"}, {kGlossSlider, 10, 70, 10, "光沢", SliderEcho::Shifted(-10)}}};
}

}  // namespace

const DialogTable& LiquidTable() {
    // Built once and shared by every CLiquidDlg. In the illustration row the softness slider
    // becomes the weight: 31..150 echoed as 1..120, and gloss 30..70 echoed as 0..40.
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kSoftSlider, kSoftEdit, kSoftLabel}, {kGlossSlider, kGlossEdit, kGlossLabel}},
                .modes = {Molten(kMoltenGrey, "溶けた金属（グレー）"), Molten(kMoltenColour, "溶けた金属（カラー）"),
                          {kIllustration,
                           "イラスト",
                           {{kSoftSlider, 31, 150, 31, "効果", SliderEcho::Shifted(-30)},
                            {kGlossSlider, 30, 70, 30, "光沢", SliderEcho::Shifted(-30)}}}},
            },
    };
    return table;
}

const DialogTemplate& LiquidTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        177, "液体", 270, 171,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 134, 107, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 152, 7, 111, 106, BlackFrame),
            DialogControl(ControlKind::Text, kSoftLabel, "やわらかさ", 7, 124, 40, 8),
            DialogControl(ControlKind::Slider, kSoftSlider, "", 48, 121, 80, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kSoftEdit, "", 130, 121, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kGlossLabel, "光沢", 7, 142, 40, 8),
            DialogControl(ControlKind::Slider, kGlossSlider, "", 48, 139, 80, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kGlossEdit, "", 130, 139, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 159, 150, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 213, 150, 50, 14),
        });
    return t;
}

CLiquidDlg::CLiquidDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(LiquidTemplate(), LiquidTable(), image, parent) {}

void CLiquidDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kSoftSlider, Softness);
    dx.Slider(kGlossSlider, Gloss);
}

void CLiquidDlg::PreviewMoltenMetal(ImageView region, int passes, int k, bool grey, RowProgress progress) {
    if (region.IsEmpty()) return;
    // The region copy runs top row first, so the in-place passes feed each pixel
    // neighbours from above where the effect's feed them from below.
    const filters::Kernel cone = filters::ConeKernel(5);
    // The pass count is the softness slider, 1..5. Each pass works in place, so a pixel later in
    // the pass already sees smoothed neighbours.
    for (int pass = 0; pass < passes; ++pass) filters::ConvolveInPlace(region, cone.View(), filters::Edges::Skip);
    // The kernels read their source and write their destination, so the smoothed pixels are copied
    // to serve as the source while the region receives the curve.
    const std::vector<uint8_t> smoothed = previews::Copy(region);
    if (grey)
        art::MetallizeGray(previews::ViewOf(smoothed, region), region, k, progress);
    else
        art::MetallizeColor(previews::ViewOf(smoothed, region), region, k, progress);
    // kMargin equals the cone's half width, so exactly the border the Skip passes left unsmoothed
    // is covered.
    previews::WhiteMargin(region, kMargin);
}

void CLiquidDlg::PreviewIllustrate(ImageView region, int k, int weight, RowProgress progress) {
    if (region.IsEmpty()) return;
    // The unprocessed colours are kept as the source, because the blend needs each pixel's
    // original channels as well as its grey metal.
    const std::vector<uint8_t> copy = previews::Copy(region);
    art::Illustrate(previews::ViewOf(copy, region), region, k, weight, progress);
}

PreviewRule CLiquidDlg::CapturePreview() {
    // -1 when no mode row was applied, which matches neither branch below and yields the empty
    // rule.
    const int mode = AppliedMode() ? Mode : -1;
    const int soft = SliderPos(kSoftSlider);
    // Gloss 10 gives k = 70, gloss 70 gives k = 10; this is the same value the commands receive.
    const int k = 80 - SliderPos(kGlossSlider);
    if (mode == kIllustration)
        return {[=](ImageView region, RowProgress progress) { PreviewIllustrate(region, k, soft, progress); }, 2};
    // The range check keeps the pass count to the molten rows' 1..5 before any smoothing is run.
    if ((mode == kMoltenGrey || mode == kMoltenColour) && soft >= 1 && soft <= 5)
        return {[=](ImageView region, RowProgress progress) {
                    PreviewMoltenMetal(region, soft, k, mode == kMoltenGrey, progress);
                },
                mode == kMoltenGrey ? 2 : 1};
    // Runs nothing, so the pane shows the region unprocessed.
    return {[](ImageView, RowProgress) {}};
}
