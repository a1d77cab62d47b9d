// Colour and grey metal and the illustration against plain rules written here from
// their definitions (the zigzag curve, the grey level, the blend), at 1, 3 and 8
// threads; then the curve's own numbers, the dialogs' defaults in the catalogue, and
// the base left as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "effects/Catalogue.h"
#include "effects/Parallel.h"
#include "effects/art/MetalKernels.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

// ---- plain rules -----------------------------------------------------------------

int Curve(int v, int k) {
    // Folding v by 73 makes a zigzag: depth runs from 36 down to 0 and back each period, and the
    // darkness is depth times k over 10. For v 0 and k 70, depth 36 gives 252, so the entry is 3.
    // Results below zero wrap into 0..255 through the mask.
    int depth = v % 73 - 36;
    if (depth < 0) depth = -depth;
    return (255 - depth * k / 10) & 0xFF;
}

int Grey(const uint8_t* p) {
    // The three weights sum to one, so the clamp only guards rounding; the level is truncated, not
    // rounded.
    const double y = 0.11 * p[0] + 0.59 * p[1] + 0.30 * p[2];
    return y > 255 ? 255 : (y < 0 ? 0 : static_cast<int>(y));
}

enum class M { Color, Gray, Illustrate };

// The current buffer the member should leave: `out` is the current as it was (its
// padding must survive).
Pic Reference(M m, const Pic& base, Pic out, int k, int weight) {
    for (int y = 0; y < base.h; ++y)
        for (int x = 0; x < base.w; ++x) {
            const uint8_t* s = &base.bytes[size_t(y) * base.stride + 3 * x];
            // The grey level is worked out once per pixel and shared by all three channels.
            const int g = Grey(s);
            for (int c = 0; c < 3; ++c) {
                int v = 0;
                switch (m) {
                case M::Color: v = Curve(s[c], k); break;
                case M::Gray: v = Curve(g, k); break;
                case M::Illustrate:
                    // Weight is the curve's share out of 255: 0 keeps the base channel and 255
                    // gives the curve alone. For weight 31, curve 3 and channel 200, (93 + 44800)
                    // / 255 truncates to 176.
                    v = static_cast<int>((weight * double(Curve(g, k)) + (255 - weight) * double(s[c])) * (1.0 / 255));
                    break;
                }
                // Only the three colour bytes are written, so the padding copied in with `out` is
                // left as it was.
                out.At(x, y, c) = static_cast<uint8_t>(v);
            }
        }
    return out;
}

// Weight is passed only to Illustrate; the two metallize members ignore it.
void RunMember(M m, ZOvUrize& im, int k, int weight) {
    switch (m) {
    case M::Color: im.MetallizeColor(k); break;
    case M::Gray: im.MetallizeGray(k); break;
    case M::Illustrate: im.Illustrate(k, weight); break;
    }
}

struct Case {
    const char* name;
    M m;
    int k, weight;
};
// The k of 37 is not a multiple of 10, so Curve's integer division truncates.
constexpr Case kCases[] = {
    {"MetallizeColor 70", M::Color, 70, 0},  {"MetallizeColor 10", M::Color, 10, 0},
    {"MetallizeColor 37", M::Color, 37, 0},  {"MetallizeGray 70", M::Gray, 70, 0},
    {"MetallizeGray 10", M::Gray, 10, 0},    {"Illustrate 50 31", M::Illustrate, 50, 31},
    {"Illustrate 10 150", M::Illustrate, 10, 150}, {"Illustrate 30 255", M::Illustrate, 30, 255},
};

struct Size {
    int w, h;
};

std::unique_ptr<ZOvUrize> Prepared(Size s) {
    return SeededImageWithCurrent(s.w, s.h, 5, 55);
}

using MetalThreads = ParallelThreadsTest;

TEST_F(MetalThreads, EveryMemberMatchesItsPlainRuleAndKeepsTheBase) {
    const Size sizes[] = {{1, 1}, {1, 7}, {7, 1}, {2, 3}, {17, 9}, {45, 80}};
    for (const Case& c : kCases)
        for (const Size s : sizes) {
            // The reference starts from its own prepared image, and each thread count gets a fresh
            // one from the same call.
            auto start = Prepared(s);
            const Pic base = Pic::Of(start->basePixels, *start);
            const Pic want = Reference(c.m, base, Pic::Of(start->currentPixels, *start), c.k, c.weight);
            for (int threads : {1, 3, 8}) {
                effect::SetParallelThreads(threads);
                RecordingHost host;
                auto im = Prepared(s);
                RunMember(c.m, *im, c.k, c.weight);
                const std::string what =
                    std::string(c.name) + " on " + std::to_string(s.w) + "x" + std::to_string(s.h) + " at " +
                    std::to_string(threads) + " thread(s)";
                EXPECT_EQ(FirstDifference(want, im->currentPixels), "") << what;
                // The grey pass goes to a buffer of its own, not over the picture.
                EXPECT_EQ(FirstDifference(base, im->basePixels), "") << what;
                // Colour reports one step per row; grey and illustrate report two per row, one for
                // the grey pass and one for the curve.
                EXPECT_EQ(host.pos, (c.m == M::Color ? 1 : 2) * s.h) << what;
            }
        }
}

// ---- the curve's numbers ---------------------------------------------------------

TEST(MetalCurve, DarkestEntryFollowsTheDepthAndTheWhiteLevelsStayWhite) {
    struct Row {
        int k, darkest;
    };
    // The darkest entry is 255 minus 36k/10: k 10 gives 219, and k 40 gives 255 - 144 = 111.
    for (const Row r : {Row{70, 3}, Row{10, 219}, Row{40, 111}}) {
        const art::MetalCurve t = art::BuildMetalCurve(r.k);
        // These levels are those where v % 73 is 36, so the depth is 0.
        for (int v : {36, 109, 182, 255}) EXPECT_EQ(t[v], 255) << "k " << r.k << " level " << v;
        // Here v % 73 is 0 or 72, so the depth is 36 either way.
        for (int v : {0, 72, 73, 145, 146, 218, 219}) EXPECT_EQ(t[v], r.darkest) << "k " << r.k << " level " << v;
        for (int v = 0; v < 256; ++v) EXPECT_EQ(t[v], Curve(v, r.k)) << "k " << r.k << " level " << v;
    }
}

TEST(MetalCurve, BlackBecomesTheDarkestEntryAndWhiteStaysWhite) {
    struct Row {
        int k, black;
    };
    for (const Row r : {Row{70, 3}, Row{10, 219}})
        for (M m : {M::Color, M::Gray}) {
            RecordingHost host;
            auto im = SeededImage(3, 2);
            im->FillBase(0, 0, 0);
            // A black pixel has grey 0 and maps to the darkest entry. White maps to 255 because
            // 255 % 73 is 36, in colour and in grey.
            SetPixel(im->basePixels, *im, 1, 1, {255, 255, 255});
            RunMember(m, *im, r.k, 0);
            EXPECT_EQ(PixelAt(im->currentPixels, *im, 0, 0), (Rgb{r.black, r.black, r.black})) << r.k;
            EXPECT_EQ(PixelAt(im->currentPixels, *im, 1, 1), (Rgb{255, 255, 255})) << r.k;
        }
    RecordingHost host;
    auto im = SeededImage(2, 2);
    im->FillBase(255, 255, 255);
    // On white, both the curve and the base are 255, so any weight blends back to 255.
    im->Illustrate(50, 31);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 1, 0), (Rgb{255, 255, 255}));
}

TEST(MetalCatalogue, RowsOpenAtTheDialogsDefaults) {
    for (const char* name : {"MetallizeColor", "MetallizeGray"}) {
        const effect::Entry* e = effect::FindEffect(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(effect::Defaults(*e), std::vector<double>{70}) << name;
    }
    const effect::Entry* e = effect::FindEffect("Illustrate");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(effect::Defaults(*e), (std::vector<double>{50, 31}));
}

TEST(MetalRefusals, NoBaseChangesNothingAndAMissingCurrentIsMade) {
    RecordingHost host;
    auto bare = std::make_unique<ZOvUrize>(4, 3, 0, 0, 0);
    // With no base buffer the member returns before writing or reporting progress.
    ReleaseBuffer(bare->basePixels);
    bare->MetallizeGray(70);
    EXPECT_EQ(bare->basePixels, nullptr);
    EXPECT_EQ(host.pos, 0);

    for (M m : {M::Color, M::Gray, M::Illustrate}) {
        auto im = SeededImage(5, 4, 3);
        // Each member must make the current buffer itself, with zeroed padding.
        if (im->currentPixels) ReleaseBuffer(im->currentPixels);
        RunMember(m, *im, 70, 31);
        ASSERT_NE(im->currentPixels, nullptr);
        EXPECT_TRUE(PaddingIs(im->currentPixels, *im, 0));
    }
}

}  // namespace
