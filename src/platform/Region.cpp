/*
 * Builds and combines regions stored as rows of horizontal spans. spans_ holds every row's spans
 * end to end, and rowStart_ holds the index of each row's first span from box_.top, plus one
 * closing entry. Each builder pushes a leading 0, calls AppendRow once per row in ascending row
 * order, then calls Finish. Finish trims empty rows at both ends and sets box_ from the spans.
 * FromPolygon fills scanlines from edge crossings, Combine applies a set operation row by row, and
 * BuildOutlineRegion flips the points vertically before filling.
 */
#include "platform/Region.h"

#include <algorithm>
#include <limits>

namespace {

// One polygon edge oriented downwards (a.y < b.y), counting for the rows
// yStart <= y < yEnd of the clip.
struct Edge {
    CPoint a;
    CPoint b;
    // The rows this edge counts for, already limited to the clip's top and bottom, kept in 64
    // bits.
    int64_t yStart = 0;
    int64_t yEnd = 0;
};

// For example, height INT_MAX and y = -2 flip to INT_MAX + 1, which clamps to INT_MAX.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

Region Region::FromPolygon(std::span<const CPoint> vertices, const CRect& clip) {
    Region region;
    const size_t n = vertices.size();
    // Fewer than three vertices, or an empty clip, give the empty region.
    if (n < 3 || clip.IsRectEmpty()) return region;

    std::vector<Edge> edges;
    edges.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        CPoint a = vertices[i];
        // The modulo closes the polygon with an edge from the last vertex back to the first.
        CPoint b = vertices[(i + 1) % n];
        // A horizontal edge crosses no row, so it adds no crossing.
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        // Rows are half-open at the lower vertex. For example, an edge from y 2 to y 10 with clip
        // rows 5 to 8 counts for rows 5, 6 and 7.
        Edge e{a, b, std::max<int64_t>(a.y, clip.top), std::min<int64_t>(b.y, clip.bottom)};
        if (e.yStart < e.yEnd) edges.push_back(e);
    }
    if (edges.empty()) return region;
    // Sorting by first row lets the `next` index admit edges in order as the rows reach them.
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.yStart < r.yStart; });

    const int64_t rowLo = edges.front().yStart;
    int64_t rowHi = 0;
    for (const Edge& e : edges) rowHi = std::max(rowHi, e.yEnd);

    // The rows walk the edges that count for them (joining as the rows reach them,
    // leaving after their last row) rather than every edge of the polygon.
    std::vector<const Edge*> active;
    std::vector<int64_t> crossings;
    std::vector<RegionSpan> row;
    size_t next = 0;
    region.rowStart_.push_back(0);
    for (int64_t y = rowLo; y < rowHi; ++y) {
        std::erase_if(active, [y](const Edge* e) { return e->yEnd <= y; });
        while (next < edges.size() && edges[next].yStart == y) active.push_back(&edges[next++]);

        crossings.clear();
        for (const Edge* e : active) crossings.push_back(polygon_rows::CrossingColumn(e->a, e->b, y));
        row.clear();
        polygon_rows::PairCrossings(crossings.data(), crossings.size(), [&](int64_t left, int64_t right) {
            const int64_t l = std::clamp<int64_t>(left, clip.left, clip.right);
            const int64_t r = std::clamp<int64_t>(right, clip.left, clip.right);
            if (l < r) row.push_back({static_cast<int32_t>(l), static_cast<int32_t>(r)});
        });
        // Empty rows are appended too, so rowStart_ keeps one entry per row; Finish trims the
        // empty rows at either end.
        region.AppendRow(row);
    }
    region.Finish(static_cast<int32_t>(rowLo));
    return region;
}

OutlineRegion BuildOutlineRegion(std::span<const CPoint> points, int32_t height, const CRect& clip) {
    OutlineRegion out;
    if (points.size() < 3) return out;
    std::vector<CPoint> flipped;
    flipped.reserve(points.size());
    // Row y counted from the bottom becomes height - y - 1, so with height 100, y 0 becomes row
    // 99.
    for (const CPoint& p : points) flipped.push_back({p.x, Saturate(int64_t{height} - p.y - 1)});
    // The box comes from the flipped points before clipping. Its right and bottom are the greatest
    // x and y among the points.
    out.box = CRect(flipped[0].x, flipped[0].y, flipped[0].x, flipped[0].y);
    for (const CPoint& p : flipped) {
        out.box.left = std::min(out.box.left, p.x);
        out.box.right = std::max(out.box.right, p.x);
        out.box.top = std::min(out.box.top, p.y);
        out.box.bottom = std::max(out.box.bottom, p.y);
    }
    out.region = Region::FromPolygon(flipped, clip);
    return out;
}

OutlineRegion BuildOutlineRegionOnRows(std::span<const CPoint> points, int32_t height) {
    // Spans cost the same whatever their length; only the rows bound the memory.
    return BuildOutlineRegion(
        points, height,
        CRect(std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max(), std::max(height, 0)));
}

Region Region::FromRect(const CRect& rect) {
    Region region;
    if (rect.IsRectEmpty()) return region;
    region.rowStart_.push_back(0);
    const RegionSpan span{rect.left, rect.right};
    // Every row gets the same single span, and Finish then sets the box to the rectangle itself.
    for (int64_t y = rect.top; y < rect.bottom; ++y) region.AppendRow({&span, 1});
    region.Finish(rect.top);
    return region;
}

Region Region::Combine(const Region& a, const Region& b, RegionOp op) {
    Region region;
    // Rows run over both operands' row ranges together, so an operand that is empty on a row just
    // contributes no spans there.
    if (a.IsEmpty() && b.IsEmpty()) return region;
    int64_t top = 0;
    int64_t bottom = 0;
    if (a.IsEmpty()) {
        top = b.Top();
        bottom = b.Bottom();
    } else if (b.IsEmpty()) {
        top = a.Top();
        bottom = a.Bottom();
    } else {
        top = std::min(a.Top(), b.Top());
        bottom = std::max(a.Bottom(), b.Bottom());
    }
    const auto keep = [op](bool inA, bool inB) {
        switch (op) {
            case RegionOp::Union: return inA || inB;
            case RegionOp::Intersect: return inA && inB;
            case RegionOp::Difference: return inA && !inB;
            case RegionOp::Xor: return inA != inB;
        }
        return false;
    };

    std::vector<int32_t> cuts;
    std::vector<RegionSpan> row;
    region.rowStart_.push_back(0);
    for (int64_t y = top; y < bottom; ++y) {
        const auto sa = a.RowSpans(static_cast<int32_t>(y));
        const auto sb = b.RowSpans(static_cast<int32_t>(y));
        cuts.clear();
        // The cuts are every span end of both operands on this row, sorted and without duplicates.
        for (const RegionSpan& s : sa) cuts.insert(cuts.end(), {s.left, s.right});
        for (const RegionSpan& s : sb) cuts.insert(cuts.end(), {s.left, s.right});
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        // Between two successive cuts membership in each operand is constant.
        row.clear();
        size_t ia = 0;
        size_t ib = 0;
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            // For example, a = [2,5) and b = [4,8) give cuts 2, 4, 5 and 8. The pieces are [2,4)
            // in a only, [4,5) in both and [5,8) in b only. Xor keeps [2,4) and [5,8). Union keeps
            // all three, which AppendRow merges into [2,8).
            const int32_t x = cuts[k];
            while (ia < sa.size() && sa[ia].right <= x) ++ia;
            while (ib < sb.size() && sb[ib].right <= x) ++ib;
            const bool inA = ia < sa.size() && sa[ia].left <= x;
            const bool inB = ib < sb.size() && sb[ib].left <= x;
            if (keep(inA, inB)) row.push_back({x, cuts[k + 1]});
        }
        region.AppendRow(row);
    }
    region.Finish(static_cast<int32_t>(top));
    return region;
}

void Region::AppendRow(std::span<const RegionSpan> row) {
    const size_t rowBegin = spans_.size();
    for (const RegionSpan& s : row) {
        // A span that touches or overlaps the last span of the same row is merged into it, so
        // [2,4) followed by [4,5) becomes [2,5). Spans are expected in ascending order of left.
        if (spans_.size() > rowBegin && spans_.back().right >= s.left) {
            spans_.back().right = std::max(spans_.back().right, s.right);
        } else {
            spans_.push_back(s);
        }
    }
    rowStart_.push_back(spans_.size());
}

void Region::Finish(int32_t firstRow) {
    const size_t rows = rowStart_.size() - 1;
    size_t first = 0;
    while (first < rows && rowStart_[first + 1] == rowStart_[first]) ++first;
    size_t last = rows;
    while (last > first && rowStart_[last - 1] == rowStart_[last]) --last;
    if (first == last) {
        *this = Region();
        return;
    }
    // The tail is erased first so that `first` still indexes the right entries. spans_ stays as it
    // is because the trimmed rows hold no spans.
    rowStart_.erase(rowStart_.begin() + static_cast<std::ptrdiff_t>(last) + 1, rowStart_.end());
    rowStart_.erase(rowStart_.begin(), rowStart_.begin() + static_cast<std::ptrdiff_t>(first));

    int32_t left = std::numeric_limits<int32_t>::max();
    int32_t right = std::numeric_limits<int32_t>::min();
    for (const RegionSpan& s : spans_) {
        left = std::min(left, s.left);
        right = std::max(right, s.right);
    }
    // For example, firstRow 10 with two empty leading rows gives top 12, and bottom is top plus
    // the number of kept rows.
    const int32_t top = firstRow + static_cast<int32_t>(first);
    box_ = CRect(left, top, right, top + static_cast<int32_t>(last - first));
}

std::span<const RegionSpan> Region::RowSpans(int32_t y) const {
    if (y < box_.top || y >= box_.bottom) return {};
    // For example, box top 10 and y 12 give r 2, whose spans lie from rowStart_[2] up to
    // rowStart_[3].
    const size_t r = static_cast<size_t>(int64_t{y} - box_.top);
    return std::span<const RegionSpan>(spans_.data() + rowStart_[r], rowStart_[r + 1] - rowStart_[r]);
}

bool Region::PtInRegion(int32_t x, int32_t y) const {
    const auto row = RowSpans(y);
    // The first span whose right end lies beyond x is the only one that can hold it.
    const auto it = std::upper_bound(row.begin(), row.end(), x,
                                     [](int32_t v, const RegionSpan& s) { return v < s.right; });
    return it != row.end() && it->left <= x;
}

int64_t Region::Area() const {
    int64_t area = 0;
    // The widths are summed in 64 bits, since a full-width span alone can exceed the int range.
    for (const RegionSpan& s : spans_) area += int64_t{s.right} - s.left;
    return area;
}
