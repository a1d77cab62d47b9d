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
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Rect.h"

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
