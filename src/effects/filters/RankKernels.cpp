// The order-statistic filters on sliding histograms.
//
// Rank filter and the retouch medians: per channel, column histograms (256 fine
// bins and 16 coarse bins of 16) hold the rows of the current window; the window's
// coarse histogram slides along the row by the columns that leave and enter, and a
// fine segment is brought up to date only when the rank lands in it (Perreault and
// Hebert). The columns are taken in stripes so one band's column histograms stay in
// the second-level cache.
// The two-axis reflection of the window's border cells picks cells differently from
// reflecting each axis on its own, but as a set of values the window is the same
// whenever neither side is shorter than 2r (each outside cell's mirror through the
// centre is then inside), so the sliding form may reflect each axis on its own and
// the rank is unchanged. Radius 1 and 2 take the networks of RankNetworks.cpp on the
// same axis-by-axis windows, which are far cheaper than histograms for 9 or 25
// values. Smaller images take the per-pixel rule. The filters differ
// only in what a pixel's three ranked values become, a combine inlined into the
// loops (the rank blend, the ranked values alone, the median blend through a table
// made for the call's threshold, or the noise removal's all-or-nothing swap).
//
// Oil painting: per column, the counts of each level over the window's rows; the
// window's counts slide along the row, and one scan of the window in its order finds
// the first position whose level has the highest count.
//
// The same loops compile twice, plainly and for AVX-512, and the filter path picks
// one; both give the same bytes.
#include "effects/filters/RankKernels.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "effects/Borders.h"
#include "effects/Parallel.h"
#include "effects/PixelMath.h"
#include "effects/Vbmi.h"
#include "effects/filters/FilterPaths.h"
#include "effects/filters/RankNetworks.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RANK_AVX512 1
#include "effects/Intrinsics.h"
#include <immintrin.h>
#define AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))
#else
#define RANK_AVX512 0
#endif

#define INLINE_CORE [[gnu::always_inline]] inline

namespace filters {

namespace {

// Window counts in 16 bits: (2r + 1)^2 must stay below 65536.
constexpr int32_t kMaxSlidingRadius = 127;
// Columns per stripe: 3 channels x (256 + 16) bins x 2 bytes x (256 + 2r) columns,
// about half a megabyte.
constexpr int32_t kStripe = 256;

// Window indices along one axis, reflected through the centre, and the change of the
// window (as a multiset of indices) from each position to the next.
class AxisWindows {
public:
    AxisWindows(int32_t n, int32_t r) : span_(2 * r + 1), cells_(size_t(n) * size_t(span_)) {
        for (int32_t i = 0; i < n; ++i)
            for (int32_t d = -r; d <= r; ++d)
                cells_[size_t(i) * span_ + size_t(d + r)] = border::ThroughCentre(i, d, n);
        stepStart_.assign(size_t(n) + 1, 0);
        std::vector<int32_t> a(span_), b(span_);
        for (int32_t i = 1; i < n; ++i) {
            stepStart_[i] = static_cast<int32_t>(leaving_.size());
            a.assign(At(i - 1), At(i - 1) + span_);
            b.assign(At(i), At(i) + span_);
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            // Both have span entries, so as many leave as enter.
            size_t p = 0, q = 0;
            std::vector<int32_t> gone, come;
            while (p < a.size() || q < b.size()) {
                if (q == b.size() || (p < a.size() && a[p] < b[q])) gone.push_back(a[p++]);
                else if (p == a.size() || b[q] < a[p]) come.push_back(b[q++]);
                else ++p, ++q;
            }
            leaving_.insert(leaving_.end(), gone.begin(), gone.end());
            entering_.insert(entering_.end(), come.begin(), come.end());
        }
        stepStart_[n] = static_cast<int32_t>(leaving_.size());
    }

    int32_t Span() const { return span_; }
    const int32_t* At(int32_t i) const { return cells_.data() + size_t(i) * size_t(span_); }
    // The step from i - 1 to i: StepSize(i) indices leave (Leaving) and as many enter.
    int32_t StepSize(int32_t i) const { return stepStart_[i + 1] - stepStart_[i]; }
    const int32_t* Leaving(int32_t i) const { return leaving_.data() + stepStart_[i]; }
    const int32_t* Entering(int32_t i) const { return entering_.data() + stepStart_[i]; }

private:
    int32_t span_;
    std::vector<int32_t> cells_;
    std::vector<int32_t> stepStart_;
    std::vector<int32_t> leaving_, entering_;
};

// Runs the rows in chunks, so that a band pays its histograms' start-up once per
// chunk rather than once per row, while the progress still hears `perRow` once per
// row, in row order. False when the progress asked to stop.
template <class Rows>
bool RunChunked(int32_t rows, RowProgress progress, int perRow, Rows&& run) {
    const int32_t threads = std::max(1, effect::ParallelThreads());
    const int32_t chunk = std::max<int32_t>(16, (rows + 4 * threads - 1) / (4 * threads));
    const int32_t chunks = (rows + chunk - 1) / chunk;
    int32_t reported = 0;
    auto perChunk = [&](int) {
        const int32_t first = reported * chunk, end = std::min(rows, first + chunk);
        ++reported;
        for (int32_t y = first; y < end; ++y)
            if (!progress(perRow)) return false;
        return true;
    };
    return effect::ForEachRowBand(chunks, progress ? RowProgress(perChunk) : RowProgress(),
                                  [&](int32_t c0, int32_t c1) { run(c0 * chunk, std::min(rows, c1 * chunk)); });
}

// A blend table: 256 x 256 entries and 3 bytes more, for the vector path's four-byte
// reads.
constexpr size_t kTableBytes = 65536 + 3;

const std::array<uint8_t, kTableBytes>& BlendTable() {
    static const std::array<uint8_t, kTableBytes> table = [] {
        std::array<uint8_t, kTableBytes> t{};
        for (int d = 0; d < 256; ++d)
            for (int e = 0; e < 256; ++e) {
                const double f = std::abs(d - e) / 15.0;
                const double v = e * (1.0 - f) + d * f;
                t[size_t(d) * 256 + size_t(e)] = v <= 0 ? 0 : (v >= 255 ? 255 : static_cast<uint8_t>(v));
            }
        return t;
    }();
    return table;
}

struct RankJob {
    ConstImageView src;
    ImageView dst;
    int32_t r;
    uint64_t rank;  // below (2r + 1)^2; below 65536 on the sliding path
    const AxisWindows* rows;
    const AxisWindows* columns;
};

// What a pixel's three ranked values become: each combine writes out[0..2] from the
// pixel's own bytes and the ranked values of its channels (blue, green, red), and
// Stretch does the same for `bytes` bytes of whole pixels at once (the networks' rows),
// with the AVX-512 instructions where asked.
// The ranked value itself.
struct RankedOnly {
    INLINE_CORE void operator()(const uint8_t*, const uint8_t* ranked, uint8_t* out) const {
        out[0] = ranked[0], out[1] = ranked[1], out[2] = ranked[2];
    }
};
// Per channel, table[own x 256 + ranked], a table of kTableBytes. Where the table is
// the ranked value moved by an amount that depends on the distance alone (the blends'
// form in exact arithmetic), `up` and `down` give that amount (DistanceTables).
struct TableBlend {
    const uint8_t* table;
    const uint8_t* up = nullptr;
    const uint8_t* down = nullptr;
    INLINE_CORE void operator()(const uint8_t* own, const uint8_t* ranked, uint8_t* out) const {
        for (int ch = 0; ch < 3; ++ch) out[ch] = table[size_t(own[ch]) * 256 + ranked[ch]];
    }
    void Stretch(const uint8_t* own, const uint8_t* ranked, uint8_t* out, int32_t bytes, bool avx512) const;
};
// All three ranked values when any channel's distance from its own is marked in
// `far` (indexed by |own - ranked|), else the pixel's own bytes. The marks are those
// of the distances from `least` on (256: none).
struct ReplaceFar {
    const uint8_t* far;
    int least;
    INLINE_CORE void operator()(const uint8_t* own, const uint8_t* ranked, uint8_t* out) const {
        const bool replace = far[std::abs(int(own[0]) - ranked[0])] | far[std::abs(int(own[1]) - ranked[1])] |
                             far[std::abs(int(own[2]) - ranked[2])];
        const uint8_t* from = replace ? ranked : own;
        out[0] = from[0], out[1] = from[1], out[2] = from[2];
    }
    void Stretch(const uint8_t* own, const uint8_t* ranked, uint8_t* out, int32_t bytes, bool avx512) const;
};

// A blend table as two tables by the distance f = |own - ranked|: own >= ranked gives
// min(255, ranked + up[f]), own < ranked max(0, ranked - down[f]). In exact arithmetic
// both blends are ranked + floor(d |d| / T) (d = own - ranked) held to 0..255, but the
// double sums may round across an integer, so the pair is read off the table and
// checked against every entry; `exact` says whether it held.
struct DistanceTables {
    std::array<uint8_t, 256> up{}, down{};
    bool exact = true;
};

DistanceTables ByDistance(const uint8_t* table) {
    DistanceTables t;
    for (int f = 0; f < 256; ++f) {
        t.up[size_t(f)] = table[size_t(f) * 256];
        t.down[size_t(f)] = uint8_t(255 - table[size_t(255 - f) * 256 + 255]);
    }
    for (int own = 0; own < 256 && t.exact; ++own)
        for (int ranked = 0; ranked < 256; ++ranked) {
            const int v = own >= ranked ? std::min(255, ranked + t.up[size_t(own - ranked)])
                                        : std::max(0, ranked - t.down[size_t(ranked - own)]);
            if (v != table[size_t(own) * 256 + size_t(ranked)]) {
                t.exact = false;
                break;
            }
        }
    return t;
}

#if SORVANE_VBMI
// The distance form, 64 bytes at a time.
VBMI_TARGET void DistanceStretchVbmi(const uint8_t* upTable, const uint8_t* downTable, const uint8_t* own,
                                     const uint8_t* ranked, uint8_t* out, int32_t bytes) {
    const effect::VectorTable up = effect::LoadTable(upTable), down = effect::LoadTable(downTable);
    for (int32_t k = 0; k < bytes; k += 64) {
        const __mmask64 inside = bytes - k >= 64 ? ~uint64_t(0) : (uint64_t(1) << (bytes - k)) - 1;
        const __m512i o = _mm512_maskz_loadu_epi8(inside, own + k);
        const __m512i r = _mm512_maskz_loadu_epi8(inside, ranked + k);
        const __m512i f = _mm512_sub_epi8(_mm512_max_epu8(o, r), _mm512_min_epu8(o, r));
        const __m512i raised = _mm512_adds_epu8(r, effect::Lookup(up, f));
        const __m512i lowered = _mm512_subs_epu8(r, effect::Lookup(down, f));
        const __mmask64 above = _mm512_cmpge_epu8_mask(o, r);
        _mm512_mask_storeu_epi8(out + k, inside, _mm512_mask_blend_epi8(above, lowered, raised));
    }
}
#endif

#if RANK_AVX512
// Sixteen bytes a gather: the table's four bytes from each index, the first kept.
AVX512_TARGET void TableStretchAvx512(const uint8_t* table, const uint8_t* own, const uint8_t* ranked, uint8_t* out,
                                      int32_t bytes) {
    int32_t k = 0;
    for (; k + 16 <= bytes; k += 16) {
        const __m512i o = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(own + k)));
        const __m512i r = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ranked + k)));
        const __m512i at = _mm512_or_si512(_mm512_slli_epi32(o, 8), r);
        const __m512i v = _mm512_i32gather_epi32(at, table, 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm512_cvtepi32_epi8(v));
    }
    for (; k < bytes; ++k) out[k] = table[size_t(own[k]) * 256 + ranked[k]];
}

// Sixteen pixels (48 bytes) at a time: a bit per byte whose distance is marked, the
// bits of each pixel joined and spread back over its three bytes.
AVX512_TARGET void ReplaceStretchAvx512(int least, const uint8_t* own, const uint8_t* ranked, uint8_t* out,
                                        int32_t bytes) {
    const __m512i limit = _mm512_set1_epi8(static_cast<char>(least));
    constexpr uint64_t firsts = 0x249249249249;  // bit 3i, i = 0 .. 15
    for (int32_t k = 0; k < bytes; k += 48) {
        const __mmask64 inside = bytes - k >= 48 ? 0xFFFFFFFFFFFF : (uint64_t(1) << (bytes - k)) - 1;
        const __m512i o = _mm512_maskz_loadu_epi8(inside, own + k);
        const __m512i r = _mm512_maskz_loadu_epi8(inside, ranked + k);
        const __m512i distance = _mm512_sub_epi8(_mm512_max_epu8(o, r), _mm512_min_epu8(o, r));
        const uint64_t marked = _mm512_cmpge_epu8_mask(distance, limit);
        const uint64_t pixels = (marked | marked >> 1 | marked >> 2) & firsts;
        const __mmask64 take = pixels | pixels << 1 | pixels << 2;
        _mm512_mask_storeu_epi8(out + k, inside, _mm512_mask_blend_epi8(take, o, r));
    }
}
#endif

void TableBlend::Stretch(const uint8_t* own, const uint8_t* ranked, uint8_t* out, int32_t bytes, bool avx512) const {
#if SORVANE_VBMI
    if (avx512 && up && effect::HasVbmi()) return DistanceStretchVbmi(up, down, own, ranked, out, bytes);
#endif
#if RANK_AVX512
    if (avx512) return TableStretchAvx512(table, own, ranked, out, bytes);
#endif
    (void)avx512;
    for (int32_t k = 0; k < bytes; k += 3) (*this)(own + k, ranked + k, out + k);
}

TableBlend BlendWith(const uint8_t* table, const DistanceTables& byDistance) {
    if (!byDistance.exact) return TableBlend{table};
    return TableBlend{table, byDistance.up.data(), byDistance.down.data()};
}

void ReplaceFar::Stretch(const uint8_t* own, const uint8_t* ranked, uint8_t* out, int32_t bytes, bool avx512) const {
    if (least > 255) {
        std::copy(own, own + bytes, out);
        return;
    }
#if RANK_AVX512
    if (avx512) return ReplaceStretchAvx512(least, own, ranked, out, bytes);
#endif
    (void)avx512;
    for (int32_t k = 0; k < bytes; k += 3) (*this)(own + k, ranked + k, out + k);
}

INLINE_CORE void Add16(uint16_t* to, const uint16_t* from) {
    for (int i = 0; i < 16; ++i) to[i] = uint16_t(to[i] + from[i]);
}
INLINE_CORE void Sub16(uint16_t* to, const uint16_t* from) {
    for (int i = 0; i < 16; ++i) to[i] = uint16_t(to[i] - from[i]);
}

// The first of 16 counts at which the running sum exceeds `rank`, and the sum of the
// counts before it (added to *below). The sum of all 16 must exceed it.
INLINE_CORE int FirstAbove(const uint16_t* counts, uint32_t rank, uint32_t* below) {
    int i = 0;
    while (*below + counts[i] <= rank) *below += counts[i++];
    return i;
}

#if RANK_AVX512
// The same without branches: the prefix sums in four shifted adds, one compare.
AVX512_TARGET inline int FirstAboveAvx512(const uint16_t* counts, uint32_t rank, uint32_t* below) {
    const __m512i zero = _mm512_setzero_si512();
    __m512i v = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(counts)));
    v = _mm512_add_epi32(v, _mm512_alignr_epi32(v, zero, 15));
    v = _mm512_add_epi32(v, _mm512_alignr_epi32(v, zero, 14));
    v = _mm512_add_epi32(v, _mm512_alignr_epi32(v, zero, 12));
    v = _mm512_add_epi32(v, _mm512_alignr_epi32(v, zero, 8));
    const __mmask16 above = _mm512_cmpgt_epu32_mask(_mm512_add_epi32(v, _mm512_set1_epi32(int(*below))),
                                                    _mm512_set1_epi32(int(rank)));
    const int i = __builtin_ctz(unsigned(above));
    const uint32_t through = uint32_t(_mm_cvtsi128_si32(
        _mm512_castsi512_si128(_mm512_permutexvar_epi32(_mm512_set1_epi32(i), v))));
    *below += through - counts[i];
    return i;
}
#endif

template <bool Avx512, class Combine>
INLINE_CORE void RankRows(const RankJob& job, const Combine& combine, int32_t y0, int32_t y1) {
    const ConstImageView src = job.src;
    const int32_t w = src.width, r = job.r, span = 2 * r + 1;
    const uint32_t rank = static_cast<uint32_t>(job.rank);
    const AxisWindows& rows = *job.rows;
    const AxisWindows& cols = *job.columns;
    const int32_t maxColumns = std::min(w, kStripe + 2 * r);
    // Per channel: fine[column][256], coarse[column][16].
    std::vector<uint16_t> fine(size_t(3) * size_t(maxColumns) * 256);
    std::vector<uint16_t> coarse(size_t(3) * size_t(maxColumns) * 16);
    alignas(64) uint16_t kernelCoarse[3][16];
    alignas(64) uint16_t kernelFine[3][16][16];
    int32_t fresh[3][16];  // the column each fine segment is up to date for
    // The step of the window from column s - 1 to s: away from the edges one column
    // leaves and one enters, near them the reflected lists say which.
    const auto forStep = [&](int32_t s, auto&& f) {
        if (s > r && s + r < w) {
            f(s - r - 1, s + r);
            return;
        }
        for (int32_t i = 0; i < cols.StepSize(s); ++i) f(cols.Leaving(s)[i], cols.Entering(s)[i]);
    };
    const auto search = [&](const uint16_t* counts, uint32_t* below) {
#if RANK_AVX512
        if constexpr (Avx512) return FirstAboveAvx512(counts, rank, below);
#endif
        return FirstAbove(counts, rank, below);
    };

    for (int32_t sx0 = 0; sx0 < w; sx0 += kStripe) {
        const int32_t sx1 = std::min(w, sx0 + kStripe);
        const int32_t lo = std::max(0, sx0 - r), hi = std::min(w, sx1 + r), n = hi - lo;
        uint16_t* const fineOf[3] = {fine.data(), fine.data() + size_t(n) * 256, fine.data() + size_t(2 * n) * 256};
        uint16_t* const coarseOf[3] = {coarse.data(), coarse.data() + size_t(n) * 16,
                                       coarse.data() + size_t(2 * n) * 16};
        std::fill(fine.begin(), fine.begin() + ptrdiff_t(3 * size_t(n) * 256), uint16_t(0));
        std::fill(coarse.begin(), coarse.begin() + ptrdiff_t(3 * size_t(n) * 16), uint16_t(0));
        const auto addRow = [&](int32_t y, int delta) {
            const uint8_t* p = src.Row(y) + 3 * size_t(lo);
            for (int32_t c = 0; c < n; ++c, p += 3)
                for (int ch = 0; ch < 3; ++ch) {
                    fineOf[ch][size_t(c) * 256 + p[ch]] = uint16_t(fineOf[ch][size_t(c) * 256 + p[ch]] + delta);
                    uint16_t& k = coarseOf[ch][size_t(c) * 16 + (p[ch] >> 4)];
                    k = uint16_t(k + delta);
                }
        };
        for (int32_t i = 0; i < span; ++i) addRow(rows.At(y0)[i], 1);

        for (int32_t y = y0; y < y1; ++y) {
            if (y > y0)
                for (int32_t i = 0; i < rows.StepSize(y); ++i) {
                    addRow(rows.Leaving(y)[i], -1);
                    addRow(rows.Entering(y)[i], 1);
                }
            const uint8_t* own = src.Row(y);
            uint8_t* out = job.dst.Row(y);
            for (int ch = 0; ch < 3; ++ch) {
                std::fill(kernelCoarse[ch], kernelCoarse[ch] + 16, uint16_t(0));
                for (int32_t i = 0; i < span; ++i)
                    Add16(kernelCoarse[ch], coarseOf[ch] + size_t(cols.At(sx0)[i] - lo) * 16);
                std::fill(fresh[ch], fresh[ch] + 16, sx0 - span - 1);
            }
            for (int32_t x = sx0; x < sx1; ++x) {
                if (x > sx0)
                    forStep(x, [&](int32_t gone, int32_t come) {
                        for (int ch = 0; ch < 3; ++ch) {
                            Sub16(kernelCoarse[ch], coarseOf[ch] + size_t(gone - lo) * 16);
                            Add16(kernelCoarse[ch], coarseOf[ch] + size_t(come - lo) * 16);
                        }
                    });
                uint8_t ranked[3];
                for (int ch = 0; ch < 3; ++ch) {
                    uint32_t below = 0;
                    const int c = search(kernelCoarse[ch], &below);
                    uint16_t* segment = kernelFine[ch][c];
                    const int32_t since = fresh[ch][c];
                    if (since != x) {
                        const uint16_t* f = fineOf[ch] + 16 * c;
                        if (2 * (x - since) > span) {
                            std::fill(segment, segment + 16, uint16_t(0));
                            for (int32_t i = 0; i < span; ++i) Add16(segment, f + size_t(cols.At(x)[i] - lo) * 256);
                        } else {
                            for (int32_t s = since + 1; s <= x; ++s)
                                forStep(s, [&](int32_t gone, int32_t come) {
                                    Sub16(segment, f + size_t(gone - lo) * 256);
                                    Add16(segment, f + size_t(come - lo) * 256);
                                });
                        }
                        fresh[ch][c] = x;
                    }
                    const int b = search(segment, &below);
                    ranked[ch] = static_cast<uint8_t>(16 * c + b);
                }
                combine(own + 3 * size_t(x), ranked, out + 3 * size_t(x));
            }
        }
    }
}

template <class Combine>
void RankRowsPlain(const RankJob& job, const Combine& combine, int32_t y0, int32_t y1) {
    RankRows<false>(job, combine, y0, y1);
}
#if RANK_AVX512
template <class Combine>
AVX512_TARGET void RankRowsAvx512(const RankJob& job, const Combine& combine, int32_t y0, int32_t y1) {
    RankRows<true>(job, combine, y0, y1);
}
#endif

// The offsets -r..r along an axis of n cells, as (offset, how many). An offset n or
// more from the centre leaves the picture on both sides of every centre and lands on
// the clamped end cell, so all those on one side count as one offset: a window wider
// than the picture then costs what the picture's size costs, however wide it is, and
// its cells and their order are those of the offsets one by one.
struct Offset {
    int32_t d;
    uint64_t count;
};

std::vector<Offset> AxisOffsets(int32_t r, int32_t n) {
    std::vector<Offset> offsets;
    const int32_t near = std::min(r, n - 1);
    const uint64_t far = uint64_t(r) - uint64_t(near);
    if (far) offsets.push_back({-n, far});
    for (int32_t d = -near; d <= near; ++d) offsets.push_back({d, 1});
    if (far) offsets.push_back({n, far});
    return offsets;
}

// The rule cell by cell, for images a side of which is shorter than 2r.
template <class Combine>
void RankRowsPerPixel(const RankJob& job, const Combine& combine, int32_t y0, int32_t y1) {
    const ConstImageView src = job.src;
    const int32_t w = src.width, h = src.height;
    const std::vector<Offset> across = AxisOffsets(job.r, w), down = AxisOffsets(job.r, h);
    std::array<std::array<uint64_t, 256>, 3> count;
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* out = job.dst.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            for (auto& c : count) c.fill(0);
            for (const Offset& ox : across)
                for (const Offset& oy : down) {
                    const border::Cell cell = border::ThroughCentre2D(x, y, ox.d, oy.d, w, h);
                    const uint8_t* p = src.Row(cell.y) + 3 * size_t(cell.x);
                    const uint64_t n = ox.count * oy.count;
                    for (int ch = 0; ch < 3; ++ch) count[ch][p[ch]] += n;
                }
            uint8_t ranked[3];
            for (int ch = 0; ch < 3; ++ch) {
                uint64_t below = 0;
                int v = 0;
                while (below + count[ch][v] <= job.rank) below += count[ch][v++];
                ranked[ch] = static_cast<uint8_t>(v);
            }
            combine(src.Row(y) + 3 * size_t(x), ranked, out + 3 * size_t(x));
        }
    }
}

// Radius 1 and 2 by the networks, in stretches of a row short enough that their
// ranked bytes are still in the first-level cache for the combine (the ranked values
// alone are written straight into the output).
constexpr int32_t kNetworkStretch = 256;

template <class Combine>
void NetworkRows(const RankJob& job, detail::NetworkRow network, const Combine& combine, bool avx512, int32_t y0,
                 int32_t y1) {
    const ConstImageView src = job.src;
    const int32_t w = src.width, h = src.height, r = job.r;
    constexpr bool direct = std::is_same_v<Combine, RankedOnly>;
    // Stretches of equal length, none much shorter than the others.
    const int32_t stretches = (w + kNetworkStretch - 1) / kNetworkStretch;
    const int32_t longest = (w + stretches - 1) / stretches;
    std::vector<uint8_t> scratch(detail::NetworkScratch(r, longest));
    std::vector<uint8_t> ranked(direct ? 0 : 3 * size_t(longest));
    const uint8_t* rows[2 * detail::kNetworkRadius + 1];
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t d = -r; d <= r; ++d) rows[d + r] = src.Row(border::ThroughCentre(y, d, h));
        const uint8_t* own = src.Row(y);
        uint8_t* out = job.dst.Row(y);
        for (int32_t s = 0; s < stretches; ++s) {
            const int32_t x0 = int32_t(int64_t(w) * s / stretches), x1 = int32_t(int64_t(w) * (s + 1) / stretches);
            if constexpr (direct) {
                network(rows, w, x0, x1, scratch.data(), out + 3 * size_t(x0));
            } else {
                network(rows, w, x0, x1, scratch.data(), ranked.data());
                combine.Stretch(own + 3 * size_t(x0), ranked.data(), out + 3 * size_t(x0), 3 * (x1 - x0), avx512);
            }
        }
    }
}

// Entry `rank` of every window, handed to combine pixel by pixel: the networks for
// the smallest windows and the sliding form for the others where the image is large
// enough, else the per-pixel rule. False when the progress asked to stop.
template <class Combine>
bool RankEach(ConstImageView src, ImageView dst, int32_t r, uint64_t rank, const Combine& combine,
              RowProgress progress) {
    const bool sliding = r <= kMaxSlidingRadius && src.width >= 2 * int64_t(r) && src.height >= 2 * int64_t(r);
    if (!sliding) {
        const RankJob job{src, dst, r, rank, nullptr, nullptr};
        return RunChunked(src.height, progress, 1,
                          [&](int32_t y0, int32_t y1) { RankRowsPerPixel(job, combine, y0, y1); });
    }
    // Sides of 2r or more: reflecting each axis on its own gives each window the same
    // values as the two-axis rule (see above).
    const bool avx512 = detail::UseAvx512();
    if (const detail::NetworkRow network = detail::NetworkRowFor(r, int(rank), avx512)) {
        const RankJob job{src, dst, r, rank, nullptr, nullptr};
        return RunChunked(src.height, progress, 1,
                          [&](int32_t y0, int32_t y1) { NetworkRows(job, network, combine, avx512, y0, y1); });
    }
    const AxisWindows rows(src.height, r), columns(src.width, r);
    const RankJob job{src, dst, r, rank, &rows, &columns};
    auto run = &RankRowsPlain<Combine>;
#if RANK_AVX512
    if (detail::UseAvx512()) run = &RankRowsAvx512<Combine>;
#endif
    return RunChunked(src.height, progress, 1, [&](int32_t y0, int32_t y1) { run(job, combine, y0, y1); });
}

struct OilJob {
    ConstImageView src;
    ImageView dst;
    int32_t levelCount;  // rounded up to a multiple of 16; the extra levels never occur
    const uint8_t* levels;  // one per pixel, rows packed, from row levelsFirst on
    const AxisWindows* rows;
    const AxisWindows* columns;
    int32_t levelsFirst = 0;

    const uint8_t* LevelRow(int32_t y) const { return levels + size_t(y - levelsFirst) * size_t(src.width); }
};

INLINE_CORE void Add16(uint32_t* to, const uint32_t* from) {
    for (int i = 0; i < 16; ++i) to[i] += from[i];
}
INLINE_CORE void Sub16(uint32_t* to, const uint32_t* from) {
    for (int i = 0; i < 16; ++i) to[i] -= from[i];
}

INLINE_CORE void OilRows(const OilJob& job, int32_t y0, int32_t y1) {
    const ConstImageView src = job.src;
    const int32_t w = src.width, nl = job.levelCount;
    const AxisWindows& rows = *job.rows;
    const AxisWindows& cols = *job.columns;
    const int32_t span = rows.Span();
    std::vector<uint32_t> columnCounts(size_t(w) * size_t(nl), 0);
    std::vector<uint32_t> counts(static_cast<size_t>(nl));
    std::vector<const uint8_t*> levelRows(static_cast<size_t>(span)), pixelRows(static_cast<size_t>(span));
    const auto levelRow = [&](int32_t y) { return job.LevelRow(y); };
    const auto addRow = [&](int32_t y, uint32_t delta) {
        const uint8_t* l = levelRow(y);
        for (int32_t c = 0; c < w; ++c) columnCounts[size_t(c) * nl + l[c]] += delta;
    };
    for (int32_t i = 0; i < span; ++i) addRow(rows.At(y0)[i], 1);

    for (int32_t y = y0; y < y1; ++y) {
        if (y > y0)
            for (int32_t i = 0; i < rows.StepSize(y); ++i) {
                addRow(rows.Leaving(y)[i], uint32_t(-1));
                addRow(rows.Entering(y)[i], 1);
            }
        for (int32_t i = 0; i < span; ++i) {
            levelRows[i] = levelRow(rows.At(y)[i]);
            pixelRows[i] = src.Row(rows.At(y)[i]);
        }
        uint32_t* k = counts.data();
        std::fill(counts.begin(), counts.end(), 0u);
        for (int32_t i = 0; i < span; ++i) {
            const uint32_t* from = columnCounts.data() + size_t(cols.At(0)[i]) * nl;
            for (int32_t b = 0; b < nl; b += 16) Add16(k + b, from + b);
        }
        const uint8_t* own = src.Row(y);
        uint8_t* out = job.dst.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            if (x > 0)
                for (int32_t i = 0; i < cols.StepSize(x); ++i) {
                    const uint32_t* gone = columnCounts.data() + size_t(cols.Leaving(x)[i]) * nl;
                    const uint32_t* come = columnCounts.data() + size_t(cols.Entering(x)[i]) * nl;
                    for (int32_t b = 0; b < nl; b += 16) {
                        Sub16(k + b, gone + b);
                        Add16(k + b, come + b);
                    }
                }
            uint32_t most = 0;
            for (int32_t b = 0; b < nl; ++b) most = std::max(most, k[b]);
            const uint8_t* colour = own + 3 * size_t(x);
            if (most > 1) {
                const int32_t* cx = cols.At(x);
                for (int32_t i = 0; i < span; ++i) {
                    const uint8_t* l = levelRows[i];
                    int32_t j = 0;
                    while (j < span && k[l[cx[j]]] != most) ++j;
                    if (j < span) {
                        colour = pixelRows[i] + 3 * size_t(cx[j]);
                        break;
                    }
                }
            }
            out[3 * x] = colour[0];
            out[3 * x + 1] = colour[1];
            out[3 * x + 2] = colour[2];
        }
    }
}

// The rule cell by cell, for windows wider than the picture both ways, where the
// sliding windows would list every offset: each level counts its cells with their
// number of offsets, and the window is scanned in its order, rows outer.
void OilRowsPerPixel(const OilJob& job, int32_t r, int32_t y0, int32_t y1) {
    const ConstImageView src = job.src;
    const int32_t w = src.width, h = src.height;
    const std::vector<Offset> across = AxisOffsets(r, w), down = AxisOffsets(r, h);
    std::vector<int32_t> columnsOf(across.size());
    std::vector<uint64_t> counts(static_cast<size_t>(job.levelCount));
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* out = job.dst.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            for (size_t j = 0; j < across.size(); ++j) columnsOf[j] = border::ThroughCentre(x, across[j].d, w);
            std::fill(counts.begin(), counts.end(), 0);
            for (const Offset& oy : down) {
                const uint8_t* l = job.LevelRow(border::ThroughCentre(y, oy.d, h));
                for (size_t j = 0; j < across.size(); ++j) counts[l[columnsOf[j]]] += oy.count * across[j].count;
            }
            const uint64_t most = *std::max_element(counts.begin(), counts.end());
            const uint8_t* colour = src.Row(y) + 3 * size_t(x);
            if (most > 1) {
                for (const Offset& oy : down) {
                    const int32_t cy = border::ThroughCentre(y, oy.d, h);
                    const uint8_t* l = job.LevelRow(cy);
                    const auto j = std::find_if(columnsOf.begin(), columnsOf.end(),
                                                [&](int32_t cx) { return counts[l[cx]] == most; });
                    if (j != columnsOf.end()) {
                        colour = src.Row(cy) + 3 * size_t(*j);
                        break;
                    }
                }
            }
            std::copy(colour, colour + 3, out + 3 * size_t(x));
        }
    }
}

void OilRowsPlain(const OilJob& job, int32_t y0, int32_t y1) { OilRows(job, y0, y1); }
#if RANK_AVX512
AVX512_TARGET void OilRowsAvx512(const OilJob& job, int32_t y0, int32_t y1) { OilRows(job, y0, y1); }
#endif

}  // namespace

uint8_t RankBlend(uint8_t own, uint8_t ranked) { return BlendTable()[size_t(own) * 256 + ranked]; }

void RankFilter(ConstImageView src, ImageView dst, int radius, int rank, bool blend, RowProgress progress) {
    if (src.IsEmpty() || radius < 0 || rank < 0) return;
    // Any int rank lies inside a window of 46341 x 46341 cells or more.
    const int64_t span = 2 * int64_t(radius) + 1;
    if (span < 46341 && rank >= span * span) return;
    if (blend) {
        static const DistanceTables byDistance = ByDistance(BlendTable().data());
        RankEach(src, dst, radius, uint64_t(rank), BlendWith(BlendTable().data(), byDistance), progress);
    } else {
        RankEach(src, dst, radius, uint64_t(rank), RankedOnly{}, progress);
    }
}

namespace {

// The middle entry of the (2r + 1)^2 window, which has an odd count.
uint64_t MedianRank(int radius) {
    const uint64_t span = 2 * uint64_t(radius) + 1;
    return (span * span - 1) / 2;
}

}  // namespace

bool MedianBlend(ConstImageView src, ImageView dst, int radius, double threshold, RowProgress progress) {
    if (src.IsEmpty() || radius < 0) return false;
    std::vector<uint8_t> table(kTableBytes);
    for (int p = 0; p < 256; ++p)
        for (int m = 0; m < 256; ++m) {
            const double f = std::abs(p - m);
            table[size_t(p) * 256 + size_t(m)] = pixel::ByteFromDouble((1.0 - f / threshold) * m + f * p / threshold);
        }
    // Only the networks' rows take the distance form; the table is checked for it only
    // where they run.
    const DistanceTables byDistance = radius <= detail::kNetworkRadius ? ByDistance(table.data()) : DistanceTables{{}, {}, false};
    return RankEach(src, dst, radius, MedianRank(radius), BlendWith(table.data(), byDistance), progress);
}

bool RemoveNoiseMedian(ConstImageView src, ImageView dst, int radius, double threshold, RowProgress progress) {
    if (src.IsEmpty() || radius < 0) return false;
    std::array<uint8_t, 256> far{};
    int least = 256;
    for (int d = 255; d >= 0; --d) {
        far[size_t(d)] = double(d) > threshold;
        if (far[size_t(d)]) least = d;
    }
    return RankEach(src, dst, radius, MedianRank(radius), ReplaceFar{far.data(), least}, progress);
}

void PaintOil(ConstImageView src, ImageView dst, int radius, int divisor, RowProgress progress) {
    PaintOil(src, dst, radius, divisor, OilLuma::RedFirst, progress);
}

void PaintOil(ConstImageView src, ImageView dst, int radius, int divisor, OilLuma luma, RowProgress progress) {
    if (src.IsEmpty() || radius < 0 || divisor < 1) return;
    const int32_t w = src.width, h = src.height;
    // The levels of rows first .. end - 1, packed into out.
    const auto fillLevels = [&](int32_t first, int32_t end, uint8_t* out) {
        const auto fill = [&](auto level) {
            for (int32_t y = first; y < end; ++y) {
                const uint8_t* p = src.Row(y);
                uint8_t* l = out + size_t(y - first) * size_t(w);
                for (int32_t x = 0; x < w; ++x, p += 3) l[x] = static_cast<uint8_t>(level(p) / divisor);
            }
        };
        if (luma == OilLuma::RedFirst)
            fill([](const uint8_t* p) { return static_cast<int>(0.30 * p[2] + 0.59 * p[1] + 0.11 * p[0]); });
        else
            fill([](const uint8_t* p) { return static_cast<int>(0.11 * p[0] + 0.59 * p[1] + 0.3 * p[2]); });
    };
    const int32_t levelCount = (255 / divisor + 1 + 15) / 16 * 16;
    if (radius > std::max(w, h)) {
        // A window past the picture both ways reads any row: one plane of every level
        // (such pictures are small).
        std::vector<uint8_t> levels(size_t(w) * size_t(h));
        effect::ForEachRowBand(h, {}, [&](int32_t y0, int32_t y1) {
            fillLevels(y0, y1, levels.data() + size_t(y0) * size_t(w));
        });
        const OilJob job{src, dst, levelCount, levels.data(), nullptr, nullptr};
        RunChunked(h, progress, 3, [&](int32_t y0, int32_t y1) { OilRowsPerPixel(job, radius, y0, y1); });
        return;
    }
    const AxisWindows rows(h, radius), columns(w, radius);
    auto run = &OilRowsPlain;
#if RANK_AVX512
    if (detail::UseAvx512()) run = &OilRowsAvx512;
#endif
    // Each piece of rows takes the levels of the rows its windows reach into a buffer
    // of its own, so no plane of levels for the whole picture is kept: the rows of a
    // window's reach past the piece are computed by both pieces that share them.
    const int32_t piece = std::max(64, 4 * rows.Span());
    RunChunked(h, progress, 3, [&](int32_t y0, int32_t y1) {
        std::vector<uint8_t> levels;
        for (int32_t a = y0; a < y1; a += piece) {
            const int32_t b = std::min(y1, a + piece);
            int32_t lo = a, hi = b - 1;
            for (int32_t y = a; y < b; ++y)
                for (int32_t i = 0; i < rows.Span(); ++i) {
                    lo = std::min(lo, rows.At(y)[i]);
                    hi = std::max(hi, rows.At(y)[i]);
                }
            levels.resize(size_t(hi - lo + 1) * size_t(w));
            fillLevels(lo, hi + 1, levels.data());
            OilJob job{src, dst, levelCount, levels.data(), &rows, &columns};
            job.levelsFirst = lo;
            run(job, a, b);
        }
    });
}

}  // namespace filters
