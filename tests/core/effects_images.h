// Small generated images for the effect tests: seeded pixels, a padding sentinel that
// shows whether an effect wrote past the colour bytes, and pixel access by picture
// position.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "effects/Parallel.h"
#include "image/ImageView.h"
#include "image/Random.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace effects_test {

inline constexpr uint8_t kPadding = 0xA5;

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline Rgb PixelAt(const uint8_t* buffer, const ZOvUrize& im, int x, int y) {
    const uint8_t* p = buffer + static_cast<size_t>(y) * im.Stride() + 3 * x;
    return {p[2], p[1], p[0]};
}

inline void SetPixel(uint8_t* buffer, const ZOvUrize& im, int x, int y, Rgb c) {
    uint8_t* p = buffer + static_cast<size_t>(y) * im.Stride() + 3 * x;
    p[0] = static_cast<uint8_t>(c.b);
    p[1] = static_cast<uint8_t>(c.g);
    p[2] = static_cast<uint8_t>(c.r);
}

// A buffer of the image's layout: seeded colour bytes, padding set to kPadding.
inline uint8_t* NewSeededBuffer(const ZOvUrize& im, uint32_t seed) {
    uint8_t* buffer = NewPixelBuffer(im.BufferSize());
    std::memset(buffer, kPadding, im.BufferSize());
    EffectRandom random(seed);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            SetPixel(buffer, im, x, y, {random.Next() & 255, random.Next() & 255, random.Next() & 255});
    return buffer;
}

// An image whose base holds seeded pixels; no other buffer.
inline std::unique_ptr<ZOvUrize> SeededImage(int w, int h, uint32_t seed = 1) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    ReleaseBuffer(im->basePixels);
    im->basePixels = NewSeededBuffer(*im, seed);
    return im;
}

// As SeededImage, with a seeded current buffer of its own, so that what a member
// writes and what it leaves both show.
inline std::unique_ptr<ZOvUrize> SeededImageWithCurrent(int w, int h, uint32_t baseSeed, uint32_t currentSeed) {
    auto im = SeededImage(w, h, baseSeed);
    im->currentPixels = NewSeededBuffer(*im, currentSeed);
    return im;
}

// Tests that set the parallel runner's thread count: the default is put back after each.
class ParallelThreadsTest : public ::testing::Test {
protected:
    void TearDown() override { effect::SetParallelThreads(0); }
};

// A 16 x 16 base in which every channel takes each of the 256 byte values once:
// pixel i is (i, 255 - i, 7 i mod 256).
inline std::unique_ptr<ZOvUrize> AllLevelsImage() {
    auto im = SeededImage(16, 16);
    for (int i = 0; i < 256; ++i) SetPixel(im->basePixels, *im, i % 16, i / 16, {i, 255 - i, (7 * i) % 256});
    return im;
}

inline ConstImageView BufferView(const uint8_t* buffer, const ZOvUrize& im) {
    return {buffer, im.width, im.height, im.Stride(), true};
}

inline uint8_t* CopyOf(const uint8_t* buffer, const ZOvUrize& im) {
    uint8_t* copy = new uint8_t[im.BufferSize()];
    std::memcpy(copy, buffer, im.BufferSize());
    return copy;
}

// True when every padding byte of the buffer holds `value`.
inline bool PaddingIs(const uint8_t* buffer, const ZOvUrize& im, uint8_t value) {
    for (int y = 0; y < im.height; ++y)
        for (int i = im.width * 3; i < im.Stride(); ++i)
            if (buffer[static_cast<size_t>(y) * im.Stride() + i] != value) return false;
    return true;
}

// The region (x0, y0, w, h) of a buffer, copied top row first as a dialog's preview
// copy holds it, rows without padding.
struct RegionCopy {
    std::vector<uint8_t> bytes;
    int width = 0, height = 0;
    ImageView View() { return {bytes.data(), width, height, width * 3, false}; }
};

inline RegionCopy CopyRegion(const uint8_t* buffer, const ZOvUrize& im, int x0, int y0, int w, int h) {
    RegionCopy c{std::vector<uint8_t>(static_cast<size_t>(w) * h * 3), w, h};
    for (int row = 0; row < h; ++row)
        std::memcpy(&c.bytes[static_cast<size_t>(row) * w * 3],
                    buffer + static_cast<size_t>(y0 + h - 1 - row) * im.Stride() + 3 * x0, static_cast<size_t>(w) * 3);
    return c;
}

}  // namespace effects_test
