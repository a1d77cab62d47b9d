// The band around an outline segment and the nearest-point search.
//
// The band's cross-section through A is found by stepping one pixel at a time along
// the perpendicular (in x where it is steeper than 45°, in y otherwise) until a
// lattice point lies farther than w from A; the steps follow the perpendicular's
// equation in double precision and truncate toward zero, so the band's corners are
// the lattice points the outline editor has always used.
#include "document/OutlineGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Truncation toward zero of a value that may lie beyond any integer type.
int64_t Trunc(double v) {
    constexpr double kLimit = 4.0e18;
    if (!(v > -kLimit)) return v != v ? 0 : -static_cast<int64_t>(kLimit);
    if (!(v < kLimit)) return static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(v);
}

struct Point64 {
    int64_t x = 0;
    int64_t y = 0;
};

}  // namespace

double LineSlope(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 == x2 || y1 == y2) return 0.0;
    // The differences of two int32 are exact in double.
    return (double(y1) - double(y2)) / (double(x1) - double(x2));
}

double PerpendicularSlope(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const double slope = LineSlope(x1, y1, x2, y2);
    return slope == 0.0 ? 0.0 : -1.0 / slope;
}

double LineIntercept(double slope, int32_t x, int32_t y) { return double(y) - double(x) * slope; }

SegmentBandPoints BuildSegmentBand(std::span<const CPoint> points, int32_t i, int32_t w) {
    const int32_t n = static_cast<int32_t>(points.size());
    SegmentBandPoints band{};
    if (n == 0 || i < 0 || i >= n) return band;
    const int32_t j = i == n - 1 ? 0 : i + 1;
    const CPoint a = points[size_t(i)];
    const CPoint b = points[size_t(j)];
    const int64_t dx = int64_t{b.x} - a.x;
    const int64_t dy = int64_t{b.y} - a.y;
    const int64_t hw = std::clamp<int32_t>(w, 0, kMaxBandHalfWidth);

    const double p = PerpendicularSlope(b.x, b.y, a.x, a.y);
    const double g = LineIntercept(p, a.x, a.y);
    const auto outside = [&](int64_t x, int64_t y) {
        const int64_t ex = x - a.x;
        const int64_t ey = y - a.y;
        return ex * ex + ey * ey > hw * hw;
    };
    // The first lattice point outside the circle of radius w while stepping from A in
    // the direction of `step` (+1 or -1).
    const auto stepAlongX = [&](int64_t step) {
        for (int64_t x = a.x;; x += step) {
            const int64_t y = Trunc(p * double(x) + g);
            if (outside(x, y)) return Point64{x, y};
        }
    };
    const auto stepAlongY = [&](int64_t step) {
        for (int64_t y = a.y;; y += step) {
            const int64_t x = Trunc((double(y) - g) / p);
            if (outside(x, y)) return Point64{x, y};
        }
    };

    Point64 e1, e2;
    if (a.y == b.y) {
        e1 = {a.x, a.y + hw + 1};
        e2 = {a.x, a.y - hw - 1};
    } else if (a.x == b.x) {
        e1 = {a.x + hw + 1, a.y};
        e2 = {a.x - hw - 1, a.y};
    } else if (p > -1.0 && p < 1.0) {
        e1 = stepAlongX(1);
        e2 = stepAlongX(-1);
    } else {
        e1 = stepAlongY(1);
        e2 = stepAlongY(-1);
    }

    const auto at = [](int64_t x, int64_t y) { return CPoint{Saturate(x), Saturate(y)}; };
    band[0] = at(e2.x + dx, e2.y + dy);
    band[1] = b;
    band[2] = at(e1.x + dx, e1.y + dy);
    band[3] = at(e1.x, e1.y);
    band[4] = a;
    band[5] = at(e2.x, e2.y);
    return band;
}

Region BandRegion(const SegmentBandPoints& band) {
    CRect box(band[0].x, band[0].y, band[0].x, band[0].y);
    for (const CPoint& v : band) {
        box.left = std::min(box.left, v.x);
        box.top = std::min(box.top, v.y);
        box.right = std::max(box.right, v.x);
        box.bottom = std::max(box.bottom, v.y);
    }
    // The region never holds the largest column or row of its vertices, so the box
    // without them holds all of it.
    return Region::FromPolygon(band, box.Intersect(kBandRegionClip));
}

bool BandContains(const SegmentBandPoints& band, int32_t x, int32_t y) {
    // No region reaches the largest int32 column or row.
    if (x == std::numeric_limits<int32_t>::max() || y == std::numeric_limits<int32_t>::max()) return false;
    return Region::FromPolygon(band, CRect(x, y, x + 1, y + 1)).PtInRegion(x, y);
}

int32_t FindNearestOtherPoint(std::span<const CPoint> points, int32_t i) {
    const int32_t n = static_cast<int32_t>(points.size());
    if (i < 0 || i >= n) return i;
    // Beyond this distance along one axis the square alone reaches the cut-off; the
    // test also keeps the squares of far-apart points from overflowing.
    constexpr int64_t kReach = 3163;
    static_assert(kReach * kReach >= kNearestOtherCutOff && (kReach - 1) * (kReach - 1) < kNearestOtherCutOff);
    const CPoint me = points[size_t(i)];
    int64_t best = kNearestOtherCutOff;
    int32_t result = i;
    for (int32_t k = 0; k < n; ++k) {
        if (k == i) continue;
        const int64_t dx = int64_t{me.x} - points[size_t(k)].x;
        const int64_t dy = int64_t{me.y} - points[size_t(k)].y;
        if (dx >= kReach || dx <= -kReach || dy >= kReach || dy <= -kReach) continue;
        const int64_t d = dy * dy + dx * dx;
        if (d < best) {
            best = d;
            result = k;
        }
    }
    return result;
}
