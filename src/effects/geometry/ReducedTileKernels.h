// Reduced-image tiles: the picture shrunk by a whole factor a (tw = W / a columns,
// th = H / a rows, each pixel the average of a box of source pixels) and laid over the
// picture again: translucently on every other pixel, as mirrored tiles, or woven into
// a square motif of four turned copies. Rows are memory rows (the picture's bottom row
// first in an image buffer). dst has the source's size; progress steps once per row of
// the small image, then once per picture row (th + H steps in all).
//
// A factor below 1 or above the picture's width or height would leave an empty small
// image: it is refused, nothing written, and the call returns false. It also returns
// false when the progress asks to stop.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace geometry {

struct ReducedSize {
    int32_t width = 0, height = 0;
};
// tw, th; {0, 0} when the factor is refused.
ReducedSize ReducedSizeOf(int32_t width, int32_t height, int a);

// The small image: pixel (tx, ty) averages the box of trunc((W - 1) / tw) columns by
// trunc((H - 1) / th) rows from (trunc(tx / sx), trunc(ty / sy)), s = t / (W - 1); an
// empty box (only factor 1 makes one) takes the pixel it stands for, (tx a, ty a), so
// factor 1 gives the picture. small must be ReducedSizeOf's size.
bool ReduceByFactor(ConstImageView src, ImageView small, int a, RowProgress progress = {});

// Where x + r is odd the small image tiled from (0, 0), elsewhere the picture itself.
bool TileThumbnailsTranslucent(ConstImageView src, ImageView dst, int a, RowProgress progress = {});
// Tiles mirrored across every common edge; the tile at (0, 0) is the small image
// turned by a half turn.
bool TileThumbnailsKaleidoscope(ConstImageView src, ImageView dst, int a, RowProgress progress = {});
// A motif of S = tw + th pixels square, repeated from (0, 0): the small image (or its
// transpose when the picture is wider than tall), its transpose and their half turns
// woven round each other; the (th - tw)^2 pixels between them stay black.
bool TileThumbnailsWoven(ConstImageView src, ImageView dst, int a, RowProgress progress = {});

}  // namespace geometry
