// The honeycomb of the pattern effects: the shared triangle lattice (Lattice.h), read
// as hexagons of six lattice points, two passes of bands of every third cell.
#include "effects/mosaic/PatternKernels.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "effects/Parallel.h"
#include "effects/mosaic/CellWalker.h"
#include "effects/mosaic/Lattice.h"
#include "effects/mosaic/PolygonCells.h"

namespace mosaic {

namespace {

using Runs = std::vector<std::pair<int64_t, int64_t>>;

// The lattice's size for a width x height view: C points per row, R rows.
struct Size {
    int64_t columns = 0, rows = 0;
};

Size LatticeSize(int64_t width, int64_t height, int64_t spacing) {
    return {LatticeSteps(-spacing, spacing, width) + 3, LatticeSteps(-spacing, RowHeight(int32_t(spacing)), height) + 2};
}

// One hexagon: P0 and P5 its lowest edge, P2 and P3 its highest, P1 and P4 its left and
// right corners; the centre truncated toward zero as the sums' signs fall.
struct Hexagon {
    Point p[6];
    int64_t cx = 0, cy = 0;

    // The light point for positions 1..6: the centroid of the centre and the edge
    // P(k) P(k+1), which faces the labelled side with rows running upward.
    std::pair<int64_t, int64_t> Light(int32_t position) const {
        if (position < 1 || position > 6) return {cx, cy};
        const Point& a = p[position % 6];
        const Point& b = p[(position + 1) % 6];
        return {(cx + a.x + b.x) / 3, (cy + a.y + b.y) / 3};
    }
};

Hexagon CellAt(const Lattice& l, int32_t r, int32_t i) {
    Hexagon h;
    h.p[0] = l.Apex(r, i);
    h.p[1] = l.Left(r, i);
    h.p[2] = l.Apex(r + 2, i);
    h.p[3] = l.Apex(r + 2, i + 1);
    h.p[4] = l.Right(r, i + 1);
    h.p[5] = l.Apex(r, i + 1);
    int64_t sx = 0, sy = 0;
    for (const Point& q : h.p) sx += q.x, sy += q.y;
    h.cx = sx / 6;
    h.cy = sy / 6;
    return h;
}

// Calls run(y, x0, x1) for the member runs of the hexagon's box rows P0.y..P2.y and
// columns P1.x..P4.x within the view, rows upward, each run left to right.
template <class Run>
void ForEachMemberRun(const Hexagon& h, int32_t width, int32_t height, Runs& runs, Run&& run) {
    const int64_t yFirst = std::max<int64_t>(h.p[0].y, 0);
    const int64_t yLast = std::min<int64_t>(h.p[2].y, int64_t(height) - 1);
    const int64_t xFirst = std::max<int64_t>(h.p[1].x, 0);
    const int64_t xLast = std::min<int64_t>(h.p[4].x, int64_t(width) - 1);
    if (xFirst > xLast) return;
    for (int64_t y = yFirst; y <= yLast; ++y) {
        PolygonRowRuns(h.p, y, runs);
        for (const auto& [lo, hi] : runs) {
            const int64_t x0 = std::max(lo, xFirst), x1 = std::min(hi, xLast);
            if (x0 <= x1) run(int32_t(y), int32_t(x0), int32_t(x1));
        }
    }
}

// A shaded channel: value + brightness - trunc(shade x distance), held to 0..255. In
// double precision, where every term is a whole number, so it equals the integer sum
// wherever that fits.
inline uint8_t Shaded(int64_t value, int32_t brightness, double shadeTimesDistance) {
    return ByteOf(double(value) + double(brightness) - std::trunc(shadeTimesDistance));
}

inline double Distance(int64_t ax, int64_t ay, int64_t x, int64_t y) {
    const int64_t dx = ax - x, dy = ay - y;
    return std::sqrt(double(dx * dx + dy * dy));
}

inline void Put(uint8_t* p, Background b) {
    p[0] = b.blue;
    p[1] = b.green;
    p[2] = b.red;
}

// Builds the lattice and hands cell(hexagon, runs) every cell, band by band in the
// passes' order, one progress step of the row height per band. The cells of a band
// run in parallel when their boxes lie apart (always, for a spacing of 2 or more; the
// check keeps the bytes the same should they not).
template <class CellFn>
void WalkHoneycomb(int32_t width, int32_t height, int32_t spacing, RowProgress progress, const CellFn& cell) {
    if (width <= 0 || height <= 0 || !PatternSpacingUsable(width, height, spacing)) return;
    const Size size = LatticeSize(width, height, spacing);
    const Lattice l = BuildLattice(spacing, int32_t(size.rows), int32_t(size.columns));
    const int32_t dy = RowHeight(spacing);
    const int32_t rows = l.rows, columns = l.columns;
    std::vector<Hexagon> band;
    for (int32_t pass = 0; pass < 2; ++pass)
        for (int32_t r = pass; r < rows - 2; r += 2) {
            progress(dy);
            band.clear();
            for (int32_t i = pass; i < columns - 2; i += 3) band.push_back(CellAt(l, r, i));
            bool apart = true;
            for (size_t k = 1; k < band.size(); ++k) apart = apart && band[k - 1].p[4].x < band[k].p[1].x;
            if (apart) {
                effect::ForEachRowBand(int32_t(band.size()), RowProgress(), [&](int32_t first, int32_t end) {
                    Runs runs;
                    for (int32_t k = first; k < end; ++k) cell(band[size_t(k)], runs);
                });
            } else {
                Runs runs;
                for (const Hexagon& h : band) cell(h, runs);
            }
        }
}

struct MeanBytes {
    int64_t b = 0, g = 0, r = 0;
};

// The truncated mean of the member pixels of src (all 0 without members).
MeanBytes MeanOf(ConstImageView src, const Hexagon& h, Runs& runs) {
    int64_t sb = 0, sg = 0, sr = 0, n = 0;
    ForEachMemberRun(h, src.width, src.height, runs, [&](int32_t y, int32_t x0, int32_t x1) {
        SumRun(src.Row(y) + int64_t(x0) * 3, int64_t(x1) - x0 + 1, sb, sg, sr);
        n += int64_t(x1) - x0 + 1;
    });
    if (n == 0) return {};
    return {sb / n, sg / n, sr / n};
}

bool SameShape(ConstImageView a, ConstImageView b) { return a.width == b.width && a.height == b.height; }

}  // namespace

bool PatternSpacingUsable(int64_t width, int64_t height, int64_t spacing) {
    if (spacing < 2 || spacing > INT32_MAX || width < 0 || height < 0) return false;
    const Size size = LatticeSize(width, height, spacing);
    return LatticeFits(spacing, size.rows, size.columns);
}

int64_t PatternSteps(int64_t width, int64_t height, int32_t spacing) {
    if (width <= 0 || height <= 0 || !PatternSpacingUsable(width, height, spacing)) return 0;
    return (LatticeSize(width, height, spacing).rows - 2) * RowHeight(spacing);
}

void TileDiscs(ConstImageView src, ImageView dst, int32_t spacing, double ratio, Background back,
               RowProgress progress) {
    if (src.IsEmpty() || dst.IsEmpty() || !SameShape(src, dst)) return;
    const double radius = double(spacing) * ratio;
    WalkHoneycomb(dst.width, dst.height, spacing, progress, [&](const Hexagon& h, Runs& runs) {
        const MeanBytes m = MeanOf(src, h, runs);
        ForEachMemberRun(h, dst.width, dst.height, runs, [&](int32_t y, int32_t x0, int32_t x1) {
            uint8_t* p = dst.Row(y) + int64_t(x0) * 3;
            for (int32_t x = x0; x <= x1; ++x, p += 3) {
                if (Distance(h.cx, h.cy, x, y) < radius) {
                    p[0] = uint8_t(m.b);
                    p[1] = uint8_t(m.g);
                    p[2] = uint8_t(m.r);
                } else {
                    Put(p, back);
                }
            }
        });
    });
}

void TileSpheres(ConstImageView src, ImageView dst, int32_t spacing, int32_t shade, int32_t brightness, double ratio,
                 Background back, int32_t lightPosition, RowProgress progress) {
    if (src.IsEmpty() || dst.IsEmpty() || !SameShape(src, dst)) return;
    const double radius = double(spacing) * ratio;
    WalkHoneycomb(dst.width, dst.height, spacing, progress, [&](const Hexagon& h, Runs& runs) {
        const MeanBytes m = MeanOf(src, h, runs);
        const auto light = h.Light(lightPosition);
        const auto lx = light.first, ly = light.second;  // plain copies for the lambda below
        ForEachMemberRun(h, dst.width, dst.height, runs, [&](int32_t y, int32_t x0, int32_t x1) {
            uint8_t* p = dst.Row(y) + int64_t(x0) * 3;
            for (int32_t x = x0; x <= x1; ++x, p += 3) {
                if (Distance(h.cx, h.cy, x, y) < radius) {
                    const double fall = double(shade) * Distance(lx, ly, x, y);
                    p[0] = Shaded(m.b, brightness, fall);
                    p[1] = Shaded(m.g, brightness, fall);
                    p[2] = Shaded(m.r, brightness, fall);
                } else {
                    Put(p, back);
                }
            }
        });
    });
}

void TileRaisedRounds(ImageView image, int32_t spacing, int32_t shade, int32_t brightness, double ratio,
                      RowProgress progress) {
    if (image.IsEmpty()) return;
    const double radius = double(spacing) * ratio;
    WalkHoneycomb(image.width, image.height, spacing, progress, [&](const Hexagon& h, Runs& runs) {
        ForEachMemberRun(h, image.width, image.height, runs, [&](int32_t y, int32_t x0, int32_t x1) {
            uint8_t* p = image.Row(y) + int64_t(x0) * 3;
            for (int32_t x = x0; x <= x1; ++x, p += 3) {
                const double dc = Distance(h.cx, h.cy, x, y);
                if (dc < radius) {
                    const double fall = double(shade) * dc;
                    p[0] = Shaded(p[0], brightness, fall);
                    p[1] = Shaded(p[1], brightness, fall);
                    p[2] = Shaded(p[2], brightness, fall);
                }
            }
        });
    });
}

void TilePatternedSpheres(ImageView image, int32_t spacing, int32_t shade, int32_t brightness, double ratio,
                          Background back, int32_t lightPosition, RowProgress progress) {
    if (image.IsEmpty()) return;
    const double radius = double(spacing) * ratio;
    WalkHoneycomb(image.width, image.height, spacing, progress, [&](const Hexagon& h, Runs& runs) {
        const auto light = h.Light(lightPosition);
        const auto lx = light.first, ly = light.second;  // plain copies for the lambda below
        ForEachMemberRun(h, image.width, image.height, runs, [&](int32_t y, int32_t x0, int32_t x1) {
            uint8_t* p = image.Row(y) + int64_t(x0) * 3;
            for (int32_t x = x0; x <= x1; ++x, p += 3) {
                if (Distance(h.cx, h.cy, x, y) < radius) {
                    const double fall = double(shade) * Distance(lx, ly, x, y);
                    p[0] = Shaded(p[0], brightness, fall);
                    p[1] = Shaded(p[1], brightness, fall);
                    p[2] = Shaded(p[2], brightness, fall);
                } else {
                    Put(p, back);
                }
            }
        });
    });
}

void TilePatternedDiscs(ImageView image, int32_t spacing, double ratio, Background back, RowProgress progress) {
    if (image.IsEmpty()) return;
    const double radius = double(spacing) * ratio;
    WalkHoneycomb(image.width, image.height, spacing, progress, [&](const Hexagon& h, Runs& runs) {
        ForEachMemberRun(h, image.width, image.height, runs, [&](int32_t y, int32_t x0, int32_t x1) {
            uint8_t* p = image.Row(y) + int64_t(x0) * 3;
            for (int32_t x = x0; x <= x1; ++x, p += 3)
                if (!(Distance(h.cx, h.cy, x, y) < radius)) Put(p, back);
        });
    });
}

}  // namespace mosaic
