/*
 * The painting command's dialog: a radius slider (1..7, default 3) and a rank slider (0..48,
 * default 24), each echoed in a read-only edit, with a preview and a thumbnail. Moving the radius
 * resets the rank slider's range to the new window and centres it on the median. Saving clamps the
 * rank into the saved radius's window. The preview runs the plain rank filter, without blending,
 * on a copy of the region.
 */
#include "effects/filters/PaintingDlg.h"

#include <QSlider>
#include <algorithm>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/filters/RankKernels.h"

namespace {

constexpr int kRadiusSlider = 1066;
constexpr int kRankSlider = 1067;
constexpr int kRadiusEdit = 1055;
constexpr int kRankEdit = 1056;

// The cell count of the square window; radius 3 gives 7 x 7 = 49, which is why the rank slider's
// default range is 0..48 and its default 24 is the median.
int WindowSize(int radius) { return (2 * radius + 1) * (2 * radius + 1); }

}  // namespace

const DialogTable& PaintingTable() {
    static const DialogTable table{
        .modes = {
            .sliders = {{kRadiusSlider, kRadiusEdit, 0}, {kRankSlider, kRankEdit, 0}},
            .modes = {{0, nullptr, {{kRadiusSlider, 1, 7, 3}, {kRankSlider, 0, 48, 24}}}},
            .single = true,
        },
    };
    return table;
}

const DialogTemplate& PaintingTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        155, "絵画", 309, 236,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 95, 111, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 110, 7, 192, 178, BlackFrame),
            DialogControl(ControlKind::Text, kStaticId, "半径", 7, 195, 30, 8),
            DialogControl(ControlKind::Slider, kRadiusSlider, "", 38, 192, 118, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kRadiusEdit, "", 160, 192, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "明るさ", 7, 217, 30, 8),
            DialogControl(ControlKind::Slider, kRankSlider, "", 38, 214, 118, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kRankEdit, "", 160, 214, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 198, 214, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 252, 214, 50, 14),
        });
    return t;
}

CPaintingDlg::CPaintingDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(PaintingTemplate(), PaintingTable(), image, parent) {}

bool CPaintingDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // Any change of the radius, by mouse or keyboard, puts the rank back on the
    // median of the new window, so the rank always lies inside it.
    if (auto* radius = control<QSlider>(kRadiusSlider))
        connect(radius, &QSlider::valueChanged, this, [this] { RerangeRank(); });
    RequestRepaint();
    return true;
}

void CPaintingDlg::RerangeRank() {
    auto* rank = control<QSlider>(kRankSlider);
    if (!rank) return;
    const int n = WindowSize(SliderPos(kRadiusSlider));
    // For example, radius 2 gives n = 25, so the rank may be 0..24 and is set to 12.
    rank->setRange(0, n - 1);
    rank->setValue(n / 2);
}

void CPaintingDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kRadiusSlider, Radius);
    dx.Slider(kRankSlider, Rank);
    // Only on saving, so Rank always lies inside the window of the saved Radius; radius 1 allows
    // 0..8.
    if (dx.Saving()) Rank = std::clamp(Rank, 0, WindowSize(Radius) - 1);
}

PreviewRule CPaintingDlg::CapturePreview() {
    const int radius = SliderPos(kRadiusSlider);
    // Clamped the same way because RankFilter does nothing when the rank is not below the window's
    // cell count, which would leave the preview unfiltered.
    const int rank = std::clamp(SliderPos(kRankSlider), 0, WindowSize(radius) - 1);
    return {[radius, rank](ImageView region, RowProgress progress) {
        // The filter reads neighbouring pixels from its source while it writes the region, so it
        // reads from a copy.
        const std::vector<uint8_t> copy = previews::Copy(region);
        filters::RankFilter(previews::ViewOf(copy, region), region, radius, rank, false, progress);
    }};
}
