// Two-colour gradations on white or black: the ZOvUrize members and their catalogue rows.
#include <algorithm>
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/colour/GradationKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

using colour::GradationBase;
using colour::GradationShape;

namespace {

// Base is read and current written, so each gradation starts from the untouched base; with no base
// pixels nothing happens.
void RunGradation(ZOvUrize& image, GradationShape shape, GradationBase base, uint32_t end, uint32_t start, int px,
                  int py, double bias) {
    if (!image.basePixels) return;
    colour::Gradate(effect::BaseView(image), effect::CurrentView(image), shape, base, end, start, px, py, bias,
                    &StepProgress);
}

}  // namespace

// The straight shapes pass 0, 0 as the point, which Gradate does not use for them.
void ZOvUrize::GradateLeftToRightWhiteBase(uint32_t end, uint32_t start, double bias) {
    RunGradation(*this, GradationShape::LeftToRight, GradationBase::White, end, start, 0, 0, bias);
}
void ZOvUrize::GradateLeftToRightBlackBase(uint32_t end, uint32_t start, double bias) {
    RunGradation(*this, GradationShape::LeftToRight, GradationBase::Black, end, start, 0, 0, bias);
}
void ZOvUrize::GradateTopToBottomWhiteBase(uint32_t end, uint32_t start, double bias) {
    RunGradation(*this, GradationShape::TopToBottom, GradationBase::White, end, start, 0, 0, bias);
}
void ZOvUrize::GradateTopToBottomBlackBase(uint32_t end, uint32_t start, double bias) {
    RunGradation(*this, GradationShape::TopToBottom, GradationBase::Black, end, start, 0, 0, bias);
}
void ZOvUrize::GradateCircleWhiteBase(uint32_t end, uint32_t start, int px, int py, double bias) {
    RunGradation(*this, GradationShape::Circle, GradationBase::White, end, start, px, py, bias);
}
void ZOvUrize::GradateCircleBlackBase(uint32_t end, uint32_t start, int px, int py, double bias) {
    RunGradation(*this, GradationShape::Circle, GradationBase::Black, end, start, px, py, bias);
}
void ZOvUrize::GradateCenterToSidesWhiteBase(uint32_t end, uint32_t start, int px, int py, double bias) {
    RunGradation(*this, GradationShape::CenterToSides, GradationBase::White, end, start, px, py, bias);
}
void ZOvUrize::GradateCenterToSidesBlackBase(uint32_t end, uint32_t start, int px, int py, double bias) {
    RunGradation(*this, GradationShape::CenterToSides, GradationBase::Black, end, start, px, py, bias);
}
void ZOvUrize::GradateCenterToTopBottomWhiteBase(uint32_t end, uint32_t start, int px, int py, double bias) {
    RunGradation(*this, GradationShape::CenterToTopBottom, GradationBase::White, end, start, px, py, bias);
}
void ZOvUrize::GradateCenterToTopBottomBlackBase(uint32_t end, uint32_t start, int px, int py, double bias) {
    RunGradation(*this, GradationShape::CenterToTopBottom, GradationBase::Black, end, start, px, py, bias);
}
void ZOvUrize::GradateFromPointWhiteBase(uint32_t end, uint32_t start, int px, int py, double bias) {
    RunGradation(*this, GradationShape::FromPoint, GradationBase::White, end, start, px, py, bias);
}
void ZOvUrize::GradateFromPointBlackBase(uint32_t end, uint32_t start, int px, int py, double bias) {
    RunGradation(*this, GradationShape::FromPoint, GradationBase::Black, end, start, px, py, bias);
}

namespace effect {

namespace {

using P = std::span<const double>;
using StraightMember = void (ZOvUrize::*)(uint32_t, uint32_t, double);
using PointMember = void (ZOvUrize::*)(uint32_t, uint32_t, int, int, double);

// NaN becomes 0, then the value is clamped to 0..0xFFFFFF and truncated: 255.9 gives 255 (pure red
// in 0x00BBGGRR), -3 gives 0 and 16777216.7 gives 0xFFFFFF.
uint32_t ColourArg(P p, size_t i) {
    return static_cast<uint32_t>(std::trunc(std::clamp(std::isnan(p[i]) ? 0.0 : p[i], 0.0, double(0xFFFFFF))));
}

// The dialog's colours ("ColorGra2" is the end, "ColorGra1" the start) start white.
Param ColourParam(const char* name) { return {name, ParamType::Int, 0, 0xFFFFFF, 0xFFFFFF}; }

// The slider "色の片寄り" x 0.01: 0..100 starting at 50 for the straight shapes.
Entry StraightRow(const char* name, StraightMember member) {
    // The parameters come in the member's argument order (end, start, bias); bias goes through as
    // given, its range held only by the parameter limits.
    return {name,
            kBase,
            kCurrent,
            ProgressKind::PerRow,
            false,
            {ColourParam("end"), ColourParam("start"), {"bias", ParamType::Double, 0.0, 1.0, 0.5}},
            [member](ZOvUrize& im, P p) { (im.*member)(ColourArg(p, 0), ColourArg(p, 1), p[2]); }};
}

// 50..150 starting at 100 for the point shapes. The point is in buffer coordinates:
// the commands take a corner or the centre of the picture, so the range spans the
// largest picture (30000 pixels a side).
Entry PointRow(const char* name, PointMember member) {
    // Gradate divides each distance by bias, so a larger bias holds the start colour further out:
    // at distance 100 and radius 200, bias 1 weighs the end colour 100/200, bias 1.5 about
    // 66.7/200.
    return {name,
            kBase,
            kCurrent,
            ProgressKind::PerRow,
            false,
            {ColourParam("end"),
             ColourParam("start"),
             {"x", ParamType::Int, 0, 29999, 0},
             {"y", ParamType::Int, 0, 29999, 0},
             {"bias", ParamType::Double, 0.5, 1.5, 1.0}},
            [member](ZOvUrize& im, P p) {
                (im.*member)(ColourArg(p, 0), ColourArg(p, 1), As<int>(p[2]), As<int>(p[3]), p[4]);
            }};
}

}  // namespace

// Twelve rows, four straight and eight point shapes, each named after the member it calls.
std::vector<Entry> GradationEntries() {
    return {
        StraightRow("GradateLeftToRightWhiteBase", &ZOvUrize::GradateLeftToRightWhiteBase),
        StraightRow("GradateLeftToRightBlackBase", &ZOvUrize::GradateLeftToRightBlackBase),
        StraightRow("GradateTopToBottomWhiteBase", &ZOvUrize::GradateTopToBottomWhiteBase),
        StraightRow("GradateTopToBottomBlackBase", &ZOvUrize::GradateTopToBottomBlackBase),
        PointRow("GradateCircleWhiteBase", &ZOvUrize::GradateCircleWhiteBase),
        PointRow("GradateCircleBlackBase", &ZOvUrize::GradateCircleBlackBase),
        PointRow("GradateCenterToSidesWhiteBase", &ZOvUrize::GradateCenterToSidesWhiteBase),
        PointRow("GradateCenterToSidesBlackBase", &ZOvUrize::GradateCenterToSidesBlackBase),
        PointRow("GradateCenterToTopBottomWhiteBase", &ZOvUrize::GradateCenterToTopBottomWhiteBase),
        PointRow("GradateCenterToTopBottomBlackBase", &ZOvUrize::GradateCenterToTopBottomBlackBase),
        PointRow("GradateFromPointWhiteBase", &ZOvUrize::GradateFromPointWhiteBase),
        PointRow("GradateFromPointBlackBase", &ZOvUrize::GradateFromPointBlackBase),
    };
}

}  // namespace effect
