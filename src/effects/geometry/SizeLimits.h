// The sizes a picture may be given: each side 1..30000, as every file the program
// reads, and no more pixels than the machine can hold in the buffers a size change
// needs at once (the old picture, the new one and its undo state).
#pragma once

#include <cstdint>

#include "image/ZOvUrize.h"

namespace geometry {

inline constexpr int32_t kMaxSide = ZOvUrize::kMaxDimension;
// 2^28 pixels, 768 MiB a buffer: what every reader accepts, so that the state files
// of a resized picture read back.
inline constexpr int64_t kMaxResizePixels = ZOvUrize::kMaxPixels;

// Both sides within 1..kMaxSide, the pixels within kMaxResizePixels, and three
// buffers of the new size within the machine's physical memory.
bool FitsInMemory(int64_t width, int64_t height);

}  // namespace geometry
