// The preview rules of the colour and tone dialogs, applied to a dialog's copy of its
// previewed region (top row first). Each runs the effect's own kernel with the
// controls' current values and passes the ways the dialog's preview differs from the
// effect as arguments. A mode without a rule leaves the region as it is.
#pragma once

#include "effects/colour/ColourKernels.h"

namespace colour {

// The colour adjustment dialog: s1, s2, s3 are sliders 1066, 1067, 1068; photoMean
// is the mean colour of the full-size image the average-colour effect will read.
void PreviewColourAdjust(ImageView region, int mode, int s1, int s2, int s3, ChannelAmounts photoMean);

// The tone dialog: s is slider 1066.
void PreviewTone(ImageView region, int mode, int s);

// The histogram dialog: channels 0 RGB, 1 R, 2 G, 3 B; min and max the two sliders.
void PreviewLevelStretch(ImageView region, int channels, int min, int max);

// The luma-chroma conversions of the colour adjustment dialog's preview take pi as
// 3.141592654.
inline constexpr double kColourAdjustPreviewPi = 3.141592654;

}  // namespace colour
