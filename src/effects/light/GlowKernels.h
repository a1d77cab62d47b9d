// Light diffusion: every pixel with a channel at or above the threshold (a source)
// spreads its colour over a disc (the cloud) or along one, two or three lines through
// it (line, cross, snow), fading linearly with the distance d toward each target's own
// colour: v = trunc((s / R)(R - d) + d (t / R)); every target byte ends as the largest
// of its starting value and all the values it receives, each computed from `src`.
//
// Offsets (dx, dy) are target minus source in memory rows of the views: dy > 0 is a
// higher row index whichever way the view runs, so a preview copy (top row first)
// passes its angles negated to show the streaks as the effect draws them.
//
// src and dst are different buffers of the same size; dst starts as the picture (or
// anything: its bytes are kept where nothing brighter arrives). Progress: one step per
// row. A radius below 1 changes nothing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/ImageView.h"

namespace light {

struct Offset {
    int dx = 0;
    int dy = 0;
    friend bool operator==(const Offset&, const Offset&) = default;
};

// The offsets of the line of `angle` (radians) within the square of `radius`, in the
// order its rule makes them: by columns dx = -radius..radius when |angle| <= pi/4
// (dy = trunc(dx tan angle)), else by rows (dx = trunc(dy tan(pi/2 - angle))). The
// disc's cut (dx^2 + dy^2 < radius^2) is not applied.
std::vector<Offset> LineOffsets(int radius, double angle);

void GlowCloud(ConstImageView src, ImageView dst, int radius, uint8_t threshold, RowProgress progress = {});
void GlowLine(ConstImageView src, ImageView dst, int radius, double angle, uint8_t threshold,
              RowProgress progress = {});
void GlowCross(ConstImageView src, ImageView dst, int radius, double angle1, double angle2, uint8_t threshold,
               RowProgress progress = {});
void GlowSnow(ConstImageView src, ImageView dst, int radius, double angle1, double angle2, double angle3,
              uint8_t threshold, RowProgress progress = {});

// How the glows visit the pairs of source and target. Both give the same bytes:
// Gather walks each target's neighbourhood outward and stops where no source can
// raise it any more (fast where sources are dense); Scatter walks each source's reach
// (fast where they are sparse); Automatic picks per band of rows from the density.
enum class GlowPath { Automatic, Gather, Scatter };
void SetGlowPath(GlowPath path);
GlowPath CurrentGlowPath();

}  // namespace light
