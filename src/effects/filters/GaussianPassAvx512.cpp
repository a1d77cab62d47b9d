// The Gaussian pass in AVX-512: sixteen outputs per register in single precision,
// the plain double rule where single precision cannot decide.
//
// The bound. Let q be the plain double result (sum of w(k) p(k), k ascending, over
// the total) and n the number of taps. The single-precision sum adds the weights
// divided by the total beforehand, each rounded to float (relative error 2^-24),
// with one fused multiply-add per tap (one rounding of at most 2^-24 of a partial
// sum, and every partial sum lies below 256 since the weights add up to 1). So it
// lies within (n + 1) 255 2^-24 of the exact mean; q lies within n 2^-50 of it. Where
// the single-precision value s is farther than delta = (n + 2) 255 2^-24 + 2^-15
// from every whole number (the last term covers the rounding of s -/+ delta itself),
// trunc(s - delta) = trunc(s + delta) = trunc(q). Sixteen outputs with a lane that
// fails the test are computed again the plain way, tap by tap in the plain order,
// eight doubles at a time.
//
// 2^-24 255 is 1.5e-5, so with 31 taps (sigma 5) a lane is redone when it lies
// within 5e-4 of a whole number: seldom on photographs, always on uniform areas,
// whose mean is a whole number.
#include "effects/filters/FilterPaths.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "effects/Intrinsics.h"
#include <immintrin.h>

#include <algorithm>

#define AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))

namespace filters::detail {

namespace {

AVX512_TARGET inline __m512 LoadFloats(const float* p, __mmask16 m) { return _mm512_maskz_loadu_ps(m, p); }

AVX512_TARGET inline __m512d WidenDoubles(const uint8_t* p, __mmask8 m) {
    return _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(_mm_maskz_loadu_epi8(m, p)));
}

// Eight outputs the plain way: the weighted sum tap by tap, each product rounded
// before it is added, over the total; clamped and truncated.
AVX512_TARGET inline __m256i PlainEight(const uint8_t* const* b, int32_t k, const double* w, int32_t n, double total,
                                        __mmask8 m) {
    __m512d a = _mm512_setzero_pd();
    for (int32_t t = 0; t < n; ++t)
        a = _mm512_add_pd(a, _mm512_mul_pd(_mm512_set1_pd(w[t]), WidenDoubles(b[t] + k, m)));
    __m512d v = _mm512_div_pd(a, _mm512_set1_pd(total));
    v = _mm512_min_pd(_mm512_max_pd(v, _mm512_setzero_pd()), _mm512_set1_pd(255.0));
    return _mm512_cvttpd_epi32(v);
}

// The bytes of sixteen truncated lanes from s, or the plain rule where s cannot tell.
AVX512_TARGET inline void Finish(__m512 s, __m512 delta, const uint8_t* const* b, int32_t k, const double* w,
                                 int32_t n, double total, __mmask16 m, uint8_t* out) {
    const __m512i below = _mm512_cvttps_epi32(_mm512_sub_ps(s, delta));
    const __m512i above = _mm512_cvttps_epi32(_mm512_add_ps(s, delta));
    if ((_mm512_cmpneq_epi32_mask(below, above) & m) == 0) {
        _mm_mask_storeu_epi8(out + k, m, _mm512_cvtepi32_epi8(below));
        return;
    }
    const __m512i plain = _mm512_inserti64x4(
        _mm512_castsi256_si512(PlainEight(b, k, w, n, total, static_cast<__mmask8>(m))),
        PlainEight(b, k + 8, w, n, total, static_cast<__mmask8>(m >> 8)), 1);
    _mm_mask_storeu_epi8(out + k, m, _mm512_cvtepi32_epi8(plain));
}

// V registers of sixteen outputs from k on: V independent sums keep both multiply-add
// units busy despite each sum's four-cycle chain.
template <int V>
AVX512_TARGET inline void Block(const float* const* f, const uint8_t* const* b, const float* wn, const double* w,
                                int32_t n, double total, __m512 delta, int32_t k, uint8_t* out) {
    __m512 s[V];
#pragma GCC unroll 8
    for (int j = 0; j < V; ++j) s[j] = _mm512_setzero_ps();
    for (int32_t t = 0; t < n; ++t) {
        const __m512 wt = _mm512_set1_ps(wn[t]);
        const float* p = f[t] + k;
#pragma GCC unroll 8
        for (int j = 0; j < V; ++j) s[j] = _mm512_fmadd_ps(wt, _mm512_loadu_ps(p + 16 * j), s[j]);
    }
#pragma GCC unroll 8
    for (int j = 0; j < V; ++j) Finish(s[j], delta, b, k + 16 * j, w, n, total, 0xFFFF, out);
}

}  // namespace

AVX512_TARGET void WidenFloatAvx512(const uint8_t* in, int32_t count, float* out) {
    int32_t k = 0;
    for (; k + 16 <= count; k += 16)
        _mm512_storeu_ps(out + k, _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k)))));
    if (k < count) {
        const __mmask16 m = static_cast<__mmask16>((1u << (count - k)) - 1);
        _mm512_mask_storeu_ps(out + k, m, _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(_mm_maskz_loadu_epi8(m, in + k))));
    }
}

AVX512_TARGET void GaussianStretchAvx512(const float* const* f, const uint8_t* const* b, const float* wn,
                                         const double* w, int32_t n, double total, int32_t count, uint8_t* out) {
    const __m512 delta = _mm512_set1_ps(float((n + 2) * 255 * 0x1p-24 + 0x1p-15));
    int32_t k = 0;
    // Long stretches (the row pass) take eight registers; the column pass's short
    // strips run faster on four.
    if (count >= 1024)
        for (; k + 128 <= count; k += 128) Block<8>(f, b, wn, w, n, total, delta, k, out);
    for (; k + 64 <= count; k += 64) Block<4>(f, b, wn, w, n, total, delta, k, out);
    if (k == count) return;
    // The last outputs in four registers, masked.
    __mmask16 m[4];
    for (int j = 0; j < 4; ++j)
        m[j] = static_cast<__mmask16>((1u << std::clamp(count - k - 16 * j, 0, 16)) - 1);
    __m512 s[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) s[j] = _mm512_setzero_ps();
    for (int32_t t = 0; t < n; ++t) {
        const __m512 wt = _mm512_set1_ps(wn[t]);
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) s[j] = _mm512_fmadd_ps(wt, LoadFloats(f[t] + k + 16 * j, m[j]), s[j]);
    }
    for (int j = 0; j < 4; ++j)
        if (m[j]) Finish(s[j], delta, b, k + 16 * j, w, n, total, m[j], out);
}

}  // namespace filters::detail

#else

// Without the instructions the plain loops run; these are never called.
namespace filters::detail {
void WidenFloatAvx512(const uint8_t*, int32_t, float*) {}
void GaussianStretchAvx512(const float* const*, const uint8_t* const*, const float*, const double*, int32_t, double,
                           int32_t, uint8_t*) {}
}  // namespace filters::detail

#endif
