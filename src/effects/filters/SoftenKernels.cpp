#include "effects/filters/SoftenKernels.h"

#include <array>
#include <cstdint>
#include <vector>

#include "effects/filters/LinearFilters.h"
#include "effects/filters/RankKernels.h"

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
    filters::MedianBlend(src, dst, radius, double(threshold), progress);
}

void RemoveNoise(ConstImageView src, ImageView dst, int radius, int limit, RowProgress progress) {
    filters::RemoveNoiseMedian(src, dst, radius, double(limit), progress);
}

}  // namespace soften
