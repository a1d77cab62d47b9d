/*
 * Implements the left pane: it draws the document's photo in one of four display modes, reacts to
 * document announcements, prints its rendered client area and routes the timed-capture commands
 * into the TimedCapture member it owns. The pane builds that member with the real screen, clock
 * and free-space sources. Its timer driver maps the capture's two timer ids onto the pane's two
 * QTimers, whose timeouts come back through Capture.OnTimer. The range panel is made on first use.
 * Its test-shot and set-range handlers wait for the panel to leave the screen before reading it.
 * Range-panel visibility changes are announced as CommandStates so command enabling follows them.
 */
#include "views/TavrelView.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

#include "document/Busy.h"
#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "views/CapturePanelDlg.h"
#include "views/CaptureSettingsDlg.h"
#include "views/CenterView.h"
#include "views/CommonDialogs.h"
#include "views/ProcessingDlg.h"
#include "views/QRNView.h"

// The timer lambdas read captureTimer_ and testCaptureTimer_ only when the capture calls them,
// after construction has finished, so it does not matter that the pointers are set after Capture
// is built. Any id other than kCaptureTimer goes to the test timer.
CTavrelView::CTavrelView(QWidget* parent)
    : CImagePane(kLeftPaneIds, parent),
      Capture([] { return TheDoc; }, capture_sources::GrabScreen, capture_sources::MonotonicMs,
              capture_sources::FreeKiB,
              TimedCapture::TimerDriver{
                  [this](int id, int periodMs) {
                      (id == TimedCapture::kCaptureTimer ? captureTimer_ : testCaptureTimer_)->start(periodMs);
                  },
                  [this](int id) {
                      (id == TimedCapture::kCaptureTimer ? captureTimer_ : testCaptureTimer_)->stop();
                  }},
              [](const QString& text) { MessageBox(text, MsgButtons::Ok); }),
      ProcessingDlg(std::make_unique<CProcessingDlg>(this)),
      captureTimer_(new QTimer(this)),
      testCaptureTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("CTavrelView"));
    // Both timeouts reach the same OnTimer, which tells the runs apart by id and ignores a tick
    // whose run is not active.
    connect(captureTimer_, &QTimer::timeout, this, [this] { Capture.OnTimer(TimedCapture::kCaptureTimer); });
    connect(testCaptureTimer_, &QTimer::timeout, this, [this] { Capture.OnTimer(TimedCapture::kTestTimer); });
    TheLeftView = this;
    RegisterLeftPaneCommands();
}

CTavrelView::~CTavrelView() {
    // Cleared only if it still points here, so a later pane that took the global pointer keeps it.
    if (TheLeftView == this) TheLeftView = nullptr;
}

void CTavrelView::OnInitialUpdate() {
    // The pane starts at 1:1, where this is Scale 1; a pane the user has put in fit
    // mode keeps that mode and its fit scale.
    CImagePane::OnInitialUpdate();
    // Resets the capture fields to the values their declarations give: all three stop conditions
    // enabled, counters at zero, and the first-tick flag set so the next tick restarts the run
    // clock.
    CaptureRect = CRect(0, 0, 300, 240);
    CaptureInterval = 1000;
    CaptureMaxMinutes = 10;
    CaptureMaxFrames = 1000;
    CaptureMinFreeGB = 1;
    CaptureStopAtTime = CaptureStopAtCount = CaptureStopOnLowDisk = 1;
    CaptureFileName = "pic_";
    RangePanelShown = CaptureRangeSet = 0;
    Capture.CaptureFirstTick = 1;
    Capture.CaptureRunning = Capture.CaptureActive = 0;
    Capture.CaptureCounter = Capture.CaptureStartCounter = 0;
}

void CTavrelView::ShowCaptureRange() {
    // The panel and its three connections are made once; later calls only show it again, so the
    // connections are never doubled.
    if (!CapturePanel) {
        CapturePanel = std::make_unique<CCapturePanelDlg>(this);
        connect(CapturePanel.get(), &CCapturePanelDlg::captureTestShot, this, &CTavrelView::OnCaptureTestShot);
        connect(CapturePanel.get(), &CCapturePanelDlg::captureSetRange, this, &CTavrelView::OnCaptureSetRange);
        connect(CapturePanel.get(), &CCapturePanelDlg::captureClosed, this, &CTavrelView::OnCapturePanelClosed);
    }
    CapturePanel->show();
    RangePanelShown = 1;
    // Announcing CommandStates lets the command handlers re-read RangePanelShown and update
    // enabling.
    if (TheDoc) TheDoc->Announce(DocChange::CommandStates);
}

void CTavrelView::OnCaptureTestShot() {
    // The rectangle is read before hiding, and the grab waits kPanelHideWaitMs so the panel itself
    // is not in the shot.
    const CRect shotRect = CapturePanel->WindowRect();
    CapturePanel->hide();
    QTimer::singleShot(kPanelHideWaitMs, this, [this, shotRect] {
        // The stored range is swapped out for this one shot only, so a test shot never changes
        // CaptureRect; the panel reappears unless it was destroyed during the wait.
        const CRect kept = CaptureRect;
        CaptureRect = shotRect;
        CaptureScreenRectAndShow();
        CaptureRect = kept;
        if (CapturePanel) CapturePanel->show();
    });
}

void CTavrelView::OnCaptureSetRange() {
    // Unlike the test shot, this keeps the panel's rectangle as the capture range and marks it
    // set, then grabs it once after the panel has left the screen.
    CaptureRect = CapturePanel->WindowRect();
    CaptureRangeSet = 1;
    CapturePanel->hide();
    RangePanelShown = 0;
    if (TheDoc) TheDoc->Announce(DocChange::CommandStates);
    QTimer::singleShot(kPanelHideWaitMs, this, [this] { CaptureScreenRectAndShow(); });
}

void CTavrelView::OnCapturePanelClosed() {
    RangePanelShown = 0;
    if (TheDoc) TheDoc->Announce(DocChange::CommandStates);
}

void CTavrelView::StartCapture() {
    // The settings cannot change during a run (their command is disabled), so the
    // run takes them once.
    Capture.Settings.Load(this, TheDoc);
    // Settings must be filled first: StartCapture takes the file name prefix and the interval from
    // Settings, and the work folder from the document.
    Capture.StartCapture();
}

void CTavrelView::OnSetWorkFolder() {
    const QString folder = ChooseFolder(QString::fromUtf8(kCaptureFolderBrowseTitle), window());
    // A cancelled dialog gives an empty string and leaves the work folder unchanged.
    if (!folder.isEmpty() && TheDoc) TheDoc->WorkFolder = folder.toStdString();
}

void CTavrelView::AddFrameFolder() {
    const QString folder = ChooseFolder(QString::fromUtf8(kAddFrameFolderTitle), window());
    if (folder.isEmpty()) return;
    // The folder is remembered in FrameImportFolder, and each JPEG in it is appended as a frame,
    // in name order.
    FrameImportFolder = folder.toStdString();
    Capture.ImportFrameFolder(FrameImportFolder);
}

bool CTavrelView::CaptureScreenRectAndShow() {
    // CaptureScreenRect reads its rectangle from Settings, not from the pane, so the pane's range
    // is copied there first.
    Capture.Settings.CaptureRect = CaptureRect;
    if (!Capture.CaptureScreenRect()) {
        MessageBox(QString::fromUtf8(kMsgNoScreenCapture), MsgButtons::Ok);
        return false;
    }
    // The photo is announced only on success; on failure the old photo stays and the user gets the
    // message.
    if (TheDoc) TheDoc->AnnouncePhotoChanged(true);
    return true;
}

void CTavrelView::ShowProcessingDialog() { ProcessingDlg->Show(); }

void CTavrelView::HideProcessingDialog() { ProcessingDlg->Hide(); }

void CTavrelView::OnProcessingAbort() {
    AbortBusy();
    // Also when no operation runs (and so nobody announces its end).
    HideProcessingDialog();
}

void CTavrelView::OnDocumentChanged(const DocEvent& event) {
    switch (event.change) {
    case DocChange::PhotoPixels:
        // On a size change the scale is recomputed before the repaint and the scroll range, so fit
        // mode and scrolling agree with the new photo.
        if (event.sizeChanged) UpdateScale();
        // A new photo always switches to the current-buffer mode, whatever layer was shown before.
        DrawMode = 4;
        if (event.sizeChanged) {
            InvalidateAll();
            UpdateScrollSizes();
        } else {
            InvalidateImage();
        }
        break;
    case DocChange::PhotoPaneWhole:
        InvalidateAll();
        break;
    case DocChange::PhotoLayerShown:
        // An index outside 1 to 4 keeps the current mode but still repaints.
        if (event.index >= 1 && event.index <= 4) DrawMode = event.index;
        InvalidateImage();
        break;
    case DocChange::ActualSizeNeeded:
        // Acts only in fit mode with the photo shrunk below 1:1: Scale 0.5 leaves fit mode after
        // the message, while Scale 1.0 or more changes nothing. All three panes are repainted
        // after the switch.
        if (!FitToWindow || !(Scale < 1.0f)) break;
        MessageBox(QString::fromUtf8(kMsgToActualSize), MsgButtons::Ok);
        FitToWindow = 0;
        UpdateScale();
        UpdateScrollSizes();
        InvalidateAll();
        if (TheCenterView) TheCenterView->InvalidateAll();
        if (TheRightView) TheRightView->InvalidateAll();
        break;
    case DocChange::OutlineCleared:
        // Clearing the outline resets both outline-editing flags; the end of refinement resets
        // only OutlineRefined.
        DoubleClicked = OutlineRefined = 0;
        break;
    case DocChange::OutlineRefinementEnded:
        OutlineRefined = 0;
        break;
    case DocChange::BusyStarted:
        ShowProcessingDialog();
        break;
    case DocChange::BusyEnded:
        HideProcessingDialog();
        break;
    default:
        CImagePane::OnDocumentChanged(event);
        break;
    }
}

void CTavrelView::SaveFitSetting() {
    // Stored as the string TRUE or FALSE under view/sFit.
    WriteProfileString("view", "sFit", FitToWindow ? "TRUE" : "FALSE");
}

ZOvUrize* CTavrelView::ScaleImage() const { return TheDoc ? TheDoc->PhotoImage : nullptr; }

ZOvUrize* CTavrelView::ScrollImage() const { return TheDoc ? TheDoc->PhotoImage : nullptr; }

bool CTavrelView::CanDraw() const { return TheDoc && TheDoc->PhotoImage; }

void CTavrelView::DrawImage(QPainter& dc, const CRect& visible) {
    // Modes 1 to 3 draw a layer only when its buffer exists and leave the pane blank otherwise; a
    // mode outside 1 to 4 draws nothing.
    ZOvUrize& photo = *TheDoc->PhotoImage;
    switch (DrawMode) {
    case 1:
        if (photo.basePixels) photo.DrawBase(dc, Scale);
        break;
    case 2:
        if (photo.overPixels) photo.DrawOver(dc, Scale);
        break;
    case 3:
        if (photo.maskPixels) photo.DrawMask(dc, Scale);
        break;
    case 4:
        // At 1:1 only the visible part is composited and drawn.
        if (FitToWindow)
            photo.Draw(dc, Scale);
        else
            photo.DrawRect(dc, visible);
        break;
    default:
        break;
    }
}

// ---- commands ----

void CTavrelView::RegisterLeftPaneCommands() {
    CommandMap& m = commands_;
    // Each display-mode command captures its mode by value, so the four handlers stay distinct.
    // Each is enabled only while the document is in composite mode, and the one equal to DrawMode
    // is checked.
    const struct {
        CommandId id;
        int mode;
    } modes[] = {{ID_DISPLAY_BASE, 1}, {ID_DISPLAY_OVER, 2}, {ID_DISPLAY_MASK, 3}, {ID_DISPLAY_CURRENT, 4}};
    for (const auto& e : modes) {
        const int mode = e.mode;
        m.On(e.id, [this, mode] { OnDisplayMode(mode); }, [this, mode](CommandUi& ui) {
            ui.enabled = TheDoc && TheDoc->CompositeMode;
            ui.checked = DrawMode == mode;
        });
    }
    m.On(ID_BUILD_SELECTED_SEGMENT_REGION, [this] { OnBuildSelectedSegmentRegion(); });
    m.On(ID_FILE_PRINT, [this] { OnFilePrint(); });
    m.On(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    m.On(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

void CTavrelView::OnDisplayMode(int mode) {
    DrawMode = mode;
    if (TheDoc && TheDoc->PhotoImage) InvalidateImage();
    // Mode 4 also repaints the whole pane, beyond the image repaint above.
    if (mode == 4) InvalidateAll();
}

void CTavrelView::OnBuildSelectedSegmentRegion() {
    // -1 marks no selected point, and then nothing is built.
    if (TheDoc && TheDoc->SelectedPoint != -1) TheDoc->BuildSegmentRegion(TheDoc->SelectedPoint, 50, true);
}

// ---- printing ----

bool CTavrelView::PrintTo(QPrinter& printer) {
    // The client area is rendered before the painter opens the printer, so the page shows the
    // pane's pixels as they are on screen.
    const QImage client = RenderClient();
    QPainter dc;
    if (!dc.begin(&printer)) return false;
    // The pane's picture, as large as the page allows without distortion.
    const QRect page = dc.viewport();
    QSize size = client.size();
    // Example: an 800x600 client on a 4800x6800 page scales to 4800x3600, anchored at the page's
    // top-left; setWindow then maps client pixels onto that viewport.
    size.scale(page.size(), Qt::KeepAspectRatio);
    dc.setViewport(QRect(page.topLeft(), size));
    dc.setWindow(client.rect());
    dc.drawImage(0, 0, client);
    // The result of end() is returned, so a print job that fails to finish reports false.
    return dc.end();
}

void CTavrelView::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, window());
    // A cancelled dialog prints nothing and shows no message.
    if (dialog.exec() != QDialog::Accepted) return;
    if (!PrintTo(printer)) MessageBox(QString::fromUtf8(kMsgPrintFailed));
}

void CTavrelView::OnFilePrintDirect() {
    // The default printer, without asking.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        // With no default printer, the failure message is shown and nothing is printed.
        MessageBox(QString::fromUtf8(kMsgPrintFailed));
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    if (!PrintTo(printer)) MessageBox(QString::fromUtf8(kMsgPrintFailed));
}

void CTavrelView::OnFilePrintPreview() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, window());
    // The preview emits paintRequested each time it renders its pages; PrintTo's result is ignored
    // there.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
    preview.exec();
}
