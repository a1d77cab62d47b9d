// The image panes' geometry, painting, repaint requests, window events and view
// commands. The outline editing handlers are in PaneEditing.cpp.
#include "views/ImagePane.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"
#include "views/CenterView.h"
#include "views/LinePixels.h"
#include "views/QRNView.h"
#include "views/TavrelView.h"

namespace {

// One recorder shared by every pane, made on first use; an empty function means repaint requests
// are not recorded.
CImagePane::RepaintRecorder& Recorder() {
    static CImagePane::RepaintRecorder recorder;
    return recorder;
}

// Truncation toward zero, saturating at the int32 range.
int TruncToInt(double v) {
    // The negated comparisons also catch NaN, which fails every comparison: NaN gives 0, and
    // values at or below INT_MIN give INT_MIN. Inside the range the cast truncates, so 3.9 gives 3
    // and -3.9 gives -3.
    if (!(v > double(std::numeric_limits<int>::min()))) return v != v ? 0 : std::numeric_limits<int>::min();
    if (!(v < double(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// Lets box corners be summed in 64 bits and land back in int without wrapping: INT_MAX + 5 stays
// INT_MAX.
int Saturate(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A region of lattice points as a Qt region: one rectangle per span, rows in order.
QRegion ToQRegion(const Region& region) {
    std::vector<QRect> rects;
    // Rows run from Top up to Bottom, excluded; each span becomes a one-pixel-high rectangle from
    // left to right, excluded.
    for (int y = region.Top(); y < region.Bottom(); ++y)
        for (const RegionSpan& s : region.RowSpans(y)) rects.emplace_back(s.left, y, s.right - s.left, 1);
    QRegion out;
    // setRects takes the rectangles as a ready banded region, and the row loop supplies them from
    // top to bottom.
    if (!rects.empty()) out.setRects(rects.data(), int(rects.size()));
    return out;
}

// Zero without a document, so the loops over points run no times.
int PointCount() { return TheDoc ? static_cast<int>(TheDoc->Points.size()) : 0; }

}  // namespace

CImagePane::CImagePane(const PaneCommandIds& ids, QWidget* parent) : QAbstractScrollArea(parent), ids_(ids) {
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setAutoFillBackground(false);
    // The size settles (splitter drags, maximising) before the scale follows it; a
    // burst of sizes restarts the wait, so only the last one is acted on.
    sizeTimer_.setSingleShot(true);
    sizeTimer_.setInterval(kSizeSettleMs);
    connect(&sizeTimer_, &QTimer::timeout, this, [this] { OnSizeSettled(); });
    // Commands are only registered here; the pane becomes the routing target when Activate runs.
    RegisterPaneCommands();
    if (TheDoc) TheDoc->Subscribe(this);
}

// Unsubscribes, gives up the capture, and clears the pane-level command target only while it still
// points at this pane's commands_, so the registry keeps no pointer into a destroyed pane.
CImagePane::~CImagePane() {
    if (TheDoc) TheDoc->Unsubscribe(this);
    if (GetCapture() == this) ReleaseCapture();
    CommandRegistry& registry = CommandRegistry::Instance();
    if (registry.Target(CommandLevel::Pane) == &commands_) registry.SetTarget(CommandLevel::Pane, nullptr);
}

void CImagePane::SetRepaintRecorder(RepaintRecorder recorder) { Recorder() = std::move(recorder); }

void CImagePane::OnInitialUpdate() {
    // The mode is kept: a fit pane stays fit, so its scale is the fit scale (never 1
    // with fit-to-window checked, which would show the photo cut at 1:1 without
    // scroll bars).
    UpdateScale();
    UpdateScrollSizes();
    InvalidateAll();
}

// ---- geometry ----

qreal CImagePane::DevicePixelRatio() const { return viewport()->devicePixelRatioF(); }

QSize CImagePane::ClientSize() const {
    // The logical size times the ratio, rounded: a 401-unit viewport at ratio 1.5 is 602 device
    // pixels, since 601.5 rounds up.
    const qreal dpr = DevicePixelRatio();
    return QSize(qRound(viewport()->width() * dpr), qRound(viewport()->height() * dpr));
}

CPoint CImagePane::ScrollPosition() const {
    return CPoint{horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CImagePane::UpdateScale() {
    const ZOvUrize* image = ScaleImage();
    if (!FitToWindow || !image || image->width <= 0 || image->height <= 0) {
        Scale = 1.0f;
        return;
    }
    const QSize client = ClientSize();
    // Example: a 1000 x 500 client and a 4000 x 1000 image give a width ratio of 0.25 and a height
    // ratio of 0.5, so Scale is 0.25. The height ratio is rounded to float before the comparison;
    // the width ratio is rounded after it.
    const double rw = double(client.width()) / image->width;
    const float rh = float(double(client.height()) / image->height);
    Scale = rw <= rh ? float(rw) : rh;
}

void CImagePane::UpdateScrollSizes() {
    const ZOvUrize* image = ScrollImage();
    int w = 0, h = 0;
    if (!FitToWindow && image && image->width > 0 && image->height > 0) {
        w = image->width;
        h = image->height;
    }
    const QSize client = ClientSize();
    // Scroll values are device pixels, like ClientSize. A 1200-pixel-wide image in an 800-pixel
    // client scrolls from 0 to 400; in fit mode both ranges are zero.
    horizontalScrollBar()->setRange(0, std::max(0, w - client.width()));
    // A page step is one client width or height and a single step a tenth of it, each at least 1,
    // so an empty viewport still has valid steps.
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    horizontalScrollBar()->setSingleStep(std::max(1, client.width() / 10));
    verticalScrollBar()->setRange(0, std::max(0, h - client.height()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
    verticalScrollBar()->setSingleStep(std::max(1, client.height() / 10));
}

CRect CImagePane::GetImageDisplayRect() const {
    const ZOvUrize* photo = TheDoc ? TheDoc->PhotoImage : nullptr;
    if (!photo) return CRect();
    // The scaled size is truncated: a 1001-pixel-wide photo at 0.5 is 500 wide, then cut to the
    // client area.
    const CRect image(0, 0, TruncToInt(double(photo->width) * Scale), TruncToInt(double(photo->height) * Scale));
    const QSize client = ClientSize();
    return image.Intersect(CRect(0, 0, client.width(), client.height()));
}

CPoint CImagePane::ImagePointOf(CPoint client) const {
    const CPoint scroll = FitToWindow ? CPoint{} : ScrollPosition();
    // Example: at Scale 0.25, client x 10 is image x 40; at 1:1 with a scroll of 300, client x 10
    // is image x 310.
    const float x = float(client.x) / Scale + float(scroll.x);
    const float y = float(client.y) / Scale + float(scroll.y);
    return CPoint{TruncToInt(x), TruncToInt(y)};
}

CPoint CImagePane::ClientPointOf(CPoint image) const {
    const CPoint scroll = FitToWindow ? CPoint{} : ScrollPosition();
    // Inverse of ImagePointOf up to truncation: image x 41 at 0.25 gives 10.25, which truncates to
    // client x 10, and that maps back to image x 40.
    return CPoint{TruncToInt(double(image.x) * Scale - scroll.x), TruncToInt(double(image.y) * Scale - scroll.y)};
}

CRect CImagePane::GetPointRect(int i) const {
    if (!TheDoc || i < 0 || i >= PointCount()) return CRect();
    const CPoint c = ClientPointOf(TheDoc->Points[size_t(i)]);
    // The box runs from c - 5 to c + 5 on each axis, 10 pixels across; the 64-bit sums saturate
    // for points mapped far outside the client area.
    return CRect(Saturate(int64_t{c.x} - kPointBoxHalf), Saturate(int64_t{c.y} - kPointBoxHalf),
                 Saturate(int64_t{c.x} + kPointBoxHalf), Saturate(int64_t{c.y} + kPointBoxHalf));
}

bool CImagePane::IsInSelectedPoint(int px, int py, int index) const {
    // -1 stands for no selection; any other index without a point gets an empty rectangle from
    // GetPointRect.
    return index != -1 && GetPointRect(index).PtInRect(CPoint{px, py});
}

CPoint CImagePane::ClientPointOfEvent(const QPointF& pos) const {
    const qreal dpr = DevicePixelRatio();
    // The logical event position becomes device pixels, floored: x 10.7 at ratio 2 is 21.
    return CPoint{TruncToInt(std::floor(pos.x() * dpr)), TruncToInt(std::floor(pos.y() * dpr))};
}

// ---- repainting ----

void CImagePane::InvalidateAll() {
    const QSize client = ClientSize();
    // The recorder sees the full client rectangle in device pixels, while the viewport is updated
    // as a whole in its own units.
    if (Recorder()) Recorder()(*this, QRegion(0, 0, client.width(), client.height()));
    viewport()->update();
}

void CImagePane::InvalidateClientRect(const CRect& rect) {
    if (rect.IsRectEmpty()) return;
    InvalidateClientRegion(QRegion(rect.left, rect.top, rect.Width(), rect.Height()));
}

void CImagePane::InvalidateClientRegion(const QRegion& region) {
    const QSize client = ClientSize();
    // The region is cut to the client area first; a region lying wholly outside it is neither
    // recorded nor updated.
    const QRegion r = region & QRect(QPoint(0, 0), client);
    if (r.isEmpty()) return;
    if (Recorder()) Recorder()(*this, r);
    const qreal dpr = DevicePixelRatio();
    if (dpr == 1.0) {
        viewport()->update(r);
        return;
    }
    // Device pixels to the widget's own units, rounded outward.
    QRegion logical;
    for (const QRect& d : r) {
        // Example at ratio 1.5: device columns 3 to 7 (right edge 8) become floor(2) = 2 to
        // ceil(5.33) = 6, a logical width of 4 that covers them.
        const int l = int(std::floor(d.left() / dpr)), t = int(std::floor(d.top() / dpr));
        const int rr = int(std::ceil((d.right() + 1) / dpr)), b = int(std::ceil((d.bottom() + 1) / dpr));
        logical += QRect(l, t, rr - l, b - t);
    }
    viewport()->update(logical);
}

void CImagePane::BuildSegmentViewRegion(int j, int halfWidth) {
    if (!TheDoc || j < 0 || j >= PointCount()) return;
    // The document builds the band in image coordinates into SegmentBand. Each corner is mapped to
    // this pane's client coordinates, and the polygon becomes a region clipped to the client area.
    TheDoc->BuildSegmentRegion(j, halfWidth, false);
    for (size_t k = 0; k < SegmentViewBand.size(); ++k) SegmentViewBand[k] = ClientPointOf(TheDoc->SegmentBand[k]);
    const QSize client = ClientSize();
    SegmentViewRegion = ToQRegion(Region::FromPolygon(SegmentViewBand, CRect(0, 0, client.width(), client.height())));
}

QRegion CImagePane::LineRegion(CPoint a, CPoint b) const {
    const QSize client = ClientSize();
    std::vector<QRect> runs;
    ForEachLinePixel(a, b, CRect(0, 0, client.width(), client.height()), [&](int x, int y) {
        // A pixel on the same row as the last run that extends it on either side joins that run,
        // so a shallow line gives one rectangle per row instead of one per pixel.
        if (!runs.empty() && runs.back().top() == y && (runs.back().right() + 1 == x || runs.back().left() - 1 == x))
            runs.back() = runs.back().united(QRect(x, y, 1, 1));
        else
            runs.emplace_back(x, y, 1, 1);
    });
    // One run per row: in row order they form a valid banded region.
    std::sort(runs.begin(), runs.end(), [](const QRect& l, const QRect& r) { return l.top() < r.top(); });
    QRegion out;
    if (!runs.empty()) out.setRects(runs.data(), int(runs.size()));
    return out;
}

QRegion CImagePane::SegmentRepaintRegion(int j, int halfWidth) {
    const int n = PointCount();
    if (j < 0 || j >= n) return QRegion();
    BuildSegmentViewRegion(j, halfWidth);
    // Copied before the line pixels are added, so SegmentViewRegion keeps only the band.
    QRegion r = SegmentViewRegion;
    // Segment n - 1 closes the outline only from three points on.
    if (n >= 3 || (n == 2 && j == 0)) {
        const CPoint a = ClientPointOf(TheDoc->Points[size_t(j)]);
        // The end wraps: with n = 4, segment 3 runs from point 3 back to point 0.
        const CPoint b = ClientPointOf(TheDoc->Points[size_t((j + 1) % n)]);
        r += LineRegion(a, b);
    }
    return r;
}

QRegion CImagePane::SegmentLinesAt(int s) const {
    const int n = PointCount();
    if (n < 2 || s < 0 || s >= n) return QRegion();
    const auto at = [this](int i) { return ClientPointOf(TheDoc->Points[size_t(i)]); };
    // Two points have a single segment, whichever s is given.
    if (n == 2) return LineRegion(at(0), at(1));
    // From three points on, s touches the segment from its predecessor and the one to its
    // successor, both wrapping: with 5 points, s = 0 gives segments 4-0 and 0-1.
    const int prev = s == 0 ? n - 1 : s - 1;
    const int next = s == n - 1 ? 0 : s + 1;
    return LineRegion(at(prev), at(s)) + LineRegion(at(s), at(next));
}

QRegion CImagePane::PointBoxRegion(int i) const {
    const CRect r = GetPointRect(i);
    return r.IsRectEmpty() ? QRegion() : QRegion(r.left, r.top, r.Width(), r.Height());
}

// ---- drawing ----

void CImagePane::paintEvent(QPaintEvent* e) {
    QPainter dc(viewport());
    const qreal dpr = DevicePixelRatio();
    const QRect r = e->rect();
    const QSize client = ClientSize();
    // The paint rectangle, in logical units, becomes a device-pixel clip rounded outward: logical
    // columns 0 to 9 at ratio 1.5 give device 0 to 15. The drawing of marks and segments skips
    // whatever lies outside it.
    drawClip_ = CRect(int(std::floor(r.left() * dpr)), int(std::floor(r.top() * dpr)),
                      int(std::ceil((r.right() + 1) * dpr)), int(std::ceil((r.bottom() + 1) * dpr)))
                    .Intersect(CRect(0, 0, client.width(), client.height()));
    OnDraw(dc);
}

QImage CImagePane::RenderClient() {
    QImage image(ClientSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(DevicePixelRatio());
    // The whole image is the clip, so everything is drawn, as in a full repaint.
    drawClip_ = CRect(0, 0, image.width(), image.height());
    QPainter dc(&image);
    OnDraw(dc);
    return image;
}

void CImagePane::OnDraw(QPainter& dc) {
    // The grey is laid first, so a pane that cannot draw shows only its ground.
    dc.fillRect(dc.window(), QColor(kPaneGrey, kPaneGrey, kPaneGrey));
    if (!CanDraw()) return;
    const qreal dpr = dc.device()->devicePixelRatioF();
    const CPoint scroll = FitToWindow ? CPoint{} : ScrollPosition();
    const QSize client = ClientSize();
    // The image draws take device-pixel positions from the painter's origin.
    dc.save();
    // Translating by the scroll in logical units puts image pixel (scroll x, scroll y) at the
    // viewport origin.
    dc.translate(-scroll.x / dpr, -scroll.y / dpr);
    DrawImage(dc, CRect(scroll.x, scroll.y, scroll.x + client.width(), scroll.y + client.height()));
    dc.restore();
    dc.save();
    // Scaling by 1 / ratio lets marks and segments be drawn in device-pixel client coordinates, on
    // whole pixels without antialiasing. Points come before lines, so a segment also inverts any
    // ring it crosses.
    dc.scale(1.0 / dpr, 1.0 / dpr);
    dc.setRenderHint(QPainter::Antialiasing, false);
    DrawPoints(dc);
    DrawLines(dc);
    dc.restore();
}

void CImagePane::DrawPoints(QPainter& dc) {
    const int n = PointCount();
    for (int i = 0; i < n; ++i) DrawPoint(dc, i);
}

void CImagePane::DrawPoint(QPainter& dc, int i) {
    if (!ShowPoints || !TheDoc) return;
    const CRect box = GetPointRect(i);
    // A mark whose box misses the paint clip is skipped, which keeps partial repaints cheap.
    if (box.IsRectEmpty() || box.Intersect(drawClip_).IsRectEmpty()) return;
    const CTavrelDoc& doc = *TheDoc;
    const size_t k = size_t(i);
    // The colour lists run beside the points; a point without a colour shows white.
    const bool coloured = k < doc.PointR.size() && k < doc.PointG.size() && k < doc.PointB.size();
    QPen pen(coloured ? QColor(doc.PointR[k], doc.PointG[k], doc.PointB[k]) : QColor(Qt::white));
    pen.setCosmetic(true);
    pen.setWidth(1);
    dc.setPen(pen);
    dc.setBrush(Qt::NoBrush);
    dc.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Each ring is the ellipse in (cx + l, cy + t) - (cx + r, cy + b), right and bottom
    // excluded, every corner truncated on its own: below 5 in fit mode the ring is one
    // pixel narrower than the box, never outside it. The selected point has four small
    // rings in its quadrants.
    const CPoint scroll = FitToWindow ? CPoint{} : ScrollPosition();
    const double cx = double(doc.Points[k].x) * Scale;
    const double cy = double(doc.Points[k].y) * Scale;
    const auto ring = [&](int l, int t, int r, int b) {
        const int64_t left = TruncToInt(cx + l), top = TruncToInt(cy + t);
        const int64_t right = TruncToInt(cx + r), bottom = TruncToInt(cy + b);
        // Example in fit mode with cx = 100.6: left = trunc(95.6) = 95 and right = trunc(105.6) =
        // 105, so the outer ellipse is given width 9 in a 10-pixel span.
        dc.drawEllipse(QRect(Saturate(left - scroll.x), Saturate(top - scroll.y), int(right - left - 1),
                             int(bottom - top - 1)));
    };
    constexpr int h = kPointBoxHalf;
    ring(-h, -h, h, h);
    if (i == TheDoc->SelectedPoint) {
        // The quadrant rings leave the centre row and column free, running from -5 to -1 and from
        // 1 to 5 on each axis.
        ring(-h, -h, -1, -1);
        ring(1, -h, h, -1);
        ring(-h, 1, -1, h);
        ring(1, 1, h, h);
    }
}

void CImagePane::DrawSegment(QPainter& dc, int i, int j) {
    if (!ShowLines || !TheDoc) return;
    const int n = PointCount();
    if (i < 0 || i >= n || j < 0 || j >= n) return;
    QPolygon pixels;
    ForEachLinePixel(ClientPointOf(TheDoc->Points[size_t(i)]), ClientPointOf(TheDoc->Points[size_t(j)]), drawClip_,
                     [&](int x, int y) { pixels << QPoint(x, y); });
    if (pixels.isEmpty()) return;
    QPen pen(Qt::white);
    pen.setCosmetic(true);
    pen.setWidth(1);
    dc.setPen(pen);
    // White inverts what lies below, as an exclusive-or pen does.
    dc.setCompositionMode(QPainter::CompositionMode_Difference);
    dc.drawPoints(pixels);
    // The mode is restored so that later drawing with this painter blends normally.
    dc.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void CImagePane::DrawLines(QPainter& dc) {
    const int n = PointCount();
    // One point draws no segment and two draw one; from three on, the closing segment from the
    // last point back to the first is added.
    if (n < 2) return;
    for (int i = 0; i + 1 < n; ++i) DrawSegment(dc, i, i + 1);
    if (n >= 3) DrawSegment(dc, n - 1, 0);
}

// ---- window events ----

void CImagePane::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // Without an image there is no scale to follow and no timer starts. Each resize restarts the
    // wait of kSizeSettleMs.
    if (ScaleImage()) sizeTimer_.start();
}

bool CImagePane::viewportEvent(QEvent* e) {
    // A scroll bar that came or went with the last range narrowed or widened the
    // viewport: the range follows, or the last columns or rows could not be reached.
    if (e->type() == QEvent::Resize && !FitToWindow && ScrollImage()) UpdateScrollSizes();
    return QAbstractScrollArea::viewportEvent(e);
}

void CImagePane::OnSizeSettled() {
    if (!ScaleImage()) return;
    const float old = Scale;
    UpdateScale();
    UpdateScrollSizes();
    // At 1:1 Scale stays 1, so a settle there only updates the scroll range.
    if (Scale != old) InvalidateAll();
}

// Each paint reads the scroll bar values afresh, so scrolling repaints the whole viewport rather
// than shifting pixels that hold inverted segments.
void CImagePane::scrollContentsBy(int, int) { viewport()->update(); }

void CImagePane::mousePressEvent(QMouseEvent* e) {
    // Activation comes first, so a menu opened by a right press routes its commands through this
    // pane.
    Activate();
    const CPoint p = ClientPointOfEvent(e->position());
    if (e->button() == Qt::LeftButton)
        OnLButtonDown(p);
    else if (e->button() == Qt::RightButton)
        OnRButtonDown(p, e->globalPosition().toPoint());
    e->accept();
}

void CImagePane::mouseDoubleClickEvent(QMouseEvent* e) {
    Activate();
    if (e->button() == Qt::LeftButton) OnLButtonDblClk(ClientPointOfEvent(e->position()));
    e->accept();
}

void CImagePane::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) OnLButtonUp();
    e->accept();
}

void CImagePane::mouseMoveEvent(QMouseEvent* e) {
    OnMouseMove(ClientPointOfEvent(e->position()));
    e->accept();
}

void CImagePane::keyPressEvent(QKeyEvent* e) {
    if (OnKeyDown(e->key()))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void CImagePane::keyReleaseEvent(QKeyEvent* e) {
    // A held key repeats its press; only the real release ends the move.
    if (!e->isAutoRepeat()) OnKeyUp(e->key());
    QWidget::keyReleaseEvent(e);
}

void CImagePane::focusInEvent(QFocusEvent* e) {
    Activate();
    QAbstractScrollArea::focusInEvent(e);
}

void CImagePane::focusOutEvent(QFocusEvent* e) {
    // The release of an arrow key goes to whoever has the focus then: the move ends
    // here, and so does a capture that no button holds any more.
    if (GetCapture() == this && (KeyboardMove || !(QGuiApplication::mouseButtons() & Qt::LeftButton))) {
        OnLButtonUp();
        KeyboardMove = 0;
    }
    QAbstractScrollArea::focusOutEvent(e);
}

void CImagePane::contextMenuEvent(QContextMenuEvent* e) {
    // The right-button press has opened the pane's menu already.
    e->accept();
}

// The registry holds a pointer to commands_; the destructor clears it again if it is still set.
void CImagePane::Activate() { CommandRegistry::Instance().SetTarget(CommandLevel::Pane, &commands_); }

// ---- commands ----

void CImagePane::RegisterPaneCommands() {
    CommandMap& m = commands_;
    const auto hasImage = [this] { return ScaleImage() != nullptr; };
    // Fit and 1:1 are enabled only with a scale image, and FitToWindow checks exactly one of them;
    // each show and hide pair is checked the same way.
    m.On(ids_.fit, [this] { OnFitToWindow(); }, [this, hasImage](CommandUi& ui) {
        ui.enabled = hasImage();
        ui.checked = FitToWindow != 0;
    });
    m.On(ids_.actual, [this] { OnActualSize(); }, [this, hasImage](CommandUi& ui) {
        ui.enabled = hasImage();
        ui.checked = FitToWindow == 0;
    });
    m.On(ids_.showPoints, [this] { OnShowPoints(true); }, [this](CommandUi& ui) { ui.checked = ShowPoints != 0; });
    m.On(ids_.hidePoints, [this] { OnShowPoints(false); }, [this](CommandUi& ui) { ui.checked = ShowPoints == 0; });
    m.On(ids_.showLines, [this] { OnShowLines(true); }, [this](CommandUi& ui) { ui.checked = ShowLines != 0; });
    m.On(ids_.hideLines, [this] { OnShowLines(false); }, [this](CommandUi& ui) { ui.checked = ShowLines == 0; });
    m.On(ids_.refresh, [this] { OnRefresh(); });
    // Deleting and snapping a point are enabled when there is no document, or when the document
    // allows the outline to be edited.
    const auto editable = [](CommandUi& ui) { ui.enabled = !TheDoc || TheDoc->CanEditOutline(); };
    m.On(ids_.deletePoint, [this] { OnDeletePoint(); }, editable);
    m.On(ids_.snapPoint, [this] { OnSnapToNearestPoint(); }, editable);
}

void CImagePane::OnFitToWindow() {
    // Nothing happens when the pane is already in fit mode, so the rescale, the repaint and
    // OnFitChanged run only on a real change.
    if (FitToWindow) return;
    FitToWindow = 1;
    UpdateScale();
    UpdateScrollSizes();
    InvalidateAll();
    OnFitChanged();
}

void CImagePane::OnActualSize() {
    if (!FitToWindow) return;
    FitToWindow = 0;
    UpdateScale();
    UpdateScrollSizes();
    InvalidateAll();
    OnFitChanged();
}

void CImagePane::OnShowPoints(bool show) {
    ShowPoints = show ? 1 : 0;
    const int n = PointCount();
    // Only the marks change, so only each point's box is repainted and the segments stay as they
    // are.
    for (int i = 0; i < n; ++i) InvalidateClientRect(GetPointRect(i));
}

void CImagePane::OnShowLines(bool show) {
    ShowLines = show ? 1 : 0;
    // Segments can cross the whole image, so the whole pane repaints.
    InvalidateAll();
}

int CImagePane::ContextMenuAt(CPoint client) const {
    // Every pane asks for the photo, also those that show the work image.
    if (!TheDoc || !TheDoc->PhotoImage) return 0;
    // The point menu needs the click to fall inside the selected point's box; with no selection
    // (-1) the view menu opens.
    return IsInSelectedPoint(client.x, client.y, TheDoc->SelectedPoint) ? ids_.pointMenu : ids_.viewMenu;
}

void CImagePane::OnRButtonDown(CPoint client, const QPoint& globalPos) {
    const int menu = ContextMenuAt(client);
    // 0 means there is no photo, and no menu opens.
    if (!menu) return;
    // Owned by the main window: the commands route through the active pane, the
    // document, the frame and the application.
    CommandRegistry::Instance().TrackPopupMenu(PaneMenu(menu), globalPos, window());
}

// ---- all panes ----

std::vector<CImagePane*> ImagePanes() {
    std::vector<CImagePane*> panes;
    for (CImagePane* p : {static_cast<CImagePane*>(TheLeftView), static_cast<CImagePane*>(TheRightView),
                          static_cast<CImagePane*>(TheCenterView)})
        if (p) panes.push_back(p);
    return panes;
}

void CImagePane::OnDocumentChanged(const DocEvent& event) {
    switch (event.change) {
    case DocChange::PointBox:
        // The event carries a point index, and each pane maps it to its own client coordinates, so
        // one event repaints a different place in each pane.
        InvalidateClientRect(GetPointRect(event.index));
        break;
    case DocChange::SegmentBand:
        // The half-width is twice the document's repaint width: a width of 3 repaints a band of
        // half-width 6.
        if (TheDoc) InvalidateClientRegion(SegmentRepaintRegion(event.index, 2 * TheDoc->SegmentRepaintWidth));
        break;
    case DocChange::WholeImage:
        InvalidateAll();
        break;
    case DocChange::Refit:
        // A refit recomputes scale and scroll range from the images as they now are, then repaints
        // everything.
        UpdateScale();
        UpdateScrollSizes();
        InvalidateAll();
        break;
    default:
        break;
    }
}
