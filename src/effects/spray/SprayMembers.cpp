// The sprays, sand pictures, glass, noises and sheens as ZOvUrize members, and their
// catalogue rows.
#include <algorithm>
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/spray/GlassKernels.h"
#include "effects/spray/SheenKernels.h"
#include "effects/spray/SprayKernels.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

// A size below 1 would divide by zero; the dialog never gives one, and the kernels
// refuse it.
using effect::BaseToCurrent;

void ZOvUrize::SprayEvenly(int s) { BaseToCurrent(*this, spray::SprayEvenly, s); }
void ZOvUrize::SprayHorizontal(int s) { BaseToCurrent(*this, spray::SprayHorizontal, s); }
void ZOvUrize::SprayVertical(int s) { BaseToCurrent(*this, spray::SprayVertical, s); }
void ZOvUrize::SprayRisingDiagonal(int s) { BaseToCurrent(*this, spray::SprayRisingDiagonal, s); }
void ZOvUrize::SprayFallingDiagonal(int s) { BaseToCurrent(*this, spray::SprayFallingDiagonal, s); }
void ZOvUrize::SprayAtAngle(int s, int angle) { BaseToCurrent(*this, spray::SprayAtAngle, s, angle); }
void ZOvUrize::SprayWhite(int s) { BaseToCurrent(*this, spray::SprayWhite, s); }
void ZOvUrize::SprayOutline(int s, int threshold) { BaseToCurrent(*this, spray::SprayOutline, s, threshold); }
void ZOvUrize::PaintSand(int s) { BaseToCurrent(*this, spray::PaintSand, s); }
void ZOvUrize::PaintSandOnWhite(int s, uint32_t colour) { BaseToCurrent(*this, spray::PaintSandOnWhite, s, colour); }
void ZOvUrize::PaintSandOnBlack(int s, uint32_t colour) { BaseToCurrent(*this, spray::PaintSandOnBlack, s, colour); }
void ZOvUrize::CutGlassGrid(int m) { BaseToCurrent(*this, spray::CutGlassGrid, m); }
void ZOvUrize::CutGlassHorizontal(int m) { BaseToCurrent(*this, spray::CutGlassHorizontal, m); }
void ZOvUrize::CutGlassVertical(int m) { BaseToCurrent(*this, spray::CutGlassVertical, m); }
void ZOvUrize::BlockGlass(int a) { BaseToCurrent(*this, spray::BlockGlass, a); }
void ZOvUrize::AddNoiseColor(int a) { BaseToCurrent(*this, spray::AddNoiseColor, a); }
void ZOvUrize::AddNoiseGray(int a) { BaseToCurrent(*this, spray::AddNoiseGray, a); }

namespace {

// The picture is the current buffer: it becomes the base (shared until written), the
// spray goes to the current and its blur to the over layer, and both helpers go when
// the sheen is done. With no current buffer the base there is the picture.
void AddSheen(ZOvUrize& im, spray::Sheen sheen, int s) {
    if (s < 1) return;
    im.CopyToBase();
    if (!im.basePixels) return;
    const ImageView current = effect::CurrentView(im);
    const ImageView over = effect::ViewOf(WritableForOverwrite(im.overPixels, im.BufferSize()), im);
    spray::AddSheen(effect::BaseView(im), current, over, sheen, s, &StepProgress);
    im.FreeOver();
    im.FreeBase();
}

}  // namespace

void ZOvUrize::AddPearlSheen(int s) { AddSheen(*this, spray::Sheen::Pearl, s); }
void ZOvUrize::AddHaze(int s) { AddSheen(*this, spray::Sheen::Haze, s); }
void ZOvUrize::AddDullness(int s) { AddSheen(*this, spray::Sheen::Dullness, s); }
void ZOvUrize::AddSoftGlow(int s) { AddSheen(*this, spray::Sheen::SoftGlow, s); }

namespace effect {

namespace {

using P = std::span<const double>;

uint32_t Colour(double v) { return static_cast<uint32_t>(std::isnan(v) ? 0 : std::clamp(v, 0.0, 16777215.0)); }

// The spray dialog's sliders.
Param Size(double start = 10) { return {"size", ParamType::Int, 2, 300, start}; }
Param Angle() { return {"angle", ParamType::Int, -90, 90, 0}; }
Param Threshold() { return {"threshold", ParamType::Int, 0, 50, 10}; }
Param Amount() { return {"amount", ParamType::Int, 1, 255, 50}; }
Param ColourParam() { return {"colour", ParamType::Int, 0, 16777215, 16777215}; }

// Spray rows, six blurs of the rows whose window lies inside, combining rows.
int SheenSteps(int, int height, P) { return 2 * height + 6 * std::max(0, height - 10); }

Entry Spray(const char* name, void (ZOvUrize::*member)(int), double start = 10) {
    return {name, kBase, kCurrent, ProgressKind::PerRow, false, {Size(start)},
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0])); }};
}

// The glass amplitudes and block sizes come from the same slider.
Entry Glass(const char* name, void (ZOvUrize::*member)(int)) { return Spray(name, member); }

Entry Sand(const char* name, void (ZOvUrize::*member)(int, uint32_t)) {
    return {name, kBase | kCurrent, kCurrent, ProgressKind::PerRow, false, {Size(100), ColourParam()},
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0]), Colour(p[1])); }};
}

Entry Noise(const char* name, void (ZOvUrize::*member)(int)) {
    return {name, kBase, kCurrent, ProgressKind::PerRow, false, {Amount()},
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0])); }};
}

Entry SheenRow(const char* name, void (ZOvUrize::*member)(int)) {
    return {name,    kCurrent, kCurrent, ProgressKind::Formula, false, {Size()},
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0])); },
            SheenSteps, kBase | kOver};
}

}  // namespace

std::vector<Entry> SprayEntries() {
    std::vector<Entry> rows = {
        // The sketches spray by their vagueness, from 1, and Japanese paper by its
        // roughness, up to a tenth of the longer side of the largest picture.
        {"SprayEvenly", kBase, kCurrent, ProgressKind::PerRow, false, {{"size", ParamType::Int, 1, 3000, 10}},
         [](ZOvUrize& im, P p) { im.SprayEvenly(As<int>(p[0])); }},
        Spray("SprayHorizontal", &ZOvUrize::SprayHorizontal),
        Spray("SprayVertical", &ZOvUrize::SprayVertical),
        Spray("SprayRisingDiagonal", &ZOvUrize::SprayRisingDiagonal),
        Spray("SprayFallingDiagonal", &ZOvUrize::SprayFallingDiagonal),
        {"SprayAtAngle", kBase, kCurrent, ProgressKind::PerRow, false, {Size(), Angle()},
         [](ZOvUrize& im, P p) { im.SprayAtAngle(As<int>(p[0]), As<int>(p[1])); }},
        Spray("SprayWhite", &ZOvUrize::SprayWhite),
        {"SprayOutline", kBase | kCurrent, kCurrent, ProgressKind::PerRow, false, {Size(), Threshold()},
         [](ZOvUrize& im, P p) { im.SprayOutline(As<int>(p[0]), As<int>(p[1])); }},
        {"PaintSand", kBase | kCurrent, kCurrent, ProgressKind::PerRow, false, {Size(100)},
         [](ZOvUrize& im, P p) { im.PaintSand(As<int>(p[0])); }},
        Sand("PaintSandOnWhite", &ZOvUrize::PaintSandOnWhite),
        Sand("PaintSandOnBlack", &ZOvUrize::PaintSandOnBlack),
        Glass("CutGlassGrid", &ZOvUrize::CutGlassGrid),
        Glass("CutGlassHorizontal", &ZOvUrize::CutGlassHorizontal),
        Glass("CutGlassVertical", &ZOvUrize::CutGlassVertical),
        Glass("BlockGlass", &ZOvUrize::BlockGlass),
        Noise("AddNoiseColor", &ZOvUrize::AddNoiseColor),
        Noise("AddNoiseGray", &ZOvUrize::AddNoiseGray),
        SheenRow("AddPearlSheen", &ZOvUrize::AddPearlSheen),
        SheenRow("AddHaze", &ZOvUrize::AddHaze),
        SheenRow("AddDullness", &ZOvUrize::AddDullness),
        SheenRow("AddSoftGlow", &ZOvUrize::AddSoftGlow),
    };
    return rows;
}

}  // namespace effect
