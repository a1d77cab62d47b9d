// The built-in kernels of the blur, sharpen, flowing-blur and focus filters.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "effects/filters/LinearFilters.h"

namespace filters {

namespace {

// A size x size grid of zeros; callers fill the cells and set the divisor.
Kernel Square(int size) {
    Kernel k;
    k.size = size;
    k.cells.assign(static_cast<size_t>(size) * size, 0);
    return k;
}

int SumOf(const Kernel& k) { return std::accumulate(k.cells.begin(), k.cells.end(), 0); }

}  // namespace

// Strength 1 gives a 3 x 3 cone: centre 8, edges round(8 - 1) = 7, corners round(8 - 1.414) = 7,
// divisor 64. At strength 5 the farthest corner is round(8 - 7.07) = 1, so no cell goes negative.
Kernel ConeKernel(int strength) {
    const int s = std::clamp(strength, 1, 5);
    Kernel k = Square(2 * s + 1);
    for (int i = 0; i < k.size; ++i)
        for (int j = 0; j < k.size; ++j) {
            const double d = std::sqrt(double((i - s) * (i - s) + (j - s) * (j - s)));
            k.cells[i * k.size + j] = static_cast<int16_t>(std::lround(8.0 - d));
        }
    k.divisor = SumOf(k);
    return k;
}

// The centre is 14 - s and the eight others -1, so the cells sum to 6 - s, the divisor: strength 1
// gives centre 13 over 5, strength 5 centre 9 over 1.
Kernel SharpenKernel(int strength) {
    const int s = std::clamp(strength, 1, 5);
    Kernel k = Square(3);
    for (int16_t& c : k.cells) c = -1;
    k.cells[4] = static_cast<int16_t>(14 - s);
    k.divisor = 6 - s;
    return k;
}

Kernel FlowKernel(int angle) {
    // (row, column) of the weights 3 4 5 6 7 8 7 6 5 4 3, in array order (row 0 is the
    // row five below the centre on screen).
    static constexpr int kCells[8][11][2] = {
        {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 9}, {5, 10}},
        {{3, 0}, {3, 1}, {4, 2}, {4, 3}, {5, 4}, {5, 5}, {5, 6}, {6, 7}, {6, 8}, {7, 9}, {7, 10}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}},
        {{0, 3}, {1, 3}, {2, 4}, {3, 4}, {4, 5}, {5, 5}, {6, 5}, {7, 6}, {8, 6}, {9, 7}, {10, 7}},
        {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}},
        {{0, 7}, {1, 7}, {2, 6}, {3, 6}, {4, 5}, {5, 5}, {6, 5}, {7, 4}, {8, 4}, {9, 3}, {10, 3}},
        {{0, 10}, {1, 9}, {2, 8}, {3, 7}, {4, 6}, {5, 5}, {6, 4}, {7, 3}, {8, 2}, {9, 1}, {10, 0}},
        {{7, 0}, {7, 1}, {6, 2}, {6, 3}, {5, 4}, {5, 5}, {5, 6}, {4, 7}, {4, 8}, {3, 9}, {3, 10}},
    };
    static constexpr int16_t kWeights[11] = {3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3};
    const int a = std::clamp(angle, 1, 9);
    const auto& cells = kCells[a == 9 ? 0 : a - 1];
    Kernel k = Square(11);
    // Every line passes through (5, 5), which gets the peak 8; the eleven weights sum to 58, the
    // divisor.
    for (int n = 0; n < 11; ++n) k.cells[cells[n][0] * 11 + cells[n][1]] = kWeights[n];
    k.divisor = 58;
    return k;
}

Kernel FocusKernel(int effect) {
    // Rows 0 .. r of each kernel; the rows above repeat them in reverse.
    static const std::vector<std::vector<int16_t>> kRows[5] = {
        {{10, 14, 10}, {14, 20, 14}},
        {{0, 5, 10, 5, 0}, {5, 14, 20, 14, 5}, {10, 20, 40, 20, 10}},
        {{0, 2, 5, 7, 5, 2, 0}, {2, 7, 10, 15, 10, 7, 2}, {5, 10, 19, 25, 19, 10, 5}, {7, 15, 25, 45, 25, 15, 7}},
        {{0, 1, 3, 5, 7, 5, 3, 1, 0},
         {1, 5, 7, 10, 12, 10, 7, 5, 1},
         {3, 7, 12, 15, 20, 15, 12, 7, 3},
         {5, 10, 15, 24, 30, 24, 15, 10, 5},
         {7, 12, 20, 30, 50, 30, 20, 12, 7}},
        {{0, 1, 2, 4, 6, 7, 6, 4, 2, 1, 0},
         {1, 5, 6, 8, 10, 12, 10, 8, 6, 5, 1},
         {2, 6, 10, 12, 15, 17, 15, 12, 10, 6, 2},
         {4, 8, 12, 17, 20, 25, 20, 17, 12, 8, 4},
         {6, 10, 15, 20, 29, 35, 29, 20, 15, 10, 6},
         {7, 12, 17, 25, 35, 55, 35, 25, 17, 12, 7}},
    };
    static constexpr int kDivisors[5] = {116, 256, 473, 818, 1355};
    const int e = std::clamp(effect, 1, 5);
    const auto& rows = kRows[e - 1];
    // r is the radius: effect 1 has 2 stored rows, so r = 1 and the kernel is 3 x 3.
    const int r = static_cast<int>(rows.size()) - 1;
    Kernel k = Square(2 * r + 1);
    for (int i = 0; i < k.size; ++i) {
        // Rows past r mirror back: with r = 1, row 2 copies row 0, giving 34 + 48 + 34 = 116, the
        // first divisor.
        const auto& row = rows[i <= r ? i : 2 * r - i];
        std::copy(row.begin(), row.end(), k.cells.begin() + i * k.size);
    }
    k.divisor = kDivisors[e - 1];
    return k;
}

Kernel IdentityKernel(int size) {
    // OR with 1 makes the size odd, 4 becoming 5, and the max keeps it at least 1 when the size is
    // zero or negative.
    const int n = std::max(1, size | 1);
    Kernel k = Square(n);
    k.cells[(n / 2) * n + n / 2] = 1;
    return k;
}

}  // namespace filters
