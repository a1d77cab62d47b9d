// The soften family's pixel rules on plain views: detail (Gaussian unsharp masking
// that keeps the average brightness), the median blend of the skin and illustration
// tools, and noise removal by medians. The sharpen-and-soften dialog previews with
// them on its region copy; the photo tools run them on their own pixels.
//
// Each reads src and writes dst (same size, not overlapping) and computes every
// pixel; progress steps once per row (Detail: once per row and once per column, in
// its Gaussian). The median windows reach past the view through the centre pixel
// (border::ThroughCentre2D), which gives the same cells whichever way the rows run.
// The two medians are the photo tools' kernels (RankKernels.h) with the dialog's int
// values, so the preview shows exactly what the tool gives.
#pragma once

#include "image/ImageView.h"

namespace soften {

// Unsharp masking against the Gaussian of sigma (rows, then columns, taps cut at the
// view's edges): per channel v = trunc((1 + amount) p - amount blur) clamped to
// 0..255, then every value of a channel less the rise of that channel's mean over
// the view (mean of the v minus mean of src, in double), clamped and truncated.
void Detail(ConstImageView src, ImageView dst, int sigma, float amount, RowProgress progress = {});

// Per channel, m = the median of the (2 radius + 1)^2 window, d = |p - m|:
// v = (1 - d / t) m + p d / t in double, clamped to 0..255 and truncated. Pixels nearer
// their median than the threshold t (1..255) move toward it, farther ones away.
void MedianBlend(ConstImageView src, ImageView dst, int radius, int threshold, RowProgress progress = {});

// A pixel that lies more than `limit` from its median in at least one channel takes
// the medians of all three; the others are copied.
void RemoveNoise(ConstImageView src, ImageView dst, int radius, int limit, RowProgress progress = {});

}  // namespace soften
