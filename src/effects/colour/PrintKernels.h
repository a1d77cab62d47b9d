// Halftone print rules over plain image views: ordered dither with a threshold matrix,
// and error diffusion onto two or three output levels, either by luma with three inks
// or channel by channel. Every kernel writes only the three colour bytes of each pixel.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace colour {

// A colour as the buffers hold it: blue, green, red.
struct Bgr {
    uint8_t b = 0, g = 0, r = 0;
};

// From a colour word 0x00BBGGRR (red in the low byte).
inline Bgr BgrOf(uint32_t colour) {
    return {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)};
}

// What a luma print writes: dark below the cut, light above, mid between the two cuts
// of the three-level prints.
struct Inks {
    Bgr dark, mid, light;
};

// Per channel (a + b) / 2, truncated: the mid tone of the one- and two-ink prints.
Bgr Halfway(Bgr a, Bgr b);

// T = matrix[(picture row from the bottom mod n) * n + column mod n]. OrderedLuma
// writes light where trunc((0.11 B + 0.59 G) + 0.3 R) > T, else dark; OrderedChannels
// sets each channel to 255 where it is > T, else 0. One step per row; the rows run on
// the row-band runner. n < 1 or a null matrix changes nothing.
void OrderedLuma(ConstImageView src, ImageView dst, const int* matrix, int n, Bgr dark, Bgr light,
                 RowProgress progress = {});
void OrderedChannels(ConstImageView src, ImageView dst, const int* matrix, int n, RowProgress progress = {});

// Error diffusion with the twelve gathered Jarvis-Judice-Ninke neighbours over the
// interior (picture rows and columns 2 .. size - 3, when both sides exceed 4), rows from
// the bottom, left to right, strictly in order; then the two outer rows and columns on
// each side copy the ones two inward, skipping any copy that would leave the image.
// dst is both the output and the record of what has been printed; its border is what
// the unprinted neighbours' errors are taken from. One step per interior row.
//
// DiffuseLuma: v from the luma; two levels give dark below 128, else light; three levels
// dark up to 85, mid up to 170, else light.
void DiffuseLuma(ConstImageView src, ImageView dst, const Inks& inks, bool threeLevels, RowProgress progress = {});
// DiffuseChannels: one whole pass per channel, blue, green, red, each writing 0 / 255
// (or 0 / 128 / 255 with three levels) into its own channel only, with its own border
// copies; 3 steps per interior row in all, on the calling thread. The three passes run
// at the same time on the row-band runner.
void DiffuseChannels(ConstImageView src, ImageView dst, bool threeLevels, RowProgress progress = {});

}  // namespace colour
