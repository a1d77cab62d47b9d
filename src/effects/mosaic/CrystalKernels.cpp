#include "effects/mosaic/CrystalKernels.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "effects/mosaic/CellWalker.h"

namespace mosaic {

namespace {

bool RadiusWalks(int radius) { return radius >= 1 && radius <= kMostCellRadius; }

// Both layers as one walk: the second layer's diamonds must land after all of the
// first's.
std::vector<Band> CrystalBands(int width, int height, int radius, CrystalLayer second) {
    const int64_t r = radius, pitch = 2 * r, w = width, h = height;
    // Rows -R and R start at -R, 3R at -2R: the row's double-pitch number picks it.
    std::vector<Band> bands =
        RowBands(-r, pitch, h + pitch, int32_t(pitch), w + pitch, radius,
                 [=](int64_t y) { return -r * ((y / pitch) % 2 + 1); });
    const auto secondPhase = [=](int64_t y) { return -r * ((y / pitch) % 2); };
    const std::vector<Band> layer =
        second == CrystalLayer::Descending
            ? RowBands(h - 1 + pitch - h % r, -r, -r, int32_t(pitch), w + pitch, radius, secondPhase)
            : RowBands(-r, r, h + pitch, int32_t(pitch), w + pitch, radius, secondPhase);
    bands.insert(bands.end(), layer.begin(), layer.end());
    return bands;
}

std::vector<Band> WeaveBands(int width, int height, int radius) {
    const int64_t pitch = 2 * int64_t(radius);
    return RowBands(0, pitch, int64_t(height) + pitch, int32_t(pitch), int64_t(width) + pitch, int32_t(pitch),
                    [half = radius / 2](int64_t) { return int64_t(half); });
}

// The height term E of a weave code at (dx, dy), a saddle in its dx^2 - dy^2 turn.
double WeaveHeight(int code, int64_t dx, int64_t dy) {
    const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    switch (code) {
    case 1:
    case 6: return double(dx * dx - dy * dy);
    case 2: return double(ax);
    case 3: return double(-ax);
    case 4: return double(dx);
    case 5: return double(-dx);
    case 7: return double(ay);
    case 8: return double(-ay);
    case 9: return double(dy);
    case 10: return double(-dy);
    case 11: return std::sqrt(double(dx * dx + dy * dy));
    case 12: return double(ax + ay);
    default: return 0;
    }
}

// Whether a saddle cell takes dy^2 - dx^2: code 1 where band and cell differ in
// parity, code 6 where exactly one of them is a multiple of 3.
bool SaddleTurned(int code, int32_t band, int32_t cell) {
    if (code == 1) return (band % 2 == 0) != (cell % 2 == 0);
    if (code == 6) return (band % 3 == 0) != (cell % 3 == 0);
    return false;
}

// Up to this radius the weave keeps E * shade for every offset of the square (8 MB at
// most); beyond, it works each one out as it paints.
constexpr int kWeaveTableRadius = 511;

}  // namespace

void Crystals(ConstImageView src, ImageView dst, int radius, double light, double shade, CrystalLayer second,
              RowProgress progress) {
    if (!RadiusWalks(radius) || src.IsEmpty() || dst.IsEmpty()) return;
    const std::vector<Band> bands = CrystalBands(dst.width, dst.height, radius, second);

    // d * shade for each distance, as the plain product would give it.
    std::vector<double> fall(size_t(radius) + 1);
    for (int d = 0; d <= radius; ++d) fall[size_t(d)] = d * shade;

    const Shape square = Square(radius);
    const Shape diamond = Diamond(radius);
    const auto paint = PaintShape(diamond, [&](const Cell&, const Mean& m, int32_t dy, int32_t dxFirst,
                                               int32_t dxLast, uint8_t* out) {
        const double b = m.b + light, g = m.g + light, r = m.r + light;
        const double* row = fall.data() + (dy < 0 ? -dy : dy);
        for (int32_t dx = dxFirst; dx <= dxLast; ++dx, out += 3) {
            const double s = row[dx < 0 ? -dx : dx];
            out[0] = ByteOf(b - s);
            out[1] = ByteOf(g - s);
            out[2] = ByteOf(r - s);
        }
    });
    WalkCells(src, dst, bands, square, paint, progress);
}

int64_t CrystalsProgressTotal(int height, int radius, CrystalLayer second) {
    if (!RadiusWalks(radius)) return 0;
    return ProgressOf(CrystalBands(0, height, radius, second));
}

void Weave(ConstImageView src, ImageView dst, int radius, double light, double shade, int code, WeaveRows rows,
           RowProgress progress) {
    if (!RadiusWalks(radius) || src.IsEmpty() || dst.IsEmpty()) return;
    const std::vector<Band> bands = WeaveBands(dst.width, dst.height, radius);
    // Every term but the vertical ramps is even in dy, so turning dy round for a
    // top-down copy turns exactly those two.
    const int64_t dySign = rows == WeaveRows::Down ? -1 : 1;
    const int64_t side = 2 * int64_t(radius) + 1;

    std::vector<double> table;
    if (radius <= kWeaveTableRadius) {
        table.resize(size_t(side * side));
        for (int64_t dy = -radius; dy <= radius; ++dy)
            for (int64_t dx = -radius; dx <= radius; ++dx)
                table[size_t((dy + radius) * side + dx + radius)] = WeaveHeight(code, dx, dy * dySign) * shade;
    }

    const Shape square = Square(radius);
    const auto paint = PaintShape(square, [&](const Cell& c, const Mean& m, int32_t dy, int32_t dxFirst,
                                              int32_t dxLast, uint8_t* out) {
        const double b = m.b + light, g = m.g + light, r = m.r + light;
        // A turned saddle's E is the negated one, and so, exactly, is E * shade.
        const bool turned = SaddleTurned(code, c.band, c.index);
        const double* row = table.empty() ? nullptr : table.data() + size_t((int64_t(dy) + radius) * side + radius);
        for (int32_t dx = dxFirst; dx <= dxLast; ++dx, out += 3) {
            const double et = row ? row[dx] : WeaveHeight(code, dx, dy * dySign) * shade;
            const double s = turned ? -et : et;
            out[0] = ByteOf(b - s);
            out[1] = ByteOf(g - s);
            out[2] = ByteOf(r - s);
        }
    });
    WalkCells(src, dst, bands, square, paint, progress);
}

int64_t WeaveProgressTotal(int height, int radius) {
    if (!RadiusWalks(radius)) return 0;
    return ProgressOf(WeaveBands(0, height, radius));
}

}  // namespace mosaic
