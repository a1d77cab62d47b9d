// Plain per-pixel loops of the photo mosaic's picture steps, written straight from
// their definitions: the two resizers, the integer means, the shift toward a colour
// and the channel levels. The kernel tests and the reference run of the whole mosaic
// compare against them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "effect_pictures.h"

namespace mosaic_plain {

using effects_test::Pic;

// The factor new / (old - 1); a one-pixel source has none and maps onto its pixel.
struct Factor {
    int target, source;
    double s() const { return double(target) / (source - 1); }
    int Start(int t) const { return source == 1 ? 0 : int(t / s()); }
    int Box() const { return source == 1 ? 1 : std::max(1, int(1 / s())); }
    double Position(int t) const { return source == 1 ? 0 : t / s(); }
};

inline Pic PlainAreaAverage(const Pic& src, int w, int h) {
    const Factor fx{w, src.w}, fy{h, src.h};
    Pic out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                long long sum = 0;
                for (int sy = fy.Start(y); sy < fy.Start(y) + fy.Box(); ++sy)
                    for (int sx = fx.Start(x); sx < fx.Start(x) + fx.Box(); ++sx) sum += src.At(sx, sy, c);
                out.At(x, y, c) = uint8_t(sum / (fx.Box() * fy.Box()));
            }
    return out;
}

inline Pic PlainBilinear(const Pic& src, int w, int h) {
    const Factor fx{w, src.w}, fy{h, src.h};
    Pic out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = fx.Position(x), py = fy.Position(y);
            const int x0 = int(px), y0 = int(py);
            const double dx = px - x0, dy = py - y0;
            // A one-pixel side has no neighbour; its weight is 0 there.
            const int x1 = std::min(x0 + 1, src.w - 1), y1 = std::min(y0 + 1, src.h - 1);
            for (int c = 0; c < 3; ++c) {
                const double p00 = src.At(x0, y0, c), p10 = src.At(x1, y0, c);
                const double p01 = src.At(x0, y1, c), p11 = src.At(x1, y1, c);
                const double v =
                    (1 - dx) * p01 * dy + (1 - dy) * p10 * dx + p11 * dy * dx + (1 - dx) * (1 - dy) * p00;
                out.At(x, y, c) = uint8_t(int(v));
            }
        }
    return out;
}

// Means in byte order (blue, green, red), 64-bit sums, truncated.
inline std::array<long long, 3> IntegerMeans(const Pic& p) {
    std::array<long long, 3> sums{0, 0, 0};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            for (int c = 0; c < 3; ++c) sums[c] += p.At(x, y, c);
    for (long long& s : sums) s /= (long long)p.w * p.h;
    return sums;
}

// The integer form of the shift: floor((100 v + percent d) / 100) held to 0..255.
inline Pic PlainShift(const Pic& src, uint32_t target, int percent) {
    const std::array<long long, 3> mean = IntegerMeans(src);
    const long long wanted[3] = {(target >> 16) & 255, (target >> 8) & 255, target & 255};
    Pic out = src;
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            for (int c = 0; c < 3; ++c) {
                const long long n = 100LL * src.At(x, y, c) + (long long)percent * (wanted[c] - mean[c]);
                out.At(x, y, c) = uint8_t(n < 0 ? 0 : std::min(255LL, n / 100));
            }
    return out;
}

inline Pic PlainLevels(const Pic& src, float outLow, float outHigh, float inLow, float inHigh, int channel, int percent) {
    if (inHigh == inLow) {
        if (inLow == 255.0f)
            inLow = inHigh - 1;
        else
            inHigh = inLow + 1;
    }
    const double slope = (double(outHigh) - double(outLow)) / (double(inHigh) - double(inLow));
    const int byte = 3 - channel;  // 1 red (byte 2) .. 3 blue (byte 0)
    Pic out = src;
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            const int v = src.At(x, y, byte);
            const double r = 0.01 * (((v - double(inLow)) * slope + double(outLow)) * percent + v * (100.0 - percent));
            out.At(x, y, byte) = uint8_t(r > 255 ? 255 : r >= 0 ? int(r) : 0);  // no number: 0
        }
    return out;
}

}  // namespace mosaic_plain
