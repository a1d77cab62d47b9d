// Helpers the effect dialog tests share.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace effects_gui {

// The colour bytes of an RGB888 or BGR888 picture, top row first, without padding.
inline std::vector<uint8_t> Bytes(const QImage& picture) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < picture.height(); ++y)
        bytes.insert(bytes.end(), picture.constScanLine(y), picture.constScanLine(y) + 3 * picture.width());
    return bytes;
}

}  // namespace effects_gui
