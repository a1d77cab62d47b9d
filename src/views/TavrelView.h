// CTavrelView: the left image pane. It shows the document's photo, owns the processing
// window of abortable operations and carries the timed capture's settings.
#pragma once

#include <memory>
#include <string>

#include "views/ImagePane.h"

class CProcessingDlg;

class CTavrelView : public CImagePane {
    Q_OBJECT
public:
    explicit CTavrelView(QWidget* parent = nullptr);
    ~CTavrelView() override;

    // Settings back to their start values (run when the frame first shows its panes).
    void OnInitialUpdate();

    // The processing window: shown (made on first use), hidden; the abort button's
    // message. Hiding and the abort both clear the document's busy flag.
    void ShowProcessingDialog();
    void HideProcessingDialog();
    void OnProcessingAbort();

    // Writes "view"/"sFit" from FitToWindow.
    void SaveFitSetting();

    // Fields.
    int32_t DoubleClicked = 0;
    int32_t OutlineRefined = 0;
    int32_t RangePanelShown = 0;
    int32_t CaptureRunning = 0;
    int32_t CaptureActive = 0;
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
    int32_t CaptureFirstTick = 1;
    int32_t CaptureCounter = 0;
    int32_t CaptureStartCounter = 0;
    std::unique_ptr<CProcessingDlg> ProcessingDlg;
    // 1 base, 2 over, 3 mask, 4 current buffer of the photo.
    int32_t DrawMode = 4;

protected:
    ZOvUrize* ScaleImage() const override;
    ZOvUrize* ScrollImage() const override;
};
