// The checks the add-noise and custom-filter dialogs make of their edits on OK: the
// ranges, and the refusal of values outside them in the dialogs' own words, in the
// order the dialogs check their edits. Their commands refuse the same values however
// they got them.
#pragma once

#include <span>

#include "platform/ValueRange.h"

namespace filters {

inline constexpr IntRange kNoiseSizeRange{1, 10};
inline constexpr IntRange kNoiseRoughnessRange{10, 10000};
inline constexpr IntRange kCustomCellRange{-255, 255};
inline constexpr IntRange kCustomWeightRange{1, 3200};

// The block size, then the roughness.
inline const char* AddNoiseRefusal(int size, int roughness) {
    if (const char* refusal = OutsideRange(size, kNoiseSizeRange)) return refusal;
    return OutsideRange(roughness, kNoiseRoughnessRange);
}

// The cells in the grid's order (top row first, as drawn), then the weight.
inline const char* CustomFilterRefusal(std::span<const int> cells, int weight) {
    for (const int cell : cells)
        if (const char* refusal = OutsideRange(cell, kCustomCellRange)) return refusal;
    return OutsideRange(weight, kCustomWeightRange);
}

}  // namespace filters
