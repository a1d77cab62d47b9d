// Cylinder mosaics: a x b tiles, each painted with its mean colour plus light and
// shaded darker by `shade` per pixel of distance from its middle line, so that it
// reads as a curved bar. Bands of tiles are staggered by (k mod feed) feed-ths of a
// tile, band k counted from 0.
//
// Tiles are anchored at their first memory row and column; the row index i of the
// shading counts memory rows from there (picture rows up for an image, region rows
// down for a preview's copy), so effect and preview share these kernels.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace mosaic {

// Where each band's first tile starts, for a stagger `shift` (0 <= shift < tile):
// the picture's grid at -shift, a preview region's at shift - tile.
enum class CylinderGrid { Picture, Region };

// Row bands of b rows from row 0, band k's first tile at the grid's column for
// shift (k mod feed) x a / feed; the across flag shades by column instead of row.
// One progress step of b per band. Sizes or feed below 1 do nothing.
void CylindersFeedHorizontal(ConstImageView src, ImageView dst, int tileWidth, int tileLength, double light,
                             double shade, bool across, int feed, CylinderGrid grid = CylinderGrid::Picture,
                             RowProgress progress = {});

// Column bands of a columns from column 0, band k's first tile at the grid's row for
// shift (k mod feed) x (b / feed). One progress step per band of
// CylinderColumnBandProgress. Sizes or feed below 1 do nothing.
void CylindersFeedVertical(ConstImageView src, ImageView dst, int tileWidth, int tileLength, double light,
                           double shade, bool across, int feed, CylinderGrid grid = CylinderGrid::Picture,
                           RowProgress progress = {});

// What each column band adds to the progress: height / (width / a) truncated, or the
// whole height when a tile is wider than the picture (no division by 0).
int32_t CylinderColumnBandProgress(int32_t width, int32_t height, int tileWidth);

}  // namespace mosaic
