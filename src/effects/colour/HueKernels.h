// Pixel rules of the single-hue filter, the hue gradations and the hexagon cells, over
// plain image views. Each keeps a pixel's luma and chroma and gives it a hue that is
// constant or depends on its position (luma-chroma model of HueModel.h); the pixel's
// own hue is never computed.
//
// Positions are picture positions: x the column, y the row counted from the bottom
// (the view's RowFromBottom), so a top-down preview copy works as well. Every kernel
// writes only the three colour bytes of each pixel it reaches.
#pragma once

#include <cstdint>

#include "effects/colour/HueModel.h"
#include "image/ImageView.h"

namespace colour {

// Every pixel recombined at one hue in degrees; progress per row, rows on the
// row-band runner.
void TintSingleHue(ConstImageView src, ImageView dst, int hue, luma::LumaOrder order = luma::LumaOrder::RedGreenFirst,
                   RowProgress progress = {});

// The position value u of a pixel that a gradation turns into its hue
// trunc(u * step * 0.1 + base).
enum class HueShape {
    Horizontal,     // y
    Vertical,       // x
    LeftDiagonal,   // x + y
    Concentric,     // trunc(sqrt(dx^2 + dy^2)), dx = cx - x, dy = cy - y
    Rotation,       // the turn angle around (cx, cy)
    RightDiagonal,  // x - y
};

// The effects' centre is (width / 2, height / 2); some previews' differs, so it is
// given. Progress per row, rows on the row-band runner.
void GradateHue(ConstImageView src, ImageView dst, HueShape shape, int step, int base, int cx, int cy,
                luma::LumaOrder order = luma::LumaOrder::RedGreenFirst, RowProgress progress = {});

// One colour turned around (cx, cy): 0x00BBGGRR.
uint32_t RotateHueAroundPoint(int step, int base, uint8_t r, uint8_t g, uint8_t b, int cx, int cy, int x, int y);

// The hexagon cells of the given side over the whole view, each cell a hue wheel
// around its centre. Pixels in no cell keep what dst held. Progress steps by the band
// height once for each band of cells, spread over the picture's rows, which run on the
// row-band runner. A side below 2 never ends the tiling: returns false doing nothing.
bool GradateHueHexagons(ConstImageView src, ImageView dst, int side, int step, int base, RowProgress progress = {});

}  // namespace colour
