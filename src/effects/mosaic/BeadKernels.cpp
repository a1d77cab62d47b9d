/*
 * Paints beads and circles on a grid of cells 2r apart. WalkCells averages each cell over a sample
 * shape and hands the mean to a painter over a paint shape. Beads shade each pixel as mean plus
 * light minus shade times the distance from the cell's centre, in one staggered layer or in an
 * aligned layer followed by a staggered one. Circles paint flat squares and then flat discs. The
 * step functions count the same bands the painters report as progress.
 */
#include "effects/mosaic/BeadKernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/mosaic/CellWalker.h"

namespace mosaic {

namespace {

// Outside 1..kMostBeadRadius, every painter returns without writing and every step count is 0.
bool RadiusUsable(int32_t r) { return r >= 1 && r <= kMostBeadRadius; }

// The fall-off shade * sqrt(d^2) by squared distance. Beads of the dialog's sizes find
// every distance in the table; larger ones compute the rest the same way.
class Falloff {
public:
    // The table covers squared distances up to 2r², capped at 65536 entries: r = 100 gives 20001
    // entries, while r = 200 (80001) is cut to 65536.
    Falloff(double shade, int32_t radius) : shade_(shade) {
        const int64_t most = std::min<int64_t>(2 * int64_t(radius) * radius, kTableSize - 1);
        table_.resize(size_t(most + 1));
        for (int64_t d2 = 0; d2 <= most; ++d2) table_[size_t(d2)] = At(d2);
    }
    // Distances past the table are computed by the same At, so a lookup and a computation give the
    // same value.
    double operator()(int64_t d2) const { return d2 < int64_t(table_.size()) ? table_[size_t(d2)] : At(d2); }

private:
    static constexpr int64_t kTableSize = 1 << 16;
    double At(int64_t d2) const { return shade_ * std::pow(double(d2), 0.5); }

    double shade_;
    std::vector<double> table_;
};

// One layer of beads: bands of rows as given, each bead painted over `paint`.
void BeadLayer(ConstImageView src, ImageView dst, std::span<const Band> bands, const Shape& sample,
               const Shape& paint, const Falloff& falloff, double light, RowProgress progress) {
    // dy is the row's offset from the cell's centre, and dx runs over the run's columns, with out
    // stepping 3 bytes per pixel. With shade 2 and an offset of (3, 4), d² is 25 and s is 10,
    // subtracted from each channel's mean plus light.
    auto shadeRun = [&](const Cell&, const Mean& m, int32_t dy, int32_t dxFirst, int32_t dxLast, uint8_t* out) {
        const int64_t dy2 = int64_t(dy) * dy;
        for (int64_t dx = dxFirst; dx <= dxLast; ++dx, out += 3) {
            const double s = falloff(dx * dx + dy2);
            out[0] = ByteOf16((m.b + light) - s);
            out[1] = ByteOf16((m.g + light) - s);
            out[2] = ByteOf16((m.r + light) - s);
        }
    };
    // The mean is taken over the sample shape, but only the paint shape's pixels are written.
    WalkCells(src, dst, bands, sample, PaintShape(paint, shadeRun), progress);
}

// The staggered rows -r, r, 3r, ...: the row at y starts at column ((y / 2r) mod 2) r,
// so the rows at -r and r both start at 0.
std::vector<Band> StaggeredBeadRows(int64_t width, int64_t height, int32_t r, int32_t progress) {
    const int64_t pitch = 2 * int64_t(r);
    // The bands run in columns up to width + pitch and in rows up to height + pitch, so cells past
    // the picture's edges are still walked. With r = 10, rows -10, 10, 30 and 50 start at 0, 0, 10
    // and 0: -10 / 20 truncates to 0.
    return RowBands(-int64_t(r), pitch, height + pitch, int32_t(pitch), width + pitch, progress,
                    [=](int64_t y) { return ((y / pitch) % 2) * r; });
}

// For r = 10 and an extra of 3, this gives 169, which Disc receives as its squared limit.
int64_t SquaredRadius(int32_t r, int32_t extra) {
    const int64_t reach = int64_t(r) + extra;
    return reach * reach;
}

}  // namespace

void BeadsSingle(ConstImageView src, ImageView dst, int32_t radius, double light, double shade, int32_t squareness,
                 RowProgress progress) {
    if (!RadiusUsable(radius)) return;
    // Each band reports 2r steps, which is the pitch that BeadsSingleSteps multiplies by.
    const std::vector<Band> rows = StaggeredBeadRows(src.width, src.height, radius, 2 * radius);
    BeadLayer(src, dst, rows, Disc(radius, SquaredRadius(radius, 0)), Disc(radius, SquaredRadius(radius, squareness)),
              Falloff(shade, radius), light, progress);
}

void BeadsDouble(ConstImageView src, ImageView dst, int32_t radius, double light, double shade, int32_t squareness,
                 RowProgress progress) {
    if (!RadiusUsable(radius)) return;
    const int64_t pitch = 2 * int64_t(radius);
    const Shape inner = Disc(radius, SquaredRadius(radius, 0));
    const Falloff falloff(shade, radius);
    // The first layer starts at row 0 and shifts every row by r / 2, truncated (r = 5 gives 2). It
    // paints the plain disc, and the staggered layer then paints its squareness disc over it.
    const std::vector<Band> first = RowBands(0, pitch, int64_t(src.height) + pitch, int32_t(pitch),
                                             int64_t(src.width) + pitch, radius, [=](int64_t) { return radius / 2; });
    BeadLayer(src, dst, first, inner, inner, falloff, light, progress);
    const std::vector<Band> second = StaggeredBeadRows(src.width, src.height, radius, radius);
    BeadLayer(src, dst, second, inner, Disc(radius, SquaredRadius(radius, squareness)), falloff, light, progress);
}

void Circles(ConstImageView src, ImageView dst, int32_t radius, int32_t squareness, CircleGrid grid,
             RowProgress progress) {
    if (!RadiusUsable(radius)) return;
    const int64_t r = radius, pitch = 2 * r;
    const int64_t limit = int64_t(src.height) + pitch, xLimit = int64_t(src.width) + pitch;
    const bool picture = grid == CircleGrid::Picture;
    // Squares start half a pitch to the left on even rows of cells, discs on odd ones.
    const std::vector<Band> squares = RowBands(picture ? -r : 0, pitch, limit, int32_t(pitch), xLimit,
                                               int32_t(pitch), [=](int64_t y) { return r * ((y / pitch) % 2 - 1); });
    const std::vector<Band> discs = RowBands(picture ? 0 : r, pitch, limit, int32_t(pitch), xLimit, int32_t(pitch),
                                             [=](int64_t y) { return r * ((y / pitch) % 2); });
    const Shape disc = Disc(radius, SquaredRadius(radius, squareness));
    // Every pixel of the run gets the same three bytes from the cell's mean; dy plays no part.
    auto flat = [](const Cell&, const Mean& m, int32_t, int32_t dxFirst, int32_t dxLast, uint8_t* out) {
        const uint8_t b = ByteOf(m.b), g = ByteOf(m.g), red = ByteOf(m.r);
        for (int32_t dx = dxFirst; dx <= dxLast; ++dx, out += 3) {
            out[0] = b;
            out[1] = g;
            out[2] = red;
        }
    };
    const Shape square = Square(radius);
    // Squares are painted first, so the discs drawn after them cover the squares where the two
    // overlap.
    WalkCells(src, dst, squares, disc, PaintShape(square, flat), progress);
    WalkCells(src, dst, discs, disc, PaintShape(disc, flat), progress);
}

// The count must equal what BeadsSingle reports: one band per row from -r below height + pitch,
// each worth one pitch.
int64_t BeadsSingleSteps(int64_t height, int32_t radius) {
    if (!RadiusUsable(radius)) return 0;
    const int64_t pitch = 2 * int64_t(radius);
    return CountBelow(-radius, pitch, height + pitch) * pitch;
}

// Two layers, starting at 0 and at -r, each band worth r steps, match BeadsDouble's two calls.
int64_t BeadsDoubleSteps(int64_t height, int32_t radius) {
    if (!RadiusUsable(radius)) return 0;
    const int64_t pitch = 2 * int64_t(radius);
    return (CountBelow(0, pitch, height + pitch) + CountBelow(-radius, pitch, height + pitch)) * radius;
}

// Counts bands starting at -r and at 0, each worth one pitch.
int64_t CirclesSteps(int64_t height, int32_t radius) {
    if (!RadiusUsable(radius)) return 0;
    const int64_t pitch = 2 * int64_t(radius);
    return (CountBelow(-radius, pitch, height + pitch) + CountBelow(0, pitch, height + pitch)) * pitch;
}

}  // namespace mosaic
