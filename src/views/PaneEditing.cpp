// Outline editing in the image panes: a double click appends a point, a click near a
// segment inserts one into it, a click on a point selects it, dragging moves the
// selected point, the arrow keys move it by one pixel at 1:1, and the point menu
// deletes it or puts it on the nearest other point. Every edit repaints the boxes of
// the points and the bands of the segments concerned in all three panes.
//
// Nothing is edited while an abortable operation runs: the simulation reads the
// outline while it lets events through.

#include "document/TavrelDoc.h"
#include "platform/MessageBox.h"
#include "resources/Strings.h"
#include "views/ImagePane.h"
#include "views/TavrelView.h"

namespace {

CImagePane* captureOwner = nullptr;

bool Editable() { return TheDoc && TheDoc->CanEditOutline(); }

int PointCount() { return static_cast<int>(TheDoc->Points.size()); }

int SegmentBefore(int s, int n) { return s == 0 ? n - 1 : s - 1; }

bool IsArrowKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

int32_t& DoubleClicked() {
    static int32_t none = 0;
    return TheLeftView ? TheLeftView->DoubleClicked : none;
}

int32_t& OutlineRefined() {
    static int32_t none = 0;
    return TheLeftView ? TheLeftView->OutlineRefined : none;
}

// What each pane must repaint, noted before an edit and requested after it.
struct PendingRepaint {
    std::vector<std::pair<CImagePane*, QRegion>> regions;

    template <class RegionOf>
    void Note(RegionOf regionOf) {
        for (CImagePane* p : ImagePanes()) regions.emplace_back(p, regionOf(*p));
    }
    void Request() const {
        for (const auto& [pane, region] : regions) pane->InvalidateClientRegion(region);
    }
};

}  // namespace

CImagePane* CImagePane::GetCapture() { return captureOwner; }

void CImagePane::SetCapture() { captureOwner = this; }

void CImagePane::ReleaseCapture() { captureOwner = nullptr; }

int CImagePane::FindSegmentNear(int x, int y) {
    if (!TheDoc) return -1;
    CTavrelDoc& doc = *TheDoc;
    const int n = PointCount();
    // The sensitivity is read from the profile within its range.
    const int limit = doc.LimitDistance;
    int w = 1;
    do {
        for (int j = 0; j < n; ++j) {
            doc.BuildSegmentRegion(j, w, false);
            if (BandContains(doc.SegmentBand, x, y)) return j;
        }
        ++w;
    } while (w < limit);
    doc.SegmentRepaintWidth = w + 5;
    return -1;
}

void CImagePane::OnLButtonDown(CPoint client) {
    if (GetCapture() || !Editable()) return;
    CTavrelDoc& doc = *TheDoc;
    const int n = PointCount();
    const auto select = [&](int i) {
        const int old = doc.SelectedPoint;
        doc.SelectedPoint = i;
        if (old != -1 && old != i) TheDoc->Announce(DocChange::PointBox, old);
        TheDoc->Announce(DocChange::PointBox, i);
        SetCapture();
    };

    if (KeyboardMove) {
        // The arrow keys' own press re-grabs the point they move.
        if (IsInSelectedPoint(client.x, client.y, doc.SelectedPoint)) return select(doc.SelectedPoint);
    } else {
        for (int i = 0; i < n; ++i)
            if (GetPointRect(i).PtInRect(client)) return select(i);
    }

    const int old = doc.SelectedPoint;
    doc.SelectedPoint = -1;
    if (old != -1) TheDoc->Announce(DocChange::PointBox, old);

    if (n >= 3 && !DoubleClicked()) {
        const CPoint q = ImagePointOf(client);
        const int j = FindSegmentNear(q.x, q.y);
        if (j != -1) {
            // The segment split in two leaves its old place.
            PendingRepaint old;
            old.Note([j](CImagePane& p) { return p.SegmentRepaintRegion(j, 0); });
            const RgbBytes c = doc.PointBaseColor;
            doc.InsertPoint(q.x, q.y, c.r, c.g, c.b, j + 1);
            old.Request();
            TheDoc->Announce(DocChange::PointBox, j + 1);
            TheDoc->Announce(DocChange::SegmentBand, j);
            TheDoc->Announce(DocChange::SegmentBand, j + 1);
            OutlineRefined() = 1;
        }
    }
    SetCapture();
}

void CImagePane::OnLButtonDblClk(CPoint client) {
    if (!Editable()) return;
    CTavrelDoc& doc = *TheDoc;
    const CPoint q = ImagePointOf(client);
    // Near a segment the press before has already inserted where it could.
    if (FindSegmentNear(q.x, q.y) == -1 && !OutlineRefined()) {
        const int n = PointCount();
        // The closing segment is about to be replaced by two.
        PendingRepaint closing;
        if (n >= 3) closing.Note([&](CImagePane& p) { return p.SegmentRepaintRegion(n - 1, 2 * doc.SegmentRepaintWidth); });
        const RgbBytes c = doc.PointBaseColor;
        const int m = doc.AddPoint(q.x, q.y, c.r, c.g, c.b);
        TheDoc->Announce(DocChange::PointBox, m - 1);
        closing.Request();
        if (m >= 2) {
            TheDoc->Announce(DocChange::SegmentBand, m - 2);
            TheDoc->Announce(DocChange::SegmentBand, m - 1);
        }
    }
    DoubleClicked() = 1;
}

void CImagePane::OnLButtonUp() {
    ReleaseCapture();
    DoubleClicked() = 0;
}

void CImagePane::OnMouseMove(CPoint client) {
    if (!KeyboardMove) DragSelectedPoint(client);
}

void CImagePane::DragSelectedPoint(CPoint client) {
    if (GetCapture() != this || !Editable()) return;
    CTavrelDoc& doc = *TheDoc;
    const int s = doc.SelectedPoint;
    if (s < 0 || s >= PointCount()) return;
    // The point's mark and its segments, at the old place and at the new one.
    PendingRepaint repaint;
    repaint.Note([s](CImagePane& p) { return p.PointBoxRegion(s) + p.SegmentLinesAt(s); });
    const CPoint to = ImagePointOf(client);
    doc.MovePoint(s, to.x, to.y);
    repaint.Note([s](CImagePane& p) { return p.PointBoxRegion(s) + p.SegmentLinesAt(s); });
    repaint.Request();
}

bool CImagePane::OnKeyDown(int key) {
    if (!TheDoc || !IsArrowKey(key)) return false;
    CTavrelDoc& doc = *TheDoc;
    const int s = doc.SelectedPoint;
    if (s < 0 || s >= PointCount()) return false;
    if (!Editable()) return true;
    if (FitToWindow) {
        if (MessageBox(QString::fromUtf8(kMsgArrowKeysNeedActualSize), MsgButtons::YesNo) == IDYES) OnActualSize();
        return true;
    }
    const CPoint c = ClientPointOf(doc.Points[size_t(s)]);
    KeyboardMove = 1;
    if (GetCapture() != this) OnLButtonDown(c);
    CPoint to = c;
    switch (key) {
    case Qt::Key_Up: --to.y; break;
    case Qt::Key_Down: ++to.y; break;
    case Qt::Key_Right: ++to.x; break;
    default: --to.x; break;
    }
    DragSelectedPoint(to);
    return true;
}

void CImagePane::OnKeyUp(int key) {
    if (!TheDoc || TheDoc->SelectedPoint == -1 || GetCapture() != this || !IsArrowKey(key)) return;
    OnLButtonUp();
    KeyboardMove = 0;
}

namespace {

// The selected point's box and the bands of its two segments, noted in every pane
// before the point is deleted or moved; all of each pane when it is the only point.
// The selected point, or -1 when nothing may be edited.
int NoteSelectedPoint(PendingRepaint& old, bool& whole) {
    if (!Editable()) return -1;
    const CTavrelDoc& doc = *TheDoc;
    const int s = doc.SelectedPoint;
    const int n = PointCount();
    if (s < 0 || s >= n) return -1;
    whole = n == 1;
    const int w = 2 * doc.SegmentRepaintWidth;
    old.Note([&](CImagePane& p) {
        QRegion r = p.PointBoxRegion(s);
        if (n >= 2) r += p.SegmentRepaintRegion(SegmentBefore(s, n), w) + p.SegmentRepaintRegion(s, w);
        return r;
    });
    return s;
}

void RequestNoted(const PendingRepaint& old, bool whole) {
    if (whole)
        TheDoc->Announce(DocChange::WholeImage);
    else
        old.Request();
}

}  // namespace

void CImagePane::OnDeletePoint() {
    PendingRepaint old;
    bool whole = false;
    const int s = NoteSelectedPoint(old, whole);
    if (s < 0) return;
    const int m = TheDoc->DeletePoint(s);
    RequestNoted(old, whole);
    // The segment that now joins the deleted point's neighbours.
    if (m >= 1) TheDoc->Announce(DocChange::SegmentBand, s > 0 ? s - 1 : m - 1);
}

void CImagePane::OnSnapToNearestPoint() {
    PendingRepaint old;
    bool whole = false;
    const int s = NoteSelectedPoint(old, whole);
    if (s < 0) return;
    CTavrelDoc& doc = *TheDoc;
    const int n = PointCount();
    RequestNoted(old, whole);
    const CPoint to = doc.Points[size_t(doc.FindNearestOtherPoint(s))];
    doc.MovePoint(s, to.x, to.y);
    TheDoc->Announce(DocChange::PointBox, s);
    if (n >= 2) {
        TheDoc->Announce(DocChange::SegmentBand, SegmentBefore(s, n));
        TheDoc->Announce(DocChange::SegmentBand, s);
    }
}
