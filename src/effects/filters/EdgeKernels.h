// The edge traces on plain views: every pixel P is compared with its partner Q, the
// pixel one column to the right and one picture row up (memory row y + 1 in a
// bottom-up view, y - 1 in a top-down one). The picture's top row and the last column
// have no partner and are never written, and the shaded and given-colour traces also
// leave a pixel whose luma is not an edge alone: those bytes keep what dst held.
//
// Each reads src and writes dst (same size, not overlapping). progress steps once per
// row that has a partner row (height - 1 steps; none on a view lower than 2), also
// when the view is one column wide and nothing is written. The rows run on the
// row-band runner; the bytes do not depend on the number of threads.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace edges {

// 0.11 blue + 0.59 green + 0.33 red, added in that order in double precision. The red
// weight is 0.33 and the three sum to 1.03: the traces' thresholds are set for it.
inline double Luma(const uint8_t* bgr) { return 0.11 * bgr[0] + 0.59 * bgr[1] + 0.33 * bgr[2]; }

// P XOR Q per byte: flat areas black, edges lit.
void TraceBlackBase(ConstImageView src, ImageView dst, RowProgress progress = {});
// 255 - (P XOR Q): flat areas white, edges dark.
void TraceWhiteBase(ConstImageView src, ImageView dst, RowProgress progress = {});
// Where |L(P) - L(Q)| >= threshold (in double): the darker of the two (Q when
// L(P) > L(Q), else P) plus amount per channel, clamped to 0..255.
void TraceShaded(ConstImageView src, ImageView dst, int threshold, int amount, RowProgress progress = {});
// Where |L(P) - L(Q)| >= threshold: the colour, 0x00BBGGRR.
void TraceInGivenColor(ConstImageView src, ImageView dst, int threshold, uint32_t colour,
                       RowProgress progress = {});
// White where any channel's P XOR Q is below threshold, P where every one reaches it.
void TraceInColor(ConstImageView src, ImageView dst, int threshold, RowProgress progress = {});

}  // namespace edges
