// The hair-colour simulation engine: byte for byte against the plain loops, and the
// rulings on fallback, nothing to average and abort.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/hair_photos.h"
#include "core/hair_reference.h"
#include "hair/HairSimulation.h"
#include "resources/Strings.h"
#include "support/RecordingHost.h"

using hairtest::Photo;

namespace {

HairResult RunFast(ZOvUrize& img, const std::vector<CPoint>& pts, uint8_t r, uint8_t g, uint8_t b) {
    const OutlineRegion o = BuildOutlineRegion(pts, img.height, img.GetRect());
    return img.SimulateHairColor(o.region, o.box, pts, r, g, b);
}

// Runs the engine and the plain loops on copies of the same image; both must end the
// same way with the same bytes.
void ExpectSameAsReference(const ZOvUrize& photo, const std::vector<CPoint>& pts, uint8_t r, uint8_t g, uint8_t b,
                           const std::string& what, HairResult* result = nullptr) {
    auto fast = hairtest::CloneImage(photo);
    auto plain = hairtest::CloneImage(photo);
    const HairResult got = RunFast(*fast, pts, r, g, b);
    const HairResult want = reference::Simulate(*plain, pts, r, g, b);
    ASSERT_EQ(got, want) << what;
    ASSERT_TRUE(hairtest::SameImage(*fast, *plain)) << what;
    if (result) *result = got;
}

struct Outline {
    std::string name;
    std::function<std::vector<CPoint>(int32_t w, int32_t h)> make;
};

CPoint At(int32_t w, int32_t h, double fx, double fy) {
    return {static_cast<int32_t>(fx * w), static_cast<int32_t>(fy * h)};
}

const std::vector<Outline>& Outlines() {
    static const std::vector<Outline> outlines{
        {"convex",
         [](int32_t w, int32_t h) {
             return std::vector<CPoint>{At(w, h, 0.2, 0.3), At(w, h, 0.5, 0.15), At(w, h, 0.8, 0.3), At(w, h, 0.85, 0.6),
                                        At(w, h, 0.7, 0.85), At(w, h, 0.35, 0.9), At(w, h, 0.15, 0.65)};
         }},
        {"concave",
         [](int32_t w, int32_t h) {
             return std::vector<CPoint>{At(w, h, 0.1, 0.1), At(w, h, 0.9, 0.12), At(w, h, 0.85, 0.9), At(w, h, 0.6, 0.9),
                                        At(w, h, 0.55, 0.4), At(w, h, 0.4, 0.42), At(w, h, 0.35, 0.88), At(w, h, 0.12, 0.8)};
         }},
        {"self-crossing star",
         [](int32_t w, int32_t h) {
             return std::vector<CPoint>{At(w, h, 0.5, 0.02), At(w, h, 0.79, 0.92), At(w, h, 0.03, 0.36),
                                        At(w, h, 0.97, 0.36), At(w, h, 0.21, 0.92)};
         }},
        {"partly off the photo",
         [](int32_t w, int32_t h) {
             return std::vector<CPoint>{{-17, 6}, {w / 2, -23}, {w + 31, h / 3}, {w - 5, h + 12}, {8, h - 3}};
         }},
        {"duplicate points",
         [](int32_t w, int32_t h) {
             const CPoint a = At(w, h, 0.2, 0.2), b = At(w, h, 0.8, 0.25), c = At(w, h, 0.75, 0.8), d = At(w, h, 0.25, 0.85);
             return std::vector<CPoint>{a, a, b, c, c, c, d, b, a};
         }},
        {"collinear runs",
         [](int32_t w, int32_t h) {
             return std::vector<CPoint>{At(w, h, 0.1, 0.1), At(w, h, 0.5, 0.1), At(w, h, 0.9, 0.1), At(w, h, 0.9, 0.5),
                                        At(w, h, 0.9, 0.9), At(w, h, 0.1, 0.9), At(w, h, 0.1, 0.5)};
         }},
        {"all collinear", [](int32_t w, int32_t h) { return std::vector<CPoint>{{0, 0}, {w / 2, h / 2}, {w - 1, h - 1}}; }},
        {"two points", [](int32_t w, int32_t h) { return std::vector<CPoint>{{1, 1}, {w - 2, h - 2}}; }},
        {"photo border",
         [](int32_t w, int32_t h) { return std::vector<CPoint>{{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}}; }},
        {"symmetric diamond",
         [](int32_t w, int32_t h) {
             return std::vector<CPoint>{{w / 2, 2}, {w - 3, h / 2}, {w / 2, h - 3}, {2, h / 2}};
         }},
        {"far beyond the photo",
         [](int32_t w, int32_t h) {
             return std::vector<CPoint>{{-2500, h / 2}, {w / 2, -2600}, {w + 2700, h + 10}, {w / 3, h + 2400}};
         }},
        {"sliver",
         [](int32_t w, int32_t) { return std::vector<CPoint>{{3, 3}, {w - 4, 5}, {w / 2, 4}}; }},
    };
    return outlines;
}

// A 30 x 30 white photo outlined by the rectangle of buffer columns 5..25 and rows
// 5..25, so that its grid has the four positions (5, 5), (15, 5), (5, 15) and (15, 15):
// the first three lie on the outline and match its samples, so the hair mean is the
// colour put at (15, 15) and the hair luminance is that colour's.
struct Fixture {
    std::unique_ptr<ZOvUrize> img;
    std::vector<CPoint> outline{{5, 24}, {25, 24}, {25, 4}, {5, 4}};  // picture rows = 29 - buffer rows

    Fixture(uint8_t ground, const uint8_t hair[3]) {
        img = std::make_unique<ZOvUrize>(30, 30, ground, ground, ground);
        Set(15, 15, hair);
    }
    void Set(int32_t x, int32_t row, const uint8_t bgr[3]) {
        hairtest::SetPixel(*img, img->basePixels, x, row, bgr[0], bgr[1], bgr[2]);
    }
    std::vector<int> Current(int32_t x, int32_t row) const {
        const uint8_t* p = hairtest::PixelOf(*img, img->currentPixels, x, row);
        return {p[0], p[1], p[2]};
    }
    std::vector<int> Over(int32_t x, int32_t row) const {
        const uint8_t* p = hairtest::PixelOf(*img, img->overPixels, x, row);
        return {p[0], p[1], p[2]};
    }
    HairResult Run(uint8_t r, uint8_t g, uint8_t b) {
        auto plain = hairtest::CloneImage(*img);
        const HairResult want = reference::Simulate(*plain, outline, r, g, b);
        const HairResult got = RunFast(*img, outline, r, g, b);
        EXPECT_EQ(got, want);
        EXPECT_TRUE(hairtest::SameImage(*img, *plain));
        return got;
    }
};

const std::vector<int> kWhite{255, 255, 255};

}  // namespace

TEST(HairEngine, MatchesThePlainLoopsOnATableOfPhotosAndOutlines) {
    const struct {
        Photo photo;
        int32_t w, h;
    } photos[] = {{Photo::Portrait, 91, 67}, {Photo::DarkOnDark, 77, 53}, {Photo::Noise, 41, 30}, {Photo::Split, 64, 48}};
    const uint8_t colours[][3] = {{180, 60, 20}, {0, 0, 0}, {255, 255, 255}};
    int done = 0;
    for (const auto& p : photos) {
        auto photo = hairtest::MakePhoto(p.photo, p.w, p.h, 42);
        int c = 0;
        for (const Outline& o : Outlines()) {
            const uint8_t* colour = colours[c++ % 3];
            HairResult result{};
            ExpectSameAsReference(*photo, o.make(p.w, p.h), colour[0], colour[1], colour[2],
                                  std::string(hairtest::PhotoName(p.photo)) + " / " + o.name, &result);
            if (result == HairResult::Done) ++done;
        }
    }
    // Most cases must actually recolour, or the table proves little.
    EXPECT_GE(done, 30);
}

TEST(HairEngine, ClampsBeforeTruncatingAndShiftsAllChannelsByTheLuminanceOffset) {
    const struct {
        std::string name;
        uint8_t hairSample[3];  // blue, green, red at the one hair grid position
        uint8_t colour[3];      // hair colour, red, green, blue
        uint8_t pixel[3];       // the pixel recoloured
        std::vector<int> want;  // its bytes, blue, green, red
    } cases[] = {
        // Hair luminance 0; the pixel's luminance 0.3 * 3 = 0.9: 12.9 -> 12, 255.9 -> 255.
        {"fractions truncate", {0, 0, 0}, {255, 0, 12}, {0, 0, 3}, {12, 0, 255}},
        // Hair luminance 0.11 * 5 = 0.55, the pixel's 0: -0.55 -> 0, 0.45 -> 0, 254.45 -> 254.
        {"below zero clamps to zero", {5, 0, 0}, {255, 1, 0}, {0, 0, 0}, {0, 0, 254}},
        // The hair luminance sums 0.3 R + 0.11 B first, every other luminance
        // 0.11 B + 0.59 G first; for a pixel of the hair sample's own colour the last
        // bits decide: (1 + 8.1999999999999993) - 8.2000000000000011 truncates to 0, and
        // with (1, 1, 10) the difference goes the other way and 5 stays 5.
        {"the two sum orders, below", {1, 1, 25}, {1, 1, 1}, {1, 1, 25}, {0, 0, 0}},
        {"the two sum orders, above", {1, 1, 10}, {5, 5, 5}, {1, 1, 10}, {5, 5, 5}},
        // 80 above the hair luminance with hair colour 200: every channel 280 -> 255.
        {"80 above", {40, 40, 40}, {200, 200, 200}, {120, 120, 120}, {255, 255, 255}},
        // 250 below: every channel -50 -> 0.
        {"250 below", {250, 250, 250}, {200, 200, 200}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(255, c.hairSample);
        f.Set(10, 12, c.pixel);
        ASSERT_EQ(f.Run(c.colour[0], c.colour[1], c.colour[2]), HairResult::Done);
        EXPECT_EQ(f.Current(10, 12), c.want);
        EXPECT_EQ(f.Over(10, 12), c.want);
        // White inside the outline matches its samples exactly: untouched.
        EXPECT_EQ(f.Current(11, 12), kWhite);
        EXPECT_EQ(f.Over(11, 12), kWhite);
    }
}

TEST(HairEngine, PixelsAsFarFromTheHairAsFromTheSampleAreNotRecoloured) {
    // Hair mean (55, 55, 55), outline samples white: (155, 155, 155) lies exactly half
    // way, one step either side decides.
    const uint8_t hair[3] = {55, 55, 55};
    Fixture f(255, hair);
    const uint8_t tie[3] = {155, 155, 155}, nearer[3] = {154, 155, 155}, farther[3] = {156, 155, 155};
    f.Set(8, 8, tie);
    f.Set(9, 8, nearer);
    f.Set(11, 8, farther);
    ASSERT_EQ(f.Run(10, 20, 30), HairResult::Done);
    EXPECT_EQ(f.Current(8, 8), kWhite);
    EXPECT_EQ(f.Over(8, 8), (std::vector<int>{155, 155, 155}));
    EXPECT_NE(f.Current(9, 8), kWhite);
    EXPECT_EQ(f.Current(11, 8), kWhite);
}

TEST(HairEngine, TheBoxesLastColumnAndRowAreNeverRecoloured) {
    // Dark pixels along the inside and along the far sides of the outline: the points
    // there sample dark, so the pixels are judged against the nearest bright (white)
    // point, and would be recoloured wherever they are visited.
    const uint8_t hair[3] = {55, 55, 55};
    const uint8_t dark[3] = {40, 40, 40};
    Fixture f(255, hair);
    for (int32_t i = 6; i < 25; ++i) {
        f.Set(24, i, dark);
        f.Set(25, i, dark);
        f.Set(i, 24, dark);
        f.Set(i, 25, dark);
    }
    ASSERT_EQ(f.Run(10, 20, 30), HairResult::Done);
    EXPECT_NE(f.Current(24, 15), kWhite);
    EXPECT_NE(f.Current(15, 24), kWhite);
    EXPECT_EQ(f.Current(25, 15), kWhite);
    EXPECT_EQ(f.Current(15, 25), kWhite);
    EXPECT_EQ(f.Over(25, 15), (std::vector<int>{40, 40, 40}));
}

TEST(HairEngine, WithoutABrightSampleThePixelIsJudgedAgainstTheNearestPointOfAnyColour) {
    // Dark ground (20): every outline sample is darker than the region's mean luminance.
    const uint8_t hair[3] = {90, 90, 90};
    const uint8_t pixel[3] = {80, 80, 80};
    Fixture f(20, hair);
    f.Set(10, 12, pixel);
    ASSERT_EQ(f.Run(100, 100, 100), HairResult::Done);
    // Hair luminance 90 (within rounding), pixel 80: about 100 - 10 in every channel.
    const std::vector<int> got = f.Current(10, 12);
    for (int v : got) EXPECT_NEAR(v, 90, 1);
    EXPECT_EQ(f.Current(11, 12), kWhite);
}

TEST(HairEngine, PixelsWithNoOutlinePointInReachAreLeftAlone) {
    // A long strip inside a huge triangle: from about column 3,300 on, every outline
    // point lies 3,163 pixels away or more.
    auto photo = hairtest::MakePhoto(Photo::DarkOnDark, 4000, 10, 9);
    const std::vector<CPoint> pts{{-10, 5}, {12000, -36000}, {12000, 36000}};
    auto fast = hairtest::CloneImage(*photo);
    HairResult result{};
    ExpectSameAsReference(*photo, pts, 200, 100, 50, "strip", &result);
    ASSERT_EQ(RunFast(*fast, pts, 200, 100, 50), HairResult::Done);
    int recolouredNear = 0;
    for (int32_t row = 0; row < 10; ++row) {
        for (int32_t x = 0; x < 100; ++x)
            if (hairtest::PixelOf(*fast, fast->currentPixels, x, row)[0] != 255) ++recolouredNear;
        for (int32_t x = 3400; x < 4000; ++x) {
            const uint8_t* p = hairtest::PixelOf(*fast, fast->currentPixels, x, row);
            ASSERT_EQ(std::vector<int>({p[0], p[1], p[2]}), kWhite) << x << ", " << row;
        }
    }
    EXPECT_GT(recolouredNear, 500);
}

TEST(HairEngine, NothingToAverageLeavesTheImagesAsTheyWere) {
    const struct {
        std::string name;
        Photo photo;
        std::vector<CPoint> pts;
    } cases[] = {
        // Buffer triangle (5, 5), (15, 6), (6, 15): no grid position lies inside.
        {"no grid position inside", Photo::Portrait, {{5, 24}, {15, 23}, {6, 14}}},
        {"one colour: no hair sample", Photo::Split, {{2, 2}, {12, 2}, {12, 20}, {2, 20}}},
        {"fewer than three points", Photo::Portrait, {{2, 2}, {20, 20}}},
        {"collinear points", Photo::Portrait, {{2, 2}, {10, 10}, {20, 20}}},
    };
    for (const auto& c : cases) {
        auto photo = hairtest::MakePhoto(c.photo, 30, 30, 4);
        auto img = hairtest::CloneImage(*photo);
        HairResult result{};
        ExpectSameAsReference(*photo, c.pts, 1, 2, 3, c.name, &result);
        EXPECT_EQ(result, HairResult::NothingToAverage) << c.name;
        EXPECT_EQ(RunFast(*img, c.pts, 1, 2, 3), HairResult::NothingToAverage) << c.name;
        EXPECT_TRUE(hairtest::SameImage(*img, *photo)) << c.name;
    }
    // No over layer before the run: still none after it.
    auto img = hairtest::MakePhoto(Photo::Portrait, 30, 30, 4);
    img->FreeOver();
    EXPECT_EQ(RunFast(*img, {{2, 2}, {20, 20}}, 1, 2, 3), HairResult::NothingToAverage);
    EXPECT_TRUE(img->IsOverEmpty());

    // No base to read.
    ZOvUrize empty;
    EXPECT_EQ(RunFast(empty, {{2, 2}, {20, 2}, {20, 20}}, 1, 2, 3), HairResult::NoArea);
}

TEST(HairEngine, AbortAtAnyPollStopsLikeThePlainLoops) {
    auto photo = hairtest::MakePhoto(Photo::Portrait, 61, 47, 17);
    const std::vector<CPoint> pts{{6, 5}, {50, 3}, {58, 40}, {30, 44}, {3, 35}};
    int polls = 0;
    {
        RecordingHost host;
        auto img = hairtest::CloneImage(*photo);
        ASSERT_EQ(RunFast(*img, pts, 30, 60, 90), HairResult::Done);
        polls = host.pumps;
        RecordingHost plainHost;
        auto plain = hairtest::CloneImage(*photo);
        reference::Simulate(*plain, pts, 30, 60, 90);
        // One poll before every grid row of three passes and every pixel row.
        EXPECT_EQ(plainHost.pumps, polls);
        EXPECT_TRUE(host.messages.empty());
    }
    ASSERT_GT(polls, 40);
    for (int n = 1; n <= polls; ++n) {
        RecordingHost host;
        host.clearBusyAfterPumps = n;
        auto fast = hairtest::CloneImage(*photo);
        ASSERT_EQ(RunFast(*fast, pts, 30, 60, 90), HairResult::Aborted) << n;
        EXPECT_EQ(host.pumps, n);
        ASSERT_EQ(host.messages, std::vector<std::string>{kMsgAborted}) << n;

        RecordingHost plainHost;
        plainHost.clearBusyAfterPumps = n;
        auto plain = hairtest::CloneImage(*photo);
        ASSERT_EQ(reference::Simulate(*plain, pts, 30, 60, 90), HairResult::Aborted) << n;
        ASSERT_TRUE(hairtest::SameImage(*fast, *plain)) << "abort at poll " << n;
    }
}
