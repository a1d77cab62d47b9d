// The light sources. The squares are summed in 64 bits: a light placed outside a
// large photo is tens of thousands of pixels away, past what 32 bits hold. Each pixel
// depends only on its own base pixel and position, so the rows run in bands.
#include "effects/light/LightSourceKernels.h"

#include <cmath>
#include <cstdlib>

#include "effects/Parallel.h"

namespace light {

namespace {

// The square of an offset between two 32-bit coordinates, below 2^64; the sum of two
// stays below it while the picture is narrower than 2^30 pixels.
inline uint64_t Square(int64_t v) {
    const uint64_t m = static_cast<uint64_t>(v < 0 ? -v : v);
    return m * m;
}

// `distance` gives d for the column and row offsets from the light.
template <class Distance>
void AddLight(ConstImageView src, ImageView dst, const LightSource& light, RowProgress progress, Distance distance) {
    if (src.IsEmpty() || dst.IsEmpty()) return;
    const double size = light.size, spread = light.spread;
    const double ring = spread - size;  // positive wherever the blend is reached
    const uint8_t colour[3] = {light.blue, light.green, light.red};
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const int64_t dy = int64_t(dst.RowFromBottom(y)) - light.y0;
            const uint8_t* in = src.Row(y);
            uint8_t* out = dst.Row(y);
            for (int32_t x = 0; x < dst.width; ++x, in += 3, out += 3) {
                const double d = distance(int64_t(x) - light.x0, dy);
                if (size - d > 0) {
                    out[0] = colour[0], out[1] = colour[1], out[2] = colour[2];
                } else if (spread - d > 0) {
                    for (int c = 0; c < 3; ++c)
                        out[c] = static_cast<uint8_t>(in[c] * (d - size) / ring + colour[c] * (spread - d) / ring);
                } else {
                    out[0] = in[0], out[1] = in[1], out[2] = in[2];
                }
            }
        }
    });
}

}  // namespace

void AddLightBall(ConstImageView src, ImageView dst, const LightSource& light, RowProgress progress) {
    AddLight(src, dst, light, progress, [](int64_t dx, int64_t dy) {
        return std::sqrt(static_cast<double>(Square(dx) + Square(dy)));
    });
}

void AddLightCrossLaser(ConstImageView src, ImageView dst, const LightSource& light, RowProgress progress) {
    AddLight(src, dst, light, progress, [](int64_t dx, int64_t dy) {
        const uint64_t a = Square(dx), b = Square(dy);
        return std::sqrt(static_cast<double>(a > b ? a - b : b - a));
    });
}

}  // namespace light
