// Pixel rules of the stripes, screens, fades and the two-colour tint, over plain image
// views. Positions are picture positions: x from the left, y the picture row counted
// from the bottom (a top-down view is read through RowFromBottom), so a preview's copy
// gives the same pattern as the image's buffer. Each kernel writes only the three
// colour bytes of each pixel; rows run on the row-band runner.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace colour {

struct Rgb8 {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// A colour given as 0x00BBGGRR.
constexpr Rgb8 FromColorRef(uint32_t colorRef) {
    return {static_cast<uint8_t>(colorRef & 0xFF), static_cast<uint8_t>((colorRef >> 8) & 0xFF),
            static_cast<uint8_t>((colorRef >> 16) & 0xFF)};
}

// Which pixels take the colour; "odd" counts rows and columns from 0.
enum class StripePattern {
    OddRows,
    OddColumns,
    OddRowOrColumn,
    OddRowAndColumn,
    SameParity,  // row and column both odd or both even: includes the bottom-left pixel
};

// Pattern pixels become the colour, the others are copied from src.
void Stripe(ConstImageView src, ImageView dst, StripePattern pattern, Rgb8 colour, RowProgress progress = {});

// Toward which side the colour grows.
enum class FadeSide { Right, Left, Down, Up };

// (src x b + colour x c) / trunc(b + c) per channel, clamped and truncated, with the
// weights b and c growing linearly across the picture and p the balance point.
// Where the truncated divisor is 0 the pixel is the base or the colour, whichever the
// blend tends to there (see the definition).
void FadeStraight(ConstImageView src, ImageView dst, FadeSide side, Rgb8 colour, double p,
                  RowProgress progress = {});

// (src x (R - t) + colour x t) / R with t = distance from (cx, cy) / p and R the
// farthest corner's truncated distance; past t = R the colour is overdriven, then
// clamped. cy is a picture row from the bottom.
void FadeCircle(ConstImageView src, ImageView dst, Rgb8 colour, int cx, int cy, double p,
                RowProgress progress = {});

// Duotone by luminance Y = (0.11 B + 0.59 G) + 0.3 R: (light x Y + dark x (255 - Y))
// / 255 per channel, truncated.
void TintTwoColors(ConstImageView src, ImageView dst, Rgb8 light, Rgb8 dark, RowProgress progress = {});

}  // namespace colour
