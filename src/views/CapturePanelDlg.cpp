/*
 * Builds the capture panel window from its template and turns its buttons, its cancel, and its
 * moves and resizes into signals for the left pane. It is a non-modal tool window with a caption
 * and a size grip, and a left press on its body asks the window system to move it. Every move or
 * resize emits captureMoved, so a listener can follow the rectangle that WindowRect reports.
 */
#include "views/CapturePanelDlg.h"

#include <QMouseEvent>
#include <QWindow>

#include "views/TavrelView.h"

const DialogTemplate& CapturePanelTemplate() {
    static const DialogTemplate t{
        200,
        QString(),
        196,
        125,
        {
            DialogControl(ControlKind::PushButton, IDC_CAPTURE_TEST_SHOT, "試し撮り", 9, 0, 42, 14),
            DialogControl(ControlKind::PushButton, IDC_CAPTURE_SET_RANGE, "範囲設定", 9, 14, 42, 14),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 9, 28, 42, 14, Hidden),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 9, 42, 42, 14, Hidden),
        }};
    return t;
}

CCapturePanelDlg::CCapturePanelDlg(CTavrelView* view) : TemplateDialog(CapturePanelTemplate(), nullptr), View(view) {
    // Its own top-level window (it marks screen pixels, not a place in the frame),
    // kept above the frame, with a caption bar and a sizable frame.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    setSizeGripEnabled(true);
    OnClicked(IDC_CAPTURE_TEST_SHOT, [this] { emit captureTestShot(); });
    OnClicked(IDC_CAPTURE_SET_RANGE, [this] { emit captureSetRange(); });
}

CRect CCapturePanelDlg::WindowRect() const {
    const QRect r = frameGeometry();
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void CCapturePanelDlg::OnCancel() {
    // Cancel only hides the window; the pane learns of it through captureClosed.
    hide();
    emit captureClosed();
}

void CCapturePanelDlg::mousePressEvent(QMouseEvent* e) {
    // If the window system refuses the move, the press goes to the dialog as usual.
    if (e->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove()) {
        e->accept();
        return;
    }
    TemplateDialog::mousePressEvent(e);
}

void CCapturePanelDlg::moveEvent(QMoveEvent* e) {
    TemplateDialog::moveEvent(e);
    emit captureMoved();
}

void CCapturePanelDlg::resizeEvent(QResizeEvent* e) {
    TemplateDialog::resizeEvent(e);
    emit captureMoved();
}
