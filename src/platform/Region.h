// Polygon regions: the one stand-in for polygon regions everywhere in the program
// (segment bands of the outline editor, the hair simulation's region and cut-outs,
// the region tools, mosaic cells).
//
// The rule, used by every caller and by nothing else:
// - Filling is even-odd (alternate): where a polygon crosses itself, areas covered an
//   even number of times are outside.
// - A region holds integer lattice points (x, y) of its own coordinate space. An edge
//   from (x0, y0) to (x1, y1) with y0 < y1 counts for the rows y0 <= y < y1 (horizontal
//   edges count for none); on a row, successive exact crossings xl < xr bound a run of
//   held columns [ceil(xl), ceil(xr)). So the polygon of the rectangle (l, t, r, b)
//   holds exactly columns l..r-1 and rows t..b-1, a lattice point lies in at most one
//   of several polygons that share edges, and the region never reaches the largest
//   column or row of its vertices.
// - Crossings are exact (64- and 128-bit integer arithmetic on int32 vertices), so the
//   ceilings never depend on rounding.
//
// A region is stored as runs (spans) per row, so callers walk spans instead of testing
// every pixel. Building from a polygon takes a clip rectangle: only the rows and
// columns inside it are kept, which bounds the memory for polygons with far-away
// vertices (points are never clipped to the photo).
//
// This file is the program's one polygon rasteriser: a whole region is built row by
// row from the same crossings and the same pairing as the one-row walk below, which
// the mosaics' cells use (they ask one row of a small polygon at a time).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/Rect.h"

namespace polygon_rows {

// The smallest column at or right of the exact crossing of the edge a-b with row y,
// for a.y < b.y and a.y <= y < b.y: a.x + ceil((y - a.y)(b.x - a.x) / (b.y - a.y)).
// Within the int32 range the product fits 64 bits; farther edges take 128.
inline int64_t CrossingColumn(CPoint a, CPoint b, int64_t y) {
    const int64_t t = y - a.y;
    const int64_t dx = int64_t{b.x} - a.x;
    const int64_t dy = int64_t{b.y} - a.y;
    constexpr int64_t kNarrow = int64_t{1} << 31;
    if (dy <= kNarrow && dx <= kNarrow && dx >= -kNarrow) {
        const int64_t n = t * dx;
        // Division truncates toward zero: that is the ceiling for n < 0, and one below
        // it for n > 0 with a remainder.
        return a.x + n / dy + (n % dy > 0 ? 1 : 0);
    }
    const __int128 n = static_cast<__int128>(t) * dx;
    return a.x + static_cast<int64_t>(n / dy + (n % dy > 0 ? 1 : 0));
}

// The sorted crossing columns c0 <= c1 <= ... pair into runs [c0, c1), [c2, c3), ...;
// ceil is monotone, so sorting the columns pairs the crossings as sorting the exact
// values would. onRun(left, right) for each non-empty run, left to right; runs that
// touch are not merged.
template <class OnRun>
void PairCrossings(int64_t* columns, size_t count, OnRun&& onRun) {
    std::sort(columns, columns + count);
    for (size_t k = 0; k + 1 < count; k += 2)
        if (columns[k] < columns[k + 1]) onRun(columns[k], columns[k + 1]);
}

// Calls f(a, b) for each edge of the closed polygon that counts for row y, oriented so
// that a.y < b.y (horizontal edges count for no row).
template <class F>
void ForEachEdgeOnRow(std::span<const CPoint> polygon, int64_t y, F&& f) {
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        CPoint a = polygon[i];
        CPoint b = polygon[i + 1 == n ? 0 : i + 1];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        if (y < a.y || y >= b.y) continue;
        f(a, b);
    }
}

}  // namespace polygon_rows

// One row of the even-odd polygon, under the rule above: onRun(left, right) for each run
// of held columns [left, right) of row y, left to right. Fewer than 3 vertices hold
// nothing. The same runs as Region::FromPolygon's row, except that touching runs are
// not merged and nothing is clipped.
template <class OnRun>
void ForEachPolygonRowRun(std::span<const CPoint> polygon, int64_t y, OnRun&& onRun) {
    if (polygon.size() < 3) return;
    int64_t local[16];
    std::vector<int64_t> more;
    size_t count = 0;
    polygon_rows::ForEachEdgeOnRow(polygon, y, [&](CPoint a, CPoint b) {
        const int64_t c = polygon_rows::CrossingColumn(a, b, y);
        if (count < 16) {
            local[count] = c;
        } else {
            if (count == 16) more.assign(local, local + 16);
            more.push_back(c);
        }
        ++count;
    });
    polygon_rows::PairCrossings(count <= 16 ? local : more.data(), count, onRun);
}

// Whether the polygon holds the point (x, y): an odd number of the row's crossings lie
// strictly right of x (their column is above x). The rule of ForEachPolygonRowRun.
inline bool PolygonHolds(std::span<const CPoint> polygon, int64_t x, int64_t y) {
    if (polygon.size() < 3) return false;
    bool inside = false;
    polygon_rows::ForEachEdgeOnRow(polygon, y, [&](CPoint a, CPoint b) {
        if (polygon_rows::CrossingColumn(a, b, y) > x) inside = !inside;
    });
    return inside;
}

// One row's run of held columns: left <= x < right, never empty.
struct RegionSpan {
    int32_t left = 0;
    int32_t right = 0;
    friend bool operator==(const RegionSpan&, const RegionSpan&) = default;
};

enum class RegionOp { Union, Intersect, Difference, Xor };

class Region {
public:
    // The empty region.
    Region() = default;

    // The even-odd polygon region of the vertices in order (closed: the last vertex
    // joins the first), keeping only the points inside clip. Fewer than 3 vertices, or
    // vertices that enclose no lattice point, give the empty region.
    static Region FromPolygon(std::span<const CPoint> vertices, const CRect& clip);
    // The rectangle's points: columns left..right-1, rows top..bottom-1.
    static Region FromRect(const CRect& rect);
    // Union, intersection, difference (a without b) or exclusive or, as spans.
    static Region Combine(const Region& a, const Region& b, RegionOp op);

    bool IsEmpty() const { return spans_.empty(); }
    // Smallest rectangle holding every point (right and bottom exclusive); (0, 0, 0, 0)
    // for the empty region.
    CRect GetBox() const { return box_; }
    // First row holding points and one past the last (Top() == Bottom() when empty).
    int32_t Top() const { return box_.top; }
    int32_t Bottom() const { return box_.bottom; }
    // The row's spans, left to right, separated by at least one column; empty for a
    // row outside the region.
    std::span<const RegionSpan> RowSpans(int32_t y) const;
    bool PtInRegion(int32_t x, int32_t y) const;
    // Number of points held, in 64 bits.
    int64_t Area() const;

    friend bool operator==(const Region&, const Region&) = default;

private:
    // Appends one row's spans (sorted, possibly touching) and merges touching runs.
    void AppendRow(std::span<const RegionSpan> row);
    // Drops empty rows at both ends and computes the box.
    void Finish(int32_t firstRow);

    CRect box_;
    // rowStart_[r] .. rowStart_[r + 1] index the spans of row box_.top + r.
    std::vector<size_t> rowStart_;
    std::vector<RegionSpan> spans_;
};

// An outline's region and box in buffer coordinates.
struct OutlineRegion {
    Region region;
    // (smallest x, smallest buffer row, largest x, largest buffer row) of the flipped
    // points: the largest column and row lie outside it, as they lie outside the
    // region, so it is used half-open. (0, 0, 0, 0) for fewer than 3 points.
    CRect box;
};

// The outline (points in picture coordinates, y from the top row, in list order) as
// an even-odd region: each point flipped to buffer row height - y - 1 (saturating at
// the int32 range for points billions of pixels away), the polygon closed from the last
// point to the first and kept only inside clip (the image's rectangle, so nothing
// outside it is ever touched). The box is not clipped.
OutlineRegion BuildOutlineRegion(std::span<const CPoint> points, int32_t height, const CRect& clip);

// The same outline kept on the picture's rows 0 .. height - 1 but at every column, for
// callers that ask it at points beside the picture: the region tools' tile grid points
// of shifted rows may lie left of it while their tiles still reach into it, and such a
// point is inside exactly when the outline holds it. Those callers keep the pixels they
// change inside the picture themselves.
OutlineRegion BuildOutlineRegionOnRows(std::span<const CPoint> points, int32_t height);
