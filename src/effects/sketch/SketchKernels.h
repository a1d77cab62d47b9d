// The kernels the sketch and contour effects look for edges with.
//
// A directional edge kernel is a line of taps through the centre of a square kernel:
// +1 on the side facing the chosen direction, -1 on the other side, so the sum at a
// pixel is positive where the side facing that direction is brighter. The directions
// are the buttons of a 3 x 3 grid, numbered row by row from the top left:
//   0 up-left   1 up    2 up-right
//   3 left      4 (centre: no direction)   5 right
//   6 down-left 7 down  8 down-right
// The sensitivity s (1..5) sets the size 2s + 1, the strength v (1..s) the number of
// taps on each side; the v taps kept are the outermost ones, at distances s - v + 1 .. s
// from the centre. Any other input gives no kernel, and the caller convolves nothing.
#pragma once

#include <optional>

#include "effects/filters/LinearFilters.h"

namespace sketch {

// Which way the rows of the pixels the kernel is laid over run. The image buffers
// hold their rows bottom-up (stored row 0 weighs the line below the pixel on screen);
// the dialogs' previews hold theirs top-down and need the kernel's rows reversed to
// weigh the same pixels on screen.
enum class RowOrder { BottomUp, TopDown };

inline constexpr int kNoDirection = -1;
inline constexpr int kCentreDirection = 4;

// The kernel for (direction, sensitivity, strength), divisor 1, or nothing when the
// three are outside the rule above.
std::optional<filters::Kernel> BuildDirectionalEdgeKernel(int direction, int sensitivity, int strength,
                                                          RowOrder rows = RowOrder::BottomUp);

// The 11 x 11 cone the ink effects smooth the over layer with: each cell the nearest
// integer to 8 minus its distance from the centre, divisor 472 (the cells' sum). It
// is symmetric, so it serves both row orders.
const filters::Kernel& ConeSmoothingKernel();

}  // namespace sketch
