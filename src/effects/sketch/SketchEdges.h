// The two steps the sketch commands take on the image before they draw: the edges of
// the base found with a directional edge kernel and written dark on white into the
// current buffer, and the over layer smoothed with the cone before the ink modes look
// for edges in it.
#pragma once

class ZOvUrize;

namespace sketch {

// The directional edge kernel (SketchKernels.h) over the base, 255 minus the clamped
// sum into the current buffer: edges whose bright side faces the chosen direction come
// out dark, everything else white. No kernel for the three values, or no base: nothing
// changes.
void ApplyDirectionalEdge(ZOvUrize& image, int direction, int sensitivity, int strength);

// Vagueness 1..5: that many passes of the cone over the over layer, each in place.
// Any other vagueness (0 included), or no over layer: nothing changes.
void SmoothForEdges(ZOvUrize& image, int vagueness);

}  // namespace sketch
