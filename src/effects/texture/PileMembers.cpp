// The streaks and piles as ZOvUrize members, and their catalogue rows.
#include <algorithm>
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/texture/PileKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

// The kernels refuse the arguments that would never end a band; the members check
// them first too, so that a refused call does not allocate a current buffer either.
namespace {
bool Runs(int length, int band) { return length >= 2 && band >= 1; }

using PileKernel = void (*)(ConstImageView, ImageView, int, double, int, int, RowProgress);

void RunPile(ZOvUrize& im, PileKernel kernel, int length, double shade, int thickness, int lighten) {
    if (!im.basePixels || !Runs(length, thickness) || !std::isfinite(shade)) return;
    kernel(effect::BaseView(im), effect::CurrentView(im), length, shade, thickness, lighten, &StepProgress);
}
}  // namespace

void ZOvUrize::StreakHorizontal(int length, int band) {
    if (!basePixels || !Runs(length, band)) return;
    texture::StreakHorizontal(effect::BaseView(*this), effect::CurrentView(*this), length, band, &StepProgress);
}

void ZOvUrize::StreakVertical(int length, int band) {
    if (!basePixels || !Runs(length, band)) return;
    texture::StreakVertical(effect::BaseView(*this), effect::CurrentView(*this), length, band, &StepProgress);
}

void ZOvUrize::PileLeftToRight(int length, double shade, int thickness, int lighten) {
    RunPile(*this, &texture::PileLeftToRight, length, shade, thickness, lighten);
}

void ZOvUrize::PileRightToLeft(int length, double shade, int thickness, int lighten) {
    RunPile(*this, &texture::PileRightToLeft, length, shade, thickness, lighten);
}

void ZOvUrize::PileTopToBottom(int length, double shade, int thickness, int lighten) {
    RunPile(*this, &texture::PileTopToBottom, length, shade, thickness, lighten);
}

void ZOvUrize::PileBottomToTop(int length, double shade, int thickness, int lighten) {
    RunPile(*this, &texture::PileBottomToTop, length, shade, thickness, lighten);
}

void ZOvUrize::PileBrightnessLeftToRight(int length, double shade, int thickness, int lighten) {
    RunPile(*this, &texture::PileBrightnessLeftToRight, length, shade, thickness, lighten);
}

void ZOvUrize::PileBrightnessRightToLeft(int length, double shade, int thickness, int lighten) {
    RunPile(*this, &texture::PileBrightnessRightToLeft, length, shade, thickness, lighten);
}

void ZOvUrize::PileBrightnessTopToBottom(int length, double shade, int thickness, int lighten) {
    RunPile(*this, &texture::PileBrightnessTopToBottom, length, shade, thickness, lighten);
}

void ZOvUrize::PileBrightnessBottomToTop(int length, double shade, int thickness, int lighten) {
    RunPile(*this, &texture::PileBrightnessBottomToTop, length, shade, thickness, lighten);
}

namespace effect {

namespace {

using P = std::span<const double>;

// The spray dialog's streak modes: length 2..300 from 10; the band is 1 for the line
// streaks and 1..50 (from 10) for the random ones.
Param StreakLength() { return {"length", ParamType::Int, 2, 300, 10}; }
Param StreakBand() { return {"band", ParamType::Int, 1, 50, 1}; }

// The pile dialog: length 2..100 from 10; shade the slider (0..255 from 100) x 0.1;
// thickness 1 for piles, 2..100 (from 10) for random tiles; lighten 1 for the default
// gloss option.
std::vector<Param> PileParams() {
    return {{"length", ParamType::Int, 2, 100, 10},
            {"shade", ParamType::Double, 0, 25.5, 10},
            {"thickness", ParamType::Int, 1, 100, 1},
            {"lighten", ParamType::Int, 0, 1, 1}};
}

// One step of the band's thickness per band, the last band's whole thickness too.
int BandSteps(int lines, int length, int thickness) {
    if (length < 2 || thickness < 1 || lines <= 0) return 0;
    return static_cast<int>((int64_t{lines} + thickness - 1) / thickness * thickness);
}

using PileMember = void (ZOvUrize::*)(int, double, int, int);

Entry PileEntry(const char* name, PileMember member, bool vertical) {
    return {name,
            kBase,
            kCurrent,
            ProgressKind::Formula,
            false,
            PileParams(),
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0]), p[1], As<int>(p[2]), As<int>(p[3])); },
            [vertical](int w, int h, P p) { return BandSteps(vertical ? w : h, As<int>(p[0]), As<int>(p[2])); }};
}

}  // namespace

std::vector<Entry> PileEntries() {
    return {
        {"StreakHorizontal", kBase, kCurrent, ProgressKind::Formula, false, {StreakLength(), StreakBand()},
         [](ZOvUrize& im, P p) { im.StreakHorizontal(As<int>(p[0]), As<int>(p[1])); },
         [](int, int h, P p) { return BandSteps(h, As<int>(p[0]), As<int>(p[1])); }},
        {"StreakVertical", kBase, kCurrent, ProgressKind::Formula, false, {StreakLength(), StreakBand()},
         [](ZOvUrize& im, P p) { im.StreakVertical(As<int>(p[0]), As<int>(p[1])); },
         [](int w, int, P p) { return BandSteps(w, As<int>(p[0]), As<int>(p[1])); }},
        PileEntry("PileLeftToRight", &ZOvUrize::PileLeftToRight, false),
        PileEntry("PileRightToLeft", &ZOvUrize::PileRightToLeft, false),
        PileEntry("PileTopToBottom", &ZOvUrize::PileTopToBottom, true),
        PileEntry("PileBottomToTop", &ZOvUrize::PileBottomToTop, true),
        PileEntry("PileBrightnessLeftToRight", &ZOvUrize::PileBrightnessLeftToRight, false),
        PileEntry("PileBrightnessRightToLeft", &ZOvUrize::PileBrightnessRightToLeft, false),
        PileEntry("PileBrightnessTopToBottom", &ZOvUrize::PileBrightnessTopToBottom, true),
        PileEntry("PileBrightnessBottomToTop", &ZOvUrize::PileBrightnessBottomToTop, true),
    };
}

}  // namespace effect
