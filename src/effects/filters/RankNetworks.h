// The rank of a 3 x 3 or 5 x 5 window by compare-exchange networks on bytes, a whole
// output row at a time: cheaper than sliding histograms while the window is this
// small. The rank filter and the retouch medians take it at radius 1 and 2.
#pragma once

#include <cstddef>
#include <cstdint>

namespace filters::detail {

// The largest radius the networks serve.
inline constexpr int kNetworkRadius = 2;

// The pixels x0 .. x1 - 1 of one output row of w pixels (3 bytes each): byte k of
// `ranked` becomes, for byte 3 x0 + k of the row, entry `rank` of the ascending
// values of its channel over the window rows rows[0 .. 2r] (any order) and columns
// x - r .. x + r, a column outside the row read through the centre (x - d for x + d);
// the row must be at least 2r pixels wide, so that no column needs more. scratch
// holds NetworkScratch(r, x1 - x0) bytes.
using NetworkRow = void (*)(const uint8_t* const* rows, int32_t w, int32_t x0, int32_t x1, uint8_t* scratch,
                            uint8_t* ranked);

// The row routine for radius 1 or 2 and a rank inside its window, with the AVX-512
// instructions or without; both give the same bytes.
NetworkRow NetworkRowFor(int radius, int rank, bool avx512);
size_t NetworkScratch(int radius, int32_t pixels);

}  // namespace filters::detail
