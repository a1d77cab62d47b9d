// Small synthetic photos and image comparisons for the hair simulation tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "image/ZOvUrize.h"

namespace hairtest {

enum class Photo {
    Portrait,    // smooth light background, noise, a darker hair blob
    DarkOnDark,  // hair a little lighter than a dark ground: no outline sample is bright
    Noise,       // every byte random
    Split,       // left half one colour, right half another: ties everywhere
};

inline const char* PhotoName(Photo p) {
    switch (p) {
        case Photo::Portrait: return "portrait";
        case Photo::DarkOnDark: return "dark on dark";
        case Photo::Noise: return "noise";
        case Photo::Split: return "split";
    }
    return "?";
}

inline void SetPixel(ZOvUrize& img, uint8_t* buffer, int32_t x, int32_t row, uint8_t b, uint8_t g, uint8_t r) {
    uint8_t* p = buffer + static_cast<size_t>(row) * static_cast<size_t>(img.Stride()) + static_cast<size_t>(x) * 3;
    p[0] = b;
    p[1] = g;
    p[2] = r;
}

inline const uint8_t* PixelOf(const ZOvUrize& img, const uint8_t* buffer, int32_t x, int32_t row) {
    return buffer + static_cast<size_t>(row) * static_cast<size_t>(img.Stride()) + static_cast<size_t>(x) * 3;
}

// A work image as the simulation finds it: the photo in the base, and a current
// buffer and over layer holding something else (a previous result), with padding
// bytes that are not zero so that whole-buffer copies show.
inline std::unique_ptr<ZOvUrize> MakePhoto(Photo kind, int32_t w, int32_t h, uint32_t seed) {
    auto img = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-12, 12);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto clampByte = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); };
    const size_t size = img->BufferSize();
    for (size_t i = 0; i < size; ++i) img->basePixels[i] = static_cast<uint8_t>(byte(rng));
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t x = 0; x < w; ++x) {
            const double fx = static_cast<double>(x) / w;
            const double fy = static_cast<double>(row) / h;
            const double dx = fx - 0.5;
            const double dy = fy - 0.55;
            const bool hair = dx * dx / 0.09 + dy * dy / 0.06 < 1.0;
            switch (kind) {
                case Photo::Portrait: {
                    const double bg = 170 + 60 * fx - 30 * fy;
                    const double base = hair ? 55 + 20 * fy : bg;
                    SetPixel(*img, img->basePixels, x, row, clampByte(base + 10 + noise(rng)),
                             clampByte(base + noise(rng)), clampByte(base - 15 + noise(rng)));
                    break;
                }
                case Photo::DarkOnDark: {
                    const double base = hair ? 70 : 25 + 10 * fx;
                    SetPixel(*img, img->basePixels, x, row, clampByte(base + noise(rng)), clampByte(base + noise(rng)),
                             clampByte(base + 5 + noise(rng)));
                    break;
                }
                case Photo::Noise:
                    break;
                case Photo::Split:
                    if (x < w / 2)
                        SetPixel(*img, img->basePixels, x, row, 60, 40, 30);
                    else
                        SetPixel(*img, img->basePixels, x, row, 200, 210, 220);
                    break;
            }
        }
    }
    img->currentPixels = new uint8_t[size];
    img->overPixels = new uint8_t[size];
    for (size_t i = 0; i < size; ++i) {
        img->currentPixels[i] = static_cast<uint8_t>(i * 7 + 3);
        img->overPixels[i] = static_cast<uint8_t>(i * 13 + 5);
    }
    return img;
}

// A second image with the same size and buffers.
inline std::unique_ptr<ZOvUrize> CloneImage(const ZOvUrize& src) {
    auto img = std::make_unique<ZOvUrize>();
    img->width = src.width;
    img->height = src.height;
    img->bytesPerPixel = src.bytesPerPixel;
    const size_t size = src.BufferSize();
    const auto copy = [size](const uint8_t* from) -> uint8_t* {
        if (!from) return nullptr;
        uint8_t* to = new uint8_t[size];
        std::memcpy(to, from, size);
        return to;
    };
    img->basePixels = copy(src.basePixels);
    img->currentPixels = copy(src.currentPixels);
    img->overPixels = copy(src.overPixels);
    return img;
}

inline ::testing::AssertionResult SameBuffer(const char* what, const ZOvUrize& a, const uint8_t* pa,
                                             const ZOvUrize& b, const uint8_t* pb) {
    if ((pa == nullptr) != (pb == nullptr))
        return ::testing::AssertionFailure() << what << ": present in only one image";
    if (!pa) return ::testing::AssertionSuccess();
    const size_t size = a.BufferSize();
    for (size_t i = 0; i < size; ++i) {
        if (pa[i] != pb[i]) {
            const size_t stride = static_cast<size_t>(a.Stride());
            return ::testing::AssertionFailure() << what << " differs at buffer row " << i / stride << ", byte "
                                                 << i % stride << ": " << int(pa[i]) << " vs " << int(pb[i]);
        }
    }
    (void)b;
    return ::testing::AssertionSuccess();
}

// Same size, same buffers present, same bytes. After a cut-out the base keeps the old
// size: leave it out then.
inline ::testing::AssertionResult SameImage(const ZOvUrize& a, const ZOvUrize& b, bool withBase = true) {
    if (a.width != b.width || a.height != b.height)
        return ::testing::AssertionFailure() << "sizes " << a.width << "x" << a.height << " vs " << b.width << "x"
                                             << b.height;
    for (auto r : {withBase ? SameBuffer("base", a, a.basePixels, b, b.basePixels) : ::testing::AssertionSuccess(),
                   SameBuffer("current", a, a.currentPixels, b, b.currentPixels),
                   SameBuffer("over", a, a.overPixels, b, b.overPixels)}) {
        if (!r) return r;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace hairtest
