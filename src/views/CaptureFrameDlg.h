// CCaptureFrameDlg (template 165): the floating frame window of compositing mode and of
// command 33078. A frameless window kept above the others, dragged by its body and
// sized by its border; its outer rectangle is the screen area the timed capture reads.
// Escape is its cancel, which leaves compositing; Enter records the rectangle. While
// compositing, the window closes only through its cancel, so the mode can always be
// left; otherwise Enter closes it too.
#pragma once

#include <QPoint>
#include <QRect>

#include "platform/DialogTemplate.h"
#include "platform/Rect.h"

inline constexpr int IDC_CAPTURE_FRAME_START = 1229;
inline constexpr int IDC_CAPTURE_FRAME_TEST_SHOT = 1231;

const DialogTemplate& CaptureFrameTemplate();

class CCaptureFrameDlg : public TemplateDialog {
    Q_OBJECT
public:
    // `parent` (the main frame) places the window; the window is a top-level window of
    // its own, owned by the document.
    explicit CCaptureFrameDlg(QWidget* parent);

    QWidget* Parent;
    // How long the window stays hidden before a test shot reads the screen, so that
    // the screen no longer shows it.
    int HideWaitMs;
    // The width of the sizing border, in pixels.
    static constexpr int kBorder = 6;

    // Makes the window over the middle of the parent, ready to show.
    void CreateModeless();
    // Shown and not yet closed by its OK or cancel (hidden for a test shot it stays open).
    bool IsOpen() const { return open_; }
    // The outer rectangle in screen coordinates.
    CRect WindowRect() const;

    // "試し撮り": the rectangle recorded, the window hidden, then the photo replaced by
    // the screen under the rectangle and the window shown again.
    void OnTestShot();

protected:
    bool OnInitDialog() override;
    // Enter (the "確定" button is hidden): the rectangle recorded; the window closes
    // unless compositing is on.
    void OnOK() override;
    // Escape: compositing left, the compose tool back to 0, the window closed.
    void OnCancel() override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // The border edges under a point of the window (none on the body).
    Qt::Edges EdgesAt(QPoint pos) const;
    void RecordCaptureRect();
    void Close();

    bool open_ = false;
    // A drag the window does itself where the window system does not move or size it.
    bool dragging_ = false;
    Qt::Edges dragEdges_;
    QPoint dragStart_;
    QRect startGeometry_;
};
