#include "views/QRNView.h"

#include "app/MainFrame.h"
#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"

CQRNView::CQRNView(QWidget* parent) : CImagePane(kRightPaneIds, parent) {
    setObjectName(QStringLiteral("CQRNView"));
    TheRightView = this;
}

CQRNView::~CQRNView() {
    if (TheRightView == this) TheRightView = nullptr;
}

void CQRNView::OnDocumentChanged(const DocEvent& event) {
    if (event.change == DocChange::WorkPixels)
        InvalidateImage();
    else
        CImagePane::OnDocumentChanged(event);
}

ZOvUrize* CQRNView::ScaleImage() const { return TheDoc ? TheDoc->WorkImage : nullptr; }

ZOvUrize* CQRNView::ScrollImage() const { return TheDoc ? TheDoc->WorkImage : nullptr; }

bool CQRNView::CanDraw() const { return TheDoc && TheDoc->WorkImage && TheDoc->WorkImage->currentPixels; }

void CQRNView::DrawImage(QPainter& dc, const CRect& visible) {
    ZOvUrize& work = *TheDoc->WorkImage;
    if (FitToWindow)
        work.Draw(dc, Scale);
    else
        work.DrawRect(dc, visible);
}

void CQRNView::TrackMosaicTile(int x, int y) {
    if (GetCapture() != this || !TheDoc || TheDoc->MosaicBackShown || TrackingBusy) return;
    TrackingBusy = 1;
    const CTavrelDoc& doc = *TheDoc;
    const ZOvUrize* work = doc.WorkImage;
    if (work && doc.CellWidth >= 1 && doc.CellHeight >= 1) {
        const int64_t w = work->width, h = work->height;
        bool inside = false;
        int64_t col = 0, row = 0;
        // The cell is worked out only for a point inside the image: that also keeps a
        // scale of 0 (a pane collapsed to nothing) out of the divisions.
        if (FitToWindow) {
            inside = x >= 0 && y >= 0 && x < int64_t(double(w) * Scale) && y < int64_t(double(h) * Scale);
            if (inside) {
                col = int64_t(double(x) / (double(doc.CellWidth) * Scale));
                row = int64_t(double(y) / (double(doc.CellHeight) * Scale));
            }
        } else {
            const CPoint scroll = ScrollPosition();
            inside = x >= 0 && y >= 0 && x < w && y < h;
            col = (int64_t{x} + scroll.x) / doc.CellWidth;
            row = (int64_t{y} + scroll.y) / doc.CellHeight;
        }
        const int64_t d = row * doc.MosaicCols + col;
        if (inside && d >= 0 && d < int64_t(doc.CellTiles.size())) {
            HoverTileRow = int32_t(row);
            HoverTileCol = int32_t(col);
            if (d != LastTile) {
                if (TheMainFrame) {
                    TheMainFrame->SelectFrameItem(doc.CellTiles[size_t(d)]);
                    TheMainFrame->ShowTileCoordinates();
                }
                LastTile = int32_t(d);
            }
        }
    }
    TrackingBusy = 0;
}
