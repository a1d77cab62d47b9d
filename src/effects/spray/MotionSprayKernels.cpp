// The sprays with motion. A pixel reads only the picture and writes only itself, so
// the rows run in bands, each row's generator jumped to where the walk from srand(0)
// reaches it (one draw per pixel).
#include "effects/spray/MotionSprayKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/Borders.h"
#include "effects/spray/RandomRows.h"

namespace spray {

namespace {

bool Usable(ConstImageView src, ImageView dst) { return !src.IsEmpty() && !dst.IsEmpty(); }

// pixel(P, x, r, out) for every pixel, P drawn in the order of picture rows from the
// bottom, whichever way the view's memory rows run.
template <class Pixel>
void MotionRows(ImageView dst, int a, RowProgress progress, Pixel&& pixel) {
    a = std::max(a, 1);
    const Remainder remainder(static_cast<uint32_t>(a));
    const int half = a / 2;
    const uint64_t width = static_cast<uint64_t>(dst.width);
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const int32_t r = dst.RowFromBottom(y);
            EffectRandom random(0);
            random.Discard(width * static_cast<uint64_t>(r));
            uint8_t* out = dst.Row(y);
            for (int32_t x = 0; x < dst.width; ++x, out += 3) {
                const int p = static_cast<int>(remainder(static_cast<uint32_t>(random.Next()))) - half;
                pixel(p, x, r, out);
            }
        }
    });
}

// The source of a shift (u columns, t rows) from (x, r): the first inside of
// (x + u, r + t), (x + u, r - t), (x - u, r + t), (x - u, r - t).
inline void CopyShifted(ConstImageView src, int32_t x, int32_t r, int32_t u, int32_t t, uint8_t* out) {
    border::Cell c;
    if (border::FourCandidates(x, r, u, t, src.width, src.height, border::kDxFirst, c))
        CopyPixel(src.Row(src.RowFromBottom(c.y)) + 3 * static_cast<ptrdiff_t>(c.x), out);
}

// s = trunc(P n / length), n = reach(x, r): the product first, then the quotient,
// both in double.
template <class Reach>
void AlongColumns(ConstImageView src, ImageView dst, int a, RowProgress progress, Reach reach) {
    if (!Usable(src, dst)) return;
    const double length = dst.width;
    MotionRows(dst, a, progress, [&](int p, int32_t x, int32_t r, uint8_t* out) {
        CopyShifted(src, x, r, static_cast<int32_t>(p * reach(x, r) / length), 0, out);
    });
}

template <class Reach>
void AlongRows(ConstImageView src, ImageView dst, int a, RowProgress progress, Reach reach) {
    if (!Usable(src, dst)) return;
    const double length = dst.height;
    MotionRows(dst, a, progress, [&](int p, int32_t x, int32_t r, uint8_t* out) {
        CopyShifted(src, x, r, 0, static_cast<int32_t>(p * reach(x, r) / length), out);
    });
}

inline uint64_t Square(int64_t v) {
    const uint64_t m = static_cast<uint64_t>(v < 0 ? -v : v);
    return m * m;
}

// trunc(sqrt(dx² + dy²)), the squares in 64 bits: a centre clicked far outside a large
// photo overflows 32.
inline int64_t Distance(int64_t dx, int64_t dy) {
    return static_cast<int64_t>(std::sqrt(static_cast<double>(Square(dx) + Square(dy))));
}

void Radial(ConstImageView src, ImageView dst, int a, int64_t cx, int64_t cy, int64_t m, RowProgress progress) {
    // Only a 1 x 1 picture's centre gives M = 0, and the centre is never written.
    const double farthest = static_cast<double>(std::max<int64_t>(m, 1));
    MotionRows(dst, a, progress, [&](int p, int32_t x, int32_t r, uint8_t* out) {
        const int64_t dx = cx - x, dy = cy - r;
        // The centre has no direction; its draw is made all the same.
        if (dx == 0 && dy == 0) return;
        const double d = static_cast<double>(Distance(dx, dy));
        const double along = p * d / farthest;
        int32_t t, u;
        if (dx == 0) {
            // An infinite slope: the shift runs along the column alone.
            t = static_cast<int32_t>(along);
            u = 0;
        } else {
            const double q = static_cast<double>(dy) / static_cast<double>(dx);
            if (std::fabs(q) >= 1) {
                t = static_cast<int32_t>(along);
                u = static_cast<int32_t>(t * (1 / q));
            } else {
                u = static_cast<int32_t>(along);
                t = static_cast<int32_t>(u * q);
            }
        }
        CopyShifted(src, x, r, u, t, out);
    });
}

}  // namespace

void SprayMoveLeftToRight(ConstImageView src, ImageView dst, int a, RowProgress progress) {
    AlongColumns(src, dst, a, progress, [](int32_t x, int32_t) { return double(x); });
}

void SprayMoveRightToLeft(ConstImageView src, ImageView dst, int a, RowProgress progress) {
    const int32_t w = dst.width;
    AlongColumns(src, dst, a, progress, [w](int32_t x, int32_t) { return double(w - x); });
}

void SprayMoveTopToBottom(ConstImageView src, ImageView dst, int a, RowProgress progress) {
    const int32_t h = dst.height;
    AlongRows(src, dst, a, progress, [h](int32_t, int32_t r) { return double(h - r); });
}

void SprayMoveBottomToTop(ConstImageView src, ImageView dst, int a, RowProgress progress) {
    AlongRows(src, dst, a, progress, [](int32_t, int32_t r) { return double(r); });
}

void SprayMoveFromPoint(ConstImageView src, ImageView dst, int a, int cx, int cy, RowProgress progress) {
    if (!Usable(src, dst)) return;
    const int64_t w = dst.width, h = dst.height;
    const int64_t m = std::max({Distance(cx, cy), Distance(w - cx, cy), Distance(cx, h - cy), Distance(w - cx, h - cy)});
    Radial(src, dst, a, cx, cy, m, progress);
}

void SprayMoveFromCenter(ConstImageView src, ImageView dst, int a, RowProgress progress) {
    if (!Usable(src, dst)) return;
    const int64_t cx = dst.width / 2, cy = dst.height / 2;
    Radial(src, dst, a, cx, cy, Distance(cy, cx), progress);
}

}  // namespace spray
