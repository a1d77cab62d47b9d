#include "effects/art/MetalKernels.h"

#include <cstdlib>

#include "effects/Parallel.h"

namespace art {

MetalCurve BuildMetalCurve(int k) {
    MetalCurve t{};
    for (int v = 0; v < 256; ++v) {
        const int depth = std::abs(v % 73 - 36);
        // Beyond the dialogs' depths the entry wraps like the byte it is stored in.
        t[v] = static_cast<uint8_t>(static_cast<int64_t>(255) - static_cast<int64_t>(depth) * k / 10);
    }
    return t;
}

uint8_t GreyLevel(uint8_t blue, uint8_t green, uint8_t red) {
    const double y = 0.11 * blue + 0.59 * green + 0.30 * red;
    if (y > 255) return 255;
    if (y < 0) return 0;
    return static_cast<uint8_t>(y);
}

namespace {

bool Usable(ConstImageView src, ImageView dst) {
    return !src.IsEmpty() && !dst.IsEmpty() && src.width == dst.width && src.height == dst.height;
}

// The grey members' rows, each pixel's grey level taken where it is used (the rule's
// two passes, grey then metal, fused: a pixel's result reads only its own grey), so no
// plane of grey levels is kept. The progress still counts the two passes: two steps a
// row.
template <class Row>
void GreyRows(ConstImageView src, RowProgress progress, Row row) {
    auto twice = [&progress](int n) { return progress(n) && progress(n); };
    effect::ForEachRowBand(src.height, progress ? RowProgress(twice) : RowProgress(),
                           [&](int32_t first, int32_t end) {
                               for (int32_t y = first; y < end; ++y) row(y);
                           });
}

}  // namespace

void MetallizeColor(ConstImageView src, ImageView dst, int k, RowProgress progress) {
    if (!Usable(src, dst)) return;
    const MetalCurve t = BuildMetalCurve(k);
    const int32_t bytes = 3 * src.width;
    effect::ForEachRowBand(src.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* s = src.Row(y);
            uint8_t* d = dst.Row(y);
            for (int32_t i = 0; i < bytes; ++i) d[i] = t[s[i]];
        }
    });
}

void MetallizeGray(ConstImageView src, ImageView dst, int k, RowProgress progress) {
    if (!Usable(src, dst)) return;
    const MetalCurve t = BuildMetalCurve(k);
    const size_t w = static_cast<size_t>(src.width);
    GreyRows(src, progress, [&](int32_t y) {
        const uint8_t* s = src.Row(y);
        uint8_t* d = dst.Row(y);
        for (size_t x = 0; x < w; ++x, s += 3, d += 3) d[0] = d[1] = d[2] = t[GreyLevel(s[0], s[1], s[2])];
    });
}

void Illustrate(ConstImageView src, ImageView dst, int k, int weight, RowProgress progress) {
    if (!Usable(src, dst)) return;
    const MetalCurve t = BuildMetalCurve(k);
    const size_t w = static_cast<size_t>(src.width);
    const int64_t keep = 255 - static_cast<int64_t>(weight);
    // The sums are whole numbers well inside a double's exact range, so multiplying
    // by 1/255 and truncating gives what integer division gives (checked for every
    // weight from -300 to 600 and every pair of levels).
    GreyRows(src, progress, [&](int32_t y) {
        const uint8_t* s = src.Row(y);
        uint8_t* d = dst.Row(y);
        for (size_t x = 0; x < w; ++x, s += 3, d += 3) {
            const int64_t metal = static_cast<int64_t>(weight) * t[GreyLevel(s[0], s[1], s[2])];
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((metal + keep * s[c]) / 255);
        }
    });
}

}  // namespace art
