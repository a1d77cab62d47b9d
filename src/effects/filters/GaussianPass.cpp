// The Gaussian pass's loops: rows from the row-band runner, columns in strips that
// the runner hands out as its units, each strip walking the box's rows with the rows
// it reads kept in a ring. The plain loops add tap by tap in double precision; the
// vector path (FilterPaths.h) gives the same bytes.
#include "effects/filters/GaussianPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "effects/Parallel.h"
#include "effects/filters/FilterPaths.h"

namespace filters {

namespace {

inline uint8_t GaussByte(double v) {
    if (v > 255) return 255;
    if (v < 0) return 0;
    return static_cast<uint8_t>(static_cast<int32_t>(v));
}

// The total of the taps lo .. hi, added in that order as every output adds them.
double TotalOf(std::span<const double> w, int32_t radius, int32_t lo, int32_t hi) {
    double total = 0;
    for (int32_t i = lo; i <= hi; ++i) total += w[i + radius];
    return total;
}

// The weights lo .. hi over their total, as floats, for the vector path.
void Normalised(std::span<const double> w, int32_t radius, int32_t lo, int32_t hi, double total, float* out) {
    for (int32_t i = lo; i <= hi; ++i) out[i - lo] = static_cast<float>(w[i + radius] / total);
}

// Byte k of a row of pixels, as the pass along the row sees it: the taps lie 3 bytes
// apart. The plain rule for the pixels near the row's ends.
void RowPixelPlain(const uint8_t* in, int32_t width, int32_t x, std::span<const double> w, int32_t radius,
                   uint8_t* out) {
    const int32_t lo = std::max(-radius, -x), hi = std::min(radius, width - 1 - x);
    double t = 0, s[3] = {0, 0, 0};
    for (int32_t i = lo; i <= hi; ++i) {
        const double wi = w[i + radius];
        t += wi;
        for (int c = 0; c < 3; ++c) s[c] += wi * in[3 * (x + i) + c];
    }
    for (int c = 0; c < 3; ++c) out[3 * x + c] = GaussByte(s[c] / t);
}

// How many rows ahead the column pass asks for its strip's next rows.
constexpr int32_t kPrefetchRows = 12;

// Output bytes per stretch of the row pass.
constexpr int32_t kRowChunk = 3072;

// Columns per strip: as many as keep a strip's ring of 2R + 1 rows within about
// 64 KB of floats, in whole groups of 64 pixels (192 bytes, twelve vectors, so that
// the vector loop's blocks of 64 bytes fill up), and few enough that every thread gets
// several strips.
int32_t StripPixels(int32_t radius, int32_t boxWidth) {
    const int32_t taps = 2 * radius + 1;
    int32_t groups = std::max(1, 16384 / taps / 192);
    const int32_t wanted = (boxWidth + 4 * effect::ParallelThreads() - 1) / (4 * effect::ParallelThreads());
    groups = std::min(groups, std::max(1, (wanted + 63) / 64));
    return 64 * groups;
}

}  // namespace

GaussianPass::GaussianPass(double sigma, int32_t longest) {
    if (!(sigma > 0)) return;
    usable_ = true;
    const double r = std::trunc(3.0 * sigma);
    radius_ = r >= double(longest) ? std::max(longest - 1, 0) : static_cast<int32_t>(r);
    weights_.resize(2 * static_cast<size_t>(radius_) + 1);
    const double twoSigmaSquared = 2.0 * sigma * sigma;
    for (int32_t k = -radius_; k <= radius_; ++k)
        weights_[k + radius_] = k == 0 ? 1.0 : std::exp(-(double(k) * double(k)) / twoSigmaSquared);
}

bool GaussianPass::AlongRows(ConstImageView src, ImageView dst, const CRect& box, RowProgress poll) const {
    if (!usable_ || box.IsRectEmpty()) return true;
    const int32_t width = src.width, R = radius_;
    const std::span<const double> w = weights_;
    const double total = TotalOf(w, R, -R, R);
    const bool vector = detail::UseAvx512();
    std::vector<float> normalised(w.size());
    Normalised(w, R, -R, R, total, normalised.data());
    // The pixels of the box whose window lies inside the row share one total.
    const int32_t inFirst = std::clamp(R, box.left, box.right);
    const int32_t inEnd = std::clamp(width - R, inFirst, box.right);
    const int32_t k0 = 3 * inFirst, k1 = 3 * inEnd;

    return effect::ForEachRowBand(box.Height(), poll, [&](int32_t first, int32_t end) {
        const size_t bytes = 3 * static_cast<size_t>(width);
        std::unique_ptr<float[]> floats;
        std::unique_ptr<double[]> doubles, sums;
        std::vector<const float*> f(w.size());
        std::vector<const uint8_t*> b(w.size());
        if (vector) {
            floats = std::make_unique_for_overwrite<float[]>(std::min<size_t>(bytes, kRowChunk + 6 * size_t(R)));
        } else {
            doubles = std::make_unique_for_overwrite<double[]>(bytes);
            sums = std::make_unique_for_overwrite<double[]>(bytes);
        }
        for (int32_t n = first; n < end; ++n) {
            const int32_t y = box.top + n;
            const uint8_t* in = src.Row(y);
            uint8_t* out = dst.Row(y);
            if (k1 > k0) {
                if (vector) {
                    // A stretch of outputs at a time, with the bytes its windows reach as
                    // floats, so that the floats stay in the first-level cache.
                    for (int32_t a = k0; a < k1; a += kRowChunk) {
                        const int32_t e = std::min(k1, a + kRowChunk);
                        detail::WidenFloatAvx512(in + a - 3 * R, e - a + 6 * R, floats.get());
                        for (int32_t t = 0; t <= 2 * R; ++t) {
                            f[t] = floats.get() + 3 * t;
                            b[t] = in + a + 3 * (t - R);
                        }
                        detail::GaussianStretchAvx512(f.data(), b.data(), normalised.data(), w.data(), 2 * R + 1,
                                                      total, e - a, out + a);
                    }
                } else {
                    for (int32_t k = k0 - 3 * R; k < k1 + 3 * R; ++k) doubles[k] = in[k];
                    std::fill(sums.get() + k0, sums.get() + k1, 0.0);
                    for (int32_t i = -R; i <= R; ++i) {
                        const double wi = w[i + R];
                        const double* p = doubles.get() + 3 * i;
                        for (int32_t k = k0; k < k1; ++k) sums[k] += wi * p[k];
                    }
                    for (int32_t k = k0; k < k1; ++k) out[k] = GaussByte(sums[k] / total);
                }
            }
            // The rest drop the taps beyond the row's ends.
            for (int32_t x = box.left; x < inFirst; ++x) RowPixelPlain(in, width, x, w, R, out);
            for (int32_t x = inEnd; x < box.right; ++x) RowPixelPlain(in, width, x, w, R, out);
        }
    });
}

bool GaussianPass::AlongColumns(ConstImageView src, ImageView dst, const CRect& box, RowProgress poll) const {
    if (!usable_ || box.IsRectEmpty()) return true;
    const int32_t height = src.height, R = radius_, slots = 2 * R + 1;
    const std::span<const double> w = weights_;
    const double interiorTotal = TotalOf(w, R, -R, R);
    const bool vector = detail::UseAvx512();
    std::vector<float> interior(w.size());
    Normalised(w, R, -R, R, interiorTotal, interior.data());

    const int32_t strip = StripPixels(R, box.Width());
    const int32_t strips = (box.Width() + strip - 1) / strip;
    const auto stripFirst = [&](int32_t s) { return box.left + s * strip; };
    const auto stripEnd = [&](int32_t s) { return std::min(box.right, stripFirst(s) + strip); };
    // The runner reports strips in order; each stands for its columns.
    int32_t reported = 0;
    auto perColumn = [&](int) {
        const int32_t columns = stripEnd(reported) - stripFirst(reported);
        ++reported;
        for (int32_t c = 0; c < columns; ++c)
            if (!poll(1)) return false;
        return true;
    };
    RowProgress perStrip = poll ? RowProgress(perColumn) : RowProgress();

    return effect::ForEachRowBand(strips, perStrip, [&](int32_t firstStrip, int32_t endStrip) {
        const int32_t most = 3 * strip;
        // The window's rows of the strip, as bytes (and as floats for the vector sums),
        // copied before any of them is written: the pass may run in place.
        const auto bytes = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(slots) * most);
        std::unique_ptr<float[]> ring;
        std::unique_ptr<double[]> sums;
        std::vector<float> edge(w.size());
        std::vector<const float*> f(w.size());
        std::vector<const uint8_t*> b(w.size());
        if (vector)
            ring = std::make_unique_for_overwrite<float[]>(static_cast<size_t>(slots) * most);
        else
            sums = std::make_unique_for_overwrite<double[]>(most);
        const auto slot = [&](int32_t row) { return static_cast<size_t>(row % slots) * most; };
        for (int32_t s = firstStrip; s < endStrip; ++s) {
            const int32_t s0 = 3 * stripFirst(s), length = 3 * stripEnd(s) - s0;
            int32_t next = std::max(0, box.top - R);  // the first row not yet in the ring
            for (int32_t y = box.top; y < box.bottom; ++y) {
                const int32_t lo = std::max(-R, -y), hi = std::min(R, height - 1 - y);
                const bool whole = lo == -R && hi == R;
                const double total = whole ? interiorTotal : TotalOf(w, R, lo, hi);
                for (; next <= y + hi; ++next) {
                    // The strip's rows lie a picture row apart, farther than the
                    // processor's own prefetch looks: ask for the rows a few ahead.
                    if (next + kPrefetchRows < height)
                        for (int32_t k = 0; k < length; k += 64) __builtin_prefetch(src.Row(next + kPrefetchRows) + s0 + k);
                    std::memcpy(bytes.get() + slot(next), src.Row(next) + s0, size_t(length));
                    if (vector) detail::WidenFloatAvx512(bytes.get() + slot(next), length, ring.get() + slot(next));
                }
                uint8_t* out = dst.Row(y) + s0;
                if (!vector) {
                    std::fill(sums.get(), sums.get() + length, 0.0);
                    for (int32_t i = lo; i <= hi; ++i) {
                        const double wi = w[i + R];
                        const uint8_t* p = bytes.get() + slot(y + i);
                        for (int32_t k = 0; k < length; ++k) sums[k] += wi * p[k];
                    }
                    for (int32_t k = 0; k < length; ++k) out[k] = GaussByte(sums[k] / total);
                    continue;
                }
                for (int32_t i = lo; i <= hi; ++i) {
                    f[i - lo] = ring.get() + slot(y + i);
                    b[i - lo] = bytes.get() + slot(y + i);
                }
                if (!whole) Normalised(w, R, lo, hi, total, edge.data());
                detail::GaussianStretchAvx512(f.data(), b.data(), whole ? interior.data() : edge.data(),
                                              w.data() + (lo + R), hi - lo + 1, total, length, out);
            }
        }
    });
}

}  // namespace filters
