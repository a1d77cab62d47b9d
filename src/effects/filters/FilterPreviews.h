// What the filter dialogs' previews share around the kernels: a private copy of the
// region to read from while the region itself is written, and the white margin that
// the convolution previews show where their kernel would leave the region.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/ImageView.h"

namespace previews {

// The region's pixels, rows packed, in the region's row order.
inline std::vector<uint8_t> Copy(ConstImageView region) {
    const size_t row = size_t(std::max(region.width, 0)) * 3;
    std::vector<uint8_t> bytes(row * size_t(std::max(region.height, 0)));
    for (int32_t y = 0; y < region.height; ++y) std::memcpy(bytes.data() + row * size_t(y), region.Row(y), row);
    return bytes;
}

// A view of a copy made by Copy, shaped like its region.
inline ConstImageView ViewOf(const std::vector<uint8_t>& copy, ConstImageView region) {
    return {copy.data(), region.width, region.height, ptrdiff_t(region.width) * 3, region.bottomUp};
}

// Every pixel within `margin` of an edge becomes white: the whole region when it is no
// wider or higher than twice the margin.
inline void WhiteMargin(ImageView region, int margin) {
    if (margin <= 0) return;
    for (int32_t y = 0; y < region.height; ++y) {
        uint8_t* row = region.Row(y);
        if (y < margin || y >= region.height - margin) {
            std::memset(row, 255, size_t(region.width) * 3);
            continue;
        }
        const int32_t edge = std::min<int32_t>(margin, region.width);
        std::memset(row, 255, size_t(edge) * 3);
        const int32_t right = std::max<int32_t>(region.width - margin, edge);
        std::memset(row + size_t(right) * 3, 255, size_t(region.width - right) * 3);
    }
}

}  // namespace previews
