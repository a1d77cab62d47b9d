// Blinds, the button bevel and the picture frame: per-pixel offsets or colours chosen
// by the pixel's place in the picture.
//
// src is the picture (the members' base), dst the buffer written (the current); src is
// never written. Positions are picture positions: x from the left, r the row counted
// from the bottom (a view's RowFromBottom), W and H the picture's size. progress
// steps once per row of each pass.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace frame {

// The stripe position k that a blind direction gives pixel (x, r).
enum class BlindDirection {
    Vertical,       // x
    Horizontal,     // H - 1 - r: stripes start at the top row
    LeftDiagonal,   // x + r
    RightDiagonal,  // (W - 1 - x) + r: position 0 at the bottom-right pixel
};

// The offset of stripe position p (0 .. a - 1): (p - a / 2) x ratio, truncated toward
// zero.
int BlindOffset(int p, int a, double ratio);

// Each byte becomes clamp(byte + offset of k mod a). a < 1 writes nothing.
void AddBlinds(ConstImageView src, ImageView dst, int a, double ratio, BlindDirection direction,
               RowProgress progress = {});
// The first direction with ratio1, clamped, then the second with ratio2 on that
// result; both in one pass, each pixel's first result going straight into the second,
// with both passes' progress steps.
void AddBlindsTwice(ConstImageView src, ImageView dst, int a, double ratio1, BlindDirection first, double ratio2,
                    BlindDirection second, RowProgress progress = {});

// The offset the bevel of band height h adds at (x, r) of a W x H picture: +a and -a
// on the left and right bands, +b and -b on the top and bottom bands, the corners
// split along their diagonal; 0 outside the bands.
int BevelOffset(int x, int r, int width, int height, int h, int a, int b);
void AddButtonBevel(ConstImageView src, ImageView dst, int h, int a, int b, RowProgress progress = {});

// A band of c columns on the left, c rows at the bottom and c - 1 on the right and
// top painted in the colour; the rest copied.
void AddPictureFrame(ConstImageView src, ImageView dst, int c, uint8_t red, uint8_t green, uint8_t blue,
                     RowProgress progress = {});

}  // namespace frame
