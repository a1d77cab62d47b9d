// The noise effects on plain views: blocks of one colour on a grid or at random
// positions over a copy of the picture, the 3 x 3 median that removes noise, and the
// add-noise dialog's previews. Rows are memory rows: in an image buffer row 0 is the
// bottom of the picture, so the effects' grids start at the bottom-left pixel.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace noise {

struct Colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// dst = src (the pixels' bytes, not the row padding), then a block of blockWidth x
// blockHeight pixels of the colour at every (x, y) with x a multiple of stepX and y
// of stepY, cut at the view's edges; a block side of 0 or less paints nothing. Steps
// of 0 or less are refused (nothing written, no progress). progress: 1 per row, then
// stepY per grid row (rows 0, stepY, 2 stepY, ... below the height).
void AddEven(ConstImageView src, ImageView dst, Colour colour, int stepX, int stepY, int blockWidth,
             int blockHeight, RowProgress progress = {});

// dst = src, then one draw of the effects' generator (seeded with 0 here) for every
// position y < height - blockHeight, x < width - blockWidth, rows ascending and
// columns ascending within a row; a draw that the divisor divides paints the block
// whose lowest-left pixel is (x, y). The blocks therefore never leave the view.
// A divisor of 0 is refused (nothing written). progress: 1 per row of the copy, then
// 1 per row of positions (at most the height when a block side is 0 or less: such
// blocks paint nothing).
void AddRandom(ConstImageView src, ImageView dst, Colour colour, int blockWidth, int blockHeight, int divisor,
               RowProgress progress = {});

// Every pixel (x, y) with 1 <= x <= width - 2 and 1 <= y <= height - 2 becomes, channel
// by channel, the median of the nine bytes of its 3 x 3 block in src; the outer rows
// and columns of dst are not written. progress: 1 per row y = 1 .. height - 2, also
// when the view is narrower than 3. src and dst may not overlap. The rows run on the
// row-band runner; the bytes depend neither on the thread count nor on the path.
void Median3x3(ConstImageView src, ImageView dst, RowProgress progress = {});

// The dialog's previews: top row first on screen whichever way the view's rows run,
// blocks size x size extending right and down from their top-left pixel, cut at the
// region's edges. Even: at every multiple of step across and down. Random: one draw
// per pixel (generator seeded with 0), rows top-down, a block where the divisor
// divides it. A step or divisor of 0 or less draws nothing.
void PreviewEven(ImageView region, Colour colour, int step, int size);
void PreviewRandom(ImageView region, Colour colour, int divisor, int size);

// The ways the median can compute, all giving the same bytes. Automatic takes the
// widest vectors the processor has; the others are for benchmarks and tests.
enum class MedianPath { Automatic, Plain, Sse2, Avx512 };
bool MedianPathAvailable(MedianPath path);
// False, changing nothing, when the processor lacks the path.
bool SetMedianPath(MedianPath path);

}  // namespace noise
