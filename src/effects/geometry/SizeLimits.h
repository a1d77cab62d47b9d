// The sizes a picture may be given: each side 1..30000, as every file the program
// reads, and no more pixels than the machine can hold in the buffers a size change
// needs at once (the old picture, the new one and its undo state).
#pragma once

#include <cstdint>

#include "image/ZOvUrize.h"
#include "platform/ValueRange.h"

// A size within 1..30000 on each side whose buffers do not fit.
inline constexpr const char* kMsgResizeTooLarge =
    "指定された大きさの画像はメモリが足りないため作成できません。\n幅と高さを小さくしてください。";

// A clean reduction to a size that is not below the picture's on both sides, which its
// dialog never lets OK take.
inline constexpr const char* kMsgReductionNotSmaller =
    "「綺麗に縮小」は縮小だけを行います。\n幅と高さを、どちらも元の画像より小さくしてください。";

namespace geometry {

inline constexpr int32_t kMaxSide = ZOvUrize::kMaxDimension;
// What the size edits take on each side.
inline constexpr IntRange kSideRange{1, kMaxSide};
// 2^28 pixels, 768 MiB a buffer: what every reader accepts, so that the state files
// of a resized picture read back.
inline constexpr int64_t kMaxResizePixels = ZOvUrize::kMaxPixels;

// Both sides within 1..kMaxSide, the pixels within kMaxResizePixels, and three
// buffers of the new size within the machine's physical memory.
bool FitsInMemory(int64_t width, int64_t height);

// Why the size dialogs refuse a new size on OK, in their words: a side outside
// kSideRange (the width first), or buffers the machine cannot hold; nullptr for a size
// they accept. The size-changing commands refuse the same sizes, however they got
// them.
const char* SizeRefusal(int64_t width, int64_t height);

// The clean reduction's rule: the new size below the picture's on both sides.
inline bool ReducesBothSides(int64_t width, int64_t height, int64_t pictureWidth, int64_t pictureHeight) {
    return width < pictureWidth && height < pictureHeight;
}

}  // namespace geometry
