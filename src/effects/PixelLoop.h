// The walk of a pixel rule over two views: the rule is given the source and
// destination pixel (blue, green, red) and sees nothing else, so the rows run in
// bands on the row-band runner, with one progress step per row. Only the area both
// views cover is visited.
#pragma once

#include <algorithm>

#include "effects/Parallel.h"
#include "image/ImageView.h"

namespace effect {

template <class Rule>
void ForEachPixel(ConstImageView src, ImageView dst, RowProgress progress, Rule rule) {
    const int32_t w = std::min(src.width, dst.width);
    const int32_t h = std::min(src.height, dst.height);
    ForEachRowBand(h, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* s = src.Row(y);
            uint8_t* d = dst.Row(y);
            for (int32_t x = 0; x < w; ++x, s += 3, d += 3) rule(s, d);
        }
    });
}

}  // namespace effect
