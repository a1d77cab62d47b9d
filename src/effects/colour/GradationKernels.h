// The two-colour gradations over plain image views: each pixel's luminance keeps its
// light and dark while its colour becomes a mix of a start colour and an end colour
// that depends on where the pixel lies. Positions are picture positions: x from the
// left, y the picture row counted from the bottom (a top-down view is read through
// RowFromBottom). Each kernel writes only the three colour bytes of each pixel.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace colour {

enum class GradationShape {
    LeftToRight,        // start colour on the first column, end colour on the last
    TopToBottom,        // start colour on the top picture row, end colour on the bottom
    Circle,             // distance from (px, py)
    CenterToSides,      // distance from column px
    CenterToTopBottom,  // distance from picture row py
    FromPoint,          // square rings around (px, py)
};

// Black base: black stays black and the mix shows in the light parts. White base:
// white stays white and the inverted mix darkens the dark parts.
enum class GradationBase { White, Black };

// Colours are 0x00BBGGRR. px, py matter only to the point shapes (py a picture row
// from the bottom). The straight shapes divide by their weight sum truncated to an
// integer, the point shapes by the farthest corner's truncated distance; where that
// divisor is 0 the mix is the pure start or end colour the blend tends to there.
// One progress step per row; rows run on the row-band runner.
// The order in which a pixel's luminance is summed: the effect's, or the dialog
// preview's, which sums blue first and so differs in the last unit now and then.
enum class GradationLuma {
    Effect,   // (0.59 G + 0.30 R) + 0.11 B
    Preview,  // (0.11 B + 0.59 G) + 0.30 R
};

void Gradate(ConstImageView src, ImageView dst, GradationShape shape, GradationBase base, uint32_t endColour,
             uint32_t startColour, int px, int py, double bias, RowProgress progress = {},
             GradationLuma order = GradationLuma::Effect);

}  // namespace colour
