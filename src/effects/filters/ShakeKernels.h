// The shake effects and the fixed kernels of the hidden filter commands.
//
// The kernels follow LinearFilters.h: cells in array order, stored row 0 weighing the
// row r below the pixel on screen (image buffers run bottom-up), so a kernel that is
// not symmetric top to bottom acts upside down on a top-down region copy.
#pragma once

#include "effects/filters/LinearFilters.h"
#include "image/ImageView.h"

namespace filters {

// The echo (directional shake) of direction 0..5: 11 x 11, centre 0, ones at
// 0 (5,0) (5,10); 1 (0,5) (10,5); 2 (0,0) (10,10); 3 (0,10) (10,0), divisor 2;
// 4 the four corners; 5 the four straight cells five from the centre, divisor 4.
// Each pixel becomes the mean of its neighbours five away; any other direction gives
// an empty kernel (size 0).
Kernel EchoKernel(int direction);
inline constexpr int kEchoDirections = 6;

// 9 x 9: 1 where (i - 4)^2 + (j - 4)^2 <= 17 (57 cells), divisor 57.
Kernel DiscKernel();
// 7 x 7: the 24 cells of the outer ring -1, the centre 24, divisor 1 (sum 0).
Kernel RingKernel();
// 11 x 11: both diagonals 1 (21 cells, the centre once). Divisor 21 keeps the
// brightness; a smaller one brightens.
Kernel MeshKernel(int divisor = 21);
// 11 x 11: column 0 all -1, column 10 all +1, divisor 1.
Kernel ColumnEdgeKernel();
// 7 x 7: the four corners 1, the centre -4, divisor 1.
Kernel CornerEdgeKernel();

// The same kernel with its rows in the opposite order: what a top-down region copy
// needs to look the way the kernel acts on the image.
Kernel RowsReversed(Kernel k);

// The shift shake: for every memory row y whose partner row y + dy lies inside the
// view, each pixel x becomes the floor mean, per byte, of itself and the pixel
// (x - dx, y + dy), or a copy of itself where x - dx lies outside. Rows whose partner
// lies outside are not written. In an image buffer the partner row is dy rows higher
// in the picture, so the copy lands dx right and dy down. src and dst must not
// overlap. progress steps once per row, every row.
void ShakeByOffset(ConstImageView src, ImageView dst, int dx, int dy, RowProgress progress = {});

}  // namespace filters
