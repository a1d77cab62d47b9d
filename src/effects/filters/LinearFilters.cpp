// The linear filters' pixel loops. Each row goes through one routine: the columns
// whose window lies inside the row take the fast row sums (integer sums do not
// depend on their order, so the vector routine may add in any order), the few
// columns within r of the edges take the reflected pixel rule. Rows come from the
// row-band runner where their results do not depend on each other; the in-place pass
// and the cancellable focus correction keep the rows' order.
#include "effects/filters/LinearFilters.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "effects/Borders.h"
#include "effects/Parallel.h"
#include "effects/filters/FilterPaths.h"
#include "effects/filters/GaussianPass.h"
#include "image/PixelBuffers.h"

namespace filters {

namespace {

using detail::Tap;

std::atomic<FilterPath> chosenPath{FilterPath::Automatic};

bool HasAvx512() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    return has;
#else
    return false;
#endif
}

std::vector<Tap> TapsOf(KernelView k) {
    const int r = k.Radius();
    std::vector<Tap> taps;
    for (int i = 0; i <= 2 * r; ++i)
        for (int j = 0; j <= 2 * r; ++j)
            if (const int w = k.At(i, j)) taps.push_back({i, 3 * (j - r), w});
    return taps;
}

// sum / divisor truncated toward zero, clamped to 0..255 (or 255 minus that), without
// a division per byte. With the sum held to 0 .. 256 |d| - 1, which the clamp
// allows, sum x (2^40 / |d| rounded up) >> 40 is exactly the quotient for |d| below
// 2^16: the multiplier's excess adds less than |d| / 2^32 < 1 / |d|, while a quotient
// that is not whole lies at least 1 / |d| below the next integer.
class ByteDivider {
public:
    explicit ByteDivider(int32_t divisor)
        : divisor_(divisor), negative_(divisor < 0), magnitude_(std::abs(int64_t(divisor))),
          fast_(divisor != 0 && magnitude_ < 65536), high_(256 * magnitude_ - 1),
          multiplier_(fast_ ? (uint64_t(1) << 40) / uint64_t(magnitude_) + 1 : 0) {}

    uint8_t operator()(int32_t sum, bool inverted = false) const {
        int32_t q;
        if (fast_) {
            const int64_t s = std::clamp<int64_t>(negative_ ? -int64_t(sum) : sum, 0, high_);
            q = static_cast<int32_t>((uint64_t(s) * multiplier_) >> 40);
        } else {
            q = std::clamp(sum / divisor_, 0, 255);
        }
        return static_cast<uint8_t>(inverted ? 255 - q : q);
    }

private:
    int32_t divisor_;
    bool negative_;
    int64_t magnitude_;
    bool fast_;
    int64_t high_;
    uint64_t multiplier_;
};

inline uint8_t FocusByte(int32_t sum, int32_t divisor, double onePlusAmount, double amount, int32_t p) {
    const int32_t blur = sum / divisor;
    const double v = onePlusAmount * p - amount * blur;
    // Truncation toward zero, then the clamp: anything below 0 ends at 0.
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : static_cast<uint8_t>(static_cast<int32_t>(v));
}

// The bands an image is cut into for a radius: the low band [0, lowEnd), the middle
// [r, n - r) and the high band [highStart, n). On a side shorter than the kernel the
// middle is empty and the two outer bands are cut so that they do not overlap.
struct Bands {
    int32_t n, r, lowEnd, highStart;
    Bands(int32_t length, int32_t radius)
        : n(length), r(radius), lowEnd(std::min(radius, length)),
          highStart(std::max(length - radius, std::min(radius, length))) {}
    int32_t MiddleBegin() const { return r; }
    int32_t MiddleEnd() const { return std::max(r, n - r); }
    int32_t MiddleCount() const { return MiddleEnd() - MiddleBegin(); }
};

// Sums of one row's pixels; one per band of rows, so nothing is allocated per row.
class RowSums {
public:
    RowSums(ConstImageView src, KernelView k)
        : src_(src), r_(k.Radius()), rows_(2 * k.Radius() + 1),
          acc_(std::make_unique_for_overwrite<int32_t[]>(3 * static_cast<size_t>(src.width))) {}

    // The source rows around memory row y, reflected at the edges.
    void PointAt(int32_t y) {
        for (int32_t i = 0; i <= 2 * r_; ++i) rows_[i] = src_.Row(border::Mirror(y - r_ + i, src_.height));
    }
    const uint8_t* Row(int32_t i) const { return rows_[i]; }
    const uint8_t* const* Rows() const { return rows_.data(); }

    // Sums of the bytes 3r .. 3(width - r) - 1 of the row pointed at, from acc[0].
    const int32_t* Middle(const std::vector<Tap>& taps) { return Range(taps, 3 * r_, 3 * (src_.width - r_)); }

    // Sums of the bytes k0 .. k1 - 1 (within the middle columns), from acc[0].
    const int32_t* Range(const std::vector<Tap>& taps, int32_t k0, int32_t k1) {
        int32_t* acc = acc_.get();
        if (k1 <= k0) return acc;
        if (detail::UseAvx512()) {
            detail::SumsAvx512(rows_.data(), taps.data(), static_cast<int32_t>(taps.size()), k0, k1, acc);
            return acc;
        }
        const int32_t count = k1 - k0;
        std::fill(acc, acc + count, 0);
        for (const Tap& t : taps) {
            const uint8_t* p = rows_[t.row] + k0 + t.offset;
            const int32_t w = t.weight;
            for (int32_t n = 0; n < count; ++n) acc[n] += w * p[n];
        }
        return acc;
    }

    // The three sums of pixel x, its columns reflected at the edges.
    void Pixel(const std::vector<Tap>& taps, int32_t x, int32_t s[3]) const {
        s[0] = s[1] = s[2] = 0;
        for (const Tap& t : taps) {
            const uint8_t* p = rows_[t.row] + 3 * border::Mirror(x + t.offset / 3, src_.width);
            s[0] += t.weight * p[0];
            s[1] += t.weight * p[1];
            s[2] += t.weight * p[2];
        }
    }

private:
    ConstImageView src_;
    int32_t r_;
    std::vector<const uint8_t*> rows_;
    std::unique_ptr<int32_t[]> acc_;
};

// The columns of the two edge bands, left first.
template <class F>
void ForEdgeColumns(const Bands& columns, F&& f) {
    for (int32_t x = 0; x < columns.lowEnd; ++x) f(x);
    for (int32_t x = columns.highStart; x < columns.n; ++x) f(x);
}

// Every row of the two edge bands once, low band first: the row at index n.
int32_t EdgeRow(const Bands& rows, int32_t n) { return n < rows.lowEnd ? n : rows.highStart + n - rows.lowEnd; }
int32_t EdgeRowCount(const Bands& rows) { return rows.lowEnd + rows.n - rows.highStart; }

bool VectorDivide(int32_t divisor) { return detail::UseAvx512() && divisor != 0 && std::abs(divisor) < 65536; }

}  // namespace

namespace detail {
bool UseAvx512() {
    switch (chosenPath.load(std::memory_order_relaxed)) {
    case FilterPath::Automatic: return HasAvx512();
    case FilterPath::Avx512: return true;
    case FilterPath::Plain: return false;
    }
    return false;
}
}  // namespace detail

bool FilterPathAvailable(FilterPath path) { return path != FilterPath::Avx512 || HasAvx512(); }

bool SetFilterPath(FilterPath path) {
    if (!FilterPathAvailable(path)) return false;
    chosenPath.store(path);
    return true;
}

void Convolve(ConstImageView src, ImageView dst, KernelView kernel, bool inverted, Edges edges, RowProgress progress) {
    if (kernel.divisor == 0 || src.IsEmpty()) return;
    const int32_t r = kernel.Radius(), d = kernel.divisor;
    const ByteDivider divide(d);
    const std::vector<Tap> taps = TapsOf(kernel);
    const Bands rows(src.height, r), columns(src.width, r);
    const bool vectorDivide = VectorDivide(d);

    const auto computeRow = [&](RowSums& sums, int32_t y) {
        sums.PointAt(y);
        uint8_t* out = dst.Row(y);
        const int32_t k0 = 3 * r, count = 3 * columns.MiddleCount();
        if (count > 0) {
            const int32_t* acc = sums.Middle(taps);
            if (vectorDivide)
                detail::FinishAvx512(acc, count, d, inverted, out + k0);
            else
                for (int32_t n = 0; n < count; ++n) out[k0 + n] = divide(acc[n], inverted);
        }
        if (edges == Edges::Skip) return;
        ForEdgeColumns(columns, [&](int32_t x) {
            int32_t s[3];
            sums.Pixel(taps, x, s);
            for (int c = 0; c < 3; ++c) out[3 * x + c] = divide(s[c], inverted);
        });
    };

    effect::ForEachRowBand(rows.MiddleCount(), progress, [&](int32_t first, int32_t end) {
        RowSums sums(src, kernel);
        for (int32_t n = first; n < end; ++n) computeRow(sums, rows.MiddleBegin() + n);
    });
    if (edges == Edges::Skip) return;
    effect::ForEachRowBand(EdgeRowCount(rows), {}, [&](int32_t first, int32_t end) {
        RowSums sums(src, kernel);
        for (int32_t n = first; n < end; ++n) computeRow(sums, EdgeRow(rows, n));
    });
}

namespace {

// Replaces the pixels x0 .. x1 - 1 of the row the sums point at. The taps that read
// pixels of this same row to the left of the centre (`after`) must see them
// replaced, so they are added pixel by pixel as the row is written; every other tap
// (`before`) reads what the buffer held before the span began and goes through the
// row sums.
// The pixels of a span one after another, each adding the replaced pixels up to R to
// its left; those values stay in registers instead of making a round trip through
// memory, which would lengthen the chain from one pixel to the next.
template <int R>
void ReplaceLeftToRight(const int32_t* acc, uint8_t* row, int32_t x0, int32_t x1, const int32_t* weightAt,
                        const ByteDivider& divide) {
    if (x1 <= x0) return;
    int32_t last[3][R + 1];  // last[c][j]: channel c of the pixel j to the left
    for (int c = 0; c < 3; ++c)
        for (int j = 1; j <= R; ++j) last[c][j] = row[3 * (x0 - j) + c];
    for (int32_t x = x0; x < x1; ++x) {
        const int32_t* a = acc + 3 * (x - x0);
        for (int c = 0; c < 3; ++c) {
            int32_t s = a[c];
            for (int j = 1; j <= R; ++j) s += weightAt[j] * last[c][j];
            const uint8_t v = divide(s);
            row[3 * x + c] = v;
            if constexpr (R > 0) {
                for (int j = R; j > 1; --j) last[c][j] = last[c][j - 1];
                last[c][1] = v;
            }
        }
    }
}

void ReplaceSpan(RowSums& sums, const std::vector<Tap>& before, const std::vector<Tap>& after, uint8_t* row,
                 int32_t x0, int32_t x1, const ByteDivider& divide) {
    const int32_t* acc = sums.Range(before, 3 * x0, 3 * x1);
    int32_t reach = 0;
    for (const Tap& t : after) reach = std::max(reach, -t.offset / 3);
    if (reach <= 5) {
        int32_t weightAt[6] = {};
        for (const Tap& t : after) weightAt[-t.offset / 3] += t.weight;
        switch (reach) {
        case 0: return ReplaceLeftToRight<0>(acc, row, x0, x1, weightAt, divide);
        case 1: return ReplaceLeftToRight<1>(acc, row, x0, x1, weightAt, divide);
        case 2: return ReplaceLeftToRight<2>(acc, row, x0, x1, weightAt, divide);
        case 3: return ReplaceLeftToRight<3>(acc, row, x0, x1, weightAt, divide);
        case 4: return ReplaceLeftToRight<4>(acc, row, x0, x1, weightAt, divide);
        case 5: return ReplaceLeftToRight<5>(acc, row, x0, x1, weightAt, divide);
        }
    }
    for (int32_t x = x0; x < x1; ++x) {
        uint8_t* px = row + 3 * x;
        const int32_t* a = acc + 3 * (x - x0);
        for (int c = 0; c < 3; ++c) {
            int32_t s = a[c];
            for (const Tap& t : after) s += t.weight * px[c + t.offset];
            px[c] = divide(s);
        }
    }
}

// The middle block in place as a wavefront: each row is cut into spans of at least r
// + 1 pixels, and a row may replace its span c once the row below has replaced its
// spans up to c + 1. Then every pixel reads the rows below already replaced as far
// as its window reaches, and the row above still untouched there (the row above
// lags by two spans), exactly as when the rows run one after another.
void MiddleInPlace(ImageView image, KernelView kernel, const std::vector<Tap>& taps, const Bands& rows,
                   const Bands& columns, RowProgress progress) {
    const int32_t r = kernel.Radius(), d = kernel.divisor;
    const ByteDivider divide(d);
    const int32_t count = rows.MiddleCount(), x0 = columns.MiddleBegin(), x1 = columns.MiddleEnd();
    std::vector<Tap> before, after;
    for (const Tap& t : taps) (t.row == r && t.offset < 0 ? after : before).push_back(t);

    // Spans long enough that handing one on costs nothing beside its work.
    const int32_t span = std::max<int32_t>(128, r + 1);
    const int32_t spans = x1 > x0 ? (x1 - x0 + span - 1) / span : 0;
    if (spans == 0) {
        for (int32_t n = 0; n < count; ++n) progress(1);
        return;
    }
    effect::ForEachRowWavefront(count, spans, 2, progress, [&] {
        return [&, sums = RowSums(image, kernel)](int32_t n, int32_t c) mutable {
            if (c == 0) sums.PointAt(r + n);
            ReplaceSpan(sums, before, after, image.Row(r + n), x0 + c * span, std::min(x1, x0 + (c + 1) * span),
                        divide);
        };
    });
}

}  // namespace

void ConvolveInPlace(ImageView image, KernelView kernel, Edges edges, RowProgress progress) {
    if (kernel.divisor == 0 || image.IsEmpty()) return;
    const int32_t r = kernel.Radius(), d = kernel.divisor;
    const ByteDivider divide(d);
    const std::vector<Tap> taps = TapsOf(kernel);
    const Bands rows(image.height, r), columns(image.width, r);

    MiddleInPlace(image, kernel, taps, rows, columns, progress);
    if (edges == Edges::Skip) return;

    RowSums sums(image, kernel);
    // The rows of the top and bottom bands are reflected, so a tap of another stored
    // row may read this very row: split the taps for each row.
    std::vector<Tap> before, after;
    const auto middleColumns = [&](int32_t y) {
        sums.PointAt(y);
        before.clear();
        after.clear();
        for (const Tap& t : taps) (sums.Row(t.row) == image.Row(y) && t.offset < 0 ? after : before).push_back(t);
        ReplaceSpan(sums, before, after, image.Row(y), columns.MiddleBegin(), columns.MiddleEnd(), divide);
    };
    // A block of pixels in the replacement order, each from the buffer as it stands.
    const auto block = [&](int32_t y0, int32_t y1, int32_t x0, int32_t x1) {
        for (int32_t y = y0; y < y1; ++y) {
            sums.PointAt(y);
            uint8_t* row = image.Row(y);
            for (int32_t x = x0; x < x1; ++x) {
                int32_t s[3];
                sums.Pixel(taps, x, s);
                for (int c = 0; c < 3; ++c) row[3 * x + c] = divide(s[c]);
            }
        }
    };
    const int32_t n = image.height, w = image.width;
    block(rows.highStart, n, columns.highStart, w);                     // top-right corner
    block(rows.MiddleBegin(), rows.MiddleEnd(), columns.highStart, w);  // right band
    for (int32_t y = rows.highStart; y < n; ++y) middleColumns(y);      // top band
    block(0, rows.lowEnd, 0, columns.lowEnd);                           // bottom-left corner
    block(rows.MiddleBegin(), rows.MiddleEnd(), 0, columns.lowEnd);     // left band
    for (int32_t y = 0; y < rows.lowEnd; ++y) middleColumns(y);         // bottom band
    block(0, rows.lowEnd, columns.highStart, w);                        // bottom-right corner
    block(rows.highStart, n, 0, columns.lowEnd);                        // top-left corner
}

bool CorrectFocus(ConstImageView src, ImageView dst, KernelView kernel, float amount, Edges edges, RowProgress poll) {
    if (kernel.divisor == 0 || src.IsEmpty()) return false;
    const int32_t r = kernel.Radius(), d = kernel.divisor;
    const std::vector<Tap> taps = TapsOf(kernel);
    const Bands rows(src.height, r), columns(src.width, r);
    const double a = amount, onePlus = 1.0 + a;

    const auto middleColumns = [&](RowSums& sums, int32_t y) {
        const int32_t k0 = 3 * r, count = 3 * columns.MiddleCount();
        if (count <= 0) return;
        const int32_t* acc = sums.Middle(taps);
        const uint8_t* in = src.Row(y) + k0;
        uint8_t* out = dst.Row(y) + k0;
        for (int32_t n = 0; n < count; ++n) out[n] = FocusByte(acc[n], d, onePlus, a, in[n]);
    };
    const auto edgeColumns = [&](RowSums& sums, int32_t y) {
        const uint8_t* in = src.Row(y);
        uint8_t* out = dst.Row(y);
        ForEdgeColumns(columns, [&](int32_t x) {
            int32_t s[3];
            sums.Pixel(taps, x, s);
            for (int c = 0; c < 3; ++c) out[3 * x + c] = FocusByte(s[c], d, onePlus, a, in[3 * x + c]);
        });
    };

    // The middle rows one after another, asking before each whether to go on: a stop
    // leaves exactly the rows finished so far.
    RowSums sums(src, kernel);
    for (int32_t y = rows.MiddleBegin(); y < rows.MiddleEnd(); ++y) {
        if (!poll(1)) return false;
        sums.PointAt(y);
        middleColumns(sums, y);
    }
    if (edges == Edges::Skip) return true;
    effect::ForEachRowBand(rows.MiddleCount(), {}, [&](int32_t first, int32_t end) {
        RowSums band(src, kernel);
        for (int32_t n = first; n < end; ++n) {
            band.PointAt(rows.MiddleBegin() + n);
            edgeColumns(band, rows.MiddleBegin() + n);
        }
    });
    effect::ForEachRowBand(EdgeRowCount(rows), {}, [&](int32_t first, int32_t end) {
        RowSums band(src, kernel);
        for (int32_t n = first; n < end; ++n) {
            const int32_t y = EdgeRow(rows, n);
            band.PointAt(y);
            middleColumns(band, y);
            edgeColumns(band, y);
        }
    });
    return true;
}

// ---- Gaussian ----

void GaussianRows(ConstImageView src, ImageView dst, double sigma, RowProgress progress) {
    if (src.IsEmpty()) return;
    GaussianPass(sigma, src.width).AlongRows(src, dst, CRect(0, 0, src.width, src.height), progress);
}

void GaussianColumns(ConstImageView src, ImageView dst, double sigma, RowProgress progress) {
    if (src.IsEmpty()) return;
    GaussianPass(sigma, src.height).AlongColumns(src, dst, CRect(0, 0, src.width, src.height), progress);
}

void BlurGaussian(ConstImageView src, ImageView dst, double sigma, RowProgress progress) {
    if (!(sigma > 0) || src.IsEmpty()) return;
    // The row pass goes to dst, and the column pass runs over it in place: no picture
    // of scratch.
    GaussianRows(src, dst, sigma, progress);
    const ImageView columns{dst.data, src.width, src.height, dst.stride, dst.bottomUp};
    GaussianColumns(columns, columns, sigma, progress);
}

}  // namespace filters
