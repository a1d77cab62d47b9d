// The 64-byte permutes of AVX-512 VBMI, where the processor has them: a byte table
// lookup or a gather of interleaved channels in a few instructions. Code that uses
// them is compiled for that target alone and chosen at run time by HasVbmi; every
// such path has a plain twin giving the same bytes.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#define SORVANE_VBMI 1
#define VBMI_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace effect {

inline bool HasVbmi() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has;
}

}  // namespace effect
#endif
