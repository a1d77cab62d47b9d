// ZOvUrize's tone and level effects: thin wrappers around ColourKernels.h.
#include "effects/EffectBuffers.h"
#include "effects/colour/ColourKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

using colour::ChannelTable;

namespace {

void MapAllChannels(ZOvUrize& image, const ChannelTable& table) {
    colour::ApplyTables(effect::BaseView(image), effect::CurrentView(image), &table, &table, &table,
                        &StepProgress);
}

}  // namespace

// Channel 0 maps all three channels, 1 to 3 red, green or blue alone; the others keep
// what the current buffer holds. Any other code writes nothing.
void ZOvUrize::ChangeLevel(float outLow, float outHigh, float inLow, float inHigh, int channel) {
    if (!basePixels) return;
    const ImageView current = effect::CurrentView(*this);
    if (channel < 0 || channel > 3) return;
    const ChannelTable table = colour::LevelTable(outLow, outHigh, inLow, inHigh);
    const ChannelTable* red = channel == 0 || channel == 1 ? &table : nullptr;
    const ChannelTable* green = channel == 0 || channel == 2 ? &table : nullptr;
    const ChannelTable* blue = channel == 0 || channel == 3 ? &table : nullptr;
    colour::ApplyTables(effect::BaseView(*this), current, red, green, blue, &StepProgress);
}

// Without a current buffer the picture is the composite of the layers, which only
// exists when all three do; otherwise every count stays 0.
void ZOvUrize::GetHistogram(int red[256], int green[256], int blue[256]) {
    if (!currentPixels && basePixels && overPixels && maskPixels) Composite();
    colour::CountLevels(effect::ViewOf(currentPixels, *this), red, green, blue);
}

void ZOvUrize::InvertColors() {
    if (basePixels) MapAllChannels(*this, colour::InvertTable());
}

void ZOvUrize::ConvertToGray() {
    if (!basePixels) return;
    colour::Greyscale(effect::BaseView(*this), effect::CurrentView(*this), &StepProgress);
}

// Fewer than one level has no bins: the image is left as it is.
void ZOvUrize::PosterizeColors(int levels) {
    if (basePixels && levels >= 1) MapAllChannels(*this, colour::PosterizeTable(levels));
}

void ZOvUrize::ConvertToTwoTone(int threshold) {
    if (!basePixels) return;
    colour::TwoTone(effect::BaseView(*this), effect::CurrentView(*this), threshold, &StepProgress);
}

// The colour bytes are the arguments' low bytes.
void ZOvUrize::FillColor(int red, int green, int blue) {
    colour::Fill(effect::CurrentView(*this), static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                 static_cast<uint8_t>(blue), &StepProgress);
}

void ZOvUrize::LightenOver() {
    if (!basePixels) return;
    colour::Lighten(effect::BaseView(*this), effect::OverView(*this), &StepProgress);
    overChanged = 1;
}
