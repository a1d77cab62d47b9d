// Pixel rules of the single-hue filter, the hue gradations and the hexagon cells, over
// plain image views. Each keeps a pixel's luma and chroma and gives it a hue that is
// constant or depends on its position (luma-chroma model of HueModel.h); the pixel's
// own hue is never computed.
//
// Positions are picture positions: x the column, y the row counted from the bottom
// (the view's RowFromBottom), so a top-down preview copy works as well. Every kernel
// writes only the three colour bytes of each pixel it reaches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

// The hue direction (sine and cosine) of every whole hue from `first` to `last` (either
// order), each made as luma::DirectionOf makes it; no table when the hues number
// `limit` or more, or one lies beyond an int.
class HueDirections {
public:
    HueDirections() = default;
    HueDirections(double first, double last, size_t limit);
    // The hues trunc(u * step * 0.1 + base) of the positions u from uLow to uHigh.
    static HueDirections ForPositions(double uLow, double uHigh, int step, int base, size_t limit);

    bool Has() const { return !table_.empty(); }
    int First() const { return first_; }
    int Last() const { return first_ + static_cast<int>(table_.size()) - 1; }
    luma::HueDirection At(int hue) const { return table_[size_t(int64_t{hue} - first_)]; }

private:
    int first_ = 0;
    std::vector<luma::HueDirection> table_;
};

// The hexagon cells' hue direction at every offset (x - cx, y - cy) from a cell's
// centre in dx0..dx1 by dy0..dy1: that of trunc(turn * step * 0.1 + base), the turn
// angle as luma::TurnAngle gives it. No table past `limit` offsets.
class CellTurns {
public:
    CellTurns(int dx0, int dx1, int dy0, int dy1, int step, int base, size_t limit);

    bool Has() const { return !table_.empty(); }
    luma::HueDirection At(int dx, int dy) const {
        return table_[size_t(int64_t{dy} - dy0_) * size_t(width_) + size_t(int64_t{dx} - dx0_)];
    }

private:
    int dx0_ = 0, dy0_ = 0;
    int64_t width_ = 0;
    std::vector<luma::HueDirection> table_;
};

}  // namespace colour
