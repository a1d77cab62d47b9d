// The walk every cell mosaic shares: bands of cells laid out by the effect (a band
// origin, a pitch between bands and between cells, a phase rule that gives each band
// its first cell), each cell's mean colour taken over its sample shape from the
// source, then the cell painted through the effect's painter, band after band and
// cell after cell, so that where cells overlap the later one wins.
//
// Means never read what the walk writes, so they are taken in parallel, band by band
// (one progress step per band, of the band's own amount). The painting runs in
// parallel by output rows: every worker paints the cells of a group of bands in the
// walk's order, but only on its own rows. Each pixel therefore sees the same writes
// in the same order as in a plain walk, and the bytes do not depend on the number of
// threads.
//
// Coordinates are memory rows of the view: buffer rows counted from the picture's
// bottom for an image, rows counted from the top for a preview's region copy. The
// effects and their previews build their bands in those coordinates, each with the
// phases its own description gives.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "effects/Parallel.h"
#include "effects/PixelMath.h"
#include "image/ImageView.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mosaic {

// One band of cells: anchors (x, y), (x + stepX, y + stepY), ..., `count` of them.
struct Band {
    int32_t x = 0, y = 0;
    int32_t stepX = 0, stepY = 0;
    int32_t count = 0;
    int32_t number = 0;    // the band's number within its pass, from 1
    int32_t progress = 0;  // what the band adds to the progress position
};

// A cell as the painter sees it: its anchor, its band's number and its own number in
// the band, both from 1.
struct Cell {
    int32_t x = 0, y = 0;
    int32_t band = 0;
    int32_t index = 0;
};

// How many of first, first + pitch, ... lie below limit (pitch > 0).
inline int32_t CountBelow(int64_t first, int64_t pitch, int64_t limit) {
    if (pitch <= 0 || first >= limit) return 0;
    return static_cast<int32_t>((limit - first + pitch - 1) / pitch);
}

// Bands fed by rows: band rows y = first, first + step, ... while y < limit (a
// positive step) or y >= limit (a negative one); in the band at row y the cells start
// at column phase(y) and follow every `pitch` columns while below xLimit. Each band
// adds `progress` to the position. No bands for a step or pitch of 0.
template <class Phase>
std::vector<Band> RowBands(int64_t first, int64_t step, int64_t limit, int32_t pitch, int64_t xLimit,
                           int32_t progress, Phase phase) {
    std::vector<Band> bands;
    if (step == 0 || pitch <= 0) return bands;
    int32_t number = 1;
    for (int64_t y = first; step > 0 ? y < limit : y >= limit; y += step) {
        const int64_t x0 = phase(y);
        bands.push_back({static_cast<int32_t>(x0), static_cast<int32_t>(y), pitch, 0, CountBelow(x0, pitch, xLimit),
                         number++, progress});
    }
    return bands;
}

// Bands fed by columns: band columns x = first, first + step, ... while x < limit; in
// the band at column x the cells start at row phase(x) and follow every `pitch` rows
// while below yLimit.
template <class Phase>
std::vector<Band> ColumnBands(int64_t first, int64_t step, int64_t limit, int32_t pitch, int64_t yLimit,
                              int32_t progress, Phase phase) {
    std::vector<Band> bands;
    if (step <= 0 || pitch <= 0) return bands;
    int32_t number = 1;
    for (int64_t x = first; x < limit; x += step) {
        const int64_t y0 = phase(x);
        bands.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y0), 0, pitch, CountBelow(y0, pitch, yLimit),
                         number++, progress});
    }
    return bands;
}

// A set of offsets from a cell's anchor, as one run of columns per row: row dy =
// dyFirst + i holds the offsets dx = runs[i].first .. runs[i].second (none when first
// is greater).
struct Shape {
    int32_t dyFirst = 0;
    std::vector<std::pair<int32_t, int32_t>> runs;

    int32_t DyLast() const { return dyFirst + static_cast<int32_t>(runs.size()) - 1; }
};

// width x height offsets from (dx, dy).
inline Shape Rectangle(int32_t dx, int32_t dy, int32_t width, int32_t height) {
    Shape s{dy, {}};
    s.runs.assign(size_t(std::max(height, 0)), {dx, dx + width - 1});
    return s;
}

// Every offset with |dx| and |dy| at most r.
inline Shape Square(int32_t r) { return Rectangle(-r, -r, 2 * r + 1, 2 * r + 1); }

// The offsets of Square(r) with dx^2 + dy^2 < limit (strictly).
inline Shape Disc(int32_t r, int64_t limit) {
    Shape s{-r, {}};
    for (int64_t dy = -r; dy <= r; ++dy) {
        const int64_t room = limit - dy * dy;  // dx^2 < room
        if (room <= 0) {
            s.runs.push_back({1, 0});
            continue;
        }
        int64_t m = static_cast<int64_t>(std::sqrt(static_cast<double>(room)));
        while (m > 0 && m * m >= room) --m;
        while ((m + 1) * (m + 1) < room) ++m;
        m = std::min<int64_t>(m, r);
        s.runs.push_back({static_cast<int32_t>(-m), static_cast<int32_t>(m)});
    }
    return s;
}

// The offsets with |dx| + |dy| at most r.
inline Shape Diamond(int32_t r) {
    Shape s{-r, {}};
    for (int32_t dy = -r; dy <= r; ++dy) {
        const int32_t m = r - (dy < 0 ? -dy : dy);
        s.runs.push_back({-m, m});
    }
    return s;
}

// A cell's mean colour: the integer sums of its samples and their number; each
// channel's mean is sum / n in double precision, 0 for every channel without samples.
struct Mean {
    double b = 0, g = 0, r = 0;
    int64_t n = 0;
};

// Adds the blue, green and red bytes of n pixels from p to the three sums.
inline void SumRun(const uint8_t* p, int64_t n, int64_t& b, int64_t& g, int64_t& r) {
#if defined(__SSE2__)
    if (n >= 16) {
        // Sixteen pixels are three registers; in each, the bytes of one channel are
        // picked by a mask and added up by the sum of absolute differences from zero.
        alignas(16) static constexpr uint8_t kMasks[3][3][16] = {
            {{255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255},
             {0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0},
             {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0}},
            {{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0},
             {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255},
             {0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0}},
            {{0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0},
             {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0},
             {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255}},
        };
        const __m128i zero = _mm_setzero_si128();
        __m128i sums[3] = {zero, zero, zero};
        for (; n >= 16; n -= 16, p += 48)
            for (int k = 0; k < 3; ++k) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
                for (int c = 0; c < 3; ++c) {
                    const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(kMasks[k][c]));
                    sums[c] = _mm_add_epi64(sums[c], _mm_sad_epu8(_mm_and_si128(v, m), zero));
                }
            }
        int64_t* out[3] = {&b, &g, &r};
        for (int c = 0; c < 3; ++c) {
            alignas(16) int64_t lanes[2];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums[c]);
            *out[c] += lanes[0] + lanes[1];
        }
    }
#endif
    // Run sums stay in 32 bits: a run holds fewer than 2^24 pixels.
    uint32_t sb = 0, sg = 0, sr = 0;
    for (; n > 0; --n, p += 3) {
        sb += p[0];
        sg += p[1];
        sr += p[2];
    }
    b += sb, g += sg, r += sr;
}

// The mean over the offsets of `shape` around (x, y) that lie inside the view.
inline Mean MeanOver(ConstImageView src, const Shape& shape, int64_t x, int64_t y) {
    int64_t sb = 0, sg = 0, sr = 0, n = 0;
    const int64_t yFirst = std::max<int64_t>(y + shape.dyFirst, 0);
    const int64_t yLast = std::min<int64_t>(y + shape.DyLast(), int64_t(src.height) - 1);
    for (int64_t row = yFirst; row <= yLast; ++row) {
        const auto [lo, hi] = shape.runs[size_t(row - y - shape.dyFirst)];
        const int64_t x0 = std::max<int64_t>(x + lo, 0);
        const int64_t x1 = std::min<int64_t>(x + hi, int64_t(src.width) - 1);
        if (x0 > x1) continue;
        SumRun(src.Row(int32_t(row)) + x0 * 3, x1 - x0 + 1, sb, sg, sr);
        n += x1 - x0 + 1;
    }
    Mean m;
    m.n = n;
    if (n > 0) {
        m.b = double(sb) / double(n);
        m.g = double(sg) / double(n);
        m.r = double(sr) / double(n);
    }
    return m;
}

// A shaded value as a byte: truncated toward zero, then held to 0..255.
inline uint8_t ByteOf(double v) {
    const double held = v > 0 ? (v < 255 ? v : 255) : 0;  // NaN fails v > 0
    return static_cast<uint8_t>(static_cast<int32_t>(held));
}

// The same through a 16-bit signed value, as the bead shading stores it.
inline uint8_t ByteOf16(double v) {
    int32_t i;
    if (v > -2147483648.0 && v < 2147483648.0) {
        i = static_cast<int32_t>(v);  // truncates toward zero
    } else {
        if (std::isnan(v)) return 0;
        i = v > 0 ? INT32_MAX : INT32_MIN;
    }
    return pixel::ClampByte16(i);
}

// Paints `shape` around a cell: for each of its rows inside [rowFirst, rowEnd) and the
// view, shade(cell, mean, dy, dxFirst, dxLast, out) writes the pixels dxFirst..dxLast of
// offset row dy (already clipped to the view) from `out` on.
template <class Shade>
struct ShapePainter {
    const Shape& shape;
    Shade shade;

    std::pair<int32_t, int32_t> Reach() const { return {shape.dyFirst, shape.DyLast()}; }

    void operator()(ImageView dst, const Cell& c, const Mean& m, int32_t rowFirst, int32_t rowEnd) const {
        const int64_t yFirst = std::max<int64_t>(int64_t(c.y) + shape.dyFirst, rowFirst);
        const int64_t yEnd = std::min<int64_t>(int64_t(c.y) + shape.DyLast() + 1, rowEnd);
        for (int64_t row = yFirst; row < yEnd; ++row) {
            const int32_t dy = int32_t(row - c.y);
            const auto [lo, hi] = shape.runs[size_t(dy - shape.dyFirst)];
            const int64_t x0 = std::max<int64_t>(int64_t(c.x) + lo, 0);
            const int64_t x1 = std::min<int64_t>(int64_t(c.x) + hi, int64_t(dst.width) - 1);
            if (x0 > x1) continue;
            shade(c, m, dy, int32_t(x0 - c.x), int32_t(x1 - c.x), dst.Row(int32_t(row)) + x0 * 3);
        }
    }
};

template <class Shade>
ShapePainter<Shade> PaintShape(const Shape& shape, Shade shade) {
    return {shape, std::move(shade)};
}

// Walks `bands` in order: every cell's mean over `sample` (around its anchor) from src,
// then, for a cell with at least one sample, paint(dst, cell, mean, rowFirst, rowEnd),
// which writes only rows rowFirst .. rowEnd - 1 and none outside the rows
// cell.y + paint.Reach().first .. cell.y + paint.Reach().second. A cell without
// samples paints nothing. progress receives each band's amount in band order.
template <class Painter>
void WalkCells(ConstImageView src, ImageView dst, std::span<const Band> bands, const Shape& sample,
               const Painter& paint, RowProgress progress) {
    // Plain copies: the row painters below capture them.
    const std::pair<int32_t, int32_t> reach = paint.Reach();
    const int64_t reachFirst = reach.first, reachLast = reach.second;
    // Groups of bands, each averaged then painted before the next: enough bands to
    // share among the threads, few enough that their means stay small.
    const size_t groupSize = size_t(std::max(16, 4 * effect::ParallelThreads()));
    std::vector<Mean> means;
    std::vector<size_t> firstCell;
    for (size_t g0 = 0; g0 < bands.size(); g0 += groupSize) {
        const std::span<const Band> group = bands.subspan(g0, std::min(groupSize, bands.size() - g0));
        firstCell.assign(group.size() + 1, 0);
        for (size_t i = 0; i < group.size(); ++i) firstCell[i + 1] = firstCell[i] + size_t(std::max(group[i].count, 0));
        means.assign(firstCell.back(), Mean{});

        size_t reported = 0;
        auto step = [&](int) { progress(group[reported++].progress); };
        effect::ForEachRowBand(int32_t(group.size()), progress ? RowProgress(step) : RowProgress(),
                               [&](int32_t first, int32_t end) {
                                   for (int32_t i = first; i < end; ++i) {
                                       const Band& b = group[size_t(i)];
                                       for (int32_t k = 0; k < b.count; ++k)
                                           means[firstCell[size_t(i)] + size_t(k)] =
                                               MeanOver(src, sample, int64_t(b.x) + int64_t(k) * b.stepX,
                                                        int64_t(b.y) + int64_t(k) * b.stepY);
                                   }
                               });

        // The rows the group can write, within the view.
        int64_t rowFirst = INT64_MAX, rowLast = INT64_MIN;
        for (const Band& b : group) {
            if (b.count <= 0) continue;
            const int64_t yLast = int64_t(b.y) + int64_t(b.count - 1) * b.stepY;
            rowFirst = std::min(rowFirst, std::min<int64_t>(b.y, yLast) + reachFirst);
            rowLast = std::max(rowLast, std::max<int64_t>(b.y, yLast) + reachLast);
        }
        rowFirst = std::max<int64_t>(rowFirst, 0);
        rowLast = std::min<int64_t>(rowLast, int64_t(dst.height) - 1);
        if (rowFirst > rowLast) continue;
        effect::ForEachRowBand(int32_t(rowLast - rowFirst + 1), RowProgress(), [&](int32_t first, int32_t end) {
            const int64_t lo = rowFirst + first, hi = rowFirst + end;  // rows lo .. hi - 1
            for (size_t i = 0; i < group.size(); ++i) {
                const Band& b = group[i];
                // A band along a row lies wholly outside these rows or not.
                if (b.stepY == 0 && (int64_t(b.y) + reachLast < lo || int64_t(b.y) + reachFirst >= hi)) continue;
                for (int32_t k = 0; k < b.count; ++k) {
                    const Mean& m = means[firstCell[i] + size_t(k)];
                    if (m.n == 0) continue;
                    const int64_t y = int64_t(b.y) + int64_t(k) * b.stepY;
                    if (y + reachLast < lo || y + reachFirst >= hi) continue;
                    const Cell c{int32_t(int64_t(b.x) + int64_t(k) * b.stepX), int32_t(y), b.number, k + 1};
                    paint(dst, c, m, int32_t(lo), int32_t(hi));
                }
            }
        });
    }
}

// The total a walk of `bands` adds to the progress.
inline int64_t ProgressOf(std::span<const Band> bands) {
    int64_t total = 0;
    for (const Band& b : bands) total += b.progress;
    return total;
}

}  // namespace mosaic
