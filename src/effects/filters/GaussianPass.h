// The Gaussian pass: the one-dimensional weighted mean that the Gaussian blur, the
// region blurs and the retouch blurs are built from, written once for all of them.
//
// For a standard deviation sigma the radius is R = trunc(3 sigma) and tap k
// (-R <= k <= R) weighs w(k) = exp(-k^2 / (2 sigma^2)) in double precision. An output
// byte is formed per channel from the input bytes at offsets -R .. R along the pass
// (along the row, or along the column): taps outside the picture are left out, the
// weighted sum of the taps used, k ascending, each product rounded before it is added,
// is divided by the sum of their weights (added in the same order), both started
// afresh for every output; above 255 gives 255, below 0 gives 0, anything else is
// truncated.
//
// The weights are computed once per pass object. w(0) is 1 exactly, which is what the
// formula gives wherever it is defined (a sigma so small that 2 sigma^2 is 0 would
// make it 0 / 0). Taps farther than the longest side the pass runs along never reach
// a pixel, so R is held below that side without changing a byte; a sigma beyond any
// picture (even infinite) is a plain mean of the taps inside.
//
// Fast path (AVX-512): the sums are first taken in single precision with weights
// divided by the total beforehand, which puts every result within a bound of the
// double one (see GaussianPassAvx512.cpp); where a result lies farther than that from
// every whole number, both truncate alike. Outputs closer than that (uniform areas,
// mostly) are computed again the plain way, so the bytes are always the plain rule's.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/ImageView.h"
#include "platform/Rect.h"

namespace filters {

class GaussianPass {
public:
    // sigma must be > 0 (zero, negatives and NaN make a pass that is not Usable and
    // writes nothing); longest is the longest side it will run along.
    GaussianPass(double sigma, int32_t longest);

    bool Usable() const { return usable_; }
    int32_t Radius() const { return radius_; }
    // w(-R) .. w(R).
    std::span<const double> Weights() const { return weights_; }

    // dst's rows box.top .. box.bottom - 1, columns box.left .. box.right - 1, become
    // the pass along the same row of src (any column of the row may be a tap).
    // poll(1) at the top of every row, in row order from the calling thread; false,
    // with the rows not reached left as they were, as soon as it asks to stop. The box
    // must lie inside both views (of one size), which must not overlap.
    bool AlongRows(ConstImageView src, ImageView dst, const CRect& box, RowProgress poll = {}) const;
    // The same along the columns (any row of the column may be a tap): poll(1) once per
    // column of the box, left to right. Here dst may also be src itself: each strip of
    // columns keeps the rows its outputs still read, so the pass runs in place.
    bool AlongColumns(ConstImageView src, ImageView dst, const CRect& box, RowProgress poll = {}) const;

private:
    bool usable_ = false;
    int32_t radius_ = 0;
    std::vector<double> weights_;
};

}  // namespace filters
