// Disc, sphere and honeycomb patterns: a honeycomb of hexagonal cells of side
// `spacing`, laid from (-spacing, -spacing) in memory rows, with one circle of radius
// spacing x ratio painted into every cell. The effects and their dialog's previews run
// the same kernels; a preview passes its region copy (rows from the top) and the light
// position mirrored top to bottom (MirroredLight).
//
// Cells run band by band in the lattice's order, one progress step of the lattice's
// row height per band. The cells of a band lie apart, so they run in parallel; no
// pixel belongs to two cells (PolygonCells.h), so the bytes never depend on the order.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace mosaic {

// Whether the kernels take this spacing on a width x height view: below 2 the
// lattice's rows would never climb, and a lattice too large for 32-bit points or for
// memory is not built. Other spacings leave the picture as it is.
bool PatternSpacingUsable(int64_t width, int64_t height, int64_t spacing);

struct Background {
    uint8_t red = 0, green = 0, blue = 0;
};

// Inside each circle the cell's mean colour over src, outside it the background.
void TileDiscs(ConstImageView src, ImageView dst, int32_t spacing, double ratio, Background back,
               RowProgress progress = {});

// Inside each circle the cell's mean + brightness - trunc(shade x distance from the
// light point); outside it the background. lightPosition 0..6 (others light the centre).
void TileSpheres(ConstImageView src, ImageView dst, int32_t spacing, int32_t shade, int32_t brightness, double ratio,
                 Background back, int32_t lightPosition, RowProgress progress = {});

// In place: inside each circle the pixel + brightness - trunc(shade x distance from the
// centre); outside it unchanged.
void TileRaisedRounds(ImageView image, int32_t spacing, int32_t shade, int32_t brightness, double ratio,
                      RowProgress progress = {});

// In place: inside each circle the pixel + brightness - trunc(shade x distance from the
// light point); outside it the background.
void TilePatternedSpheres(ImageView image, int32_t spacing, int32_t shade, int32_t brightness, double ratio,
                          Background back, int32_t lightPosition, RowProgress progress = {});

// In place: the pixels outside each circle take the background.
void TilePatternedDiscs(ImageView image, int32_t spacing, double ratio, Background back, RowProgress progress = {});

// The light position that lights the same side on the screen in a view whose rows run
// the other way (a preview's region copy).
inline int32_t MirroredLight(int32_t lightPosition) {
    return lightPosition >= 1 && lightPosition <= 6 ? 7 - lightPosition : lightPosition;
}

// What the five kernels add to the progress on a picture `height` rows high (0 for a
// spacing they leave alone).
int64_t PatternSteps(int64_t width, int64_t height, int32_t spacing);

}  // namespace mosaic
