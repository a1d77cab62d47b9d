// The metal curve and the effects built on it: colour and grey metal, and the
// illustration that blends the grey metal with the picture's own colours.
//
// src is the picture (the members' base), dst the buffer written (the current); src is
// never written. progress steps once per row of each pass.
#pragma once

#include <array>
#include <cstdint>

#include "image/ImageView.h"

namespace art {

using MetalCurve = std::array<uint8_t, 256>;

// T[v] = 255 - depth(v) * k / 10 with depth(v) = |v mod 73 - 36|, kept to its low
// byte: a zigzag that is white at 36, 109, 182 and 255 and darkest at the teeth.
MetalCurve BuildMetalCurve(int k);

// 0.11 blue + 0.59 green + 0.30 red, clamped to 0..255 and truncated.
uint8_t GreyLevel(uint8_t blue, uint8_t green, uint8_t red);

// Every channel through the curve; one pass.
void MetallizeColor(ConstImageView src, ImageView dst, int k, RowProgress progress = {});
// The grey level through the curve: the rule's two passes (grey, then curve) in one,
// with two progress steps a row.
void MetallizeGray(ConstImageView src, ImageView dst, int k, RowProgress progress = {});
// Per channel (weight T[grey] + (255 - weight) channel) / 255, truncated and kept to
// its low byte; the rule's two passes (grey, then blend) in one, two steps a row.
void Illustrate(ConstImageView src, ImageView dst, int k, int weight, RowProgress progress = {});

}  // namespace art
