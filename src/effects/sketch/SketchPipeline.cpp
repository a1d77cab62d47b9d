#include "effects/sketch/SketchPipeline.h"

#include <algorithm>
#include <cstring>

#include "effects/Parallel.h"
#include "effects/filters/LinearFilters.h"
#include "effects/sketch/SketchEdges.h"
#include "effects/sketch/SketchKernels.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

namespace sketch {

namespace {

using M = SketchMode;

bool IsSketchMode(int mode) { return mode >= 0 && mode < kSketchModeCount; }
bool IsInk(M m) { return m == M::ColourInk || m == M::InkWash || m == M::BlackInk; }
bool Sharpens(M m) { return m == M::ColourPencil || m == M::Pencil || m == M::Pen; }
bool EndsGrey(M m) { return m == M::Pencil || m == M::Charcoal; }
bool EndsTwoTone(M m) { return m == M::BlackInk || m == M::Pen || m == M::Conte; }

// Copies of the image smoothed, metallised and searched for edges: the current
// buffer ends as the dark-on-white edges of the metal picture, the base holds them.
void InkStage(ZOvUrize& image, M mode, const SketchValues& v) {
    image.CopyToOver();
    SmoothForEdges(image, v.vagueness);
    image.CopyOverToBase();
    image.FreeOver();
    const int gloss = 80 - v.density;
    if (mode == M::ColourInk)
        image.MetallizeColor(gloss);
    else
        image.MetallizeGray(gloss);
    image.CopyToBase();
    ApplyDirectionalEdge(image, v.direction, v.sensitivity, v.strength);
    image.CopyToBase();
}

// The picture's own colours along its edges on white paper: the grey of the inverted
// edges, inverted again, weighs the picture against white.
void TraceStage(ZOvUrize& image, const SketchValues& v) {
    image.CopyToOver();
    image.CopyToBase();
    ApplyDirectionalEdge(image, v.direction, v.sensitivity, v.strength);
    image.CopyToBase();
    image.ConvertToGray();
    image.CopyToMask();
    image.InvertMask();
    image.FillBase(255, 255, 255);
    image.Composite();
    image.FreeBase();
    image.FreeOver();
    image.FreeMask();
}

// The pen pressure 1..5 as a 3 x 3 sharpening; the dialog offers nothing else, and
// any other value leaves the picture unsharpened.
void PressureSharpening(ZOvUrize& image, int pressure) {
    image.CopyToBase();
    if (pressure < 1 || pressure > 5) return;
    const filters::Kernel k = filters::SharpenKernel(pressure);
    image.Convolve(k.cells.data(), k.size, k.divisor);
}

// Density..255 stretched to 0..255.
void LevelsFrom(ZOvUrize& image, int low, int high) {
    image.CopyToBase();
    image.ChangeLevel(0.0f, 255.0f, static_cast<float>(low), static_cast<float>(high), 0);
}

void TwoTone(ZOvUrize& image, int threshold) {
    image.CopyToBase();
    image.ConvertToTwoTone(threshold);
}

void Grey(ZOvUrize& image) {
    image.CopyToBase();
    image.ConvertToGray();
}

// A private bottom-up image holding the region, for the steps the commands take on
// the photo. The preview's progress goes nowhere: no events are let through while a
// paint computes; and a region this small runs on the window thread alone.
class RegionImage {
public:
    explicit RegionImage(ImageView region) : region_(region) {
        image_.width = region.width;
        image_.height = region.height;
        image_.bytesPerPixel = 3;
        image_.currentPixels = NewZeroedBuffer(image_.BufferSize());
        for (int32_t y = 0; y < region.height; ++y)
            std::memcpy(Row(y), region.Row(RegionRow(y)), 3 * static_cast<size_t>(region.width));
    }
    ZOvUrize& Image() { return image_; }
    // The result back into the region, white within `border` of its edges.
    void WriteBack(int border) {
        for (int32_t y = 0; y < region_.height; ++y) {
            uint8_t* out = region_.Row(RegionRow(y));
            const size_t rowBytes = 3 * static_cast<size_t>(region_.width);
            if (y < border || y >= region_.height - border) {
                std::memset(out, 255, rowBytes);
                continue;
            }
            std::memcpy(out, Row(y), rowBytes);
            const size_t side = 3 * static_cast<size_t>(std::min(border, region_.width));
            std::memset(out, 255, side);
            std::memset(out + rowBytes - side, 255, side);
        }
    }

private:
    uint8_t* Row(int32_t y) { return image_.currentPixels + static_cast<size_t>(y) * image_.Stride(); }
    // The region's memory row that shows picture row y counted from the bottom.
    int32_t RegionRow(int32_t y) const { return region_.bottomUp ? y : region_.height - 1 - y; }

    ImageView region_;
    ZOvUrize image_;
    QuietProgress quiet_;
    effect::OneThreadScope oneThread_;
};

}  // namespace

void RunSketch(ZOvUrize& image, int mode, const SketchValues& v) {
    if (!IsSketchMode(mode)) return;
    const M m = static_cast<M>(mode);
    if (IsInk(m)) {
        InkStage(image, m, v);
        if (m == M::BlackInk)
            image.ConvertToTwoTone(v.sharpness);
        else
            image.ChangeLevel(0.0f, 255.0f, static_cast<float>(v.sharpness), static_cast<float>(255 - v.sharpness), 0);
        image.FreeBase();
        return;
    }
    TraceStage(image, v);
    if (m == M::Trace) return;
    if (Sharpens(m))
        PressureSharpening(image, v.vagueness);
    else {
        image.CopyToBase();
        image.SprayEvenly(v.vagueness);
    }
    if (EndsTwoTone(m))
        TwoTone(image, v.density);
    else {
        LevelsFrom(image, v.density, 255);
        if (EndsGrey(m)) Grey(image);
    }
    image.FreeBase();
}

void DrawContour(ZOvUrize& image, const ContourValues& v) {
    if (image.IsBaseEmpty()) return;
    const auto kernel = BuildDirectionalEdgeKernel(v.direction, v.sensitivity, v.strength);
    if (kernel) image.Convolve(kernel->cells.data(), kernel->size, kernel->divisor);
}

int64_t SketchProgressTotal(int mode, int height, int vagueness) {
    // The totals the commands have always given, not sums of their steps.
    static constexpr int kRows[kSketchModeCount] = {4, 5, 4, 4, 6, 7, 6, 6, 7, 6};
    if (!IsSketchMode(mode)) return 0;
    const int64_t rows = kRows[mode] + (mode <= static_cast<int>(M::BlackInk) ? vagueness : 0);
    return rows * height;
}

int64_t ContourProgressTotal(int height) { return 2 * int64_t{height}; }

std::vector<std::string> SketchMembers(int mode) {
    if (!IsSketchMode(mode)) return {};
    const M m = static_cast<M>(mode);
    if (IsInk(m))
        return {"ConvolveOver", m == M::ColourInk ? "MetallizeColor" : "MetallizeGray", "ConvolveInverted",
                m == M::BlackInk ? "ConvertToTwoTone" : "ChangeLevel"};
    std::vector<std::string> members = {"ConvolveInverted", "ConvertToGray"};
    if (m == M::Trace) return members;
    members.push_back(Sharpens(m) ? "Convolve" : "SprayEvenly");
    members.push_back(EndsTwoTone(m) ? "ConvertToTwoTone" : "ChangeLevel");
    return members;
}

void PreviewSketch(ImageView region, int mode, const SketchValues& values) {
    if (region.IsEmpty() || !IsSketchMode(mode)) return;
    RegionImage copy(region);
    RunSketch(copy.Image(), mode, values);
    copy.WriteBack(kSketchPreviewBorder);
}

void PreviewContour(ImageView region, const ContourValues& values) {
    if (region.IsEmpty()) return;
    const auto kernel = BuildDirectionalEdgeKernel(values.direction, values.sensitivity, values.strength);
    if (!kernel) return;
    RegionImage copy(region);
    copy.Image().CopyToBase();
    DrawContour(copy.Image(), values);
    copy.WriteBack(kernel->size / 2);
}

}  // namespace sketch
