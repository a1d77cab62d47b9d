/*
 * These are command handlers for compositing mode and the floating capture window, routed through
 * the document's command map. The document owns that window through CaptureFrameWnd, and every
 * open replaces it.
 */
#include "views/CompositeMode.h"

#include "app/MainFrame.h"
#include "commands/CommandFrame.h"
#include "document/TavrelDoc.h"
#include "platform/Commands.h"
#include "platform/WaitCursor.h"
#include "resources/CommandIds.h"
#include "views/CaptureFrameDlg.h"
#include "views/CompositeSelectDlg.h"
#include "views/TavrelView.h"

void OpenCaptureFrame(CTavrelDoc& doc) {
    // Resetting the owner destroys any earlier floating window before the new one takes its place.
    doc.CaptureFrameWnd.reset(new CCaptureFrameDlg(TheMainFrame));
    CCaptureFrameDlg& window = *doc.CaptureFrameWnd;
    window.CreateModeless();
    window.show();
    window.raise();
    window.activateWindow();
}

bool OnCompositeMode(CTavrelDoc& doc) {
    if (!doc.CanRunFilterCommand()) return false;
    CCompositeSelectDlg chooser(doc);
    if (RunCommandDialog(chooser) != IDOK) return false;
    // The main frame is disabled under a wait cursor while the document enters the mode. It is
    // re-enabled before the floating window opens.
    bool entered;
    {
        WaitCursor cursor;
        if (TheMainFrame) TheMainFrame->setEnabled(false);
        entered = doc.EnterComposite(chooser.SelectedIndex);
        if (TheMainFrame) TheMainFrame->setEnabled(true);
    }
    if (entered) OpenCaptureFrame(doc);
    return entered;
}

void OnStartCaptureWindow(CTavrelDoc& doc) {
    if (doc.CaptureFrameWnd && doc.CaptureFrameWnd->IsOpen())
        doc.CaptureFrameWnd->raise();
    else
        OpenCaptureFrame(doc);
    // The capture runs whether the window was raised or newly opened.
    if (TheLeftView) TheLeftView->CaptureScreenRectAndShow();
}

void RegisterCompositeCommands(CTavrelDoc& doc, CommandMap& map) {
    CTavrelDoc* d = &doc;
    map.On(ID_COMPOSITE_MODE, [d] { OnCompositeMode(*d); });
    map.On(ID_START_CAPTURE_WINDOW, [d] { OnStartCaptureWindow(*d); });
}
