// What the plain and the vector code of the linear filters share: the kernel as a
// list of taps, and the vector routines the plain ones hand rows to when the
// processor has them. Every vector routine gives exactly the bytes of its plain twin.
#pragma once

#include <cstdint>
#include <vector>

namespace filters::detail {

// One nonzero cell: the source row it reads (0 .. 2r, from y - r) and its offset in
// bytes from the output byte (3 x (column - r)).
struct Tap {
    int32_t row;
    int32_t offset;
    int32_t weight;
};

bool UseAvx512();

// acc[k - k0] = sum of weight x rows[row][k + offset] over the taps, for the bytes
// k0 .. k1 - 1 of a row; every read must lie inside the rows.
void SumsAvx512(const uint8_t* const* rows, const Tap* taps, int32_t tapCount, int32_t k0, int32_t k1, int32_t* acc);
// out[k] = clamp(acc[k] / divisor) (or 255 minus it), divisor truncated toward zero;
// |divisor| must lie in 1 .. 65535.
void FinishAvx512(const int32_t* acc, int32_t count, int32_t divisor, bool inverted, uint8_t* out);

// out[k] = in[k] as floats, k = 0 .. count - 1.
void WidenFloatAvx512(const uint8_t* in, int32_t count, float* out);

// A stretch of Gaussian pass outputs (GaussianPass.h): out[k] for k in 0 .. count - 1
// from n taps, tap t reading the floats f[t] + k and the bytes b[t] + k (the same
// values), weighed by wn[t] (its weight over the total, as a float); where single
// precision cannot decide a byte, the plain rule from the bytes with the weights
// w[0 .. n - 1] and their total.
void GaussianStretchAvx512(const float* const* f, const uint8_t* const* b, const float* wn, const double* w,
                           int32_t n, double total, int32_t count, uint8_t* out);

}  // namespace filters::detail
