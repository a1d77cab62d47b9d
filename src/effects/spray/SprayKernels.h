// The sprays and the sand pictures: every pixel looks at a pixel drawn at random near
// it and takes its colour, or decides by comparing lumas with it.
//
// src is the picture (the members' base), dst the buffer written (the current). y is
// the memory row: in an image buffer row 0 is the bottom, so +y goes up on screen.
// Random offsets are o = rand() % s - s / 2. The source of a displacement is the
// first inside of (x + dx, y + dy), (x + dx, y - dy), (x - dx, y + dy), (x - dx,
// y - dy); a pixel without one keeps what dst holds. All draws of a pixel are made
// before any candidate is tried, so the draw sequence depends only on the size of
// the picture. s < 1 writes nothing. progress steps once per row.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace spray {

// Two draws per pixel: dy, then dx.
void SprayEvenly(ConstImageView src, ImageView dst, int s, RowProgress progress = {});
// One draw d: (x + d, y), then (x - d, y).
void SprayHorizontal(ConstImageView src, ImageView dst, int s, RowProgress progress = {});
// One draw d: (x, y + d), then (x, y - d).
void SprayVertical(ConstImageView src, ImageView dst, int s, RowProgress progress = {});
// One draw d, dx = dy = d: positive d moves up and right on screen.
void SprayRisingDiagonal(ConstImageView src, ImageView dst, int s, RowProgress progress = {});
// One draw d, dx = -d, dy = d: positive d moves up and left on screen.
void SprayFallingDiagonal(ConstImageView src, ImageView dst, int s, RowProgress progress = {});
// One draw o along the steeper axis of the direction `angle` degrees (counter-
// clockwise from the horizontal on screen); the other offset is o times the slope
// (or its inverse), truncated.
void SprayAtAngle(ConstImageView src, ImageView dst, int s, int angle, RowProgress progress = {});
// Three draws: dy, dx, then one whose even values paint the pixel white.
void SprayWhite(ConstImageView src, ImageView dst, int s, RowProgress progress = {});
// Two draws; only (x + dx, y + dy) counts: outside gives white, else the source when
// the pixel's own luma (read from dst) exceeds the source's plus the threshold,
// white otherwise.
void SprayOutline(ConstImageView src, ImageView dst, int s, int threshold, RowProgress progress = {});

// The sand pictures compare the source's luma with the pixel's own value in dst,
// which nothing has written yet. Colours are 0x00BBGGRR.
// The source when brighter, else white; no source keeps the pixel.
void PaintSand(ConstImageView src, ImageView dst, int s, RowProgress progress = {});
// The colour when the source is brighter, else white; no source gives white.
void PaintSandOnWhite(ConstImageView src, ImageView dst, int s, uint32_t colour, RowProgress progress = {});
// Black when the source is brighter, else the colour; no source gives black.
void PaintSandOnBlack(ConstImageView src, ImageView dst, int s, uint32_t colour, RowProgress progress = {});

}  // namespace spray
