// The four glows as ZOvUrize members, and their catalogue rows.
#include <cstdint>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/light/GlowKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

// Each of the four members returns at once while the image has no base buffer. Otherwise it reads
// the base view, writes the glow into the current view, and passes StepProgress, which the kernel
// steps once per row.
void ZOvUrize::DiffuseLightCloud(int radius, uint8_t threshold) {
    if (!basePixels) return;
    light::GlowCloud(effect::BaseView(*this), effect::CurrentView(*this), radius, threshold, &StepProgress);
}

void ZOvUrize::DiffuseLightLine(int radius, double angle, uint8_t threshold) {
    if (!basePixels) return;
    light::GlowLine(effect::BaseView(*this), effect::CurrentView(*this), radius, angle, threshold, &StepProgress);
}

void ZOvUrize::DiffuseLightCross(int radius, double angle1, double angle2, uint8_t threshold) {
    if (!basePixels) return;
    light::GlowCross(effect::BaseView(*this), effect::CurrentView(*this), radius, angle1, angle2, threshold,
                     &StepProgress);
}

void ZOvUrize::DiffuseLightSnow(int radius, double angle1, double angle2, double angle3, uint8_t threshold) {
    if (!basePixels) return;
    light::GlowSnow(effect::BaseView(*this), effect::CurrentView(*this), radius, angle1, angle2, angle3, threshold,
                    &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

// Whole degrees as the commands turn them into radians.
constexpr double Radians(int degrees) { return degrees * 3.14159265358979 * 0.005555555555555556; }

// The radius runs from 1 to 150 and defaults to 20. The kernels change nothing below 1, so the
// lowest value offered still draws.
Param Radius() { return {"radius", ParamType::Int, 1, 150, 20}; }
// Angles are kept in radians between -pi/2 and pi/2, while defaults are given in whole degrees:
// Angle("angle1", 45) defaults to about 0.785.
Param Angle(const char* name, int degrees) {
    return {name, ParamType::Double, Radians(-90), Radians(90), Radians(degrees)};
}
// At the default of 255, only pixels with a channel at 255 act as sources; lower thresholds let
// more pixels glow.
Param Threshold() { return {"threshold", ParamType::Byte, 0, 255, 255}; }

}  // namespace

// Each lambda reads p in the order of its Param list, so adding or reordering a Param needs the
// same change to the index it reads. The angles reach the members as radians, with no further
// conversion.
std::vector<Entry> LightEntries() {
    return {
        {"DiffuseLightCloud", kBase, kCurrent, ProgressKind::PerRow, false, {Radius(), Threshold()},
         [](ZOvUrize& im, P p) { im.DiffuseLightCloud(As<int>(p[0]), Narrowed<uint8_t>(p[1])); }},
        {"DiffuseLightLine", kBase, kCurrent, ProgressKind::PerRow, false, {Radius(), Angle("angle", 0), Threshold()},
         [](ZOvUrize& im, P p) { im.DiffuseLightLine(As<int>(p[0]), p[1], Narrowed<uint8_t>(p[2])); }},
        {"DiffuseLightCross", kBase, kCurrent, ProgressKind::PerRow, false,
         {Radius(), Angle("angle1", 45), Angle("angle2", -45), Threshold()},
         [](ZOvUrize& im, P p) { im.DiffuseLightCross(As<int>(p[0]), p[1], p[2], Narrowed<uint8_t>(p[3])); }},
        {"DiffuseLightSnow", kBase, kCurrent, ProgressKind::PerRow, false,
         {Radius(), Angle("angle1", -30), Angle("angle2", 30), Angle("angle3", 90), Threshold()},
         [](ZOvUrize& im, P p) { im.DiffuseLightSnow(As<int>(p[0]), p[1], p[2], p[3], Narrowed<uint8_t>(p[4])); }},
    };
}

}  // namespace effect
