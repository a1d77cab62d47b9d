// Rows of the single hue and of the plain gradations depend on nothing but their own
// source row, so they run on the row-band runner. The hexagon cells stay sequential:
// a pixel that two cells hold takes the later cell's colour, and the cells are few
// and small enough that their order, not the threads, decides the bytes.
#include "effects/colour/HueKernels.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "effects/Parallel.h"
#include "platform/Rect.h"
#include "platform/Region.h"

namespace colour {

namespace {

void Put(uint8_t* d, luma::Rgb8 c) {
    d[0] = c.b;
    d[1] = c.g;
    d[2] = c.r;
}

// Luma and chroma of the source pixel, recombined at an integer hue.
void Recombine(const uint8_t* s, uint8_t* d, int hue, luma::LumaOrder order) {
    const luma::LumaChroma lc = luma::LumaChromaFromRgb(s[2], s[1], s[0], order);
    Put(d, luma::RgbFromLumaChroma(lc.y, lc.c, static_cast<double>(hue)));
}

// trunc(u * step * 0.1 + base); u * step is exact for the integer positions. A hue
// beyond an int is the same angle whole turns nearer zero.
int HueAt(double u, int step, int base) {
    const double hue = std::trunc(u * step * 0.1 + base);
    return static_cast<int>(std::abs(hue) < 2147483520.0 ? hue : std::fmod(hue, 360.0));
}

template <class HueOf>
void RowsAtHue(ConstImageView src, ImageView dst, luma::LumaOrder order, RowProgress progress, HueOf hueOf) {
    const int32_t w = std::min(src.width, dst.width);
    const int32_t h = std::min(src.height, dst.height);
    if (w <= 0 || h <= 0) {
        for (int32_t y = 0; y < h; ++y) progress(1);
        return;
    }
    effect::ForEachRowBand(h, progress, [&](int32_t first, int32_t end) {
        for (int32_t row = first; row < end; ++row) {
            const int32_t y = dst.RowFromBottom(row);
            const uint8_t* s = src.Row(src.RowFromBottom(y));
            uint8_t* d = dst.Row(row);
            for (int32_t x = 0; x < w; ++x, s += 3, d += 3) Recombine(s, d, hueOf(x, y), order);
        }
    });
}

}  // namespace

void TintSingleHue(ConstImageView src, ImageView dst, int hue, luma::LumaOrder order, RowProgress progress) {
    RowsAtHue(src, dst, order, progress, [hue](int32_t, int32_t) { return hue; });
}

void GradateHue(ConstImageView src, ImageView dst, HueShape shape, int step, int base, int cx, int cy,
                luma::LumaOrder order, RowProgress progress) {
    switch (shape) {
    case HueShape::Horizontal:
        return RowsAtHue(src, dst, order, progress, [&](int32_t, int32_t y) { return HueAt(y, step, base); });
    case HueShape::Vertical:
        return RowsAtHue(src, dst, order, progress, [&](int32_t x, int32_t) { return HueAt(x, step, base); });
    case HueShape::LeftDiagonal:
        return RowsAtHue(src, dst, order, progress,
                         [&](int32_t x, int32_t y) { return HueAt(double(x) + y, step, base); });
    case HueShape::RightDiagonal:
        return RowsAtHue(src, dst, order, progress,
                         [&](int32_t x, int32_t y) { return HueAt(double(x) - y, step, base); });
    case HueShape::Concentric:
        return RowsAtHue(src, dst, order, progress, [&](int32_t x, int32_t y) {
            const int64_t dx = int64_t{cx} - x;
            const int64_t dy = int64_t{cy} - y;
            // Whole pixels: the hue is constant on rings one pixel wide.
            return HueAt(std::trunc(std::sqrt(static_cast<double>(dx * dx + dy * dy))), step, base);
        });
    case HueShape::Rotation:
        return RowsAtHue(src, dst, order, progress,
                         [&](int32_t x, int32_t y) { return HueAt(luma::TurnAngle(cx, cy, x, y), step, base); });
    }
}

uint32_t RotateHueAroundPoint(int step, int base, uint8_t r, uint8_t g, uint8_t b, int cx, int cy, int x, int y) {
    const luma::LumaChroma lc = luma::LumaChromaFromRgb(r, g, b);
    const luma::Rgb8 c =
        luma::RgbFromLumaChroma(lc.y, lc.c, static_cast<double>(HueAt(luma::TurnAngle(cx, cy, x, y), step, base)));
    return uint32_t{c.r} | uint32_t{c.g} << 8 | uint32_t{c.b} << 16;
}

namespace {

// The three point tables of the tiling, R bands of W' points each.
struct HexTables {
    int32_t columns = 0;
    std::vector<CPoint> edge, left, right;
    CPoint& Edge(int k, int i) { return edge[size_t(k) * columns + i]; }
    CPoint& Left(int k, int i) { return left[size_t(k) * columns + i]; }
    CPoint& Right(int k, int i) { return right[size_t(k) * columns + i]; }
};

// Values from -s on, by `by`, until no longer below `limit`: how many additions (at
// least one).
int32_t CountTo(int s, int by, int32_t limit) {
    int32_t count = 0;
    int64_t v = -s;
    do {
        v += by;
        ++count;
    } while (v < limit);
    return count;
}

}  // namespace

bool GradateHueHexagons(ConstImageView src, ImageView dst, int s, int step, int base, RowProgress progress) {
    if (s < 2) return false;
    const int32_t w = std::min(src.width, dst.width);
    const int32_t hgt = std::min(src.height, dst.height);
    // The band height is the negation of a truncated negative product, as the tiling
    // has always computed it; the first offset truncates toward zero from below.
    const int bandH = -static_cast<int>(s * -0.87);
    const int half = s / 2;
    const int y1 = static_cast<int>(s * 0.87 - s);
    const int32_t cols = CountTo(s, s, w) + 2;
    const int32_t rows = CountTo(s, bandH, hgt) + 2;

    HexTables t;
    t.columns = cols;
    t.edge.resize(size_t(rows) * cols);
    t.left.resize(t.edge.size());
    t.right.resize(t.edge.size());
    for (int i = 0; i < cols; ++i) t.Edge(0, i) = {-s + i * s, -s};
    t.Left(0, 0) = {-s - half, y1};
    t.Right(0, 0) = {half - s, y1};
    for (int i = 1; i < cols; ++i) {
        t.Left(0, i) = t.Right(0, i - 1);
        t.Right(0, i) = {t.Right(0, i - 1).x + s, t.Right(0, i - 1).y};
    }
    for (int k = 1; k < rows; ++k) {
        for (int i = 0; i < cols; ++i) t.Edge(k, i) = k % 2 == 0 ? t.Left(k - 1, i) : t.Right(k - 1, i);
        t.Left(k, 0) = {t.Edge(k, 0).x - half, t.Edge(k, 0).y + bandH};
        t.Right(k, 0) = {t.Edge(k, 0).x + half, t.Edge(k, 0).y + bandH};
        for (int i = 1; i < cols; ++i) {
            t.Left(k, i) = t.Right(k, i - 1);
            t.Right(k, i) = {t.Left(k, i).x + s, t.Left(k, i).y};
        }
    }

    // The cells are painted in the walk's order: two passes over alternate bands of
    // cells, a later cell painting over an earlier one where they share pixels. Each
    // band of picture rows walks every cell in that order over its own rows (a cell's
    // rows do not depend on the clip's other rows), so each pixel is painted by the
    // same cells in the same order on any number of threads.
    int cellBands = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int k = pass; k < rows - 2; k += 2) ++cellBands;
    if (w <= 0 || hgt <= 0) {
        for (int b = 0; b < cellBands; ++b) progress(bandH);
        return true;
    }
    // The band height once for each band of cells, spread over the picture's rows as
    // they finish.
    int64_t rowsDone = 0;
    int stepsDone = 0;
    auto steps = [&](int n) {
        rowsDone += n;
        bool goOn = true;
        for (const int64_t due = rowsDone * cellBands / hgt; stepsDone < due; ++stepsDone)
            goOn = progress(bandH) && goOn;
        return goOn;
    };
    effect::ForEachRowBand(hgt, progress ? RowProgress(steps) : RowProgress(), [&](int32_t first, int32_t end) {
        const CRect band(0, first, w, end);
        for (int pass = 0; pass < 2; ++pass)
            for (int k = pass; k < rows - 2; k += 2) {
                // Every cell of a band of cells spans the same rows.
                if (t.Edge(k, pass).y >= end || t.Edge(k + 2, pass).y + 1 <= first) continue;
                for (int i = pass; i < cols - 2; i += 3) {
                    const CPoint cell[6] = {t.Edge(k, i),         t.Left(k, i),      t.Edge(k + 2, i),
                                            t.Edge(k + 2, i + 1), t.Right(k, i + 1), t.Edge(k, i + 1)};
                    // Only the cell's box of rows and columns is looked at, both ends held.
                    const CRect box(t.Left(k, i).x, t.Edge(k, i).y, t.Right(k, i + 1).x + 1, t.Edge(k + 2, i).y + 1);
                    const CRect clip = box.Intersect(band);
                    if (clip.IsRectEmpty()) continue;
                    const Region region = Region::FromPolygon(std::span<const CPoint>(cell), clip);
                    const CPoint centre = t.Right(k, i);
                    for (int32_t y = region.Top(); y < region.Bottom(); ++y) {
                        const uint8_t* srow = src.Row(src.RowFromBottom(y));
                        uint8_t* drow = dst.Row(dst.RowFromBottom(y));
                        for (const RegionSpan& run : region.RowSpans(y))
                            for (int32_t x = run.left; x < run.right; ++x) {
                                const uint8_t* p = srow + 3 * x;
                                const uint32_t c = RotateHueAroundPoint(step, base, p[2], p[1], p[0], centre.x,
                                                                        centre.y, x, y);
                                uint8_t* d = drow + 3 * x;
                                d[0] = static_cast<uint8_t>(c >> 16);
                                d[1] = static_cast<uint8_t>(c >> 8);
                                d[2] = static_cast<uint8_t>(c);
                            }
                    }
                }
            }
    });
    return true;
}

}  // namespace colour
