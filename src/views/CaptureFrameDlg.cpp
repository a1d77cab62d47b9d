/*
 * Builds the frameless, always-on-top capture frame window from its template, and lets the user
 * move and size it with the left mouse button. Its outer rectangle goes to the left pane's
 * CaptureRect on Enter, on a test shot and on each left-button release. A press hands the move or
 * resize to the window system when it accepts. Otherwise mousePressEvent records the start, and
 * mouseMoveEvent recomputes the geometry from it until release. open_ tracks whether the window
 * counts as shown, so a test shot that hides it brings it back only if nothing closed it
 * meanwhile.
 */
#include "views/CaptureFrameDlg.h"

#include <QKeyEvent>
#include <QPen>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "app/MainFrame.h"
#include "document/TavrelDoc.h"
#include "views/TavrelView.h"

void CaptureFrameDeleter::operator()(CCaptureFrameDlg* window) const { delete window; }

const DialogTemplate& CaptureFrameTemplate() {
    static const DialogTemplate t{
        165,
        QString(),
        177,
        162,
        {
            DialogControl(ControlKind::DefPushButton, IDOK, "確定", 7, 141, 50, 14, Hidden),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 60, 141, 50, 14, Hidden),
            DialogControl(ControlKind::Text, kStaticId,
                          "このウィンドウをコマドリしたい部分に移動して、コマドリスタートボタンを押してください。", 10,
                          10, 157, 40),
            DialogControl(ControlKind::PushButton, IDC_CAPTURE_FRAME_START, "コマドリスタート", 10, 118, 76, 14),
            DialogControl(ControlKind::PushButton, IDC_CAPTURE_FRAME_TEST_SHOT, "試し撮り", 91, 118, 76, 14),
        }};
    return t;
}

CCaptureFrameDlg::CCaptureFrameDlg(QWidget* parent)
    : TemplateDialog(CaptureFrameTemplate(), nullptr), Parent(parent), HideWaitMs(CTavrelView::kPanelHideWaitMs) {
    // A window of its own (it marks screen pixels, not a place in the frame), without
    // caption or frame: the border drawn here is its sizing border.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    // Closing the main frame ends the program while this window is still up.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Mouse tracking delivers moves with no button held, so the cursor can follow the border under
    // the pointer.
    setMouseTracking(true);
    // The template's size to start with; the border sizes it from there.
    setMinimumSize(4 * kBorder, 4 * kBorder);
    // The maximum is lifted so the border can size the window without an upper bound.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // "コマドリスタート" (1229) has no handler: pressing it does nothing.
    OnClicked(IDC_CAPTURE_FRAME_TEST_SHOT, [this] { OnTestShot(); });
}

bool CCaptureFrameDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    // Kept above the other windows, also after a window manager restacked it.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return true;
}

// Centres the window on the parent's frame before marking it open; with no parent it keeps its
// current position.
void CCaptureFrameDlg::CreateModeless() {
    EnsureInitialized();
    if (Parent) {
        QRect r = geometry();
        r.moveCenter(Parent->frameGeometry().center());
        move(r.topLeft());
    }
    open_ = true;
}

CRect CCaptureFrameDlg::WindowRect() const {
    const QRect r = frameGeometry();
    // Right and bottom are left plus width and top plus height: a window at 10,20 of size 100×50
    // gives (10, 20, 110, 70).
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void CCaptureFrameDlg::RecordCaptureRect() {
    if (TheLeftView) TheLeftView->CaptureRect = WindowRect();
}

void CCaptureFrameDlg::Close() {
    open_ = false;
    dragging_ = false;
    hide();
}

void CCaptureFrameDlg::OnOK() {
    RecordCaptureRect();
    // While compositing, Enter only records the rectangle, and the window stays up until its
    // cancel.
    if (!(TheDoc && TheDoc->CompositeMode)) Close();
}

void CCaptureFrameDlg::OnCancel() {
    if (TheDoc) TheDoc->CancelComposite();
    if (TheMainFrame) TheMainFrame->ComposeTool = 0;
    Close();
}

void CCaptureFrameDlg::OnTestShot() {
    if (!TheLeftView) return;
    RecordCaptureRect();
    hide();
    // The screen is read only after HideWaitMs, so the hidden window is off it; the window comes
    // back only if no OK or cancel closed it during the wait.
    QTimer::singleShot(HideWaitMs, this, [this] {
        if (TheLeftView) TheLeftView->CaptureScreenRectAndShow();
        if (open_) {
            show();
            raise();
        }
    });
}

void CCaptureFrameDlg::keyPressEvent(QKeyEvent* e) {
    // The default button is hidden, so Enter would otherwise do nothing.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        OnOK();
        return;
    }
    TemplateDialog::keyPressEvent(e);
}

Qt::Edges CCaptureFrameDlg::EdgesAt(QPoint pos) const {
    Qt::Edges edges;
    if (pos.x() < kBorder) edges |= Qt::LeftEdge;
    // In a window 100 wide with kBorder 6, x 0..5 is the left edge and x 94..99 the right; a
    // corner sets two edges.
    if (pos.x() >= width() - kBorder) edges |= Qt::RightEdge;
    if (pos.y() < kBorder) edges |= Qt::TopEdge;
    if (pos.y() >= height() - kBorder) edges |= Qt::BottomEdge;
    return edges;
}

namespace {

Qt::CursorShape CursorFor(Qt::Edges edges) {
    const bool h = edges.testFlag(Qt::LeftEdge) || edges.testFlag(Qt::RightEdge);
    const bool v = edges.testFlag(Qt::TopEdge) || edges.testFlag(Qt::BottomEdge);
    // Top left and bottom right pull along "\", the other two corners along "/".
    if (h && v)
        return edges.testFlag(Qt::LeftEdge) == edges.testFlag(Qt::TopEdge) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    if (h) return Qt::SizeHorCursor;
    if (v) return Qt::SizeVerCursor;
    // No edges means the body, which moves the whole window.
    return Qt::SizeAllCursor;
}

}  // namespace

void CCaptureFrameDlg::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return TemplateDialog::mousePressEvent(e);
    const Qt::Edges edges = EdgesAt(e->position().toPoint());
    QWindow* w = windowHandle();
    // Qt's startSystemResize and startSystemMove return false where the platform does not support
    // them; then the window drags itself from the recorded start.
    const bool byWindowSystem = w && (edges.toInt() != 0 ? w->startSystemResize(edges) : w->startSystemMove());
    if (!byWindowSystem) {
        dragging_ = true;
        dragEdges_ = edges;
        dragStart_ = e->globalPosition().toPoint();
        startGeometry_ = geometry();
    }
    e->accept();
}

void CCaptureFrameDlg::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_) {
        setCursor(CursorFor(EdgesAt(e->position().toPoint())));
        return TemplateDialog::mouseMoveEvent(e);
    }
    const QPoint d = e->globalPosition().toPoint() - dragStart_;
    QRect r = startGeometry_;
    if (dragEdges_.toInt() == 0) {
        r.translate(d);
    } else {
        // Each dragged edge follows the pointer but stops where the window would fall below its
        // minimum size: with a minimum width of 24 and the right edge at 199, the left edge goes
        // no further than 176.
        const QSize least = minimumSize();
        if (dragEdges_.testFlag(Qt::LeftEdge)) r.setLeft(std::min(r.left() + d.x(), r.right() + 1 - least.width()));
        if (dragEdges_.testFlag(Qt::RightEdge)) r.setRight(std::max(r.right() + d.x(), r.left() + least.width() - 1));
        if (dragEdges_.testFlag(Qt::TopEdge)) r.setTop(std::min(r.top() + d.y(), r.bottom() + 1 - least.height()));
        if (dragEdges_.testFlag(Qt::BottomEdge)) r.setBottom(std::max(r.bottom() + d.y(), r.top() + least.height() - 1));
    }
    setGeometry(r);
    e->accept();
}

void CCaptureFrameDlg::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        dragging_ = false;
        // The rectangle is recorded on every left release that reaches the window, whether or not
        // it ended a drag.
        RecordCaptureRect();
    }
    TemplateDialog::mouseReleaseEvent(e);
}

void CCaptureFrameDlg::paintEvent(QPaintEvent* e) {
    TemplateDialog::paintEvent(e);
    // The sizing border, in the highlight colour so the marked area stands out.
    QPainter dc(this);
    QPen pen(palette().color(QPalette::Highlight), kBorder);
    pen.setJoinStyle(Qt::MiterJoin);
    dc.setPen(pen);
    dc.setBrush(Qt::NoBrush);
    // The rectangle is inset by half the pen width, so the whole 6-pixel stroke lies inside the
    // window.
    dc.drawRect(QRectF(rect()).adjusted(kBorder / 2.0, kBorder / 2.0, -kBorder / 2.0, -kBorder / 2.0));
}
