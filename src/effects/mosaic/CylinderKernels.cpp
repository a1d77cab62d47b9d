#include "effects/mosaic/CylinderKernels.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "effects/mosaic/CellWalker.h"

namespace mosaic {

namespace {

// E x T for each index along the shaded side, E = |i - size / 2|. Indexes past the
// table (tiles far wider than any picture) are computed the same way on the spot.
class Profile {
public:
    Profile(int size, double shade) : half_(size / 2), shade_(shade) {
        table_.resize(size_t(std::min(size, kMostTabled)));
        for (size_t i = 0; i < table_.size(); ++i) table_[i] = Product(int64_t(i));
    }

    double operator()(int64_t i) const { return uint64_t(i) < table_.size() ? table_[size_t(i)] : Product(i); }

private:
    static constexpr int kMostTabled = 1 << 16;
    double Product(int64_t i) const { return double(std::llabs(i - half_)) * shade_; }

    int64_t half_;
    double shade_;
    std::vector<double> table_;
};

struct CylinderShade {
    const Profile* profile;
    double light;
    bool across;

    void operator()(const Cell&, const Mean& m, int32_t dy, int32_t dxFirst, int32_t dxLast, uint8_t* out) const {
        // (mean + L) - E x T, in that order.
        const double b = m.b + light, g = m.g + light, r = m.r + light;
        if (!across) {
            const double s = (*profile)(dy);
            const uint8_t pixel[3] = {ByteOf(b - s), ByteOf(g - s), ByteOf(r - s)};
            for (int32_t j = dxFirst; j <= dxLast; ++j, out += 3) out[0] = pixel[0], out[1] = pixel[1], out[2] = pixel[2];
            return;
        }
        for (int32_t j = dxFirst; j <= dxLast; ++j, out += 3) {
            const double s = (*profile)(j);
            out[0] = ByteOf(b - s);
            out[1] = ByteOf(g - s);
            out[2] = ByteOf(r - s);
        }
    }
};

// The first tile of a band starts `shift` into the stagger; both grids keep it at or
// left of (below) the origin, within one tile.
int64_t FirstTile(CylinderGrid grid, int64_t shift, int64_t tile) {
    return grid == CylinderGrid::Picture ? -shift : shift - tile;
}

bool Refused(int a, int b, int feed) { return a < 1 || b < 1 || feed < 1; }

}  // namespace

int32_t CylinderColumnBandProgress(int32_t width, int32_t height, int tileWidth) {
    if (tileWidth < 1) return 0;
    const int32_t across = width / tileWidth;
    return across == 0 ? height : static_cast<int32_t>(double(height) / double(across));
}

void CylindersFeedHorizontal(ConstImageView src, ImageView dst, int a, int b, double light, double shade,
                             bool across, int feed, CylinderGrid grid, RowProgress progress) {
    if (Refused(a, b, feed)) return;
    const int64_t width = dst.width, height = std::max<int32_t>(dst.height, 0);
    const std::vector<Band> bands = RowBands(0, b, height + b, a, width + a, b, [&](int64_t y) {
        return FirstTile(grid, (y / b) % feed * a / feed, a);
    });
    // Every tile starts at or above row 0, so rows past the height never matter.
    const Shape tile = Rectangle(0, 0, a, int32_t(std::min<int64_t>(b, height)));
    const Profile profile(across ? a : b, shade);
    WalkCells(src, dst, bands, tile, PaintShape(tile, CylinderShade{&profile, light, across}), progress);
}

void CylindersFeedVertical(ConstImageView src, ImageView dst, int a, int b, double light, double shade, bool across,
                           int feed, CylinderGrid grid, RowProgress progress) {
    if (Refused(a, b, feed)) return;
    const int64_t width = dst.width, height = std::max<int32_t>(dst.height, 0);
    const Profile profile(across ? a : b, shade);
    const CylinderShade shader{&profile, light, across};
    auto firstRow = [&](int64_t x) { return FirstTile(grid, (x / a) % feed * (b / feed), b); };

    // A band's first tile starts below row 0 by a stagger of its own, so it is walked
    // apart from the rest, with the bands of the same stagger: its shape begins at the
    // first row in view, which keeps the shape no taller than the picture however long
    // the tile. Tiles never overlap, so the order of the walks does not matter.
    std::map<int64_t, std::vector<Band>> firstTiles;  // by the rows below the picture
    int32_t number = 1;
    for (int64_t x = 0; x < width + a; x += a, ++number) {
        const int64_t y0 = firstRow(x);
        if (-y0 < b) firstTiles[-y0].push_back({int32_t(x), int32_t(y0), 0, b, 1, number, 0});
    }
    for (const auto& [below, group] : firstTiles) {
        const Shape tile = Rectangle(0, int32_t(below), a, int32_t(std::min<int64_t>(b - below, height)));
        WalkCells(src, dst, group, tile, PaintShape(tile, shader), RowProgress());
    }

    // The rest of every band starts above row 0.
    const std::vector<Band> rest = ColumnBands(0, a, width + a, b, height + b,
                                               CylinderColumnBandProgress(dst.width, int32_t(height), a),
                                               [&](int64_t x) { return firstRow(x) + b; });
    const Shape tile = Rectangle(0, 0, a, int32_t(std::min<int64_t>(b, height)));
    WalkCells(src, dst, rest, tile, PaintShape(tile, shader), progress);
}

}  // namespace mosaic
