// CCapturePanelDlg (template 200): the small movable window the user lays over the
// area to capture; its outer rectangle is that area. Its buttons and Esc reach the
// left pane as signals; the pane does the waiting and the capturing.
#pragma once

#include "platform/DialogTemplate.h"
#include "platform/Rect.h"

class CTavrelView;

inline constexpr int IDC_CAPTURE_TEST_SHOT = 1230;
inline constexpr int IDC_CAPTURE_SET_RANGE = 1232;

const DialogTemplate& CapturePanelTemplate();

class CCapturePanelDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CCapturePanelDlg(CTavrelView* view);

    CTavrelView* View;

    // The outer window rectangle in screen coordinates (frame included).
    CRect WindowRect() const;

signals:
    void captureTestShot();
    void captureMoved();
    void captureSetRange();
    void captureClosed();

protected:
    void OnOK() override {}
    void OnCancel() override;
    // A press anywhere on the body drags the window, as a press on its caption would.
    void mousePressEvent(QMouseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};
