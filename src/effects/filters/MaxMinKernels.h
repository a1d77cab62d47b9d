// Brightness maximum and minimum: each channel of each pixel becomes the largest (or
// smallest) value of that channel over a neighbourhood of radius r and one of nine
// shapes. The neighbourhood is cut at the view's edges: only its part inside the view
// counts, nothing is mirrored or padded.
//
// Shapes, with dx in columns to the right and dy up the picture:
//   0 disc (dx^2 + dy^2 <= r^2), 1 square, 2 diamond (|dx| + |dy| <= r),
//   3 horizontal line, 4 vertical line, 5 the diagonal rising to the right (dy = dx),
//   6 the diagonal falling to the right (dy = -dx), 7 cross, 8 diagonal cross.
// The view's bottomUp says which way its rows run, so a preview's top-down copy gets
// its diagonals the same way round on screen as the image buffers.
//
// The bytes equal those of the plain loops over every offset of the shape, on every
// compute path (filters::SetFilterPath) and at any thread count.
#pragma once

#include "image/ImageView.h"

namespace maxmin {

enum class Extreme { Maximum, Minimum };

inline constexpr int kShapeCount = 9;

// dst = the maximum or minimum of src over the shape, per channel. A shape outside
// 0..8 writes nothing and returns false. A negative radius leaves no offset in the
// neighbourhood, so every byte becomes the empty result (0 for the maximum, 255 for
// the minimum). progress steps once per row. src and dst must not overlap.
bool Filter(ConstImageView src, ImageView dst, int radius, int shape, Extreme extreme, RowProgress progress = {});

}  // namespace maxmin
