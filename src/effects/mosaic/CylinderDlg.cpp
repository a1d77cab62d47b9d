/*
 * Builds the cylinder mosaic's parameter dialog. The static template and slider table set up five
 * echoed sliders and two radio groups. DoDataExchange copies them into the public fields on OK.
 * CapturePreview packs the current positions into a rule that runs the chosen feed kernel on a
 * copy of each preview region, laid out on the region's own grid.
 */
#include "effects/mosaic/CylinderDlg.h"

#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/mosaic/CylinderKernels.h"

namespace {

constexpr int kWidthSlider = 1066;
constexpr int kLengthSlider = 1067;
constexpr int kLightSlider = 1068;
constexpr int kShadeSlider = 1069;
constexpr int kFeedSlider = 1070;
constexpr int kWidthEdit = 1055;
constexpr int kLengthEdit = 1056;
constexpr int kLightEdit = 1057;
// The shade and feed edits jump to 1061 and 1062 because ids 1059 and 1060 are taken by the feed
// radios.
constexpr int kShadeEdit = 1061;
constexpr int kFeedEdit = 1062;
constexpr int kFeedRows = 1059;     // "横送り"
constexpr int kFeedColumns = 1060;  // "縦送り"
constexpr int kRoundAlong = 1072;   // "縦"
constexpr int kRoundAcross = 1073;  // "横"

}  // namespace

const DialogTable& CylinderTable() {
    // There is one single mode. Width and length run 1..300 from 100 and 50, light runs 0..255
    // from 100, shade runs 0..255 from 50, and feed runs 1..10 from 1, with its edit echoing the
    // count followed by 分の１. All four radios are listed as option buttons.
    static const DialogTable table{
        .modes = {.sliders = {{kWidthSlider, kWidthEdit, 0},
                              {kLengthSlider, kLengthEdit, 0},
                              {kLightSlider, kLightEdit, 0},
                              {kShadeSlider, kShadeEdit, 0},
                              {kFeedSlider, kFeedEdit, 0}},
                  .modes = {{0,
                             "円筒",
                             {{kWidthSlider, 1, 300, 100},
                              {kLengthSlider, 1, 300, 50},
                              {kLightSlider, 0, 255, 100},
                              {kShadeSlider, 0, 255, 50},
                              {kFeedSlider, 1, 10, 1, nullptr, SliderEcho("分の１")}},
                             {},
                             {kFeedRows, kRoundAlong}}},
                  .single = true},
        .optionButtons = {kFeedRows, kFeedColumns, kRoundAlong, kRoundAcross},
    };
    return table;
}

const DialogTemplate& CylinderTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        151, "円筒", 359, 310,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 115, 178, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 130, 7, 222, 178, BlackFrame),
            DialogControl(ControlKind::Text, kStaticId, "幅", 7, 197, 22, 8),
            DialogControl(ControlKind::Slider, kWidthSlider, "", 30, 194, 156, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kWidthEdit, "", 190, 194, 30, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "長さ", 7, 216, 22, 8),
            DialogControl(ControlKind::Slider, kLengthSlider, "", 30, 213, 156, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kLengthEdit, "", 190, 213, 30, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "光源", 7, 235, 22, 8),
            DialogControl(ControlKind::Slider, kLightSlider, "", 30, 232, 156, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kLightEdit, "", 190, 232, 30, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "陰影", 7, 254, 22, 8),
            DialogControl(ControlKind::Slider, kShadeSlider, "", 30, 251, 156, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kShadeEdit, "", 190, 251, 30, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::GroupBox, kStaticId, "送り", 228, 189, 124, 58),
            DialogControl(ControlKind::Slider, kFeedSlider, "", 234, 200, 72, 18),
            DialogControl(ControlKind::Edit, kFeedEdit, "", 308, 201, 38, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::RadioButton, kFeedRows, "横送り", 236, 228, 50, 10, GroupStart),
            DialogControl(ControlKind::RadioButton, kFeedColumns, "縦送り", 292, 228, 50, 10),
            DialogControl(ControlKind::GroupBox, kStaticId, "丸みの方向", 228, 250, 124, 30),
            DialogControl(ControlKind::RadioButton, kRoundAlong, "縦", 236, 263, 40, 10, GroupStart),
            DialogControl(ControlKind::RadioButton, kRoundAcross, "横", 292, 263, 40, 10),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 246, 289, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 302, 289, 50, 14),
        });
    return t;
}

CCylinderDlg::CCylinderDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(CylinderTemplate(), CylinderTable(), image, parent) {}

void CCylinderDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kWidthSlider, Width);
    dx.Slider(kLengthSlider, Length);
    dx.Slider(kLightSlider, Light);
    dx.Slider(kShadeSlider, Shade);
    dx.Slider(kFeedSlider, Feed);
    dx.Radio(kFeedRows, FeedDirection);
    dx.Radio(kRoundAlong, Roundness);
}

// Reads the controls live rather than the fields, which are written only on OK.
PreviewRule CCylinderDlg::CapturePreview() {
    // Without a curvature there is no preview: the region stays as it is.
    if (!IsChecked(kRoundAlong) && !IsChecked(kRoundAcross)) return {};
    // With 横 checked, each tile is shaded by column; with 縦 checked, it is shaded by row.
    const bool across = IsChecked(kRoundAcross);
    // The region's own grid: its bands start at its top-left corner, rows run down.
    const auto feed = IsChecked(kFeedRows) ? &mosaic::CylindersFeedHorizontal : &mosaic::CylindersFeedVertical;
    // The feed slider divides the stagger. With width 100 and feed 2, horizontal bands alternate
    // shifts of 0 and 50, so under the Region grid their first tiles start at columns -100 and
    // -50.
    const int width = SliderPos(kWidthSlider), length = SliderPos(kLengthSlider), bands = SliderPos(kFeedSlider);
    // Shade is held in tenths. The default 50 gives 5.0 per pixel, so a length-50 tile shaded by
    // row loses |0 - 25| x 5 = 125 at its first row and nothing at row 25.
    const double light = SliderPos(kLightSlider), shade = SliderPos(kShadeSlider) * 0.1;
    return {[=](ImageView region, RowProgress progress) {
        // The kernel reads tile means from src and writes dst. Painting from the copy keeps every
        // mean on the region's original pixels.
        const std::vector<uint8_t> copy = previews::Copy(region);
        // Region places each band's first tile at shift - tile, one tile before the region's edge,
        // where the Picture grid uses -shift.
        feed(previews::ViewOf(copy, region), region, width, length, light, shade, across, bands,
             mosaic::CylinderGrid::Region, progress);
    }};
}
