/*
 * Builds the Japanese paper dialog: a radius, a hidden rank and a roughness slider, with the
 * roughness range taken from the photo when the dialog opens. A radius change moves the rank to
 * the median of the new window through RerangeRank. DoDataExchange and CapturePreview clamp the
 * values the same way, so the preview shows what OK writes. The preview rule sprays the region,
 * then rank-filters a fresh copy of the sprayed region back into it.
 */
#include "effects/spray/WashiDlg.h"

#include <QSlider>
#include <algorithm>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/filters/RankKernels.h"
#include "effects/spray/SprayKernels.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kRadiusSlider = 1066;
constexpr int kRankSlider = 1067;
constexpr int kRoughnessSlider = 1068;
constexpr int kRadiusEdit = 1055;
constexpr int kRankEdit = 1056;
constexpr int kRoughnessEdit = 1057;
constexpr int kRankLabel = 1184;

// The number of pixels in a square window of side 2r + 1: radius 3 gives 49 and radius 7 gives
// 225.
int WindowSize(int radius) { return (2 * radius + 1) * (2 * radius + 1); }

}  // namespace

const DialogTable& WashiTable() {
    // The rank row's 0..48 starting at 24 is the median of radius 3's 49-pixel window; the radius
    // start and the rank row must change together.
    static const DialogTable table{
        .modes = {
            .sliders = {{kRadiusSlider, kRadiusEdit, 0},
                        {kRankSlider, kRankEdit, kRankLabel},
                        {kRoughnessSlider, kRoughnessEdit, 0}},
            // The roughness range depends on the photo; OnInitDialog sets it.
            .modes = {{0, nullptr, {{kRadiusSlider, 1, 7, 3}, {kRankSlider, 0, 48, 24}, {kRoughnessSlider, 2, 2, 2}}}},
            .single = true,
        },
    };
    return table;
}

const DialogTemplate& WashiTemplate() {
    // The hidden rank row and the roughness row share the same place, so only one slider shows in
    // that spot.
    static const DialogTemplate t = ParameterTemplate(
        181, "和紙", 291, 163,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 131, 93, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 154, 7, 130, 115, BlackFrame),
            DialogControl(ControlKind::Text, kStaticId, "半径", 7, 108, 30, 8),
            DialogControl(ControlKind::Slider, kRadiusSlider, "", 38, 105, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kRadiusEdit, "", 124, 105, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kRankLabel, "明るさ", 7, 126, 30, 8, Hidden),
            DialogControl(ControlKind::Slider, kRankSlider, "", 38, 123, 84, 14, TicksBoth | NoTicks | Hidden),
            DialogControl(ControlKind::Edit, kRankEdit, "", 124, 123, 22, 14, ReadOnly | AlignRight | Border | Hidden),
            DialogControl(ControlKind::Text, kStaticId, "粗さ", 7, 126, 30, 8),
            DialogControl(ControlKind::Slider, kRoughnessSlider, "", 38, 123, 84, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kRoughnessEdit, "", 124, 123, 22, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 180, 142, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 234, 142, 50, 14),
        });
    return t;
}

CWashiDlg::CWashiDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(WashiTemplate(), WashiTable(), image, parent) {}

// Photos under 20 pixels would give an empty range (and a roughness the spray divides
// by); 2 is the smallest square that still moves pixels.
int CWashiDlg::RoughnessMax(int width, int height) { return std::max(2, (width > height ? width : height) / 10); }

// A 4000 x 3000 photo gives a maximum of 400 and a start of 40; 300 x 200 gives 30 and 3; 100 x 80
// gives a maximum of 10 and a start of 1, raised to 2.
int CWashiDlg::RoughnessStart(int width, int height) {
    const int high = RoughnessMax(width, height);
    return std::clamp(high / 10, 2, high);
}

bool CWashiDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    if (auto* roughness = control<QSlider>(kRoughnessSlider); roughness && Image()) {
        // The range is set before the value, so the start is not clamped into the table's 2..2.
        roughness->setRange(2, RoughnessMax(Image()->width, Image()->height));
        roughness->setValue(RoughnessStart(Image()->width, Image()->height));
    }
    // Every change of the radius, by mouse or keyboard, puts the rank on the median of
    // the new window: a rank left beyond the window would make the filter do nothing.
    if (auto* radius = control<QSlider>(kRadiusSlider))
        connect(radius, &QSlider::valueChanged, this, [this] { RerangeRank(); });
    RequestRepaint();
    return true;
}

void CWashiDlg::RerangeRank() {
    auto* rank = control<QSlider>(kRankSlider);
    if (!rank) return;
    // A radius of 5 gives a 121-pixel window: the rank range becomes 0..120 and the value 60.
    const int n = WindowSize(SliderPos(kRadiusSlider));
    rank->setRange(0, n - 1);
    rank->setValue(n / 2);
}

void CWashiDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kRadiusSlider, Radius);
    dx.Slider(kRankSlider, Rank);
    dx.Slider(kRoughnessSlider, Roughness);
    if (dx.Saving()) {
        Radius = std::clamp(Radius, 1, 7);
        // The rank is held inside the window of the already clamped radius.
        Rank = std::clamp(Rank, 0, WindowSize(Radius) - 1);
        Roughness = std::max(Roughness, 1);
    }
}

PreviewRule CWashiDlg::CapturePreview() {
    // The same clamps as on saving, so the preview uses the values OK would write.
    const int radius = std::clamp(SliderPos(kRadiusSlider), 1, 7);
    const int rank = std::clamp(SliderPos(kRankSlider), 0, WindowSize(radius) - 1);
    const int roughness = std::max(SliderPos(kRoughnessSlider), 1);
    PreviewRule rule{[radius, rank, roughness](ImageView region, RowProgress progress) {
        // Both steps on the region: its edges stand in for the picture's.
        std::vector<uint8_t> copy = previews::Copy(region);
        spray::SprayEvenly(previews::ViewOf(copy, region), region, roughness, progress);
        // A new copy after the spray, so the rank filter reads sprayed pixels and not the
        // original.
        copy = previews::Copy(region);
        filters::RankFilter(previews::ViewOf(copy, region), region, radius, rank, false, progress);
    }};
    // Two, one for each of the rule's steps.
    rule.passes = 2;
    return rule;
}
