// Mirrors, checkerboard half mirrors and turns of a picture. Each destination pixel
// takes one source pixel; rows are counted from the picture's bottom (RowFromBottom),
// so the checkerboard's kept square is always the bottom-left pixel. Only the colour
// bytes of a row are written, never its padding. progress steps once per destination
// row.
//
// The same-size kernels need dst of src's size, the quarter turns dst of QuarterTurnSize;
// with any other destination they write nothing. src and dst must not overlap.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace geometry {

struct Size {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Source (W - 1 - x, r).
void FlipHorizontal(ConstImageView src, ImageView dst, RowProgress progress = {});
// Source (x, H - 1 - r).
void FlipVertical(ConstImageView src, ImageView dst, RowProgress progress = {});
// Source (W - 1 - x, H - 1 - r); the half turn is the same picture.
void FlipBoth(ConstImageView src, ImageView dst, RowProgress progress = {});
void Rotate180(ConstImageView src, ImageView dst, RowProgress progress = {});

// Pixels with x + r even keep their own value, the others take the mirrored one.
void FlipHalfHorizontal(ConstImageView src, ImageView dst, RowProgress progress = {});
void FlipHalfVertical(ConstImageView src, ImageView dst, RowProgress progress = {});
void FlipHalfBoth(ConstImageView src, ImageView dst, RowProgress progress = {});

// The size after a quarter turn: width and height exchanged.
Size QuarterTurnSize(int32_t width, int32_t height);
// New pixel (x', r') from source column W - 1 - r', row x'.
void Rotate90Clockwise(ConstImageView src, ImageView dst, RowProgress progress = {});
// New pixel (x', r') from source column r', row H - 1 - x'.
void Rotate90CounterClockwise(ConstImageView src, ImageView dst, RowProgress progress = {});

}  // namespace geometry
