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

// The rank filter's rule, both axes at once: the cell (x + dx, y + dy), or when that
// is outside the first inside of (x - dx, y - dy), (x - dx, y + dy) and
// (x + dx, y - dy); when none is inside, the wanted cell clamped to the image.
inline constexpr Cell ThroughCentre2D(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t w, int32_t h) {
    const Cell tries[4] = {{x + dx, y + dy}, {x - dx, y - dy}, {x - dx, y + dy}, {x + dx, y - dy}};
    for (const Cell& c : tries)
        if (Inside(c.x, w) && Inside(c.y, h)) return c;
    return {Clamp(x + dx, w), Clamp(y + dy, h)};
}

}  // namespace border
