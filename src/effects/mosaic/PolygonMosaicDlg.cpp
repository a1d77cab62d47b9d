/*
 * Sets up the side-length dialog of the triangle, diamond and hexagon mosaics. A static template
 * places the preview, thumbnail, one slider with its read-only echo and label, and OK and Cancel.
 * A static table links those three controls and gives modes 0..2 their captions and the 5..100
 * range starting at 20. DoDataExchange moves the slider into SideLength, and CapturePreview hands
 * back a closure that runs the mosaic kernel on the preview region.
 */
#include "effects/mosaic/PolygonMosaicDlg.h"

#include <QSlider>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/mosaic/PolygonKernels.h"

namespace {

constexpr int kSideSlider = 1066;
constexpr int kSideEcho = 1055;
constexpr int kSideLabel = 1185;
// Slider id, low, high and start: the same 5..100 from 20 as the effect's own side parameter.
const SliderRow kSide{kSideSlider, 5, 100, 20};

}  // namespace

const DialogTable& PolygonMosaicTable() {
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kSideSlider, kSideEcho, kSideLabel}},
                .modes = {{0, "正三角形", {kSide}}, {1, "ひし形", {kSide}}, {2, "正六角形", {kSide}}},
            },
    };
    return table;
}

const DialogTemplate& PolygonMosaicTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        186, "ﾀﾞｲｱﾛｸﾞ", 315, 193,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 145, 150, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 160, 7, 148, 112, BlackFrame),
            DialogControl(ControlKind::Text, kSideLabel, "一辺の長さ", 160, 131, 40, 8),
            DialogControl(ControlKind::Slider, kSideSlider, "", 200, 128, 78, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kSideEcho, "", 282, 128, 26, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 204, 172, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 258, 172, 50, 14),
        });
    return t;
}

CPolygonMosaicDlg::CPolygonMosaicDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(PolygonMosaicTemplate(), PolygonMosaicTable(), image, parent) {}

void CPolygonMosaicDlg::DoDataExchange(DataExchange& dx) { dx.Slider(kSideSlider, SideLength); }

bool CPolygonMosaicDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // The slider is set up whatever the mode; only the caption depends on it.
    if (!AppliedMode())
        if (auto* slider = control<QSlider>(kSideSlider)) {
            // With no applied mode, the slider still gets the kSide range and start.
            slider->setRange(kSide.low, kSide.high);
            slider->setValue(kSide.start);
        }
    return true;
}

PreviewRule CPolygonMosaicDlg::CapturePreview() {
    // Side and mode are read now and copied into the closure, so the preview it draws keeps them
    // whatever the slider does later.
    const int side = SliderPos(kSideSlider);
    const int mode = Mode;
    return {[=](ImageView region, RowProgress progress) {
        // Only 0, 1 and 2 name a PolygonShape; any other mode leaves the region as it was.
        if (mode < 0 || mode > 2) return;
        // The kernel writes into region, so it reads from this copy; reading region itself would
        // average pixels it had already painted.
        const std::vector<uint8_t> copy = previews::Copy(region);
        // The region copy runs top-down, so the lattice grows down from the region's
        // top row where the effect's grows up from the picture's bottom row.
        mosaic::PolygonMosaic(previews::ViewOf(copy, region), region, static_cast<mosaic::PolygonShape>(mode), side,
                              progress);
    }};
}
