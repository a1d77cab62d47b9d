// Cut glass and block glass: each pixel of dst is copied from a displaced pixel of
// src, the first inside of the candidates (x + dx, y + dy), (x + dx, y - dy),
// (x - dx, y + dy), (x - dx, y - dy); a pixel with none keeps what dst holds. y is the
// memory row. progress steps once per row.
#pragma once

#include "image/ImageView.h"

namespace spray {

// Rows shift by t = trunc(m sin y), columns by u = trunc(m sin x) (radians): row 0 and
// column 0 stay.
void CutGlassGrid(ConstImageView src, ImageView dst, int m, RowProgress progress = {});
void CutGlassHorizontal(ConstImageView src, ImageView dst, int m, RowProgress progress = {});
void CutGlassVertical(ConstImageView src, ImageView dst, int m, RowProgress progress = {});
// Two draws per pixel, the row's first: shifts grow through each block of a rows and
// columns and fall back to 0 on its last. a < 1 writes nothing.
void BlockGlass(ConstImageView src, ImageView dst, int a, RowProgress progress = {});

}  // namespace spray
