#include "effects/colour/HueGradationDlg.h"

#include <cstring>
#include <vector>

#include "effects/colour/HueKernels.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kBaseSlider = 1066;
constexpr int kIntervalSlider = 1067;
constexpr int kSideSlider = 1068;
constexpr int kBaseEdit = 1055;
constexpr int kIntervalEdit = 1056;
constexpr int kSideEdit = 1057;
constexpr int kBaseLabel = 1069;
constexpr int kIntervalLabel = 1070;
constexpr int kSideLabel = 1211;

constexpr int kRotationMode = 4;
constexpr int kHexagonMode = 6;

// The interval slider's rows: the turning modes offer fewer, coarser steps.
ModeRow Gradation(int mode, const char* caption) {
    const bool turns = mode == kRotationMode || mode == kHexagonMode;
    const SliderRow interval = turns ? SliderRow{kIntervalSlider, 1, 6, 1} : SliderRow{kIntervalSlider, 1, 30, 10};
    // Without the side the slider and its edit go, while the label stays, emptied.
    const bool side = mode == kHexagonMode;
    return {mode,
            caption,
            {{kBaseSlider, -180, 180, 0}, interval, {kSideSlider, 5, 100, 20, side ? "一辺の長さ" : ""}},
            side ? std::vector<int>{} : std::vector<int>{kSideSlider, kSideEdit}};
}

// The rotation and the hexagons get five times the interval from their commands.
int StepOf(int mode, int interval) { return mode == kRotationMode || mode == kHexagonMode ? 5 * interval : interval; }

// Runs a plain gradation over a region whose lower-left pixel lies at (ox, oy) of the
// positions the shape counts from. The kernel counts from its view's own corner, so
// the region is placed at that offset in a larger picture, the kernel runs on all of
// it, and the region is copied back: the positions, and so the bytes, are the
// kernel's own. The region's rows run top first, so they are the larger picture's top
// rows. (cx, cy) is the centre of the round shapes in the region's positions.
void GradateAt(ImageView region, int ox, int oy, colour::HueShape shape, int step, int base, int cx = 0,
               int cy = 0) {
    const int32_t w = region.width + ox;
    const int32_t h = region.height + oy;
    const ptrdiff_t stride = static_cast<ptrdiff_t>(w) * 3;
    std::vector<uint8_t> source(static_cast<size_t>(stride) * static_cast<size_t>(h));
    const size_t rowBytes = static_cast<size_t>(region.width) * 3;
    for (int32_t y = 0; y < region.height; ++y)
        std::memcpy(source.data() + y * stride + size_t(ox) * 3, region.Row(y), rowBytes);
    std::vector<uint8_t> target(source);
    const ConstImageView src{source.data(), w, h, stride, false};
    const ImageView dst{target.data(), w, h, stride, false};
    // The preview adds the luma's green and blue products first, unlike the effects.
    colour::GradateHue(src, dst, shape, step, base, cx + ox, cy + oy, luma::LumaOrder::GreenBlueFirst);
    for (int32_t y = 0; y < region.height; ++y)
        std::memcpy(region.Row(y), target.data() + y * stride + size_t(ox) * 3, rowBytes);
}

}  // namespace

const DialogTable& HueGradationTable() {
    static const DialogTable table{
        .modes = {
            .sliders = {{kBaseSlider, kBaseEdit, kBaseLabel},
                        {kIntervalSlider, kIntervalEdit, kIntervalLabel},
                        {kSideSlider, kSideEdit, kSideLabel}},
            .modes = {
                Gradation(0, "色相グラデーション（水平）"),
                Gradation(1, "色相グラデーション（垂直）"),
                Gradation(2, "色相グラデーション（左斜め）"),
                Gradation(3, "色相グラデーション（同心円）"),
                Gradation(4, "色相グラデーション（回転）"),
                Gradation(5, "色相グラデーション（右斜め）"),
                Gradation(6, "色相グラデーション（正六角形回転）"),
            },
        },
    };
    return table;
}

const DialogTemplate& HueGradationTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        190, "色相グラデーション", 263, 231,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 107, 115, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 126, 7, 130, 115, BlackFrame),
            DialogControl(ControlKind::Text, kBaseLabel, "基準色相", 7, 138, 36, 8),
            DialogControl(ControlKind::Slider, kBaseSlider, "", 44, 138, 140, 14, TicksBoth),
            DialogControl(ControlKind::Edit, kBaseEdit, "", 184, 138, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kIntervalLabel, "間隔", 7, 162, 36, 8),
            DialogControl(ControlKind::Slider, kIntervalSlider, "", 44, 162, 84, 14, TicksBoth),
            DialogControl(ControlKind::Edit, kIntervalEdit, "", 128, 162, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kSideLabel, "一辺の長さ", 7, 184, 36, 8),
            DialogControl(ControlKind::Slider, kSideSlider, "", 44, 184, 84, 14, TicksBoth),
            DialogControl(ControlKind::Edit, kSideEdit, "", 128, 184, 23, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 147, 210, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 206, 210, 50, 14),
        });
    return t;
}

CHueGradationDlg::CHueGradationDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(HueGradationTemplate(), HueGradationTable(), image, parent) {}

void CHueGradationDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kBaseSlider, BaseHue);
    dx.Slider(kIntervalSlider, Interval);
    dx.Slider(kSideSlider, SideLength);
}

PreviewRule CHueGradationDlg::CapturePreview() {
    const ZOvUrize* im = Image();
    const int mode = Mode;
    if (!im || mode < 0 || mode > kHexagonMode) return {};
    const int base = SliderPos(kBaseSlider);
    const int step = StepOf(mode, SliderPos(kIntervalSlider));
    const int side = SliderPos(kSideSlider);
    const int width = im->width, height = im->height;
    const int px = PreviewX, py = PreviewY;
    return {[=](ImageView region, RowProgress) {
        if (region.IsEmpty()) return;
        if (mode == kHexagonMode) {
            // The cells are laid over the region alone, from its own lower-left pixel, so
            // they match the result's only while the region sits at the photo's corner.
            const size_t bytes = static_cast<size_t>(region.stride) * static_cast<size_t>(region.height);
            const std::vector<uint8_t> source(region.data, region.data + bytes);
            const ConstImageView src{source.data(), region.width, region.height, region.stride, region.bottomUp};
            colour::GradateHueHexagons(src, region, side, step, base);
            return;
        }

        // The plain shapes count positions from the photo's lower-left pixel, the
        // region's at (PreviewX, PreviewY).
        using colour::HueShape;
        const int cx = width / 2 - px;
        // The preview's centre row, (H - 1 - H/2), lies one row lower than the effect's
        // H/2 for an even height.
        const int cy = (height - 1 - height / 2) - py;
        const int diagonal = px - py;
        switch (mode) {
        case 0: return GradateAt(region, 0, py, HueShape::Horizontal, step, base);
        case 1: return GradateAt(region, px, 0, HueShape::Vertical, step, base);
        case 2: return GradateAt(region, px + py, 0, HueShape::LeftDiagonal, step, base);
        case 3: return GradateAt(region, 0, 0, HueShape::Concentric, step, base, cx, cy);
        case 4: return GradateAt(region, 0, 0, HueShape::Rotation, step, base, cx, cy);
        default:
            return GradateAt(region, diagonal > 0 ? diagonal : 0, diagonal < 0 ? -diagonal : 0,
                             HueShape::RightDiagonal, step, base);
        }
    }};
}
