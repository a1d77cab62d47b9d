// Mirrors and turns are pure copies, so their cost is memory traffic: the mirrors move
// whole rows, and the quarter turns walk the picture in small square tiles so that
// the source column they read and the destination rows they write both stay in cache.
#include "effects/geometry/FlipKernels.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "effects/Parallel.h"

namespace geometry {

namespace {

static_assert(std::endian::native == std::endian::little, "the 8-byte moves take pixels from the low bytes");

void CopyPixel(const uint8_t* from, uint8_t* to) { std::memcpy(to, from, 3); }

// A pixel and the byte after it, where both lie inside the colour bytes: one move.
void CopyPixelAndNext(const uint8_t* from, uint8_t* to) { std::memcpy(to, from, 4); }

bool SameSize(const ConstImageView& src, const ImageView& dst) {
    return !src.IsEmpty() && !dst.IsEmpty() && src.width == dst.width && src.height == dst.height;
}

// The memory row of src that shows the picture row mirrored to dst's memory row y.
int32_t MirroredRow(const ConstImageView& src, const ImageView& dst, int32_t y) {
    return src.RowFromBottom(src.height - 1 - dst.RowFromBottom(y));
}

// The memory row of src that shows the same picture row as dst's memory row y.
int32_t SameRow(const ConstImageView& src, const ImageView& dst, int32_t y) {
    return src.RowFromBottom(dst.RowFromBottom(y));
}

// Pixels first .. W - 1 in steps of `step` from the mirrored column of `in`.
void MirrorColumns(const uint8_t* in, uint8_t* out, int32_t width, int32_t first, int32_t step) {
    const uint8_t* from = in + 3 * static_cast<ptrdiff_t>(width - 1 - first);
    uint8_t* to = out + 3 * static_cast<ptrdiff_t>(first);
    const ptrdiff_t jump = 3 * static_cast<ptrdiff_t>(step);
    for (int32_t x = first; x < width; x += step, from -= jump, to += jump) CopyPixel(from, to);
}

// A whole row mirrored, two pixels per 8-byte move: each move reads source pixels
// s - 1 and s (and 2 bytes after them) and writes s, s - 1 (and 2 bytes that the next
// move overwrites). The ends go pixel by pixel so that neither the read nor the write
// leaves the row's colour bytes.
void MirrorRow(const uint8_t* in, uint8_t* out, int32_t width) {
    int32_t x = 0;
    if (width >= 2) {
        CopyPixel(in + 3 * static_cast<ptrdiff_t>(width - 1), out);
        x = 1;
        // Pixel pair (x, x + 1) reads source pixels from width - 2 - x; the move's last
        // two bytes must still fall inside the row on both sides.
        for (; x + 3 < width; x += 2) {
            uint64_t pair;
            std::memcpy(&pair, in + 3 * static_cast<ptrdiff_t>(width - 2 - x), 8);
            const uint64_t swapped = ((pair >> 24) & 0xFFFFFF) | ((pair & 0xFFFFFF) << 24);
            std::memcpy(out + 3 * static_cast<ptrdiff_t>(x), &swapped, 8);
        }
    }
    MirrorColumns(in, out, width, x, 1);
}

// dst's row y from src's row sourceRow, mirrored left to right when `mirror`.
template <class SourceRow>
void CopyRows(ConstImageView src, ImageView dst, RowProgress progress, bool mirror, SourceRow sourceRow) {
    if (!SameSize(src, dst)) return;
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* in = src.Row(sourceRow(y));
            if (mirror)
                MirrorRow(in, dst.Row(y), dst.width);
            else
                std::memcpy(dst.Row(y), in, 3 * static_cast<size_t>(dst.width));
        }
    });
}

// The kept checkerboard square takes dst's own row; the others take `mirrored`
// (another row, or the same row when mirroring left to right).
enum class Half { Horizontal, Vertical, Both };

void HalfFlip(ConstImageView src, ImageView dst, RowProgress progress, Half half) {
    if (!SameSize(src, dst)) return;
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* own = src.Row(SameRow(src, dst, y));
            uint8_t* out = dst.Row(y);
            std::memcpy(out, own, 3 * static_cast<size_t>(dst.width));
            // x + r odd: the first such column is 1 on even rows, 0 on odd ones.
            const int32_t start = 1 - (dst.RowFromBottom(y) & 1);
            if (half == Half::Horizontal) {
                MirrorColumns(own, out, dst.width, start, 2);
            } else if (half == Half::Both) {
                MirrorColumns(src.Row(MirroredRow(src, dst, y)), out, dst.width, start, 2);
            } else {
                const uint8_t* other = src.Row(MirroredRow(src, dst, y));
                for (int32_t x = start; x < dst.width; x += 2)
                    CopyPixel(other + 3 * static_cast<ptrdiff_t>(x), out + 3 * static_cast<ptrdiff_t>(x));
            }
        }
    });
}

// Tiles of kTile x kTile pixels: both tiles (read and written) fit in the first-level
// cache together.
constexpr int32_t kTile = 64;

void QuarterTurn(ConstImageView src, ImageView dst, RowProgress progress, bool clockwise) {
    if (src.IsEmpty() || dst.IsEmpty() || dst.width != src.height || dst.height != src.width) return;
    // New column x' reads source picture row x' (clockwise) or H - 1 - x': memory rows
    // a fixed step apart.
    const uint8_t* row0 = src.Row(src.RowFromBottom(clockwise ? 0 : src.height - 1));
    const ptrdiff_t rowStep = (src.bottomUp == clockwise) ? src.stride : -src.stride;
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y0 = first; y0 < end; y0 += kTile) {
            const int32_t y1 = std::min(end, y0 + kTile);
            for (int32_t x0 = 0; x0 < dst.width; x0 += kTile) {
                const int32_t x1 = std::min(dst.width, x0 + kTile);
                for (int32_t y = y0; y < y1; ++y) {
                    // New row r' reads source column W - 1 - r' (clockwise) or r'.
                    const int32_t r = dst.RowFromBottom(y);
                    const ptrdiff_t column = 3 * static_cast<ptrdiff_t>(clockwise ? src.width - 1 - r : r);
                    uint8_t* out = dst.Row(y) + 3 * static_cast<ptrdiff_t>(x0);
                    // The wide move reads the next source pixel's first byte and writes
                    // over the next new pixel's, which its own move then sets: not on
                    // the source's last column nor for the new row's last pixel.
                    const int32_t wide = column + 3 < 3 * static_cast<ptrdiff_t>(src.width)
                                             ? std::min(x1, dst.width - 1)
                                             : x0;
                    const uint8_t* in = row0 + rowStep * x0 + column;
                    int32_t x = x0;
                    for (; x < wide; ++x, out += 3, in += rowStep) CopyPixelAndNext(in, out);
                    for (; x < x1; ++x, out += 3, in += rowStep) CopyPixel(in, out);
                }
            }
        }
    });
}

}  // namespace

void FlipHorizontal(ConstImageView src, ImageView dst, RowProgress progress) {
    CopyRows(src, dst, progress, true, [&](int32_t y) { return SameRow(src, dst, y); });
}

void FlipVertical(ConstImageView src, ImageView dst, RowProgress progress) {
    CopyRows(src, dst, progress, false, [&](int32_t y) { return MirroredRow(src, dst, y); });
}

void FlipBoth(ConstImageView src, ImageView dst, RowProgress progress) {
    CopyRows(src, dst, progress, true, [&](int32_t y) { return MirroredRow(src, dst, y); });
}

void Rotate180(ConstImageView src, ImageView dst, RowProgress progress) { FlipBoth(src, dst, progress); }

void FlipHalfHorizontal(ConstImageView src, ImageView dst, RowProgress progress) {
    HalfFlip(src, dst, progress, Half::Horizontal);
}

void FlipHalfVertical(ConstImageView src, ImageView dst, RowProgress progress) {
    HalfFlip(src, dst, progress, Half::Vertical);
}

void FlipHalfBoth(ConstImageView src, ImageView dst, RowProgress progress) {
    HalfFlip(src, dst, progress, Half::Both);
}

Size QuarterTurnSize(int32_t width, int32_t height) { return {height, width}; }

void Rotate90Clockwise(ConstImageView src, ImageView dst, RowProgress progress) {
    QuarterTurn(src, dst, progress, true);
}

void Rotate90CounterClockwise(ConstImageView src, ImageView dst, RowProgress progress) {
    QuarterTurn(src, dst, progress, false);
}

}  // namespace geometry
