/*
 * Decides whether a picture may take a new size. FitsInMemory checks the sides, the pixel cap and
 * one buffer's bytes against a third of physical memory. SizeRefusal turns the same checks into
 * the dialogs' message, checking the width first.
 */
#include "effects/geometry/SizeLimits.h"

#include <unistd.h>

#include "image/ZOvUrize.h"

namespace geometry {

namespace {

int64_t PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // A failed or zero sysconf leaves only the side and pixel caps in force.
    if (pages <= 0 || pageSize <= 0) return INT64_MAX;
    return int64_t{pages} > INT64_MAX / pageSize ? INT64_MAX : int64_t{pages} * pageSize;
}

}  // namespace

bool FitsInMemory(int64_t width, int64_t height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    if (width * height > kMaxResizePixels) return false;
    const int64_t buffer = int64_t{ZOvUrize::StrideOf(static_cast<int32_t>(width))} * height;
    return buffer <= PhysicalMemoryBytes() / 3;
}

const char* SizeRefusal(int64_t width, int64_t height) {
    if (const char* side = OutsideRange(width, kSideRange)) return side;
    if (const char* side = OutsideRange(height, kSideRange)) return side;
    return FitsInMemory(width, height) ? nullptr : kMsgResizeTooLarge;
}

}  // namespace geometry
