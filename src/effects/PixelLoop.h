// The walk of a pixel rule over two views: rows in memory order, the progress called
// at the top of each row, the rule given the source and destination pixel (blue,
// green, red). Only the area both views cover is visited.
#pragma once

#include <algorithm>

#include "image/ImageView.h"

namespace effect {

template <class Rule>
void ForEachPixel(ConstImageView src, ImageView dst, RowProgress progress, Rule rule) {
    const int32_t w = std::min(src.width, dst.width);
    const int32_t h = std::min(src.height, dst.height);
    for (int32_t y = 0; y < h; ++y) {
        progress(1);
        const uint8_t* s = src.Row(y);
        uint8_t* d = dst.Row(y);
        for (int32_t x = 0; x < w; ++x, s += 3, d += 3) rule(s, d);
    }
}

}  // namespace effect
