// The region tools' loops. Each starts by copying the picture: the rows outside the
// box at once, the box's rows as its first loop reaches them (the per-pixel tools) or
// all together (the mosaics, whose tiles reach past their rows and the box). Tile rows
// run in parallel where no tile of one can paint over a tile of another; where they
// can (bands deeper than a tile, gaps below zero) they keep their order.
#include "tools/RegionKernels.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "effects/Parallel.h"
#include "effects/PixelMath.h"
#include "effects/filters/GaussianPass.h"
#include "image/Random.h"

namespace tools {

namespace {

// Calls f(left, right) for the runs of row y inside the region and the box.
template <class F>
void ForEachSpan(const Region& region, const CRect& box, int32_t y, F&& f) {
    for (const RegionSpan& s : region.RowSpans(y)) {
        const int32_t l = std::max(s.left, box.left), r = std::min(s.right, box.right);
        if (l < r) f(l, r);
    }
}

void CopyRow(ConstImageView src, ImageView dst, int32_t y) {
    std::memcpy(dst.Row(y), src.Row(y), 3 * static_cast<size_t>(src.width));
}

// dst's rows outside first .. end - 1 become src's, in parallel, with no poll.
void CopyRowsOutside(ConstImageView src, ImageView dst, int32_t first, int32_t end) {
    effect::ForEachRowBand(src.height, {}, [&](int32_t a, int32_t b) {
        for (int32_t y = a; y < b; ++y)
            if (y < first || y >= end) CopyRow(src, dst, y);
    });
}

// dst := src, every row.
void CopyPicture(ConstImageView src, ImageView dst) { CopyRowsOutside(src, dst, 0, 0); }

// Calls f(u) for u = 0 .. count - 1 with poll(1) at each: on the row-band runner when
// the units do not depend on each other, else in order on this thread.
template <class F>
bool ForEachUnit(int64_t count, RowProgress poll, bool parallel, F&& f) {
    if (count <= 0) return true;
    const int32_t n = static_cast<int32_t>(count);
    if (parallel)
        return effect::ForEachRowBand(n, poll, [&](int32_t a, int32_t b) {
            for (int32_t u = a; u < b; ++u) f(u);
        });
    for (int32_t u = 0; u < n; ++u) {
        if (!poll(1)) return false;
        f(u);
    }
    return true;
}

int64_t CountSteps(int64_t from, int64_t end, int64_t step) { return from < end ? (end - from + step - 1) / step : 0; }

struct Colour {
    int32_t b = 0, g = 0, r = 0;
};

// Pixels [c0, c1] of rows [r0, r1] of dst, clipped to the picture, take the colour.
void FillRect(ImageView dst, int64_t c0, int64_t c1, int64_t r0, int64_t r1, const uint8_t colour[3]) {
    c0 = std::max<int64_t>(c0, 0), c1 = std::min<int64_t>(c1, dst.width - 1);
    r0 = std::max<int64_t>(r0, 0), r1 = std::min<int64_t>(r1, dst.height - 1);
    for (int64_t y = r0; y <= r1; ++y) {
        uint8_t* p = dst.Row(static_cast<int32_t>(y));
        for (int64_t x = c0; x <= c1; ++x) {
            p[3 * x] = colour[0];
            p[3 * x + 1] = colour[1];
            p[3 * x + 2] = colour[2];
        }
    }
}

// One row of tiles: grid row y, the grid columns xs whose points lie inside. The
// tiles' means from src, summed row by row across all of them at once.
class TileRow {
public:
    TileRow(ConstImageView src, int64_t y, int64_t w, int64_t h, std::vector<int64_t> xs)
        : w_(w), h_(h), y_(y), xs_(std::move(xs)) {
        r0_ = std::max<int64_t>(y - h / 2, 0);
        r1_ = std::min<int64_t>(y + h - h / 2 - 1, src.height - 1);
        sums_.assign(3 * xs_.size(), 0);
        counts_.assign(xs_.size(), 0);
        for (size_t t = 0; t < xs_.size(); ++t) {
            const int64_t c0 = First(t), c1 = Last(t, src.width);
            counts_[t] = r1_ >= r0_ && c1 >= c0 ? (r1_ - r0_ + 1) * (c1 - c0 + 1) : 0;
        }
        for (int64_t row = r0_; row <= r1_; ++row) {
            const uint8_t* p = src.Row(static_cast<int32_t>(row));
            for (size_t t = 0; t < xs_.size(); ++t) {
                int64_t b = 0, g = 0, r = 0;
                for (int64_t x = First(t), end = Last(t, src.width); x <= end; ++x) {
                    b += p[3 * x];
                    g += p[3 * x + 1];
                    r += p[3 * x + 2];
                }
                sums_[3 * t] += b, sums_[3 * t + 1] += g, sums_[3 * t + 2] += r;
            }
        }
    }

    size_t Count() const { return xs_.size(); }
    int64_t X(size_t t) const { return xs_[t]; }
    bool Any(size_t t) const { return counts_[t] > 0; }
    // The mean, each channel's sum over the count truncated.
    Colour Mean(size_t t) const {
        const int64_t n = counts_[t];
        return {int32_t(sums_[3 * t] / n), int32_t(sums_[3 * t + 1] / n), int32_t(sums_[3 * t + 2] / n)};
    }
    // The same quotient taken in double precision, truncated.
    Colour MeanInDouble(size_t t) const {
        const double n = double(counts_[t]);
        return {int32_t(double(sums_[3 * t]) / n), int32_t(double(sums_[3 * t + 1]) / n),
                int32_t(double(sums_[3 * t + 2]) / n)};
    }
    // Every tile's pixels take its mean.
    void PaintMeans(ImageView dst) const {
        for (size_t t = 0; t < xs_.size(); ++t) {
            if (!Any(t)) continue;
            const Colour m = Mean(t);
            const uint8_t c[3] = {uint8_t(m.b), uint8_t(m.g), uint8_t(m.r)};
            FillRect(dst, X(t) - w_ / 2, X(t) + w_ - w_ / 2 - 1, y_ - h_ / 2, y_ + h_ - h_ / 2 - 1, c);
        }
    }

private:
    int64_t First(size_t t) const { return std::max<int64_t>(xs_[t] - w_ / 2, 0); }
    int64_t Last(size_t t, int64_t width) const { return std::min<int64_t>(xs_[t] + w_ - w_ / 2 - 1, width - 1); }

    int64_t w_, h_, y_;
    std::vector<int64_t> xs_;
    int64_t r0_ = 0, r1_ = -1;
    std::vector<int64_t> sums_;
    std::vector<int64_t> counts_;
};

// The grid columns from x0 every step while below right whose points (x, y) lie
// inside the region.
std::vector<int64_t> InsidePoints(const Region& region, int64_t y, int64_t x0, int64_t step, int64_t right) {
    std::vector<int64_t> xs;
    for (int64_t x = x0; x < right; x += step)
        if (x >= INT32_MIN && region.PtInRegion(static_cast<int32_t>(x), static_cast<int32_t>(y))) xs.push_back(x);
    return xs;
}

// The bevelled tile at grid point (x, y) with the mean m, in the five steps.
void PaintBevelledTile(ImageView dst, int64_t x, int64_t y, int64_t w, int64_t h, int64_t c, Colour m, int32_t d,
                       int32_t e) {
    const uint8_t mean[3] = {uint8_t(m.b), uint8_t(m.g), uint8_t(m.r)};
    const uint8_t light[3] = {pixel::ClampByte(m.b + d), pixel::ClampByte(m.g + d), pixel::ClampByte(m.r + d)};
    const uint8_t dark[3] = {pixel::ClampByte(m.b - e), pixel::ClampByte(m.g - e), pixel::ClampByte(m.r - e)};
    const int64_t left = x - w / 2, right = x + w - w / 2 - 1;  // inclusive
    const int64_t low = y - h / 2, high = y + h - h / 2 - 1;
    FillRect(dst, left, right, low, high, mean);
    FillRect(dst, left, left + c - 1, low, high, light);
    FillRect(dst, right - c, right, low, high, dark);
    // The k-th bottom row starts k columns in, the k-th top row ends k + 1 columns
    // short: only k below w (w - 1 at the top) leaves any column, and only rows in
    // the picture are drawn.
    const int64_t height = dst.height;
    for (int64_t k = std::max<int64_t>(0, -low), end = std::min({c, w, height - low}); k < end; ++k)
        FillRect(dst, left + k, right, low + k, low + k, dark);
    for (int64_t k = std::max<int64_t>(0, high - (height - 1)), end = std::min({c, w - 1, high + 1}); k < end; ++k)
        FillRect(dst, left, right - 1 - k, high - k, high - k, light);
}

}  // namespace

CRect ClipBox(const CRect& box, int32_t width, int32_t height) {
    return CRect(std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, width), std::min(box.bottom, height));
}

bool RegionMosaic(ConstImageView src, ImageView dst, const Region& region, const CRect& box, int32_t w, int32_t h,
                  RowProgress poll) {
    const CRect b = ClipBox(box, src.width, src.height);
    CopyPicture(src, dst);
    if (w < 1 || h < 1) return true;
    return ForEachUnit(CountSteps(b.top, b.bottom, h), poll, true, [&](int32_t j) {
        const int64_t y = b.top + int64_t{j} * h;
        TileRow(src, y, w, h, InsidePoints(region, y, b.left, w, b.right)).PaintMeans(dst);
    });
}

bool RegionShiftedMosaic(ConstImageView src, ImageView dst, const Region& region, const CRect& box, int32_t w,
                         int32_t h, int32_t gapX, int32_t gapY, RowProgress poll) {
    const CRect b = ClipBox(box, src.width, src.height);
    CopyPicture(src, dst);
    const int64_t s = int64_t{h} + gapY, stepX = int64_t{w} + gapX;
    if (w < 1 || h < 1 || s < 1 || stepX < 1) return true;
    // Tile rows of one pass lie 2s apart: they overlap only when gaps below zero make
    // 2s lower than a tile.
    const bool apart = 2 * s >= h;
    for (const int64_t phase : {int64_t{0}, s}) {
        const int64_t x0 = phase == 0 ? b.left : int64_t{b.left} - w / 2;
        const bool done = ForEachUnit(CountSteps(b.top + phase, b.bottom, 2 * s), poll, apart, [&](int32_t j) {
            const int64_t y = b.top + phase + 2 * s * j;
            TileRow(src, y, w, h, InsidePoints(region, y, x0, stepX, b.right)).PaintMeans(dst);
        });
        if (!done) return false;
    }
    return true;
}

bool RegionTileMosaic(ConstImageView src, ImageView dst, const Region& region, const CRect& box, int32_t w, int32_t h,
                      int32_t depth, int16_t lighten, int16_t darken, int32_t phases, RowProgress poll) {
    const CRect b = ClipBox(box, src.width, src.height);
    CopyPicture(src, dst);
    if (w < 1 || h < 1 || phases < 1) return true;
    // Bands past the picture's columns change nothing, so a depth beyond them may be
    // held there.
    const int64_t c = std::min<int64_t>(depth, int64_t{src.width} + w + 1);
    // Bottom and top bands reach other tile rows only when deeper than a tile.
    const bool apart = std::min<int64_t>(c, w) <= h;
    return ForEachUnit(CountSteps(b.top, b.bottom, h), poll, apart, [&](int32_t j) {
        const int64_t y = b.top + int64_t{j} * h;
        const int64_t x0 = b.left - ((y / h) % phases) * (w / phases);
        const TileRow row(src, y, w, h, InsidePoints(region, y, x0, w, b.right));
        for (size_t t = 0; t < row.Count(); ++t)
            if (row.Any(t)) PaintBevelledTile(dst, row.X(t), y, w, h, c, row.MeanInDouble(t), lighten, darken);
    });
}

bool RegionFillColor(ConstImageView src, ImageView dst, const Region& region, const CRect& box, uint8_t blue,
                     uint8_t green, uint8_t red, RowProgress poll) {
    const CRect b = ClipBox(box, src.width, src.height);
    CopyRowsOutside(src, dst, b.top, b.bottom);
    const uint8_t colour[3] = {blue, green, red};
    return ForEachUnit(b.Height(), poll, true, [&](int32_t n) {
        const int32_t y = b.top + n;
        CopyRow(src, dst, y);
        ForEachSpan(region, b, y, [&](int32_t l, int32_t r) { FillRect(dst, l, r - 1, y, y, colour); });
    });
}

bool RegionInvert(ConstImageView src, ImageView dst, const Region& region, const CRect& box, RowProgress poll) {
    const CRect b = ClipBox(box, src.width, src.height);
    CopyRowsOutside(src, dst, b.top, b.bottom);
    return ForEachUnit(b.Height(), poll, true, [&](int32_t n) {
        const int32_t y = b.top + n;
        const uint8_t* in = src.Row(y);
        uint8_t* out = dst.Row(y);
        // The row is copied around the spans and inverted within them, one pass.
        int32_t done = 0;
        ForEachSpan(region, b, y, [&](int32_t l, int32_t r) {
            std::memcpy(out + 3 * size_t(done), in + 3 * size_t(done), 3 * size_t(l - done));
            for (size_t k = 3 * size_t(l); k < 3 * size_t(r); ++k) out[k] = static_cast<uint8_t>(255 - in[k]);
            done = r;
        });
        std::memcpy(out + 3 * size_t(done), in + 3 * size_t(done), 3 * size_t(src.width - done));
    });
}

bool RegionFillAverage(ConstImageView src, ImageView dst, const Region& region, const CRect& box, RowProgress poll) {
    const CRect b = ClipBox(box, src.width, src.height);
    CopyRowsOutside(src, dst, b.top, b.bottom);
    // Whole-number sums are exact in double precision below 2^53, whatever their order.
    std::vector<int64_t> rowSums(4 * static_cast<size_t>(std::max(b.Height(), 0)), 0);
    const bool summed = ForEachUnit(b.Height(), poll, true, [&](int32_t n) {
        const int32_t y = b.top + n;
        CopyRow(src, dst, y);
        const uint8_t* in = src.Row(y);
        int64_t* s = rowSums.data() + 4 * size_t(n);
        ForEachSpan(region, b, y, [&](int32_t l, int32_t r) {
            for (int32_t x = l; x < r; ++x) s[0] += in[3 * x], s[1] += in[3 * x + 1], s[2] += in[3 * x + 2];
            s[3] += r - l;
        });
    });
    if (!summed) return false;
    int64_t total[4] = {0, 0, 0, 0};
    for (size_t n = 0; n < rowSums.size(); ++n) total[n % 4] += rowSums[n];
    uint8_t colour[3] = {0, 0, 0};
    if (total[3] > 0)
        for (int c = 0; c < 3; ++c)
            colour[c] = static_cast<uint8_t>(std::clamp(int64_t(double(total[c]) / double(total[3])), int64_t{0}, int64_t{255}));
    return ForEachUnit(b.Height(), poll, true, [&](int32_t n) {
        const int32_t y = b.top + n;
        if (total[3] > 0) ForEachSpan(region, b, y, [&](int32_t l, int32_t r) { FillRect(dst, l, r - 1, y, y, colour); });
    });
}

bool RegionSpray(ConstImageView src, ImageView dst, const Region& region, const CRect& box, int32_t a,
                 RowProgress poll) {
    const CRect b = ClipBox(box, src.width, src.height);
    CopyRowsOutside(src, dst, b.top, b.bottom);
    if (a < 1) return ForEachUnit(b.Height(), poll, true, [&](int32_t n) { CopyRow(src, dst, b.top + n); });
    // Two draws per pixel of the region, rows upward: where each row's draws start.
    std::vector<uint64_t> drawsBefore(static_cast<size_t>(std::max(b.Height(), 0)) + 1, 0);
    for (int32_t n = 0; n < b.Height(); ++n) {
        uint64_t pixels = 0;
        ForEachSpan(region, b, b.top + n, [&](int32_t l, int32_t r) { pixels += uint64_t(r - l); });
        drawsBefore[n + 1] = drawsBefore[n] + 2 * pixels;
    }
    const int64_t width = src.width, height = src.height, half = a / 2;
    return effect::ForEachRowBand(b.Height(), poll, [&](int32_t first, int32_t end) {
        // The band's generator, moved to its first row's draws.
        EffectRandom random(0);
        random.Discard(drawsBefore[first]);
        for (int32_t n = first; n < end; ++n) {
            const int32_t y = b.top + n;
            CopyRow(src, dst, y);
            uint8_t* out = dst.Row(y);
            ForEachSpan(region, b, y, [&](int32_t l, int32_t r) {
                for (int64_t x = l; x < r; ++x) {
                    const int64_t dy = random.Next() % a - half;
                    const int64_t dx = random.Next() % a - half;
                    for (const auto& [sx, sy] : {std::pair{x + dx, y + dy}, std::pair{x + dx, y - dy},
                                                 std::pair{x - dx, y + dy}, std::pair{x - dx, y - dy}}) {
                        if (sx < 0 || sx >= width || sy < 0 || sy >= height) continue;
                        const uint8_t* p = src.Row(static_cast<int32_t>(sy)) + 3 * sx;
                        out[3 * x] = p[0], out[3 * x + 1] = p[1], out[3 * x + 2] = p[2];
                        break;
                    }
                }
            });
        }
    });
}

bool RegionBlur(ImageView base, ImageView current, const Region& region, const CRect& box, double sigma,
                BlurDirections directions, RowProgress poll) {
    const CRect b = ClipBox(box, base.width, base.height);
    CopyRowsOutside(base, current, b.top, b.bottom);
    const filters::GaussianPass pass(sigma, std::max(base.width, base.height));
    const int32_t rows = std::max(b.Height(), 0);
    // The box's pixels as they were, for the pixels outside the region: only those
    // are ever read back, so only those are kept, row after row.
    std::vector<size_t> savedAt(static_cast<size_t>(rows) + 1, 0);
    for (int32_t n = 0; n < rows; ++n) {
        int64_t inside = 0;
        ForEachSpan(region, b, b.top + n, [&](int32_t l, int32_t r) { inside += r - l; });
        savedAt[n + 1] = savedAt[n] + 3 * static_cast<size_t>(std::max(b.Width(), 0) - inside);
    }
    std::vector<uint8_t> saved(savedAt[rows]);
    // Calls f(left, right) for the box's runs of row y outside the region.
    const auto forEachGap = [&](int32_t y, auto&& f) {
        int32_t done = b.left;
        ForEachSpan(region, b, y, [&](int32_t l, int32_t r) {
            if (done < l) f(done, l);
            done = r;
        });
        if (done < b.right) f(done, b.right);
    };
    const bool kept = ForEachUnit(rows, poll, true, [&](int32_t n) {
        const int32_t y = b.top + n;
        // The passes write the box's columns of current; the rest of the row is the
        // picture's.
        const uint8_t* in = base.Row(y);
        uint8_t* out = current.Row(y);
        if (b.IsRectEmpty()) return CopyRow(base, current, y);
        std::memcpy(out, in, 3 * size_t(b.left));
        std::memcpy(out + 3 * size_t(b.right), in + 3 * size_t(b.right), 3 * size_t(base.width - b.right));
        uint8_t* to = saved.data() + savedAt[n];
        forEachGap(y, [&](int32_t l, int32_t r) {
            std::memcpy(to, in + 3 * size_t(l), 3 * size_t(r - l));
            to += 3 * size_t(r - l);
        });
    });
    if (!kept || !pass.Usable() || b.IsRectEmpty()) return kept;

    // Both directions: the row pass into current, the column pass from there into base
    // (it reads what the row pass left and the untouched picture around the box, as base
    // would hold them after a copy). One direction: the pass into current.
    bool done = true;
    switch (directions) {
    case BlurDirections::Both:
        done = pass.AlongRows(base, current, b, poll) && pass.AlongColumns(current, base, b, poll);
        break;
    case BlurDirections::Horizontal: done = pass.AlongRows(base, current, b, poll); break;
    case BlurDirections::Vertical: done = pass.AlongColumns(base, current, b, poll); break;
    }
    if (!done) return false;

    // Base takes the blurred box; current keeps the blur in the region and takes the
    // saved pixels back around it.
    const bool inBase = directions == BlurDirections::Both;
    return ForEachUnit(rows, poll, true, [&](int32_t n) {
        const int32_t y = b.top + n;
        uint8_t* out = current.Row(y) + 3 * size_t(b.left);
        uint8_t* blurred = base.Row(y) + 3 * size_t(b.left);
        if (inBase)
            ForEachSpan(region, b, y, [&](int32_t l, int32_t r) {
                std::memcpy(out + 3 * size_t(l - b.left), blurred + 3 * size_t(l - b.left), 3 * size_t(r - l));
            });
        else
            std::memcpy(blurred, out, 3 * size_t(b.Width()));
        const uint8_t* from = saved.data() + savedAt[n];
        forEachGap(y, [&](int32_t l, int32_t r) {
            std::memcpy(out + 3 * size_t(l - b.left), from, 3 * size_t(r - l));
            from += 3 * size_t(r - l);
        });
    });
}

}  // namespace tools
