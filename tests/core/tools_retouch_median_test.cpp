// The retouch medians (the skin and illustration blend, the noise removal) against a
// plain reference: every window gathered with the four tries through the centre (the
// wanted cell clamped when none is inside), sorted, its middle entry taken; byte for
// byte on seeded pictures at the sizes where the window meets the borders, with a
// side shorter than 2r, and wider than a column stripe, on every filter path and at
// several thread counts. Then the rules' own numbers on small fixtures, and the
// members' buffers and stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "median_reference.h"
#include "effects/filters/RankKernels.h"
#include "filter_modes.h"
#include "image/ZOvUrize.h"
#include "resources/Strings.h"
#include "support/RecordingHost.h"

using namespace effects_test;
using filters::FilterPath;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Few values, as in photos: ties in every window.
Pic FewValues(int w, int h, uint32_t seed) {
    Pic p = Seeded(w, h, seed);
    for (uint8_t& b : p.bytes) b &= 0xE0;
    return p;
}

struct Size {
    int w, h;
};

// Where the window's borders meet for radius r, sides shorter than 2r (the per-pixel
// rule), strips, and one wider than a stripe of column histograms.
std::vector<Size> SizesFor(int r) {
    std::vector<Size> s = {{1, 1},         {2 * r - 1, 2 * r + 3}, {2 * r, 2 * r},     {2 * r + 1, 2 * r + 1},
                           {2 * r + 2, 2 * r + 5}, {1, 2 * r + 2}, {2 * r + 3, 1}, {2 * r, 19}};
    if (r <= 3) s.push_back({300, 2 * r + 4});
    return s;
}

using Mode = PathMode<FilterPath>;
using InMode = InPathMode<FilterPath>;

// Both kernels on src at radius r against the reference, on every path and thread
// count.
void ExpectTheReference(const Pic& src, int r, const std::string& what) {
    const Medians med = ReferenceMedians(src, r);
    for (const Mode& m : PathModes({FilterPath::Plain, FilterPath::Avx512}, {1, 3, 8})) {
        InMode mode(m);
        for (double t : {1.0, 10.0, 37.5, 128.0, 255.0}) {
            Pic out(src.w, src.h);
            ASSERT_TRUE(filters::MedianBlend(src.In(), out.Out(), r, t));
            ASSERT_EQ(FirstDifference(ReferenceBlend(src, med, t, Pic(src.w, src.h)), out), "")
                << what << " blend " << t << ", " << m.Name();
        }
        for (double t : {1.0, 10.0, 40.0, 254.5, 255.0}) {
            Pic out(src.w, src.h);
            ASSERT_TRUE(filters::RemoveNoiseMedian(src.In(), out.Out(), r, t));
            ASSERT_EQ(FirstDifference(ReferenceNoise(src, med, t, Pic(src.w, src.h)), out), "")
                << what << " noise " << t << ", " << m.Name();
        }
    }
}

TEST(RetouchMedians, MatchTheSortedWindowsEverywhere) {
    uint32_t seed = 40;
    for (int r : {1, 2, 3, 13})
        for (const Size s : SizesFor(r))
            for (bool ties : {false, true}) {
                const Pic src = ties ? FewValues(s.w, s.h, ++seed) : Seeded(s.w, s.h, ++seed);
                ExpectTheReference(src, r,
                                   std::to_string(s.w) + "x" + std::to_string(s.h) + " r" + std::to_string(r) +
                                       (ties ? " ties" : ""));
            }
}

// Radius 1 and 2 take sorting networks: the sizes where their borders meet, and a
// crop of a photo.
TEST(RetouchMedians, SmallWindowsMatchTheSortedWindows) {
    uint32_t seed = 90;
    for (int r : {1, 2})
        for (const Size s : {Size{1, 1}, Size{2, 3}, Size{4, 4}, Size{5, 7}, Size{97, 61}})
            for (bool photo : {false, true}) {
                if (photo && s.w < 97) continue;
                const Pic src = photo ? Smooth(s.w, s.h, ++seed) : Seeded(s.w, s.h, ++seed);
                ExpectTheReference(src, r,
                                   std::to_string(s.w) + "x" + std::to_string(s.h) + " r" + std::to_string(r) +
                                       (photo ? " photo" : ""));
            }
}

// A window far wider than the picture both ways: the per-pixel rule with the offsets
// past the picture counted together gives the cells one by one would.
TEST(RetouchMedians, WindowsWiderThanThePicture) {
    uint32_t seed = 7;
    for (const Size s : {Size{5, 3}, Size{2, 7}, Size{1, 1}, Size{9, 2}}) {
        const Pic src = Seeded(s.w, s.h, ++seed);
        const Medians med = ReferenceMedians(src, 30);
        Pic out(s.w, s.h);
        ASSERT_TRUE(filters::MedianBlend(src.In(), out.Out(), 30, kInf));
        EXPECT_EQ(FirstDifference(ReferenceBlend(src, med, kInf, Pic(s.w, s.h)), out), "") << s.w << "x" << s.h;
    }
}

// --- The rules' numbers -------------------------------------------------------------

Pic Flat(int w, int h, uint8_t v) {
    Pic p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) p.At(x, y, c) = v;
    return p;
}

TEST(RetouchMedians, UniformPicturesStay) {
    for (int r : {1, 3, 13})
        for (const Size s : {Size{40, 30}, Size{5, 4}}) {
            const Pic src = Flat(s.w, s.h, 93);
            for (double t : {1.0, 128.0, 255.0}) {
                Pic blended(s.w, s.h), cleaned(s.w, s.h);
                filters::MedianBlend(src.In(), blended.Out(), r, t);
                filters::RemoveNoiseMedian(src.In(), cleaned.Out(), r, t);
                EXPECT_EQ(FirstDifference(src, blended), "") << r << " " << t;
                EXPECT_EQ(FirstDifference(src, cleaned), "") << r << " " << t;
            }
        }
}

// A 5 x 5 field of `ground` whose centre differs in green; radius 1, so the centre's
// median is the ground, and the other channels stay the ground.
TEST(RetouchMedians, BlendMovesTheDeviationByItsShareOfTheThreshold) {
    struct Case {
        int ground, own;
        double threshold;
        int want;
    } cases[] = {
        {100, 110, 128, 100},  // 100 + 10 x 10 / 128 = 100.78
        {100, 90, 128, 99},    // 100 - 0.78 truncates below the median
        {50, 250, 128, 255},   // 50 + 200 x 200 / 128 = 362.5
        {100, 228, 128, 228},  // a deviation equal to the threshold stays
        {100, 36, 64, 36},
        {100, 116, 255, 101},  // 100 + 16 x 16 / 255
        {100, 102, 1, 104},    // pushed out to twice the deviation
        {10, 7, 1, 1},
        {5, 2, 1, 0},          // -4 stored as 0
        {100, 150, 0.5, 255},
        {100, 130, kInf, 100},  // no threshold: the median
    };
    for (const Case& c : cases) {
        Pic src = Flat(5, 5, uint8_t(c.ground));
        src.At(2, 2, 1) = uint8_t(c.own);
        Pic out(5, 5);
        ASSERT_TRUE(filters::MedianBlend(src.In(), out.Out(), 1, c.threshold));
        const std::string what = std::to_string(c.own) + " over " + std::to_string(c.ground) + ", threshold " +
                                 std::to_string(c.threshold);
        EXPECT_EQ(out.At(2, 2, 1), c.want) << what;
        EXPECT_EQ(out.At(2, 2, 0), c.ground) << what;
        EXPECT_EQ(out.At(2, 2, 2), c.ground) << what;
    }
}

TEST(RetouchMedians, NoiseRemovalSwapsAllThreeChannelsBeyondTheThreshold) {
    Pic src = Flat(9, 7, 100);
    const std::array<std::array<uint8_t, 3>, 3> pixels = {{{100, 102, 100}, {101, 99, 101}, {100, 100, 98}}};
    const int xs[3] = {1, 4, 7};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c) src.At(xs[i], 3, c) = pixels[i][c];
    struct Case {
        double threshold;
        std::array<bool, 3> swapped;  // per pixel above
    } cases[] = {
        {1, {true, false, true}},    // 2 away in one channel; 1 everywhere; 2 away
        {1.5, {true, false, true}},
        {2, {false, false, false}},  // strictly more than the threshold
        {0.5, {true, true, true}},
        {-1, {true, true, true}},
        {255, {false, false, false}},
        {kNaN, {false, false, false}},
    };
    for (const Case& c : cases) {
        Pic out(9, 7);
        ASSERT_TRUE(filters::RemoveNoiseMedian(src.In(), out.Out(), 1, c.threshold));
        for (int i = 0; i < 3; ++i)
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_EQ(out.At(xs[i], 3, ch), c.swapped[i] ? 100 : pixels[i][ch])
                    << "threshold " << c.threshold << " pixel " << i << " channel " << ch;
    }

    // Threshold 255 keeps every pixel of any picture.
    const Pic noisy = Seeded(31, 17, 5);
    Pic kept(31, 17);
    filters::RemoveNoiseMedian(noisy.In(), kept.Out(), 3, 255);
    EXPECT_EQ(FirstDifference(noisy, kept), "");
}

// The lower-left pixel (column 0, buffer row 0) with radius 1 sees itself once, its
// right and upper neighbours twice each and its diagonal neighbour four times.
TEST(RetouchMedians, TheCornerWindowCountsItsMirroredCells) {
    EffectRandom random(3);
    for (const Size s : {Size{2, 2}, Size{3, 3}, Size{6, 5}})
        for (int trial = 0; trial < 40; ++trial) {
            Pic src = Seeded(s.w, s.h, 100 + uint32_t(trial));
            std::vector<int> window;
            const auto add = [&](int x, int y, int times) { window.insert(window.end(), times, src.At(x, y, 0)); };
            add(0, 0, 1), add(1, 0, 2), add(0, 1, 2), add(1, 1, 4);
            std::sort(window.begin(), window.end());
            Pic out(s.w, s.h);
            filters::MedianBlend(src.In(), out.Out(), 1, kInf);
            EXPECT_EQ(out.At(0, 0, 0), window[4]) << s.w << "x" << s.h << " trial " << trial;
        }
}

// Values the tools never give: no undefined arithmetic, every pixel written (the
// same bytes over two different fills), nothing past the rows; a negative radius
// writes nothing and says so.
TEST(RetouchMedians, AnyThresholdAndRadius) {
    const Pic src = Seeded(11, 9, 2);
    for (double t : {0.0, -0.0, -3.0, kNaN, kInf, -kInf, 1e300, -1e300, 5e-324})
        for (int r : {0, 1, 4, std::numeric_limits<int>::max()})
            for (auto kernel : {&filters::MedianBlend, &filters::RemoveNoiseMedian}) {
                Pic zeros(11, 9, true, 0), sevens(11, 9, true, 7);
                EXPECT_TRUE(kernel(src.In(), zeros.Out(), r, t, {})) << t << " " << r;
                EXPECT_TRUE(kernel(src.In(), sevens.Out(), r, t, {})) << t << " " << r;
                EXPECT_EQ(FirstDifference(zeros, sevens, true), "") << t << " " << r;
                for (int y = 0; y < 9; ++y)
                    for (int c = 0; c < 3; ++c) EXPECT_EQ(sevens.At(11, y, c), 7);
            }
    // Radius 0: every window is the pixel itself.
    Pic same(11, 9);
    filters::RemoveNoiseMedian(src.In(), same.Out(), 0, -1);
    EXPECT_EQ(FirstDifference(src, same), "");
    for (int r : {-1, std::numeric_limits<int>::min()}) {
        Pic out(11, 9, true, 7);
        EXPECT_FALSE(filters::MedianBlend(src.In(), out.Out(), r, 128));
        EXPECT_FALSE(filters::RemoveNoiseMedian(src.In(), out.Out(), r, 255));
        EXPECT_EQ(FirstDifference(Pic(11, 9, true, 7), out), "");
    }
}

TEST(RetouchMedians, ProgressStepsOncePerRowAndAStopEndsTheCall) {
    const Pic src = Seeded(37, 29, 4);
    for (int threads : {1, 4})
        for (int r : {2, 20}) {  // the sliding form and the per-pixel rule
            ThreadScope scope(threads);
            int steps = 0;
            auto count = [&](int n) {
                steps += n;
                return true;
            };
            Pic out(37, 29);
            EXPECT_TRUE(filters::MedianBlend(src.In(), out.Out(), r, 100, count));
            EXPECT_EQ(steps, 29);
            for (int k : {1, 15, 29}) {
                int calls = 0;
                auto stopAtK = [&](int) { return ++calls < k; };
                EXPECT_FALSE(filters::RemoveNoiseMedian(src.In(), out.Out(), r, 10, stopAtK)) << k;
                EXPECT_EQ(calls, k) << threads << " threads, radius " << r;
            }
        }
}

// --- Members ------------------------------------------------------------------------

using Bytes = std::vector<uint8_t>;

Bytes Buffer(const uint8_t* p, const ZOvUrize& im) { return p ? Bytes(p, p + im.BufferSize()) : Bytes(); }

struct Member {
    const char* name;
    bool (ZOvUrize::*call)(int, double);
    bool (*kernel)(ConstImageView, ImageView, int, double, RowProgress);
};
const Member kMembers[] = {{"MedianBlend", &ZOvUrize::MedianBlend, &filters::MedianBlend},
                           {"RemoveNoiseMedian", &ZOvUrize::RemoveNoiseMedian, &filters::RemoveNoiseMedian}};

TEST(RetouchMedianMembers, WriteTheKernelsResultIntoTheCurrentBuffer) {
    RecordingHost host;
    for (const Member& m : kMembers)
        for (bool withCurrent : {false, true}) {
            auto im = withCurrent ? SeededImageWithCurrent(23, 14, 1, 2) : SeededImage(23, 14, 1);
            const Bytes base = Buffer(im->basePixels, *im);
            EXPECT_TRUE((im.get()->*m.call)(2, 20)) << m.name;
            Pic want(23, 14, true, withCurrent ? kPadding : 0);
            Pic in = Pic::Of(im->basePixels, *im);
            m.kernel(in.In(), want.Out(), 2, 20, {});
            EXPECT_EQ(FirstDifference(want, im->currentPixels), "") << m.name;
            EXPECT_EQ(Buffer(im->basePixels, *im), base) << m.name;
        }
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.pumps, 4 * 14);
}

TEST(RetouchMedianMembers, NoBaseOrANegativeRadiusChangesNothing) {
    RecordingHost host;
    for (const Member& m : kMembers) {
        auto bare = SeededImage(6, 5, 1);
        ReleaseBuffer(bare->basePixels);
        EXPECT_FALSE((bare.get()->*m.call)(1, 128)) << m.name;
        EXPECT_EQ(bare->currentPixels, nullptr) << m.name;

        auto im = SeededImage(6, 5, 1);
        EXPECT_FALSE((im.get()->*m.call)(-1, 128)) << m.name;
        EXPECT_EQ(im->currentPixels, nullptr) << m.name;
    }
    EXPECT_EQ(host.pumps, 0);
}

// Stopped at its k-th poll: false, the message once, and no poll after.
TEST(RetouchMedianMembers, AStopAtRowKReturnsFalse) {
    for (int threads : {1, 4}) {
        ThreadScope scope(threads);
        for (const Member& m : kMembers)
            for (int k : {1, 9, 17}) {
                RecordingHost host;
                host.clearBusyAfterPumps = k;
                auto im = SeededImage(30, 17, 3);
                EXPECT_FALSE((im.get()->*m.call)(3, 50)) << m.name << " " << k;
                EXPECT_EQ(host.pumps, k) << m.name << " " << threads << " threads";
                EXPECT_EQ(host.messages, std::vector<std::string>{kMsgAborted}) << m.name;
            }
    }
}

}  // namespace
