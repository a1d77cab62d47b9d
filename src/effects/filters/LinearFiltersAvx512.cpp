// The linear filters' row routines in AVX-512: sixteen 32-bit sums per register.
// Integer sums may be added in any order.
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

}  // namespace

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

}  // namespace filters::detail

#else

// Without the instructions the plain routines run; these are never called.
namespace filters::detail {
void SumsAvx512(const uint8_t* const*, const Tap*, int32_t, int32_t, int32_t, int32_t*) {}
void FinishAvx512(const int32_t*, int32_t, int32_t, bool, uint8_t*) {}
}  // namespace filters::detail

#endif
