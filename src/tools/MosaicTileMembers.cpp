// The photo mosaic's image members and their catalogue rows. The picture they work
// on is the current buffer (a frame just loaded, the work image): the colour members
// copy it to the base first and write the current buffer from there; the resizers
// read it and put the result in its place at the new size. None of them can be
// stopped: they let window events through once per row, and only the area average,
// which reduces one frame after another, steps the progress.
#include <algorithm>
#include <cmath>
#include <optional>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/geometry/SizeLimits.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"
#include "tools/MosaicTiles.h"
#include "tools/ToolMembers.h"

namespace {

RowProgress Pump() {
    return +[](int) { PumpMessages(); };
}

// The picture into a new zero-filled buffer of w x h, which becomes the current
// buffer through ReplaceCurrentAtSize: the base, over and mask of the old size go with
// the old picture, so nothing later reads past a buffer (the mosaic reads only the
// current buffer after a resize). The picture is the current buffer, or the base
// where there is none; a size outside the image limits, or no picture, changes
// nothing.
template <class Kernel>
void ResizePicture(ZOvUrize& im, int w, int h, Kernel kernel, RowProgress progress) {
    if (!geometry::FitsInMemory(w, h)) return;
    const uint8_t* picture = im.currentPixels ? im.currentPixels : im.basePixels;
    if (!picture || im.width <= 0 || im.height <= 0) return;
    const int32_t stride = ZOvUrize::StrideOf(w);
    PixelBufferPtr next(NewZeroedBuffer(static_cast<size_t>(stride) * static_cast<size_t>(h)));
    kernel(ConstImageView{picture, im.width, im.height, im.Stride(), true}, ImageView{next.get(), w, h, stride, true},
           progress);
    im.ReplaceCurrentAtSize(w, h, std::move(next));
}

}  // namespace

void ZOvUrize::ComputeAverageColor() {
    averageRed = averageGreen = averageBlue = 0.0;
    // No picture has no mean: the averages stay 0 rather than 0 / 0.
    if (!currentPixels || width <= 0 || height <= 0) return;
    const tools::MeanColour mean = tools::MeanColourOf(effect::ViewOf(currentPixels, *this), Pump());
    averageRed = mean.red;
    averageGreen = mean.green;
    averageBlue = mean.blue;
}

void ZOvUrize::ResizeAreaAverage(int newWidth, int newHeight) {
    ResizePicture(*this, newWidth, newHeight, tools::ResizeAreaAverage, &StepProgress);
}

void ZOvUrize::ResizeBilinearTile(int newWidth, int newHeight) {
    ResizePicture(*this, newWidth, newHeight, tools::ResizeBilinearTile, Pump());
}

void ZOvUrize::ShiftTowardColor(uint32_t target, int percent) {
    CopyToBase();
    if (!basePixels) return;
    tools::ShiftTowardColor(effect::BaseView(*this), tools::FreshCurrent(*this), target, percent, Pump());
}

void ZOvUrize::MapChannelLevels(float outLow, float outHigh, float inLow, float inHigh, int channel, int percent) {
    CopyToBase();
    if (!basePixels || channel < 1 || channel > 3) return;
    tools::MapChannelLevels(effect::BaseView(*this), tools::FreshCurrent(*this), outLow, outHigh, inLow, inHigh,
                            channel, percent, Pump());
}

namespace effect {

namespace {

using P = std::span<const double>;
using NewSize = std::optional<std::pair<int, int>>;

NewSize Requested(int, int, P p) {
    const int w = As<int>(p[0]);
    const int h = As<int>(p[1]);
    if (!geometry::FitsInMemory(w, h)) return std::nullopt;
    return std::pair{w, h};
}

// Cells are 10..500 pixels a side and the mosaic 500..10000; the contract's own
// pictures stay small.
Entry Resize(const char* name, void (ZOvUrize::*member)(int, int), ProgressKind progress) {
    Entry e{name,
            kBase | kCurrent,
            kCurrent,
            progress,
            false,
            {{"width", ParamType::Int, 1, 10000, 24}, {"height", ParamType::Int, 1, 10000, 18}},
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0]), As<int>(p[1])); }};
    e.newSize = Requested;
    if (progress == ProgressKind::Formula)
        e.steps = [](int w, int h, P p) {
            const NewSize s = Requested(w, h, p);
            return s ? s->second : 0;
        };
    return e;
}

// The colour a percent is pulled toward, 0x00BBGGRR, held to 24 bits.
uint32_t Colour(double v) { return static_cast<uint32_t>(std::isnan(v) ? 0 : std::clamp(v, 0.0, 16777215.0)); }

// The correction strengths run 0..100.
Param Percent() { return {"percent", ParamType::Int, 0, 100, 100}; }

}  // namespace

std::vector<Entry> MosaicTileEntries() {
    Entry average{"ComputeAverageColor", kCurrent, kNone, ProgressKind::None, false, {},
                  [](ZOvUrize& im, P) { im.ComputeAverageColor(); }};
    average.measures = true;
    return {
        std::move(average),
        Resize("ResizeAreaAverage", &ZOvUrize::ResizeAreaAverage, ProgressKind::Formula),
        Resize("ResizeBilinearTile", &ZOvUrize::ResizeBilinearTile, ProgressKind::None),
        {"ShiftTowardColor",
         kBase | kCurrent,
         kBase | kCurrent,
         ProgressKind::None,
         false,
         {{"colour", ParamType::Int, 0, 16777215, 0x406080}, Percent()},
         [](ZOvUrize& im, P p) { im.ShiftTowardColor(Colour(p[0]), As<int>(p[1])); }},
        // The background correction maps [-lo, 510 - hi] onto [0, 255] for the tiles'
        // smallest and largest means lo and hi of the channel.
        {"MapChannelLevels",
         kBase | kCurrent,
         kBase | kCurrent,
         ProgressKind::None,
         false,
         {{"outLow", ParamType::Float, 0, 255, 0},
          {"outHigh", ParamType::Float, 0, 255, 255},
          {"inLow", ParamType::Float, -255, 0, -40},
          {"inHigh", ParamType::Float, 255, 510, 300},
          {"channel", ParamType::Int, 1, 3, 1},
          Percent()},
         [](ZOvUrize& im, P p) {
             im.MapChannelLevels(As<float>(p[0]), As<float>(p[1]), As<float>(p[2]), As<float>(p[3]), As<int>(p[4]),
                                 As<int>(p[5]));
         }},
    };
}

}  // namespace effect
