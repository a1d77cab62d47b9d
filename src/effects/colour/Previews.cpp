/*
 * Turns each dialog's control values into calls on the colour kernels, always with the region as
 * both source and destination. Shifts, gammas, levels and posterization become per-channel tables
 * for ApplyTables, while hue, saturation, brightness and two-tone go to their own kernels. Each
 * table is built for the one call, and nothing is kept between calls.
 */
#include "effects/colour/Previews.h"

namespace colour {

void PreviewColourAdjust(ImageView region, int mode, int s1, int s2, int s3, ChannelAmounts photoMean) {
    const auto shift = [&](ChannelAmounts a) {
        const ChannelTable r = ShiftTable(a.red), g = ShiftTable(a.green), b = ShiftTable(a.blue);
        ApplyTables(region, region, &r, &g, &b);
    };
    switch (mode) {
    case 1:
        shift({s1, s2, s3});
        break;
    case 2:
        // Cyan 10 with magenta and yellow at 0 gives amounts -30, 10 and 10.
        shift(CmyAmounts(s1, s2, s3));
        break;
    case 3:
        ShiftHueSatBri(region, region, s1, s2, s3, kColourAdjustPreviewPi);
        break;
    case 4:
        // Moves each channel by its slider minus the photo's mean, so slider 100 against a red
        // mean of 80 shifts red by 20.
        shift({s1 - photoMean.red, s2 - photoMean.green, s3 - photoMean.blue});
        break;
    case 5: {
        // The opener passes each position x 0.1 as the gamma.
        const ChannelTable r = GammaTable(s1 * 0.1), g = GammaTable(s2 * 0.1), b = GammaTable(s3 * 0.1);
        ApplyTables(region, region, &r, &g, &b);
        break;
    }
    case 6:  // brightness alone; the hidden sliders count as 0
        ShiftHueSatBri(region, region, 0, 0, s3, kColourAdjustPreviewPi);
        break;
    case 7:  // saturation alone
        ShiftHueSatBri(region, region, 0, s2, 0, kColourAdjustPreviewPi);
        break;
    default:
        break;
    }
}

void PreviewTone(ImageView region, int mode, int s) {
    switch (mode) {
    case 1: {
        // The effect's level mapping, without its rounding to single precision.
        const ChannelTable t = LevelTable(0.0f, 255.0f, static_cast<float>(s), static_cast<float>(255 - s), false);
        ApplyTables(region, region, &t, &t, &t);
        break;
    }
    case 2: {
        const ChannelTable t = ShiftTable(s);
        ApplyTables(region, region, &t, &t, &t);
        break;
    }
    case 3:
        // A slider below 1 leaves the region as it is.
        if (s >= 1) {
            const ChannelTable t = PosterizeTable(s);
            ApplyTables(region, region, &t, &t, &t);
        }
        break;
    case 4:
        TwoTone(region, region, s);
        break;
    default:
        break;
    }
}

void PreviewLevelStretch(ImageView region, int channels, int min, int max) {
    if (channels < 0 || channels > 3) return;
    // The preview rounds to single precision only red and green of the RGB stretch.
    const auto table = [&](bool single) {
        return LevelTable(0.0f, 255.0f, static_cast<float>(min), static_cast<float>(max), single);
    };
    const ChannelTable single = table(true), plain = table(false);
    // RGB writes all three channels. Channels 1 to 3 write only the chosen one, and the null
    // tables leave the other channels' bytes untouched.
    const ChannelTable* red = channels == 0 ? &single : channels == 1 ? &plain : nullptr;
    const ChannelTable* green = channels == 0 ? &single : channels == 2 ? &plain : nullptr;
    const ChannelTable* blue = channels == 0 || channels == 3 ? &plain : nullptr;
    ApplyTables(region, region, red, green, blue);
}

}  // namespace colour
