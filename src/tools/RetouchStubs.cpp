// Stand-ins for the five retouch members: each copies the base into the current
// buffer row by row, polling for a stop before every row.
#include <cstring>

#include "image/ZOvUrize.h"
#include "tools/ToolMembers.h"

namespace {

bool CopyBaseRows(ZOvUrize& image) {
    if (!image.basePixels) return false;
    const ImageView out = tools::FreshCurrent(image);
    const size_t stride = size_t(image.Stride());
    for (int32_t row = 0; row < image.height; ++row) {
        if (!PollCancel()) return false;
        std::memcpy(out.Row(row), image.basePixels + size_t(row) * stride, stride);
    }
    return true;
}

}  // namespace

bool ZOvUrize::RetouchBlur(double) { return CopyBaseRows(*this); }
bool ZOvUrize::RetouchDetail(double, float) { return CopyBaseRows(*this); }
bool ZOvUrize::MedianBlend(int, double) { return CopyBaseRows(*this); }
bool ZOvUrize::AdjustHueSatBright(short, short, short) { return CopyBaseRows(*this); }
bool ZOvUrize::RemoveNoiseMedian(int, double) { return CopyBaseRows(*this); }
