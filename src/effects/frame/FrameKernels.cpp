#include "effects/frame/FrameKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "effects/Parallel.h"

namespace frame {

namespace {

bool Usable(ConstImageView src, ImageView dst) {
    return !src.IsEmpty() && !dst.IsEmpty() && src.width == dst.width && src.height == dst.height;
}

uint8_t ClampAdd(uint8_t v, int off) {
    const int64_t s = int64_t{v} + off;
    return static_cast<uint8_t>(s < 0 ? 0 : (s > 255 ? 255 : s));
}

int64_t StripePosition(BlindDirection d, int x, int r, int width, int height) {
    switch (d) {
    case BlindDirection::Vertical: return x;
    case BlindDirection::Horizontal: return static_cast<int64_t>(height) - 1 - r;
    case BlindDirection::LeftDiagonal: return static_cast<int64_t>(x) + r;
    case BlindDirection::RightDiagonal: return static_cast<int64_t>(width) - 1 - x + r;
    }
    return 0;
}

// One pass of blinds from src to dst; the offsets of a stripe are made once.
void BlindPass(ConstImageView src, ImageView dst, int a, double ratio, BlindDirection d, RowProgress progress) {
    // No position reaches W + H, so a wider stripe needs only that many offsets.
    const int64_t count = std::min<int64_t>(a, static_cast<int64_t>(src.width) + src.height);
    std::vector<int> offsets(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p) offsets[static_cast<size_t>(p)] = BlindOffset(p, a, ratio);
    effect::ForEachRowBand(src.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const int r = src.RowFromBottom(y);
            const uint8_t* s = src.Row(y);
            uint8_t* o = dst.Row(y);
            for (int x = 0; x < src.width; ++x, s += 3, o += 3) {
                const int off = offsets[static_cast<size_t>(StripePosition(d, x, r, src.width, src.height) % a)];
                for (int c = 0; c < 3; ++c) o[c] = ClampAdd(s[c], off);
            }
        }
    });
}

}  // namespace

int BlindOffset(int p, int a, double ratio) {
    double off = (p - a / 2) * ratio;
    // Any offset of 256 or more saturates every byte alike; a NaN darkens, as the
    // processor's out-of-range conversion would.
    if (!(std::fabs(off) < 512)) off = off > 0 ? 512 : -512;
    return static_cast<int>(off);
}

void AddBlinds(ConstImageView src, ImageView dst, int a, double ratio, BlindDirection direction,
               RowProgress progress) {
    if (a < 1 || !Usable(src, dst)) return;
    BlindPass(src, dst, a, ratio, direction, progress);
}

void AddBlindsTwice(ConstImageView src, ImageView dst, int a, double ratio1, BlindDirection first, double ratio2,
                    BlindDirection second, RowProgress progress) {
    if (a < 1 || !Usable(src, dst)) return;
    const ptrdiff_t stride = static_cast<ptrdiff_t>(src.width) * 3;
    std::vector<uint8_t> between(static_cast<size_t>(stride) * static_cast<size_t>(src.height));
    const ImageView mid{between.data(), src.width, src.height, stride, src.bottomUp};
    BlindPass(src, mid, a, ratio1, first, progress);
    BlindPass(mid, dst, a, ratio2, second, progress);
}

int BevelOffset(int x, int r, int width, int height, int h, int a, int b) {
    // The left and bottom distances count from 0, the right and top from 1. The corner
    // quotients L / Bt and so on are compared as L < Bt: the corner pixel (0, 0) would
    // be 0 / 0 and takes +a.
    const int left = x, right = width - x, bottom = r, top = height - r;
    if (left < h && bottom < h) return (left < bottom || (left == 0 && bottom == 0)) ? a : -b;
    if (right < h && top < h) return right < top ? -a : b;
    if (left < h && top < h) return left < top ? a : b;
    if (right < h && bottom < h) return right < bottom ? -a : -b;
    if (left < h) return a;
    if (top < h) return b;
    if (bottom < h) return -b;
    if (right < h) return -a;
    return 0;
}

void AddButtonBevel(ConstImageView src, ImageView dst, int h, int a, int b, RowProgress progress) {
    if (!Usable(src, dst)) return;
    // An amount of 255 either way already takes every byte to its end, and negating
    // the held amount cannot overflow.
    a = std::clamp(a, -255, 255);
    b = std::clamp(b, -255, 255);
    effect::ForEachRowBand(src.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const int r = src.RowFromBottom(y);
            const uint8_t* s = src.Row(y);
            uint8_t* o = dst.Row(y);
            for (int x = 0; x < src.width; ++x, s += 3, o += 3) {
                const int off = BevelOffset(x, r, src.width, src.height, h, a, b);
                for (int c = 0; c < 3; ++c) o[c] = ClampAdd(s[c], off);
            }
        }
    });
}

void AddPictureFrame(ConstImageView src, ImageView dst, int c, uint8_t red, uint8_t green, uint8_t blue,
                     RowProgress progress) {
    if (!Usable(src, dst)) return;
    const int width = src.width, height = src.height;
    effect::ForEachRowBand(height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const int r = src.RowFromBottom(y);
            const bool band = r < c || height - r < c;
            const uint8_t* s = src.Row(y);
            uint8_t* o = dst.Row(y);
            for (int x = 0; x < width; ++x, s += 3, o += 3) {
                if (band || x < c || width - x < c) {
                    o[0] = blue;
                    o[1] = green;
                    o[2] = red;
                } else {
                    o[0] = s[0];
                    o[1] = s[1];
                    o[2] = s[2];
                }
            }
        }
    });
}

}  // namespace frame
