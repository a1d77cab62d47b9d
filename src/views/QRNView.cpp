/*
 * Drives the right image pane, which shows the document's work image either scaled to fit or
 * scrolled at 1:1. Work-pixel, refit and placed-cell events repaint only what changed; every other
 * event goes to the shared pane handling. While this pane holds the capture, each left press and
 * each move maps the pointer to a mosaic cell. When that cell changes, the main frame is told to
 * select the cell's tile. The pane is registered as TheRightView for its lifetime.
 */
#include "views/QRNView.h"

#include <QMouseEvent>

#include "app/MainFrame.h"
#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"

CQRNView::CQRNView(QWidget* parent) : CImagePane(kRightPaneIds, parent) {
    setObjectName(QStringLiteral("CQRNView"));
    TheRightView = this;
}

CQRNView::~CQRNView() {
    // The global is cleared only if it still names this pane, so a right pane registered
    // afterwards is left in place.
    if (TheRightView == this) TheRightView = nullptr;
}

void CQRNView::OnDocumentChanged(const DocEvent& event) {
    switch (event.change) {
    case DocChange::WorkPixels:
        InvalidateImage();
        break;
    case DocChange::WorkFitted:
        FitToWindow = 1;
        UpdateScale();
        InvalidateAll();
        UpdateScrollSizes();
        break;
    case DocChange::MosaicCellPlaced:
        // event.index is a row-major cell number: with MosaicCols 4, index 9 is row 2, column 1.
        // The check keeps a zero column count out of the division.
        if (TheDoc && TheDoc->MosaicCols > 0)
            InvalidateMosaicCell(event.index / TheDoc->MosaicCols, event.index % TheDoc->MosaicCols);
        break;
    default:
        CImagePane::OnDocumentChanged(event);
        break;
    }
}

void CQRNView::InvalidateMosaicCell(int row, int column) {
    const int64_t cw = TheDoc->CellWidth, ch = TheDoc->CellHeight;
    // One pixel more above and on each side, so that no rounding of the scale leaves a
    // seam of the old picture.
    if (FitToWindow) {
        const double z = Scale;
        // In fit mode each cell edge is scaled and truncated. For example, with Scale 0.5, cell
        // width 40 and column 3, the rectangle spans x 59 to 81.
        InvalidateClientRect(CRect(int(z * double(column * cw)) - 1, int(z * double(row * ch)) - 1,
                                   int(z * double((column + 1) * cw)) + 1, int(z * double((row + 1) * ch)) + 1));
    } else {
        const CPoint scroll = ScrollPosition();
        // At 1:1 the cell's image rectangle is shifted by the scroll position into client
        // coordinates, with no rounding to allow for.
        InvalidateClientRect(CRect(int(column * cw - scroll.x), int(row * ch - scroll.y),
                                   int((column + 1) * cw - scroll.x), int((row + 1) * ch - scroll.y)));
    }
}

ZOvUrize* CQRNView::ScaleImage() const { return TheDoc ? TheDoc->ShownWorkImage() : nullptr; }

ZOvUrize* CQRNView::ScrollImage() const { return TheDoc ? TheDoc->ShownWorkImage() : nullptr; }

bool CQRNView::CanDraw() const { return TheDoc && TheDoc->ShownWorkImage() && TheDoc->ShownWorkImage()->currentPixels; }

void CQRNView::DrawImage(QPainter& dc, const CRect& visible) {
    ZOvUrize& work = *TheDoc->ShownWorkImage();
    if (FitToWindow)
        work.Draw(dc, Scale);
    else
        work.DrawRect(dc, visible);
}

void CQRNView::mousePressEvent(QMouseEvent* e) {
    CImagePane::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        const CPoint p = ClientPointOfEvent(e->position());
        TrackMosaicTile(p.x, p.y);
    }
}

void CQRNView::mouseMoveEvent(QMouseEvent* e) {
    CImagePane::mouseMoveEvent(e);
    const CPoint p = ClientPointOfEvent(e->position());
    TrackMosaicTile(p.x, p.y);
}

void CQRNView::TrackMosaicTile(int x, int y) {
    // TrackingBusy stops a nested call from running while this one is still reporting to the
    // frame. Nothing is tracked while the mosaic background is shown.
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
                // For example, with Scale 0.5, cell width 40 and x 70, the result is 70 / 20 =
                // 3.5, which truncates to column 3.
                col = int64_t(double(x) / (double(doc.CellWidth) * Scale));
                row = int64_t(double(y) / (double(doc.CellHeight) * Scale));
            }
        } else {
            const CPoint scroll = ScrollPosition();
            inside = x >= 0 && y >= 0 && x < w && y < h;
            // The scrolled coordinate is divided by the cell size: with x 70, a scroll of 30 and
            // cell width 40, the column is 2.
            col = (int64_t{x} + scroll.x) / doc.CellWidth;
            row = (int64_t{y} + scroll.y) / doc.CellHeight;
        }
        const int64_t d = row * doc.MosaicCols + col;
        // A cell index at or past the tile count is ignored, and so is a point outside the image.
        if (inside && d >= 0 && d < int64_t(doc.CellTiles.size())) {
            HoverTileRow = int32_t(row);
            HoverTileCol = int32_t(col);
            // The frame is told only when the cell changes, so moving within one cell updates just
            // the hover row and column.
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
