// The hair-colour simulation engine.
//
// A pixel inside the outline counts as hair when its colour is closer to a mean hair
// colour than to the colour under the nearest outline point (the outline lies on the
// border between hair and background). Hair pixels take the hair colour shifted by
// their luminance minus the mean hair luminance.
//
// Every sum, comparison and conversion is kept exactly as the plain per-pixel loops
// would do it (see tests/core/hair_reference.h); the speed comes from elsewhere:
// - the region's row spans instead of a point test per pixel, and only the part of the
//   box that lies on the photo (the 10-pixel grid keeps its phase at the box's corner);
// - an exact nearest-point search along rows (hair/NearestPoint.h) instead of a scan
//   of the whole densified outline per pixel;
// - per-byte tables for the squared channel distances and luminance terms: the same
//   double products the formulas form, looked up instead of recomputed.
#include <cstring>

#include "hair/HairSimulation.h"
#include "hair/NearestPoint.h"
#include "image/PixelBuffers.h"
#include "platform/Progress.h"

namespace {

constexpr int64_t kGrid = 10;

struct Colour {
    uint8_t b = 255;
    uint8_t g = 255;
    uint8_t r = 255;
};

// A grid position inside the outline: its photo colour and nearest outline point.
struct GridSample {
    Colour p;
    int32_t nearest;
};

// (byte - mean)^2 for every byte value, as the distance formula forms it.
struct SquareTable {
    double v[256];
    explicit SquareTable(double mean) {
        for (int i = 0; i < 256; ++i) {
            const double d = static_cast<double>(i) - mean;
            v[i] = d * d;
        }
    }
};

// Squared colour distance to a mean, summed blue, green, red.
struct MeanDistance {
    SquareTable b, g, r;
    MeanDistance(double mb, double mg, double mr) : b(mb), g(mg), r(mr) {}
    double operator()(const Colour& p) const { return b.v[p.b] + g.v[p.g] + r.v[p.r]; }
};

// Luminance terms per byte value.
struct LuminanceTable {
    double b[256], g[256], r[256];
    LuminanceTable() {
        for (int i = 0; i < 256; ++i) {
            b[i] = 0.11 * static_cast<double>(i);
            g[i] = 0.59 * static_cast<double>(i);
            r[i] = 0.3 * static_cast<double>(i);
        }
    }
    // 0.11 B + 0.59 G, then + 0.3 R: the order of every luminance but the hair mean's.
    double Luminance(const Colour& p) const { return b[p.b] + g[p.g] + r[p.r]; }
    // 0.3 R + 0.11 B, then + 0.59 G: the order of the hair luminance mean.
    double HairMeanTerm(const Colour& p) const { return r[p.r] + b[p.b] + g[p.g]; }
};

// Squared distance between two byte colours; exact in int, as in double.
int SampleDistance(const Colour& p, const Colour& s) {
    const int db = int{p.b} - s.b;
    const int dg = int{p.g} - s.g;
    const int dr = int{p.r} - s.r;
    return db * db + dg * dg + dr * dr;
}

// Clamped to 0..255 first, then truncated toward zero.
uint8_t ToByte(double v) {
    if (v > 255.0) v = 255.0;
    if (v < 0.0) v = 0.0;
    return static_cast<uint8_t>(static_cast<int>(v));
}

// The first position at or after lo on a grid of step kGrid anchored at anchor
// (positions anchor, anchor + 10, ...).
int64_t FirstOnGrid(int64_t anchor, int64_t lo) {
    if (lo <= anchor) return anchor;
    return anchor + (lo - anchor + kGrid - 1) / kGrid * kGrid;
}

Colour PixelAt(const uint8_t* row, int64_t x) {
    const uint8_t* p = row + x * 3;
    return {p[0], p[1], p[2]};
}

}  // namespace

HairResult ZOvUrize::SimulateHairColor(const Region& region, const CRect& box, std::span<const CPoint> outline,
                                       uint8_t red, uint8_t green, uint8_t blue) {
    if (!basePixels || width <= 0 || height <= 0) return HairResult::NoArea;
    const size_t stride = static_cast<size_t>(Stride());
    const size_t size = BufferSize();

    // The colour under every point of the densified outline; off the photo, white.
    const std::vector<CPoint> points = DensifyOutline(outline);
    std::vector<Colour> samples(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const int64_t x = points[i].x;
        const int64_t row = int64_t{height} - points[i].y - 1;
        if (x >= 0 && x < width && row >= 0 && row < height)
            samples[i] = PixelAt(basePixels + static_cast<size_t>(row) * stride, x);
    }

    // The outputs are made only once the means exist, so that a run with nothing to
    // average leaves the images as they were; an abort before that point leaves them
    // as a run prepared them. Buffers that exist have the image's size and are
    // overwritten in place (unless they share the photo's pixels): fresh ones cost a
    // page fault per page.
    const auto prepareOutputs = [&] {
        WritableForOverwrite(overPixels, size);
        std::memcpy(overPixels, basePixels, size);
        WritableForOverwrite(currentPixels, size);
        std::memset(currentPixels, 255, size);
    };

    // Only the part of the box on the photo is visited; positions off it never count.
    const int64_t rowLo = std::max<int64_t>(box.top, 0);
    const int64_t rowHi = std::min<int64_t>(box.bottom, height);
    const int64_t colLo = std::max<int64_t>(box.left, 0);
    const int64_t colHi = std::min<int64_t>(box.right, width);
    const auto visitedSpan = [&](const RegionSpan& s, int64_t& lo, int64_t& hi) {
        lo = std::max<int64_t>(s.left, colLo);
        hi = std::min<int64_t>(s.right, colHi);
        return lo < hi;
    };
    const LuminanceTable lum;
    RowNearestPoint anyPoint(points, {}, 0, width);

    // Pass 1: the mean colour on the grid, and each grid position's nearest point for
    // the two passes after it.
    std::vector<GridSample> grid;
    std::vector<size_t> gridRowEnd;
    uint64_t sumB = 0, sumG = 0, sumR = 0;
    for (int64_t y = FirstOnGrid(box.top, rowLo); y < rowHi; y += kGrid) {
        if (!PollCancel()) {
            prepareOutputs();
            return HairResult::Aborted;
        }
        const uint8_t* row = basePixels + static_cast<size_t>(y) * stride;
        bool rowSet = false;
        for (const RegionSpan& s : region.RowSpans(static_cast<int32_t>(y))) {
            int64_t lo = 0, hi = 0;
            if (!visitedSpan(s, lo, hi)) continue;
            for (int64_t x = FirstOnGrid(box.left, lo); x < hi; x += kGrid) {
                const Colour p = PixelAt(row, x);
                sumB += p.b;
                sumG += p.g;
                sumR += p.r;
                if (!rowSet) {
                    anyPoint.SetRow(static_cast<int32_t>(height - y - 1));
                    rowSet = true;
                }
                grid.push_back({p, anyPoint.Nearest(static_cast<int32_t>(x))});
            }
        }
        gridRowEnd.push_back(grid.size());
    }
    if (grid.empty()) return HairResult::NothingToAverage;
    const double count1 = static_cast<double>(grid.size());
    const double mB = static_cast<double>(sumB) / count1;
    const double mG = static_cast<double>(sumG) / count1;
    const double mR = static_cast<double>(sumR) / count1;
    const double y0 = HairLuminance(mB, mG, mR);

    // Passes 2 and 3 walk the grid positions again, polling before each grid row.
    const auto walkGrid = [&](auto&& visit) {
        size_t g = 0;
        for (size_t end : gridRowEnd) {
            if (!PollCancel()) return false;
            for (; g < end; ++g)
                if (grid[g].nearest >= 0) visit(grid[g].p, samples[static_cast<size_t>(grid[g].nearest)]);
        }
        return true;
    };

    // Pass 2: hair samples are nearer to the mean than to their nearest point's colour.
    const MeanDistance toMean(mB, mG, mR);
    uint64_t hairB = 0, hairG = 0, hairR = 0, hairCount = 0;
    const bool pass2 = walkGrid([&](const Colour& p, const Colour& s) {
        if (toMean(p) < static_cast<double>(SampleDistance(p, s))) {
            hairB += p.b;
            hairG += p.g;
            hairR += p.r;
            ++hairCount;
        }
    });
    if (!pass2) {
        prepareOutputs();
        return HairResult::Aborted;
    }
    if (hairCount == 0) return HairResult::NothingToAverage;
    const double hB = static_cast<double>(hairB) / static_cast<double>(hairCount);
    const double hG = static_cast<double>(hairG) / static_cast<double>(hairCount);
    const double hR = static_cast<double>(hairR) / static_cast<double>(hairCount);

    // Pass 3: the mean luminance of the samples nearer to the hair mean.
    const MeanDistance toHair(hB, hG, hR);
    double sumL = 0.0;
    uint64_t countL = 0;
    const bool pass3 = walkGrid([&](const Colour& p, const Colour& s) {
        if (toHair(p) < static_cast<double>(SampleDistance(p, s))) {
            sumL += lum.HairMeanTerm(p);
            ++countL;
        }
    });
    if (!pass3) {
        prepareOutputs();
        return HairResult::Aborted;
    }
    if (countL == 0) return HairResult::NothingToAverage;
    const double lh = sumL / static_cast<double>(countL);

    // Pass 4: every pixel, tested against its nearest point brighter than the region's
    // mean, or, where no such point is in reach, its nearest point of any colour.
    prepareOutputs();
    std::vector<uint8_t> bright(points.size());
    for (size_t i = 0; i < points.size(); ++i) bright[i] = HairLuminance(samples[i].b, samples[i].g, samples[i].r) > y0;
    RowNearestPoint brightPoint(points, bright, 0, width);
    const double db = blue, dg = green, dr = red;
    for (int64_t y = rowLo; y < rowHi; ++y) {
        if (!PollCancel()) return HairResult::Aborted;
        const auto spans = region.RowSpans(static_cast<int32_t>(y));
        if (spans.empty()) continue;
        const int32_t py = static_cast<int32_t>(height - y - 1);
        brightPoint.SetRow(py);
        bool anySet = false;
        const size_t rowOffset = static_cast<size_t>(y) * stride;
        const uint8_t* row = basePixels + rowOffset;
        for (const RegionSpan& s : spans) {
            int64_t lo = 0, hi = 0;
            if (!visitedSpan(s, lo, hi)) continue;
            for (int64_t x = lo; x < hi; ++x) {
                int32_t k = brightPoint.Nearest(static_cast<int32_t>(x));
                if (k < 0) {
                    if (!anySet) {
                        anyPoint.SetRow(py);
                        anySet = true;
                    }
                    k = anyPoint.Nearest(static_cast<int32_t>(x));
                    if (k < 0) continue;  // no outline point in reach: left alone
                }
                const Colour p = PixelAt(row, x);
                if (!(toHair(p) < static_cast<double>(SampleDistance(p, samples[static_cast<size_t>(k)])))) continue;
                const double l = lum.Luminance(p);
                const uint8_t out[3] = {ToByte((db + l) - lh), ToByte((dg + l) - lh), ToByte((dr + l) - lh)};
                const size_t at = rowOffset + static_cast<size_t>(x) * 3;
                std::memcpy(currentPixels + at, out, 3);
                std::memcpy(overPixels + at, out, 3);
            }
        }
    }
    return HairResult::Done;
}
