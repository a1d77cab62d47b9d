// The design the three image panes share: a scrolling view on a grey ground that
// shows one image of the document at 1:1 (with scroll bars) or scaled to fit, draws
// the outline over it and edits the outline with the mouse and the keyboard. Each
// pane has its own scale, fit flag, scroll position and display flags; all of them
// edit the document's one point list, and every edit repaints the marks and segments
// concerned in all three panes.
//
// Client coordinates are device pixels of the pane's viewport: at 1:1 one image pixel
// is one device pixel, also on high-density screens. A pane maps image point (x, y) to
// client point (trunc(x * Scale) - scroll x, trunc(y * Scale) - scroll y); in fit mode
// the scroll position is (0, 0), at 1:1 Scale is 1.
//
// The outline's segments are drawn inverting what lies under them (the difference of
// white and the pixels below), so a segment drawn twice leaves no trace; all drawing
// happens in the paint path, and a drag repaints the segments' old and new places.
#pragma once

#include <QAbstractScrollArea>
#include <QRegion>
#include <QTimer>
#include <functional>
#include <vector>

#include "document/DocumentEvents.h"
#include "document/OutlineGeometry.h"
#include "platform/Commands.h"
#include "platform/Rect.h"
#include "views/PaneMenus.h"

class QPainter;
class ZOvUrize;

// The pane ground, 0x666666.
inline constexpr int kPaneGrey = 102;
// A point's mark and box reach this far from its client position (10 x 10 box).
inline constexpr int kPointBoxHalf = 5;
// OnSize waits this long for the size to settle before the scale follows it.
inline constexpr int kSizeSettleMs = 100;

// Every pane subscribes to the document while it lives and repaints its own part of
// what the document announces.
class CImagePane : public QAbstractScrollArea, public DocumentObserver {
    Q_OBJECT
public:
    CImagePane(const PaneCommandIds& ids, QWidget* parent = nullptr);
    ~CImagePane() override;

    // Point boxes, segment bands, the whole pane, a refit.
    void OnDocumentChanged(const DocEvent& event) override;

    // The initial update (a new document, an opened or dropped file, the start): the
    // scale and scroll range brought into line with the pane's mode as it stands, the
    // fit scale in fit mode, 1 and the image's scroll range at 1:1, and a repaint.
    virtual void OnInitialUpdate();

    // ---- geometry ----
    // Recomputes Scale: 1.0 at 1:1 or without an image, else the smaller of the
    // client-to-image ratios of width and height (the width ratio on a tie).
    virtual void UpdateScale();
    // The scroll range: nothing in fit mode or without an image; at 1:1 the image's
    // size, so that its last column and row can be scrolled into view.
    virtual void UpdateScrollSizes();
    // The client rectangle the photo covers at this pane's scale, anchored at the
    // client origin and cut to the client area; empty without a photo.
    CRect GetImageDisplayRect() const;
    // The viewport's size in device pixels.
    QSize ClientSize() const;
    CPoint ScrollPosition() const;
    // The image point under a client point: trunc(x / Scale + scroll x), likewise y.
    CPoint ImagePointOf(CPoint client) const;
    // The client position of an image point.
    CPoint ClientPointOf(CPoint image) const;
    // Point i's 10 x 10 box around its client position (empty when i names no point).
    CRect GetPointRect(int i) const;
    // Whether the client point lies in the box of point `index` (false for -1).
    bool IsInSelectedPoint(int px, int py, int index) const;

    // ---- repainting (client coordinates) ----
    void InvalidateAll();
    void InvalidateClientRect(const CRect& rect);
    void InvalidateClientRegion(const QRegion& region);
    // Repaints the image (GetImageDisplayRect).
    void InvalidateImage() { InvalidateClientRect(GetImageDisplayRect()); }
    // Builds the band of segment j at half-width `halfWidth` into SegmentViewBand and
    // SegmentViewRegion (this pane's client coordinates).
    void BuildSegmentViewRegion(int j, int halfWidth);
    // What repainting segment j takes in this pane: its band at the half-width, and
    // the segment's own pixels (which a band at a small scale can be thinner than).
    QRegion SegmentRepaintRegion(int j, int halfWidth);
    // The pixels of the segments drawn at point s (none with fewer than two points).
    QRegion SegmentLinesAt(int s) const;
    QRegion PointBoxRegion(int i) const;

    // ---- drawing (client coordinates) ----
    void DrawPoints(QPainter& dc);
    void DrawPoint(QPainter& dc, int i);
    void DrawSegment(QPainter& dc, int i, int j);
    void DrawLines(QPainter& dc);
    // The whole client area as this pane paints it, at device pixels.
    QImage RenderClient();

    // ---- outline editing ----
    // The first segment whose band holds the image point, trying half-widths 1, 2, ...
    // below the line-click sensitivity, every segment at each; -1 when none (then the
    // repaint half-width of segments follows the widths tried).
    static int FindSegmentNear(int x, int y);
    void OnLButtonDown(CPoint client);
    void OnLButtonDblClk(CPoint client);
    void OnLButtonUp();
    void OnMouseMove(CPoint client);
    void DragSelectedPoint(CPoint client);
    // Arrow keys move the selected point by one image pixel at 1:1; true when the key
    // was taken.
    bool OnKeyDown(int key);
    void OnKeyUp(int key);
    void OnDeletePoint();
    void OnSnapToNearestPoint();
    // The mouse capture of the image panes: from a press in a pane until a release.
    static CImagePane* GetCapture();
    void SetCapture();
    static void ReleaseCapture();

    // ---- commands ----
    void OnFitToWindow();
    void OnActualSize();
    void OnShowPoints(bool show);
    void OnShowLines(bool show);
    void OnRefresh() { InvalidateAll(); }
    // The context menu a right click at the client point opens: this pane's point
    // menu on the selected point's mark, else its view menu; 0 without a photo.
    int ContextMenuAt(CPoint client) const;
    void OnRButtonDown(CPoint client, const QPoint& globalPos);

    // Makes this pane the active one: the first target of command routing.
    void Activate();
    CommandMap& Commands() { return commands_; }
    const PaneCommandIds& Ids() const { return ids_; }

    // Every repaint request of every pane, in client coordinates (tests watch them).
    using RepaintRecorder = std::function<void(const CImagePane&, const QRegion&)>;
    static void SetRepaintRecorder(RepaintRecorder recorder);

    // Fields.
    uint8_t FitToWindow = 0;
    int32_t KeyboardMove = 0;
    int32_t ShowPoints = 1;
    int32_t ShowLines = 1;
    float Scale = 1.0f;
    SegmentBandPoints SegmentViewBand{};
    QRegion SegmentViewRegion;

protected:
    // The image whose size sets the scale (left pane: the photo; centre and right: the
    // work image) and the one whose size sets the scroll range.
    virtual ZOvUrize* ScaleImage() const = 0;
    virtual ZOvUrize* ScrollImage() const = 0;
    // Whether the pane's image can be drawn; otherwise it shows only grey, no outline.
    virtual bool CanDraw() const = 0;
    // Draws the image; the painter is shifted by the scroll position, `visible` is the
    // client area in image pixels at 1:1.
    virtual void DrawImage(QPainter& dc, const CRect& visible) = 0;
    // After the fit mode changed.
    virtual void OnFitChanged() {}
    // The whole client area: grey, the image, the outline.
    void OnDraw(QPainter& dc);

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool viewportEvent(QEvent*) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

    CPoint ClientPointOfEvent(const QPointF& pos) const;

    CommandMap commands_;

private:
    void RegisterPaneCommands();
    void OnSizeSettled();
    qreal DevicePixelRatio() const;
    QRegion LineRegion(CPoint a, CPoint b) const;

    const PaneCommandIds& ids_;
    QTimer sizeTimer_;
    // The part of the client area the current paint covers.
    CRect drawClip_;
};

// The image panes that exist: left, right, centre.
std::vector<CImagePane*> ImagePanes();
