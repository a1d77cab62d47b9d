// The photo mosaic's pixel work before the cells are filled: the frames reduced to the
// cell size, the work image enlarged to the mosaic's size, mean colours, the levels of
// the background correction and the shift of a picture toward a colour; and the
// summaries of the frames' tile means over the enabled frames.
//
// The resizers map target index t to source coordinate t / s with s = target /
// (source - 1), so a target column or row never reaches the last source one: the
// area average's boxes are trunc(1 / s) wide (a little narrower than source /
// target, with gaps between them and the last source column and row never read), and
// the bilinear blend of the last target column takes part of its left neighbour.
// A source one pixel wide or high has no source - 1 to divide by: every target index
// then maps onto that pixel (the column or row is repeated), as if the factor's
// source - 1 were 1. A box the factor makes narrower than one pixel (a target not
// smaller than the source) holds one pixel, at trunc(t / s).
//
// Every kernel writes every colour byte of dst it is meant to and never the row
// padding. Where a kernel reads or writes 4 MiB or more, its rows run on the row-band
// runner (the bytes do not depend on the number of threads); smaller pictures, a frame
// or a cell, are done before the runner's threads would be awake, so they are walked
// on the calling thread. progress(1) is called once per target row, in row order, from
// the calling thread (twice over the picture for the shift, which sums before it
// writes).
#pragma once

#include <cstdint>
#include <span>

#include "image/ImageView.h"

namespace tools {

// The sums of each channel over every pixel of the view.
struct ChannelSums {
    uint64_t blue = 0, green = 0, red = 0;
};
ChannelSums SumChannels(ConstImageView src, RowProgress progress = {});

// The mean of each channel: its sum over the pixel count, in double.
struct MeanColour {
    double red = 0, green = 0, blue = 0;
};
MeanColour MeanColourOf(ConstImageView src, RowProgress progress = {});

// dst (its size the target) from src by box averaging: target pixel (x, y) is the
// box of trunc(1 / sx) x trunc(1 / sy) source pixels (at least one each way) from
// (trunc(x / sx), trunc(y / sy)), each channel's 64-bit sum divided by the box's
// pixel count, truncating.
void ResizeAreaAverage(ConstImageView src, ImageView dst, RowProgress progress = {});

// dst from src by bilinear interpolation at (x / sx, y / sy): with P00 at the
// truncated position, P10 one column right, P01 one row up and P11 both, dx and dy
// the fractions, each channel is the truncation of
//   (1 - dx) P01 dy + (1 - dy) P10 dx + P11 dy dx + (1 - dx)(1 - dy) P00
// in double precision, multiplied left to right and added in that order: the sums
// that land a hair beside an integer truncate as that order makes them.
void ResizeBilinearTile(ConstImageView src, ImageView dst, RowProgress progress = {});

// dst := src with every channel moved percent % of the way from the picture's mean
// (64-bit sum over the pixel count, truncated) to the target's (0x00BBGGRR): a byte v
// with difference d becomes trunc(0.01 (percent (d + v) + (100 - percent) v)) held to
// 0..255. Sums the picture first, then writes: progress sees both passes.
void ShiftTowardColor(ConstImageView src, ImageView dst, uint32_t target, int percent, RowProgress progress = {});

// One channel (1 red, 2 green, 3 blue) mapped linearly from [inLow, inHigh] to
// [outLow, outHigh] and blended with its old value by percent %; the other two are
// copied from src. An empty input range is widened by one (downward at 255). A
// channel outside 1..3 leaves dst as it was. A result that is no number (bounds so
// large that the widening cannot separate them) gives 0, like a negative one.
void MapChannelLevels(ConstImageView src, ImageView dst, float outLow, float outHigh, float inLow, float inHigh,
                      int channel, int percent, RowProgress progress = {});

// The table MapChannelLevels looks its channel's bytes up in.
void LevelsTable(float outLow, float outHigh, float inLow, float inHigh, int percent, uint8_t table[256]);

// The background correction in one go: dst := src with each byte k of a pixel (0
// blue, 1 green, 2 red) looked up in levels[k], then moved toward the target as
// ShiftTowardColor moves it, the mean taken over the looked-up bytes. The same bytes
// as MapChannelLevels on each channel followed by ShiftTowardColor, without the
// pictures in between: src is read twice and dst written once, and progress sees
// both passes.
void CorrectColours(ConstImageView src, ImageView dst, const uint8_t levels[3][256], uint32_t target, int percent,
                    RowProgress progress = {});

// The frames' tile means of one channel over the frames whose enabled flag (same
// index) is nonzero; a frame without a flag counts as disabled. Entries are visited
// in list order.
// Their mean, summed in list order; 0 when no frame is enabled (there is no mean to
// give, and 0 keeps every later sum a number).
double MeanOfEnabled(std::span<const double> means, std::span<const int32_t> enabled);
// The largest, starting from 0 (0 when none is enabled).
double LargestOfEnabled(std::span<const double> means, std::span<const int32_t> enabled);
// The smallest, starting from 255 (255 when none is enabled).
double SmallestOfEnabled(std::span<const double> means, std::span<const int32_t> enabled);

}  // namespace tools
