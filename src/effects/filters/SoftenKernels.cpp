#include "effects/filters/SoftenKernels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/Parallel.h"
#include "effects/PixelMath.h"
#include "effects/filters/GaussianPass.h"
#include "effects/filters/RankKernels.h"

namespace soften {

namespace {

// Each channel's mean over the view: the exact integer sums of the rows, taken on the
// row-band runner (progress once per row), over width x height in double. `each`
// first runs on every row's bytes (the caller may rewrite them before they count).
template <class Byte, class Each>
bool ChannelMeans(BasicImageView<Byte> v, RowProgress progress, std::array<double, 3>& means, Each&& each) {
    std::vector<std::array<int64_t, 3>> rows(static_cast<size_t>(v.height));
    const bool done = effect::ForEachRowBand(v.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            Byte* p = v.Row(y);
            each(y, p);
            int64_t s0 = 0, s1 = 0, s2 = 0;
            for (int32_t x = 0; x < v.width; ++x, p += 3) {
                s0 += p[0];
                s1 += p[1];
                s2 += p[2];
            }
            rows[static_cast<size_t>(y)] = {s0, s1, s2};
        }
    });
    if (!done) return false;
    std::array<int64_t, 3> sums{0, 0, 0};
    for (const auto& r : rows)
        for (int c = 0; c < 3; ++c) sums[c] += r[c];
    const double n = double(v.width) * double(v.height);
    means = {double(sums[0]) / n, double(sums[1]) / n, double(sums[2]) / n};
    return true;
}

}  // namespace

bool Detail(ConstImageView src, ImageView dst, ImageView rowPass, double sigma, double gain, float amount,
            RowProgress progress) {
    if (src.IsEmpty() || dst.IsEmpty() || rowPass.IsEmpty() || !(sigma > 0)) return true;
    const int32_t width = src.width, height = src.height;
    const CRect all(0, 0, width, height);
    const size_t rowBytes = 3 * static_cast<size_t>(width);
    std::array<double, 3> before{}, after{};
    if (!ChannelMeans(src, progress, before, [](int32_t, const uint8_t*) {})) return false;

    const filters::GaussianPass pass(sigma, std::max(width, height));
    if (!pass.AlongRows(src, dst, all, progress)) return false;
    effect::ForEachRowBand(height, {}, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) std::memcpy(rowPass.Row(y), dst.Row(y), rowBytes);
    });
    if (!pass.AlongColumns(rowPass, dst, all, progress)) return false;

    // dst holds the blur; each row becomes the sharpened values before it is counted.
    const double k = amount;
    const auto sharpen = [&](int32_t y, uint8_t* out) {
        const uint8_t* p = src.Row(y);
        for (size_t i = 0; i < rowBytes; ++i) out[i] = pixel::ByteFromDouble(gain * p[i] - k * out[i]);
    };
    if (!ChannelMeans(dst, progress, after, sharpen)) return false;

    // Every value of a channel less its rise, through a table per channel.
    std::array<std::array<uint8_t, 256>, 3> shifted;
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v) shifted[c][v] = pixel::ByteFromDouble(v - (after[c] - before[c]));
    return effect::ForEachRowBand(height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            uint8_t* out = dst.Row(y);
            for (int32_t x = 0; x < width; ++x, out += 3)
                for (int c = 0; c < 3; ++c) out[c] = shifted[c][out[c]];
        }
    });
}

bool Detail(ConstImageView src, ImageView dst, double sigma, double gain, float amount, RowProgress progress) {
    if (src.IsEmpty()) return true;
    const ptrdiff_t stride = ptrdiff_t(src.width) * 3;
    std::vector<uint8_t> scratch(size_t(stride) * size_t(src.height));
    const ImageView rowPass{scratch.data(), src.width, src.height, stride, src.bottomUp};
    return Detail(src, dst, rowPass, sigma, gain, amount, progress);
}

void MedianBlend(ConstImageView src, ImageView dst, int radius, int threshold, RowProgress progress) {
    filters::MedianBlend(src, dst, radius, double(threshold), progress);
}

void RemoveNoise(ConstImageView src, ImageView dst, int radius, int limit, RowProgress progress) {
    filters::RemoveNoiseMedian(src, dst, radius, double(limit), progress);
}

}  // namespace soften
