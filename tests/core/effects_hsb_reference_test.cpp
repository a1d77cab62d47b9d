// The hue, saturation and brightness shift against a plain per-pixel statement of its
// rule, written here from the rule alone (no effect source included): the effect, its
// over-layer twin and the colour-adjustment preview (with its own value of pi) must
// give exactly these bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/colour/Previews.h"
#include "effects_images.h"

using namespace effects_test;

namespace {

constexpr double kEffectPi = 3.14159265358979;
constexpr double kPreviewPi = 3.141592654;

uint8_t ToByte(double v) {
    const int t = static_cast<int16_t>(static_cast<int>(std::trunc(v)));
    return static_cast<uint8_t>(t < 0 ? 0 : (t > 255 ? 255 : t));
}

Rgb ReferenceHsb(Rgb in, int hue, int sat, int bri, double pi) {
    const double r = in.r, g = in.g, b = in.b;
    double y = ((0.3 * r + 0.59 * g) + 0.11 * b) + bri;
    if (y < 0) y = 0;
    if (y > 255) y = 255;
    const double cr = (0.7 * r - 0.59 * g) - 0.11 * b;
    const double cb = 0.89 * b - (0.3 * r + 0.59 * g);
    double c = std::sqrt(cb * cb + cr * cr) + sat;
    if (c <= 0) c = 0;
    if (c > 255) c = 255;
    double h = std::atan2(cr, cb) * 180 / pi + hue;
    if (h < 0) h = h + 360;
    if (h > 360) h = h - 360;
    const double a = h * pi * 0.005555555555555556;
    const double s = std::sin(a), k = std::cos(a);
    return {ToByte(y + c * s), ToByte(y + c * ((-0.3 * s) - 0.11 * k) * 1.6949152542372883), ToByte(y + c * k)};
}

struct Shift {
    int hue, sat, bri;
};
const Shift kShifts[] = {{0, 0, 0}, {30, 10, -5}, {-70, 30, 12}, {180, -100, 100}, {-180, 255, -255}, {359, 1, 0}};

// Seeded pixels plus greys, black, white and the primaries.
std::unique_ptr<ZOvUrize> ReferenceImage() {
    auto im = SeededImage(37, 23, 17);
    const Rgb fixed[] = {{0, 0, 0}, {255, 255, 255}, {1, 1, 1}, {128, 128, 128}, {0, 0, 255}, {255, 255, 0}, {255, 0, 0}};
    for (int i = 0; i < static_cast<int>(std::size(fixed)); ++i) SetPixel(im->basePixels, *im, i, 0, fixed[i]);
    return im;
}

TEST(HsbReference, EffectAndOverLayerGiveTheRuleExactly) {
    for (const Shift& s : kShifts) {
        auto im = ReferenceImage();
        im->overPixels = CopyOf(im->basePixels, *im);
        im->ChangeHSB(static_cast<short>(s.hue), static_cast<short>(s.sat), static_cast<short>(s.bri));
        im->ChangeOverHSB(static_cast<short>(s.hue), static_cast<short>(s.sat), static_cast<short>(s.bri));
        for (int y = 0; y < im->height; ++y)
            for (int x = 0; x < im->width; ++x) {
                const Rgb want = ReferenceHsb(PixelAt(im->basePixels, *im, x, y), s.hue, s.sat, s.bri, kEffectPi);
                ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), want) << s.hue << "," << s.sat << "," << s.bri;
                ASSERT_EQ(PixelAt(im->overPixels, *im, x, y), want);
            }
        EXPECT_TRUE(PaddingIs(im->currentPixels, *im, 0));
        EXPECT_TRUE(PaddingIs(im->overPixels, *im, kPadding));
    }
}

// The preview differs from the effect only in pi, so with its pi it is exact too.
TEST(HsbReference, ColourAdjustPreviewGivesTheRuleWithItsPi) {
    auto im = ReferenceImage();
    for (const Shift& s : kShifts)
        for (int mode : {3, 6, 7}) {
            RegionCopy region = CopyRegion(im->basePixels, *im, 0, 0, im->width, im->height);
            const RegionCopy before = region;
            colour::PreviewColourAdjust(region.View(), mode, s.hue, s.sat, s.bri, {});
            const Shift used = mode == 3 ? s : mode == 6 ? Shift{0, 0, s.bri} : Shift{0, s.sat, 0};
            for (size_t i = 0; i < region.bytes.size(); i += 3) {
                const Rgb in{before.bytes[i + 2], before.bytes[i + 1], before.bytes[i]};
                const Rgb want = ReferenceHsb(in, used.hue, used.sat, used.bri, kPreviewPi);
                ASSERT_EQ((Rgb{region.bytes[i + 2], region.bytes[i + 1], region.bytes[i]}), want)
                    << "mode " << mode << " pixel " << i / 3;
            }
        }
}

}  // namespace
