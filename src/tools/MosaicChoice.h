// How the photo mosaic picks the frame of a cell: by colour (the best match among a
// few cheap frames, drawn at random), or in list order, repeating or spread over the
// whole list. Pure functions over the frames' tile means and enabled flags, so the
// run and its tests share them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/Random.h"

namespace tools {

// The tile means of every frame (mean red, green and blue of the frame reduced to
// the cell size), index-aligned with the frame list.
struct TileMeans {
    std::vector<double> red, green, blue;
};

// What the best match weighs: one weight per channel (percent, 0..100) and how many
// frames it draws among.
struct MatchWeights {
    int red = 50, green = 50, blue = 50;
    int candidates = 20;
};

// The cost of a frame for a cell: 0.01 (wr |r - tr| + wg |g - tg| + wb |b - tb|)
// for an enabled frame, 255 for a disabled one (a frame without a flag is disabled).
void TileCosts(double red, double green, double blue, const TileMeans& means, std::span<const int32_t> enabled,
               const MatchWeights& weights, std::vector<double>& costs);

// The narrowing by successive means. Pass 1 counts the costs below 255 and adds them
// up; each later pass starts its total at its own threshold (the last total divided
// by the last count) and adds the costs below that threshold. The narrowing stops
// after the first pass that leaves at most `candidates` frames, or as many as the
// pass before; the result is the threshold of the pass before that one (255 when
// pass 1 stops it). The threshold can grow from one pass to the next (the total
// carries the threshold along), so the count is not sure to fall: after as many
// passes as there are frames and one more, the narrowing stops as if the count had
// repeated, so it never runs on for ever.
double SelectionThreshold(std::span<const double> costs, int candidates);

// The frame of a cell chosen by colour. The frames whose cost lies below the
// selection threshold, in list order, up to `candidates` of them, are appended to
// `candidateList` (which keeps what earlier cells appended); one draw r of the
// generator picks the one appended (m - 1 - r % m)-th, so r = 0 gives the last.
// A cell with no candidate (weights adding up to more than 100 can price every frame
// above the threshold) takes the cheapest enabled frame, the first of equals; the
// generator is drawn once all the same, so the cells after it see the same draws.
// -1 only when no frame is enabled. A candidate count below 1 counts as 1.
int BestTileIndex(double red, double green, double blue, const TileMeans& means, std::span<const int32_t> enabled,
                  const MatchWeights& weights, EffectRandom& random, std::vector<double>& costs,
                  std::vector<int>& candidateList);

// List order, repeating: the first enabled frame at or after `next`, wrapping from the
// last frame to frame 0; `next` becomes the frame after it (0 after the last frame).
// -1, with `next` unchanged, when no frame is enabled.
int NextInListOrder(std::span<const int32_t> enabled, int& next);

// List order over the whole list: cell number `cell` (in placement order, from 0) of
// `cells` takes enabled frame number trunc(enabledAtStart / cells x cell), counting
// the enabled frames in list order from 0. `enabledAtStart` is the count taken when
// the run began; frames disabled since then (frames that did not load) make the
// number run past the enabled ones, and it then counts on from frame 0 again. -1 when
// no frame is enabled.
int WholeRangeIndex(std::span<const int32_t> enabled, int enabledAtStart, int64_t cells, int64_t cell);

}  // namespace tools
