// Resizing to any size (nearest pixel, bilinear) and the clean reduction, which
// averages blocks of source pixels while leaving one colour out. dst is the target,
// allocated by the caller at the requested size; every pixel of it is written, its
// padding never. Rows are memory rows (the picture's bottom row first in an image
// buffer), columns left to right. progress steps once per target row.
//
// Source coordinates are target coordinates divided by s = target / (source - 1), so
// the last source column and row are reached (nearest) or weighed (bilinear) only
// partly; a source one pixel wide or high maps every target pixel onto that pixel.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace geometry {

// Source pixel (trunc(x / sx + 0.5), trunc(y / sy + 0.5)). Not an identity at the
// same size: a column near the middle repeats and the last one is dropped.
void ResizeNearest(ConstImageView src, ImageView dst, RowProgress progress = {});
// The four neighbours of (x / sx, y / sy) weighed in double precision and truncated.
void ResizeBilinear(ConstImageView src, ImageView dst, RowProgress progress = {});
// Each target pixel averages (integer division) the source block from
// (trunc(x / sx), trunc(y / sy)), trunc(1 / sx) columns by trunc(1 / sy) rows, over
// the pixels that differ from `ignore` (0x00BBGGRR); a block with none, or an empty
// one, gives the ignore colour.
void ShrinkAveraged(ConstImageView src, ImageView dst, uint32_t ignore, RowProgress progress = {});

// The division of the clean reduction where a block holds at most kReciprocalCounts
// pixels: a channel sum n of d counted pixels (n <= 255 d) over d is
// (n * CountReciprocal(d)) >> kReciprocalShift. With m = 2^40 / d + 1 = (2^40 + e) / d,
// 0 < e <= d, the product over 2^40 is n / d + n e / (d 2^40); n e <= 255 d^2 < 2^40
// for d <= 2^16, so the excess stays below 1 / d and cannot carry n / d past the next
// integer. Larger blocks divide.
inline constexpr int64_t kReciprocalCounts = int64_t{1} << 16;
inline constexpr int kReciprocalShift = 40;
uint64_t CountReciprocal(uint32_t count);
inline uint32_t DivideByReciprocal(uint32_t sum, uint64_t reciprocal) {
    return static_cast<uint32_t>((sum * reciprocal) >> kReciprocalShift);
}

// The size dialogs' aspect lock: the other side for a typed side, typed * to / from in
// integers, product first (so 1 typed into a landscape width gives a height of 0).
// Clamped to the int range; 0 when `from` is not positive.
int AspectLockedSide(int typed, int from, int to);

}  // namespace geometry
