#include "effects/geometry/RollDlg.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/filters/FilterPreviews.h"
#include "effects/geometry/RollKernels.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kShadeSlider = 1066;
constexpr int kAngleSlider = 1067;
constexpr int kColourGroup = 1206;
constexpr int kColourSwatch = 1048;
constexpr int kColourButton = 1059;

std::vector<SliderRow> RollSliders() { return {{kShadeSlider, -100, 100, 0}, {kAngleSlider, 0, 360, 0}}; }

enum class Wrapped { Width, Height };

// The scaled picture rolled along `wrapped` into the pane's top-left corner. The
// shade is per pixel of the photo's depth, and the kernel measures depth on the
// scaled cylinder, so it takes shade / z; the turn is the photo's shift at the scale.
void RollPane(ImageView pane, QSize scaled, float z, double shade, int shift, QColor background, Wrapped wrapped) {
    if (pane.IsEmpty()) return;
    const int32_t w = std::clamp<int32_t>(scaled.width(), 0, pane.width);
    const int32_t h = std::clamp<int32_t>(scaled.height(), 0, pane.height);
    // Top row first like the pane, so a sub-view from the pane's start is its top-left.
    const ConstImageView picture{pane.data, w, h, pane.stride, false};
    const std::vector<uint8_t> copy = previews::Copy(picture);
    const ConstImageView source = previews::ViewOf(copy, picture);

    // Whatever the roll does not cover shows the pane's background, not the picture
    // as it was before the roll narrowed it.
    const uint8_t bgr[3] = {static_cast<uint8_t>(background.blue()), static_cast<uint8_t>(background.green()),
                            static_cast<uint8_t>(background.red())};
    for (int32_t y = 0; y < pane.height; ++y) {
        uint8_t* row = pane.Row(y);
        for (int32_t x = 0; x < pane.width; ++x) std::memcpy(row + size_t(x) * 3, bgr, 3);
    }
    if (source.IsEmpty() || !(z > 0.0f)) return;

    const double scaledShade = shade / static_cast<double>(z);
    const int scaledShift = static_cast<int>(static_cast<double>(shift) * static_cast<double>(z));
    // A scaled picture under 7 pixels along the roll has no visible half: the kernel
    // refuses it and the pane keeps only its background.
    if (wrapped == Wrapped::Width) {
        const ImageView out{pane.data, geometry::RolledLength(w), h, pane.stride, false};
        if (!out.IsEmpty()) geometry::RollHorizontal(source, out, scaledShade, scaledShift);
    } else {
        const ImageView out{pane.data, w, geometry::RolledLength(h), pane.stride, false};
        if (!out.IsEmpty()) geometry::RollVertical(source, out, scaledShade, scaledShift);
    }
}

}  // namespace

const DialogTable& RollTable() {
    static const DialogTable table{
        .modes =
            {
                .sliders = {{kShadeSlider, 1055, 0}, {kAngleSlider, 1056, 0}},
                .modes = {{1, "ロール（水平）", RollSliders()}, {2, "ロール（垂直）", RollSliders()}},
            },
        .layout = PreviewLayout::WholePicture,
    };
    return table;
}

const DialogTemplate& RollTemplate() {
    // The background colour group is part of the template but never offered.
    static const DialogTemplate t = ParameterTemplate(
        198, "ﾀﾞｲｱﾛｸﾞ", 355, 215,
        {
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 7, 7, 200, 200, BlackFrame),
            DialogControl(ControlKind::Text, kStaticId, "陰影", 218, 12, 60, 8),
            DialogControl(ControlKind::Slider, kShadeSlider, "", 218, 22, 92, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1055, "", 312, 22, 28, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "角度", 218, 48, 60, 8),
            DialogControl(ControlKind::Slider, kAngleSlider, "", 218, 58, 92, 14, TicksBoth | NoTicks),
            DialogControl(ControlKind::Edit, 1056, "", 312, 58, 28, 14, ReadOnly | AlignRight | Border),
            DialogControl(ControlKind::Text, kStaticId, "度", 342, 61, 10, 8),
            DialogControl(ControlKind::GroupBox, kColourGroup, "背景色", 218, 84, 130, 42, Hidden),
            DialogControl(ControlKind::Picture, kColourSwatch, "", 226, 100, 40, 16, BlackFrame | Hidden),
            DialogControl(ControlKind::PushButton, kColourButton, "カラー設定", 276, 101, 64, 14, Hidden),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 244, 194, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 298, 194, 50, 14),
        });
    return t;
}

CRollDlg::CRollDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(RollTemplate(), RollTable(), image, parent) {}

bool CRollDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // Pixels, not dialog units: the pane is placed after the template is laid out.
    FitPaneToPicture(QPoint(12, 12));
    return true;
}

void CRollDlg::DoDataExchange(DataExchange& dx) {
    dx.Slider(kShadeSlider, Shade);
    dx.Slider(kAngleSlider, Angle);
}

void CRollDlg::PreviewRollHorizontal(ImageView pane, QSize scaled, float z, double shade, int shift,
                                     QColor background) {
    RollPane(pane, scaled, z, shade, shift, background, Wrapped::Width);
}

void CRollDlg::PreviewRollVertical(ImageView pane, QSize scaled, float z, double shade, int shift,
                                   QColor background) {
    RollPane(pane, scaled, z, shade, shift, background, Wrapped::Height);
}

PreviewRule CRollDlg::CapturePreview() {
    const ZOvUrize* im = Image();
    if (!im || im->width <= 0 || im->height <= 0) return {};
    const float z = ThumbnailScale();
    // The size the pane's picture was drawn at (single precision, as drawing takes it).
    const QSize scaled(static_cast<int>(static_cast<float>(im->width) * z),
                       static_cast<int>(static_cast<float>(im->height) * z));
    const bool vertical = Mode == 2;
    // The command's conversions, on the photo's length along the roll.
    const int32_t length = vertical ? im->height : im->width;
    const double shade = geometry::RollShade(SliderPos(kShadeSlider), length);
    const int shift = geometry::RollShift(SliderPos(kAngleSlider), length);
    const QColor background = palette().color(QPalette::Window);
    return {[=](ImageView pane, RowProgress) {
        if (vertical)
            PreviewRollVertical(pane, scaled, z, shade, shift, background);
        else
            PreviewRollHorizontal(pane, scaled, z, shade, shift, background);
    }};
}
