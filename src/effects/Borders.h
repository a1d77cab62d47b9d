// Where a neighbourhood filter reads when its window leaves the image, one function
// per rule. Each takes an index along one axis and that axis's length n >= 1 and
// never returns an index outside 0..n-1, also on images smaller than the window.
#pragma once

#include <cstdint>

namespace border {

inline constexpr bool Inside(int32_t i, int32_t n) { return static_cast<uint32_t>(i) < static_cast<uint32_t>(n); }

inline constexpr int32_t Clamp(int32_t i, int32_t n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }

// Reflection about the edge pixel, which is not repeated (the convolution rule):
// -k reads k and n - 1 + k reads n - 1 - k. An index that the first reflection still
// leaves outside is reflected again, so the pattern repeats with period 2 (n - 1);
// a single row or column (n = 1) reads itself.
inline constexpr int32_t Mirror(int32_t i, int32_t n) {
    if (Inside(i, n)) return i;
    if (n <= 1) return 0;
    const int64_t period = 2 * static_cast<int64_t>(n - 1);
    int64_t folded = static_cast<int64_t>(i) % period;
    if (folded < 0) folded += period;
    return static_cast<int32_t>(folded < n ? folded : period - folded);
}

// Reflection through the centre pixel (the oil painting's rule, each axis on its
// own): the window cell at centre + d reads centre - d when centre + d is outside.
// When both are outside (a window wider than the image) it reads the edge pixel on
// the side of centre + d.
inline constexpr int32_t ThroughCentre(int32_t centre, int32_t d, int32_t n) {
    if (Inside(centre + d, n)) return centre + d;
    if (Inside(centre - d, n)) return centre - d;
    return Clamp(centre + d, n);
}

struct Cell {
    int32_t x;
    int32_t y;
    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// The four-candidate rule: for a pixel (x, y) and a displacement (dx, dy) the source
// is the first of four mirrored positions that lies inside the picture, each axis
// mirrored on its own. The families differ only in the order they try them, given
// as the signs of dx and dy for each try.
struct CandidateOrder {
    int8_t sx[4];
    int8_t sy[4];
};
// (x + dx, y + dy), (x + dx, y - dy), (x - dx, y + dy), (x - dx, y - dy): the sprays,
// sand pictures, sheens and glass.
inline constexpr CandidateOrder kDxFirst{{1, 1, -1, -1}, {1, -1, 1, -1}};
// (x + dx, y + dy), (x - dx, y - dy), (x - dx, y + dy), (x + dx, y - dy): the rank
// filter, through the centre first.
inline constexpr CandidateOrder kThroughCentreFirst{{1, -1, -1, 1}, {1, -1, 1, -1}};

// The first candidate inside a w x h picture, in `order`; false when none is.
inline constexpr bool FourCandidates(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t w, int32_t h,
                                     const CandidateOrder& order, Cell& source) {
    for (int i = 0; i < 4; ++i) {
        const int64_t cx = int64_t(x) + int64_t(order.sx[i]) * dx;
        const int64_t cy = int64_t(y) + int64_t(order.sy[i]) * dy;
        if (cx >= 0 && cx < w && cy >= 0 && cy < h) {
            source = {int32_t(cx), int32_t(cy)};
            return true;
        }
    }
    return false;
}

// The rank filter's rule, both axes at once: the first inside of its four candidates;
// when none is inside, the wanted cell clamped to the image.
inline constexpr Cell ThroughCentre2D(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t w, int32_t h) {
    Cell c{};
    if (FourCandidates(x, y, dx, dy, w, h, kThroughCentreFirst, c)) return c;
    return {Clamp(x + dx, w), Clamp(y + dy, h)};
}

}  // namespace border
