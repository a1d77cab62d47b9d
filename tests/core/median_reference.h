// The plain reference of the retouch medians: every (2r + 1)^2 window gathered with
// the four tries through the centre (the wanted cell clamped when none is inside),
// sorted, its middle entry taken; and the blend and the noise removal on those medians
// in double precision.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "effect_pictures.h"

namespace effects_test {

// Per pixel and channel, the median of the window, memory rows as picture rows (the
// rule reads the same cells whichever way the rows run).
struct Medians {
    int w = 0, h = 0;
    std::vector<uint8_t> m;  // 3 per pixel, rows packed
    uint8_t At(int x, int y, int c) const { return m[(size_t(y) * w + x) * 3 + c]; }
};

inline Medians ReferenceMedians(const Pic& p, int r) {
    Medians out{p.w, p.h, {}};
    std::vector<uint8_t> window;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            for (int c = 0; c < 3; ++c) {
                window.clear();
                for (int dx = -r; dx <= r; ++dx)
                    for (int dy = -r; dy <= r; ++dy) {
                        const int tries[4][2] = {{x + dx, y + dy}, {x - dx, y - dy}, {x - dx, y + dy}, {x + dx, y - dy}};
                        int cx = std::clamp(x + dx, 0, p.w - 1), cy = std::clamp(y + dy, 0, p.h - 1);
                        for (const auto& t : tries)
                            if (p.Inside(t[0], t[1])) {
                                cx = t[0], cy = t[1];
                                break;
                            }
                        window.push_back(p.At(cx, cy, c));
                    }
                std::sort(window.begin(), window.end());
                out.m.push_back(window[(window.size() - 1) / 2]);
            }
    return out;
}

inline uint8_t Stored(double v) { return v >= 255 ? 255 : v > 0 ? uint8_t(std::trunc(v)) : 0; }

// The blend in double precision; `blank` gives the layout (its padding is kept).
inline Pic ReferenceBlend(const Pic& src, const Medians& med, double t, Pic blank) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            for (int c = 0; c < 3; ++c) {
                const double m = med.At(x, y, c), p = src.At(x, y, c), f = std::abs(p - m);
                blank.At(x, y, c) = Stored((1 - f / t) * m + f * p / t);
            }
    return blank;
}

inline Pic ReferenceNoise(const Pic& src, const Medians& med, double t, Pic blank) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            bool far = false;
            for (int c = 0; c < 3; ++c) far |= std::abs(int(src.At(x, y, c)) - med.At(x, y, c)) > t;
            for (int c = 0; c < 3; ++c) blank.At(x, y, c) = far ? med.At(x, y, c) : src.At(x, y, c);
        }
    return blank;
}

}  // namespace effects_test
