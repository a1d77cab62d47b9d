// Crystals (overlapping shaded diamonds in two layers) and the weave (square cells
// with one of twelve relief profiles). Both take every cell's mean over its whole
// (2R + 1) x (2R + 1) square from src and paint dst; rows are the view's memory rows,
// so the image runs them bottom-up and a preview's region copy top-down.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace mosaic {

// Radii outside 1..kMostCellRadius paint nothing: below 1 the grid would not move,
// above it the cell shapes and shade tables alone would take gigabytes.
inline constexpr int kMostCellRadius = 1 << 20;

// Which way the second layer of diamonds runs through the memory rows: the later
// diamond covers part of the one before it, so the order decides which halves show.
enum class CrystalLayer {
    Descending,  // from row H - 1 + 2R - (H mod R) down to -R
    Ascending,   // from row -R up to H + 2R
};

// Crystals of radius R: a first layer of diamonds |dx| + |dy| <= R on rows -R, R,
// 3R, ... (first column -R, or -2R in every other band), then the second layer every
// R rows in `second` order (first column 0 or -R by (row / 2R) mod 2). Each pixel of
// a diamond gets (mean + light) - d * shade, d = |dx| + |dy|. Every band steps
// progress by R. The image's "上向き" is Descending, "下向き" Ascending; a top-down
// preview copy swaps them.
void Crystals(ConstImageView src, ImageView dst, int radius, double light, double shade, CrystalLayer second,
              RowProgress progress = {});

// The progress total of Crystals on a picture `height` rows high.
int64_t CrystalsProgressTotal(int height, int radius, CrystalLayer second);

// How the weave reads dy: in the image's buffer rows (up the picture), or down a
// preview's top-down copy, where the two vertical ramps ("上から" 10, "下から" 9) take
// the opposite sign so that they are lit from the same side of the picture.
enum class WeaveRows { Up, Down };

// The weave of radius R: bands of cells on rows 0, 2R, 4R, ... (band b from 1), cells
// on columns R / 2, R / 2 + 2R, ... (cell c from 1 in each band), each whole square
// painted (mean + light) - E * shade, E the height term of `code` 1..12 at offset
// (dx, dy); the saddles 1 and 6 turn by the parity, or by the thirds, of b and c. Any
// other code has E = 0: flat cells. Every band steps progress by 2R.
void Weave(ConstImageView src, ImageView dst, int radius, double light, double shade, int code,
           WeaveRows rows = WeaveRows::Up, RowProgress progress = {});

// The progress total of Weave on a picture `height` rows high.
int64_t WeaveProgressTotal(int height, int radius);

}  // namespace mosaic
