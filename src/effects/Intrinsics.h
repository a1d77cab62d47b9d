// The x86 vector intrinsics, for the code paths compiled for AVX-512 through a target
// attribute and chosen at run time.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// GCC 12 reports the "undefined" source operands inside its own AVX-512 intrinsics as
// uninitialised when they are used from a function with a target attribute.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>
#endif
