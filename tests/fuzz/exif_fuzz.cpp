// Arbitrary bytes as the start of a JPEG file through the EXIF orientation reader,
// and the row turn it selects over a small picture. decode_fuzz reaches the reader
// too, by way of libjpeg; this target spends all its time on the marker walk and the
// TIFF structure. The input is libFuzzer's own buffer of exactly its size, so a read
// past its end shows.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "image/ExifOrientation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int orientation = codec::ReadExifOrientation(data, size);
    if (orientation < 1 || orientation > 8) std::abort();

    // Every row of a 5 x 3 picture turned that way: each stored pixel once.
    constexpr int32_t kWidth = 5, kHeight = 3;
    std::vector<uint8_t> stored(kWidth * kHeight * 3);
    for (size_t i = 0; i < stored.size(); i += 3) stored[i] = uint8_t(i / 3);
    const bool swaps = codec::SwapsSides(orientation);
    const int32_t width = swaps ? kHeight : kWidth, height = swaps ? kWidth : kHeight;
    std::vector<uint8_t> row(size_t(width) * 3);
    unsigned seen = 0;
    for (int32_t y = 0; y < height; ++y) {
        codec::OrientedRow(stored.data(), kWidth, kHeight, orientation, y, row.data());
        for (int32_t x = 0; x < width; ++x) seen |= 1u << row[size_t(x) * 3];
    }
    if (seen != (1u << (kWidth * kHeight)) - 1) std::abort();
    return 0;
}
