// Glass cells and square pyramids: polygon cells that collect the pixels of a sample
// area, sort each channel on its own and deal the sorted values back over the cell in
// scan order, so that every cell shows a ramp between its darkest and brightest
// values. The effects and their previews run the same kernels in memory rows; a
// preview's region copy runs top-down, which turns the cells upside down on the screen
// as the previews are meant to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/ImageView.h"

namespace mosaic {

// Sorts n bytes ascending in place by counting them: the bytes any correct sort gives,
// in linear time whatever their order.
void SortPool(uint8_t* bytes, size_t n);

enum class GlassShape { Triangles, Diamonds, Hexagons };

// Sizes the glass accepts: width a >= 1, length b >= 1 (b >= 2 for the hexagons, whose
// band pitch 4b / 3 - 1 would otherwise be 0), pools of at most kMostGlassPool bytes.
inline constexpr int64_t kMostGlassPool = int64_t(1) << 22;
bool GlassUsable(GlassShape shape, int32_t a, int32_t b);

// Pairs of cells per anchor, dealt from pools of the samples around the anchor (the
// four mirrored candidates; a slot none of them reaches keeps what the previous cell
// left there, zero at the start of the call). Later anchors' values stay where cells
// overlap. Each band of anchors adds b to the progress. Nothing for unusable sizes.
void Glass(ConstImageView src, ImageView dst, GlassShape shape, int32_t a, int32_t b, RowProgress progress = {});
int64_t GlassSteps(GlassShape shape, int64_t height, int32_t a, int32_t b);

// Pyramid blocks a wide and b long (a >= 1, b >= 2, a x b at most kMostPyramidArea) with
// the apex c columns right of and d rows above the block's left and bottom corners;
// apexes more than kMostApex pixels away do nothing. Each face deals exactly the samples
// it took: the lower faces from the block's bottom corner up, the upper faces from its
// top corner down. Each band of blocks adds b / 2 to the progress.
inline constexpr int64_t kMostPyramidArea = int64_t(1) << 20;
inline constexpr int32_t kMostApex = 1 << 28;
bool PyramidsUsable(int32_t a, int32_t b, int32_t c, int32_t d);
void Pyramids(ConstImageView src, ImageView dst, int32_t a, int32_t b, int32_t c, int32_t d,
              RowProgress progress = {});
int64_t PyramidSteps(int64_t height, int32_t b);

}  // namespace mosaic
