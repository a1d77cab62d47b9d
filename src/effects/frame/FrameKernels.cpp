#include "effects/frame/FrameKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "effects/Parallel.h"
#include "effects/PixelMath.h"

namespace frame {

namespace {

bool Usable(ConstImageView src, ImageView dst) {
    return !src.IsEmpty() && !dst.IsEmpty() && src.width == dst.width && src.height == dst.height;
}

// The stripe positions along a row of a direction: start + step x (step 1, 0 or -1),
// never negative, no more than W + H.
struct StripeWalk {
    int64_t start;
    int step;
};

StripeWalk StripesOfRow(BlindDirection d, int r, int width, int height) {
    switch (d) {
    case BlindDirection::Vertical: return {0, 1};
    case BlindDirection::Horizontal: return {static_cast<int64_t>(height) - 1 - r, 0};
    case BlindDirection::LeftDiagonal: return {r, 1};
    case BlindDirection::RightDiagonal: return {static_cast<int64_t>(width) - 1 + r, -1};
    }
    return {0, 0};
}

// One direction's offsets and its position mod a, walked along a row.
class BlindStripes {
public:
    BlindStripes(int a, double ratio, BlindDirection d, int width, int height)
        : a_(a), direction_(d), width_(width), height_(height) {
        // No position reaches W + H, so a wider stripe needs only that many offsets.
        const int64_t count = std::min<int64_t>(a, static_cast<int64_t>(width) + height);
        offsets_.resize(static_cast<size_t>(count));
        for (int p = 0; p < count; ++p) offsets_[static_cast<size_t>(p)] = BlindOffset(p, a, ratio);
    }

    // Puts the walk at pixel 0 of row r.
    void StartRow(int r) {
        const StripeWalk walk = StripesOfRow(direction_, r, width_, height_);
        at_ = static_cast<int>(walk.start % a_);
        step_ = walk.step;
    }
    int Offset() const { return offsets_[static_cast<size_t>(at_)]; }
    // On to the next pixel of the row.
    void Next() {
        if (step_ > 0)
            at_ = at_ + 1 == a_ ? 0 : at_ + 1;
        else if (step_ < 0)
            at_ = at_ == 0 ? a_ - 1 : at_ - 1;
    }

private:
    int a_;
    BlindDirection direction_;
    int width_, height_;
    std::vector<int> offsets_;
    int at_ = 0, step_ = 0;
};

// The blinds of every direction in `stripes`, each on the clamped result of the one
// before, from src to dst in a single pass.
template <size_t N>
void BlindPasses(ConstImageView src, ImageView dst, const std::array<BlindStripes, N>& stripes,
                 RowProgress progress) {
    effect::ForEachRowBand(src.height, progress, [&](int32_t first, int32_t end) {
        std::array<BlindStripes, N> walks = stripes;
        for (int32_t y = first; y < end; ++y) {
            const int r = src.RowFromBottom(y);
            for (BlindStripes& w : walks) w.StartRow(r);
            const uint8_t* s = src.Row(y);
            uint8_t* o = dst.Row(y);
            for (int x = 0; x < src.width; ++x, s += 3, o += 3) {
                int v[3] = {s[0], s[1], s[2]};
                for (BlindStripes& w : walks) {
                    const int off = w.Offset();
                    for (int c = 0; c < 3; ++c) v[c] = pixel::ClampByte(v[c] + off);
                    w.Next();
                }
                for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(v[c]);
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
    BlindPasses<1>(src, dst, {BlindStripes(a, ratio, direction, src.width, src.height)}, progress);
}

void AddBlindsTwice(ConstImageView src, ImageView dst, int a, double ratio1, BlindDirection first, double ratio2,
                    BlindDirection second, RowProgress progress) {
    if (a < 1 || !Usable(src, dst)) return;
    // Both passes' steps, each row's two as it is done.
    auto twice = [progress](int n) { return progress(n) && progress(n); };
    BlindPasses<2>(src, dst,
                   {BlindStripes(a, ratio1, first, src.width, src.height),
                    BlindStripes(a, ratio2, second, src.width, src.height)},
                   progress ? RowProgress(twice) : RowProgress());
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
                for (int c = 0; c < 3; ++c) o[c] = pixel::ClampByte(s[c] + off);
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
