// CTavrelView: the left image pane. It shows the document's photo (the buffer its
// display mode chooses), prints and previews what it shows, owns the processing window
// of abortable operations and carries the timed capture's settings. The flags that
// outline editing shares between the three panes live here.
#pragma once

#include <memory>
#include <string>

#include "views/ImagePane.h"
#include "views/TimedCapture.h"

class CCapturePanelDlg;
class CProcessingDlg;
class QPrinter;
class QTimer;

class CTavrelView : public CImagePane {
    Q_OBJECT
public:
    explicit CTavrelView(QWidget* parent = nullptr);
    ~CTavrelView() override;

    // The panes' initial update (scale and scroll range agreeing with the mode), then
    // the capture settings back to their start values.
    void OnInitialUpdate() override;

    // The processing window: shown (made on first use), hidden; the abort button's
    // message, which asks the busy protocol to stop the operation and hides the window.
    void ShowProcessingDialog();
    void HideProcessingDialog();
    void OnProcessingAbort();

    // Besides what every pane does: the photo shown afresh, the line colour, the way
    // back to 1:1, the outline-editing flags and the processing window.
    void OnDocumentChanged(const DocEvent& event) override;
    bool HoldsFileOpening() const override { return Capture.CaptureActive != 0; }

    // Writes "view"/"sFit" from FitToWindow.
    void SaveFitSetting();

    // The display modes 32787 to 32790: 1 base, 2 over, 3 mask, 4 current buffer.
    void OnDisplayMode(int mode);
    // 33144: the band of the selected point's segment at half-width 50, nothing drawn.
    void OnBuildSelectedSegmentRegion();

    // The timed capture's commands (see CaptureCommands.cpp).
    void ShowCaptureRange();
    void StartCapture();
    void OnSetWorkFolder();
    void AddFrameFolder();
    bool CaptureScreenRectAndShow();
    // The range panel's messages. The waits (the panel must be off the screen before
    // the screen is read) are single-shot timers, never a sleep of the window thread.
    void OnCaptureTestShot();
    void OnCaptureSetRange();
    void OnCapturePanelClosed();
    static constexpr int kPanelHideWaitMs = 1000;

    // Printing (57607 print, 57608 direct print, 57609 print preview, Ctrl+P): the
    // pane's client area as it shows, scaled to the page. PrintTo prints on a printer
    // set up by the caller; false when the printer cannot be painted on.
    bool PrintTo(QPrinter& printer);
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

    // Fields.
    int32_t DoubleClicked = 0;
    int32_t OutlineRefined = 0;
    int32_t RangePanelShown = 0;
    std::string CaptureFileName = "pic_";
    int32_t CaptureStopAtTime = 1;
    int32_t CaptureStopAtCount = 1;
    int32_t CaptureStopOnLowDisk = 1;
    int32_t CaptureMaxMinutes = 10;
    int32_t CaptureMaxFrames = 1000;
    int32_t CaptureMinFreeGB = 1;
    int32_t CaptureInterval = 1000;
    CRect CaptureRect{0, 0, 300, 240};
    std::string FrameImportFolder;
    int32_t CaptureRangeSet = 0;
    // The run itself: its state, the timers and the screen, disk and clock it uses.
    TimedCapture Capture;
    std::unique_ptr<CProcessingDlg> ProcessingDlg;
    std::unique_ptr<CCapturePanelDlg> CapturePanel;
    // 1 base, 2 over, 3 mask, 4 current buffer of the photo.
    int32_t DrawMode = 4;

protected:
    ZOvUrize* ScaleImage() const override;
    ZOvUrize* ScrollImage() const override;
    bool CanDraw() const override;
    void DrawImage(QPainter& dc, const CRect& visible) override;
    void OnFitChanged() override { SaveFitSetting(); }

private:
    void RegisterLeftPaneCommands();

    QTimer* captureTimer_ = nullptr;
    QTimer* testCaptureTimer_ = nullptr;
};
