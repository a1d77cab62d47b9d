// Pixel rules of the colour and tone effects, over plain image views. The ZOvUrize
// members and the dialogs' previews both call these; a preview passes the ways its
// rule differs from its effect's as arguments.
//
// Point operations whose output depends only on the input byte are 256-entry tables
// built with the exact formula, then applied by ApplyTables. Every kernel writes only
// the three colour bytes of each pixel: row padding keeps its value. Source and
// destination may be the same view (the over-layer members work in place).
#pragma once

#include <array>
#include <cstdint>

#include "effects/colour/HueModel.h"
#include "image/ImageView.h"

namespace colour {

using ChannelTable = std::array<uint8_t, 256>;

// dst = table[src] channel by channel, progress per row; a null table leaves that
// channel of dst as it is. Rows run on the row-band runner.
void ApplyTables(ConstImageView src, ImageView dst, const ChannelTable* red, const ChannelTable* green,
                 const ChannelTable* blue, RowProgress progress = {});

// The ways ApplyTables can do its lookups, all giving the same bytes. Automatic takes
// the fastest the processor has; the others are for benchmarks and tests.
enum class TablePath { Automatic, Plain, Avx2, Vbmi };
bool TablePathAvailable(TablePath path);
// False, changing nothing, when the processor lacks the path.
bool SetTablePath(TablePath path);

// v + amount in 16-bit signed arithmetic, clamped.
ChannelTable ShiftTable(int amount);
// 255 * pow(v * 0.00392156862745098, 1 / gamma), clamped and truncated.
ChannelTable GammaTable(double gamma);
// The linear level mapping from [inLow, inHigh] to [outLow, outHigh]; equal input ends
// become [inLow, inLow + 1] (or [254, 255] at 255). The effect rounds each result to
// single precision before truncating (singlePrecision); some previews do not.
ChannelTable LevelTable(float outLow, float outHigh, float inLow, float inHigh, bool singlePrecision = true);
// n >= 1 levels: q = 255 / n, bin k covers k*q .. (k+1)*q - 1 and gives (k+1)*q; the
// last bin reaches 255 and gives 255 (so n > 255 turns every value white).
ChannelTable PosterizeTable(int levels);
ChannelTable InvertTable();

// The one-step cyan/magenta/yellow shift as an amount per channel:
// red m + y - 3c, green c + y - 3m, blue c + m - 3y.
struct ChannelAmounts {
    int red;
    int green;
    int blue;
};
ChannelAmounts CmyAmounts(int cyan, int magenta, int yellow);

// Each channel's mean over all pixels: a 64-bit sum divided by width x height with
// truncation; all 0 for an empty view.
ChannelAmounts ChannelMeans(ConstImageView src);

// Hue, saturation and brightness shift in the luma-chroma model. The result depends
// only on the pixel's colour, so each distinct colour is computed once, or, on the
// vector path, each pixel without the angle's trigonometry (see HsbCache); rows run on
// the row-band runner. False as soon as the progress asks to
// stop (once per row), with the rows not reached left as they were.
bool ShiftHueSatBri(ConstImageView src, ImageView dst, int hueShift, int satShift, int briShift,
                    double pi = luma::kPi, RowProgress progress = {});

// How ShiftHueSatBri remembers the colours it has computed, all giving the same
// bytes. Automatic picks by image size; the others are for benchmarks and tests.
enum class HsbCache {
    Automatic,  // per call (ChosenHsbCache): where the processor has the vector
                // path, pi is luma::kPi and the shift turns the hue or changes the
                // saturation, Vector unless a sample of the picture shows so few
                // colours that the table wins; else by size (brightness
                // alone on a large picture: Table, read as under Vector)
    Vector,     // no table: eight pixels at a time in AVX-512, the exact rule where
                // their sums lie too near a whole number (as Automatic where that
                // path cannot serve); brightness alone: Table, read sixteen pixels at
                // a time where the processor has AVX-512
    None,   // every pixel computed (only a run of equal pixels shares one result)
    Table,  // one lazily filled entry per 24-bit colour, shared by the threads;
            // brightness alone (no saturation shift, the hue turned by whole turns):
            // a nibble per colour saying which channels come out one less
};
void SetHsbCache(HsbCache cache);
// What Automatic takes for a shift of src: Vector, Table or None.
HsbCache ChosenHsbCache(ConstImageView src, int hueShift, int satShift, double pi = luma::kPi);

// Y = (0.11 B + 0.59 G) + 0.3 R, clamped and truncated, into all three channels.
void Greyscale(ConstImageView src, ImageView dst, RowProgress progress = {});
// White where Y (as for Greyscale, unclamped) > threshold, else black.
void TwoTone(ConstImageView src, ImageView dst, int threshold, RowProgress progress = {});
void Fill(ImageView dst, uint8_t red, uint8_t green, uint8_t blue, RowProgress progress = {});
// over = max(over, base) byte by byte.
void Lighten(ConstImageView base, ImageView over, RowProgress progress = {});
// Counts of each channel's bytes; the arrays are cleared first.
void CountLevels(ConstImageView src, int red[256], int green[256], int blue[256]);

}  // namespace colour
