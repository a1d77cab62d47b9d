// The sprays with motion as ZOvUrize members, and their catalogue rows.
#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/spray/MotionSprayKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

using effect::BaseToCurrent;

// Each member runs its spray kernel with the base buffer as the picture and the current buffer as
// the one written; a is the radius, and below 1 it moves nothing.
void ZOvUrize::SprayMoveRightToLeft(int a) { BaseToCurrent(*this, spray::SprayMoveRightToLeft, a); }
void ZOvUrize::SprayMoveLeftToRight(int a) { BaseToCurrent(*this, spray::SprayMoveLeftToRight, a); }
void ZOvUrize::SprayMoveTopToBottom(int a) { BaseToCurrent(*this, spray::SprayMoveTopToBottom, a); }
void ZOvUrize::SprayMoveBottomToTop(int a) { BaseToCurrent(*this, spray::SprayMoveBottomToTop, a); }
void ZOvUrize::SprayMoveFromCenter(int a) { BaseToCurrent(*this, spray::SprayMoveFromCenter, a); }
// cx and cy may lie outside the picture: the kernel squares distances in 64 bits and scales by the
// farthest corner.
void ZOvUrize::SprayMoveFromPoint(int a, int cx, int cy) { BaseToCurrent(*this, spray::SprayMoveFromPoint, a, cx, cy); }

namespace effect {

namespace {

using P = std::span<const double>;

// The dialog's slider.
Param Radius() { return {"radius", ParamType::Int, 2, 300, 10}; }
// A click may land outside the picture, as on any pixel of the largest (30000 a side);
// without one the centre is (0, 0).
Param Centre(const char* name) { return {name, ParamType::Int, -20000, 30000, 0}; }

// One catalogue row for a spray whose member takes only the radius: base in, current out, progress
// per row, and the slider's double turned into an int before the call through the member pointer.
Entry Motion(const char* name, void (ZOvUrize::*member)(int)) {
    return {name, kBase, kCurrent, ProgressKind::PerRow, false, {Radius()},
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0])); }};
}

}  // namespace

// SprayMoveFromPoint is written out in full because its member takes the two centre values after
// the radius, which Motion's member pointer type cannot hold.
std::vector<Entry> MotionSprayEntries() {
    return {
        Motion("SprayMoveRightToLeft", &ZOvUrize::SprayMoveRightToLeft),
        Motion("SprayMoveLeftToRight", &ZOvUrize::SprayMoveLeftToRight),
        Motion("SprayMoveTopToBottom", &ZOvUrize::SprayMoveTopToBottom),
        Motion("SprayMoveBottomToTop", &ZOvUrize::SprayMoveBottomToTop),
        Motion("SprayMoveFromCenter", &ZOvUrize::SprayMoveFromCenter),
        {"SprayMoveFromPoint", kBase, kCurrent, ProgressKind::PerRow, false,
         {Radius(), Centre("cx"), Centre("cy")},
         [](ZOvUrize& im, P p) { im.SprayMoveFromPoint(As<int>(p[0]), As<int>(p[1]), As<int>(p[2])); }},
    };
}

}  // namespace effect
