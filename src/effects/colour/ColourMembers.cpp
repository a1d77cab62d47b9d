// ZOvUrize's colour adjustments: thin wrappers that pick the buffers, allocate what is
// missing and run the kernels of ColourKernels.h.
#include "effects/EffectBuffers.h"
#include "effects/colour/ColourKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"
#include "resources/Strings.h"

using colour::ChannelTable;

namespace {

// Writes base + amount per channel (16-bit, clamped) into dst.
void ShiftInto(ConstImageView src, ImageView dst, colour::ChannelAmounts amounts, RowProgress progress) {
    // One 256-entry table per channel turns the shift into a byte lookup: amount 40 maps 10 to 50
    // and 230 to 255 (clamped).
    const ChannelTable red = colour::ShiftTable(amounts.red);
    const ChannelTable green = colour::ShiftTable(amounts.green);
    const ChannelTable blue = colour::ShiftTable(amounts.blue);
    colour::ApplyTables(src, dst, &red, &green, &blue, progress);
}

// The amount moves the channel's mean onto the target: mean red 100 with target 180 gives +80; a
// target below the mean gives a negative amount.
colour::ChannelAmounts TowardsTarget(colour::ChannelAmounts mean, uint8_t red, uint8_t green, uint8_t blue) {
    return {red - mean.red, green - mean.green, blue - mean.blue};
}

// Without an over layer the message is shown and the caller returns without touching any buffer.
bool OverPresent(const ZOvUrize& image, const char* message) {
    if (image.overPixels) return true;
    progressHost().ShowMessage(message);
    return false;
}

}  // namespace

// Reads the base and writes the current buffer, so repeated calls do not compound: each starts
// again from the base.
void ZOvUrize::ChangeRGB(short red, short green, short blue) {
    if (!basePixels) return;
    ShiftInto(effect::BaseView(*this), effect::CurrentView(*this), {red, green, blue}, &StepProgress);
}

void ZOvUrize::ChangeBrightness(short amount) { ChangeRGB(amount, amount, amount); }

void ZOvUrize::ChangeHSB(short hue, short sat, short bri) {
    if (!basePixels) return;
    colour::ShiftHueSatBri(effect::BaseView(*this), effect::CurrentView(*this), hue, sat, bri, luma::kPi,
                           &StepProgress);
}

// Gamma 2 maps 64 to 255 * sqrt(0.251) = 127.75, truncated to 127.
void ZOvUrize::ChangeGamma(double red, double green, double blue) {
    if (!basePixels) return;
    const ChannelTable r = colour::GammaTable(red);
    const ChannelTable g = colour::GammaTable(green);
    const ChannelTable b = colour::GammaTable(blue);
    colour::ApplyTables(effect::BaseView(*this), effect::CurrentView(*this), &r, &g, &b, &StepProgress);
}

// The three amounts act in one clamped step into the over layer: cyan 10 alone gives red -30,
// green +10, blue +10. No progress is reported.
void ZOvUrize::ChangeCMY(short cyan, short magenta, short yellow) {
    if (!basePixels) return;
    ShiftInto(effect::BaseView(*this), effect::OverView(*this), colour::CmyAmounts(cyan, magenta, yellow), {});
    overChanged = 1;
}

// The means are taken from the base, not from the over layer being written.
void ZOvUrize::ColorAverage(uint8_t red, uint8_t green, uint8_t blue) {
    if (!basePixels) return;
    const ConstImageView base = effect::BaseView(*this);
    ShiftInto(base, effect::OverView(*this), TowardsTarget(colour::ChannelMeans(base), red, green, blue), {});
    overChanged = 1;
}

// Works in place, so each call adds to the over layer's previous result.
void ZOvUrize::ChangeOverRGB(short red, short green, short blue) {
    if (!OverPresent(*this, kMsgNoOverChangeOverRGB)) return;
    const ImageView over = effect::OverView(*this);
    ShiftInto(over, over, {red, green, blue}, {});
    overChanged = 1;
}

// The single-colour passes trade the colour for its complement: three times the amount
// off the channel, the amount onto the other two (16-bit, as the arguments are).
void ZOvUrize::ChangeOverCyan(short amount) {
    ChangeOverRGB(static_cast<short>(-3 * amount), amount, amount);
}

void ZOvUrize::ChangeOverMagenta(short amount) {
    ChangeOverRGB(amount, static_cast<short>(-3 * amount), amount);
}

void ZOvUrize::ChangeOverYellow(short amount) {
    ChangeOverRGB(amount, amount, static_cast<short>(-3 * amount));
}

// Three clamped passes, unlike ChangeCMY's single step.
void ZOvUrize::ChangeOverCMY(short cyan, short magenta, short yellow) {
    // Each pass clamps before the next: red 20 with cyan 10 and magenta 10 goes 20 - 30 = 0 then
    // +10 = 10, where ChangeCMY's single step gives 20 - 20 = 0.
    ChangeOverCyan(cyan);
    ChangeOverMagenta(magenta);
    ChangeOverYellow(yellow);
}

void ZOvUrize::ChangeOverHSB(short hue, short sat, short bri) {
    if (!OverPresent(*this, kMsgNoOverChangeOverHSB)) return;
    const ImageView over = effect::OverView(*this);
    colour::ShiftHueSatBri(over, over, hue, sat, bri, luma::kPi, {});
    overChanged = 1;
}

void ZOvUrize::ColorOverAverage(uint8_t red, uint8_t green, uint8_t blue) {
    if (!OverPresent(*this, kMsgNoOverColorOverAverage)) return;
    const ImageView over = effect::OverView(*this);
    ShiftInto(over, over, TowardsTarget(colour::ChannelMeans(over), red, green, blue), {});
    overChanged = 1;
}
