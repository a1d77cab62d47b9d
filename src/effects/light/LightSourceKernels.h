// The light sources: a solid core of one colour and a ring that fades linearly from
// that colour into the picture, round a point (the ball) or along the two diagonals
// through it (the cross laser).
//
// src is the picture (the members' base), dst the buffer written (the current); every
// pixel of dst is written. (x0, y0) is the light in columns and rows counted from the
// picture's bottom row, anywhere, also outside the picture. Colours are the light's
// blue, green and red bytes. progress steps once per row.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace light {

struct LightSource {
    int x0 = 0, y0 = 0;
    int spread = 0;  // radius where the ring ends
    int size = 0;    // radius of the core
    uint8_t blue = 0, green = 0, red = 0;
};

// d = sqrt(dx² + dy²).
void AddLightBall(ConstImageView src, ImageView dst, const LightSource& light, RowProgress progress = {});
// d = sqrt(|dx² - dy²|): 0 on both diagonals through the light.
void AddLightCrossLaser(ConstImageView src, ImageView dst, const LightSource& light, RowProgress progress = {});

}  // namespace light
