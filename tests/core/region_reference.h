// A plain point-in-polygon test by the region rule, written from the rule alone
// (no spans, no stepping): the oracle for the region and for the hair engine tests.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Rect.h"

// Even-odd: (x, y) is inside when an odd number of edges cross row y (an edge
// counting for rows min(y0, y1) <= y < max(y0, y1)) at an exact x position <= x.
inline bool ReferenceInsidePolygon(const std::vector<CPoint>& poly, int32_t x, int32_t y) {
    const size_t n = poly.size();
    if (n < 3) return false;
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        CPoint a = poly[i];
        CPoint b = poly[(i + 1) % n];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        if (y < a.y || y >= b.y) continue;
        // crossing = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y) <= x, with b.y > a.y.
        const __int128 lhs = static_cast<__int128>(int64_t{y} - a.y) * (int64_t{b.x} - a.x);
        const __int128 rhs = static_cast<__int128>(int64_t{x} - a.x) * (int64_t{b.y} - a.y);
        if (lhs <= rhs) inside = !inside;
    }
    return inside;
}
