#include "effects/sketch/SketchKernels.h"

#include <cstdint>

namespace sketch {

std::optional<filters::Kernel> BuildDirectionalEdgeKernel(int direction, int sensitivity, int strength,
                                                          RowOrder rows) {
    if (direction < 0 || direction > 8 || direction == kCentreDirection) return std::nullopt;
    if (sensitivity < 1 || sensitivity > 5 || strength < 1 || strength > sensitivity) return std::nullopt;

    const int s = sensitivity;
    const int size = 2 * s + 1;
    // One step away from the button, in kernel rows and columns: for a button above
    // the centre a lower stored row (bottom-up rows, so a line further down on
    // screen), for one on the left a higher column. The -1 taps lie along this step,
    // the +1 taps the other way, toward the button.
    const int dr = direction / 3 - 1;
    const int dc = 1 - direction % 3;

    filters::Kernel k;
    k.size = size;
    k.divisor = 1;
    k.cells.assign(static_cast<size_t>(size) * size, 0);
    const auto cell = [&](int row, int column) -> int16_t& {
        const int stored = rows == RowOrder::BottomUp ? row : size - 1 - row;
        return k.cells[static_cast<size_t>(stored) * size + column];
    };
    for (int step = s - strength + 1; step <= s; ++step) {
        cell(s + step * dr, s + step * dc) = -1;
        cell(s - step * dr, s - step * dc) = +1;
    }
    return k;
}

const filters::Kernel& ConeSmoothingKernel() {
    static const filters::Kernel cone = filters::ConeKernel(5);
    return cone;
}

}  // namespace sketch
