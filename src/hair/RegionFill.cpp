// The region operations beside the engine: the flat fill and the cut-out. Both walk
// the region's spans over the part of the box that lies on the source picture.
#include <algorithm>
#include <cstring>

#include "hair/HairSimulation.h"
#include "image/PixelBuffers.h"
#include "platform/Progress.h"

namespace {

// Writes `count` pixels of three bytes in blue, green, red order; `row` must have room for 3 ×
// count bytes, e.g. count 2 writes 6 bytes.
void FillPixels(uint8_t* row, int64_t count, uint8_t b, uint8_t g, uint8_t r) {
    for (int64_t x = 0; x < count; ++x) {
        row[3 * x] = b;
        row[3 * x + 1] = g;
        row[3 * x + 2] = r;
    }
}

}  // namespace

// Builds two opposite layers: the current layer is the base with the region filled flat, and the
// over layer is flat colour everywhere except the region, where it holds the base pixels.
HairResult ZOvUrize::RegionPaintFlat(const Region& region, const CRect& box, uint8_t red, uint8_t green,
                                     uint8_t blue) {
    if (!basePixels) return HairResult::NoArea;
    const size_t stride = static_cast<size_t>(Stride());
    const size_t size = BufferSize();
    WritableForOverwrite(overPixels, size);
    // Zeroing first clears each row's padding, which FillPixels never reaches because it covers
    // only `width` pixels.
    std::memset(overPixels, 0, size);
    for (int32_t y = 0; y < height; ++y) FillPixels(overPixels + static_cast<size_t>(y) * stride, width, blue, green, red);
    WritableForOverwrite(currentPixels, size);
    std::memcpy(currentPixels, basePixels, size);

    // The box is clipped to the picture, e.g. a box from -5 to 20 on a picture 10 wide gives
    // columns 0 to 10.
    const int64_t rowLo = std::max<int64_t>(box.top, 0);
    const int64_t rowHi = std::min<int64_t>(box.bottom, height);
    const int64_t colLo = std::max<int64_t>(box.left, 0);
    const int64_t colHi = std::min<int64_t>(box.right, width);
    for (int64_t y = rowLo; y < rowHi; ++y) {
        // Cancellation is checked once per row, so an abort leaves both layers partly painted.
        if (!PollCancel()) return HairResult::Aborted;
        const size_t rowOffset = static_cast<size_t>(y) * stride;
        for (const RegionSpan& s : region.RowSpans(static_cast<int32_t>(y))) {
            const int64_t lo = std::max<int64_t>(s.left, colLo);
            const int64_t hi = std::min<int64_t>(s.right, colHi);
            if (lo >= hi) continue;
            const size_t at = rowOffset + static_cast<size_t>(lo) * 3;
            FillPixels(currentPixels + at, hi - lo, blue, green, red);
            std::memcpy(overPixels + at, basePixels + at, static_cast<size_t>(hi - lo) * 3);
        }
    }
    return HairResult::Done;
}

HairResult ZOvUrize::CutOutRegion(const Region& region, const CRect& box, uint8_t red, uint8_t green,
                                  uint8_t blue) {
    if (!basePixels) return HairResult::NoArea;
    const int64_t newWidth = int64_t{box.right} - box.left;
    const int64_t newHeight = int64_t{box.bottom} - box.top;
    // An empty or oversized box is refused before any state changes.
    if (newWidth <= 0 || newHeight <= 0 || newWidth > kMaxDimension || newHeight > kMaxDimension)
        return HairResult::NoArea;

    const int64_t sourceWidth = width;
    const int64_t sourceHeight = height;
    const size_t sourceStride = static_cast<size_t>(Stride());
    // The size changes before the new buffer is made, so Stride() and BufferSize() give the
    // cut-out's values, while the base is still read with sourceStride.
    width = static_cast<int32_t>(newWidth);
    height = static_cast<int32_t>(newHeight);
    const size_t stride = static_cast<size_t>(Stride());
    FreeOver();
    ReleaseBuffer(currentPixels);
    currentPixels = NewZeroedBuffer(BufferSize());

    // New row i is source row box.top + i: the picture keeps its orientation.
    const int64_t colLo = std::max<int64_t>(box.left, 0);
    const int64_t colHi = std::min<int64_t>(box.right, sourceWidth);
    for (int64_t i = 0; i < newHeight; ++i) {
        if (!PollCancel()) return HairResult::Aborted;
        uint8_t* out = currentPixels + static_cast<size_t>(i) * stride;
        FillPixels(out, newWidth, blue, green, red);
        const int64_t y = box.top + i;
        // Rows above or below the source keep only the fill colour.
        if (y < 0 || y >= sourceHeight) continue;
        const uint8_t* in = basePixels + static_cast<size_t>(y) * sourceStride;
        for (const RegionSpan& s : region.RowSpans(static_cast<int32_t>(y))) {
            const int64_t lo = std::max<int64_t>(s.left, colLo);
            const int64_t hi = std::min<int64_t>(s.right, colHi);
            // The destination column is lo - box.left, e.g. with box.left -3 a span starting at
            // source column 0 lands at column 3.
            if (lo < hi) std::memcpy(out + (lo - box.left) * 3, in + lo * 3, static_cast<size_t>(hi - lo) * 3);
        }
    }
    return HairResult::Done;
}
