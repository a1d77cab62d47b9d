#include "effects/mosaic/GlassKernels.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "effects/Parallel.h"
#include "effects/mosaic/CellWalker.h"
#include "effects/mosaic/PolygonCells.h"

namespace mosaic {

void SortPool(uint8_t* bytes, size_t n) {
    if (n < 2) return;
    if (n <= 24) {
        // Below a few dozen bytes clearing the counts costs more than the sort.
        for (size_t i = 1; i < n; ++i) {
            const uint8_t v = bytes[i];
            size_t j = i;
            for (; j > 0 && bytes[j - 1] > v; --j) bytes[j] = bytes[j - 1];
            bytes[j] = v;
        }
        return;
    }
    // Four tables, so that runs of one value do not wait on the same counter.
    uint32_t count[4][256] = {};
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        ++count[0][bytes[i]];
        ++count[1][bytes[i + 1]];
        ++count[2][bytes[i + 2]];
        ++count[3][bytes[i + 3]];
    }
    for (; i < n; ++i) ++count[0][bytes[i]];
    uint8_t* out = bytes;
    for (int v = 0; v < 256; ++v) {
        const uint32_t c = count[0][v] + count[1][v] + count[2][v] + count[3][v];
        std::memset(out, v, c);
        out += c;
    }
}

// ---- glass ----

namespace {

struct GlassLayout {
    int64_t firstY = 0, stepY = 0;  // anchor rows
    int32_t d0 = 0, d1 = 0;         // sample rows y0 + d0 .. y0 + d1 - 1
    int32_t rows = 0;               // write rows y0 .. y0 + rows - 1
    int64_t pool = 0;               // S
};

GlassLayout LayoutOf(GlassShape shape, int32_t a, int32_t b) {
    const int32_t b2 = b / 2, b3 = b / 3, b23 = (2 * b) / 3;
    switch (shape) {
    case GlassShape::Triangles:
        return {0, b, 0, b, b, 2 * int64_t(a) * b};
    case GlassShape::Diamonds:
        return {-b, b, -2 * b, 0, b + b2, 4 * int64_t(a) * b};
    case GlassShape::Hexagons:
        return {-b3, (4 * int64_t(b)) / 3 - 1, -b, b, b + b23, 4 * int64_t(a) * b};
    }
    return {};
}

// The two cells of anchor (x0, y0).
void GlassCells(GlassShape shape, int32_t a, int32_t b, int32_t x0, int32_t y0, std::vector<Point>& c1,
                std::vector<Point>& c2) {
    const int32_t a2 = a / 2, b2 = b / 2, b3 = b / 3, b23 = (2 * b) / 3;
    switch (shape) {
    case GlassShape::Triangles:
        c1 = {{x0, y0}, {x0 + a, y0}, {x0 + a2, y0 + b}};
        c2 = {{x0, y0}, {x0 + a2, y0 + b}, {x0 - a2, y0 + b}};
        break;
    case GlassShape::Diamonds:
        c1 = {{x0 + a2, y0}, {x0 + a, y0 + b2}, {x0 + a2, y0 + b}, {x0, y0 + b2}};
        c2 = {{x0, y0 + b2}, {x0 + a2, y0 + b}, {x0, y0 + b + b2}, {x0 - a2, y0 + b}};
        break;
    case GlassShape::Hexagons:
        c1 = {{x0 + a2, y0}, {x0 + a, y0 + b3}, {x0 + a, y0 + b23}, {x0 + a2, y0 + b}, {x0, y0 + b23}, {x0, y0 + b3}};
        c2 = c1;
        for (Point& p : c2) p.x -= a2, p.y += b23;
        break;
    }
}

}  // namespace

bool GlassUsable(GlassShape shape, int32_t a, int32_t b) {
    if (a < 1 || b < 1 || (shape == GlassShape::Hexagons && b < 2)) return false;
    if (a > (1 << 20) || b > (1 << 20)) return false;
    return LayoutOf(shape, a, b).pool <= kMostGlassPool;
}

int64_t GlassSteps(GlassShape shape, int64_t height, int32_t a, int32_t b) {
    if (!GlassUsable(shape, a, b)) return 0;
    const GlassLayout l = LayoutOf(shape, a, b);
    return int64_t(CountBelow(l.firstY, l.stepY, height + b)) * b;
}

namespace {

// What one band of anchors writes: its rows inside the picture, and which of their
// pixels it wrote.
struct Strip {
    int64_t rowFirst = 0, rowEnd = 0;
    std::vector<uint8_t> pixels;  // (rowEnd - rowFirst) rows of width pixels
    std::vector<uint8_t> written;
};

// Whether the band's first cell (x0 = 0) fills every slot, so that nothing of an
// earlier band reaches it through the pools.
bool FillsEverySlot(const GlassLayout& l, int32_t a, int64_t y0, int64_t w, int64_t h) {
    if (a >= w) return false;
    for (int64_t dy = l.d0; dy < l.d1; ++dy) {
        const int64_t yA = y0 + dy, yB = y0 - dy;
        if (!(yA >= 0 && yA < h) && !(yB >= 0 && yB < h)) return false;
    }
    return true;
}

// One band of anchors at row y0, cell after cell, from the pools as the previous band
// left them.
void GlassBand(ConstImageView src, GlassShape shape, int32_t a, int32_t b, const GlassLayout& l, int64_t y0,
               uint8_t* pb, uint8_t* pg, uint8_t* pr, Strip& strip) {
    const int64_t w = src.width, h = src.height;
    const size_t S = size_t(l.pool);
    strip.rowFirst = std::max<int64_t>(y0, 0);
    strip.rowEnd = std::max(strip.rowFirst, std::min<int64_t>(y0 + l.rows, h));
    const size_t rows = size_t(strip.rowEnd - strip.rowFirst);
    strip.pixels.assign(rows * size_t(w) * 3, 0);
    strip.written.assign(rows * size_t(w), 0);
    std::vector<Point> c1, c2;
    std::vector<std::pair<int64_t, int64_t>> runs;

    for (int64_t x0 = 0; x0 < w + a; x0 += a) {
        size_t k = 0;
        for (int64_t dy = l.d0; dy < l.d1; ++dy) {
            const int64_t yA = y0 + dy, yB = y0 - dy;
            const bool inA = yA >= 0 && yA < h, inB = yB >= 0 && yB < h;
            if (!inA && !inB) {
                k += size_t(2) * a;
                continue;
            }
            const uint8_t* rowA = inA ? src.Row(int32_t(yA)) : nullptr;
            const uint8_t* rowB = inB ? src.Row(int32_t(yB)) : nullptr;
            for (int64_t dx = -a; dx < a; ++dx, ++k) {
                const int64_t xP = x0 + dx, xM = x0 - dx;
                const bool inP = xP >= 0 && xP < w, inM = xM >= 0 && xM < w;
                const uint8_t* p = inP && inA   ? rowA + 3 * xP
                                   : inM && inB ? rowB + 3 * xM
                                   : inM && inA ? rowA + 3 * xM
                                   : inP && inB ? rowB + 3 * xP
                                                : nullptr;
                if (p) pb[k] = p[0], pg[k] = p[1], pr[k] = p[2];
            }
        }
        SortPool(pb, S);
        SortPool(pg, S);
        SortPool(pr, S);
        if (rows == 0) continue;  // the pools still pass on to the next cell

        GlassCells(shape, a, b, int32_t(x0), int32_t(y0), c1, c2);
        const int64_t xLo = std::max<int64_t>(x0 - a, 0), xHi = std::min<int64_t>(x0 + a - 1, w - 1);
        for (int64_t y = strip.rowFirst; y < strip.rowEnd; ++y) {
            const size_t r = size_t(y - strip.rowFirst);
            uint8_t* out = strip.pixels.data() + r * size_t(w) * 3;
            uint8_t* mark = strip.written.data() + r * size_t(w);
            const int64_t base = (y - y0) * 2 * a - x0 + a;  // slot of column x: base + x
            // The second cell first: where the two meet the first one's values stay.
            for (int cell = 2; cell >= 1; --cell) {
                PolygonRowRuns(cell == 1 ? c1 : c2, y, runs);
                for (auto [lo, hi] : runs)
                    for (int64_t x = std::max(lo, xLo); x <= std::min(hi, xHi); ++x) {
                        const size_t j = cell == 1 ? size_t(base + x) : S - 1 - size_t(base + x);
                        out[3 * x] = pb[j], out[3 * x + 1] = pg[j], out[3 * x + 2] = pr[j];
                        mark[x] = 1;
                    }
            }
        }
    }
}

}  // namespace

void Glass(ConstImageView src, ImageView dst, GlassShape shape, int32_t a, int32_t b, RowProgress progress) {
    if (!GlassUsable(shape, a, b) || src.IsEmpty() || dst.IsEmpty()) return;
    const GlassLayout l = LayoutOf(shape, a, b);
    const int64_t w = src.width, h = src.height;
    const size_t S = size_t(l.pool);
    std::vector<int64_t> bandRows;
    for (int64_t y0 = l.firstY; y0 < h + b; y0 += l.stepY) bandRows.push_back(y0);
    const size_t bands = bandRows.size();

    // The pools carry what one cell leaves to the next in the slots the next cannot
    // fill, so cells run in order; a call starts from zeros. A band whose first cell
    // fills every slot starts a chain that owes nothing to earlier bands: the chains
    // run in parallel, each band into a strip of its own, and the strips are then laid
    // down in band order, so that where bands overlap the later one wins.
    std::vector<size_t> chainStart;
    for (size_t i = 0; i < bands; ++i)
        if (i == 0 || FillsEverySlot(l, a, bandRows[i], w, h)) chainStart.push_back(i);
    chainStart.push_back(bands);
    const size_t chains = chainStart.size() - 1;
    // A group holds two bands a thread: the strips of a group are held at once, and
    // more of them would cost a good part of a picture; fewer leave the threads
    // waiting on each group's slowest band.
    const size_t groupBands = size_t(std::max(8, 2 * effect::ParallelThreads()));
    // The strips stay from group to group, and a band refills the buffers of the one
    // before it in its place: buffers freed and taken anew by whichever thread draws a
    // band would leave each thread's heap holding strips of its own.
    std::vector<Strip> kept;

    for (size_t c0 = 0; c0 < chains;) {
        size_t c1 = c0 + 1;
        while (c1 < chains && chainStart[c1] - chainStart[c0] < groupBands) ++c1;
        const size_t firstBand = chainStart[c0], endBand = chainStart[c1];
        if (kept.size() < endBand - firstBand) kept.resize(endBand - firstBand);
        const std::span<Strip> strips(kept.data(), endBand - firstBand);

        size_t reported = c0;
        auto step = [&](int) {
            for (size_t i = chainStart[reported]; i < chainStart[reported + 1]; ++i) progress(b);
            ++reported;
        };
        effect::ForEachRowBand(int32_t(c1 - c0), progress ? RowProgress(step) : RowProgress(),
                               [&](int32_t first, int32_t end) {
                                   std::vector<uint8_t> pools(3 * S);
                                   for (size_t c = c0 + size_t(first); c < c0 + size_t(end); ++c) {
                                       std::fill(pools.begin(), pools.end(), uint8_t(0));
                                       for (size_t i = chainStart[c]; i < chainStart[c + 1]; ++i)
                                           GlassBand(src, shape, a, b, l, bandRows[i], pools.data(), pools.data() + S,
                                                     pools.data() + 2 * S, strips[i - firstBand]);
                                   }
                               });

        int64_t rowFirst = h, rowEnd = 0;
        for (const Strip& s : strips)
            if (s.rowFirst < s.rowEnd) rowFirst = std::min(rowFirst, s.rowFirst), rowEnd = std::max(rowEnd, s.rowEnd);
        if (rowFirst < rowEnd)
            effect::ForEachRowBand(int32_t(rowEnd - rowFirst), RowProgress(), [&](int32_t first, int32_t end) {
                const int64_t lo = rowFirst + first, hi = rowFirst + end;
                for (const Strip& s : strips)
                    for (int64_t y = std::max(lo, s.rowFirst); y < std::min(hi, s.rowEnd); ++y) {
                        const size_t r = size_t(y - s.rowFirst);
                        const uint8_t* in = s.pixels.data() + r * size_t(w) * 3;
                        const uint8_t* mark = s.written.data() + r * size_t(w);
                        uint8_t* out = dst.Row(int32_t(y));
                        for (int64_t x = 0; x < w; ++x)
                            if (mark[x]) std::memcpy(out + 3 * x, in + 3 * x, 3);
                    }
            });
        c0 = c1;
    }
}

// ---- pyramids ----

bool PyramidsUsable(int32_t a, int32_t b, int32_t c, int32_t d) {
    if (a < 1 || b < 2 || int64_t(a) * b > kMostPyramidArea) return false;
    return c >= -kMostApex && c <= kMostApex && d >= -kMostApex && d <= kMostApex;
}

int64_t PyramidSteps(int64_t height, int32_t b) {
    if (b < 2) return 0;
    const int32_t b2 = b / 2;
    return int64_t(CountBelow(-b, b2, height)) * b2;
}

namespace {

// A worker's pools and face labels, reused block after block.
struct PyramidScratch {
    std::vector<uint8_t> label;  // 0 (no face) or the face 1..4 of each box pixel
    std::vector<uint8_t> pool;   // blue, green, red pools, each face's samples together
};

// One block: label the box's pixels inside the picture by the first face of 1, 4, 2, 3
// that holds them, collect each face's samples, sort them and deal them back over the
// same pixels.
void Block(ConstImageView src, ImageView dst, int32_t a, int32_t b, int32_t c, int32_t d, int64_t x0, int64_t y0,
           PyramidScratch& s) {
    const int64_t w = src.width, h = src.height;
    const int64_t yFirst = std::max<int64_t>(y0, 0), yEnd = std::min<int64_t>(y0 + b, h);
    const int64_t xFirst = std::max<int64_t>(x0, 0), xEnd = std::min<int64_t>(x0 + a, w);
    if (yFirst >= yEnd || xFirst >= xEnd) return;
    const int32_t a2 = a / 2, b2 = b / 2;
    const int32_t X = int32_t(x0), Y = int32_t(y0);
    const Point P{X + c, Y + d};
    const Point bottom{X + a2, Y}, right{X + a, Y + b2}, top{X + a2, Y + b}, left{X, Y + b2};
    const std::array<std::array<Point, 3>, 4> faces{
        {{bottom, right, P}, {right, top, P}, {top, left, P}, {left, bottom, P}}};

    const size_t rowLen = size_t(xEnd - xFirst);
    const size_t rows = size_t(yEnd - yFirst);
    s.label.assign(rowLen * rows, 0);
    std::array<size_t, 5> count{};
    std::vector<std::pair<int64_t, int64_t>> runs;
    // Painted last to first so that the first face in the order 1, 4, 2, 3 keeps a pixel.
    constexpr int kPaintOrder[4] = {3, 2, 4, 1};
    for (size_t r = 0; r < rows; ++r) {
        uint8_t* lab = s.label.data() + r * rowLen;
        const int64_t y = yFirst + int64_t(r);
        for (int f : kPaintOrder) {
            PolygonRowRuns(faces[size_t(f - 1)], y, runs);
            for (auto [lo, hi] : runs) {
                const int64_t l = std::max(lo, xFirst), e = std::min(hi + 1, xEnd);
                if (l < e) std::memset(lab + (l - xFirst), f, size_t(e - l));
            }
        }
        for (size_t i = 0; i < rowLen; ++i) ++count[lab[i]];
    }
    // Each face's samples sit together: face f from start[f] on.
    std::array<size_t, 5> start{};
    for (int f = 2; f <= 4; ++f) start[size_t(f)] = start[size_t(f - 1)] + count[size_t(f - 1)];
    const size_t total = start[4] + count[4];
    if (total == 0) return;
    s.pool.resize(3 * total);
    uint8_t* pb = s.pool.data();
    uint8_t* pg = pb + total;
    uint8_t* pr = pg + total;

    std::array<size_t, 5> next = start;
    for (size_t r = 0; r < rows; ++r) {
        const uint8_t* lab = s.label.data() + r * rowLen;
        const uint8_t* in = src.Row(int32_t(yFirst + int64_t(r))) + 3 * xFirst;
        for (size_t i = 0; i < rowLen; ++i)
            if (const int f = lab[i]) {
                const size_t k = next[size_t(f)]++;
                pb[k] = in[3 * i], pg[k] = in[3 * i + 1], pr[k] = in[3 * i + 2];
            }
    }
    for (int f = 1; f <= 4; ++f)
        for (uint8_t* p : {pb, pg, pr}) SortPool(p + start[size_t(f)], count[size_t(f)]);

    // Every pixel is dealt from the face it was sampled for, so a face hands out
    // exactly the values it took.
    next = start;
    auto deal = [&](size_t r, int fa, int fb) {
        const uint8_t* lab = s.label.data() + r * rowLen;
        uint8_t* out = dst.Row(int32_t(yFirst + int64_t(r))) + 3 * xFirst;
        for (size_t i = 0; i < rowLen; ++i) {
            const int f = lab[i];
            if (f != fa && f != fb) continue;
            const size_t k = next[size_t(f)]++;
            out[3 * i] = pb[k], out[3 * i + 1] = pg[k], out[3 * i + 2] = pr[k];
        }
    };
    for (size_t r = 0; r < rows; ++r) deal(r, 1, 4);
    for (size_t r = rows; r-- > 0;) deal(r, 2, 3);
}

}  // namespace

void Pyramids(ConstImageView src, ImageView dst, int32_t a, int32_t b, int32_t c, int32_t d, RowProgress progress) {
    if (!PyramidsUsable(a, b, c, d) || src.IsEmpty() || dst.IsEmpty()) return;
    const int32_t a2 = a / 2, b2 = b / 2;
    const int64_t w = src.width, h = src.height;
    const int32_t bands = CountBelow(-b, b2, h);

    auto band = [&](int32_t k, PyramidScratch& s) {
        const int64_t y0 = -int64_t(b) + int64_t(k) * b2;
        const int64_t p = (y0 / -int64_t(b2)) % 2;
        for (int64_t x0 = p * a2 - a; x0 < w; x0 += a) Block(src, dst, a, b, c, d, x0, y0, s);
    };

    // With even sides the blocks tile the plane, and an apex inside its diamond cuts
    // it into four faces that share their edges: no pixel is written twice, so bands
    // may run in any order. Otherwise blocks overlap and the later must win.
    const bool apexInside =
        std::abs(int64_t(c) - a2) * b2 + std::abs(int64_t(d) - b2) * a2 <= int64_t(a2) * b2;
    if (a % 2 == 0 && b % 2 == 0 && apexInside) {
        auto step = [&](int) { progress(b2); };
        effect::ForEachRowBand(bands, progress ? RowProgress(step) : RowProgress(), [&](int32_t first, int32_t end) {
            PyramidScratch s;
            for (int32_t k = first; k < end; ++k) band(k, s);
        });
        return;
    }
    PyramidScratch s;
    for (int32_t k = 0; k < bands; ++k) {
        if (progress) progress(b2);
        band(k, s);
    }
}

}  // namespace mosaic
