// The EXIF orientation of a JPEG file: how the stored picture must be turned to be
// seen upright (phones store portraits sideways and say so in this one tag), and the
// turn itself, one output row at a time from the whole stored picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/ByteSource.h"

namespace codec {

// The orientation tag (0x0112) of IFD0 in the file's first APP1 "Exif" segment:
// 1 normal, 2 mirrored left to right, 3 turned 180 degrees, 4 mirrored top to bottom,
// 5 transposed (rows become columns), 6 to be turned 90 degrees clockwise to view,
// 7 transversed, 8 to be turned 90 degrees anticlockwise to view.
// 1 when the file has no such tag or anything on the way to it is malformed (a
// segment or an IFD that runs past its end, a type other than SHORT, a count other
// than 1, a value outside 1..8). Reads nothing outside `file`, and nothing of an
// Exif segment outside that segment; follows no IFD links, so it cannot loop.
int ReadExifOrientation(const uint8_t* file, size_t size);
// The same, read from `file` as far as the walk goes: the marker segments' headers
// up to the scan and the one Exif segment.
int ReadExifOrientation(ByteSource& file);

// True for the orientations that swap the picture's width and height (5..8).
inline bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// Writes output row y (top row first) of the picture `stored` (storedWidth x
// storedHeight, 3 bytes a pixel, rows packed top row first) shown in `orientation`
// (1..8): 3 x the output width bytes, the output width being storedHeight when the
// orientation swaps sides, else storedWidth.
void OrientedRow(const uint8_t* stored, int32_t storedWidth, int32_t storedHeight,
                 int orientation, int32_t y, uint8_t* out);

}  // namespace codec
