// The sprays with motion: every pixel takes the picture's pixel a random distance
// away, and the largest distance grows across the picture in one direction, or
// outward from a centre.
//
// src is the picture (the members' base), dst the buffer written (the current). r is
// the row counted from the picture's bottom (the buffer row of an image). Each pixel,
// rows from r = 0 and columns from 0, makes one draw P = rand() % a - a / 2, also when
// it is not written; a below 1 counts as 1, which moves nothing. A pixel whose
// candidates all lie outside keeps what dst holds. progress steps once per row.
#pragma once

#include "image/ImageView.h"

namespace spray {

// Shift s along one axis, source x + s then x - s (or r + s then r - s):
// s = trunc(P x / W).
void SprayMoveLeftToRight(ConstImageView src, ImageView dst, int a, RowProgress progress = {});
// s = trunc(P (W - x) / W).
void SprayMoveRightToLeft(ConstImageView src, ImageView dst, int a, RowProgress progress = {});
// Rows: s = trunc(P (H - r) / H).
void SprayMoveTopToBottom(ConstImageView src, ImageView dst, int a, RowProgress progress = {});
// Rows: s = trunc(P r / H).
void SprayMoveBottomToTop(ConstImageView src, ImageView dst, int a, RowProgress progress = {});
// The shift runs along the line to the centre (cx, cy), anywhere, its larger
// component P d / M, d the pixel's distance from the centre and M that of the farthest
// picture corner (0, 0), (W, 0), (0, H), (W, H); the centre pixel is not written.
void SprayMoveFromPoint(ConstImageView src, ImageView dst, int a, int cx, int cy, RowProgress progress = {});
// The centre (W / 2, H / 2), with M = trunc(sqrt((H / 2)² + (W / 2)²)).
void SprayMoveFromCenter(ConstImageView src, ImageView dst, int a, RowProgress progress = {});

}  // namespace spray
