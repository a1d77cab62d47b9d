// Resizing and the clean reduction. The column mapping is the same for every row, so
// it is worked out once into tables; each row then only looks its source rows up.
// Nearest and bilinear take eight target pixels at a time where the processor has
// AVX-512 with byte shuffles (one 64-byte load per source row and a shuffle where the
// eight pixels' sources lie that close, gathers where they do not), the remaining
// columns one by one. Bilinear first takes sixteen at a time where their sources lie
// within 128 bytes (two loads per row, each neighbour in its own lanes, so no lanes
// are folded). The bilinear lanes first try single precision, which truncates
// like the double sums wherever a sum is not within a hair of an integer; elsewhere
// they repeat the scalar arithmetic operation for operation, so the bytes do not
// depend on the path. The clean reduction divides its blocks' sums by multiplying with
// the counts' exact reciprocals where the blocks are small enough (see the header),
// with its inner loop written out for blocks one to four pixels wide.
#include "effects/geometry/ResizeKernels.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "effects/Parallel.h"

#include "effects/Intrinsics.h"
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RESIZE_HAS_AVX512 1
#endif

namespace geometry {

namespace {

// t / s with s = target / (source - 1): the source coordinate of target index t. A
// one-pixel source would divide by zero; every target index maps onto its pixel 0.
double SourceCoordinate(int32_t t, int32_t target, int32_t source) {
    if (source <= 1) return 0.0;
    const double s = static_cast<double>(target) / (source - 1);
    return t / s;
}

bool Usable(ConstImageView src, ImageView dst) { return !src.IsEmpty() && !dst.IsEmpty(); }

// Source columns of each target column for the bilinear weights.
struct BilinearColumns {
    std::vector<int32_t> left, right;  // byte offsets of x0 and its right neighbour
    std::vector<double> keep, take;    // 1 - tx, tx
    // For the single-precision try, per block: keep then take of its eight columns.
    std::vector<float> weightsF;
    // Per block of eight target columns whose sources lie within 64 bytes (span 0:
    // gather instead).
    NeighbourBlocks near8;
    // The same for sixteen target columns whose sources lie within 128 bytes: per block,
    // the keep and take weights as floats, and for each channel the picks of the left
    // and of the right pixels, one per 32-bit lane. span16 0: two blocks of eight.
    std::vector<int32_t> base16, span16;
    std::vector<std::array<float, 32>> weights16;
    std::vector<std::array<uint8_t, 6 * 64>> picks16;
};

#ifdef RESIZE_HAS_AVX512
#define RESIZE_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi")))

// How many leading target columns (a multiple of 8) the wide paths may take: they read
// four bytes at each source offset, so the offsets must stop a pixel short of the row's
// end. The offsets never decrease.
int32_t WideColumns(const std::vector<int32_t>& offsets, int32_t sourceWidth) {
    int32_t n = 0;
    while (n < static_cast<int32_t>(offsets.size()) && offsets[n] + 4 <= 3 * sourceWidth) ++n;
    return n / 8 * 8;
}

bool HasAvx512() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has;
}

// Eight pixels held as blue | green << 8 | red << 16, written as 24 bytes and no more.
RESIZE_AVX512 inline void StorePixels8(uint8_t* out, __m256i words) {
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6,
                                          8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i packed = _mm256_shuffle_epi8(words, pack);
    const __m256i joined = _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    _mm256_mask_storeu_epi8(out, 0x00FFFFFF, joined);
}

// The same, writing 32 bytes: the last eight are left for the caller to overwrite.
RESIZE_AVX512 inline void StorePixels8Whole(uint8_t* out, __m256i words) {
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6,
                                          8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i packed = _mm256_shuffle_epi8(words, pack);
    const __m256i joined = _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), joined);
}

// Blocks of eight target columns for the nearest resize, as for the bilinear one:
// picks put each pixel's three bytes straight where the target wants them.
struct NearestBlocks {
    std::vector<int32_t> base, span;
    std::vector<std::array<uint8_t, 64>> picks;
};

NearestBlocks PlanNearest(const std::vector<int32_t>& columns, int32_t wide) {
    NearestBlocks blocks;
    const int32_t n = wide / 8;
    blocks.base.assign(static_cast<size_t>(n), 0);
    blocks.span.assign(static_cast<size_t>(n), 0);
    blocks.picks.assign(static_cast<size_t>(n), {});
    for (int32_t b = 0; b < n; ++b) {
        const int32_t first = columns[8 * b], span = columns[8 * b + 7] + 3 - first;
        if (span > 64) continue;
        blocks.base[b] = first;
        blocks.span[b] = span;
        for (int j = 0; j < 8; ++j)
            for (int k = 0; k < 3; ++k)
                blocks.picks[b][3 * j + k] = static_cast<uint8_t>(columns[8 * b + j] - first + k);
    }
    return blocks;
}

RESIZE_AVX512 void NearestRowAvx512(const uint8_t* in, const int32_t* columns, const NearestBlocks& blocks,
                                    uint8_t* out, int32_t count) {
    for (int32_t x = 0, b = 0; x < count; x += 8, ++b) {
        uint8_t* o = out + 3 * static_cast<ptrdiff_t>(x);
        if (const int32_t span = blocks.span[b]) {
            const __mmask64 bytes = span == 64 ? ~__mmask64{0} : (__mmask64{1} << span) - 1;
            const __m512i picked = _mm512_permutexvar_epi8(_mm512_loadu_si512(blocks.picks[b].data()),
                                                           _mm512_maskz_loadu_epi8(bytes, in + blocks.base[b]));
            _mm256_mask_storeu_epi8(o, 0x00FFFFFF, _mm512_castsi512_si256(picked));
        } else {
            const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + x));
            StorePixels8(o, _mm256_i32gather_epi32(reinterpret_cast<const int*>(in), at, 1));
        }
    }
}

template <int Shift>
RESIZE_AVX512 inline __m512d Channel(__m256i words) {
    return _mm512_cvtepi32_pd(_mm256_and_si256(_mm256_srli_epi32(words, Shift), _mm256_set1_epi32(0xFF)));
}

template <int Shift>
RESIZE_AVX512 inline __m256i Weigh(__m512d w00, __m512d w10, __m512d w01, __m512d w11, __m512d p00, __m512d p10,
                                   __m512d p01, __m512d p11);

template <int Shift>
RESIZE_AVX512 inline __m256i Blend(__m512d w00, __m512d w10, __m512d w01, __m512d w11, __m256i g00, __m256i g10,
                                   __m256i g01, __m256i g11) {
    return Weigh<Shift>(w00, w10, w01, w11, Channel<Shift>(g00), Channel<Shift>(g10), Channel<Shift>(g01),
                        Channel<Shift>(g11));
}

// The blocks of BilinearColumns: one 64-byte load per source row and a byte shuffle
// stand in for four gathers where the block's sources are close enough.
void PlanBlocks(BilinearColumns& columns, int32_t wide) {
    const int32_t blocks = wide / 8;
    columns.near8 = PlanNeighbourBlocks(columns.left, columns.right, wide);
    columns.weightsF.assign(16 * static_cast<size_t>(blocks), 0.0f);
    for (int32_t b = 0; b < blocks; ++b)
        for (int j = 0; j < 8; ++j) {
            columns.weightsF[16 * b + j] = static_cast<float>(columns.keep[8 * b + j]);
            columns.weightsF[16 * b + 8 + j] = static_cast<float>(columns.take[8 * b + j]);
        }
    const int32_t blocks16 = wide / 16;
    columns.base16.assign(static_cast<size_t>(blocks16), 0);
    columns.span16.assign(static_cast<size_t>(blocks16), 0);
    columns.weights16.assign(static_cast<size_t>(blocks16), {});
    columns.picks16.assign(static_cast<size_t>(blocks16), {});
    for (int32_t b = 0; b < blocks16; ++b) {
        const int32_t first = columns.left[16 * b], span = columns.right[16 * b + 15] + 3 - first;
        if (span > 128) continue;
        columns.base16[b] = first;
        columns.span16[b] = span;
        for (int j = 0; j < 16; ++j) {
            columns.weights16[b][j] = static_cast<float>(columns.keep[16 * b + j]);
            columns.weights16[b][16 + j] = static_cast<float>(columns.take[16 * b + j]);
            for (int k = 0; k < 3; ++k) {
                columns.picks16[b][64 * (2 * k) + 4 * j] = static_cast<uint8_t>(columns.left[16 * b + j] - first + k);
                columns.picks16[b][64 * (2 * k + 1) + 4 * j] =
                    static_cast<uint8_t>(columns.right[16 * b + j] - first + k);
            }
        }
    }
}

// Eight bytes as eight doubles.
RESIZE_AVX512 inline __m512d Doubles(__m128i bytes) { return _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(bytes)); }

template <int Shift>
RESIZE_AVX512 inline __m256i Weigh(__m512d w00, __m512d w10, __m512d w01, __m512d w11, __m512d p00, __m512d p10,
                                   __m512d p01, __m512d p11) {
    const __m512d sum = _mm512_add_pd(
        _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(w00, p00), _mm512_mul_pd(w10, p10)), _mm512_mul_pd(w01, p01)),
        _mm512_mul_pd(w11, p11));
    return _mm256_slli_epi32(_mm512_cvttpd_epi32(sum), Shift);
}

// Channel k of the shuffled rows: lane k holds the left pixels' bytes, then the right.
template <int K>
RESIZE_AVX512 inline __m256i WeighPicked(__m512d w00, __m512d w10, __m512d w01, __m512d w11, __m512i low,
                                         __m512i high) {
    const __m128i l = _mm512_extracti32x4_epi32(low, K), h = _mm512_extracti32x4_epi32(high, K);
    return Weigh<8 * K>(w00, w10, w01, w11, Doubles(l), Doubles(_mm_unpackhi_epi64(l, l)), Doubles(h),
                        Doubles(_mm_unpackhi_epi64(h, h)));
}

// Eight target pixels from their block, each channel's four terms in eight double
// lanes, multiplied and added in the scalar loop's order.
RESIZE_AVX512 inline __m256i BilinearBlockDouble(const uint8_t* low, const uint8_t* high,
                                                 const BilinearColumns& columns, __m512d below, __m512d above,
                                                 int32_t x, int32_t b) {
    const __m512d keep = _mm512_loadu_pd(columns.keep.data() + x);
    const __m512d take = _mm512_loadu_pd(columns.take.data() + x);
    const __m512d w00 = _mm512_mul_pd(keep, below), w10 = _mm512_mul_pd(take, below);
    const __m512d w01 = _mm512_mul_pd(keep, above), w11 = _mm512_mul_pd(take, above);
    if (const int32_t span = columns.near8.span[b]) {
        const __mmask64 bytes = span == 64 ? ~__mmask64{0} : (__mmask64{1} << span) - 1;
        const __m512i picks = _mm512_loadu_si512(columns.near8.picks[b].data());
        const __m512i l = _mm512_permutexvar_epi8(picks, _mm512_maskz_loadu_epi8(bytes, low + columns.near8.base[b]));
        const __m512i h = _mm512_permutexvar_epi8(picks, _mm512_maskz_loadu_epi8(bytes, high + columns.near8.base[b]));
        return _mm256_or_si256(
            _mm256_or_si256(WeighPicked<0>(w00, w10, w01, w11, l, h), WeighPicked<1>(w00, w10, w01, w11, l, h)),
            WeighPicked<2>(w00, w10, w01, w11, l, h));
    }
    const int* lowWords = reinterpret_cast<const int*>(low);
    const int* highWords = reinterpret_cast<const int*>(high);
    const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns.left.data() + x));
    const __m256i right = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns.right.data() + x));
    const __m256i g00 = _mm256_i32gather_epi32(lowWords, left, 1);
    const __m256i g10 = _mm256_i32gather_epi32(lowWords, right, 1);
    const __m256i g01 = _mm256_i32gather_epi32(highWords, left, 1);
    const __m256i g11 = _mm256_i32gather_epi32(highWords, right, 1);
    return _mm256_or_si256(_mm256_or_si256(Blend<0>(w00, w10, w01, w11, g00, g10, g01, g11),
                                           Blend<8>(w00, w10, w01, w11, g00, g10, g01, g11)),
                           Blend<16>(w00, w10, w01, w11, g00, g10, g01, g11));
}

// How far the single-precision sum may lie from the double one. Every value stays
// below 256, where a float rounds by at most 2^-17: four products, three sums and the
// slack's own addition give < 0.7e-4; weights rounded to float (three roundings of
// 2^-24, times at most 255) < 0.5e-4; the double sum is within 1e-13 of the exact one.
// 2^-12 leaves room over the total.
constexpr float kFloatSlack = 1.0f / 4096;

// Channel k in single precision, the lower row's terms added to the upper row's and
// then the right pixels' to the left ones' (the order does not matter for the bound):
// the truncation where the sum lies at least kFloatSlack away from any integer (then
// the double sum truncates the same), and a lane mask of where it does not. The
// channel's sixteen picks, widened, put each byte at the bottom of a 32-bit lane.
template <int K>
RESIZE_AVX512 inline __m256i WeighLanesFloat(__m512 wLow, __m512 wHigh, __m512i low, __m512i high,
                                             const uint8_t* picked, __mmask8& unsure) {
    constexpr __mmask64 kLowBytes = 0x1111111111111111;
    const __m512i picks = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(picked + 16 * K)));
    const __m512 l = _mm512_cvtepi32_ps(_mm512_maskz_permutexvar_epi8(kLowBytes, picks, low));
    const __m512 h = _mm512_cvtepi32_ps(_mm512_maskz_permutexvar_epi8(kLowBytes, picks, high));
    const __m512 both = _mm512_add_ps(_mm512_mul_ps(wLow, l), _mm512_mul_ps(wHigh, h));
    const __m256 sum = _mm256_add_ps(_mm512_castps512_ps256(both), _mm512_extractf32x8_ps(both, 1));
    const __m256 slack = _mm256_set1_ps(kFloatSlack);
    const __m256i below = _mm256_cvttps_epi32(_mm256_sub_ps(sum, slack));
    const __m256i above = _mm256_cvttps_epi32(_mm256_add_ps(sum, slack));
    unsure |= _mm256_cmpneq_epi32_mask(below, above);
    return _mm256_slli_epi32(below, 8 * K);
}

// Eight target pixels at a time. Where a block's sources are close enough, the sums are
// first taken in single precision, which truncates like the double sums unless a sum
// lies within kFloatSlack of an integer; such blocks, and gathered ones, are weighed in
// double precision as the scalar loop does.
// 128 bytes of a source row from `base` as two registers, no byte past `span` read
// where the row ends within the 128.
RESIZE_AVX512 inline void Load128(const uint8_t* row, int32_t base, int32_t span, int32_t rowBytes, __m512i& first,
                                  __m512i& second) {
    if (base + 128 <= rowBytes) {
        first = _mm512_loadu_si512(row + base);
        second = _mm512_loadu_si512(row + base + 64);
        return;
    }
    const auto mask = [](int32_t n) {
        return n >= 64 ? ~__mmask64{0} : n <= 0 ? __mmask64{0} : (__mmask64{1} << n) - 1;
    };
    first = _mm512_maskz_loadu_epi8(mask(span), row + base);
    second = _mm512_maskz_loadu_epi8(mask(span - 64), row + base + 64);
}

// The bytes of a row's 128 (two registers) that `index` names, one per 32-bit lane,
// as floats.
RESIZE_AVX512 inline __m512 PickLanes(__m512i first, __m512i second, __m512i index) {
    constexpr __mmask64 kLowBytes = 0x1111111111111111;
    return _mm512_cvtepi32_ps(_mm512_maskz_permutex2var_epi8(kLowBytes, first, index, second));
}

// Channel k of sixteen target pixels in single precision: each of the four neighbours
// in its own lanes, picked from the two rows' 128 bytes, weighed and added (a fused
// multiply-add rounds once where kFloatSlack counts two roundings); the truncation, and
// the lanes whose sum lies within kFloatSlack of an integer.
template <int K>
RESIZE_AVX512 inline __m512i WeighSixteen(const __m512 w[4], const __m512i rows[4], const uint8_t* picks,
                                          __mmask16& unsure) {
    const __m512i left = _mm512_loadu_si512(picks + 64 * (2 * K));
    const __m512i right = _mm512_loadu_si512(picks + 64 * (2 * K + 1));
    __m512 sum = _mm512_mul_ps(w[0], PickLanes(rows[0], rows[1], left));
    sum = _mm512_fmadd_ps(w[1], PickLanes(rows[0], rows[1], right), sum);
    sum = _mm512_fmadd_ps(w[2], PickLanes(rows[2], rows[3], left), sum);
    sum = _mm512_fmadd_ps(w[3], PickLanes(rows[2], rows[3], right), sum);
    const __m512 slack = _mm512_set1_ps(kFloatSlack);
    const __m512i below = _mm512_cvttps_epi32(_mm512_sub_ps(sum, slack));
    const __m512i above = _mm512_cvttps_epi32(_mm512_add_ps(sum, slack));
    unsure |= _mm512_cmpneq_epi32_mask(below, above);
    return _mm512_slli_epi32(below, 8 * K);
}

// Sixteen pixels held as blue | green << 8 | red << 16, written as 48 bytes, or as 64
// where the row goes on that far (the next block overwrites the last sixteen).
RESIZE_AVX512 inline void StorePixels16(uint8_t* out, __m512i words, bool whole) {
    alignas(64) static constexpr uint8_t kPack[64] = {
        0,  1,  2,  4,  5,  6,  8,  9,  10, 12, 13, 14, 16, 17, 18, 20, 21, 22, 24, 25, 26, 28,
        29, 30, 32, 33, 34, 36, 37, 38, 40, 41, 42, 44, 45, 46, 48, 49, 50, 52, 53, 54, 56, 57,
        58, 60, 61, 62, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
    const __m512i packed = _mm512_permutexvar_epi8(_mm512_load_si512(kPack), words);
    if (whole)
        _mm512_storeu_si512(out, packed);
    else
        _mm512_mask_storeu_epi8(out, (__mmask64{1} << 48) - 1, packed);
}

RESIZE_AVX512 void BilinearRowAvx512(const uint8_t* low, const uint8_t* high, const BilinearColumns& columns,
                                     double keepY, double ty, uint8_t* out, int32_t count, int32_t rowBytes,
                                     int32_t rowOut) {
    const __m512d below = _mm512_set1_pd(keepY), above = _mm512_set1_pd(ty);
    const __m512 belowF = _mm512_set1_ps(static_cast<float>(keepY)), aboveF = _mm512_set1_ps(static_cast<float>(ty));
    int32_t x = 0;
    // Sixteen at a time where the block's sources lie within 128 bytes.
    for (int32_t b16 = 0; x + 16 <= count; x += 16, ++b16) {
        const int32_t span = columns.span16[b16];
        if (!span) break;
        const int32_t base = columns.base16[b16];
        _mm_prefetch(reinterpret_cast<const char*>(low + base) + 3072, _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(high + base) + 3072, _MM_HINT_T0);
        __m512i rows[4];
        Load128(low, base, span, rowBytes, rows[0], rows[1]);
        Load128(high, base, span, rowBytes, rows[2], rows[3]);
        const __m512 keep = _mm512_loadu_ps(columns.weights16[b16].data());
        const __m512 take = _mm512_loadu_ps(columns.weights16[b16].data() + 16);
        const __m512 w[4] = {_mm512_mul_ps(keep, belowF), _mm512_mul_ps(take, belowF), _mm512_mul_ps(keep, aboveF),
                             _mm512_mul_ps(take, aboveF)};
        const uint8_t* picks = columns.picks16[b16].data();
        __mmask16 unsure = 0;
        __m512i words = _mm512_or_si512(
            _mm512_or_si512(WeighSixteen<0>(w, rows, picks, unsure), WeighSixteen<1>(w, rows, picks, unsure)),
            WeighSixteen<2>(w, rows, picks, unsure));
        if (unsure)
            words = _mm512_inserti64x4(
                _mm512_castsi256_si512(BilinearBlockDouble(low, high, columns, below, above, x, x / 8)),
                BilinearBlockDouble(low, high, columns, below, above, x + 8, x / 8 + 1), 1);
        StorePixels16(out + 3 * static_cast<ptrdiff_t>(x), words, 3 * x + 64 <= rowOut);
    }
    for (int32_t b = x / 8; x < count; x += 8, ++b) {
        __m256i words;
        if (const int32_t span = columns.near8.span[b]) {
            const __m512 weights = _mm512_loadu_ps(columns.weightsF.data() + 2 * x);
            const __m512 wLow = _mm512_mul_ps(weights, belowF), wHigh = _mm512_mul_ps(weights, aboveF);
            // Short of the row's end a whole 64-byte load is safe: the picks never look
            // past span, and masked loads cost more.
            const int32_t base = columns.near8.base[b];
            const __mmask64 bytes = base + 64 <= rowBytes ? ~__mmask64{0}
                                    : span == 64          ? ~__mmask64{0}
                                                          : (__mmask64{1} << span) - 1;
            // Two source rows stream at once; fetching ahead keeps both coming.
            _mm_prefetch(reinterpret_cast<const char*>(low + base) + 1024, _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(high + base) + 1024, _MM_HINT_T0);
            __m512i l, h;
            if (bytes == ~__mmask64{0}) {
                l = _mm512_loadu_si512(low + base);
                h = _mm512_loadu_si512(high + base);
            } else {
                l = _mm512_maskz_loadu_epi8(bytes, low + base);
                h = _mm512_maskz_loadu_epi8(bytes, high + base);
            }
            const uint8_t* picked = columns.near8.picks[b].data();
            __mmask8 unsure = 0;
            words = _mm256_or_si256(_mm256_or_si256(WeighLanesFloat<0>(wLow, wHigh, l, h, picked, unsure),
                                                    WeighLanesFloat<1>(wLow, wHigh, l, h, picked, unsure)),
                                    WeighLanesFloat<2>(wLow, wHigh, l, h, picked, unsure));
            if (unsure) words = BilinearBlockDouble(low, high, columns, below, above, x, b);
        } else {
            words = BilinearBlockDouble(low, high, columns, below, above, x, b);
        }
        // A whole 32-byte store where the row goes on that far: the next block
        // overwrites the last eight bytes, and masked stores cost more.
        if (3 * x + 32 <= rowOut)
            StorePixels8Whole(out + 3 * static_cast<ptrdiff_t>(x), words);
        else
            StorePixels8(out + 3 * static_cast<ptrdiff_t>(x), words);
    }
}
#endif

}  // namespace

void ResizeNearest(ConstImageView src, ImageView dst, RowProgress progress) {
    if (!Usable(src, dst)) return;
    // The +0.5 never reaches past the last source pixel; the clamp only guards that.
    std::vector<int32_t> columns(static_cast<size_t>(dst.width));
    for (int32_t x = 0; x < dst.width; ++x) {
        const auto sx = static_cast<int32_t>(SourceCoordinate(x, dst.width, src.width) + 0.5);
        columns[x] = 3 * std::min(sx, src.width - 1);
    }
#ifdef RESIZE_HAS_AVX512
    const int32_t wide = HasAvx512() ? WideColumns(columns, src.width) : 0;
    const NearestBlocks blocks = PlanNearest(columns, wide);
#endif
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const auto sy = static_cast<int32_t>(SourceCoordinate(y, dst.height, src.height) + 0.5);
            const uint8_t* in = src.Row(std::min(sy, src.height - 1));
            uint8_t* out = dst.Row(y);
            int32_t x = 0;
#ifdef RESIZE_HAS_AVX512
            if (wide > 0) {
                NearestRowAvx512(in, columns.data(), blocks, out, wide);
                x = wide;
            }
#endif
            for (; x < dst.width; ++x) {
                const uint8_t* p = in + columns[x];
                uint8_t* o = out + 3 * static_cast<ptrdiff_t>(x);
                o[0] = p[0];
                o[1] = p[1];
                o[2] = p[2];
            }
        }
    });
}

void ResizeBilinear(ConstImageView src, ImageView dst, RowProgress progress) {
    if (!Usable(src, dst)) return;
    BilinearColumns columns;
    columns.left.resize(static_cast<size_t>(dst.width));
    columns.right.resize(static_cast<size_t>(dst.width));
    columns.keep.resize(static_cast<size_t>(dst.width));
    columns.take.resize(static_cast<size_t>(dst.width));
    for (int32_t x = 0; x < dst.width; ++x) {
        const double fx = SourceCoordinate(x, dst.width, src.width);
        const auto x0 = static_cast<int32_t>(fx);
        const double tx = fx - x0;
        // The neighbour falls outside only on a one-pixel side, where tx is 0: the
        // edge pixel stands in for it.
        columns.left[x] = 3 * x0;
        columns.right[x] = 3 * std::min(x0 + 1, src.width - 1);
        columns.keep[x] = 1 - tx;
        columns.take[x] = tx;
    }
#ifdef RESIZE_HAS_AVX512
    const int32_t wide = HasAvx512() ? WideColumns(columns.right, src.width) : 0;
    PlanBlocks(columns, wide);
#endif
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const double fy = SourceCoordinate(y, dst.height, src.height);
            const auto y0 = static_cast<int32_t>(fy);
            const double ty = fy - y0;
            const double keepY = 1 - ty;
            const uint8_t* low = src.Row(y0);
            const uint8_t* high = src.Row(std::min(y0 + 1, src.height - 1));
            uint8_t* out = dst.Row(y);
            int32_t x = 0;
#ifdef RESIZE_HAS_AVX512
            if (wide > 0) {
                BilinearRowAvx512(low, high, columns, keepY, ty, out, wide, 3 * src.width, 3 * dst.width);
                x = wide;
            }
#endif
            for (; x < dst.width; ++x) {
                // The weights multiply in the order of the formula and the terms add
                // left to right, as the wide path does, so both truncate the same sums.
                const double w00 = columns.keep[x] * keepY, w10 = columns.take[x] * keepY;
                const double w01 = columns.keep[x] * ty, w11 = columns.take[x] * ty;
                const uint8_t* p00 = low + columns.left[x];
                const uint8_t* p10 = low + columns.right[x];
                const uint8_t* p01 = high + columns.left[x];
                const uint8_t* p11 = high + columns.right[x];
                uint8_t* o = out + 3 * static_cast<ptrdiff_t>(x);
                for (int k = 0; k < 3; ++k)
                    o[k] = static_cast<uint8_t>(
                        static_cast<int>(w00 * p00[k] + w10 * p10[k] + w01 * p01[k] + w11 * p11[k]));
            }
        }
    });
}

namespace {

// The source pixels a target column or row averages: first .. end - 1.
struct BlockSpan {
    int32_t first, end;
};

// The block's end is kept inside the picture: the last column and row never enter a
// block, and the clamp only guards against rounding. side: trunc(1 / s), the side of
// every block (0 for a one-pixel source).
struct BlockSpans {
    std::vector<BlockSpan> spans;
    int32_t side = 0;
};
BlockSpans BlockSpansOf(int32_t target, int32_t source) {
    BlockSpans b;
    const std::vector<FactorBox> boxes = FactorBoxes(target, source);
    if (!boxes.empty()) b.side = boxes.front().side;
    b.spans.reserve(boxes.size());
    for (const FactorBox box : boxes) {
        const int32_t first = std::min(box.first, source - 1);
        b.spans.push_back({first, std::min(first + box.side, source)});
    }
    return b;
}

// One target row of the clean reduction whose blocks hold at most kReciprocalCounts
// pixels: 32-bit sums, and each quotient by a multiply with the count's reciprocal.
// Width is the block width where the caller knows it (1 to 4), 0 where it reads it
// from the span.
class ReciprocalShrink {
public:
    ReciprocalShrink(int64_t area, const uint8_t ignored[3]) : reciprocal_(static_cast<size_t>(area) + 1, 0) {
        for (uint32_t d = 1; d <= area; ++d) reciprocal_[d] = CountReciprocal(d);
        for (int k = 0; k < 3; ++k) ignored_[k] = ignored[k];
        ignoredKey_ = ignored[0] | uint32_t{ignored[1]} << 8 | uint32_t{ignored[2]} << 16;
    }

    template <int Width>
    void Row(const uint8_t* const* rows, int32_t height, const BlockSpan* columns, int32_t count, uint8_t* out) const {
        if constexpr (Width == 1) {
            // A block of one pixel averages to that pixel, and when the pixel is not
            // counted it is the ignore colour, which the block gives then: either way
            // the pixel itself.
            if (height == 1) {
                for (int32_t x = 0; x < count; ++x, out += 3) {
                    const uint8_t* p = rows[0] + 3 * static_cast<ptrdiff_t>(columns[x].first);
                    out[0] = p[0];
                    out[1] = p[1];
                    out[2] = p[2];
                }
                return;
            }
        }
        for (int32_t x = 0; x < count; ++x, out += 3) {
            const BlockSpan c = columns[x];
            const int32_t width = Width > 0 ? Width : c.end - c.first;
            uint32_t sum[3] = {0, 0, 0}, counted = 0;
            for (int32_t j = 0; j < height; ++j) {
                const uint8_t* p = rows[j] + 3 * static_cast<ptrdiff_t>(c.first);
                for (int32_t i = 0; i < width; ++i, p += 3) {
                    const uint32_t key = p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
                    const uint32_t keep = key != ignoredKey_ ? ~uint32_t{0} : 0;
                    sum[0] += p[0] & keep;
                    sum[1] += p[1] & keep;
                    sum[2] += p[2] & keep;
                    counted -= keep;  // keep is 0 or all ones
                }
            }
            if (counted == 0) {
                for (int k = 0; k < 3; ++k) out[k] = ignored_[k];
            } else {
                const uint64_t m = reciprocal_[counted];
                for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(DivideByReciprocal(sum[k], m));
            }
        }
    }

private:
    std::vector<uint64_t> reciprocal_;
    uint8_t ignored_[3];
    uint32_t ignoredKey_;
};

}  // namespace

uint64_t CountReciprocal(uint32_t count) { return (uint64_t{1} << kReciprocalShift) / count + 1; }

void ShrinkAveraged(ConstImageView src, ImageView dst, uint32_t ignore, RowProgress progress) {
    if (!Usable(src, dst)) return;
    const uint8_t ignored[3] = {static_cast<uint8_t>(ignore >> 16), static_cast<uint8_t>(ignore >> 8),
                                static_cast<uint8_t>(ignore)};
    const BlockSpans columnBlocks = BlockSpansOf(dst.width, src.width);
    const BlockSpans rowBlocks = BlockSpansOf(dst.height, src.height);
    const std::vector<BlockSpan>& columns = columnBlocks.spans;
    const std::vector<BlockSpan>& rows = rowBlocks.spans;
    const int32_t side = columnBlocks.side;
    const int64_t area = int64_t{side} * rowBlocks.side;

    if (area <= kReciprocalCounts) {
        const ReciprocalShrink shrink(area, ignored);
        // The leading columns whose blocks are whole, for the loops that know the width.
        int32_t whole = 0;
        while (whole < dst.width && columns[whole].end - columns[whole].first == side) ++whole;
        effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
            std::vector<const uint8_t*> blockRows;
            for (int32_t y = first; y < end; ++y) {
                blockRows.clear();
                for (int32_t sy = rows[y].first; sy < rows[y].end; ++sy) blockRows.push_back(src.Row(sy));
                const int32_t height = static_cast<int32_t>(blockRows.size());
                uint8_t* out = dst.Row(y);
                switch (whole > 0 ? side : 0) {
                case 1: shrink.Row<1>(blockRows.data(), height, columns.data(), whole, out); break;
                case 2: shrink.Row<2>(blockRows.data(), height, columns.data(), whole, out); break;
                case 3: shrink.Row<3>(blockRows.data(), height, columns.data(), whole, out); break;
                case 4: shrink.Row<4>(blockRows.data(), height, columns.data(), whole, out); break;
                default: shrink.Row<0>(blockRows.data(), height, columns.data(), whole, out); break;
                }
                shrink.Row<0>(blockRows.data(), height, columns.data() + whole, dst.width - whole, out + 3 * whole);
            }
        });
        return;
    }

    // Larger blocks: 64-bit sums and a division, whose cost the block's own dwarfs.
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const BlockSpan block = rows[y];
            uint8_t* out = dst.Row(y);
            for (int32_t x = 0; x < dst.width; ++x, out += 3) {
                const BlockSpan c = columns[x];
                uint64_t sum[3] = {0, 0, 0}, count = 0;
                for (int32_t sy = block.first; sy < block.end; ++sy) {
                    const uint8_t* p = src.Row(sy) + 3 * static_cast<ptrdiff_t>(c.first);
                    for (int32_t sx = c.first; sx < c.end; ++sx, p += 3) {
                        if (p[0] == ignored[0] && p[1] == ignored[1] && p[2] == ignored[2]) continue;
                        sum[0] += p[0];
                        sum[1] += p[1];
                        sum[2] += p[2];
                        ++count;
                    }
                }
                for (int k = 0; k < 3; ++k)
                    out[k] = count ? static_cast<uint8_t>(sum[k] / count) : ignored[k];
            }
        }
    });
}

std::vector<FactorBox> FactorBoxes(int32_t target, int32_t source) {
    std::vector<FactorBox> boxes(static_cast<size_t>(std::max(target, 0)), FactorBox{0, 0});
    if (source <= 1) return boxes;
    const double s = static_cast<double>(target) / (source - 1);
    const auto side = static_cast<int32_t>(1.0 / s);
    for (int32_t t = 0; t < target; ++t) boxes[t] = {static_cast<int32_t>(t / s), side};
    return boxes;
}

NeighbourBlocks PlanNeighbourBlocks(const std::vector<int32_t>& left, const std::vector<int32_t>& right,
                                    int32_t wide) {
    const auto blocks = static_cast<size_t>(wide / 8);
    NeighbourBlocks n{std::vector<int32_t>(blocks, 0), std::vector<int32_t>(blocks, 0),
                      std::vector<std::array<uint8_t, 64>>(blocks)};
    for (size_t b = 0; b < blocks; ++b) {
        const int32_t first = left[8 * b], span = right[8 * b + 7] + 3 - first;
        if (span > 64) continue;
        n.base[b] = first;
        n.span[b] = span;
        for (int k = 0; k < 3; ++k)
            for (size_t j = 0; j < 8; ++j) {
                n.picks[b][16 * k + j] = static_cast<uint8_t>(left[8 * b + j] - first + k);
                n.picks[b][16 * k + 8 + j] = static_cast<uint8_t>(right[8 * b + j] - first + k);
            }
    }
    return n;
}

int AspectLockedSide(int typed, int from, int to) {
    if (from <= 0) return 0;
    const long long side = static_cast<long long>(typed) * to / from;
    return static_cast<int>(std::clamp<long long>(side, INT_MIN, INT_MAX));
}

}  // namespace geometry
