// The order-statistic filters: the rank filter (a chosen rank of each channel's
// square window, blended with the pixel by their difference), the retouch medians
// (the skin and illustration blend and the noise removal) and oil painting (the
// colour of the most frequent brightness level in the window). All read src and
// write dst, which must not overlap; the members pass the image's buffers, the
// dialogs' previews their copy of the region.
//
// Both run on sliding histograms whose results are exactly those of sorting or
// counting each window: rows come from the row-band runner, each band building its
// own column histograms. The ranks of radius 1 and 2 take compare-exchange networks
// instead (RankNetworks.h), with the same results. Images too small for either take
// the per-pixel rule, which reads only inside the view.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace filters {

// The rank filter's blend of the pixel's own value D with the ranked value E: with
// F = |D - E|, E x (1 - F / 15) + D x F / 15 in double precision, clamped to 0..255
// and truncated. The weight is not capped at 1, so a pixel far from E is pushed
// beyond its own value, away from E.
uint8_t RankBlend(uint8_t own, uint8_t ranked);

// Per channel, entry `rank` of the ascending (2r + 1)^2 window values: the cell
// (x + dx, y + dy), or when that is outside the first inside of (x - dx, y - dy),
// (x - dx, y + dy) and (x + dx, y - dy) (border::ThroughCentre2D). blend writes
// RankBlend(own, E), otherwise E itself (the preview). A rank outside the window
// or a negative radius writes nothing. progress steps once per row.
void RankFilter(ConstImageView src, ImageView dst, int radius, int rank, bool blend, RowProgress progress = {});

// The retouch medians: per channel, the median M (entry (n - 1) / 2 of the ascending
// n = (2r + 1)^2 window values, the window as the rank filter's) and the pixel's own
// value P. Both write every pixel of dst and return true, or false at once when
// progress asked to stop (called with 1 once per row, in row order, on the calling
// thread) or the radius is negative (nothing written). Any threshold is taken:
// every value goes through the double arithmetic below and its clamped conversion.
//
// MedianBlend: with F = |P - M|, (1 - F / T) M + F P / T in double precision, 255
// above 255, 0 below 0, else truncated. A deviation smaller than T shrinks, one equal
// to T stays, a larger one grows.
bool MedianBlend(ConstImageView src, ImageView dst, int radius, double threshold, RowProgress progress = {});
// RemoveNoiseMedian: a pixel with |P - M| > T in at least one channel takes the three
// medians, the others keep their bytes (a NaN threshold keeps every pixel).
bool RemoveNoiseMedian(ConstImageView src, ImageView dst, int radius, double threshold, RowProgress progress = {});

// Each pixel takes the colour of the first window position, in the order rows
// -r..r (outer, memory rows) then columns -r..r, whose level is the most frequent
// in the window; when every level occurs once, its own colour. Level = trunc(0.30 R
// + 0.59 G + 0.11 B) / divisor. Each axis reflects through the centre pixel on its
// own (border::ThroughCentre), so a window wider than the image stays inside it.
// A negative radius or a divisor below 1 writes nothing. progress steps three per
// row (the member's five passes add up to three times the height).
void PaintOil(ConstImageView src, ImageView dst, int radius, int divisor, RowProgress progress = {});

// The order the level's luma is summed in: the effect adds red first, the spray
// dialog's oil preview blue first (0.11 B + 0.59 G + 0.3 R). The two sums truncate
// differently on some colours (1, 1, 1 gives 0 red first and 1 blue first).
enum class OilLuma { RedFirst, BlueFirst };
void PaintOil(ConstImageView src, ImageView dst, int radius, int divisor, OilLuma luma, RowProgress progress = {});

}  // namespace filters
