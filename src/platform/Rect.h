// Integer rectangles: left and top inclusive, right and bottom exclusive.
#pragma once

#include <algorithm>

struct CPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    // Width and height are right minus left and bottom minus top, so (2, 0, 5, 1) is 3 wide and 1
    // high. An inverted rectangle gives negative values.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    // A zero or negative width or height makes the rectangle empty, so inverted rectangles count
    // as empty too.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool PtInRect(CPoint p) const {
        // Right and bottom are exclusive: (0, 0, 4, 4) holds (3, 3) but not (4, 3).
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // Intersection; an empty result is normalised to (0, 0, 0, 0).
    constexpr CRect Intersect(const CRect& o) const {
        // For example, (0, 0, 4, 4) with (2, 2, 6, 6) gives (2, 2, 4, 4). With (5, 0, 8, 4), left
        // 5 passes right 4, so the result is empty and becomes (0, 0, 0, 0).
        CRect r(std::max(left, o.left), std::max(top, o.top),
                std::min(right, o.right), std::min(bottom, o.bottom));
        return r.IsRectEmpty() ? CRect() : r;
    }
    // All four edges move together, so width and height are unchanged.
    constexpr void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    friend bool operator==(const CRect&, const CRect&) = default;
};
