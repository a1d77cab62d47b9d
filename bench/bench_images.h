// The benchmarks' seeded 24-megapixel image (6000 x 4000): random base bytes, the over
// layer a copy of them, the current buffer zero. Made once per seed and kept.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace benchimages {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

inline ZOvUrize& SeededPhoto(uint32_t seed) {
    static std::map<uint32_t, std::unique_ptr<ZOvUrize>> images;
    std::unique_ptr<ZOvUrize>& image = images[seed];
    if (!image) {
        image = std::make_unique<ZOvUrize>(kWidth, kHeight, 0, 0, 0);
        EffectRandom random(seed);
        for (size_t i = 0; i < image->BufferSize(); ++i)
            image->basePixels[i] = static_cast<uint8_t>(random.Next() >> 7);
        image->CopyBaseToOver();
        image->currentPixels = NewZeroedBuffer(image->BufferSize());
    }
    return *image;
}

}  // namespace benchimages
