// The noises and the sheens.
//
// The noise's sign at any byte depends on every draw before it, so the rows cannot
// simply split: a first pass finds, for every row, whether its draws flip the sign
// an odd number of times (draws only, rows in bands with the generator jumped
// ahead); the sign at the start of each row is then the running parity, and the
// second pass writes the rows in bands from there.
#include "effects/spray/SheenKernels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects/PixelMath.h"
#include "effects/filters/LinearFilters.h"
#include "effects/spray/RandomRows.h"
#include "effects/spray/SprayKernels.h"

namespace spray {

namespace {

// `bytesPerDraw` is 1 for the colour noise, 3 for the grey.
void AddNoise(ConstImageView src, ImageView dst, int a, int bytesPerDraw, RowProgress progress) {
    if (a < 1 || src.IsEmpty() || dst.IsEmpty()) return;
    // rand() is never negative, so rand() % v takes only |v| = a.
    const Remainder remainder(static_cast<uint32_t>(a));
    const int drawsPerPixel = 3 / bytesPerDraw;
    const uint64_t perRow = static_cast<uint64_t>(drawsPerPixel) * static_cast<uint64_t>(dst.width);
    const int64_t drawsInRow = static_cast<int64_t>(perRow);

    std::vector<uint8_t> flipsOdd(static_cast<size_t>(dst.height));
    effect::ForEachRowBand(dst.height, {}, [&](int32_t first, int32_t end) {
        EffectRandom random(0);
        random.Discard(perRow * static_cast<uint64_t>(first));
        for (int32_t y = first; y < end; ++y) {
            uint32_t odd = 0;
            for (int64_t i = 0; i < drawsInRow; ++i) odd ^= remainder(static_cast<uint32_t>(random.Next()));
            flipsOdd[y] = static_cast<uint8_t>(odd & 1);
        }
    });
    std::vector<uint8_t> negativeAtRow(static_cast<size_t>(dst.height));
    for (int32_t y = 1; y < dst.height; ++y) negativeAtRow[y] = negativeAtRow[y - 1] ^ flipsOdd[y - 1];

    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        EffectRandom random(0);
        random.Discard(perRow * static_cast<uint64_t>(first));
        for (int32_t y = first; y < end; ++y) {
            int64_t v = negativeAtRow[y] ? -int64_t(a) : int64_t(a);
            const uint8_t* in = src.Row(y);
            uint8_t* out = dst.Row(y);
            for (int32_t i = 0; i < 3 * dst.width; i += bytesPerDraw) {
                if (remainder(static_cast<uint32_t>(random.Next())) & 1) v = -v;
                for (int32_t c = i; c < i + bytesPerDraw; ++c) out[c] = pixel::ClampByte(in[c] + v);
            }
        }
    });
}

template <class Rule>
void Combine(ConstImageView picture, ConstImageView blurred, ImageView dst, RowProgress progress, Rule&& rule) {
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* p = picture.Row(y);
            const uint8_t* q = blurred.Row(y);
            uint8_t* out = dst.Row(y);
            for (int32_t x = 0; x < dst.width; ++x, p += 3, q += 3, out += 3) rule(p, q, out);
        }
    });
}

}  // namespace

void AddNoiseColor(ConstImageView src, ImageView dst, int a, RowProgress progress) {
    AddNoise(src, dst, a, 1, progress);
}

void AddNoiseGray(ConstImageView src, ImageView dst, int a, RowProgress progress) {
    AddNoise(src, dst, a, 3, progress);
}

void AddSheen(ConstImageView picture, ImageView dst, ImageView over, Sheen sheen, int s, RowProgress progress) {
    if (s < 1 || picture.IsEmpty() || dst.IsEmpty() || over.IsEmpty()) return;
    SprayEvenly(picture, dst, s, progress);
    effect::ForEachRowBand(dst.height, {}, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) std::memcpy(over.Row(y), dst.Row(y), 3 * static_cast<size_t>(dst.width));
    });
    // In place: each pass reads what it has already written (the row wavefront keeps
    // that order on any number of threads).
    static const filters::Kernel cone = filters::ConeKernel(5);
    for (int pass = 0; pass < 6; ++pass) filters::ConvolveInPlace(over, cone.View(), filters::Edges::Reflect, progress);

    CombineSheen(picture, over, dst, sheen, progress);
}

void CombineSheen(ConstImageView picture, ConstImageView blurred, ImageView dst, Sheen sheen, RowProgress progress) {
    const auto byChannel = [](auto f) {
        return [f](const uint8_t* p, const uint8_t* q, uint8_t* out) {
            for (int c = 0; c < 3; ++c) out[c] = f(std::abs(p[c] - q[c]));
        };
    };
    // On a tie of lumas the blurred spray wins.
    const auto pick = [](bool brighter) {
        return [brighter](const uint8_t* p, const uint8_t* q, uint8_t* out) {
            const bool keep = brighter ? Luma(p) > Luma(q) : Luma(p) < Luma(q);
            CopyPixel(keep ? p : q, out);
        };
    };
    switch (sheen) {
    case Sheen::Pearl:
        Combine(picture, blurred, dst, progress, byChannel([](int d) { return static_cast<uint8_t>(255 - d); }));
        break;
    case Sheen::Haze: Combine(picture, blurred, dst, progress, pick(true)); break;
    case Sheen::Dullness: Combine(picture, blurred, dst, progress, pick(false)); break;
    case Sheen::SoftGlow:
        Combine(picture, blurred, dst, progress, byChannel([](int d) { return static_cast<uint8_t>(d); }));
        break;
    }
}

}  // namespace spray
