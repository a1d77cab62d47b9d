// Resizing to any size (nearest pixel, bilinear) and the clean reduction, which
// averages blocks of source pixels while leaving one colour out. dst is the target,
// allocated by the caller at the requested size; every pixel of it is written, its
// padding never. Rows are memory rows (the picture's bottom row first in an image
// buffer), columns left to right. progress steps once per target row.
//
// Source coordinates are target coordinates divided by s = target / (source - 1), so
// the last source column and row are reached (nearest) or weighed (bilinear) only
// partly; a source one pixel wide or high maps every target pixel onto that pixel.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "image/ImageView.h"

namespace geometry {

// Source pixel (trunc(x / sx + 0.5), trunc(y / sy + 0.5)). Not an identity at the
// same size: a column near the middle repeats and the last one is dropped.
void ResizeNearest(ConstImageView src, ImageView dst, RowProgress progress = {});
// The four neighbours of (x / sx, y / sy) weighed in double precision and truncated.
void ResizeBilinear(ConstImageView src, ImageView dst, RowProgress progress = {});
// Each target pixel averages (integer division) the source block from
// (trunc(x / sx), trunc(y / sy)), trunc(1 / sx) columns by trunc(1 / sy) rows, over
// the pixels that differ from `ignore` (0x00BBGGRR); a block with none, or an empty
// one, gives the ignore colour.
void ShrinkAveraged(ConstImageView src, ImageView dst, uint32_t ignore, RowProgress progress = {});

// The boxes of the factor s = target / (source - 1): target index t starts at source
// index trunc(t / s), and every box is trunc(1 / s) long (0 when s > 1). A one-pixel
// source has no factor: every box starts at 0 and is empty.
struct FactorBox {
    int32_t first, side;
};
std::vector<FactorBox> FactorBoxes(int32_t target, int32_t source);

// For the wide bilinear paths: blocks of eight target columns, given the byte offsets
// of each column's left and right source pixels (never decreasing) for the first
// `wide` columns. Where a block's sources lie within 64 bytes of the row: the first
// source byte (base), how many bytes they span (span), and where each channel's byte
// sits among them: picks[16 k + j] is channel k of column j's left pixel,
// picks[16 k + 8 + j] of its right one. span 0 where they lie farther apart.
struct NeighbourBlocks {
    std::vector<int32_t> base, span;
    std::vector<std::array<uint8_t, 64>> picks;
};
NeighbourBlocks PlanNeighbourBlocks(const std::vector<int32_t>& left, const std::vector<int32_t>& right,
                                    int32_t wide);

// The division of the clean reduction where a block holds at most kReciprocalCounts
// pixels: a channel sum n of d counted pixels (n <= 255 d) over d is
// (n * CountReciprocal(d)) >> kReciprocalShift. With m = 2^40 / d + 1 = (2^40 + e) / d,
// 0 < e <= d, the product over 2^40 is n / d + n e / (d 2^40); n e <= 255 d^2 < 2^40
// for d <= 2^16, so the excess stays below 1 / d and cannot carry n / d past the next
// integer. Larger blocks divide.
inline constexpr int64_t kReciprocalCounts = int64_t{1} << 16;
inline constexpr int kReciprocalShift = 40;
uint64_t CountReciprocal(uint32_t count);
inline uint32_t DivideByReciprocal(uint32_t sum, uint64_t reciprocal) {
    return static_cast<uint32_t>((sum * reciprocal) >> kReciprocalShift);
}

// The size dialogs' aspect lock: the other side for a typed side, typed * to / from in
// integers, product first (so 1 typed into a landscape width gives a height of 0).
// Clamped to the int range; 0 when `from` is not positive.
int AspectLockedSide(int typed, int from, int to);

}  // namespace geometry
