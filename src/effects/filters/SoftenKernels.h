// The soften family's pixel rules on plain views: detail (Gaussian unsharp masking
// that keeps the average brightness), the median blend of the skin and illustration
// tools, and noise removal by medians. The sharpen-and-soften dialog previews with
// them on its region copy; the photo tools run them on their own pixels.
//
// Each reads src and writes dst (same size, not overlapping) and computes every
// pixel; progress steps once per row (Detail: as its comment says). The median windows
// reach past the view through the centre pixel (border::ThroughCentre2D), which gives
// the same cells whichever way the rows run. The two medians are the photo tools'
// kernels (RankKernels.h) with the dialog's int values, so the preview shows exactly
// what the tool gives.
#pragma once

#include "image/ImageView.h"

namespace soften {

// Unsharp masking against the Gaussian of sigma (the pass along the rows into dst,
// copied into rowPass, then the pass along the columns of rowPass, taps cut at the
// view's edges): per channel v = trunc(gain p - amount blur) clamped to 0..255, with
// gain = 1 + amount as the caller forms it (the photo tool in single precision, the
// dialog's preview in double); then every value of a channel less the rise of that
// channel's mean over the view (mean of the v minus mean of src, in double), clamped
// and truncated. rowPass keeps the row pass. src must overlap neither dst nor rowPass.
// progress(1) once per row while the source's mean is taken, once per row of the row
// pass, once per column of the column pass, once per row while the result's mean is
// taken and once per row of the correction; false as soon as it asks to stop.
bool Detail(ConstImageView src, ImageView dst, ImageView rowPass, double sigma, double gain, float amount,
            RowProgress progress = {});
// The same with a row-pass scratch of its own.
bool Detail(ConstImageView src, ImageView dst, double sigma, double gain, float amount, RowProgress progress = {});
// The same bytes with the source taken from photo and the result left there in its
// place (rowPass keeps the row pass as above; the two must not overlap): the column
// pass runs in bands of rows straight into photo, each band's source rows kept in a
// scratch of a few hundred rows until they are sharpened, so that no third picture is
// needed. progress as above: the column pass's once per column is shared out over
// the bands, in order, the same number of calls in all.
bool DetailInPlace(ImageView photo, ImageView rowPass, double sigma, double gain, float amount,
                   RowProgress progress = {});

// Per channel, m = the median of the (2 radius + 1)^2 window, d = |p - m|:
// v = (1 - d / t) m + p d / t in double, clamped to 0..255 and truncated. Pixels nearer
// their median than the threshold t (1..255) move toward it, farther ones away.
void MedianBlend(ConstImageView src, ImageView dst, int radius, int threshold, RowProgress progress = {});

// A pixel that lies more than `limit` from its median in at least one channel takes
// the medians of all three; the others are copied.
void RemoveNoise(ConstImageView src, ImageView dst, int radius, int limit, RowProgress progress = {});

}  // namespace soften
