// The linear neighbourhood filters: square integer kernels laid over the pixels
// (plain, inverted and in place), unsharp masking with a kernel, and the separable
// Gaussian blur. They work on plain views, so the ZOvUrize members and the dialogs'
// previews run the same code: a member passes the image's buffers (rows bottom-up),
// a preview its copy of the region (rows top-down) with the margin left out.
//
// Kernel layout: size x size signed 16-bit cells, row after row; r = (size - 1) / 2.
// Cell (i, j) weighs the pixel at memory row y - r + i, column x - r + j. In an image
// buffer memory row 0 is the bottom of the picture, so stored row 0 weighs the row r
// below the pixel on screen; a kernel drawn as it should look, top row first, acts as
// drawn only with its rows stored in reverse order.
#pragma once

#include <cstdint>
#include <vector>

#include "image/ImageView.h"

namespace filters {

struct KernelView {
    const int16_t* cells = nullptr;
    int size = 1;
    int divisor = 1;
    int Radius() const { return (size - 1) / 2; }
    int16_t At(int row, int column) const { return cells[row * (2 * Radius() + 1) + column]; }
};

struct Kernel {
    std::vector<int16_t> cells;
    int size = 1;
    int divisor = 1;
    KernelView View() const { return {cells.data(), size, divisor}; }
};

// The cone of strength 1..5: size 2s + 1, each cell the nearest integer to 8 minus its
// distance from the centre; divisor the cells' sum (64, 156, 264, 376, 472).
Kernel ConeKernel(int strength);
// Sharpen of strength 1..5: 3 x 3, centre 14 - s, the eight neighbours -1, divisor 6 - s.
Kernel SharpenKernel(int strength);
// The flowing blur's line of angle 1..9 (0 to 180 degrees counter-clockwise on
// screen in eight steps; 9 is 1 again): 11 x 11, divisor 58, eleven cells along the
// line weighing 3 4 5 6 7 8 7 6 5 4 3, every other cell 0.
Kernel FlowKernel(int angle);
// The focus correction's blur of effect value 1..5: sizes 3..11, divisors 116, 256,
// 473, 818, 1355.
Kernel FocusKernel(int effect);
// The one-cell-per-size identity: size x size, 1 in the middle, divisor 1.
Kernel IdentityKernel(int size);

// The kernels the effect catalogue offers by number: 0 the 3 x 3 identity, 1..5 the
// cones, 6..10 sharpen, 11..19 the flow lines, 20..24 the focus blurs.
int NumberedKernelCount();
// A number outside 0 .. count - 1 gives the identity.
const Kernel& NumberedKernel(int number);

// What a filter does within r of the view's edges.
enum class Edges {
    Reflect,  // reads reflect about the edge pixel (the members)
    Skip,     // those pixels are not computed and keep their bytes (the previews)
};

// dst = the kernel over src, clamped to 0..255: per channel S = sum of cell x byte in
// 32-bit arithmetic, q = S / divisor truncated toward zero, stored clamped (inverted:
// 255 - q, clamped). A divisor of 0 is refused (nothing written). progress steps once
// per interior row (memory rows r .. height - r - 1), before the row. Every read
// stays inside the view also when it is smaller than the kernel: an index that one
// reflection still leaves outside is reflected again. The bytes do not depend on the
// order of the rows, so the rows run on the row-band runner.
void Convolve(ConstImageView src, ImageView dst, KernelView kernel, bool inverted = false,
              Edges edges = Edges::Reflect, RowProgress progress = {});

// The same rule in place: each result is written at once, so every later pixel reads
// it. Pixels are replaced in this order, each block row by row with memory rows
// ascending and columns ascending within a row: the interior (progress at each of its
// rows), then top-right corner, right band, top band, bottom-left corner, left band,
// bottom band, bottom-right corner and top-left corner ("top" = high memory rows).
// With Skip only the interior is replaced. On a view smaller than the kernel the
// bands are cut so that each pixel is replaced once.
void ConvolveInPlace(ImageView image, KernelView kernel, Edges edges = Edges::Reflect, RowProgress progress = {});

// Unsharp masking: blur = S / divisor truncated (not clamped), value = trunc((1 + a) x p
// - a x blur) in double precision, clamped to 0..255. poll is asked at the start of
// every interior row, before it is computed; when it says stop, the function returns
// false at once, leaving the interior rows finished so far written and nothing else.
// Otherwise the border pixels follow (with Reflect) and the result is true.
bool CorrectFocus(ConstImageView src, ImageView dst, KernelView kernel, float amount, Edges edges = Edges::Reflect,
                  RowProgress poll = {});

// The Gaussian of standard deviation sigma > 0, one pass along each direction
// (GaussianPass.h, where the rule is) over the whole view: GaussianRows along the rows
// (progress once per row), GaussianColumns along the columns (progress once per
// column, as the strips of columns finish). src and dst may not overlap, except that
// GaussianColumns may run in place (dst the very view src). sigma <= 0 writes nothing.
void GaussianRows(ConstImageView src, ImageView dst, double sigma, RowProgress progress = {});
void GaussianColumns(ConstImageView src, ImageView dst, double sigma, RowProgress progress = {});
// Rows into dst, then columns of the row pass's result there, in place: height + width
// progress steps.
void BlurGaussian(ConstImageView src, ImageView dst, double sigma, RowProgress progress = {});

// The ways the filters can compute, all giving the same bytes. Automatic takes the
// fastest the processor has; the others are for benchmarks and tests.
enum class FilterPath { Automatic, Plain, Avx512 };
bool FilterPathAvailable(FilterPath path);
// False, changing nothing, when the processor lacks the path.
bool SetFilterPath(FilterPath path);

}  // namespace filters
