// Regular polygon mosaics: equilateral triangles, diamonds of two triangles and
// hexagons, all cut from one triangle lattice (Lattice.h), each cell painted with the
// truncated mean of the pixels it holds. The effects and their previews run the same
// kernel; a preview passes its region copy (rows from the top), so its lattice hangs
// from the region's top-left corner.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace mosaic {

enum class PolygonShape { Triangles = 0, Diamonds = 1, Hexagons = 2 };

// Whether a side gives a lattice on a width x height picture: a side below 2 has rows
// 0 apart and would never reach the top; a side whose lattice would not fit in 32-bit
// coordinates or in memory is refused too.
bool PolygonSideUsable(int64_t side, int64_t width, int64_t height);

// The lattice rows the effect processes (each adds RowHeight(side) to the progress),
// 0 when the side is not usable.
int64_t PolygonRows(int64_t width, int64_t height, int32_t side);
int64_t PolygonSteps(int64_t width, int64_t height, int32_t side);

// Paints every cell of `shape` that holds a pixel with the mean of src over it; pixels
// of no cell keep what dst held. Nothing for a side that is not usable.
void PolygonMosaic(ConstImageView src, ImageView dst, PolygonShape shape, int32_t side, RowProgress progress = {});

}  // namespace mosaic
