// Random triangles and quadrilaterals: a grid of points, each jittered inside its own
// grid cell by the effect generator seeded with 0, joined into quadrilaterals that
// are painted with their truncated mean colour, whole or split along one diagonal.
// The effects and their previews run the same kernels; a preview passes its region
// copy (rows from the top) and its own counts, and the grid follows the view's size.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace mosaic {

// Counts below 1 are taken as 1. Nothing at all (no pixel, no progress) when the cells
// would be more than the progress position can count: (C + 1)(R + 1) above INT32_MAX.
bool RandomCountsUsable(int32_t columns, int32_t rows);

// (C + 1) x (R + 1) quadrilaterals of a (C + 2) x (R + 2) point grid with cells
// W / C + 1 by H / R + 1, columns of cells left to right, each from its first row up;
// where two cells claim a pixel the later one wins, and a cell with no pixel in the
// view writes nothing. The progress receives one step per cell in all, in amounts
// gathered for about kProgressMilliseconds at a time (the first at once, before any
// work), so that large grids do not pump the messages once per cell.
void RandomRects(ConstImageView src, ImageView dst, int32_t columns, int32_t rows, RowProgress progress = {});

// The same quadrilaterals, each split along its diagonal from its bottom-right to its
// top-left point into triangle A (bottom-right, top-left, top-right), which wins
// inside the cell, and triangle B (bottom-left, bottom-right, top-left).
void RandomTriangles(ConstImageView src, ImageView dst, int32_t columns, int32_t rows, RowProgress progress = {});

inline constexpr int kProgressMilliseconds = 30;

// What the two kernels add to the progress in all: (C + 1)(R + 1), 0 when unusable.
int64_t RandomPolygonSteps(int32_t columns, int32_t rows);

}  // namespace mosaic
