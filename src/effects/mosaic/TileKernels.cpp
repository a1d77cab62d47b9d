/*
 * Paints the bevelled-tile mosaics and the plain tile previews by building bands of cells and
 * handing them to WalkCells with a painter. BevelTileBands lays out the tile grid band by band
 * with its phase shift; BevelTilePainter paints each tile row by row with the mean, two side
 * strips and two mitred strips, every run clipped to the view. The chocolate-bar members and the
 * bevel preview all go through BevelTiles; the plain previews go through PlainCells, with a
 * rectangle shape and no progress.
 */
#include "effects/mosaic/TileKernels.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "effects/PixelMath.h"

namespace mosaic {

namespace {

// Out-of-range values are held at the int32 limits rather than wrapped.
int32_t ToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Columns x0 + u0 .. x0 + u1 of one row, clipped to the view, take colour c.
void Run(uint8_t* row, int32_t width, int64_t x0, int64_t u0, int64_t u1, const uint8_t c[3]) {
    // u0 and u1 are inclusive offsets from x0; in 64 bits a far-off x0 cannot overflow, and a run
    // wholly outside the row leaves first > last.
    const int64_t first = std::max<int64_t>(x0 + u0, 0);
    const int64_t last = std::min<int64_t>(x0 + u1, int64_t(width) - 1);
    if (first > last) return;
    uint8_t* p = row + first * 3;
    for (int64_t x = first; x <= last; ++x, p += 3) {
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
    }
}

// The first cell of a band, moved on past cells that lie wholly before the view: those
// have no pixel and paint nothing, and far-off starts would not fit the walker's ints.
int64_t FirstCellInside(int64_t start, int64_t size) {
    // Start -250 with size 100 skips 2 cells to -50; -100 skips 1 to 0; -50 is kept, as that cell
    // still reaches column 0.
    if (start <= -size) start += (-start) / size * size;
    return start;
}

}  // namespace

Shape TileShape(const BevelTile& tile) { return Rectangle(tile.originX, tile.originY, tile.width, tile.length); }

std::pair<int32_t, int32_t> BevelTilePainter::Reach() const {
    // The light strip climbs back to row length - bevel, the dark one up to row bevel - 1.
    const int64_t b = tile_.length, d = tile_.bevel;
    // Length 40 with bevel 10 reaches rows 0..39; with bevel 50 it reaches -10..49.
    return {ToInt32(tile_.originY + std::min<int64_t>(0, b - d)), ToInt32(tile_.originY + std::max(b - 1, d - 1))};
}

void BevelTilePainter::operator()(ImageView dst, const Cell& cell, const Mean& mean, int32_t rowFirst,
                                  int32_t rowEnd) const {
    // The mean is truncated to bytes, in the view's blue, green, red order.
    const uint8_t m[3] = {static_cast<uint8_t>(mean.b), static_cast<uint8_t>(mean.g), static_cast<uint8_t>(mean.r)};
    uint8_t light[3], dark[3];
    // The bands' colour arithmetic is 16-bit: a sum past 32767 wraps before the clamp.
    for (int c = 0; c < 3; ++c) {
        light[c] = pixel::ClampByte16(int32_t(m[c]) + tile_.light);
        dark[c] = pixel::ClampByte16(int32_t(m[c]) - tile_.shade);
    }
    const int64_t a = tile_.width, b = tile_.length, d = tile_.bevel;
    const int64_t x0 = int64_t(cell.x) + tile_.originX;
    const int64_t y0 = int64_t(cell.y) + tile_.originY;
    const auto [reachFirst, reachLast] = Reach();
    // The rows painted are the tile's reach intersected with the walker's row window and the view.
    const int64_t first = std::max<int64_t>({int64_t(cell.y) + reachFirst, rowFirst, 0});
    const int64_t end = std::min<int64_t>({int64_t(cell.y) + reachLast + 1, rowEnd, dst.height});
    const bool effect = tile_.order == StripOrder::Effect;
    // Each row takes its writes in the tile's order: fill, left, right, then the two
    // mitred strips. No write reads another row, so row by row is the same.
    for (int64_t row = first; row < end; ++row) {
        uint8_t* p = dst.Row(int32_t(row));
        const int64_t v = row - y0;
        // Inside the tile's rows: the mean over all a columns, the light strip over the first d
        // columns, the dark strip over the last d + 1 (from a - d - 1).
        if (v >= 0 && v < b) {
            Run(p, dst.width, x0, 0, a - 1, m);
            Run(p, dst.width, x0, 0, d - 1, light);
            Run(p, dst.width, x0, a - d - 1, a - 1, dark);
        }
        // fromLast is 0 on the tile's last row and grows upward, so the second strip covers the
        // last d rows.
        const int64_t fromLast = b - 1 - v;
        if (effect) {
            // With a = 50 and d = 10, row v = 3 turns dark from column 3 to 49, while the last row
            // turns light from 0 to 48, each row giving the mitre one more column.
            if (v >= 0 && v < d) Run(p, dst.width, x0, v, a - 1, dark);
            if (fromLast >= 0 && fromLast < d) Run(p, dst.width, x0, 0, a - 2 - fromLast, light);
        } else {
            // The mirror of the above: light along the first d rows ending at a - 2 - v, dark
            // along the last d rows starting at fromLast.
            if (v >= 0 && v < d) Run(p, dst.width, x0, 0, a - 2 - v, light);
            if (fromLast >= 0 && fromLast < d) Run(p, dst.width, x0, fromLast, a - 1, dark);
        }
    }
}

std::vector<Band> BevelTileBands(int32_t width, int32_t height, int32_t a, int32_t b, const TileGrid& grid) {
    // An empty band list makes BevelTiles paint nothing.
    if (a < 1 || b < 1 || grid.phases < 1 || width <= 0 || height <= 0) return {};
    const int64_t g = grid.phases;
    if (grid.feed == Feed::Rows) {
        return RowBands(0, b, height, a, width, b, [&](int64_t y) {
            const int64_t k = y / b;
            // Band k shifts by (k mod g) x (a / g) columns: a = 50, g = 2, lead 0 gives 0, -25, 0,
            // -25, ...
            return FirstCellInside(-((k % g) * (a / g) + grid.lead * int64_t(a)), a);
        });
    }
    // The product in 64 bits; the quotient in double, truncated.
    const int64_t step = static_cast<int64_t>(double(int64_t(height) * a) / double(width));
    return ColumnBands(0, a, width, b, height, ToInt32(step), [&](int64_t x) {
        const int64_t k = x / a;
        return FirstCellInside(-((k % g) * (b / g) + grid.lead * int64_t(b)), b);
    });
}

void BevelTiles(ConstImageView src, ImageView dst, const BevelTile& tile, const TileGrid& grid, RowProgress progress) {
    const std::vector<Band> bands = BevelTileBands(src.width, src.height, tile.width, tile.length, grid);
    if (bands.empty()) return;
    WalkCells(src, dst, bands, TileShape(tile), BevelTilePainter(tile), progress);
}

void ChocolateFeedHorizontal(ConstImageView src, ImageView dst, int32_t a, int32_t b, int32_t bevel, int16_t light,
                             int16_t shade, int32_t fraction, RowProgress progress) {
    BevelTiles(src, dst, {a, b, bevel, light, shade, StripOrder::Effect}, {Feed::Rows, fraction, 0}, progress);
}

void ChocolateFeedVertical(ConstImageView src, ImageView dst, int32_t a, int32_t b, int32_t bevel, int16_t light,
                           int16_t shade, int32_t fraction, RowProgress progress) {
    BevelTiles(src, dst, {a, b, bevel, light, shade, StripOrder::Effect}, {Feed::Columns, fraction, 0}, progress);
}

int64_t ChocolateProgressTotal(Feed feed, int32_t width, int32_t height, int32_t a, int32_t b) {
    // The phase count only moves each band's first cell, so one phase is used here.
    return ProgressOf(BevelTileBands(width, height, a, b, {feed, 1, 0}));
}

namespace {

// Fills each cell's shape with its mean, truncated (the integer quotient of the sums).
void PlainCells(ConstImageView src, ImageView dst, std::span<const Band> bands, const Shape& shape) {
    // The cell is not used; the run dxFirst..dxLast is inclusive and written through out.
    const auto fill = [](const Cell&, const Mean& m, int32_t, int32_t dxFirst, int32_t dxLast, uint8_t* out) {
        const uint8_t c[3] = {ByteOf(m.b), ByteOf(m.g), ByteOf(m.r)};
        for (int32_t dx = dxFirst; dx <= dxLast; ++dx, out += 3) {
            out[0] = c[0];
            out[1] = c[1];
            out[2] = c[2];
        }
    };
    // The previews report no progress.
    WalkCells(src, dst, bands, shape, PaintShape(shape, fill), RowProgress());
}

}  // namespace

void PreviewNormalMosaic(ConstImageView src, ImageView dst, int32_t a, int32_t b) {
    if (a < 1 || b < 1) return;
    // Every band starts its first cell at column 0.
    const std::vector<Band> bands = RowBands(0, b, src.height, a, src.width, 0, [](int64_t) { return int64_t(0); });
    PlainCells(src, dst, bands, Rectangle(0, 0, a, b));
}

void PreviewShiftedMosaic(ConstImageView src, ImageView dst, int32_t a, int32_t b, int32_t gapX, int32_t gapY) {
    const int64_t p = int64_t(gapY) + b, s = int64_t(a) + gapX;
    // A negative gap can bring P or S below 1; S is cast to int32 below, hence the upper bound.
    if (a < 1 || b < 1 || p < 1 || s < 1 || s > INT32_MAX) return;
    // The gaps between tiles are never painted, so dst must hold src first unless both are the
    // same buffer.
    if (src.data != dst.data)
        for (int32_t y = 0; y < src.height; ++y) std::memcpy(dst.Row(y), src.Row(y), size_t(src.width) * 3);
    // Two band sets of period 2P interleave: the first from row 0, the second from row P with its
    // cells shifted a / 2 columns left.
    std::vector<Band> bands = RowBands(0, 2 * p, src.height, int32_t(s), src.width, 0, [](int64_t) { return int64_t(0); });
    const std::vector<Band> second =
        RowBands(p, 2 * p, src.height, int32_t(s), src.width, 0, [a](int64_t) { return -int64_t(a / 2); });
    bands.insert(bands.end(), second.begin(), second.end());
    PlainCells(src, dst, bands, Rectangle(0, 0, a, b));
}

void PreviewBevelTiles(ConstImageView src, ImageView dst, int32_t a, int32_t b, int32_t tileHeight, int16_t light,
                       int16_t shade, int32_t type, bool feedByRows) {
    // The type serves as the phase count, and a lead of 1 puts the grid one whole tile further
    // back than the effect's.
    BevelTiles(src, dst, {a, b, tileHeight, light, shade, StripOrder::Preview},
               {feedByRows ? Feed::Rows : Feed::Columns, type, 1}, RowProgress());
}

}  // namespace mosaic
