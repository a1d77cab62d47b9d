// The noise effects as ZOvUrize members, and their catalogue rows.
#include <algorithm>
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/filters/NoiseKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

// Steps and a divisor of 0 would never end the grid or would divide by zero; the
// dialog cannot give them, and the members refuse them too.
void ZOvUrize::AddNoiseEven(uint8_t red, uint8_t green, uint8_t blue, int stepX, int stepY, int blockWidth,
                            int blockHeight) {
    if (!basePixels || stepX <= 0 || stepY <= 0) return;
    noise::AddEven(effect::BaseView(*this), effect::CurrentView(*this), {red, green, blue}, stepX, stepY, blockWidth,
                   blockHeight, &StepProgress);
}

void ZOvUrize::AddNoiseRandom(uint8_t red, uint8_t green, uint8_t blue, int blockWidth, int blockHeight, int oneIn) {
    if (!basePixels || oneIn == 0) return;
    noise::AddRandom(effect::BaseView(*this), effect::CurrentView(*this), {red, green, blue}, blockWidth, blockHeight,
                     oneIn, &StepProgress);
}

void ZOvUrize::RemoveNoise() {
    if (!basePixels) return;
    noise::Median3x3(effect::BaseView(*this), effect::CurrentView(*this), &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

// The add-noise dialog's ranges: size 1..10, roughness 10..10000.
Param Colour(const char* name) { return {name, ParamType::Byte, 0, 255, 255}; }
Param Size() { return {"size", ParamType::Int, 1, 10, 1}; }
Param Roughness() { return {"roughness", ParamType::Int, 10, 10000, 100}; }

// Copy rows, then the grid rows' steps: one stepY for each multiple of it below the
// height.
int EvenSteps(int, int height, P p) {
    const int64_t step = As<int>(p[3]);
    return step <= 0 ? 0 : HeldSteps(height + (height + step - 1) / step * step);
}

// Copy rows, then one step for each row a block can start on: height - size of them,
// held to 0 .. height as the kernel holds them.
int RandomSteps(int, int height, P p) {
    return HeldSteps(height + std::clamp<int64_t>(int64_t{height} - As<int>(p[4]), 0, height));
}

}  // namespace

std::vector<Entry> NoiseEntries() {
    return {
        // As the command passes them: the roughness as both steps, the size as both sides.
        {"AddNoiseEven",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         {Colour("red"), Colour("green"), Colour("blue"), Roughness(), Size()},
         [](ZOvUrize& im, P p) {
             im.AddNoiseEven(Narrowed<uint8_t>(p[0]), Narrowed<uint8_t>(p[1]), Narrowed<uint8_t>(p[2]), As<int>(p[3]),
                             As<int>(p[3]), As<int>(p[4]), As<int>(p[4]));
         },
         [](int w, int h, P p) { return EvenSteps(w, h, p); }},
        {"AddNoiseRandom",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         {Colour("red"), Colour("green"), Colour("blue"), Roughness(), Size()},
         [](ZOvUrize& im, P p) {
             im.AddNoiseRandom(Narrowed<uint8_t>(p[0]), Narrowed<uint8_t>(p[1]), Narrowed<uint8_t>(p[2]), As<int>(p[4]),
                               As<int>(p[4]), As<int>(p[3]));
         },
         [](int w, int h, P p) { return RandomSteps(w, h, p); }},
        // One step per row 1 .. height - 2.
        {"RemoveNoise",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         {},
         [](ZOvUrize& im, P) { im.RemoveNoise(); },
         [](int, int h, P) { return std::max(0, h - 2); }},
    };
}

}  // namespace effect
