#include "views/TavrelView.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "views/Busy.h"
#include "views/CenterView.h"
#include "views/ProcessingDlg.h"
#include "views/QRNView.h"

CTavrelView::CTavrelView(QWidget* parent)
    : CImagePane(kLeftPaneIds, parent), ProcessingDlg(std::make_unique<CProcessingDlg>(this)) {
    setObjectName(QStringLiteral("CTavrelView"));
    TheLeftView = this;
    RegisterLeftPaneCommands();
}

CTavrelView::~CTavrelView() {
    if (TheLeftView == this) TheLeftView = nullptr;
}

void CTavrelView::OnInitialUpdate() {
    // The pane starts at 1:1, where this is Scale 1; a pane the user has put in fit
    // mode keeps that mode and its fit scale.
    CImagePane::OnInitialUpdate();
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

void CTavrelView::HideProcessingDialog() { ProcessingDlg->Hide(); }

void CTavrelView::OnProcessingAbort() {
    AbortBusy();
    // Also when no operation runs (and so nobody announces its end).
    HideProcessingDialog();
}

void CTavrelView::OnDocumentChanged(const DocEvent& event) {
    switch (event.change) {
    case DocChange::PhotoPixels:
        if (event.sizeChanged) UpdateScale();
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
    case DocChange::ActualSizeNeeded:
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
    WriteProfileString("view", "sFit", FitToWindow ? "TRUE" : "FALSE");
}

ZOvUrize* CTavrelView::ScaleImage() const { return TheDoc ? TheDoc->PhotoImage : nullptr; }

ZOvUrize* CTavrelView::ScrollImage() const { return TheDoc ? TheDoc->PhotoImage : nullptr; }

bool CTavrelView::CanDraw() const { return TheDoc && TheDoc->PhotoImage; }

void CTavrelView::DrawImage(QPainter& dc, const CRect& visible) {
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
    if (mode == 4) InvalidateAll();
}

void CTavrelView::OnBuildSelectedSegmentRegion() {
    if (TheDoc && TheDoc->SelectedPoint != -1) TheDoc->BuildSegmentRegion(TheDoc->SelectedPoint, 50, true);
}

// ---- printing ----

bool CTavrelView::PrintTo(QPrinter& printer) {
    const QImage client = RenderClient();
    QPainter dc;
    if (!dc.begin(&printer)) return false;
    // The pane's picture, as large as the page allows without distortion.
    const QRect page = dc.viewport();
    QSize size = client.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    dc.setViewport(QRect(page.topLeft(), size));
    dc.setWindow(client.rect());
    dc.drawImage(0, 0, client);
    return dc.end();
}

void CTavrelView::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, window());
    if (dialog.exec() != QDialog::Accepted) return;
    if (!PrintTo(printer)) MessageBox(QString::fromUtf8(kMsgPrintFailed));
}

void CTavrelView::OnFilePrintDirect() {
    // The default printer, without asking.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        MessageBox(QString::fromUtf8(kMsgPrintFailed));
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    if (!PrintTo(printer)) MessageBox(QString::fromUtf8(kMsgPrintFailed));
}

void CTavrelView::OnFilePrintPreview() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, window());
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
    preview.exec();
}
