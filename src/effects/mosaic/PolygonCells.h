// Cell membership for the polygon mosaics: which pixels a polygon of integer points
// holds, under the alternate (even-odd) fill rule, decided one row at a time.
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

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace mosaic {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

namespace detail {

// ceil(n / d) for d > 0.
inline int64_t CeilDiv(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

}  // namespace detail

// The runs of row y inside the polygon, left to right, as inclusive column ranges
// (empty runs left out); `runs` is cleared first.
inline void PolygonRowRuns(std::span<const Point> polygon, int64_t y, std::vector<std::pair<int64_t, int64_t>>& runs) {
    runs.clear();
    const size_t n = polygon.size();
    if (n < 3) return;
    // Each crossing as the smallest column at or right of it: ceil of an exact ratio.
    int64_t local[16];
    std::vector<int64_t> more;
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        Point a = polygon[i], b = polygon[(i + 1) % n];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);  // the same crossing whichever way the edge runs
        if (y < a.y || y >= b.y) continue;
        const int64_t dy = int64_t(b.y) - a.y;
        const int64_t column = detail::CeilDiv(int64_t(a.x) * dy + (y - a.y) * (int64_t(b.x) - a.x), dy);
        if (count < 16)
            local[count] = column;
        else
            more.push_back(column);
        ++count;
    }
    if (count < 2) return;
    std::vector<int64_t> all;
    int64_t* c = local;
    if (count > 16) {
        all.assign(local, local + 16);
        all.insert(all.end(), more.begin(), more.end());
        c = all.data();
    }
    std::sort(c, c + count);
    for (size_t i = 0; i + 1 < count; i += 2)
        if (c[i] <= c[i + 1] - 1) runs.push_back({c[i], c[i + 1] - 1});
}

// Whether pixel (x, y) is inside the polygon; the same rule as PolygonRowRuns.
inline bool InPolygon(std::span<const Point> polygon, int64_t x, int64_t y) {
    const size_t n = polygon.size();
    if (n < 3) return false;
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        Point a = polygon[i], b = polygon[(i + 1) % n];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        if (y < a.y || y >= b.y) continue;
        const int64_t dy = int64_t(b.y) - a.y;
        // The crossing lies strictly right of x when its ceiling is above x.
        if (detail::CeilDiv(int64_t(a.x) * dy + (y - a.y) * (int64_t(b.x) - a.x), dy) > x) inside = !inside;
    }
    return inside;
}

}  // namespace mosaic
