// CQRNView: the right image pane; it shows the work image's current buffer (the mosaic
// being filled while the photo mosaic runs), the recoloured hair on white, and reports
// the photo-mosaic cell under a point when the photo mosaic asks for it.
#pragma once

#include "views/ImagePane.h"

class CQRNView : public CImagePane {
    Q_OBJECT
public:
    explicit CQRNView(QWidget* parent = nullptr);
    ~CQRNView() override;

    // The photo mosaic's run calls this after its completion message, with the
    // client point (0, 0); it only tracks.
    void UpdateMosaicTileTracking(int x, int y) { TrackMosaicTile(x, y); }
    // Records the mosaic cell under the client point while this pane holds the mouse
    // capture and the mosaic shows its result: HoverTileCol, HoverTileRow, and for a
    // cell other than the last one reported, its frame's history row selected and its
    // coordinates shown in the bottom bar. A left press on the mosaic and a drag with
    // the button held track the cells under the pointer, which is how a cell is picked
    // for the save of one cell.
    void TrackMosaicTile(int x, int y);

    // The mosaic cell last tracked: column from the left, row from the top; -1 until
    // a cell is tracked.
    int32_t HoverTileCol = -1;
    int32_t HoverTileRow = -1;
    int32_t TrackingBusy = 0;
    int32_t LastTile = -1;

    // The pane's own announcements (WorkPixels, WorkFitted, MosaicCellPlaced), the rest
    // as every pane takes them.
    void OnDocumentChanged(const DocEvent& event) override;

protected:
    // Repaints the mosaic cell at screen row `row` (from the top) and `column`.
    void InvalidateMosaicCell(int row, int column);
    ZOvUrize* ScaleImage() const override;
    ZOvUrize* ScrollImage() const override;
    bool CanDraw() const override;
    void DrawImage(QPainter& dc, const CRect& visible) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};
