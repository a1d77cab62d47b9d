// The region tools' pixel rules: mosaics, fills, the inversion, the spray and the
// blurs that act only inside an outline, on plain views of 24-bit pixels.
//
// The outline arrives as its region (platform/Region.h: even-odd spans per buffer
// row, built once per run by BuildOutlineRegionOnRows) and its box, already clipped to
// the picture and used half-open: rows box.top .. box.bottom - 1 and columns box.left ..
// box.right - 1 are visited, never the box's last row or column. The per-pixel tools
// walk the row's spans within the box; the mosaics ask the region only at each tile's
// grid point and then change the whole tile, or leave it alone. A shifted row's grid
// points start left of the box, so left of the picture when the box starts at its
// edge: the region has to hold the outline's columns there too (a region clipped to
// the picture would leave those tiles' columns inside it unchanged).
//
// Every kernel makes dst a copy of src first (the pixels it does not reach keep their
// bytes; row padding is not touched) and then works inside the region. It calls poll(1)
// at the top of every row of each of its loops (every column of a vertical pass) and
// returns false as soon as poll asks it to stop, dst then partly written; otherwise
// true. Rows that do not depend on each other run on the row-band runner: the bytes do
// not depend on the number of threads, and poll is still called once per row, in row
// order, from the calling thread.
//
// Tile geometry: a tile of w x h belongs to its grid point (x, y) and covers columns
// x - w/2 .. x + w - w/2 - 1 and rows y - h/2 .. y + h - h/2 - 1 (integer halves).
// Its pixels outside the picture are left out of its mean and are not painted; the
// mean is per channel, the sum of the pixels inside over their count, truncated.
#pragma once

#include <cstdint>

#include "image/ImageView.h"
#include "platform/Rect.h"
#include "platform/Region.h"

namespace tools {

// The box clipped to a picture of width x height (an empty result may keep its
// corners: it is used half-open, so nothing is visited).
CRect ClipBox(const CRect& box, int32_t width, int32_t height);

// Grid points every w columns from box.left and every h rows from box.top; a point
// inside the region takes its tile's mean over the whole tile. w, h >= 1.
bool RegionMosaic(ConstImageView src, ImageView dst, const Region& region, const CRect& box, int32_t w, int32_t h,
                  RowProgress poll = {});

// Two passes of the same tiles with s = h + gapY: first the rows box.top, box.top + 2s,
// ... with grid points every w + gapX columns from box.left, then the rows box.top + s,
// box.top + 3s, ... starting w/2 columns left of the box. w + gapX >= 1, s >= 1.
bool RegionShiftedMosaic(ConstImageView src, ImageView dst, const Region& region, const CRect& box, int32_t w,
                         int32_t h, int32_t gapX, int32_t gapY, RowProgress poll = {});

// Raised tiles lit from the upper left: each tile row y (from box.top every h rows)
// starts at box.left - ((y / h) mod phases) (w / phases); a tile whose grid point lies
// inside is painted in five steps (its mean, the left band + lighten, the right band
// - darken, the mitred bottom and top bands), each band colour clamped to 0..255 and
// each band free to reach past the tile. phases >= 1, w, h >= 1.
bool RegionTileMosaic(ConstImageView src, ImageView dst, const Region& region, const CRect& box, int32_t w, int32_t h,
                      int32_t depth, int16_t lighten, int16_t darken, int32_t phases, RowProgress poll = {});

// Every pixel of the region takes the colour.
bool RegionFillColor(ConstImageView src, ImageView dst, const Region& region, const CRect& box, uint8_t blue,
                     uint8_t green, uint8_t red, RowProgress poll = {});

// Every pixel of the region becomes 255 minus itself in each byte.
bool RegionInvert(ConstImageView src, ImageView dst, const Region& region, const CRect& box, RowProgress poll = {});

// Two passes: the mean of the region's pixels per channel (sums in double precision,
// the quotient truncated), then every pixel of the region takes it. A region with no
// pixel in the box changes nothing.
bool RegionFillAverage(ConstImageView src, ImageView dst, const Region& region, const CRect& box,
                       RowProgress poll = {});

// The C library generator seeded with 0; for every pixel of the region, rows upward,
// columns left to right: dy = rand() mod a - a/2, then dx the same; the pixel takes
// the source pixel at the first of (x + dx, y + dy), (x + dx, y - dy), (x - dx, y + dy),
// (x - dx, y - dy) inside the picture, or keeps its own. Pixels outside the region draw
// nothing. a >= 1. The rows run in parallel, each band starting its generator where
// the walk from the seed reaches it.
bool RegionSpray(ConstImageView src, ImageView dst, const Region& region, const CRect& box, int32_t a,
                 RowProgress poll = {});

enum class BlurDirections { Both, Horizontal, Vertical };

// The region blurs. base is read and used as scratch; current is written. The box's
// pixels outside the region are saved (a scratch copy of those alone), the Gaussian pass (GaussianPass.h)
// runs over the whole box along the rows and/or the columns, its taps reaching any
// column of the row or row of the column, and then the box's pixels outside the region
// take their saved values back. Afterwards base holds the blurred box, the pixels
// outside the region included, and the picture elsewhere. Polls: one per row to save
// the box, one per row of the row pass, one per column of the column pass, one per row
// to restore. sigma > 0.
bool RegionBlur(ImageView base, ImageView current, const Region& region, const CRect& box, double sigma,
                BlurDirections directions, RowProgress poll = {});

}  // namespace tools
