/*
 * Builds the directional shake dialog: one mode whose radio group holds six directions, plus a
 * preview pane and a thumbnail. The index of the checked radio picks an echo kernel.
 * CapturePreview turns that kernel into a rule that convolves a copy of the preview region and
 * whitens the border it leaves unwritten. A left release inside the thumbnail moves the preview
 * origin, and the dialog repaints only when that origin changes.
 */
#include "effects/filters/ShakeDlg.h"

#include <QMouseEvent>
#include <QRadioButton>
#include <vector>

#include "effects/FrameGeometry.h"
#include "effects/filters/FilterPreviews.h"
#include "effects/filters/ShakeKernels.h"
#include "image/ZOvUrize.h"

namespace {

// The id that names the direction group for the table's mode, the data exchange and the preview's
// radio lookup alike.
constexpr int kFirstDirection = 1059;

}  // namespace

// A single mode (0) with one radio group; the option buttons list all six direction ids.
const DialogTable& ShakeTable() {
    static const DialogTable table{
        .modes = {.modes = {{.mode = 0, .caption = "ぶれ", .radios = {kFirstDirection}}}, .single = true},
        .optionButtons = {1059, 1060, 1061, 1062, 1187, 1188},
    };
    return table;
}

const DialogTemplate& ShakeTemplate() {
    static const DialogTemplate t = ParameterTemplate(
        140, "ぶれ", 309, 214,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 95, 111, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 110, 7, 192, 178, BlackFrame),
            DialogControl(ControlKind::GroupBox, kStaticId, "方向", 7, 124, 95, 68),
            DialogControl(ControlKind::RadioButton, kFirstDirection, "水平", 14, 137, 40, 10, GroupStart),
            DialogControl(ControlKind::RadioButton, 1060, "垂直", 56, 137, 40, 10),
            DialogControl(ControlKind::RadioButton, 1061, "右斜め", 14, 155, 40, 10),
            DialogControl(ControlKind::RadioButton, 1062, "左斜め", 56, 155, 40, 10),
            DialogControl(ControlKind::RadioButton, 1187, "縦横四方", 14, 173, 40, 10),
            DialogControl(ControlKind::RadioButton, 1188, "斜め四方", 56, 173, 40, 10),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 198, 193, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 252, 193, 50, 14),
        });
    return t;
}

CShakeDlg::CShakeDlg(ZOvUrize* image, QWidget* parent) : ParameterDialog(ShakeTemplate(), ShakeTable(), image, parent) {}

bool CShakeDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // Runs after the base setup, so every opening starts on direction 0 rather than the -1 the
    // member begins with.
    Direction = 0;
    return true;
}

void CShakeDlg::DoDataExchange(DataExchange& dx) { dx.Radio(kFirstDirection, Direction); }

PreviewRule CShakeDlg::CapturePreview() {
    // direction becomes the index of the checked radio in the group; with none checked it stays
    // -1.
    const std::vector<QRadioButton*> radios = RadioGroup(kFirstDirection);
    int direction = -1;
    for (size_t i = 0; i < radios.size(); ++i)
        if (radios[i]->isChecked()) direction = static_cast<int>(i);
    const filters::Kernel echo = filters::EchoKernel(direction);
    // An out-of-range direction such as -1 gives a size-0 kernel, and the empty rule means no
    // preview is drawn.
    if (echo.size == 0) return {};
    // The region copy runs top-down: turned over, the kernel shows the diagonals on the
    // side the effect puts them.
    return {[k = filters::RowsReversed(echo)](ImageView region, RowProgress progress) {
        // The convolution reads the unchanged copy while writing the region, so no output pixel
        // feeds a later tap.
        const std::vector<uint8_t> copy = previews::Copy(region);
        filters::Convolve(previews::ViewOf(copy, region), region, k.View(), false, filters::Edges::Skip, progress);
        // Edges::Skip leaves a border as wide as the kernel's radius untouched (5 for the 11 x 11
        // echo), and that border is painted white.
        previews::WhiteMargin(region, k.View().Radius());
    }};
}

// No drag: presses and moves are left to the dialog's default handling.
void CShakeDlg::mousePressEvent(QMouseEvent* e) { QDialog::mousePressEvent(e); }
void CShakeDlg::mouseMoveEvent(QMouseEvent* e) { QDialog::mouseMoveEvent(e); }

void CShakeDlg::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    const ZOvUrize* im = Image();
    const CRect thumb = ThumbnailRect();
    if (e->button() == Qt::LeftButton && im && frame::StartsDrag(thumb, {at.x(), at.y()})) {
        const QWidget* pane = item(kPreviewControl);
        // A missing preview control passes a 0 x 0 pane to the origin computation.
        const CPoint origin =
            frame::DragOrigin({at.x(), at.y()}, {thumb.left, thumb.top}, ThumbnailScale(), im->width, im->height,
                              pane ? pane->width() : 0, pane ? pane->height() : 0);
        // An unchanged origin causes no repaint.
        if (origin.x != PreviewX || origin.y != PreviewY) {
            PreviewX = origin.x;
            PreviewY = origin.y;
            RequestRepaint();
        }
    }
    // The base handler runs for every release, whether or not the origin moved.
    QDialog::mouseReleaseEvent(e);
}
