// The picture wrapped round a cylinder and seen from the side: the wrapped length L
// becomes the circumference, the visible front half is 2 trunc(L / 2 pi) long, and
// each pixel darkens (or lightens, for a negative shade) by its depth behind the
// front times shade. shift turns the cylinder by that many pixels of the picture.
// progress steps once per destination row.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace geometry {

// 2 trunc(length / 2 pi): 0 for a length under 7.
int32_t RolledLength(int32_t length);

// The command's arguments from the dialog's "陰影" (-100..100) and "角度" (degrees)
// and the length the roll runs across, taken before the roll changes it.
double RollShade(int shade, int32_t length);
int RollShift(int angle, int32_t length);

// dst is RolledLength(src.width) x src.height. Refused (false, nothing written) when
// the picture is under 7 pixels wide, dst has another size or shade is not finite.
bool RollHorizontal(ConstImageView src, ImageView dst, double shade, int shift, RowProgress progress = {});
// dst is src.width x RolledLength(src.height); rows counted from the picture's top, so
// the top of the visible half is the picture's row shift from the top.
bool RollVertical(ConstImageView src, ImageView dst, double shade, int shift, RowProgress progress = {});

}  // namespace geometry
