#include "effects/sketch/SketchEdges.h"

#include "effects/sketch/SketchKernels.h"
#include "image/ZOvUrize.h"

namespace sketch {

void ApplyDirectionalEdge(ZOvUrize& image, int direction, int sensitivity, int strength) {
    if (image.IsBaseEmpty()) return;
    const auto kernel = BuildDirectionalEdgeKernel(direction, sensitivity, strength);
    if (!kernel) return;
    image.ConvolveInverted(kernel->cells.data(), kernel->size, kernel->divisor);
}

void SmoothForEdges(ZOvUrize& image, int vagueness) {
    // The convolution itself would report a missing layer as a message; the sketch
    // commands make the layer just before, so here its absence is quietly nothing.
    if (vagueness < 1 || vagueness > 5 || image.IsOverEmpty()) return;
    const filters::Kernel& cone = ConeSmoothingKernel();
    for (int pass = 0; pass < vagueness; ++pass) image.ConvolveOver(cone.cells.data(), cone.size, cone.divisor);
}

}  // namespace sketch
