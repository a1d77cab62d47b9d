// Tile mosaics: the bevelled tiles of the chocolate-bar effect (fed by rows or by
// columns) and the tile previews of the tile dialog (plain, shifted with gaps,
// bevelled). Every one walks its cells with CellWalker; the bevelled ones share one
// painter, which the region tool's tile mosaic can reuse with its tiles centred on
// their grid points.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "effects/mosaic/CellWalker.h"
#include "image/ImageView.h"

namespace mosaic {

// Where a tile's two mitred strips lie and which is painted first. Both put the light
// strip at the top of the picture and the dark one at the bottom; they differ because
// the view's rows run the other way and the preview paints in the other order.
enum class StripOrder {
    // Rows run up the picture: the dark strip along the tile's first rows, then the
    // light strip along its last rows.
    Effect,
    // Rows run down the picture: the light strip along the tile's first rows, then the
    // dark strip along its last rows.
    Preview,
};

// One bevelled tile: `width` x `length` pixels filled with the truncated mean M; the
// left strip (`bevel` columns) and the light mitred strip in L = M + light, the right
// strip (bevel + 1 columns) and the dark mitred strip in D = M - shade, both held to
// 0..255 through 16-bit signed arithmetic. The strips reach past the tile when the
// bevel is larger than it; every write stays inside the view.
struct BevelTile {
    int32_t width = 0;
    int32_t length = 0;
    int32_t bevel = 0;
    int16_t light = 0;
    int16_t shade = 0;
    StripOrder order = StripOrder::Effect;
    // The tile's first column and first row relative to its cell's anchor: 0, 0 for
    // the effects and previews; the region tool centres its tiles on the grid points.
    int32_t originX = 0;
    int32_t originY = 0;
};

// The pixels a tile's mean is taken over: the tile itself.
Shape TileShape(const BevelTile& tile);

// The painter of BevelTile for WalkCells.
class BevelTilePainter {
public:
    explicit BevelTilePainter(const BevelTile& tile) : tile_(tile) {}

    std::pair<int32_t, int32_t> Reach() const;
    void operator()(ImageView dst, const Cell& cell, const Mean& mean, int32_t rowFirst, int32_t rowEnd) const;

private:
    BevelTile tile_;
};

// How the tile grid is fed: bands of tile rows (the first tile of each band shifted
// left) or bands of tile columns (the first tile shifted down the view's rows).
enum class Feed { Rows, Columns };

// The grid of the bevelled tiles: band k (from 0) starts its first tile at
// -((k mod phases) x (size / phases) + lead x size), size being the tile's extent
// along the band; the effects lead by 0 tiles, the preview by 1.
struct TileGrid {
    Feed feed = Feed::Rows;
    int32_t phases = 1;
    int32_t lead = 0;
};

// The bands of `grid` over a width x height view for tiles of a x b. Each band adds b
// to the progress when fed by rows, trunc(height x a / width) when fed by columns.
// None for a size or phase count below 1.
std::vector<Band> BevelTileBands(int32_t width, int32_t height, int32_t a, int32_t b, const TileGrid& grid);

// Bevelled tiles of `tile` on `grid` over src, painted into dst band after band, tile
// after tile, so that later tiles cover what earlier strips reached into.
void BevelTiles(ConstImageView src, ImageView dst, const BevelTile& tile, const TileGrid& grid,
                RowProgress progress = {});

// The chocolate-bar effect fed by rows: bands of b rows from the view's first row,
// band k's first tile at column -((k mod fraction) x (a / fraction)); one progress step
// of b per band. Nothing for a, b or fraction below 1.
void ChocolateFeedHorizontal(ConstImageView src, ImageView dst, int32_t a, int32_t b, int32_t bevel, int16_t light,
                             int16_t shade, int32_t fraction, RowProgress progress = {});

// The same fed by columns: bands of a columns, band k's first tile at row
// -((k mod fraction) x (b / fraction)); one progress step of trunc(H x a / W) per band.
void ChocolateFeedVertical(ConstImageView src, ImageView dst, int32_t a, int32_t b, int32_t bevel, int16_t light,
                           int16_t shade, int32_t fraction, RowProgress progress = {});

// What the chocolate-bar effect adds to the progress on a width x height image.
int64_t ChocolateProgressTotal(Feed feed, int32_t width, int32_t height, int32_t a, int32_t b);

// Preview of the normal mosaic: a x b tiles from the region's top-left corner, each
// filled with its integer mean. Nothing for a or b below 1.
void PreviewNormalMosaic(ConstImageView src, ImageView dst, int32_t a, int32_t b);

// Preview of the shifted mosaic: dst starts as src; tile rows at 0, 2P, 4P, ... with
// tiles every S columns from 0, then tile rows at P, 3P, ... with tiles every S from
// -(a / 2), P = gapY + b, S = a + gapX; the gaps keep the region. Nothing for a, b, P or
// S below 1.
void PreviewShiftedMosaic(ConstImageView src, ImageView dst, int32_t a, int32_t b, int32_t gapX, int32_t gapY);

// Preview of the bevelled tiles (type 1 chocolate bar, 2 brick): the effect's tile on
// the region with the preview's strip order, fed by rows when feedByRows, its grid
// one whole tile further left (or up) than the effect's. Nothing for a, b or type
// below 1.
void PreviewBevelTiles(ConstImageView src, ImageView dst, int32_t a, int32_t b, int32_t tileHeight, int16_t light,
                       int16_t shade, int32_t type, bool feedByRows);

}  // namespace mosaic
