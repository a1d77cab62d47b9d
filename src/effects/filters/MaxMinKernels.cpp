// Brightness maximum and minimum without visiting every offset: a cut neighbourhood
// gives the same bytes as one padded with the empty value (0 for the maximum, 255 for
// the minimum), so rows are padded once and every run below is plain arithmetic on
// whole rows of bytes, which the vector path does 64 bytes at a time.
//
// - Horizontal runs of odd length n: maxima of 1, 2, 4 ... 2^k pixels by doubling,
//   then two overlapping blocks of 2^k (2^k <= n < 2^(k+1)).
// - Vertical and diagonal lines, and the square's columns: van Herk / Gil-Werman over
//   segments of 2r + 1 rows, three operations per byte whatever the radius. A diagonal
//   is a vertical run over rows shifted by one pixel per row.
// - Discs and diamonds: every row of the shape is a centred horizontal run; each
//   source row builds its doubling tables once and gives every output row within
//   reach two blocks for the row of the shape between them.
// - Crosses: the two lines, the second merged into the first.
// Rows go to the row-band runner in blocks tall enough that the r rows a block reads
// beyond its ends cost little.
#include "effects/filters/MaxMinKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/Parallel.h"
#include "effects/filters/FilterPaths.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "effects/Intrinsics.h"
#include <immintrin.h>
#define MAXMIN_AVX512 1
#define AVX512_TARGET __attribute__((target("avx512f,avx512bw")))
#endif

namespace maxmin {

namespace {

// Whole-row byte operations; dst may be the same as a (but never overlap b ahead of a
// in any other way than b = a + positive offset, read before written).
struct RowOps {
    void (*two)(uint8_t* dst, const uint8_t* a, const uint8_t* b, size_t n);    // dst = op(a, b)
    void (*three)(uint8_t* dst, const uint8_t* a, const uint8_t* b, size_t n);  // dst = op(dst, a, b)
    uint8_t empty;
};

// Sixteen bytes at a time in the compiler's generic vectors (one SSE2 or NEON
// instruction each), so that the path without AVX-512 is not left scalar.
using Bytes16 = uint8_t __attribute__((vector_size(16)));

struct Max {
    static uint8_t Of(uint8_t a, uint8_t b) { return a > b ? a : b; }
    static Bytes16 Of(Bytes16 a, Bytes16 b) { return a > b ? a : b; }
#ifdef MAXMIN_AVX512
    AVX512_TARGET static __m512i Of(__m512i a, __m512i b) { return _mm512_max_epu8(a, b); }
#endif
};
struct Min {
    static uint8_t Of(uint8_t a, uint8_t b) { return a < b ? a : b; }
    static Bytes16 Of(Bytes16 a, Bytes16 b) { return a < b ? a : b; }
#ifdef MAXMIN_AVX512
    AVX512_TARGET static __m512i Of(__m512i a, __m512i b) { return _mm512_min_epu8(a, b); }
#endif
};

inline Bytes16 Load16(const uint8_t* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store16(uint8_t* p, Bytes16 v) { std::memcpy(p, &v, sizeof v); }

// Every block of bytes is loaded before it is stored, so dst = a with b = a + offset
// reads the old bytes ahead, as one byte after another would.
template <class Op>
void TwoPlain(uint8_t* dst, const uint8_t* a, const uint8_t* b, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) Store16(dst + i, Op::Of(Load16(a + i), Load16(b + i)));
    for (; i < n; ++i) dst[i] = Op::Of(a[i], b[i]);
}
template <class Op>
void ThreePlain(uint8_t* dst, const uint8_t* a, const uint8_t* b, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
        Store16(dst + i, Op::Of(Load16(dst + i), Op::Of(Load16(a + i), Load16(b + i))));
    for (; i < n; ++i) dst[i] = Op::Of(dst[i], Op::Of(a[i], b[i]));
}

#ifdef MAXMIN_AVX512
AVX512_TARGET inline __m512i Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
AVX512_TARGET inline __m512i Load(const uint8_t* p, __mmask64 m) { return _mm512_maskz_loadu_epi8(m, p); }

template <class Op>
AVX512_TARGET void TwoAvx512(uint8_t* dst, const uint8_t* a, const uint8_t* b, size_t n) {
    size_t i = 0;
    for (; i + 64 <= n; i += 64) _mm512_storeu_si512(dst + i, Op::Of(Load(a + i), Load(b + i)));
    if (i < n) {
        const __mmask64 m = (1ull << (n - i)) - 1;
        _mm512_mask_storeu_epi8(dst + i, m, Op::Of(Load(a + i, m), Load(b + i, m)));
    }
}
template <class Op>
AVX512_TARGET void ThreeAvx512(uint8_t* dst, const uint8_t* a, const uint8_t* b, size_t n) {
    size_t i = 0;
    for (; i + 64 <= n; i += 64)
        _mm512_storeu_si512(dst + i, Op::Of(Load(dst + i), Op::Of(Load(a + i), Load(b + i))));
    if (i < n) {
        const __mmask64 m = (1ull << (n - i)) - 1;
        _mm512_mask_storeu_epi8(dst + i, m, Op::Of(Load(dst + i, m), Op::Of(Load(a + i, m), Load(b + i, m))));
    }
}
#endif

RowOps OpsFor(Extreme e) {
    const bool max = e == Extreme::Maximum;
#ifdef MAXMIN_AVX512
    if (filters::detail::UseAvx512()) {
        if (max) return {&TwoAvx512<Max>, &ThreeAvx512<Max>, 0};
        return {&TwoAvx512<Min>, &ThreeAvx512<Min>, 255};
    }
#endif
    if (max) return {&TwoPlain<Max>, &ThreePlain<Max>, 0};
    return {&TwoPlain<Min>, &ThreePlain<Min>, 255};
}

// floor(log2 n) for n >= 1.
int Log2(int n) {
    int k = 0;
    while ((2 << k) <= n) ++k;
    return k;
}

// A row of pixels with `margin` pixels of the empty value on each side; At() is the
// first pixel of the row proper.
class PaddedRow {
public:
    PaddedRow(int width, int margin, uint8_t empty)
        : margin_(margin), bytes_(3 * (size_t(width) + 2 * size_t(margin)), empty) {}
    uint8_t* At() { return bytes_.data() + 3 * size_t(margin_); }
    void Load(const uint8_t* row, int width) { std::memcpy(At(), row, 3 * size_t(width)); }

private:
    int margin_;
    std::vector<uint8_t> bytes_;
};

// dst[x] = op over p[x - w .. x + w] for x in 0..width-1; p must be readable (padded)
// for x in -w .. width + w - 1. scratch holds 3 (width + 2w) bytes.
void HorizontalRun(const RowOps& ops, const uint8_t* p, int width, int w, uint8_t* dst, uint8_t* scratch) {
    const size_t bytes = 3 * size_t(width);
    if (w == 0) {
        std::memcpy(dst, p, bytes);
        return;
    }
    const int k = Log2(2 * w + 1);
    // t[z] = op over p[z .. z + 2^j - 1] for z in -w .. width + w - 2^j.
    uint8_t* t = scratch + 3 * size_t(w);
    ops.two(t - 3 * w, p - 3 * w, p - 3 * w + 3, 3 * size_t(width + 2 * w - 1));
    for (int j = 1; j < k; ++j) {
        const int half = 1 << j;
        ops.two(t - 3 * w, t - 3 * w, t - 3 * w + 3 * half, 3 * size_t(width + 2 * w + 1 - 2 * half));
    }
    ops.two(dst, t - 3 * w, t + 3 * (w + 1 - (1 << k)), bytes);
}

// out[y][x] = op over t in -r..r of V(y + t)[x + sigma t] for the rows y0..y1-1, rows
// outside 0..height-1 counting as empty. van Herk / Gil-Werman along the rows: the
// rows from y0 - r on are cut into segments of L = 2r + 1; an output row's window is
// a suffix of one segment and a prefix of the next, so it takes one suffix run S and
// one prefix run G. With a shift (sigma = +-1) the runs are kept in u = x - sigma y, in
// which the window of every output row is a vertical one; a segment's rows need
// W + L - 1 of those columns.
//
// row(j, slot) gives row j (0 <= j < height) as a pointer to its pixel 0, readable for
// the columns -margin .. width + margin - 1 (2L for a shift, 0 without), writing it into
// `slot` (slotBytes) if it needs to; with slotBytes > 0 it always does, at the slot's
// byte 3 margin, and each segment's suffix runs are then made in place over its rows
// (a row's slot is taken by the next segment's row only after its suffix run is put),
// so a band keeps L rows instead of 2L. target(y) is where output row y goes: written,
// or with merge, combined with what it holds.
template <class Row, class Target>
void ColumnRuns(const RowOps& ops, int width, int height, int r, int sigma, int y0, int y1, size_t slotBytes,
                Row&& row, Target&& target, bool merge) {
    const int L = 2 * r + 1;
    const int margin = sigma ? 2 * L : 0;
    const int wu = width + (sigma ? L - 1 : 0);
    const size_t bu = 3 * size_t(wu);
    const bool inSlots = slotBytes > 0;
    PaddedRow emptyRow(inSlots ? 0 : width, margin, ops.empty);
    std::vector<uint8_t> slots(slotBytes * size_t(L));
    std::vector<const uint8_t*> rows(size_t(L), nullptr);
    std::vector<int> held(size_t(L), INT32_MIN);
    std::vector<uint8_t> suffix(inSlots ? 0 : bu * size_t(L)), prefix(bu);
    const auto fetch = [&](int slot, int j) {
        if (held[size_t(slot)] == j) return;
        held[size_t(slot)] = j;
        uint8_t* at = slots.data() + slotBytes * size_t(slot);
        if (j >= 0 && j < height) {
            rows[size_t(slot)] = row(j, at);
        } else if (inSlots) {
            std::memset(at, ops.empty, slotBytes);
            rows[size_t(slot)] = at + 3 * size_t(margin);
        } else {
            rows[size_t(slot)] = emptyRow.At();
        }
    };
    const auto put = [&](int y, const uint8_t* a, const uint8_t* b) {
        uint8_t* out = target(y);
        if (merge)
            ops.three(out, a, b ? b : a, 3 * size_t(width));
        else if (b)
            ops.two(out, a, b, 3 * size_t(width));
        else
            std::memcpy(out, a, 3 * size_t(width));
    };
    for (int base = y0 - r; base + r < y1; base += L) {
        const int first = base + r;
        // The u column of local index 0: the least x - sigma y of the segment's outputs.
        const int uLo = sigma > 0 ? -(first + L - 1) : sigma < 0 ? first : 0;
        const auto shifted = [&](int slot, int j) { return rows[size_t(slot)] + 3 * ptrdiff_t(uLo + sigma * j); };
        for (int i = 0; i < L; ++i) fetch(i, base + i);
        // The suffix run of row i of the segment.
        const auto s = [&](int i) -> uint8_t* {
            return inSlots ? const_cast<uint8_t*>(shifted(i, base + i)) : suffix.data() + bu * size_t(i);
        };
        if (!inSlots) std::memcpy(s(L - 1), shifted(L - 1, base + L - 1), bu);
        for (int i = L - 2; i >= 0; --i) {
            ops.two(s(i), s(i + 1), shifted(i, base + i), bu);
            if (inSlots) held[size_t(i)] = INT32_MIN;  // its row is gone under the run
        }
        for (int i = 0; i < L && first + i < y1; ++i) {
            const int y = first + i;
            const ptrdiff_t x0 = 3 * ptrdiff_t(-sigma * y - uLo);
            if (i == 0) {
                put(y, s(0) + x0, nullptr);
                continue;
            }
            // The next segment's row i - 1 takes the slot this segment's row left.
            const int j = base + L + i - 1;
            fetch(i - 1, j);
            if (i == 1)
                std::memcpy(prefix.data(), shifted(i - 1, j), bu);
            else
                ops.two(prefix.data(), prefix.data(), shifted(i - 1, j), bu);
            put(y, s(i) + x0, prefix.data() + x0);
        }
    }
}

// The half-width of each row of a disc or diamond, dy = 0 .. r.
std::vector<int> RowHalfWidths(int shape, int64_t r, int rows) {
    std::vector<int> w(size_t(rows) + 1);
    for (int dy = 0; dy <= rows; ++dy) {
        int64_t v;
        if (shape == 2) {
            v = r - dy;
        } else {
            const int64_t room = r * r - int64_t(dy) * dy;
            v = static_cast<int64_t>(std::sqrt(static_cast<double>(room)));
            while (v * v > room) --v;
            while ((v + 1) * (v + 1) <= room) ++v;
        }
        w[size_t(dy)] = static_cast<int>(v);
    }
    return w;
}

struct Job {
    ConstImageView src;
    ImageView dst;
    RowOps ops;
    int shape;
    int64_t r;   // the radius, at most width + height (a larger one covers the same pixels)
    int sigma5;  // the memory shift per row of shape 5 (+1 bottom-up, -1 top-down)

    int W() const { return src.width; }
    int H() const { return src.height; }
    size_t Bytes() const { return 3 * size_t(W()); }

    // Horizontal runs of half-width w (at most the width) of rows y0..y1-1 into dst.
    void HorizontalRows(int w, int y0, int y1) const {
        PaddedRow padded(W(), w, ops.empty);
        std::vector<uint8_t> scratch(3 * (size_t(W()) + 2 * size_t(w)));
        for (int y = y0; y < y1; ++y) {
            padded.Load(src.Row(y), W());
            HorizontalRun(ops, padded.At(), W(), w, dst.Row(y), scratch.data());
        }
    }

    // A line through the centre: 0 vertical, +-1 a diagonal, in memory rows.
    void Line(int sigma, int y0, int y1, bool merge) const {
        const int reach = static_cast<int>(std::min<int64_t>(r, sigma ? std::min(W(), H()) : H()));
        const int L = 2 * reach + 1;
        const int margin = sigma ? 2 * L : 0;
        const size_t slotBytes = sigma ? 3 * (size_t(W()) + 2 * size_t(margin)) : 0;
        ColumnRuns(
            ops, W(), H(), reach, sigma, y0, y1, slotBytes,
            [&](int j, uint8_t* slot) -> const uint8_t* {
                if (!sigma) return src.Row(j);
                uint8_t* at = slot + 3 * size_t(margin);
                std::memset(slot, ops.empty, 3 * size_t(margin));
                std::memset(at + Bytes(), ops.empty, 3 * size_t(margin));
                std::memcpy(at, src.Row(j), Bytes());
                return at;
            },
            [&](int y) { return dst.Row(y); }, merge);
    }

    void Square(int y0, int y1) const {
        const int rx = static_cast<int>(std::min<int64_t>(r, W()));
        const int ry = static_cast<int>(std::min<int64_t>(r, H()));
        PaddedRow padded(W(), rx, ops.empty);
        std::vector<uint8_t> scratch(3 * (size_t(W()) + 2 * size_t(rx)));
        ColumnRuns(
            ops, W(), H(), ry, 0, y0, y1, Bytes(),
            [&](int j, uint8_t* slot) -> const uint8_t* {
                padded.Load(src.Row(j), W());
                HorizontalRun(ops, padded.At(), W(), rx, slot, scratch.data());
                return slot;
            },
            [&](int y) { return dst.Row(y); }, false);
    }

    // Discs and diamonds, scattered from the source rows: each row j the band reads
    // builds its doubling tables t_k[z] = op over z .. z + 2^k - 1 one level after the
    // other in one padded row, and at level k merges two blocks of 2^k into every
    // output row y of the band with |j - y| <= ry whose half-width takes that level.
    // Max and min are associative and commutative, so merging source row by source
    // row gives the bytes of the gather over the shape's rows, with one row of tables
    // per band instead of the tables of all 2 ry + 1 rows an output row reads.
    void RowRuns(int y0, int y1) const {
        const int ry = static_cast<int>(std::min<int64_t>(r, H() - 1));
        std::vector<int> half = RowHalfWidths(shape, r, ry);
        for (int& w : half) w = std::min(w, W());
        // The doubling level each row of the shape takes, -1 for a row with no offset.
        std::vector<int> level(half.size());
        for (size_t dy = 0; dy < half.size(); ++dy) level[dy] = half[dy] < 0 ? -1 : Log2(2 * half[dy] + 1);
        const int rx = half[0];
        const int levels = level[0] + 1;
        PaddedRow table(W(), rx, ops.empty);
        uint8_t* const t = table.At();
        uint8_t* const padded = t - 3 * ptrdiff_t(rx);
        int started = y0;  // output rows before it hold their centre row and merges
        for (int j = std::max(0, y0 - ry), end = std::min(H(), y1 + ry); j < end; ++j) {
            // An output row starts as its centre row when the first row it reads comes.
            for (; started < y1 && started - ry <= j; ++started) std::memcpy(dst.Row(started), src.Row(started), Bytes());
            const int yLo = std::max(y0, j - ry), yHi = std::min(y1 - 1, j + ry);
            std::memset(padded, ops.empty, 3 * size_t(rx));
            std::memset(t + Bytes(), ops.empty, 3 * size_t(rx));
            table.Load(src.Row(j), W());
            for (int k = 0; k < levels; ++k) {
                if (k > 0) {
                    // In place, z from -rx to width + rx - 2^k: every block that stays
                    // in the padding.
                    const int step = 1 << (k - 1);
                    ops.two(padded, padded, padded + 3 * step, 3 * size_t(W() + 2 * rx + 1 - 2 * step));
                }
                for (int y = yLo; y <= yHi; ++y) {
                    const size_t dy = size_t(std::abs(j - y));
                    if (level[dy] != k) continue;
                    const int w = half[dy];
                    ops.three(dst.Row(y), t - 3 * w, t + 3 * (w + 1 - (1 << k)), Bytes());
                }
            }
        }
    }

    void Rows(int y0, int y1) const {
        switch (shape) {
        case 0:
        case 2: RowRuns(y0, y1); break;
        case 1: Square(y0, y1); break;
        case 3: HorizontalRows(static_cast<int>(std::min<int64_t>(r, W())), y0, y1); break;
        case 4: Line(0, y0, y1, false); break;
        case 5: Line(sigma5, y0, y1, false); break;
        case 6: Line(-sigma5, y0, y1, false); break;
        case 7:
            HorizontalRows(static_cast<int>(std::min<int64_t>(r, W())), y0, y1);
            Line(0, y0, y1, true);
            break;
        case 8:
            Line(1, y0, y1, false);
            Line(-1, y0, y1, true);
            break;
        default: break;
        }
    }
};

}  // namespace

bool Filter(ConstImageView src, ImageView dst, int radius, int shape, Extreme extreme, RowProgress progress) {
    if (shape < 0 || shape >= kShapeCount) return false;
    if (src.IsEmpty() || dst.IsEmpty()) return true;
    const RowOps ops = OpsFor(extreme);
    const int height = src.height;
    if (radius < 0) {
        effect::ForEachRowBand(height, progress, [&](int32_t y0, int32_t y1) {
            for (int32_t y = y0; y < y1; ++y) std::memset(dst.Row(y), ops.empty, 3 * size_t(src.width));
        });
        return true;
    }
    const Job job{src, dst, ops, shape, std::min<int64_t>(radius, int64_t(src.width) + src.height),
                  src.bottomUp ? 1 : -1};

    // Blocks of rows for the runner, each reported as its rows one by one.
    const int threads = effect::ParallelThreads();
    const int64_t window = 2 * std::min<int64_t>(job.r, height) + 1;
    const int block = static_cast<int>(std::max<int64_t>(
        2 * window, std::min<int64_t>(256, (height + 4 * int64_t(threads) - 1) / (4 * int64_t(threads)))));
    const int blocks = (height + block - 1) / block;
    int reported = 0;
    auto steps = [&](int) {
        const int end = std::min(height, (reported + 1) * block);
        bool goOn = true;
        for (int y = reported * block; y < end; ++y) goOn = progress(1) && goOn;
        ++reported;
        return goOn;
    };
    RowProgress blockProgress;
    if (progress) blockProgress = RowProgress(steps);
    effect::ForEachRowBand(blocks, blockProgress, [&](int32_t b0, int32_t b1) {
        job.Rows(b0 * block, std::min(height, b1 * block));
    });
    return true;
}

}  // namespace maxmin
