// The 64-byte permutes of AVX-512 VBMI, where the processor has them: a byte table
// lookup or a gather of interleaved channels in a few instructions. Code that uses
// them is compiled for that target alone and chosen at run time by HasVbmi; every
// such path has a plain twin giving the same bytes.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#include <cstdint>

#define SORVANE_VBMI 1
#define VBMI_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace effect {

inline bool HasVbmi() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has;
}

// 64 lookups at once in a table of 256 bytes: two 128-entry byte permutes, chosen by
// each index's top bit.
struct VectorTable {
    __m512i q0, q1, q2, q3;
};

VBMI_TARGET inline VectorTable LoadTable(const uint8_t* t) {
    return {_mm512_loadu_si512(t), _mm512_loadu_si512(t + 64), _mm512_loadu_si512(t + 128),
            _mm512_loadu_si512(t + 192)};
}

VBMI_TARGET inline __m512i Lookup(const VectorTable& t, __m512i x) {
    const __m512i low = _mm512_permutex2var_epi8(t.q0, x, t.q1);
    const __m512i high = _mm512_permutex2var_epi8(t.q2, x, t.q3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high);
}

}  // namespace effect
#endif
