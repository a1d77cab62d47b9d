// Cell membership for the polygon mosaics: which pixels a polygon of integer points
// holds, under the alternate (even-odd) fill rule, decided one row at a time by the
// program's one polygon rasteriser (platform/Region.h).
//
// Pixel (x, y) is inside when a ray from the point (x, y) to the right crosses the
// outline an odd number of times, an edge counting for the rows from its lower end up
// to but not including its upper end and a crossing counting when it lies strictly to
// the right of the point. On a row that makes the inside a set of runs
// [ceil(c0), ceil(c1) - 1], [ceil(c2), ceil(c3) - 1], ... over the sorted crossings.
// Two cells that share an edge compute the same crossing for it, so a pixel on the
// shared edge belongs to exactly one of them and no pixel falls between them: cells
// that tile the plane partition it.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/Rect.h"
#include "platform/Region.h"

namespace mosaic {

using Point = CPoint;

// The runs of row y inside the polygon, left to right, as inclusive column ranges
// (empty runs left out); `runs` is cleared first.
inline void PolygonRowRuns(std::span<const Point> polygon, int64_t y, std::vector<std::pair<int64_t, int64_t>>& runs) {
    runs.clear();
    ForEachPolygonRowRun(polygon, y, [&runs](int64_t left, int64_t right) { runs.push_back({left, right - 1}); });
}

// Whether pixel (x, y) is inside the polygon; the same rule as PolygonRowRuns.
inline bool InPolygon(std::span<const Point> polygon, int64_t x, int64_t y) { return PolygonHolds(polygon, x, y); }

}  // namespace mosaic
