#include "effects/filters/SoftenKernels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "effects/Borders.h"
#include "effects/filters/LinearFilters.h"

namespace soften {

namespace {

uint8_t ClampTruncate(double v) {
    if (v <= 0.0) return 0;
    if (v >= 255.0) return 255;
    return static_cast<uint8_t>(v);
}

std::array<double, 3> ChannelMeans(ConstImageView v) {
    std::array<int64_t, 3> sums{0, 0, 0};
    for (int32_t y = 0; y < v.height; ++y) {
        const uint8_t* p = v.Row(y);
        for (int32_t x = 0; x < v.width; ++x)
            for (int c = 0; c < 3; ++c) sums[c] += p[3 * x + c];
    }
    const double n = double(v.width) * double(v.height);
    return {double(sums[0]) / n, double(sums[1]) / n, double(sums[2]) / n};
}

// Calls f(x, y, source pixel, medians) for every pixel: the window's values of each
// channel gathered through the centre and their middle element after sorting.
template <class F>
void ForEachMedian(ConstImageView src, int radius, RowProgress progress, F&& f) {
    const int side = 2 * radius + 1;
    const size_t count = size_t(side) * size_t(side);
    std::array<std::vector<uint8_t>, 3> window;
    for (auto& w : window) w.resize(count);
    const size_t middle = count / 2;
    for (int32_t y = 0; y < src.height; ++y) {
        progress(1);
        for (int32_t x = 0; x < src.width; ++x) {
            size_t n = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx, ++n) {
                    const border::Cell cell = border::ThroughCentre2D(x, y, dx, dy, src.width, src.height);
                    const uint8_t* q = src.Row(cell.y) + 3 * cell.x;
                    window[0][n] = q[0];
                    window[1][n] = q[1];
                    window[2][n] = q[2];
                }
            std::array<int, 3> medians{};
            for (int c = 0; c < 3; ++c) {
                // The middle element of the sorted window; nth_element places exactly it.
                std::nth_element(window[c].begin(), window[c].begin() + ptrdiff_t(middle), window[c].end());
                medians[c] = window[c][middle];
            }
            f(x, y, src.Row(y) + 3 * x, medians);
        }
    }
}

}  // namespace

void Detail(ConstImageView src, ImageView dst, int sigma, float amount, RowProgress progress) {
    if (src.IsEmpty() || dst.IsEmpty() || sigma <= 0) return;
    const std::array<double, 3> before = ChannelMeans(src);

    const ptrdiff_t stride = ptrdiff_t(src.width) * 3;
    std::vector<uint8_t> blurred(size_t(stride) * size_t(src.height));
    const ImageView blur{blurred.data(), src.width, src.height, stride, src.bottomUp};
    filters::BlurGaussian(src, blur, double(sigma), progress);

    const double a = amount;
    for (int32_t y = 0; y < src.height; ++y) {
        const uint8_t* p = src.Row(y);
        const uint8_t* b = blur.Row(y);
        uint8_t* out = dst.Row(y);
        for (int32_t i = 0; i < 3 * src.width; ++i) out[i] = ClampTruncate((1.0 + a) * p[i] - a * b[i]);
    }

    const std::array<double, 3> after = ChannelMeans(dst);
    const std::array<double, 3> rise{after[0] - before[0], after[1] - before[1], after[2] - before[2]};
    for (int32_t y = 0; y < dst.height; ++y) {
        uint8_t* out = dst.Row(y);
        for (int32_t x = 0; x < dst.width; ++x)
            for (int c = 0; c < 3; ++c) out[3 * x + c] = ClampTruncate(out[3 * x + c] - rise[c]);
    }
}

void MedianBlend(ConstImageView src, ImageView dst, int radius, int threshold, RowProgress progress) {
    if (src.IsEmpty() || dst.IsEmpty() || radius < 0 || threshold <= 0) return;
    const double t = threshold;
    ForEachMedian(src, radius, progress, [&](int32_t x, int32_t y, const uint8_t* p, const std::array<int, 3>& m) {
        uint8_t* out = dst.Row(y) + 3 * x;
        for (int c = 0; c < 3; ++c) {
            const double d = std::abs(int(p[c]) - m[c]);
            out[c] = ClampTruncate((1.0 - d / t) * m[c] + p[c] * d / t);
        }
    });
}

void RemoveNoise(ConstImageView src, ImageView dst, int radius, int limit, RowProgress progress) {
    if (src.IsEmpty() || dst.IsEmpty() || radius < 0) return;
    ForEachMedian(src, radius, progress, [&](int32_t x, int32_t y, const uint8_t* p, const std::array<int, 3>& m) {
        uint8_t* out = dst.Row(y) + 3 * x;
        const bool noisy = std::abs(int(p[0]) - m[0]) > limit || std::abs(int(p[1]) - m[1]) > limit ||
                           std::abs(int(p[2]) - m[2]) > limit;
        for (int c = 0; c < 3; ++c) out[c] = noisy ? uint8_t(m[c]) : p[c];
    });
}

}  // namespace soften
