// What the random-displacement kernels of this folder share: the row runner that
// gives every band of rows the generator state the sequential walk would have at its
// first row, the remainder of a draw by a size fixed for the whole run, the luma the
// comparisons use and the pixel copy.
#pragma once

#include <cstdint>

#include "effects/Parallel.h"
#include "image/ImageView.h"
#include "image/Random.h"

namespace spray {

// d is fixed for the whole picture, while a hardware division costs more than
// everything else per pixel: a % d by multiplication, exact for every 32-bit a
// (Lemire, Kaser and Kurz, "Faster remainder by direct computation", 2019).
class Remainder {
public:
    explicit Remainder(uint32_t d) : d_(d), m_(UINT64_MAX / d + 1) {}
    uint32_t operator()(uint32_t a) const {
        const uint64_t low = m_ * a;
        return static_cast<uint32_t>((static_cast<unsigned __int128>(low) * d_) >> 64);
    }

private:
    uint64_t d_;
    uint64_t m_;
};

// Y = 0.11 B + 0.59 G + 0.3 R, summed in that order in double: comparisons of two
// lumas must tie exactly where the written sums tie.
inline double Luma(const uint8_t* p) { return 0.11 * p[0] + 0.59 * p[1] + 0.3 * p[2]; }

inline void CopyPixel(const uint8_t* from, uint8_t* to) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

inline void SetPixel(uint8_t* to, uint8_t b, uint8_t g, uint8_t r) {
    to[0] = b;
    to[1] = g;
    to[2] = r;
}

// Every pixel, rows from 0 and columns from 0, with `draws` draws each taken by
// pixel(random, x, y, out) in its fixed order: rows run in bands on the row-band
// runner, each band's generator jumped to where the walk from srand(0) reaches its
// first row, so the bytes do not depend on the thread count. A pixel may read its own
// bytes in dst before writing them, never another pixel's.
template <class Pixel>
void RandomRows(ImageView dst, uint64_t draws, RowProgress progress, Pixel&& pixel) {
    const uint64_t perRow = draws * static_cast<uint64_t>(dst.width);
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        EffectRandom random(0);
        random.Discard(perRow * static_cast<uint64_t>(first));
        for (int32_t y = first; y < end; ++y) {
            uint8_t* out = dst.Row(y);
            for (int32_t x = 0; x < dst.width; ++x, out += 3) pixel(random, x, y, out);
        }
    });
}

}  // namespace spray
