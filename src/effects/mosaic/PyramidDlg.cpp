/*
 * Builds the pyramid mosaic's dialog: block width and length sliders, 1..50 from 10, and two apex
 * sliders, 10..30 from 20, each with a read-only echo. The apex sliders are tied to the block
 * sliders. OnInitDialog connects each block slider's valueChanged to OnReleasedCaptureBlockSize,
 * which re-ranges the matching apex slider to p..3p, and DoDataExchange holds the stored apex in
 * that same range when saving. CapturePreview turns the positions into pixels and runs Pyramids on
 * a copy of the preview region.
 */
#include "effects/mosaic/PyramidDlg.h"

#include <QSlider>
#include <algorithm>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/mosaic/GlassKernels.h"

namespace {

constexpr int kWidthSlider = 1066;
constexpr int kLengthSlider = 1067;
constexpr int kApexXSlider = 1068;
// The echo edits of these four sliders are 1055, 1056, 1057 and 1061, written out as literals in
// the table and the template.
constexpr int kApexYSlider = 1069;

}  // namespace

const DialogTable& PyramidTable() {
    // One form with no mode caption (nullptr); the apex rows start at 10..30 from 20, which is
    // exactly what a block position of 10 gives.
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kWidthSlider, 1055, 0},
                            {kLengthSlider, 1056, 0},
                            {kApexXSlider, 1057, 0},
                            {kApexYSlider, 1061, 0}},
                .modes = {{0,
                           nullptr,
                           {{kWidthSlider, 1, 50, 10},
                            {kLengthSlider, 1, 50, 10},
                            {kApexXSlider, 10, 30, 20},
                            {kApexYSlider, 10, 30, 20}}}},
                .single = true,
            },
        .disableWhileComputing = true,
    };
    return table;
}

const DialogTemplate& PyramidTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        161, "四角錘", 301, 229,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 150, 190, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 163, 7, 131, 98, BlackFrame),
            DialogControl(ControlKind::GroupBox, kStaticId, "ブロックサイズ", 163, 110, 131, 44),
            DialogControl(ControlKind::Text, kStaticId, "幅", 169, 123, 20, 8),
            DialogControl(ControlKind::Slider, kWidthSlider, "", 189, 120, 72, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1055, "", 263, 120, 24, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "長さ", 169, 139, 20, 8),
            DialogControl(ControlKind::Slider, kLengthSlider, "", 189, 136, 72, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1056, "", 263, 136, 24, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::GroupBox, kStaticId, "中心点", 163, 158, 131, 44),
            DialogControl(ControlKind::Text, kStaticId, "左", 169, 171, 10, 8),
            DialogControl(ControlKind::Slider, kApexXSlider, "", 179, 168, 70, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Text, kStaticId, "右", 251, 171, 10, 8),
            DialogControl(ControlKind::Edit, 1057, "", 263, 168, 24, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "下", 169, 187, 10, 8),
            DialogControl(ControlKind::Slider, kApexYSlider, "", 179, 184, 70, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Text, kStaticId, "上", 251, 187, 10, 8),
            DialogControl(ControlKind::Edit, 1061, "", 263, 184, 24, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 190, 208, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 244, 208, 50, 14),
        });
    return t;
}

CPyramidDlg::CPyramidDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(PyramidTemplate(), PyramidTable(), image, parent) {}

bool CPyramidDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // Every change of a block slider, by mouse or keyboard, moves the apex ranges with
    // it, so the apex sliders never offer a point outside the middle of the block.
    for (int id : {kWidthSlider, kLengthSlider})
        if (auto* s = control<QSlider>(id))
            connect(s, &QSlider::valueChanged, this, [this] { OnReleasedCaptureBlockSize(); });
    // Runs once before any change, so the apex ranges already match the block sliders' starting
    // positions.
    OnReleasedCaptureBlockSize();
    return true;
}

void CPyramidDlg::OnReleasedCaptureBlockSize() {
    // Width steers the horizontal apex and length the vertical one.
    const std::pair<int, int> pairs[] = {{kWidthSlider, kApexXSlider}, {kLengthSlider, kApexYSlider}};
    for (auto [block, apex] : pairs)
        if (auto* s = control<QSlider>(apex)) {
            const int p = SliderPos(block);
            // QSlider moves a value outside the new range to its nearer end: block 4 gives 4..12,
            // and an apex at 20 drops to 12.
            s->setRange(p, 3 * p);  // keeps the position inside
        }
    RequestRepaint();
}

void CPyramidDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kWidthSlider, BlockWidth);
    dx.Slider(kLengthSlider, BlockLength);
    dx.Slider(kApexXSlider, CenterX);
    dx.Slider(kApexYSlider, CenterY);
    // The stored apex obeys the same rule as the slider ranges, block .. 3 block: width 10 with
    // apex 35 stores 30.
    if (dx.Saving()) {
        CenterX = std::clamp(CenterX, BlockWidth, 3 * BlockWidth);
        CenterY = std::clamp(CenterY, BlockLength, 3 * BlockLength);
    }
}

PreviewRule CPyramidDlg::CapturePreview() {
    // Positions count fours of pixels, so a block slider at 10 makes a 40-pixel side.
    const int a = 4 * SliderPos(kWidthSlider), b = 4 * SliderPos(kLengthSlider);
    // a / 4 .. 3a / 4 is p .. 3p again, the middle half of a block; for a = 40 that is 10..30.
    const int c = std::clamp(SliderPos(kApexXSlider), a / 4, 3 * a / 4);
    const int d = std::clamp(SliderPos(kApexYSlider), b / 4, 3 * b / 4);
    // The preview passes no progress on to Pyramids.
    return {[=](ImageView region, RowProgress) {
        // Pyramids reads this copy while it writes into region.
        const std::vector<uint8_t> copy = previews::Copy(region);
        // Top-down rows: the apex row counts down from a block's upper corner on the
        // screen, and the lattice hangs from the region's top-left corner.
        mosaic::Pyramids(previews::ViewOf(copy, region), region, a, b, c, d);
    }};
}
