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

// Every value of a channel less the rise of that channel's mean from before to after.
bool CorrectMeans(ImageView dst, const std::array<double, 3>& before, const std::array<double, 3>& after,
                  RowProgress progress) {
    std::array<std::array<uint8_t, 256>, 3> shifted;
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v) shifted[c][v] = pixel::ByteFromDouble(v - (after[c] - before[c]));
    return effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            uint8_t* out = dst.Row(y);
            for (int32_t x = 0; x < dst.width; ++x, out += 3)
                for (int c = 0; c < 3; ++c) out[c] = shifted[c][out[c]];
        }
    });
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

    return CorrectMeans(dst, before, after, progress);
}

bool Detail(ConstImageView src, ImageView dst, double sigma, double gain, float amount, RowProgress progress) {
    if (src.IsEmpty()) return true;
    const ptrdiff_t stride = ptrdiff_t(src.width) * 3;
    std::vector<uint8_t> scratch(size_t(stride) * size_t(src.height));
    const ImageView rowPass{scratch.data(), src.width, src.height, stride, src.bottomUp};
    return Detail(src, dst, rowPass, sigma, gain, amount, progress);
}

bool DetailInPlace(ImageView photo, ImageView rowPass, double sigma, double gain, float amount,
                   RowProgress progress) {
    if (photo.IsEmpty() || rowPass.IsEmpty() || !(sigma > 0)) return true;
    const int32_t width = photo.width, height = photo.height;
    const size_t rowBytes = 3 * static_cast<size_t>(width);
    std::array<double, 3> before{}, after{};
    if (!ChannelMeans(photo, progress, before, [](int32_t, const uint8_t*) {})) return false;

    const filters::GaussianPass pass(sigma, std::max(width, height));
    if (!pass.AlongRows(photo, rowPass, CRect(0, 0, width, height), progress)) return false;

    // Each band's blur goes over its source rows, which wait in the scratch to be
    // sharpened; the rows the column taps read all lie in rowPass, which stays as it is.
    const int32_t bandRows = std::min(height, std::max(256, 4 * pass.Radius()));
    const int32_t bands = (height + bandRows - 1) / bandRows;
    std::vector<uint8_t> kept(rowBytes * static_cast<size_t>(bandRows));
    const double k = amount;
    // Band b's j-th column call passes a poll on while fewer than
    // floor((b * width + j + 1) / bands) have gone: width polls in all, spread evenly.
    int64_t polled = 0, calls = 0;
    auto sharedPoll = [&](int) {
        ++calls;
        if (polled >= calls / bands) return true;
        ++polled;
        return progress(1);
    };
    const RowProgress columnPoll = progress ? RowProgress(sharedPoll) : RowProgress();
    for (int32_t b = 0; b < bands; ++b) {
        const int32_t top = b * bandRows, bottom = std::min(height, top + bandRows);
        effect::ForEachRowBand(bottom - top, {}, [&](int32_t first, int32_t end) {
            for (int32_t i = first; i < end; ++i) std::memcpy(&kept[size_t(i) * rowBytes], photo.Row(top + i), rowBytes);
        });
        if (!pass.AlongColumns(rowPass, photo, CRect(0, top, width, bottom), columnPoll)) return false;
        effect::ForEachRowBand(bottom - top, {}, [&](int32_t first, int32_t end) {
            for (int32_t i = first; i < end; ++i) {
                const uint8_t* p = &kept[size_t(i) * rowBytes];
                uint8_t* out = photo.Row(top + i);
                for (size_t j = 0; j < rowBytes; ++j) out[j] = pixel::ByteFromDouble(gain * p[j] - k * out[j]);
            }
        });
    }
    if (!ChannelMeans(photo, progress, after, [](int32_t, const uint8_t*) {})) return false;
    return CorrectMeans(photo, before, after, progress);
}

void MedianBlend(ConstImageView src, ImageView dst, int radius, int threshold, RowProgress progress) {
    filters::MedianBlend(src, dst, radius, double(threshold), progress);
}

void RemoveNoise(ConstImageView src, ImageView dst, int radius, int limit, RowProgress progress) {
    filters::RemoveNoiseMedian(src, dst, radius, double(limit), progress);
}

}  // namespace soften
