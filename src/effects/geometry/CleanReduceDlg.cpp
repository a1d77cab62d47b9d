/*
 * Sets up the clean-reduce dialog: size edits inherited from CSizeEditsDlg, a keep-aspect box, an
 * advice button and a swatch of the colour to ignore, with no effect drawn in the preview. OK is
 * enabled only for sizes that reduce both sides. A left press inside the picture part of the
 * preview is remembered. On the following release, if the pick box is checked and the point is
 * still inside, the pixel shown there becomes IgnoreColor, and the swatch and panes repaint.
 */
#include "effects/geometry/CleanReduceDlg.h"

#include <QCheckBox>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "effects/FrameGeometry.h"
#include "effects/geometry/SizeLimits.h"
#include "image/ZOvUrize.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

const DialogTable& CleanReduceTable() {
    static const DialogTable table{
        .modes = {.modes = {{0, "綺麗に縮小"}}, .single = true},
    };
    return table;
}

const DialogTemplate& CleanReduceTemplate() {
    using D = CCleanReduceDlg;
    static const DialogTemplate t = ParameterTemplate(
        196, "綺麗に縮小", 291, 243,
        {
            DialogControl(ControlKind::Picture, kPreviewControl, "", 7, 7, 170, 150, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailControl, "", 184, 7, 100, 75, BlackFrame),
            DialogControl(ControlKind::GroupBox, kStaticId, "無視する色", 184, 88, 100, 69),
            DialogControl(ControlKind::Picture, D::kSwatch, "", 194, 102, 40, 20, BlackFrame),
            DialogControl(ControlKind::CheckBox, D::kPickCheck, "指定色を無視する", 194, 134, 86, 10),
            DialogControl(ControlKind::GroupBox, kStaticId, "サイズ設定", 7, 163, 200, 73),
            DialogControl(ControlKind::Text, kStaticId, "幅（ピクセル数）", 15, 178, 76, 8),
            DialogControl(ControlKind::Edit, D::kWidthEdit, "", 93, 176, 50, 14, Border),
            DialogControl(ControlKind::Text, kStaticId, "高さ（ピクセル数）", 15, 198, 76, 8),
            DialogControl(ControlKind::Edit, D::kHeightEdit, "", 93, 196, 50, 14, Border),
            DialogControl(ControlKind::CheckBox, D::kAspectCheck, "アスペクト比を保つ", 15, 218, 110, 10),
            DialogControl(ControlKind::PushButton, D::kAdviceButton, "アドバイス", 224, 170, 60, 14),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 234, 204, 50, 14, GroupStart),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 234, 222, 50, 14),
        });
    return t;
}

CCleanReduceDlg::CCleanReduceDlg(ZOvUrize* image, QWidget* parent)
    : CSizeEditsDlg(CleanReduceTemplate(), CleanReduceTable(), image, parent) {}

bool CCleanReduceDlg::OnInitDialog() {
    CSizeEditsDlg::OnInitDialog();
    // Each opening starts from white, with all three channels at 255, picking switched off and no
    // press held.
    IgnoreColor = 0xFFFFFF;
    pressedInPreview_ = false;
    if (auto* pick = control<QCheckBox>(kPickCheck)) pick->setChecked(false);
    // The advice button shows kCleanReduceAdvice in a message box with only an OK button.
    OnClicked(kAdviceButton,
              [this] { MessageBox(QString::fromUtf8(kCleanReduceAdvice), MsgButtons::Ok, MsgIcon::Default, this); });
    if (auto* swatch = control<PictureControl>(kSwatch))
        swatch->SetPaintHandler([this](QPainter& p, PictureControl& c) {
            const RgbBytes rgb = SplitColorRef(IgnoreColor);
            p.fillRect(c.rect(), QColor(rgb.r, rgb.g, rgb.b));
        });
    return true;
}

// The region is shown as it is: the reduction has no preview.
PreviewRule CCleanReduceDlg::CapturePreview() { return {}; }

// Only a reduction on both sides may go on.
void CCleanReduceDlg::OnSizeEdited() {
    EnableOk(geometry::ReducesBothSides(TypedWidth(), TypedHeight(), PictureWidth(), PictureHeight()));
}

// The result sits at the preview pane's top-left and takes the size of the region frame::Region
// returns for the offset PreviewX, PreviewY, so only the pane area covered by that region counts.
// Without a pane or an image the rectangle is empty, so no press counts.
QRect CCleanReduceDlg::VisiblePreview() const {
    const QWidget* pane = item(kPreviewControl);
    const ZOvUrize* im = Image();
    if (!pane || !im) return {};
    const CRect r = frame::Region(PreviewX, PreviewY, pane->width(), pane->height(), im->width, im->height);
    return QRect(pane->x(), pane->y(), r.Width(), r.Height());
}

void CCleanReduceDlg::mousePressEvent(QMouseEvent* e) {
    // The base handler runs first so its own press handling is unchanged; a press with any other
    // button returns early and leaves the earlier flag as it was.
    ParameterDialog::mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    // The panes do not overlap, so a press here never starts a drag as well.
    pressedInPreview_ = VisiblePreview().contains(e->position().toPoint());
}

void CCleanReduceDlg::mouseReleaseEvent(QMouseEvent* e) {
    // The frame ends a drag and moves the region to the release point.
    ParameterDialog::mouseReleaseEvent(e);
    // Only a left release that follows a left press in the preview can pick.
    if (e->button() != Qt::LeftButton || !pressedInPreview_) return;
    // Cleared before picking, so one press gives at most one pick.
    pressedInPreview_ = false;
    const QPoint at = e->position().toPoint();
    const QRect visible = VisiblePreview();
    if (IsChecked(kPickCheck) && visible.contains(at)) {
        // The pixel the pane shows under the point.
        const QImage& shown = ShownPreview();
        // Taken relative to the visible rectangle's top-left, which is pixel (0, 0) of the shown
        // image.
        const QPoint p = at - visible.topLeft();
        // valid() rejects points beyond the shown image's size.
        if (shown.valid(p)) {
            const QColor c = shown.pixelColor(p);
            IgnoreColor = MakeColorRef(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
        }
    }
    // The swatch repaints after every release that followed a press in the preview, whether or not
    // a colour was picked.
    if (QWidget* swatch = item(kSwatch)) swatch->update();
    RequestRepaint();
}
