// The outline: the document's one list of points with their display colours and the
// selected point, the band around a segment that the panes hit-test and repaint, and
// the commands that recolour, copy or delete points and set the line-click
// sensitivity.
#include <algorithm>

#include "document/DocumentDialogs.h"
#include "document/OutlineGeometry.h"
#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"
#include "resources/CommandIds.h"

namespace {

// True only for an index inside Points. Methods that take an index use it to ignore negative or
// past-the-end values without announcing anything.
bool NamesPoint(const CTavrelDoc& doc, int32_t index) {
    return index >= 0 && size_t(index) < doc.Points.size();
}

int32_t Count(const CTavrelDoc& doc) { return static_cast<int32_t>(doc.Points.size()); }

}  // namespace

int32_t CTavrelDoc::AddPoint(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
    return InsertPoint(x, y, r, g, b, Count(*this));
}

// The four vectors are parallel: entry k of PointR, PointG and PointB colours Points[k]. Every
// insert, erase and clear touches all four at the same index.
int32_t CTavrelDoc::InsertPoint(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, int32_t index) {
    // Out-of-range indices go to the nearest end. With 4 points, -3 inserts at 0 and 99 appends at
    // 4, which is how AddPoint appends.
    index = std::clamp(index, 0, Count(*this));
    Points.insert(Points.begin() + index, CPoint{x, y});
    PointR.insert(PointR.begin() + index, r);
    PointG.insert(PointG.begin() + index, g);
    PointB.insert(PointB.begin() + index, b);
    // The new point becomes the selection. The return value is the count after insertion.
    SelectedPoint = index;
    // The number of points decides what the run, save and delete commands allow; the
    // toolbar shows it at once, not only when a menu opens.
    Announce(DocChange::CommandStates);
    return Count(*this);
}

int32_t CTavrelDoc::DeletePoint(int32_t index) {
    // A bad index changes nothing, announces nothing and returns the unchanged count.
    if (!NamesPoint(*this, index)) return Count(*this);
    Points.erase(Points.begin() + index);
    PointR.erase(PointR.begin() + index);
    PointG.erase(PointG.begin() + index);
    PointB.erase(PointB.begin() + index);
    // Keeps the selection on the same point. With the selection at 5, deleting 2 moves it to 4.
    // Deleting the selected point leaves nothing selected.
    if (SelectedPoint == index)
        SelectedPoint = -1;
    else if (SelectedPoint > index)
        --SelectedPoint;
    Announce(DocChange::CommandStates);
    return Count(*this);
}

void CTavrelDoc::MovePoint(int32_t index, int32_t x, int32_t y) {
    // Neither this nor SetPointColor announces; the caller repaints, as OnChangePointColor does
    // with PointBox.
    if (NamesPoint(*this, index)) Points[size_t(index)] = CPoint{x, y};
}

void CTavrelDoc::SetPointColor(int32_t index, uint8_t r, uint8_t g, uint8_t b) {
    if (!NamesPoint(*this, index)) return;
    PointR[size_t(index)] = r;
    PointG[size_t(index)] = g;
    PointB[size_t(index)] = b;
}

void CTavrelDoc::RemoveAllPoints() {
    Points.clear();
    PointR.clear();
    PointG.clear();
    PointB.clear();
    SelectedPoint = -1;
    Announce(DocChange::CommandStates);
}

void CTavrelDoc::BuildSegmentRegion(int32_t i, int32_t w, bool makeRegion) {
    // A bad i keeps the earlier band. With makeRegion false only SegmentBand changes, and
    // SegmentRegion stays from an earlier call.
    if (!NamesPoint(*this, i)) return;
    SegmentBand = BuildSegmentBand(Points, i, w);
    if (makeRegion) SegmentRegion = BandRegion(SegmentBand);
}

// The :: prefix reaches the free function of the same name rather than recursing into this member.
int32_t CTavrelDoc::FindNearestOtherPoint(int32_t i) const { return ::FindNearestOtherPoint(Points, i); }

double CTavrelDoc::LineSlope(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return ::LineSlope(x1, y1, x2, y2); }

double CTavrelDoc::PerpendicularSlope(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return ::PerpendicularSlope(x1, y1, x2, y2);
}

double CTavrelDoc::LineIntercept(double slope, int32_t x, int32_t y) { return ::LineIntercept(slope, x, y); }

// ---- commands ----

void CTavrelDoc::RegisterOutlineCommands() {
    CommandMap& m = commands_;
    // Deleting all points is offered only when there are points and the outline may be edited.
    m.On(ID_DELETE_ALL_POINTS, [this] { OnDeleteAllPoints(); },
         [this](CommandUi& ui) { ui.enabled = !Points.empty() && CanEditOutline(); });
    // "ポイントの保存" is registered with its handler by the point-set commands.
    const auto editable = [this](CommandUi& ui) { ui.enabled = CanEditOutline(); };
    m.On(ID_POINT_COLOR, [this] { OnPointColor(); }, editable);
    m.On(ID_LINE_COLOR, [this] { OnLineColor(); });
    // Every id in kChangePointColorIds runs the same handler, which acts on the selected point.
    for (int id : kChangePointColorIds) m.On(id, [this] { OnChangePointColor(); }, editable);
    m.On(ID_DUPLICATE_POINT, [this] { OnDuplicatePoint(); }, editable);
    m.On(ID_POINT_SENSITIVITY, [this] { OnPointSensitivity(); });
}

void CTavrelDoc::OnDeleteAllPoints() {
    // The handler repeats the enabling test, so a call that skips the update rule does nothing.
    if (!CanEditOutline()) return;
    RemoveAllPoints();
    // The centre and right panes show the plain photo again.
    if (RestoreWorkImage()) WorkImage->CopyToOver();
    Announce(DocChange::WholeImage);
    HasResult = 0;
    Announce(DocChange::OutlineCleared);
    Announce(DocChange::CommandStates);
}

void CTavrelDoc::OnPointColor() {
    if (!CanEditOutline()) return;
    const std::optional<RgbBytes> chosen =
        documentDialogs().ChooseColor(GetProfileColor("color", "point_base", 0xFFFFFF), nullptr);
    if (!chosen) return;
    WriteProfileColor("color", "point_base", *chosen);
    PointBaseColor = *chosen;
    // Every existing point takes the new base colour, so colours set on single points are lost.
    std::fill(PointR.begin(), PointR.end(), chosen->r);
    std::fill(PointG.begin(), PointG.end(), chosen->g);
    std::fill(PointB.begin(), PointB.end(), chosen->b);
    Announce(DocChange::WholeImage);
}

void CTavrelDoc::OnLineColor() {
    const std::optional<RgbBytes> chosen =
        documentDialogs().ChooseColor(GetProfileColor("color", "line_base", 0), nullptr);
    if (!chosen) return;
    WriteProfileColor("color", "line_base", *chosen);
    LineColor = *chosen;
    Announce(DocChange::PhotoPaneWhole);
}

void CTavrelDoc::OnChangePointColor() {
    // The index is taken before the dialog so the recheck below can tell whether the selection
    // moved.
    const int32_t s = SelectedPoint;
    if (!CanEditOutline() || !NamesPoint(*this, s)) return;
    const RgbBytes current{PointR[size_t(s)], PointG[size_t(s)], PointB[size_t(s)]};
    const std::optional<RgbBytes> chosen = documentDialogs().ChooseColor(current, nullptr);
    // The dialog lets events through: the outline may have changed meanwhile.
    if (!chosen || !CanEditOutline() || SelectedPoint != s || !NamesPoint(*this, s)) return;
    SetPointColor(s, chosen->r, chosen->g, chosen->b);
    // Only the recoloured point's box repaints.
    Announce(DocChange::PointBox, s);
}

void CTavrelDoc::OnDuplicatePoint() {
    const int32_t s = SelectedPoint;
    if (!CanEditOutline() || !NamesPoint(*this, s)) return;
    const CPoint p = Points[size_t(s)];
    // The copy goes in at s, before the original. With 2 selected, the copy sits at 2, the
    // original moves to 3, and the selection stays on 2, the copy.
    InsertPoint(p.x, p.y, PointR[size_t(s)], PointG[size_t(s)], PointB[size_t(s)], s);
}

void CTavrelDoc::OnPointSensitivity() {
    // The dialog starts from the current value, and the chosen one is stored in the profile.
    const std::optional<int32_t> chosen = documentDialogs().ChooseLimitDistance(LimitDistance);
    if (!chosen) return;
    LimitDistance = *chosen;
    WriteProfileInt("c_limit_distance", "c_limit_distance", LimitDistance);
}
