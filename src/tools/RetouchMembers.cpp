// The retouch blur, detail and hue/saturation/brightness members, and their catalogue
// rows. Each reads the base (the photo), writes every pixel of the current buffer and
// polls for a stop once per row (once per column of a column pass).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/Parallel.h"
#include "effects/colour/ColourKernels.h"
#include "effects/colour/HueModel.h"
#include "effects/filters/GaussianPass.h"
#include "effects/filters/SoftenKernels.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "tools/ToolMembers.h"

namespace {

// The base, about to take the row pass: pixels of its own.
ImageView WritableBase(ZOvUrize& image) {
    MakeWritable(image.basePixels, image.BufferSize());
    return effect::ViewOf(image.basePixels, image);
}

// The pixels of every row of src into dst (the row padding stays each buffer's own).
void CopyRows(ConstImageView src, ImageView dst) {
    const size_t bytes = 3 * static_cast<size_t>(src.width);
    effect::ForEachRowBand(src.height, {}, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) std::memcpy(dst.Row(y), src.Row(y), bytes);
    });
}

}  // namespace

bool ZOvUrize::RetouchBlur(double sigma) {
    if (!basePixels || !(sigma > 0)) return false;
    const ImageView current = tools::FreshCurrent(*this);
    const ImageView base = WritableBase(*this);
    const filters::GaussianPass pass(sigma, std::max(width, height));
    const CRect all(0, 0, width, height);
    if (!pass.AlongRows(base, current, all, tools::Poll())) return false;
    CopyRows(current, base);
    return pass.AlongColumns(base, current, all, tools::Poll());
}

bool ZOvUrize::RetouchDetail(double sigma, float amount) {
    if (!basePixels || !(sigma > 0) || !std::isfinite(amount)) return false;
    // The base is sharpened where it lies while the current buffer takes the row pass;
    // then the two trade their pixels: the result is the current picture and the base
    // keeps the row pass. No other layer is read or touched.
    const ImageView current = tools::FreshCurrent(*this);
    const ImageView base = WritableBase(*this);
    const float gain = 1.0f + amount;
    const bool done = soften::DetailInPlace(base, current, sigma, gain, amount, tools::Poll());
    // Each buffer keeps its own row padding: the pixels trade places, the padding does not.
    const size_t pixelBytes = 3 * static_cast<size_t>(width);
    for (int32_t y = 0; y < height; ++y)
        std::swap_ranges(base.Row(y) + pixelBytes, base.Row(y) + base.stride, current.Row(y) + pixelBytes);
    std::swap(basePixels, currentPixels);
    return done;
}

bool ZOvUrize::AdjustHueSatBright(short hue, short saturation, short brightness) {
    if (!basePixels) return false;
    const ImageView current = tools::FreshCurrent(*this);
    return colour::ShiftHueSatBri(effect::BaseView(*this), current, hue, saturation, brightness, luma::kPi,
                                  tools::Poll());
}

namespace effect {

namespace {

using P = std::span<const double>;

Entry Row(const char* name, unsigned writes, std::vector<Param> params, std::function<void(ZOvUrize&, P)> call) {
    return {name, kBase, writes, ProgressKind::None, false, std::move(params), std::move(call)};
}

// The detail dialog's sigma; the blur dialog offers 3..30.
Param Sigma() { return {"sigma", ParamType::Double, 5, 29, 5}; }

}  // namespace

std::vector<Entry> RetouchEntries() {
    const auto S = [](P p, size_t i) { return As<short>(p[i]); };
    return {
        Row("RetouchBlur", kBase | kCurrent, {{"sigma", ParamType::Double, 3, 30, 5}}, [](ZOvUrize& im, P p) { im.RetouchBlur(p[0]); }),
        Row("RetouchDetail", kBase | kCurrent, {Sigma(), {"amount", ParamType::Float, 0.1, 1.0, 0.5}},
            [](ZOvUrize& im, P p) { im.RetouchDetail(p[0], As<float>(p[1])); }),
        Row("AdjustHueSatBright", kCurrent,
            {{"hue", ParamType::Short, -180, 180, 0},
             {"saturation", ParamType::Short, -25, 25, 0},
             {"brightness", ParamType::Short, -50, 50, 0}},
            [S](ZOvUrize& im, P p) { im.AdjustHueSatBright(S(p, 0), S(p, 1), S(p, 2)); }),
    };
}

}  // namespace effect
