/*
 * Sets up the blinds dialog from a table of six modes, each a caption with one stripe direction or
 * two. BlindTable turns each mode into a row over the shared slider starts. Two-pass modes relabel
 * the brightnesses, and one-pass modes hide the second brightness's slider, edit and label.
 * OnInitDialog restores the starting ranges when no mode row applied. CapturePreview runs
 * frame::AddBlinds or AddBlindsTwice on a copy of the preview region with the live slider
 * positions, and DoDataExchange stores the three positions on OK.
 */
#include "effects/frame/BlindDlg.h"

#include <QSlider>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/frame/FrameKernels.h"

namespace {

// Each slider goes with the edit and label on its row, and BlindTable pairs them in this order:
// width, brightness, second brightness.
constexpr int kWidthSlider = 1066;
constexpr int kBrightSlider = 1067;
constexpr int kBright2Slider = 1068;
constexpr int kWidthEdit = 1055;
constexpr int kBrightEdit = 1056;
constexpr int kBright2Edit = 1057;
constexpr int kWidthLabel = 1185;
constexpr int kBrightLabel = 1184;
constexpr int kBright2Label = 1204;

using frame::BlindDirection;

// A mode's caption and its directions: one pass, or two with the second brightness.
struct BlindMode {
    int mode;
    const char* caption;
    BlindDirection first;
    // When set, the preview uses AddBlindsTwice and the second brightness row stays visible;
    // `second` is read only when this is set.
    bool twoPasses = false;
    BlindDirection second = BlindDirection::Vertical;
};

// The left and right diagonals' captions close with an ASCII parenthesis.
const BlindMode kModes[] = {
    {0, "ブラインド（横方向）", BlindDirection::Horizontal},
    {1, "ブラインド（縦方向）", BlindDirection::Vertical},
    {2, "ブラインド（左斜め)", BlindDirection::LeftDiagonal},
    {3, "ブラインド（右斜め)", BlindDirection::RightDiagonal},
    {4, "ブラインド（縦横)", BlindDirection::Vertical, true, BlindDirection::Horizontal},
    {5, "ブラインド（両斜め)", BlindDirection::LeftDiagonal, true, BlindDirection::RightDiagonal},
};

// Rows of slider, low, high and start: width 10..150 and both brightnesses -255..255, each
// starting at 30, which the preview turns into ratio 3.0.
const std::vector<SliderRow> kStarts = {
    {kWidthSlider, 10, 150, 30}, {kBrightSlider, -255, 255, 30}, {kBright2Slider, -255, 255, 30}};

// Each row gets its own copy of kStarts so its labels can differ; one-pass modes hide the whole
// second-brightness row.
ModeRow RowOf(const BlindMode& m) {
    ModeRow row{m.mode, m.caption, kStarts};
    if (m.twoPasses) {
        row.sliders[1].label = "明暗１";
        row.sliders[2].label = "明暗２";
    } else {
        row.sliders[1].label = "明暗";
        row.hidden = {kBright2Slider, kBright2Edit, kBright2Label};
    }
    return row;
}

// Returns nullptr for a Mode not in kModes, and CapturePreview turns that into a preview that
// leaves the region as it is.
const BlindMode* Find(int mode) {
    for (const BlindMode& m : kModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

}  // namespace

// Built on the first call and shared after that; the rows follow kModes order.
const DialogTable& BlindTable() {
    static const DialogTable table = [] {
        DialogTable t;
        t.modes.sliders = {
            {kWidthSlider, kWidthEdit, kWidthLabel},
            {kBrightSlider, kBrightEdit, kBrightLabel},
            {kBright2Slider, kBright2Edit, kBright2Label},
        };
        for (const BlindMode& m : kModes) t.modes.modes.push_back(RowOf(m));
        return t;
    }();
    return table;
}

const DialogTemplate& BlindTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        179, "ﾀﾞｲｱﾛｸﾞ", 315, 238,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 150, 200, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 164, 7, 144, 108, BlackFrame),
            DialogControl(ControlKind::Text, kWidthLabel, "幅", 164, 128, 28, 8),
            DialogControl(ControlKind::Slider, kWidthSlider, "", 192, 125, 86, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kWidthEdit, "", 280, 125, 28, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kBrightLabel, "明暗", 164, 148, 28, 8),
            DialogControl(ControlKind::Slider, kBrightSlider, "", 192, 145, 86, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kBrightEdit, "", 280, 145, 28, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kBright2Label, "明暗", 164, 168, 28, 8),
            DialogControl(ControlKind::Slider, kBright2Slider, "", 192, 165, 86, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, kBright2Edit, "", 280, 165, 28, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 204, 217, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 258, 217, 50, 14),
        });
    return t;
}

CBlindDlg::CBlindDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(BlindTemplate(), BlindTable(), image, parent) {}

bool CBlindDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // Ranges and starts hold in every mode; a mode without a row keeps the rest of the
    // template.
    if (!AppliedMode())
        for (const SliderRow& r : kStarts)
            if (auto* slider = control<QSlider>(r.slider)) {
                // The range is set before the value because a QSlider clamps the value to its
                // current range.
                slider->setRange(r.low, r.high);
                slider->setValue(r.start);
            }
    return true;
}

// Runs in every mode, so Brightness2 is stored even while its row is hidden.
void CBlindDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kWidthSlider, Width);
    dx.Slider(kBrightSlider, Brightness);
    dx.Slider(kBright2Slider, Brightness2);
}

PreviewRule CBlindDlg::CapturePreview() {
    const BlindMode* m = AppliedMode() ? Find(Mode) : nullptr;
    if (!m) return {[](ImageView, RowProgress) {}};
    const BlindMode mode = *m;
    const int a = SliderPos(kWidthSlider);
    // Worked example: width 30 and brightness 30 give ratio 3.0, and BlindOffset then gives (p -
    // 15) x 3, from -45 at p = 0 up to 42 at p = 29.
    const double ratio1 = SliderPos(kBrightSlider) * 0.1;
    const double ratio2 = SliderPos(kBright2Slider) * 0.1;
    // The region copy runs top row first, so the kernels' picture positions count
    // from the region's own edges: the stripes hang from the region, not the picture.
    return {[=](ImageView region, RowProgress) {
        if (region.IsEmpty()) return;
        // The kernels read one view and write another, so the region's own pixels are copied first
        // and the copy serves as the source.
        const std::vector<uint8_t> copy = previews::Copy(region);
        if (mode.twoPasses)
            frame::AddBlindsTwice(previews::ViewOf(copy, region), region, a, ratio1, mode.first, ratio2, mode.second);
        else
            frame::AddBlinds(previews::ViewOf(copy, region), region, a, ratio1, mode.first);
    }};
}
