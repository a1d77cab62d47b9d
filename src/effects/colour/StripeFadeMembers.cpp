// Stripes, screens, fades and the two-colour tint: the ZOvUrize members and their catalogue rows.
#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/colour/StripeFadeKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

#include <algorithm>
#include <cmath>

using colour::FadeSide;
using colour::StripePattern;

namespace {

// FromColorRef reads the word as 0x00BBGGRR, so 0xFF0000 gives blue 255 and red 0; nothing is
// written without base pixels.
void RunStripe(ZOvUrize& image, StripePattern pattern, uint32_t colour) {
    if (!image.basePixels) return;
    colour::Stripe(effect::BaseView(image), effect::CurrentView(image), pattern, colour::FromColorRef(colour),
                   &StepProgress);
}

void RunFade(ZOvUrize& image, FadeSide side, uint32_t colour, double p) {
    if (!image.basePixels) return;
    colour::FadeStraight(effect::BaseView(image), effect::CurrentView(image), side, colour::FromColorRef(colour), p,
                         &StepProgress);
}

}  // namespace

// Odd picture rows counted from the bottom take the colour: rows 1, 3, 5 and so on, so the bottom
// row keeps the base.
void ZOvUrize::StripeHorizontal(uint32_t colour) { RunStripe(*this, StripePattern::OddRows, colour); }
void ZOvUrize::StripeVertical(uint32_t colour) { RunStripe(*this, StripePattern::OddColumns, colour); }
// Per 2 x 2 block, dense paints 3 pixels (row or column odd), sparse 1 (both odd) and medium 2
// (same parity).
void ZOvUrize::ScreenDense(uint32_t colour) { RunStripe(*this, StripePattern::OddRowOrColumn, colour); }
void ZOvUrize::ScreenSparse(uint32_t colour) { RunStripe(*this, StripePattern::OddRowAndColumn, colour); }
void ZOvUrize::ScreenMedium(uint32_t colour) { RunStripe(*this, StripePattern::SameParity, colour); }

// With p = 0.5 and 101 columns the right fade weighs base 50 against colour 0 at x = 0, 25 against
// 25 at x = 50 for an even mix, and 0 against 50 at x = 100 for the pure colour.
void ZOvUrize::FadeOutRight(uint32_t colour, double p) { RunFade(*this, FadeSide::Right, colour, p); }
void ZOvUrize::FadeOutLeft(uint32_t colour, double p) { RunFade(*this, FadeSide::Left, colour, p); }
void ZOvUrize::FadeOutDown(uint32_t colour, double p) { RunFade(*this, FadeSide::Down, colour, p); }
void ZOvUrize::FadeOutUp(uint32_t colour, double p) { RunFade(*this, FadeSide::Up, colour, p); }

// cy is a picture row from the bottom, like the stripe rows; the catalogue passes the image's
// middle by integer division.
void ZOvUrize::FadeOutCircle(uint32_t colour, int cx, int cy, double p) {
    if (!basePixels) return;
    colour::FadeCircle(effect::BaseView(*this), effect::CurrentView(*this), colour::FromColorRef(colour), cx, cy, p,
                       &StepProgress);
}

// The bytes fill Rgb8 in its red, green, blue field order, so each argument lands on its own
// channel.
void ZOvUrize::TintTwoColors(uint8_t lightRed, uint8_t lightGreen, uint8_t lightBlue, uint8_t darkRed,
                             uint8_t darkGreen, uint8_t darkBlue) {
    if (!basePixels) return;
    colour::TintTwoColors(effect::BaseView(*this), effect::CurrentView(*this), {lightRed, lightGreen, lightBlue},
                          {darkRed, darkGreen, darkBlue}, &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

uint32_t ColourArg(P p, size_t i) {
    return static_cast<uint32_t>(std::trunc(std::clamp(std::isnan(p[i]) ? 0.0 : p[i], 0.0, double(0xFFFFFF))));
}

// Same rule over 0 .. 255, so 255.9 gives 255 and NaN gives 0.
uint8_t ByteArg(P p, size_t i) {
    return static_cast<uint8_t>(std::trunc(std::clamp(std::isnan(p[i]) ? 0.0 : p[i], 0.0, 255.0)));
}

// Every stripe and fade row names its colour parameter "colour", an Int spanning every 0x00BBGGRR
// word.
Param ColourParam(double defaultValue) { return {"colour", ParamType::Int, 0, 0xFFFFFF, defaultValue}; }

// The member pointer is captured by value, so one lambda shape serves all five stripe commands.
Entry StripeRow(const char* name, void (ZOvUrize::*member)(uint32_t)) {
    // The commands' profile colour starts white.
    return {name, kBase, kCurrent, ProgressKind::PerRow, false, {ColourParam(0xFFFFFF)},
            [member](ZOvUrize& im, P p) { (im.*member)(ColourArg(p, 0)); }};
}

// The dialog's second colour (white at first) and its "ぼかし位置" slider x 0.01.
Entry FadeRow(const char* name, void (ZOvUrize::*member)(uint32_t, double)) {
    // Parameter 1 reaches the member as given, with no clamping here; its declared range is 0 to 1
    // with 0.5 as the default.
    return {name,
            kBase,
            kCurrent,
            ProgressKind::PerRow,
            false,
            {ColourParam(0xFFFFFF), {"p", ParamType::Double, 0.0, 1.0, 0.5}},
            [member](ZOvUrize& im, P p) { (im.*member)(ColourArg(p, 0), p[1]); }};
}

}  // namespace

// Eleven rows: five stripes, four straight fades, the circle fade and the two-colour tint.
std::vector<Entry> StripeAndFadeEntries() {
    // The tint's six channel parameters are bytes spanning 0 to 255, each with its own default.
    const auto byte = [](const char* name, double defaultValue) {
        return Param{name, ParamType::Byte, 0, 255, defaultValue};
    };
    return {
        StripeRow("StripeHorizontal", &ZOvUrize::StripeHorizontal),
        StripeRow("StripeVertical", &ZOvUrize::StripeVertical),
        StripeRow("ScreenDense", &ZOvUrize::ScreenDense),
        StripeRow("ScreenSparse", &ZOvUrize::ScreenSparse),
        StripeRow("ScreenMedium", &ZOvUrize::ScreenMedium),
        FadeRow("FadeOutRight", &ZOvUrize::FadeOutRight),
        FadeRow("FadeOutLeft", &ZOvUrize::FadeOutLeft),
        FadeRow("FadeOutDown", &ZOvUrize::FadeOutDown),
        FadeRow("FadeOutUp", &ZOvUrize::FadeOutUp),
        // The centre is the command's: the image's middle by integer division.
        {"FadeOutCircle",
         kBase,
         kCurrent,
         ProgressKind::PerRow,
         false,
         {ColourParam(0xFFFFFF), {"p", ParamType::Double, 0.5, 1.5, 1.0}},
         [](ZOvUrize& im, P p) { im.FadeOutCircle(ColourArg(p, 0), im.width / 2, im.height / 2, p[1]); }},
        // The dialog's first colours: white for the light end, blue (0xFF0000) for the dark.
        {"TintTwoColors",
         kBase,
         kCurrent,
         ProgressKind::PerRow,
         false,
         {byte("lightRed", 255), byte("lightGreen", 255), byte("lightBlue", 255), byte("darkRed", 0),
          byte("darkGreen", 0), byte("darkBlue", 255)},
         [](ZOvUrize& im, P p) {
             // Arguments 0 to 5 are light red, green and blue, then dark red, green and blue, in
             // the member's parameter order.
             im.TintTwoColors(ByteArg(p, 0), ByteArg(p, 1), ByteArg(p, 2), ByteArg(p, 3), ByteArg(p, 4),
                              ByteArg(p, 5));
         }},
    };
}

}  // namespace effect
