// The hue, saturation and brightness shift eight pixels at a time in AVX-512, without
// the angle's round trip through atan2, sine and cosine.
//
// The exact rule turns the colour differences (Cr, Cb) into an angle theta =
// atan2(Cr, Cb) in degrees, adds the hue, keeps the angle in 0..360 and takes its sine
// and cosine. With the rule's pi the degrees go back to the same radians (180 / pi,
// then pi / 180), the hue adds delta = hue pi / 180 and a turn of 360 degrees adds
// 2 pi. So here sin theta = Cr / C and cos theta = Cb / C, with C = sqrt(Cb^2 + Cr^2),
// are turned by delta: sin phi = sin theta cos delta + cos theta sin delta, and
// cos phi likewise. 1 / C comes from the reciprocal square root estimate refined by
// Newton steps, as exact as the division to a few units of 2^-52.
//
// The bound. Every quantity here and in the rule is within a few units of 2^-52 of its
// exact value relative to its size; the angles reach |phi| < 600 (hue up to 32767
// degrees), so the rule's phi carries an absolute error below 1e-12 and its sine and
// cosine as much; the rule's pi differs from the true pi by 3.2e-15, which moves a
// turn by 7e-15. Multiplied by the chroma (at most 255) and added to the luma (at most
// 255), each channel lies within 1e-9 of the rule's value. Where a channel lies
// farther than 1e-6 from every whole number, both truncate alike, and the clamps
// (whole numbers too) agree. Lanes closer than that, and lanes with no chroma
// direction to speak of (Cr and Cb zero, or only rounding: the greys), are computed
// again by the caller's exact rule.
#include "effects/colour/HsbPaths.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "effects/Intrinsics.h"

#define HSB_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi")))

namespace colour::detail {

namespace {

constexpr double kNear = 1e-6;
// Below this squared chroma the direction is left to the exact rule.
constexpr double kLeastSquaredChroma = 1e-12;

// Lanes of v lying within kNear of a whole number in -0.5 .. 255.5.
HSB_TARGET inline __mmask8 NearWhole(__m512d v) {
    const __m512d nearest = _mm512_roundscale_pd(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m512d off = _mm512_abs_pd(_mm512_sub_pd(v, nearest));
    const __mmask8 inRange = _mm512_cmp_pd_mask(v, _mm512_set1_pd(-0.5), _CMP_GT_OQ) &
                             _mm512_cmp_pd_mask(v, _mm512_set1_pd(255.5), _CMP_LT_OQ);
    return inRange & _mm512_cmp_pd_mask(off, _mm512_set1_pd(kNear), _CMP_LT_OQ);
}

// Clamped to 0 .. 255 and truncated, as eight bytes.
HSB_TARGET inline __m128i Bytes(__m512d v) {
    v = _mm512_min_pd(_mm512_max_pd(v, _mm512_setzero_pd()), _mm512_set1_pd(255.0));
    return _mm512_cvtepi64_epi8(_mm512_cvttpd_epi64(v));
}

HSB_TARGET inline __m512d Clamp(__m512d v) {
    return _mm512_min_pd(_mm512_max_pd(v, _mm512_setzero_pd()), _mm512_set1_pd(255.0));
}

}  // namespace

bool HasHsbAvx512() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has;
}

HSB_TARGET void HsbRowAvx512(const uint8_t* s, uint8_t* d, int32_t w, const HsbVectorShift& shift,
                             ExactPixel exact, const void* context) {
    // Bytes b0 g0 r0 b1 ... of eight pixels to b0..b7 g0..g7 r0..r7, and back.
    alignas(32) uint8_t split[32], join[32];
    for (int i = 0; i < 8; ++i) {
        split[i] = uint8_t(3 * i);
        split[8 + i] = uint8_t(3 * i + 1);
        split[16 + i] = uint8_t(3 * i + 2);
        join[3 * i] = uint8_t(i);
        join[3 * i + 1] = uint8_t(8 + i);
        join[3 * i + 2] = uint8_t(16 + i);
    }
    for (int i = 24; i < 32; ++i) split[i] = join[i] = 0;
    const __m256i toPlanes = _mm256_load_si256(reinterpret_cast<const __m256i*>(split));
    const __m256i toPixels = _mm256_load_si256(reinterpret_cast<const __m256i*>(join));

    const __m512d kR = _mm512_set1_pd(0.3), kG = _mm512_set1_pd(0.59), kB = _mm512_set1_pd(0.11);
    const __m512d kCrR = _mm512_set1_pd(0.7), kCbB = _mm512_set1_pd(0.89);
    const __m512d bri = _mm512_set1_pd(shift.brightness), sat = _mm512_set1_pd(shift.saturation);
    const __m512d sinD = _mm512_set1_pd(shift.sinDelta), cosD = _mm512_set1_pd(shift.cosDelta);
    const __m512d greenFactor = _mm512_set1_pd(1.6949152542372883), minusThree = _mm512_set1_pd(-0.3);
    const __m512d least = _mm512_set1_pd(kLeastSquaredChroma);

    for (int32_t x0 = 0; x0 < w; x0 += 8) {
        const int32_t n = w - x0 < 8 ? w - x0 : 8;
        const __mmask32 byteMask = n == 8 ? 0xFFFFFFu : (1u << (3 * n)) - 1u;
        const __m256i pixels = _mm256_maskz_loadu_epi8(byteMask, s + 3 * x0);
        const __m256i planes = _mm256_permutexvar_epi8(toPlanes, pixels);
        const __m128i low = _mm256_castsi256_si128(planes);
        const __m512d b = _mm512_cvtepi64_pd(_mm512_cvtepu8_epi64(low));
        const __m512d g = _mm512_cvtepi64_pd(_mm512_cvtepu8_epi64(_mm_srli_si128(low, 8)));
        const __m512d r = _mm512_cvtepi64_pd(_mm512_cvtepu8_epi64(_mm256_extracti128_si256(planes, 1)));

        const __m512d rg = _mm512_add_pd(_mm512_mul_pd(kR, r), _mm512_mul_pd(kG, g));
        const __m512d luma = Clamp(_mm512_add_pd(_mm512_add_pd(rg, _mm512_mul_pd(kB, b)), bri));
        const __m512d cr = _mm512_sub_pd(_mm512_sub_pd(_mm512_mul_pd(kCrR, r), _mm512_mul_pd(kG, g)),
                                         _mm512_mul_pd(kB, b));
        const __m512d cb = _mm512_sub_pd(_mm512_mul_pd(kCbB, b), rg);
        const __m512d squared = _mm512_add_pd(_mm512_mul_pd(cb, cb), _mm512_mul_pd(cr, cr));
        const __mmask8 directed = _mm512_cmp_pd_mask(squared, least, _CMP_GT_OQ);
        // 1 / C from the 14-bit estimate and two Newton steps (28, then 52 bits), C as
        // C^2 / C: a few units of 2^-52, without the slow square root and division.
        const __m512d x = _mm512_mask_blend_pd(directed, _mm512_set1_pd(1.0), squared);
        __m512d inverse = _mm512_rsqrt14_pd(x);
        for (int step = 0; step < 2; ++step) {
            const __m512d half = _mm512_mul_pd(_mm512_mul_pd(_mm512_set1_pd(0.5), x), _mm512_mul_pd(inverse, inverse));
            inverse = _mm512_mul_pd(inverse, _mm512_sub_pd(_mm512_set1_pd(1.5), half));
        }
        const __m512d chroma = _mm512_mul_pd(squared, inverse);
        const __m512d shifted = Clamp(_mm512_add_pd(chroma, sat));
        const __m512d sinT = _mm512_mul_pd(cr, inverse), cosT = _mm512_mul_pd(cb, inverse);
        const __m512d sinP = _mm512_add_pd(_mm512_mul_pd(sinT, cosD), _mm512_mul_pd(cosT, sinD));
        const __m512d cosP = _mm512_sub_pd(_mm512_mul_pd(cosT, cosD), _mm512_mul_pd(sinT, sinD));

        const __m512d red = _mm512_add_pd(luma, _mm512_mul_pd(shifted, sinP));
        const __m512d blue = _mm512_add_pd(luma, _mm512_mul_pd(shifted, cosP));
        const __m512d greenTurn = _mm512_sub_pd(_mm512_mul_pd(minusThree, sinP), _mm512_mul_pd(kB, cosP));
        const __m512d green = _mm512_add_pd(luma, _mm512_mul_pd(_mm512_mul_pd(shifted, greenTurn), greenFactor));

        const __mmask8 lanes = n == 8 ? 0xFF : __mmask8((1u << n) - 1u);
        const __mmask8 unsure = (__mmask8(~directed) | NearWhole(red) | NearWhole(green) | NearWhole(blue)) & lanes;

        const __m256i planesOut = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_unpacklo_epi64(Bytes(blue), Bytes(green))), Bytes(red), 1);
        // The source may be the destination: the unsure pixels' bytes are kept first.
        alignas(32) uint8_t original[32];
        if (unsure) _mm256_store_si256(reinterpret_cast<__m256i*>(original), pixels);
        _mm256_mask_storeu_epi8(d + 3 * x0, byteMask, _mm256_permutexvar_epi8(toPixels, planesOut));
        for (unsigned m = unsure; m; m &= m - 1) {
            const int lane = __builtin_ctz(m);
            exact(context, original + 3 * lane, d + 3 * (x0 + lane));
        }
    }
}

// Three nibbles, one in the low half of each of a lane's three low bytes, side by side.
HSB_TARGET inline __m512i PackNibbles(__m512i y) {
    const __m512i low = _mm512_and_si512(y, _mm512_set1_epi32(0xF));
    const __m512i mid = _mm512_and_si512(_mm512_srli_epi32(y, 4), _mm512_set1_epi32(0xF0));
    const __m512i top = _mm512_and_si512(_mm512_srli_epi32(y, 8), _mm512_set1_epi32(0xF00));
    return _mm512_or_si512(_mm512_or_si512(low, mid), top);
}

// NearKey of sixteen keys.
HSB_TARGET inline __m512i NearKeys(__m512i keys) {
    const __m512i nibbles = _mm512_set1_epi32(0x0F0F0F);
    const __m512i high = PackNibbles(_mm512_and_si512(_mm512_srli_epi32(keys, 4), nibbles));
    return _mm512_or_si512(_mm512_slli_epi32(high, 12), PackNibbles(_mm512_and_si512(keys, nibbles)));
}

HSB_TARGET void BrightnessRowAvx512(const uint8_t* s, uint8_t* d, int32_t w, const uint8_t* marks, int brightness,
                                    ExactPixel pixel, const void* context) {
    // Sixteen pixels are 48 bytes: byte 3p + c is channel c of pixel p. keyAt puts a
    // pixel's three bytes into the low three of its 32-bit lane (the fourth is
    // zeroed), markAt brings lane p's mark back to bytes 3p .. 3p + 2, and channelBit
    // picks channel c's bit out of it.
    alignas(64) uint8_t keyAt[64], markAt[64], channelBit[64];
    for (int i = 0; i < 64; ++i) {
        keyAt[i] = uint8_t(i % 4 < 3 ? 3 * (i / 4) + i % 4 : 0);
        markAt[i] = uint8_t(i < 48 ? 4 * (i / 3) : 0);
        channelBit[i] = uint8_t(i < 48 ? 1u << (i % 3) : 0);
    }
    const __m512i toKeys = _mm512_load_si512(keyAt), toMarks = _mm512_load_si512(markAt);
    const __m512i bits = _mm512_load_si512(channelBit);
    constexpr __mmask64 kKeyBytes = 0x7777777777777777ull, kPixelBytes = 0xFFFFFFFFFFFFull;
    // Byte + brightness - less, clamped, as a saturating add or subtract.
    const bool raise = brightness > 0;
    const int step = raise ? std::min(brightness, 256) : -std::max(brightness, -256);
    const __m512i whole = _mm512_set1_epi8(char(std::min(step, 255)));
    const __m512i less = _mm512_set1_epi8(char(std::min(raise ? step - 1 : step + 1, 255)));
    const __m512i ofForm = _mm512_set1_epi32(0x8), one = _mm512_set1_epi32(1);

    const int32_t blocks = w / 16;
    for (int32_t i = 0; i < blocks; ++i, s += 48, d += 48) {
        const __m512i pixels = _mm512_maskz_loadu_epi8(kPixelBytes, s);
        const __m512i keys = _mm512_maskz_permutexvar_epi8(kKeyBytes, toKeys, pixels);
        // The word at a colour's byte, moved down by four bits for the high nibble.
        const __m512i near = NearKeys(keys);
        const __m512i words = _mm512_i32gather_epi32(_mm512_srli_epi32(near, 1), marks, 1);
        const __m512i found = _mm512_srlv_epi32(words, _mm512_slli_epi32(_mm512_and_si512(near, one), 2));
        const __mmask16 unsure = __mmask16(~_mm512_test_epi32_mask(found, ofForm));
        const __mmask64 lower = _mm512_test_epi8_mask(_mm512_permutexvar_epi8(toMarks, found), bits);
        const __m512i amount = _mm512_mask_blend_epi8(lower, whole, less);
        const __m512i out = raise ? _mm512_adds_epu8(pixels, amount) : _mm512_subs_epu8(pixels, amount);
        // The source may be the destination: the unsure pixels' bytes are kept first.
        alignas(64) uint8_t original[64];
        if (unsure) _mm512_store_si512(original, pixels);
        _mm512_mask_storeu_epi8(d, kPixelBytes, out);
        for (unsigned m = unsure; m; m &= m - 1) {
            const int lane = __builtin_ctz(m);
            pixel(context, original + 3 * lane, d + 3 * lane);
        }
    }
    for (int32_t x = blocks * 16; x < w; ++x, s += 3, d += 3) pixel(context, s, d);
}

}  // namespace colour::detail

#else

namespace colour::detail {
bool HasHsbAvx512() { return false; }
void HsbRowAvx512(const uint8_t*, uint8_t*, int32_t, const HsbVectorShift&, ExactPixel, const void*) {}
void BrightnessRowAvx512(const uint8_t*, uint8_t*, int32_t, const uint8_t*, int, ExactPixel, const void*) {}
}  // namespace colour::detail

#endif
