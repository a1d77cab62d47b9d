// Each dialog preview's pixel rule against its effect on the previewed region: the
// preview works on a top-row-first copy of the region and must show what the effect
// writes there, up to the differences the dialogs are known for.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "effects/colour/Previews.h"
#include "effects_images.h"

using namespace effects_test;

namespace {

struct PreviewCase {
    const char* name;
    std::function<void(ZOvUrize&)> effect;
    std::function<void(ImageView region, colour::ChannelAmounts mean)> preview;
    bool writesOver;
    int maxDifference;  // 0: the same bytes
};

void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

const PreviewCase kCases[] = {
    // Colour adjustment dialog.
    {"balance", [](ZOvUrize& im) { im.ChangeRGB(-120, 40, 255); },
     [](ImageView r, auto m) { colour::PreviewColourAdjust(r, 1, -120, 40, 255, m); }, false, 0},
    {"cmy", [](ZOvUrize& im) { im.ChangeCMY(-60, 25, 100); },
     [](ImageView r, auto m) { colour::PreviewColourAdjust(r, 2, -60, 25, 100, m); }, true, 0},
    // pi 3.141592654 in the preview's conversions: the round trip through the hue
    // lands on integers, so the last bit moves about half the bytes by one.
    {"hue sat bri", [](ZOvUrize& im) { im.ChangeHSB(75, -40, 30); },
     [](ImageView r, auto m) { colour::PreviewColourAdjust(r, 3, 75, -40, 30, m); }, false, 1},
    {"average colour", [](ZOvUrize& im) { im.ColorAverage(128, 128, 128); },
     [](ImageView r, auto m) { colour::PreviewColourAdjust(r, 4, 128, 128, 128, m); }, true, 0},
    {"average colour off centre", [](ZOvUrize& im) { im.ColorAverage(0, 200, 255); },
     [](ImageView r, auto m) { colour::PreviewColourAdjust(r, 4, 0, 200, 255, m); }, true, 0},
    {"gamma", [](ZOvUrize& im) { im.ChangeGamma(5 * 0.1, 10 * 0.1, 37 * 0.1); },
     [](ImageView r, auto m) { colour::PreviewColourAdjust(r, 5, 5, 10, 37, m); }, false, 0},
    {"retouch brightness", [](ZOvUrize& im) { im.ChangeHSB(0, 0, -50); },
     [](ImageView r, auto m) { colour::PreviewColourAdjust(r, 6, 99, 99, -50, m); }, false, 1},
    {"retouch vividness", [](ZOvUrize& im) { im.ChangeHSB(0, 25, 0); },
     [](ImageView r, auto m) { colour::PreviewColourAdjust(r, 7, 99, 25, 99, m); }, false, 1},
    // Tone dialog; contrast skips the effect's rounding to single precision.
    {"contrast", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 37, 255 - 37, 0); },
     [](ImageView r, auto) { colour::PreviewTone(r, 1, 37); }, false, 1},
    {"contrast lowered", [](ZOvUrize& im) { im.ChangeLevel(0, 255, -100, 355, 0); },
     [](ImageView r, auto) { colour::PreviewTone(r, 1, -100); }, false, 1},
    {"brightness", [](ZOvUrize& im) { im.ChangeBrightness(-77); },
     [](ImageView r, auto) { colour::PreviewTone(r, 2, -77); }, false, 0},
    {"posterize", [](ZOvUrize& im) { im.PosterizeColors(4); },
     [](ImageView r, auto) { colour::PreviewTone(r, 3, 4); }, false, 0},
    {"two tone", [](ZOvUrize& im) { im.ConvertToTwoTone(128); },
     [](ImageView r, auto) { colour::PreviewTone(r, 4, 128); }, false, 0},
    // Histogram dialog; only red and green of the RGB stretch round to single precision.
    {"stretch rgb", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 20, 230, 0); },
     [](ImageView r, auto) { colour::PreviewLevelStretch(r, 0, 20, 230); }, false, 1},
    {"stretch red", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 20, 230, 1); },
     [](ImageView r, auto) { colour::PreviewLevelStretch(r, 1, 20, 230); }, false, 1},
    {"stretch blue inverted", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 200, 50, 3); },
     [](ImageView r, auto) { colour::PreviewLevelStretch(r, 3, 200, 50); }, false, 1},
    // Equal levels follow the effect's rule, 255 included.
    {"stretch equal levels", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 90, 90, 0); },
     [](ImageView r, auto) { colour::PreviewLevelStretch(r, 0, 90, 90); }, false, 0},
    {"stretch both 255", [](ZOvUrize& im) { im.ChangeLevel(0, 255, 255, 255, 2); },
     [](ImageView r, auto) { colour::PreviewLevelStretch(r, 2, 255, 255); }, false, 0},
};

class PreviewAgainstEffect : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewAgainstEffect, ShowsWhatTheEffectWritesInTheRegion) {
    const PreviewCase& c = GetParam();
    auto im = SeededImage(16, 16, 5);
    SetPixel(im->basePixels, *im, 3, 2, {255, 255, 255});  // inside the region
    SetPixel(im->basePixels, *im, 4, 2, {0, 0, 0});
    SetPixel(im->basePixels, *im, 5, 2, {255, 255, 0});
    // The command has made the base a copy of the current buffer.
    im->currentPixels = CopyOf(im->basePixels, *im);
    const colour::ChannelAmounts mean = colour::ChannelMeans(BufferView(im->currentPixels, *im));
    RegionCopy region = CopyRegion(im->currentPixels, *im, 3, 2, 9, 7);
    c.preview(region.View(), mean);
    c.effect(*im);
    const RegionCopy expected = CopyRegion(c.writesOver ? im->overPixels : im->currentPixels, *im, 3, 2, 9, 7);
    for (size_t i = 0; i < expected.bytes.size(); ++i)
        ASSERT_LE(std::abs(region.bytes[i] - expected.bytes[i]), c.maxDifference) << c.name << " byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PreviewAgainstEffect, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(Previews, ModesWithoutARuleLeaveTheRegionAlone) {
    auto im = SeededImage(6, 6);
    RegionCopy region = CopyRegion(im->basePixels, *im, 0, 0, 6, 6);
    const std::vector<uint8_t> before = region.bytes;
    colour::PreviewColourAdjust(region.View(), 0, 50, 50, 50, {});
    colour::PreviewColourAdjust(region.View(), 8, 50, 50, 50, {});
    colour::PreviewTone(region.View(), 5, 50);
    colour::PreviewLevelStretch(region.View(), 4, 10, 20);
    EXPECT_EQ(region.bytes, before);
}

}  // namespace
