// The grid is walked in strips of cell columns, one after the other. In a strip the
// points come from the generator jumped to each point column's first draw, the means
// (which read only the source) are taken in parallel, and the painting runs in
// parallel by output rows with every worker painting the strip's cells in the walk's
// order on its own rows, so a pixel claimed by two folded cells ends as in a plain
// walk at any thread count. Cells wholly above or right of the view draw and paint
// nothing; only their points' draws count, and Discard skips those.
#include "effects/mosaic/RandomPolygonKernels.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <span>
#include <utility>
#include <vector>

#include "effects/Parallel.h"
#include "effects/mosaic/CellWalker.h"
#include "effects/mosaic/PolygonCells.h"
#include "image/Random.h"

namespace mosaic {

namespace {

using Runs = std::vector<std::pair<int64_t, int64_t>>;

// Enough cells and pixels per strip to share among the threads, few enough that the
// progress still moves often on large pictures.
constexpr int64_t kStripCells = 1 << 16;
constexpr int64_t kStripPixels = 1 << 21;

// Progress in amounts gathered over time; the sum is what was added.
class TimedProgress {
public:
    explicit TimedProgress(RowProgress progress) : progress_(progress) {}

    void Add(int64_t steps) {
        if (!progress_) return;
        pending_ += steps;
        const auto now = std::chrono::steady_clock::now();
        if (started_ && now - last_ < std::chrono::milliseconds(kProgressMilliseconds)) return;
        started_ = true;
        last_ = now;
        Flush();
    }

    void Flush() {
        for (; pending_ > 0; pending_ -= std::min<int64_t>(pending_, INT_MAX))
            progress_(int(std::min<int64_t>(pending_, INT_MAX)));
    }

private:
    RowProgress progress_;
    int64_t pending_ = 0;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_{};
};

struct Colour {
    uint8_t b = 0, g = 0, r = 0;
    bool any = false;  // the part holds at least one pixel of the view
};

// A cell's means: the quadrilateral's, or triangle A's and B's.
struct CellColours {
    Colour a, b;
};

struct Grid {
    int64_t columns = 0, rows = 0;  // C and R, at least 1
    int64_t cellW = 0, cellH = 0;
    int64_t lastColumn = 0, lastRow = 0;  // the last cells that can reach into the view
};

Grid MakeGrid(int32_t width, int32_t height, int32_t columns, int32_t rows) {
    Grid g;
    g.columns = std::max(columns, 1);
    g.rows = std::max(rows, 1);
    g.cellW = width / g.columns + 1;
    g.cellH = height / g.rows + 1;
    // Cell (c, k) starts at column (c - 1) cellW and row (k - 1) cellH.
    g.lastColumn = std::min(g.columns, (int64_t(width) - 1) / g.cellW + 1);
    g.lastRow = std::min(g.rows, (int64_t(height) - 1) / g.cellH + 1);
    return g;
}

// The points of columns first .. last, rows 0 .. grid.lastRow + 1, column by column.
std::vector<Point> PointColumns(const Grid& g, int64_t first, int64_t last) {
    const int64_t height = g.lastRow + 2;
    std::vector<Point> points(size_t((last - first + 1) * height));
    effect::ForEachRowBand(int32_t(last - first + 1), RowProgress(), [&](int32_t from, int32_t end) {
        for (int64_t c = first + from; c < first + end; ++c) {
            EffectRandom random(0);
            random.Discard(uint64_t(2 * c) * uint64_t(g.rows + 2));  // two draws per point
            Point* column = &points[size_t((c - first) * height)];
            for (int64_t i = 0; i < height; ++i) {
                const int64_t x = random.Next() % g.cellW + (c - 1) * g.cellW;
                const int64_t y = random.Next() % g.cellH + (i - 1) * g.cellH;
                column[i] = {int32_t(x), int32_t(y)};
            }
        }
    });
    return points;
}

// One cell's outlines and the box its pixels are looked for in.
struct CellShape {
    std::array<Point, 4> quad;  // P[c][k], P[c+1][k], P[c+1][k+1], P[c][k+1]
    std::array<Point, 3> a, b;
    int64_t rowFirst = 0, rowEnd = 0;  // rows the outline spans, within the box
    int64_t xFirst = 0, xLast = 0;     // the box's columns
};

CellShape ShapeOf(const Grid& g, std::span<const Point> points, int64_t firstColumn, int64_t c, int64_t k) {
    const int64_t height = g.lastRow + 2;
    auto at = [&](int64_t column, int64_t i) { return points[size_t((column - firstColumn) * height + i)]; };
    CellShape s;
    const Point p00 = at(c, k), p10 = at(c + 1, k), p11 = at(c + 1, k + 1), p01 = at(c, k + 1);
    s.quad = {p00, p10, p11, p01};
    s.a = {p10, p01, p11};
    s.b = {p00, p10, p01};
    int64_t lo = p00.y, hi = p00.y;
    for (const Point& p : s.quad) lo = std::min<int64_t>(lo, p.y), hi = std::max<int64_t>(hi, p.y);
    // An edge counts for rows from its lower end up to but not including its upper one.
    s.rowFirst = std::max(lo, int64_t(p00.y) - 2 * g.cellH);
    s.rowEnd = std::min(hi, int64_t(p00.y) + 2 * g.cellH);
    s.xFirst = int64_t(p00.x) - 2 * g.cellW;
    s.xLast = int64_t(p00.x) + 2 * g.cellW - 1;
    return s;
}

// The runs of row y in `from` and not in `minus` (both sorted and disjoint).
void Subtract(const Runs& from, const Runs& minus, Runs& out) {
    out.clear();
    size_t j = 0;
    for (auto [lo, hi] : from) {
        while (j < minus.size() && minus[j].second < lo) ++j;
        for (size_t m = j; m < minus.size() && minus[m].first <= hi; ++m) {
            if (minus[m].first > lo) out.push_back({lo, minus[m].first - 1});
            lo = std::max(lo, minus[m].second + 1);
        }
        if (lo <= hi) out.push_back({lo, hi});
    }
}

// Scratch rows of one worker.
struct RowScratch {
    Runs a, b, rest;
};

// Calls visit(part, x0, x1) for the cell's pixels of row y within the box and the
// view: part 0 the quadrilateral or triangle A, part 1 the rest of triangle B.
template <class Visit>
void CellRow(const CellShape& s, bool triangles, int64_t y, int64_t width, RowScratch& r, Visit visit) {
    const int64_t xMin = std::max<int64_t>(s.xFirst, 0), xMax = std::min(s.xLast, width - 1);
    auto clipped = [&](const Runs& runs, int part) {
        for (auto [lo, hi] : runs) {
            lo = std::max(lo, xMin), hi = std::min(hi, xMax);
            if (lo <= hi) visit(part, lo, hi);
        }
    };
    if (!triangles) {
        PolygonRowRuns(s.quad, y, r.a);
        clipped(r.a, 0);
        return;
    }
    PolygonRowRuns(s.a, y, r.a);
    PolygonRowRuns(s.b, y, r.b);
    Subtract(r.b, r.a, r.rest);
    clipped(r.a, 0);
    clipped(r.rest, 1);
}

Colour MeanOf(int64_t b, int64_t g, int64_t r, int64_t n) {
    if (n == 0) return {};
    // Sums and count in double precision, each quotient truncated toward zero.
    const double count = double(n);
    return {uint8_t(int32_t(double(b) / count)), uint8_t(int32_t(double(g) / count)),
            uint8_t(int32_t(double(r) / count)), true};
}

void RandomCells(ConstImageView src, ImageView dst, int32_t columns, int32_t rows, bool triangles,
                 RowProgress progress) {
    if (!RandomCountsUsable(columns, rows) || src.IsEmpty() || dst.IsEmpty()) return;
    const Grid g = MakeGrid(src.width, src.height, columns, rows);
    const int64_t width = src.width, height = src.height;
    const int64_t cellsPerColumn = g.lastRow + 1;
    const int64_t stripColumns =
        std::max<int64_t>(1, std::min(kStripCells / cellsPerColumn, kStripPixels / (g.cellW * height)));
    TimedProgress timed(progress);

    std::vector<CellColours> colours;
    for (int64_t c0 = 0; c0 <= g.lastColumn; c0 += stripColumns) {
        const int64_t c1 = std::min(g.lastColumn, c0 + stripColumns - 1);
        timed.Add((c1 - c0 + 1) * (g.rows + 1));
        const std::vector<Point> points = PointColumns(g, c0, c1 + 1);
        auto shape = [&](int64_t c, int64_t k) { return ShapeOf(g, points, c0, c, k); };

        const int64_t cells = (c1 - c0 + 1) * cellsPerColumn;
        colours.assign(size_t(cells), CellColours{});
        effect::ForEachRowBand(int32_t(cells), RowProgress(), [&](int32_t first, int32_t end) {
            RowScratch scratch;
            for (int64_t i = first; i < end; ++i) {
                const CellShape s = shape(c0 + i / cellsPerColumn, i % cellsPerColumn);
                int64_t sums[2][3] = {}, counts[2] = {};
                const int64_t yFirst = std::max<int64_t>(s.rowFirst, 0), yEnd = std::min(s.rowEnd, height);
                for (int64_t y = yFirst; y < yEnd; ++y) {
                    const uint8_t* row = src.Row(int32_t(y));
                    CellRow(s, triangles, y, width, scratch, [&](int part, int64_t x0, int64_t x1) {
                        SumRun(row + 3 * x0, x1 - x0 + 1, sums[part][0], sums[part][1], sums[part][2]);
                        counts[part] += x1 - x0 + 1;
                    });
                }
                colours[size_t(i)] = {MeanOf(sums[0][0], sums[0][1], sums[0][2], counts[0]),
                                      MeanOf(sums[1][0], sums[1][1], sums[1][2], counts[1])};
            }
        });

        effect::ForEachRowBand(int32_t(height), RowProgress(), [&](int32_t lo, int32_t hi) {
            RowScratch scratch;
            // Cell k spans rows (k - 1) cellH .. (k + 1) cellH - 1 at most.
            const int64_t kFirst = std::max<int64_t>(0, lo / g.cellH - 1);
            const int64_t kLast = std::min(g.lastRow, (int64_t(hi) - 1) / g.cellH + 1);
            for (int64_t c = c0; c <= c1; ++c)
                for (int64_t k = kFirst; k <= kLast; ++k) {
                    const CellColours& colour = colours[size_t((c - c0) * cellsPerColumn + k)];
                    if (!colour.a.any && !colour.b.any) continue;
                    const CellShape s = shape(c, k);
                    const int64_t yFirst = std::max<int64_t>(s.rowFirst, lo), yEnd = std::min<int64_t>(s.rowEnd, hi);
                    for (int64_t y = yFirst; y < yEnd; ++y) {
                        uint8_t* row = dst.Row(int32_t(y));
                        CellRow(s, triangles, y, width, scratch, [&](int part, int64_t x0, int64_t x1) {
                            const Colour& m = part == 0 ? colour.a : colour.b;
                            for (uint8_t* p = row + 3 * x0; p <= row + 3 * x1; p += 3) p[0] = m.b, p[1] = m.g, p[2] = m.r;
                        });
                    }
                }
        });
    }
    timed.Add((g.columns - g.lastColumn) * (g.rows + 1));
    timed.Flush();
}

}  // namespace

bool RandomCountsUsable(int32_t columns, int32_t rows) {
    const int64_t c = std::max(columns, 1), r = std::max(rows, 1);
    return (c + 1) * (r + 1) <= INT32_MAX;
}

int64_t RandomPolygonSteps(int32_t columns, int32_t rows) {
    if (!RandomCountsUsable(columns, rows)) return 0;
    return (int64_t(std::max(columns, 1)) + 1) * (int64_t(std::max(rows, 1)) + 1);
}

void RandomRects(ConstImageView src, ImageView dst, int32_t columns, int32_t rows, RowProgress progress) {
    RandomCells(src, dst, columns, rows, false, progress);
}

void RandomTriangles(ConstImageView src, ImageView dst, int32_t columns, int32_t rows, RowProgress progress) {
    RandomCells(src, dst, columns, rows, true, progress);
}

}  // namespace mosaic
