// Frames for the photo mosaic's run tests: seeded or solid pictures kept in memory and
// handed to the run by a loader, a frame that does not load, and the work picture.
#pragma once

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "tools/MosaicRun.h"

namespace mosaic_test {

using effects_test::Pic;

// The picture as the current buffer of `into` (no other buffer).
inline void PutPicture(ZOvUrize& into, const Pic& pic) {
    PixelBufferPtr pixels(NewPixelBuffer(pic.bytes.size()));
    std::memcpy(pixels.get(), pic.bytes.data(), pic.bytes.size());
    into.ReplaceCurrentAtSize(pic.w, pic.h, std::move(pixels));
}

inline Pic Solid(int w, int h, int r, int g, int b) {
    Pic p(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            p.At(x, y, 0) = uint8_t(b);
            p.At(x, y, 1) = uint8_t(g);
            p.At(x, y, 2) = uint8_t(r);
        }
    return p;
}

// Frame i is frames[i]; an empty one does not load. It may be called on any thread.
inline tools::MosaicFrameLoader LoaderOf(std::vector<std::optional<Pic>> frames) {
    const auto load = [frames = std::move(frames)](size_t i, ZOvUrize& into, std::string*) {
        if (i >= frames.size() || !frames[i]) return false;
        PutPicture(into, *frames[i]);
        return true;
    };
    return tools::MosaicFrameLoader(load, true);
}

inline Pic CurrentOf(const ZOvUrize& im) { return Pic::Of(im.currentPixels, im); }

}  // namespace mosaic_test
