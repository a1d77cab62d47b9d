// Blinds, button bevel and picture frame as ZOvUrize members, and their catalogue
// rows.
#include <algorithm>
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/frame/FrameKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

namespace {

using frame::BlindDirection;

// Each member reads the base pixels and writes the current ones, so every call computes from the
// base and not from the previous result; with no base pixels nothing is written.
void Blinds(ZOvUrize& im, int a, double ratio, BlindDirection d) {
    if (!im.basePixels) return;
    frame::AddBlinds(effect::BaseView(im), effect::CurrentView(im), a, ratio, d, &StepProgress);
}

void BlindsTwice(ZOvUrize& im, int a, double ratio1, BlindDirection first, double ratio2, BlindDirection second) {
    if (!im.basePixels) return;
    frame::AddBlindsTwice(effect::BaseView(im), effect::CurrentView(im), a, ratio1, first, ratio2, second,
                          &StepProgress);
}

}  // namespace

// The four one-direction members differ only in the BlindDirection they pass.
void ZOvUrize::AddBlindsHorizontal(int a, double ratio) { Blinds(*this, a, ratio, BlindDirection::Horizontal); }
void ZOvUrize::AddBlindsVertical(int a, double ratio) { Blinds(*this, a, ratio, BlindDirection::Vertical); }
void ZOvUrize::AddBlindsRightDiagonal(int a, double ratio) { Blinds(*this, a, ratio, BlindDirection::RightDiagonal); }
void ZOvUrize::AddBlindsLeftDiagonal(int a, double ratio) { Blinds(*this, a, ratio, BlindDirection::LeftDiagonal); }

// Vertical stripes with ratio1 come first, then horizontal stripes with ratio2 on the clamped
// result.
void ZOvUrize::AddBlindsGrid(int a, double ratio1, double ratio2) {
    BlindsTwice(*this, a, ratio1, BlindDirection::Vertical, ratio2, BlindDirection::Horizontal);
}

// The left diagonal with ratio1 comes first, then the right diagonal with ratio2.
void ZOvUrize::AddBlindsBothDiagonals(int a, double ratio1, double ratio2) {
    BlindsTwice(*this, a, ratio1, BlindDirection::LeftDiagonal, ratio2, BlindDirection::RightDiagonal);
}

// h, leftRight and topBottom reach the kernel as given, and the kernel clamps the two brightnesses
// to -255..255.
void ZOvUrize::AddButtonBevel(int h, int leftRight, int topBottom) {
    if (!basePixels) return;
    frame::AddButtonBevel(effect::BaseView(*this), effect::CurrentView(*this), h, leftRight, topBottom,
                          &StepProgress);
}

void ZOvUrize::AddPictureFrame(int c, uint8_t red, uint8_t green, uint8_t blue) {
    if (!basePixels) return;
    frame::AddPictureFrame(effect::BaseView(*this), effect::CurrentView(*this), c, red, green, blue, &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

// Total progress steps of a two-pass entry are two per row, matching AddBlindsTwice, which steps
// progress twice for each row; a 600-row picture gives 1200.
int TwoPasses(int, int height, P) { return 2 * height; }

// The blind dialog's sliders: width 10..150 and brightness -255..255 from 30, the
// brightness reaching the member times 0.1.
Param StripeWidth() { return {"width", ParamType::Int, 10, 150, 30}; }
// The dialog's -255..255 brightness times 0.1, with the default matching slider 30.
Param Ratio(const char* name) { return {name, ParamType::Double, -25.5, 25.5, 3.0}; }

// One-direction entries step progress once per row; the width reaches the member as an int and the
// ratio reaches it unchanged.
Entry Blind(const char* name, void (ZOvUrize::*member)(int, double)) {
    return {name, kBase, kCurrent, ProgressKind::PerRow, false, {StripeWidth(), Ratio("ratio")},
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0]), p[1]); }};
}

// Two-direction entries take two ratios and count progress with TwoPasses instead of per row.
Entry Blind2(const char* name, void (ZOvUrize::*member)(int, double, double)) {
    return {name,
            kBase,
            kCurrent,
            ProgressKind::Formula,
            false,
            {StripeWidth(), Ratio("ratio1"), Ratio("ratio2")},
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0]), p[1], p[2]); },
            TwoPasses};
}

}  // namespace

// The button bevel defaults to a band of 10 with both brightnesses at 128, and the picture frame
// defaults to a band of 10 in red, green and blue 255 each.
std::vector<Entry> FrameEntries() {
    return {
        Blind("AddBlindsHorizontal", &ZOvUrize::AddBlindsHorizontal),
        Blind("AddBlindsVertical", &ZOvUrize::AddBlindsVertical),
        Blind("AddBlindsRightDiagonal", &ZOvUrize::AddBlindsRightDiagonal),
        Blind("AddBlindsLeftDiagonal", &ZOvUrize::AddBlindsLeftDiagonal),
        Blind2("AddBlindsBothDiagonals", &ZOvUrize::AddBlindsBothDiagonals),
        Blind2("AddBlindsGrid", &ZOvUrize::AddBlindsGrid),
        // The dialogs cap the band and the frame at half the smaller side and open at a
        // tenth of that; the range is that of the largest square picture the program
        // holds (16384 a side).
        {"AddButtonBevel",
         kBase,
         kCurrent,
         ProgressKind::PerRow,
         false,
         {{"height", ParamType::Int, 0, 8192, 10},
          {"leftRight", ParamType::Int, -255, 255, 128},
          {"topBottom", ParamType::Int, -255, 255, 128}},
         [](ZOvUrize& im, P p) { im.AddButtonBevel(As<int>(p[0]), As<int>(p[1]), As<int>(p[2])); }},
        {"AddPictureFrame",
         kBase,
         kCurrent,
         ProgressKind::PerRow,
         false,
         {{"width", ParamType::Int, 0, 8192, 10},
          {"red", ParamType::Byte, 0, 255, 255},
          {"green", ParamType::Byte, 0, 255, 255},
          {"blue", ParamType::Byte, 0, 255, 255}},
         [](ZOvUrize& im, P p) {
             // The three colour parameters are narrowed to bytes before the call, while the width
             // reaches the member as an int.
             im.AddPictureFrame(As<int>(p[0]), Narrowed<uint8_t>(p[1]), Narrowed<uint8_t>(p[2]),
                                Narrowed<uint8_t>(p[3]));
         }},
    };
}

}  // namespace effect
