// The pixels of a one-pixel outline segment, as the panes draw it: from a toward b,
// the end point itself excluded (so that at a vertex shared by two segments the pixel
// is drawn once), one pixel per step along the longer axis, the other coordinate
// rounded half up from the exact line. A zero-length segment has no pixels.
//
// Any part of a segment can be enumerated on its own: a pixel is a function of its
// step alone, so a repaint of part of a pane draws exactly the pixels that a paint of
// the whole pane draws there. Segments between far-apart points are clipped first and
// cost only their visible length.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Rect.h"

namespace line_pixels_detail {

inline int64_t FloorDiv(__int128 n, int64_t d) {  // d > 0
    __int128 q = n / d;
    if ((n % d != 0) && (n < 0)) --q;
    return static_cast<int64_t>(q);
}

}  // namespace line_pixels_detail

// Calls visit(x, y) for each pixel of the segment a -> b that lies inside clip, in
// order from a.
template <class Visit>
void ForEachLinePixel(CPoint a, CPoint b, const CRect& clip, Visit visit) {
    using line_pixels_detail::FloorDiv;
    if (clip.IsRectEmpty()) return;
    const int64_t dx = int64_t{b.x} - a.x;
    const int64_t dy = int64_t{b.y} - a.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t steps = xMajor ? std::abs(dx) : std::abs(dy);
    if (steps == 0) return;
    const int64_t major0 = xMajor ? a.x : a.y;
    const int64_t minor0 = xMajor ? a.y : a.x;
    const int64_t sign = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t dMinor = xMajor ? dy : dx;
    const int64_t majorLo = xMajor ? clip.left : clip.top;
    const int64_t majorHi = xMajor ? clip.right : clip.bottom;  // exclusive
    const int64_t minorLo = xMajor ? clip.top : clip.left;
    const int64_t minorHi = xMajor ? clip.bottom : clip.right;  // exclusive

    // Steps whose major coordinate lies in the clip.
    int64_t kLo = sign > 0 ? majorLo - major0 : major0 - (majorHi - 1);
    int64_t kHi = sign > 0 ? majorHi - 1 - major0 : major0 - majorLo;
    kLo = std::max<int64_t>(kLo, 0);
    kHi = std::min<int64_t>(kHi, steps - 1);
    if (kLo > kHi) return;
    // The minor coordinate is monotone in the step: narrow the steps to those near the
    // clip's minor range (an estimate with a margin; every pixel is tested exactly).
    if (dMinor != 0) {
        const double perMinor = double(steps) / double(dMinor);
        const double k1 = double(minorLo - 1 - minor0) * perMinor;
        const double k2 = double(minorHi + 1 - minor0) * perMinor;
        const double lo = std::floor(std::min(k1, k2)) - 2.0;
        const double hi = std::ceil(std::max(k1, k2)) + 2.0;
        if (lo > double(kLo)) kLo = static_cast<int64_t>(std::min(lo, double(kHi) + 1.0));
        if (hi < double(kHi)) kHi = static_cast<int64_t>(std::max(hi, double(kLo) - 1.0));
    } else if (minor0 < minorLo || minor0 >= minorHi) {
        return;
    }
    for (int64_t k = kLo; k <= kHi; ++k) {
        const int64_t major = major0 + sign * k;
        const int64_t minor = minor0 + FloorDiv(__int128(2) * k * dMinor + steps, 2 * steps);
        if (minor < minorLo || minor >= minorHi) continue;
        if (xMajor)
            visit(static_cast<int>(major), static_cast<int>(minor));
        else
            visit(static_cast<int>(minor), static_cast<int>(major));
    }
}
