// The rank filter, oil painting and the byte sort against plain implementations of
// their rules (sorting each window, counting equal levels pair by pair), byte for
// byte, on seeded images at the sizes where the borders meet, on images smaller than
// the window, on every filter path and at several thread counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects/filters/LinearFilters.h"
#include "effects/filters/RankKernels.h"
#include "effect_pictures.h"
#include "effects_images.h"
#include "filter_modes.h"
#include "image/ZOvUrize.h"

using namespace effects_test;
using filters::FilterPath;

namespace {

using Mode = PathMode<FilterPath>;
using InMode = InPathMode<FilterPath>;
std::vector<Mode> Modes() { return PathModes({FilterPath::Plain, FilterPath::Avx512}, {1, 3, 8}); }

using Bytes = std::vector<uint8_t>;

// The colour bytes of a buffer, rows packed.
Bytes Colours(const uint8_t* buffer, const ZOvUrize& im) {
    Bytes out;
    for (int y = 0; y < im.height; ++y) {
        const uint8_t* row = buffer + size_t(y) * im.Stride();
        out.insert(out.end(), row, row + 3 * im.width);
    }
    return out;
}

const uint8_t* At(const ZOvUrize& im, int x, int y) { return im.basePixels + size_t(y) * im.Stride() + 3 * x; }

bool Inside(int x, int y, const ZOvUrize& im) { return x >= 0 && x < im.width && y >= 0 && y < im.height; }
int ClampTo(int v, int n) { return std::clamp(v, 0, n - 1); }

// The rank filter as written: dx outer, dy inner; an outside cell replaced by the
// first inside of (x - dx, y - dy), (x - dx, y + dy), (x + dx, y - dy), or clamped
// when none is; each channel sorted; the blend with the uncapped weight F / 15.
Bytes ReferenceRank(const ZOvUrize& im, int r, int k, bool blend = true) {
    Bytes out;
    const int n = (2 * r + 1) * (2 * r + 1);
    std::vector<uint8_t> ch[3] = {Bytes(n), Bytes(n), Bytes(n)};
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            int i = 0;
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy, ++i) {
                    int cx = ClampTo(x + dx, im.width), cy = ClampTo(y + dy, im.height);
                    const int tries[4][2] = {{x + dx, y + dy}, {x - dx, y - dy}, {x - dx, y + dy}, {x + dx, y - dy}};
                    for (const auto& t : tries)
                        if (Inside(t[0], t[1], im)) {
                            cx = t[0], cy = t[1];
                            break;
                        }
                    for (int c = 0; c < 3; ++c) ch[c][i] = At(im, cx, cy)[c];
                }
            for (int c = 0; c < 3; ++c) {
                ZOvUrize::SortBytes(ch[c].data(), 0, n - 1);
                const int e = ch[c][k], d = At(im, x, y)[c];
                const double f = std::abs(d - e);
                const double v = e * (1 - f / 15) + d * f / 15;
                out.push_back(!blend ? uint8_t(e) : v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(int(v)));
            }
        }
    return out;
}

// Oil painting as written: positions dy outer, dx inner, each axis reflected through
// the centre (clamped when still outside); for each position the later positions of
// its level; the first largest count wins, a count of 0 keeps the pixel's colour.
Bytes ReferenceOil(const ZOvUrize& im, int r, int q) {
    Bytes out;
    const int n = (2 * r + 1) * (2 * r + 1);
    std::vector<const uint8_t*> colour(n);
    std::vector<int> level(n);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            int i = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx, ++i) {
                    int cy = y + dy, cx = x + dx;
                    if (cy < 0 || cy >= im.height) cy = ClampTo(y - dy, im.height) == y - dy ? y - dy : ClampTo(cy, im.height);
                    if (cx < 0 || cx >= im.width) cx = ClampTo(x - dx, im.width) == x - dx ? x - dx : ClampTo(cx, im.width);
                    const uint8_t* p = At(im, cx, cy);
                    colour[i] = p;
                    level[i] = static_cast<int>(0.30 * p[2] + 0.59 * p[1] + 0.11 * p[0]) / q;
                }
            int best = 0, bestCount = 0;
            for (int a = 0; a < n; ++a) {
                int count = 0;
                for (int b = a + 1; b < n; ++b) count += level[b] == level[a];
                if (count > bestCount) best = a, bestCount = count;
            }
            const uint8_t* p = bestCount == 0 ? At(im, x, y) : colour[best];
            out.insert(out.end(), p, p + 3);
        }
    return out;
}

struct Size {
    int w, h;
};

// Where the window's borders meet for radius r, strips, images smaller than the
// window, and one wider than a stripe of the column histograms.
std::vector<Size> SizesFor(int r) {
    std::vector<Size> s = {{1, 1},         {2 * r - 1, 2 * r + 3}, {2 * r, 2 * r},  {2 * r + 1, 2 * r + 1},
                           {2 * r + 2, 2 * r + 5}, {1, 2 * r + 2}, {2 * r + 3, 1}, {2 * r, 40}, {37, 2 * r}};
    s.push_back({300, 2 * r + 4});
    return s;
}

std::string Describe(const Size& s, int r, int k, const Mode& m) {
    return std::to_string(s.w) + "x" + std::to_string(s.h) + " r" + std::to_string(r) + " k" + std::to_string(k) +
           " " + m.Name();
}

TEST(RankFilter, MatchesTheSortedWindowsEverywhere) {
    uint32_t seed = 11;
    for (const Mode& m : Modes()) {
        InMode mode(m);
        for (int r : {1, 2, 7})
            for (const Size s : SizesFor(r)) {
                const int n = (2 * r + 1) * (2 * r + 1);
                for (int k : {0, n / 2, n - 1, n / 3}) {
                    auto im = SeededImage(s.w, s.h, ++seed);
                    const Bytes want = ReferenceRank(*im, r, k);
                    im->FilterRank(r, k);
                    ASSERT_NE(im->currentPixels, nullptr);
                    ASSERT_EQ(Colours(im->currentPixels, *im), want) << Describe(s, r, k, m);
                    EXPECT_TRUE(PaddingIs(im->currentPixels, *im, 0)) << Describe(s, r, k, m);
                }
            }
        // A wide window on a small image: both the per-pixel rule (sides below 2r)
        // and the sliding one.
        for (const Size s : {Size{45, 43}, Size{30, 50}, Size{41, 41}, Size{3, 2}})
            for (int k : {0, 840, 1680}) {
                auto im = SeededImage(s.w, s.h, ++seed);
                const Bytes want = ReferenceRank(*im, 20, k);
                im->FilterRank(20, k);
                ASSERT_EQ(Colours(im->currentPixels, *im), want) << Describe(s, 20, k, m);
            }
    }
}

// Radius 1 and 2 take sorting networks: every rank at radius 1 and a spread at radius
// 2, at the sizes where their borders meet and on a crop of a photo, as the member's
// blend and as the plain rank value, on every path and thread count.
TEST(RankFilter, SmallWindowsGiveEveryRankOfTheSortedWindows) {
    struct Picture {
        int w, h;
        bool photo;
    };
    const Picture pictures[] = {{1, 1, false}, {2, 3, false},  {4, 4, false},
                                {5, 7, false}, {97, 61, false}, {97, 61, true}};
    uint32_t seed = 300;
    for (const Picture& p : pictures)
        for (int r : {1, 2}) {
            auto im = SeededImage(p.w, p.h, ++seed);
            if (p.photo) {
                const Pic photo = Smooth(p.w, p.h, seed);
                std::memcpy(im->basePixels, photo.bytes.data(), photo.bytes.size());
            }
            const std::vector<int> ranks =
                r == 1 ? std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} : std::vector<int>{0, 1, 6, 11, 12, 13, 18, 23, 24};
            for (int k : ranks) {
                const Bytes blended = ReferenceRank(*im, r, k), plain = ReferenceRank(*im, r, k, false);
                for (const Mode& m : Modes()) {
                    InMode mode(m);
                    const std::string what = Describe({p.w, p.h}, r, k, m) + (p.photo ? " photo" : "");
                    ReleaseBuffer(im->currentPixels);
                    im->FilterRank(r, k);
                    ASSERT_EQ(Colours(im->currentPixels, *im), blended) << what;
                    Bytes got(size_t(3) * p.w * p.h, kPadding);
                    filters::RankFilter(BufferView(im->basePixels, *im), {got.data(), p.w, p.h, 3 * p.w, true}, r, k,
                                        false);
                    ASSERT_EQ(got, plain) << what;
                }
            }
        }
}

// Values that repeat a lot, as in photos: ties in every window.
std::unique_ptr<ZOvUrize> FewValuesImage(int w, int h, uint32_t seed, int mask) {
    auto im = SeededImage(w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) im->basePixels[size_t(y) * im->Stride() + 3 * x + c] &= uint8_t(mask);
    return im;
}

TEST(RankFilter, PreviewFormIsThePlainRankValue) {
    for (const Mode& m : Modes()) {
        InMode mode(m);
        for (const Size s : {Size{20, 17}, Size{5, 4}}) {
            auto im = FewValuesImage(s.w, s.h, 5, 0xF0);
            const Bytes want = ReferenceRank(*im, 2, 12, false);
            Bytes got(size_t(3) * s.w * s.h);
            filters::RankFilter(BufferView(im->basePixels, *im), {got.data(), s.w, s.h, 3 * s.w, true}, 2, 12, false);
            EXPECT_EQ(got, want) << m.Name();
        }
    }
}

TEST(RankFilter, RankOutsideTheWindowWritesAndAllocatesNothing) {
    for (auto [r, k] : {std::pair{1, 9}, std::pair{3, 49}, std::pair{7, 225}, std::pair{1, -1}, std::pair{-1, 0}}) {
        auto im = SeededImage(9, 7, 3);
        im->FilterRank(r, k);
        EXPECT_EQ(im->currentPixels, nullptr) << r << " " << k;
        im->currentPixels = NewSeededBuffer(*im, 4);
        const Bytes before = Colours(im->currentPixels, *im);
        im->FilterRank(r, k);
        EXPECT_EQ(Colours(im->currentPixels, *im), before) << r << " " << k;
    }
}

Bytes Flat(const ZOvUrize& im, Rgb c) {
    Bytes out;
    for (int i = 0; i < im.width * im.height; ++i) out.insert(out.end(), {uint8_t(c.b), uint8_t(c.g), uint8_t(c.r)});
    return out;
}

void Fill(ZOvUrize& im, Rgb c) {
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) SetPixel(im.basePixels, im, x, y, c);
}

TEST(RankFilter, DarkSpeckOnAFlatFieldTurnsBlackAndTheFieldStays) {
    auto im = SeededImage(9, 8, 1);
    Fill(*im, {200, 180, 30});
    SetPixel(im->basePixels, *im, 4, 3, {50, 50, 50});
    im->FilterRank(1, 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x) {
            // Green: E 180, D 50, far beyond 15, pushed below 0. Blue 30 vs 50: F = 20,
            // 30 x (1 - 4/3) + 50 x 4/3 = 56.67. The field keeps its colour.
            const Rgb want = x == 4 && y == 3 ? Rgb{0, 0, 56} : Rgb{200, 180, 30};
            EXPECT_EQ(PixelAt(im->currentPixels, *im, x, y), want) << x << "," << y;
        }
}

TEST(RankFilter, FlatImagesStayFlatAtEveryRadiusAndRank) {
    for (int r : {1, 4, 7})
        for (int k : {0, 2 * r * (r + 1), (2 * r + 1) * (2 * r + 1) - 1}) {
            auto im = SeededImage(23, 19, 1);
            Fill(*im, {7, 128, 250});
            im->FilterRank(r, k);
            EXPECT_EQ(Colours(im->currentPixels, *im), Flat(*im, {7, 128, 250})) << r << " " << k;
        }
}

TEST(RankFilter, RankZeroNearThePixelLandsBetweenTheMinimumAndThePixel) {
    // Values 100..110 around a pixel of 108: the minimum 100 is within 15, so the
    // result lies between 100 and 108.
    auto im = SeededImage(3, 3, 1);
    const int values[9] = {104, 100, 107, 103, 108, 110, 101, 109, 105};
    for (int i = 0; i < 9; ++i) SetPixel(im->basePixels, *im, i % 3, i / 3, {values[i], values[i], values[i]});
    im->FilterRank(1, 0);
    const Rgb got = PixelAt(im->currentPixels, *im, 1, 1);
    // 100 x (1 - 8/15) + 108 x 8/15 = 104.27
    EXPECT_EQ(got, (Rgb{104, 104, 104}));
    for (int b = 0; b < 256; b += 5)
        for (int e = 0; e < 256; e += 3)
            if (std::abs(b - e) <= 15) {
                const int v = filters::RankBlend(uint8_t(b), uint8_t(e));
                EXPECT_GE(v, std::min(b, e));
                EXPECT_LE(v, std::max(b, e));
            }
}

TEST(PaintOil, MatchesThePairCountEverywhere) {
    uint32_t seed = 100;
    for (const Mode& m : Modes()) {
        InMode mode(m);
        for (int r : {1, 2, 5})
            for (int q : {1, 10, 50}) {
                // Tall enough that a run of rows takes its levels piece by piece.
                std::vector<Size> sizes = SizesFor(r);
                sizes.push_back({45, 150});
                for (const Size s : sizes) {
                    // Few colours give ties in most windows; random ones give windows
                    // where every level occurs once.
                    auto im = q == 1 ? SeededImage(s.w, s.h, ++seed) : FewValuesImage(s.w, s.h, ++seed, 0xE7);
                    const Bytes want = ReferenceOil(*im, r, q);
                    im->PaintOil(r, q);
                    ASSERT_NE(im->currentPixels, nullptr);
                    ASSERT_EQ(Colours(im->currentPixels, *im), want) << Describe(s, r, q, m);
                    EXPECT_TRUE(PaddingIs(im->currentPixels, *im, 0)) << Describe(s, r, q, m);
                }
            }
        // Windows wider than the picture both ways, where the offsets past the picture
        // count together.
        for (const Size s : {Size{3, 2}, Size{4, 4}, Size{2, 5}})
            for (int q : {1, 10}) {
                auto im = FewValuesImage(s.w, s.h, ++seed, 0xE7);
                const Bytes want = ReferenceOil(*im, 9, q);
                im->PaintOil(9, q);
                ASSERT_EQ(Colours(im->currentPixels, *im), want) << Describe(s, 9, q, m);
            }
    }
}

// The centre of a 3 x 3 image sees the whole image as its window, scan order from
// the bottom buffer row, left to right.
TEST(PaintOil, TheMostFrequentLevelWinsAndTiesGoToTheFirstOccurrence) {
    // Levels at divisor 10: grey 105 and (115, 100, 100) are both level 10; grey 205
    // and (215, 200, 200) level 20; the others differ.
    const Rgb a1{105, 105, 105}, a2{115, 100, 100}, b1{205, 205, 205}, b2{215, 200, 200};
    const Rgb c{5, 5, 5}, d{55, 55, 55}, e{155, 155, 155}, f{255, 255, 255}, g{35, 35, 35}, h{75, 75, 75};
    struct Case {
        const char* what;
        std::vector<Rgb> pixels;  // buffer row 0 first
        Rgb want;
    };
    const Case cases[] = {
        {"tie, first level first", {a1, b1, c, d, e, b2, a2, f, g}, a1},
        {"tie, its first pixel's colour", {a2, b1, c, d, e, b2, a1, f, g}, a2},
        {"tie, the other level first", {c, b2, a1, d, e, b1, a2, f, g}, b2},
        {"more frequent beats earlier", {a1, b1, c, a2, e, b2, b1, f, g}, b1},
        {"every level once", {a1, b1, c, d, e, h, g, f, Rgb{95, 95, 95}}, e},
    };
    for (const Case& cs : cases) {
        auto im = SeededImage(3, 3, 1);
        for (int i = 0; i < 9; ++i) SetPixel(im->basePixels, *im, i % 3, i / 3, cs.pixels[i]);
        im->PaintOil(1, 10);
        EXPECT_EQ(PixelAt(im->currentPixels, *im, 1, 1), cs.want) << cs.what;
    }
}

TEST(PaintOil, FlatImagesAndBadDivisors) {
    for (int r : {1, 5}) {
        auto im = SeededImage(13, 4, 1);
        Fill(*im, {90, 10, 240});
        im->PaintOil(r, 10);
        EXPECT_EQ(Colours(im->currentPixels, *im), Flat(*im, {90, 10, 240})) << r;
    }
    for (auto [r, q] : {std::pair{1, 0}, std::pair{1, -3}, std::pair{-1, 10}}) {
        auto im = SeededImage(5, 5, 1);
        im->PaintOil(r, q);
        EXPECT_EQ(im->currentPixels, nullptr) << r << " " << q;
    }
}

TEST(SortBytes, SortsExactlyTheRangeAndNothingWhenEmpty) {
    EffectRandom random(9);
    struct Range {
        int size, first, last;
    };
    for (const Range rg : {Range{10, 0, 9}, Range{10, 3, 6}, Range{225, 0, 224}, Range{300, 17, 260},
                           Range{49, 10, 48}, Range{10, 5, 5}, Range{10, 6, 2}, Range{1, 0, 0}}) {
        Bytes bytes(rg.size);
        for (auto& b : bytes) b = uint8_t(random.Next() & (rg.size > 100 ? 0x3F : 0xFF));
        Bytes want = bytes;
        if (rg.first < rg.last) std::sort(want.begin() + rg.first, want.begin() + rg.last + 1);
        ZOvUrize::SortBytes(bytes.data(), rg.first, rg.last);
        EXPECT_EQ(bytes, want) << rg.size << " " << rg.first << ".." << rg.last;
    }
    ZOvUrize::SortBytes(nullptr, 0, 5);
}

}  // namespace
