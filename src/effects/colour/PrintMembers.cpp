// Halftone prints: the ZOvUrize members and their catalogue rows.
#include <cmath>
#include <cstdint>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/colour/PrintKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

using colour::Bgr;
using colour::BgrOf;
using colour::Inks;

namespace {

// Two-level luma prints write only dark and light; the 128 mid is written only by the three-level
// grey print.
constexpr Bgr kBlack{0, 0, 0};
constexpr Bgr kWhite{255, 255, 255};
constexpr Inks kGreyInks{kBlack, {128, 128, 128}, kWhite};

// Mid is the per-channel truncated average of the two inks: ink 0x0000FF (red) with white gives
// dark b0 g0 r255, mid b127 g127 r255 and light white.
Inks TwoInks(uint32_t dark, uint32_t light) {
    return {BgrOf(dark), colour::Halfway(BgrOf(dark), BgrOf(light)), BgrOf(light)};
}

// Returns before building any view when there are no base pixels, the matrix is null or n < 1;
// otherwise the base is read, the current buffer written, and StepProgress stepped once per row.
void OrderedLuma(ZOvUrize& im, const int* matrix, int n, Bgr dark, Bgr light) {
    if (!im.basePixels || !matrix || n < 1) return;
    colour::OrderedLuma(effect::BaseView(im), effect::CurrentView(im), matrix, n, dark, light, &StepProgress);
}

// Reads the base and writes the current buffer; progress steps once per interior row, so a picture
// with a side of 4 or less gets no interior steps.
void DiffuseLuma(ZOvUrize& im, const Inks& inks, bool threeLevels) {
    if (!im.basePixels) return;
    colour::DiffuseLuma(effect::BaseView(im), effect::CurrentView(im), inks, threeLevels, &StepProgress);
}

// The three channel passes step progress three times per interior row in all.
void DiffuseChannels(ZOvUrize& im, bool threeLevels) {
    if (!im.basePixels) return;
    colour::DiffuseChannels(effect::BaseView(im), effect::CurrentView(im), threeLevels, &StepProgress);
}

}  // namespace

void ZOvUrize::HalftoneGrayOrdered(int* matrix, int n) { OrderedLuma(*this, matrix, n, kBlack, kWhite); }

// Calls the kernel directly, so it needs its own copy of the guard the OrderedLuma wrapper
// applies; each channel becomes 0 or 255 against the same cell threshold.
void ZOvUrize::HalftoneColorOrdered(int* matrix, int n) {
    if (!basePixels || !matrix || n < 1) return;
    colour::OrderedChannels(effect::BaseView(*this), effect::CurrentView(*this), matrix, n, &StepProgress);
}

// The ink is the dark side and white the light side, so a pixel whose truncated luma is at or
// below its cell's threshold takes the ink.
void ZOvUrize::HalftoneSingleColorOrdered(int* matrix, int n, uint32_t ink) {
    OrderedLuma(*this, matrix, n, BgrOf(ink), kWhite);
}

void ZOvUrize::HalftoneTwoColorOrdered(int* matrix, int n, uint32_t dark, uint32_t light) {
    OrderedLuma(*this, matrix, n, BgrOf(dark), BgrOf(light));
}

void ZOvUrize::HalftoneGrayErrorDiffusion() { DiffuseLuma(*this, kGreyInks, false); }
// The grey mid tone is 128, not the 127 of halfway between black and white.
void ZOvUrize::HalftoneGrayThreeLevel() { DiffuseLuma(*this, kGreyInks, true); }
// Each channel is printed on its own, so a pixel can end as any of the 8 combinations of 0 and
// 255, or 27 with three levels.
void ZOvUrize::HalftoneColorErrorDiffusion() { DiffuseChannels(*this, false); }
void ZOvUrize::HalftoneColorThreeLevel() { DiffuseChannels(*this, true); }
// With three levels the mid ink is halfway between the ink and white, as TwoInks builds it.
void ZOvUrize::HalftoneSingleColorErrorDiffusion(uint32_t ink) { DiffuseLuma(*this, TwoInks(ink, 0xFFFFFF), false); }
void ZOvUrize::HalftoneSingleColorThreeLevel(uint32_t ink) { DiffuseLuma(*this, TwoInks(ink, 0xFFFFFF), true); }
void ZOvUrize::HalftoneTwoColorErrorDiffusion(uint32_t dark, uint32_t light) {
    DiffuseLuma(*this, TwoInks(dark, light), false);
}
void ZOvUrize::HalftoneTwoColorThreeLevel(uint32_t dark, uint32_t light) {
    DiffuseLuma(*this, TwoInks(dark, light), true);
}

namespace effect {

namespace {

// The threshold matrix the print commands pass: the 4 x 4 Bayer indices times 16. A
// fresh copy per call, since the members take it writable.
struct Bayer4 {
    // A pixel prints light where its truncated luma is strictly above its cell's value: luma 100
    // beats 0, 16, 32, 48, 64, 80 and 96, so 7 of the 16 cells print light; luma 0 leaves every
    // cell dark and luma 241 or more lights all 16.
    int values[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};
};

// NaN and anything at or below 0 give 0; 0xFFFFFF and above give white; anything between is
// truncated, so 255.9 becomes 255, pure red.
uint32_t ColourArg(std::span<const double> p, size_t i) {
    const double v = p[i];
    if (std::isnan(v) || v <= 0) return 0;
    return v >= 0xFFFFFF ? 0xFFFFFFu : static_cast<uint32_t>(v);
}

// Colour words as the colour dialogs give them; white is the profile default.
Param ColourParam(const char* name) { return {name, ParamType::Int, 0, 0xFFFFFF, 0xFFFFFF}; }

}  // namespace

// Each row's progress kind matches the kernel's step count: one per row for the ordered prints,
// one per interior row for luma diffusion and three per interior row for channel diffusion.
std::vector<Entry> PrintEntries() {
    using P = std::span<const double>;
    constexpr auto Rows = ProgressKind::PerRow;
    constexpr auto Interior = ProgressKind::PerInteriorRow;
    constexpr auto Channels = ProgressKind::PerInteriorRowPerChannel;
    const std::vector<Param> ink = {ColourParam("ink")};
    // Two-colour rows read dark from parameter 0 and light from parameter 1.
    const std::vector<Param> two = {ColourParam("dark"), ColourParam("light")};
    return {
        {"HalftoneGrayOrdered", kBase, kCurrent, Rows, false, {},
         [](ZOvUrize& im, P) {
             Bayer4 m;
             // n = 4 with 16 values, so each pixel's cell is (row from the bottom mod 4) x 4 +
             // column mod 4.
             im.HalftoneGrayOrdered(m.values, 4);
         }},
        {"HalftoneColorOrdered", kBase, kCurrent, Rows, false, {},
         [](ZOvUrize& im, P) {
             Bayer4 m;
             im.HalftoneColorOrdered(m.values, 4);
         }},
        {"HalftoneSingleColorOrdered", kBase, kCurrent, Rows, false, ink,
         [](ZOvUrize& im, P p) {
             Bayer4 m;
             im.HalftoneSingleColorOrdered(m.values, 4, ColourArg(p, 0));
         }},
        {"HalftoneTwoColorOrdered", kBase, kCurrent, Rows, false, two,
         [](ZOvUrize& im, P p) {
             Bayer4 m;
             im.HalftoneTwoColorOrdered(m.values, 4, ColourArg(p, 0), ColourArg(p, 1));
         }},
        {"HalftoneGrayErrorDiffusion", kBase, kCurrent, Interior, false, {},
         [](ZOvUrize& im, P) { im.HalftoneGrayErrorDiffusion(); }},
        {"HalftoneGrayThreeLevel", kBase, kCurrent, Interior, false, {},
         [](ZOvUrize& im, P) { im.HalftoneGrayThreeLevel(); }},
        {"HalftoneColorErrorDiffusion", kBase, kCurrent, Channels, false, {},
         [](ZOvUrize& im, P) { im.HalftoneColorErrorDiffusion(); }},
        {"HalftoneColorThreeLevel", kBase, kCurrent, Channels, false, {},
         [](ZOvUrize& im, P) { im.HalftoneColorThreeLevel(); }},
        {"HalftoneSingleColorErrorDiffusion", kBase, kCurrent, Interior, false, ink,
         [](ZOvUrize& im, P p) { im.HalftoneSingleColorErrorDiffusion(ColourArg(p, 0)); }},
        {"HalftoneSingleColorThreeLevel", kBase, kCurrent, Interior, false, ink,
         [](ZOvUrize& im, P p) { im.HalftoneSingleColorThreeLevel(ColourArg(p, 0)); }},
        {"HalftoneTwoColorErrorDiffusion", kBase, kCurrent, Interior, false, two,
         [](ZOvUrize& im, P p) { im.HalftoneTwoColorErrorDiffusion(ColourArg(p, 0), ColourArg(p, 1)); }},
        {"HalftoneTwoColorThreeLevel", kBase, kCurrent, Interior, false, two,
         [](ZOvUrize& im, P p) { im.HalftoneTwoColorThreeLevel(ColourArg(p, 0), ColourArg(p, 1)); }},
    };
}

}  // namespace effect
