// Small pictures for the kernel tests: pixels in padded rows as an image buffer holds
// them, seeded from the effects' own generator, and the first byte where two differ.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects_images.h"
#include "image/ImageView.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace effects_test {

// The runner's thread count for one scope; the default again after.
struct ThreadScope {
    explicit ThreadScope(int n) { effect::SetParallelThreads(n); }
    ~ThreadScope() { effect::SetParallelThreads(0); }
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;
};

// The thread counts a kernel must give the same bytes at.
inline constexpr int kThreads[] = {1, 3, 8};

// Rows of `stride` bytes, padding and all; bottomUp says which way the rows run in the
// picture (At and Inside use memory rows).
struct Pic {
    int w = 0, h = 0;
    ptrdiff_t stride = 0;
    bool bottomUp = true;
    std::vector<uint8_t> bytes;

    Pic(int width, int height, bool up = true, uint8_t fill = kPadding)
        : Pic(width, height, ZOvUrize::StrideOf(width), up, fill) {}
    // Pic(w, h, value) would quietly take the value for the row order.
    Pic(int, int, int) = delete;

    // Rows of any stride, for kernels that must not assume the image layout.
    static Pic WithStride(int width, int height, ptrdiff_t rowStride, bool up, uint8_t fill = kPadding) {
        return Pic(width, height, rowStride, up, fill);
    }
    // A copy of an image's buffer.
    static Pic Of(const uint8_t* buffer, const ZOvUrize& im) {
        Pic p(im.width, im.height);
        std::memcpy(p.bytes.data(), buffer, p.bytes.size());
        return p;
    }

    uint8_t At(int x, int y, int c) const { return bytes[size_t(y) * stride + 3 * x + c]; }
    uint8_t& At(int x, int y, int c) { return bytes[size_t(y) * stride + 3 * x + c]; }
    bool Inside(int64_t x, int64_t y) const { return x >= 0 && x < w && y >= 0 && y < h; }
    ConstImageView In() const { return {bytes.data(), w, h, stride, bottomUp}; }
    ImageView Out() { return {bytes.data(), w, h, stride, bottomUp}; }

private:
    Pic(int width, int height, ptrdiff_t rowStride, bool up, uint8_t fill)
        : w(width), h(height), stride(rowStride), bottomUp(up), bytes(size_t(rowStride) * height, fill) {}
};

// Every colour byte of `blank` drawn from EffectRandom(seed) into low .. low + span - 1,
// pixel by pixel in memory order; the padding is left as it was.
inline Pic Seeded(Pic blank, uint32_t seed, int low = 0, int span = 256) {
    EffectRandom random(seed);
    for (int y = 0; y < blank.h; ++y)
        for (int x = 0; x < blank.w; ++x)
            for (int c = 0; c < 3; ++c) blank.At(x, y, c) = static_cast<uint8_t>(low + random.Next() % span);
    return blank;
}

inline Pic Seeded(int w, int h, uint32_t seed, bool up = true, int low = 0, int span = 256) {
    return Seeded(Pic(w, h, up), seed, low, span);
}

// Soft gradients with a little grain, as a crop of a photo looks.
inline Pic Smooth(int w, int h, uint32_t seed) {
    Pic p(w, h);
    EffectRandom grain(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double v[3] = {128 + 100 * std::sin(x * 0.09 + y * 0.04), 120 + 90 * std::cos(x * 0.05 - y * 0.11),
                                 60 + 2.0 * x + 1.5 * y};
            for (int c = 0; c < 3; ++c)
                p.At(x, y, c) = static_cast<uint8_t>(std::clamp(int(v[c]) + grain.Next() % 9 - 4, 0, 255));
        }
    return p;
}

// "" when `got` holds the bytes of `want`, else the first byte that differs; the
// padding counts unless `coloursOnly`.
inline std::string FirstDifference(const Pic& want, const uint8_t* got, bool coloursOnly = false) {
    for (size_t i = 0; i < want.bytes.size(); ++i) {
        if (want.bytes[i] == got[i]) continue;
        const int y = int(i / want.stride), offset = int(i % want.stride);
        if (coloursOnly && offset >= 3 * want.w) continue;
        const std::string where = offset < 3 * want.w ? "pixel (" + std::to_string(offset / 3) + "," +
                                                            std::to_string(y) + ") channel " +
                                                            std::to_string(offset % 3)
                                                      : "padding of row " + std::to_string(y);
        return where + ": want " + std::to_string(want.bytes[i]) + " got " + std::to_string(got[i]);
    }
    return "";
}

inline std::string FirstDifference(const Pic& want, const Pic& got, bool coloursOnly = false) {
    return FirstDifference(want, got.bytes.data(), coloursOnly);
}

}  // namespace effects_test
