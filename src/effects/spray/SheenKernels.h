// The whole-picture noises and the sheens: src or picture is the picture (the members'
// base), dst the buffer written (the current). y is the memory row. progress steps
// once per row of each pass.
#pragma once

#include "image/ImageView.h"

namespace spray {

// Every byte moves by exactly a, up or down: a running step v = +a at the start
// changes sign whenever its draw rand() % a is odd and carries on from byte to byte,
// pixel to pixel and row to row. Colour draws once per byte (blue, green, red), grey
// once per pixel for all three. a < 1 writes nothing.
void AddNoiseColor(ConstImageView src, ImageView dst, int a, RowProgress progress = {});
void AddNoiseGray(ConstImageView src, ImageView dst, int a, RowProgress progress = {});

enum class Sheen {
    Pearl,     // per channel 255 - |P - Q|
    Haze,      // P where its luma is above Q's, else Q
    Dullness,  // P where its luma is below Q's, else Q
    SoftGlow,  // per channel |P - Q|
};

// P is the picture, Q the picture sprayed evenly with size s (into dst, which must
// hold the picture on entry, as an image's current does after CopyToBase) and then
// blurred in place six times with the cone of 11 x 11 (sum 472) in `over`, a buffer
// of the picture's size whose bytes are overwritten. dst receives the sheen. Progress:
// height for the spray, height - 10 for each blur (none below 11 rows), height for
// the combination. s < 1 writes nothing.
void AddSheen(ConstImageView picture, ImageView dst, ImageView over, Sheen sheen, int s, RowProgress progress = {});

// The last step alone: the picture and the blurred spray combined into dst (which may
// be the blurred view itself). One progress step per row.
void CombineSheen(ConstImageView picture, ConstImageView blurred, ImageView dst, Sheen sheen,
                  RowProgress progress = {});

}  // namespace spray
