#include "views/TavrelView.h"

#include "document/TavrelDoc.h"
#include "platform/Profile.h"
#include "views/ProcessingDlg.h"

CTavrelView::CTavrelView(QWidget* parent)
    : CImagePane(parent), ProcessingDlg(std::make_unique<CProcessingDlg>(this)) {
    setObjectName(QStringLiteral("CTavrelView"));
    TheLeftView = this;
}

CTavrelView::~CTavrelView() {
    if (TheLeftView == this) TheLeftView = nullptr;
}

void CTavrelView::OnInitialUpdate() {
    UpdateScrollSizes();
    Scale = 1.0f;
    CaptureRect = CRect(0, 0, 300, 240);
    CaptureInterval = 1000;
    CaptureMaxMinutes = 10;
    CaptureMaxFrames = 1000;
    CaptureMinFreeGB = 1;
    CaptureStopAtTime = CaptureStopAtCount = CaptureStopOnLowDisk = 1;
    CaptureFirstTick = 1;
    CaptureFileName = "pic_";
    CaptureRunning = CaptureActive = RangePanelShown = CaptureRangeSet = 0;
    CaptureCounter = CaptureStartCounter = 0;
}

void CTavrelView::ShowProcessingDialog() { ProcessingDlg->Show(); }

void CTavrelView::HideProcessingDialog() { OnProcessingAbort(); }

void CTavrelView::OnProcessingAbort() {
    if (TheDoc) TheDoc->Busy = 0;
    ProcessingDlg->Hide();
    RefreshCommandStates();
}

void CTavrelView::SaveFitSetting() {
    WriteProfileString("view", "sFit", FitToWindow ? "TRUE" : "FALSE");
}

ZOvUrize* CTavrelView::ScaleImage() const { return TheDoc ? TheDoc->PhotoImage : nullptr; }

ZOvUrize* CTavrelView::ScrollImage() const { return TheDoc ? TheDoc->PhotoImage : nullptr; }
