// The shift shake's row loop and the fixed kernels. The shake's rows are independent
// (each reads only the base), so they run on the row-band runner; within a row the
// averaged span is one byte-wise loop the compiler turns into vector code.
#include "effects/filters/ShakeKernels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "effects/Parallel.h"

namespace filters {

namespace {

Kernel Blank(int size, int divisor) { return {std::vector<int16_t>(size_t(size) * size, 0), size, divisor}; }

void Set(Kernel& k, int row, int column, int16_t weight) { k.cells[size_t(row) * k.size + column] = weight; }

// floor((a + b) / 2) per byte without widening: the shared bits plus half the others.
inline uint8_t FloorMean(uint8_t a, uint8_t b) { return uint8_t((a & b) + ((a ^ b) >> 1)); }

// Whole blocks of a fixed count, so that the vectoriser's cheapest model (-O2)
// takes the inner loop; the tail is short.
void MeanBytes(const uint8_t* __restrict a, const uint8_t* __restrict b, uint8_t* __restrict out, size_t count) {
    constexpr size_t kBlock = 64;
    size_t k = 0;
    for (; k + kBlock <= count; k += kBlock)
        for (size_t i = 0; i < kBlock; ++i) out[k + i] = FloorMean(a[k + i], b[k + i]);
    for (; k < count; ++k) out[k] = FloorMean(a[k], b[k]);
}

}  // namespace

Kernel EchoKernel(int direction) {
    using Cell = std::pair<int, int>;
    static const std::vector<Cell> kCells[kEchoDirections] = {
        {{5, 0}, {5, 10}},
        {{0, 5}, {10, 5}},
        {{0, 0}, {10, 10}},
        {{0, 10}, {10, 0}},
        {{0, 0}, {0, 10}, {10, 0}, {10, 10}},
        {{0, 5}, {5, 0}, {5, 10}, {10, 5}},
    };
    if (direction < 0 || direction >= kEchoDirections) return {{}, 0, 1};
    const std::vector<Cell>& cells = kCells[direction];
    Kernel k = Blank(11, static_cast<int>(cells.size()));
    for (const auto& [row, column] : cells) Set(k, row, column, 1);
    return k;
}

Kernel DiscKernel() {
    Kernel k = Blank(9, 57);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
            if ((i - 4) * (i - 4) + (j - 4) * (j - 4) <= 17) Set(k, i, j, 1);
    return k;
}

Kernel RingKernel() {
    Kernel k = Blank(7, 1);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            if (i == 0 || i == 6 || j == 0 || j == 6) Set(k, i, j, -1);
    Set(k, 3, 3, 24);
    return k;
}

Kernel MeshKernel(int divisor) {
    Kernel k = Blank(11, divisor);
    for (int i = 0; i < 11; ++i) {
        Set(k, i, i, 1);
        Set(k, i, 10 - i, 1);
    }
    return k;
}

Kernel ColumnEdgeKernel() {
    Kernel k = Blank(11, 1);
    for (int i = 0; i < 11; ++i) {
        Set(k, i, 0, -1);
        Set(k, i, 10, 1);
    }
    return k;
}

Kernel CornerEdgeKernel() {
    Kernel k = Blank(7, 1);
    for (int i : {0, 6})
        for (int j : {0, 6}) Set(k, i, j, 1);
    Set(k, 3, 3, -4);
    return k;
}

Kernel RowsReversed(Kernel k) {
    const size_t n = size_t(std::max(k.size, 0));
    for (size_t i = 0; i < n / 2; ++i)
        std::swap_ranges(k.cells.begin() + i * n, k.cells.begin() + (i + 1) * n, k.cells.begin() + (n - 1 - i) * n);
    return k;
}

void ShakeByOffset(ConstImageView src, ImageView dst, int dx, int dy, RowProgress progress) {
    const int32_t height = std::min(src.height, dst.height);
    const int64_t width = std::min(src.width, dst.width);
    if (src.data == nullptr || dst.data == nullptr || width <= 0 || height <= 0) return;
    // The columns whose partner x - dx lies inside; the ones before and after are copies.
    const int64_t first = std::clamp<int64_t>(dx, 0, width);
    const int64_t end = std::clamp<int64_t>(width + int64_t(dx), first, width);
    const size_t lead = size_t(3 * first);
    const size_t span = size_t(3 * (end - first));
    const size_t trail = size_t(3 * (width - end));
    const ptrdiff_t shift = -3 * ptrdiff_t(dx);
    effect::ForEachRowBand(height, progress, [&](int32_t from, int32_t to) {
        for (int32_t y = from; y < to; ++y) {
            const int64_t partner = int64_t(y) + dy;
            if (partner < 0 || partner >= height) continue;
            const uint8_t* s = src.Row(y);
            uint8_t* d = dst.Row(y);
            std::memcpy(d, s, lead);
            if (span) MeanBytes(s + lead, src.Row(int32_t(partner)) + lead + shift, d + lead, span);
            std::memcpy(d + lead + span, s + lead + span, trail);
        }
    });
}

}  // namespace filters
