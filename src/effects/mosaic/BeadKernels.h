// Beads and circles: cells of averaged colour on staggered grids of pitch 2r, the
// beads shaded like lit spheres, the circles flat discs over flat squares. The
// effects and their previews run the same kernels; a preview passes its region copy
// (rows from the top) and, for the circles, the grid of the region.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace mosaic {

// Beads no larger than this: the shapes of larger ones would take gigabytes.
inline constexpr int32_t kMostBeadRadius = 1 << 16;

// One staggered layer of beads of radius r on rows -r, r, 3r, ... (memory rows), each
// the mean of its inner disc plus light, less shade per pixel of distance from its
// centre, painted over a disc of radius r + squareness clipped to its square. A bead
// whose inner disc holds no pixel paints nothing. Each row of beads adds 2r to the
// progress. Nothing for a radius below 1 or above kMostBeadRadius.
void BeadsSingle(ConstImageView src, ImageView dst, int32_t radius, double light, double shade, int32_t squareness,
                 RowProgress progress = {});

// An unstaggered layer of plain beads of radius r on rows 0, 2r, ... from column r / 2,
// then the single layer over it, both from src; every row of beads adds r.
void BeadsDouble(ConstImageView src, ImageView dst, int32_t radius, double light, double shade, int32_t squareness,
                 RowProgress progress = {});

// Where the circle mosaic lays its cells: the picture's grid (squares from row -R,
// discs from row 0) or a preview region's (squares from row 0, discs from row R).
enum class CircleGrid { Picture, Region };

// Squares of side 2R + 1, then discs of radius R + squareness clipped to them, both on
// staggered grids of pitch 2R, each the truncated mean of that disc. A cell without
// pixels writes nothing. Every band of cells adds 2R. Nothing for a radius below 1 or
// above kMostBeadRadius.
void Circles(ConstImageView src, ImageView dst, int32_t radius, int32_t squareness,
             CircleGrid grid = CircleGrid::Picture, RowProgress progress = {});

// The progress totals of the three effects on a picture `height` rows high.
int64_t BeadsSingleSteps(int64_t height, int32_t radius);
int64_t BeadsDoubleSteps(int64_t height, int32_t radius);
int64_t CirclesSteps(int64_t height, int32_t radius);

}  // namespace mosaic
