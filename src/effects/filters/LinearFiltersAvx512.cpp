// The linear filters' row routines in AVX-512: sixteen 32-bit sums or eight doubles
// per register. Integer sums may be added in any order.
//
// The Gaussian's bytes are the truncated quotients of sums that the plain rule adds
// tap by tap with separate multiplies and adds, then divides. A block of outputs is
// first computed the quick way (fused multiply-adds, the reciprocal of the total);
// its quotients differ from the plain ones by less than (n + 2) 2^-44 for n taps,
// so wherever every quotient lies farther than (n + 4) 2^-40 from a whole number
// both truncate alike. A block with a quotient that close (uniform areas, mostly) is
// computed again the plain way, in the plain order.
#include "effects/filters/FilterPaths.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "effects/Intrinsics.h"
#include <immintrin.h>

#include <algorithm>

#define AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))

namespace filters::detail {

namespace {

// Sixteen bytes widened to 32-bit lanes, each holding the byte in its low half, so
// that a multiply-add of 16-bit pairs with (weight, 0) gives byte x weight.
AVX512_TARGET inline __m512i Widen(const uint8_t* p) {
    return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

AVX512_TARGET inline __m512i MaskedWiden(const uint8_t* p, __mmask16 m) {
    return _mm512_cvtepu8_epi32(_mm_maskz_loadu_epi8(m, p));
}

AVX512_TARGET inline __m512i Weight(int32_t w) { return _mm512_set1_epi32(w & 0xFFFF); }

AVX512_TARGET inline __m256i GaussBytes(__m512d sum, __m512d total) {
    __m512d v = _mm512_div_pd(sum, total);
    v = _mm512_min_pd(_mm512_max_pd(v, _mm512_setzero_pd()), _mm512_set1_pd(255.0));
    return _mm512_cvttpd_epi32(v);
}

AVX512_TARGET inline void Store8(uint8_t* out, __m256i v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm256_cvtepi32_epi8(v));
}

}  // namespace

AVX512_TARGET void WidenAvx512(const uint8_t* in, int32_t count, double* out) {
    int32_t k = 0;
    for (; k + 8 <= count; k += 8)
        _mm512_storeu_pd(out + k, _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + k)))));
    for (; k < count; ++k) out[k] = in[k];
}

AVX512_TARGET void SumsAvx512(const uint8_t* const* rows, const Tap* taps, int32_t tapCount, int32_t k0, int32_t k1,
                              int32_t* acc) {
    const int32_t count = k1 - k0;
    int32_t k = 0;
    for (; k + 64 <= count; k += 64) {
        __m512i a0 = _mm512_setzero_si512(), a1 = a0, a2 = a0, a3 = a0;
        for (int32_t t = 0; t < tapCount; ++t) {
            const uint8_t* p = rows[taps[t].row] + k0 + taps[t].offset + k;
            const __m512i w = Weight(taps[t].weight);
            a0 = _mm512_add_epi32(a0, _mm512_madd_epi16(Widen(p), w));
            a1 = _mm512_add_epi32(a1, _mm512_madd_epi16(Widen(p + 16), w));
            a2 = _mm512_add_epi32(a2, _mm512_madd_epi16(Widen(p + 32), w));
            a3 = _mm512_add_epi32(a3, _mm512_madd_epi16(Widen(p + 48), w));
        }
        _mm512_storeu_si512(acc + k, a0);
        _mm512_storeu_si512(acc + k + 16, a1);
        _mm512_storeu_si512(acc + k + 32, a2);
        _mm512_storeu_si512(acc + k + 48, a3);
    }
    for (; k < count; k += 16) {
        const int32_t n = std::min(16, count - k);
        const __mmask16 m = static_cast<__mmask16>((1u << n) - 1);
        __m512i a = _mm512_setzero_si512();
        for (int32_t t = 0; t < tapCount; ++t) {
            const uint8_t* p = rows[taps[t].row] + k0 + taps[t].offset + k;
            a = _mm512_add_epi32(a, _mm512_madd_epi16(MaskedWiden(p, m), Weight(taps[t].weight)));
        }
        _mm512_mask_storeu_epi32(acc + k, m, a);
    }
}

AVX512_TARGET void FinishAvx512(const int32_t* acc, int32_t count, int32_t divisor, bool inverted, uint8_t* out) {
    // With the sum held to 0 .. 256 |d| - 1 (which the clamp to 0..255 allows) the
    // quotient is below 256 and the divisor below 2^16, so a single-precision
    // division truncates to exactly the integer quotient: a fraction is at least
    // 1 / |d|, more than the division's rounding error.
    const bool negative = divisor < 0;
    const int32_t d = negative ? -divisor : divisor;
    const __m512i high = _mm512_set1_epi32(256 * d - 1);
    const __m512 df = _mm512_set1_ps(static_cast<float>(d));
    const __m512i white = _mm512_set1_epi32(255);
    for (int32_t k = 0; k < count; k += 16) {
        const int32_t n = std::min(16, count - k);
        const __mmask16 m = static_cast<__mmask16>((1u << n) - 1);
        __m512i s = _mm512_maskz_loadu_epi32(m, acc + k);
        if (negative) s = _mm512_sub_epi32(_mm512_setzero_si512(), s);
        s = _mm512_min_epi32(_mm512_max_epi32(s, _mm512_setzero_si512()), high);
        __m512i q = _mm512_cvttps_epi32(_mm512_div_ps(_mm512_cvtepi32_ps(s), df));
        if (inverted) q = _mm512_sub_epi32(white, q);
        _mm_mask_storeu_epi8(out + k, m, _mm512_cvtepi32_epi8(q));
    }
}

namespace {

// Lanes whose quotient lies within delta of a whole number other than 0 (a quotient
// of exactly 0 has only zero terms, which both ways add exactly).
AVX512_TARGET inline __mmask8 NearWhole(__m512d q, __m512d delta) {
    const __m512d nearest = _mm512_roundscale_pd(q, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __mmask8 near = _mm512_cmp_pd_mask(_mm512_abs_pd(_mm512_sub_pd(q, nearest)), delta, _CMP_LE_OQ);
    return near & _mm512_cmp_pd_mask(q, _mm512_setzero_pd(), _CMP_NEQ_OQ);
}

AVX512_TARGET inline __m256i Bytes(__m512d v) {
    v = _mm512_min_pd(_mm512_max_pd(v, _mm512_setzero_pd()), _mm512_set1_pd(255.0));
    return _mm512_cvttpd_epi32(v);
}

// V vectors of outputs over `taps` taps: tap t reads row(t) + 8j for vector j. Eight
// vectors keep both multiply-add units busy despite each sum's four-cycle chain.
template <int V, class Row>
AVX512_TARGET inline void GaussBlock(Row row, const double* w, int32_t taps, double total, uint8_t* out) {
    __m512d a[V];
    for (int j = 0; j < V; ++j) a[j] = _mm512_setzero_pd();
    for (int32_t t = 0; t < taps; ++t) {
        const __m512d wt = _mm512_set1_pd(w[t]);
        const double* p = row(t);
        for (int j = 0; j < V; ++j) a[j] = _mm512_fmadd_pd(wt, _mm512_loadu_pd(p + 8 * j), a[j]);
    }
    const __m512d inverse = _mm512_set1_pd(1.0 / total);
    const __m512d delta = _mm512_set1_pd((taps + 4) * 0x1p-40);
    __mmask8 near = 0;
    for (int j = 0; j < V; ++j) {
        a[j] = _mm512_mul_pd(a[j], inverse);
        near |= NearWhole(a[j], delta);
    }
    if (near == 0) {
        for (int j = 0; j < V; ++j) Store8(out + 8 * j, Bytes(a[j]));
        return;
    }
    for (int j = 0; j < V; ++j) a[j] = _mm512_setzero_pd();
    for (int32_t t = 0; t < taps; ++t) {
        const __m512d wt = _mm512_set1_pd(w[t]);
        const double* p = row(t);
        for (int j = 0; j < V; ++j) a[j] = _mm512_add_pd(a[j], _mm512_mul_pd(wt, _mm512_loadu_pd(p + 8 * j)));
    }
    const __m512d tot = _mm512_set1_pd(total);
    for (int j = 0; j < V; ++j) Store8(out + 8 * j, GaussBytes(a[j], tot));
}

// The last fewer than 32 outputs, the plain way.
template <class Row>
AVX512_TARGET inline void GaussTail(Row row, const double* w, int32_t taps, double total, int32_t count,
                                    uint8_t* out) {
    const __m512d tot = _mm512_set1_pd(total);
    for (int32_t k = 0; k < count; k += 8) {
        const int32_t n = std::min(8, count - k);
        const __mmask8 m = static_cast<__mmask8>((1u << n) - 1);
        __m512d a = _mm512_setzero_pd();
        for (int32_t t = 0; t < taps; ++t)
            a = _mm512_add_pd(a, _mm512_mul_pd(_mm512_set1_pd(w[t]), _mm512_maskz_loadu_pd(m, row(t) + k)));
        _mm_mask_storeu_epi8(out + k, m, _mm256_cvtepi32_epi8(GaussBytes(a, tot)));
    }
}

}  // namespace

AVX512_TARGET void GaussianRowAvx512(const double* in, const double* w, int32_t radius, double total, int32_t k0,
                                     int32_t k1, uint8_t* out) {
    const int32_t taps = 2 * radius + 1;
    int32_t k = k0;
    for (; k + 64 <= k1; k += 64) {
        const double* first = in + k - 3 * radius;
        GaussBlock<8>([first](int32_t t) { return first + 3 * t; }, w, taps, total, out + k);
    }
    for (; k + 32 <= k1; k += 32) {
        const double* first = in + k - 3 * radius;
        GaussBlock<4>([first](int32_t t) { return first + 3 * t; }, w, taps, total, out + k);
    }
    const double* first = in + k - 3 * radius;
    GaussTail([first](int32_t t) { return first + 3 * t; }, w, taps, total, k1 - k, out + k);
}

AVX512_TARGET void GaussianColumnAvx512(const double* const* rows, const double* w, int32_t taps, double total,
                                        int32_t count, uint8_t* out) {
    int32_t k = 0;
    for (; k + 64 <= count; k += 64)
        GaussBlock<8>([rows, k](int32_t t) { return rows[t] + k; }, w, taps, total, out + k);
    for (; k + 32 <= count; k += 32)
        GaussBlock<4>([rows, k](int32_t t) { return rows[t] + k; }, w, taps, total, out + k);
    GaussTail([rows, k](int32_t t) { return rows[t] + k; }, w, taps, total, count - k, out + k);
}

}  // namespace filters::detail

#else

// Without the instructions the plain routines run; these are never called.
namespace filters::detail {
void WidenAvx512(const uint8_t*, int32_t, double*) {}
void SumsAvx512(const uint8_t* const*, const Tap*, int32_t, int32_t, int32_t, int32_t*) {}
void FinishAvx512(const int32_t*, int32_t, int32_t, bool, uint8_t*) {}
void GaussianRowAvx512(const double*, const double*, int32_t, double, int32_t, int32_t, uint8_t*) {}
void GaussianColumnAvx512(const double* const*, const double*, int32_t, double, int32_t, uint8_t*) {}
}  // namespace filters::detail

#endif
