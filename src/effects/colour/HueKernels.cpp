// Rows of the single hue and of the plain gradations depend on nothing but their own
// source row, so they run on the row-band runner; so do the hexagon cells, each band
// of rows walking every cell in the tiling's order.
//
// A pixel's new hue is a whole number of degrees, and on a picture the gradations give
// only a few thousand of them: the sine and cosine of each come from a table made per
// call with the very computation a pixel would make (HueDirections), so the bytes are
// those of the direct rule. The hexagons' turn angle depends only on a pixel's offset
// from its cell's centre, so its hue comes from a table over the offsets a cell can
// hold. Where a call's values would make a table larger than the picture is worth (or
// a hue leave an int), the pixels compute their trigonometry directly.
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

// Luma and chroma of the source pixel, recombined in a hue direction.
void Recombine(const uint8_t* s, uint8_t* d, luma::HueDirection direction, luma::LumaOrder order) {
    const luma::LumaChroma lc = luma::LumaChromaFromRgb(s[2], s[1], s[0], order);
    Put(d, luma::RgbFromLumaChroma(lc.y, lc.c, direction));
}

// The hue before it is made an int: trunc(u * step * 0.1 + base), u * step exact for
// the integer positions. It never falls as u grows with step >= 0, never rises with
// step < 0.
double HueValue(double u, int step, int base) { return std::trunc(u * step * 0.1 + base); }

// A hue beyond an int is the same angle whole turns nearer zero.
constexpr double kIntHue = 2147483520.0;

int HueAt(double u, int step, int base) {
    const double hue = HueValue(u, step, base);
    return static_cast<int>(std::abs(hue) < kIntHue ? hue : std::fmod(hue, 360.0));
}

// The most entries a table is worth for a picture of this many pixels: a quarter of
// them (64 at the least, 2^18 at the most).
size_t TableLimit(int64_t pixels) { return size_t(std::clamp<int64_t>(pixels / 4, 64, int64_t{1} << 18)); }

}  // namespace

HueDirections::HueDirections(double first, double last, size_t limit) {
    if (!(std::abs(first) < kIntHue && std::abs(last) < kIntHue)) return;
    const int lo = static_cast<int>(std::min(first, last));
    const int hi = static_cast<int>(std::max(first, last));
    if (size_t(int64_t{hi} - lo) >= limit) return;
    first_ = lo;
    table_.resize(size_t(int64_t{hi} - lo) + 1);
    for (size_t i = 0; i < table_.size(); ++i) table_[i] = luma::DirectionOf(static_cast<double>(lo + int64_t(i)));
}

HueDirections HueDirections::ForPositions(double uLow, double uHigh, int step, int base, size_t limit) {
    return HueDirections(HueValue(uLow, step, base), HueValue(uHigh, step, base), limit);
}

CellTurns::CellTurns(int dx0, int dx1, int dy0, int dy1, int step, int base, size_t limit) {
    if (dx1 < dx0 || dy1 < dy0) return;
    const int64_t width = int64_t{dx1} - dx0 + 1;
    const int64_t height = int64_t{dy1} - dy0 + 1;
    if (size_t(width) > limit || size_t(height) > limit / size_t(width)) return;
    dx0_ = dx0;
    dy0_ = dy0;
    width_ = width;
    table_.resize(size_t(width * height));
    // The turn angle takes the differences of the centre and the pixel, exact in
    // doubles, so a centre at 0 gives every cell's angles.
    for (int64_t j = 0; j < height; ++j)
        for (int64_t i = 0; i < width; ++i)
            table_[size_t(j * width + i)] = luma::DirectionOf(static_cast<double>(
                HueAt(luma::TurnAngle(0, 0, static_cast<double>(dx0 + i), static_cast<double>(dy0 + j)), step, base)));
}

namespace {

// Every pixel of the rows recombined in the direction directionOf(x, y) gives it.
template <class DirectionOf>
void RowsInDirection(ConstImageView src, ImageView dst, luma::LumaOrder order, RowProgress progress,
                     DirectionOf directionOf) {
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
            for (int32_t x = 0; x < w; ++x, s += 3, d += 3) Recombine(s, d, directionOf(x, y), order);
        }
    });
}

// The row loop of every plain gradation: hueOf(x, y) gives the whole hue of a pixel,
// its positions u lying in uLow..uHigh; the hue's direction comes from a table when
// the hues between the two ends are few enough.
template <class HueOf>
void RowsAtHue(ConstImageView src, ImageView dst, luma::LumaOrder order, RowProgress progress, int step, int base,
               double uLow, double uHigh, HueOf hueOf) {
    const int64_t pixels = int64_t{std::max(0, std::min(src.width, dst.width))} *
                           std::max(0, std::min(src.height, dst.height));
    const HueDirections table = HueDirections::ForPositions(uLow, uHigh, step, base, TableLimit(pixels));
    if (table.Has())
        return RowsInDirection(src, dst, order, progress, [&](int32_t x, int32_t y) { return table.At(hueOf(x, y)); });
    RowsInDirection(src, dst, order, progress,
                    [&](int32_t x, int32_t y) { return luma::DirectionOf(static_cast<double>(hueOf(x, y))); });
}

}  // namespace

void TintSingleHue(ConstImageView src, ImageView dst, int hue, luma::LumaOrder order, RowProgress progress) {
    const luma::HueDirection direction = luma::DirectionOf(static_cast<double>(hue));
    RowsInDirection(src, dst, order, progress, [direction](int32_t, int32_t) { return direction; });
}

void GradateHue(ConstImageView src, ImageView dst, HueShape shape, int step, int base, int cx, int cy,
                luma::LumaOrder order, RowProgress progress) {
    // The positions' reach on this picture.
    const double w = std::max(0, std::min(src.width, dst.width)) - 1.0;
    const double h = std::max(0, std::min(src.height, dst.height)) - 1.0;
    auto rows = [&](double uLow, double uHigh, auto hueOf) {
        RowsAtHue(src, dst, order, progress, step, base, uLow, uHigh, hueOf);
    };
    switch (shape) {
    case HueShape::Horizontal: return rows(0, h, [&](int32_t, int32_t y) { return HueAt(y, step, base); });
    case HueShape::Vertical: return rows(0, w, [&](int32_t x, int32_t) { return HueAt(x, step, base); });
    case HueShape::LeftDiagonal:
        return rows(0, w + h, [&](int32_t x, int32_t y) { return HueAt(double(x) + y, step, base); });
    case HueShape::RightDiagonal:
        return rows(-h, w, [&](int32_t x, int32_t y) { return HueAt(double(x) - y, step, base); });
    case HueShape::Concentric: {
        // The farthest corner from the centre bounds every ring.
        const double fx = std::max(std::abs(cx - 0.0), std::abs(cx - w));
        const double fy = std::max(std::abs(cy - 0.0), std::abs(cy - h));
        return rows(0, std::trunc(std::sqrt(fx * fx + fy * fy)) + 1, [&](int32_t x, int32_t y) {
            const int64_t dx = int64_t{cx} - x;
            const int64_t dy = int64_t{cy} - y;
            // Whole pixels: the hue is constant on rings one pixel wide.
            return HueAt(std::trunc(std::sqrt(static_cast<double>(dx * dx + dy * dy))), step, base);
        });
    }
    case HueShape::Rotation:
        // A turn spans -360..360 degrees, a hair more with the short pi.
        return rows(-361, 361, [&](int32_t x, int32_t y) { return HueAt(luma::TurnAngle(cx, cy, x, y), step, base); });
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
    // The offsets from their centres that the cells' boxes reach.
    int dx0 = 0, dx1 = 0, dy0 = 0, dy1 = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int k = pass; k < rows - 2; k += 2)
            for (int i = pass; i < cols - 2; i += 3) {
                const CPoint centre = t.Right(k, i);
                dx0 = std::min(dx0, t.Left(k, i).x - centre.x);
                dx1 = std::max(dx1, t.Right(k, i + 1).x - centre.x);
                dy0 = std::min(dy0, t.Edge(k, i).y - centre.y);
                dy1 = std::max(dy1, t.Edge(k + 2, i).y - centre.y);
            }
    const CellTurns turns(dx0, dx1, dy0, dy1, step, base, TableLimit(int64_t{w} * hgt));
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
                                const luma::HueDirection direction =
                                    turns.Has() ? turns.At(x - centre.x, y - centre.y)
                                                : luma::DirectionOf(static_cast<double>(HueAt(
                                                      luma::TurnAngle(centre.x, centre.y, x, y), step, base)));
                                Recombine(srow + 3 * x, drow + 3 * x, direction, luma::LumaOrder::RedGreenFirst);
                            }
                    }
                }
            }
    });
    return true;
}

}  // namespace colour
