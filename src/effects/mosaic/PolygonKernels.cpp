#include "effects/mosaic/PolygonKernels.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "effects/Parallel.h"
#include "effects/mosaic/CellWalker.h"
#include "effects/mosaic/Lattice.h"

namespace mosaic {

namespace {

// One cell: its outline in the lattice's order and its inclusive scan box.
struct PolygonCell {
    std::array<Point, 6> points;
    int32_t count = 0;
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;

    std::span<const Point> Outline() const { return {points.data(), size_t(count)}; }
};

// A lattice row of cells as processed: `count` cells from column firstI every stepI
// (triangles: two cells per column), rows y0 .. y1 between them. Cells are made from
// the lattice when needed: at the smallest sides there are millions of them.
struct CellBand {
    int32_t r = 0, firstI = 0, stepI = 1, count = 0;
    size_t firstCell = 0;  // the band's first cell among all, for the means
    int64_t y0 = INT64_MAX, y1 = INT64_MIN;
};

struct Counts {
    int64_t columns = 0;  // points per lattice row
    int64_t rows = 0;     // lattice rows processed
};

Counts CountsFor(int64_t width, int64_t height, int64_t side) {
    return {LatticeSteps(-side, side, width) + 2,
            std::max<int64_t>(LatticeSteps(-side, RowHeight(int32_t(side)), height), 1)};
}

PolygonCell Make(std::initializer_list<Point> points, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    PolygonCell c;
    std::copy(points.begin(), points.end(), c.points.begin());
    c.count = int32_t(points.size());
    c.x0 = x0, c.x1 = x1, c.y0 = y0, c.y1 = y1;
    return c;
}

// Cell k of a band, with its box as the effect scans it.
PolygonCell CellOf(const Lattice& l, PolygonShape shape, const CellBand& band, int32_t k) {
    const int32_t r = band.r;
    const int32_t i = shape == PolygonShape::Triangles ? k / 2 : band.firstI + k * band.stepI;
    const Point a = l.Apex(r, i), lf = l.Left(r, i), f = l.Right(r, i);
    switch (shape) {
        case PolygonShape::Triangles: {
            if (k % 2 == 0) return Make({a, lf, f}, lf.x, f.x, a.y, lf.y);
            const Point a1 = l.Apex(r, i + 1);
            return Make({a, a1, f}, a.x, a1.x, a.y, f.y);
        }
        case PolygonShape::Diamonds: {
            const Point b = r % 2 == 0 ? l.Left(r + 1, i) : l.Right(r + 1, i);
            return Make({a, lf, b, f}, lf.x, f.x, a.y, b.y);
        }
        case PolygonShape::Hexagons:
        default: {
            const Point top = l.Apex(r + 2, i), right = l.Right(r, i + 1);
            return Make({a, lf, top, l.Apex(r + 2, i + 1), right, l.Apex(r, i + 1)}, lf.x, right.x, a.y, top.y);
        }
    }
}

// The bands in the effect's order: triangles row after row; diamonds and hexagons the
// even rows, then the odd ones.
std::vector<CellBand> LayOut(const Lattice& l, PolygonShape shape, int32_t m) {
    const int32_t v = l.columns;
    std::vector<CellBand> bands;
    size_t cells = 0;
    auto row = [&](int32_t r, int32_t firstI, int32_t stepI) {
        CellBand band{r, firstI, stepI, 0, cells};
        if (shape == PolygonShape::Triangles)
            band.count = 2 * (v - 1);
        else if (shape == PolygonShape::Diamonds)
            band.count = v - 1;
        else
            band.count = firstI < v - 2 ? (v - 3 - firstI) / stepI + 1 : 0;
        for (int32_t k = 0; k < band.count; ++k) {
            const PolygonCell c = CellOf(l, shape, band, k);
            band.y0 = std::min<int64_t>(band.y0, c.y0);
            band.y1 = std::max<int64_t>(band.y1, c.y1);
        }
        cells += size_t(band.count);
        bands.push_back(band);
    };
    if (shape == PolygonShape::Triangles) {
        for (int32_t r = 0; r < m; ++r) row(r, 0, 1);
        return bands;
    }
    const bool hex = shape == PolygonShape::Hexagons;
    for (int32_t r = 0; r < m; r += 2) row(r, 0, hex ? 3 : 1);
    for (int32_t r = 1; r < m; r += 2) row(r, hex ? 1 : 0, hex ? 3 : 1);
    return bands;
}

// Calls run(y, x0, x1) for every row of the cell's box inside the view and every inside
// run of that row clipped to the box and the view.
template <class Run>
void ForEachRun(const PolygonCell& c, int64_t width, int64_t height, int64_t rowFirst, int64_t rowEnd,
                std::vector<std::pair<int64_t, int64_t>>& runs, Run&& run) {
    const int64_t yFirst = std::max<int64_t>({c.y0, 0, rowFirst});
    const int64_t yLast = std::min<int64_t>({c.y1, height - 1, rowEnd - 1});
    const int64_t xFirst = std::max<int64_t>(c.x0, 0), xLast = std::min<int64_t>(c.x1, width - 1);
    if (xFirst > xLast) return;
    for (int64_t y = yFirst; y <= yLast; ++y) {
        PolygonRowRuns(c.Outline(), y, runs);
        for (const auto& [lo, hi] : runs) {
            const int64_t x0 = std::max(lo, xFirst), x1 = std::min(hi, xLast);
            if (x0 <= x1) run(y, x0, x1);
        }
    }
}

struct CellMean {
    uint8_t b = 0, g = 0, r = 0;
    bool any = false;
};

}  // namespace

bool PolygonSideUsable(int64_t side, int64_t width, int64_t height) {
    if (side < 2 || side > (int64_t(1) << 24) || width < 1 || height < 1) return false;
    const Counts k = CountsFor(width, height, side);
    return LatticeFits(side, k.rows + 2, k.columns);
}

int64_t PolygonRows(int64_t width, int64_t height, int32_t side) {
    return PolygonSideUsable(side, width, height) ? CountsFor(width, height, side).rows : 0;
}

int64_t PolygonSteps(int64_t width, int64_t height, int32_t side) {
    return PolygonRows(width, height, side) * (side >= 2 ? RowHeight(side) : 0);
}

void PolygonMosaic(ConstImageView src, ImageView dst, PolygonShape shape, int32_t side, RowProgress progress) {
    if (!PolygonSideUsable(side, src.width, src.height)) return;
    const Counts k = CountsFor(src.width, src.height, side);
    const int32_t m = int32_t(k.rows);
    const int32_t pointRows = m + (shape == PolygonShape::Hexagons ? 2 : 1);
    const Lattice lattice = BuildLattice(side, pointRows, int32_t(k.columns));
    const std::vector<CellBand> bands = LayOut(lattice, shape, m);
    const size_t cellCount = bands.empty() ? 0 : bands.back().firstCell + size_t(bands.back().count);

    const int64_t width = src.width, height = src.height;
    // Means read only the source, so the bands average in parallel, one progress step
    // of a lattice row's height each, in band order.
    std::vector<CellMean> means(cellCount);
    const int32_t rowHeight = RowHeight(side);
    auto step = [&](int) { progress(rowHeight); };
    effect::ForEachRowBand(int32_t(bands.size()), progress ? RowProgress(step) : RowProgress(),
                           [&](int32_t first, int32_t end) {
                               std::vector<std::pair<int64_t, int64_t>> runs;
                               for (int32_t bi = first; bi < end; ++bi)
                                   for (int32_t ck = 0; ck < bands[size_t(bi)].count; ++ck) {
                                       const CellBand& band = bands[size_t(bi)];
                                       const PolygonCell cell = CellOf(lattice, shape, band, ck);
                                       int64_t sb = 0, sg = 0, sr = 0, n = 0;
                                       ForEachRun(cell, width, height, 0, height, runs,
                                                  [&](int64_t y, int64_t x0, int64_t x1) {
                                                      SumRun(src.Row(int32_t(y)) + x0 * 3, x1 - x0 + 1, sb, sg, sr);
                                                      n += x1 - x0 + 1;
                                                  });
                                       if (n == 0) continue;
                                       means[band.firstCell + size_t(ck)] = {uint8_t(sb / n), uint8_t(sg / n),
                                                                             uint8_t(sr / n), true};
                                   }
                           });

    // Cells of neighbouring rows may claim the same pixel when the integer halves
    // bend the lattice; every worker paints all cells in order on its own rows, so the
    // later cell wins as in a plain walk.
    effect::ForEachRowBand(dst.height, RowProgress(), [&](int32_t first, int32_t end) {
        std::vector<std::pair<int64_t, int64_t>> runs;
        for (const CellBand& band : bands) {
            if (band.y1 < first || band.y0 >= end) continue;
            for (int32_t ck = 0; ck < band.count; ++ck) {
                const CellMean& mean = means[band.firstCell + size_t(ck)];
                if (!mean.any) continue;
                const PolygonCell cell = CellOf(lattice, shape, band, ck);
                if (cell.y1 < first || cell.y0 >= end) continue;
                ForEachRun(cell, width, height, first, end, runs, [&](int64_t y, int64_t x0, int64_t x1) {
                    uint8_t* out = dst.Row(int32_t(y)) + x0 * 3;
                    for (int64_t x = x0; x <= x1; ++x, out += 3) {
                        out[0] = mean.b;
                        out[1] = mean.g;
                        out[2] = mean.r;
                    }
                });
            }
        }
    });
}

}  // namespace mosaic
