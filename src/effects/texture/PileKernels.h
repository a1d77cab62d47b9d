// Streaks and piles on plain views: the picture cut into bands of whole rows (or
// columns), each band into runs of random length, every run painted from one colour;
// the piles add a light or dark ramp along each run, the brightness piles only the
// ramp over each pixel's own colour.
//
// Rows are memory rows: in an image buffer row 0 is the bottom of the picture, so the
// first band is the bottom one and "up" means higher rows. Every kernel draws from the
// effects' generator seeded with 0, band by band and run by run, so a result depends
// only on the picture and the arguments, never on the thread count.
//
// A band is drawn as: m = rand() % length; at the band's first position also a second
// number r (streaks: rand() % (m + 1), piles: rand() % (m / 2 + 1)); the run covers
// m positions (an empty run paints nothing and the band draws again). The first run
// takes its colour at position r instead of at its start, starts its ramp counter at
// r, and paints nothing at all when r is at or past the band's extent.
//
// Refused (nothing written, no progress): length < 2 (every run would be empty and a
// band would never end), band or thickness < 1, a shade that is not finite.
// progress: one step per band, of the band's thickness (the last band's too, though
// it may stick out of the picture).
#pragma once

#include "image/ImageView.h"

namespace texture {

// Each run takes the base pixel at its start (the band's first run: at r) in the
// band's first line, over all its positions and lines.
void StreakHorizontal(ConstImageView src, ImageView dst, int length, int band, RowProgress progress = {});
void StreakVertical(ConstImageView src, ImageView dst, int length, int band, RowProgress progress = {});

// The run's colour as the streaks take it, plus (lighten nonzero) or minus the ramp
// counter times shade on each channel, clamped to 0..255 and truncated. The counter
// is 0 (first run: r) at one end of the run and rises by one per position towards the
// other, positions outside the picture included:
//   LeftToRight: zero at the run's last column;   RightToLeft: at its first column;
//   TopToBottom: zero at the run's lowest row;    BottomToTop: at its highest row.
void PileLeftToRight(ConstImageView src, ImageView dst, int length, double shade, int thickness, int lighten,
                     RowProgress progress = {});
void PileRightToLeft(ConstImageView src, ImageView dst, int length, double shade, int thickness, int lighten,
                     RowProgress progress = {});
void PileTopToBottom(ConstImageView src, ImageView dst, int length, double shade, int thickness, int lighten,
                     RowProgress progress = {});
void PileBottomToTop(ConstImageView src, ImageView dst, int length, double shade, int thickness, int lighten,
                     RowProgress progress = {});

// As the pile of the same direction, over each pixel's own base colour.
void PileBrightnessLeftToRight(ConstImageView src, ImageView dst, int length, double shade, int thickness,
                               int lighten, RowProgress progress = {});
void PileBrightnessRightToLeft(ConstImageView src, ImageView dst, int length, double shade, int thickness,
                               int lighten, RowProgress progress = {});
void PileBrightnessTopToBottom(ConstImageView src, ImageView dst, int length, double shade, int thickness,
                               int lighten, RowProgress progress = {});
void PileBrightnessBottomToTop(ConstImageView src, ImageView dst, int length, double shade, int thickness,
                               int lighten, RowProgress progress = {});

}  // namespace texture
