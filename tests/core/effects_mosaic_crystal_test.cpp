// Crystals and the weave against plain loops written here from their definitions (no
// cell walker): both crystal layer orders, all twelve weave codes and the preview's
// turned vertical ramps, byte for byte on seeded pictures at the sizes where cells
// meet the edges, at one and several threads. Then the worked numbers: shading at the
// diamond's centre and tip, the "左から" ramp across whole cells, the saddles' turns,
// every pixel written, the progress totals and the members' odd arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects/mosaic/CrystalKernels.h"
#include "effects/mosaic/WeaveTypes.h"
#include "effect_pictures.h"
#include "effects_images.h"

using namespace effects_test;
using mosaic::CrystalLayer;
using mosaic::WeaveRows;

namespace {

Pic Uniform(int w, int h, uint8_t value) {
    Pic p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) p.At(x, y, c) = value;
    return p;
}

uint8_t Clamped(double v) {
    const double t = std::trunc(v);
    return static_cast<uint8_t>(t < 0 ? 0 : (t > 255 ? 255 : t));
}

// The square's mean around (cx, cy), samples inside the picture only.
void SquareMean(const Pic& src, int r, int cx, int cy, double mean[3]) {
    long sum[3] = {0, 0, 0};
    long n = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int x = cx + dx, y = cy + dy;
            if (x < 0 || x >= src.w || y < 0 || y >= src.h) continue;
            for (int c = 0; c < 3; ++c) sum[c] += src.At(x, y, c);
            ++n;
        }
    for (int c = 0; c < 3; ++c) mean[c] = n ? double(sum[c]) / double(n) : 0.0;
}

// The crystals' plain loops; `second` is the order of the second layer's rows.
Pic CrystalReference(const Pic& src, Pic out, int r, double light, double shade, CrystalLayer second) {
    auto diamond = [&](int cx, int cy) {
        double mean[3];
        SquareMean(src, r, cx, cy, mean);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int x = cx + dx, y = cy + dy, d = std::abs(dx) + std::abs(dy);
                if (x < 0 || x >= src.w || y < 0 || y >= src.h || d > r) continue;
                for (int c = 0; c < 3; ++c) out.At(x, y, c) = Clamped(mean[c] + light - d * shade);
            }
    };
    const int h = src.h, w = src.w;
    for (int cy = -r; cy < h + 2 * r; cy += 2 * r) {
        const int k = cy / (2 * r);
        for (int cx = -r * (k % 2 + 1); cx < w + 2 * r; cx += 2 * r) diamond(cx, cy);
    }
    auto secondBand = [&](int cy) {
        for (int cx = -r * ((cy / (2 * r)) % 2); cx < w + 2 * r; cx += 2 * r) diamond(cx, cy);
    };
    if (second == CrystalLayer::Descending)
        for (int cy = h - 1 + 2 * r - h % r; cy >= -r; cy -= r) secondBand(cy);
    else
        for (int cy = -r; cy < h + 2 * r; cy += r) secondBand(cy);
    return out;
}

// The height term of each code at (dx, dy) in band b, cell c; `preview` gives the
// preview's "上から" E = dy and "下から" E = -dy.
long Height(int code, int dx, int dy, int b, int c, bool preview) {
    const long x2 = long(dx) * dx, y2 = long(dy) * dy;
    switch (code) {
    case 1: return (b % 2 == 1 && c % 2 == 1) || (b % 2 == 0 && c % 2 == 0) ? x2 - y2 : y2 - x2;
    case 2: return std::abs(dx);
    case 3: return -std::abs(dx);
    case 4: return dx;
    case 5: return -dx;
    case 6: return (b % 3 == 0 && c % 3 == 0) || (b % 3 != 0 && c % 3 != 0) ? x2 - y2 : y2 - x2;
    case 7: return std::abs(dy);
    case 8: return -std::abs(dy);
    case 9: return preview ? -dy : dy;
    case 10: return preview ? dy : -dy;
    case 12: return std::abs(dx) + std::abs(dy);
    }
    return 0;
}

Pic WeaveReference(const Pic& src, Pic out, int r, double light, double shade, int code, bool preview) {
    int b = 1;
    for (int cy = 0; cy < src.h + 2 * r; cy += 2 * r, ++b) {
        int c = 1;
        for (int cx = r / 2; cx < src.w + 2 * r; cx += 2 * r, ++c) {
            double mean[3];
            SquareMean(src, r, cx, cy, mean);
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    if (x < 0 || x >= src.w || y < 0 || y >= src.h) continue;
                    const double e = code == 11 ? std::sqrt(double(dx * dx + dy * dy))
                                                : double(Height(code, dx, dy, b, c, preview));
                    for (int k = 0; k < 3; ++k) out.At(x, y, k) = Clamped(mean[k] + light - e * shade);
                }
        }
    }
    return out;
}

// Runs `body` at one and several threads, the default restored after.
template <class Body>
void AtThreadCounts(Body body) {
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        effect::SetParallelThreads(threads);
        body();
    }
    effect::SetParallelThreads(0);
}

struct Size {
    int w, h;
};

// A pixel, a cell's side and its neighbours, strips, and a picture of several cells
// whose height is not a multiple of R (the descending layer's start depends on it).
std::vector<Size> SizesFor(int r) {
    return {{1, 1}, {2 * r, 2 * r + 1}, {2 * r + 2, 2 * r - 1}, {4 * r + 3, 1}, {1, 4 * r + 3}, {5 * r + 1, 7 * r + 3}};
}

const char* LayerName(CrystalLayer l) { return l == CrystalLayer::Descending ? "descending" : "ascending"; }

TEST(CrystalMosaic, BothLayerOrdersMatchThePlainLoopsAtEveryThreadCount) {
    uint32_t seed = 10;
    const struct {
        double light, shade;
    } shading[] = {{100, 10}, {0, 25.5}, {37, 0.3}};
    for (int r : {1, 3, 4, 10})
        for (const Size s : SizesFor(r))
            for (CrystalLayer layer : {CrystalLayer::Descending, CrystalLayer::Ascending}) {
                const Pic src = Seeded(s.w, s.h, ++seed);
                const auto& [light, shade] = shading[seed % 3];
                const Pic want = CrystalReference(src, Pic(s.w, s.h), r, light, shade, layer);
                AtThreadCounts([&] {
                    SCOPED_TRACE("r " + std::to_string(r) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                                 " " + LayerName(layer));
                    Pic got(s.w, s.h);
                    mosaic::Crystals(src.In(), got.Out(), r, light, shade, layer);
                    ASSERT_EQ(FirstDifference(want, got), "");
                });
            }
}

TEST(WeaveMosaic, EveryCodeMatchesThePlainLoopsAtEveryThreadCount) {
    uint32_t seed = 100;
    for (int r : {1, 3, 10})
        for (const Size s : SizesFor(r))
            for (int code = 1; code <= 12; ++code)
                for (bool preview : {false, true}) {
                    const Pic src = Seeded(s.w, s.h, ++seed);
                    // The saddles at their own factor, a ramp past the clamp, a fine one.
                    const double shade = code == 1 || code == 6 ? 200 * mosaic::kWeaveSaddleFactor
                                                                : (seed % 2 ? 25.5 : 0.7);
                    const Pic want = WeaveReference(src, Pic(s.w, s.h), r, 60, shade, code, preview);
                    AtThreadCounts([&] {
                        SCOPED_TRACE("code " + std::to_string(code) + " r " + std::to_string(r) + " " +
                                     std::to_string(s.w) + "x" + std::to_string(s.h) + (preview ? " preview" : ""));
                        Pic got(s.w, s.h);
                        mosaic::Weave(src.In(), got.Out(), r, 60, shade, code,
                                      preview ? WeaveRows::Down : WeaveRows::Up);
                        ASSERT_EQ(FirstDifference(want, got), "");
                    });
                }
}

// Beyond the kernel's table of E * shade the terms are worked out per pixel, with the
// same bytes: a radius past it on a picture that holds a whole cell's centre.
TEST(WeaveMosaic, LargeRadiiMatchThePlainLoops) {
    const Pic src = Seeded(530, 9, 7);
    for (int code : {1, 10, 11}) {
        SCOPED_TRACE(code);
        const Pic want = WeaveReference(src, Pic(530, 9), 520, 0, 0.01, code, true);
        Pic got(530, 9);
        mosaic::Weave(src.In(), got.Out(), 520, 0, 0.01, code, WeaveRows::Down);
        ASSERT_EQ(FirstDifference(want, got), "");
    }
}

// On an even grey of 200 with radius 10 and rows 0..39 the diamond centred at
// (10, 29) is one that no later diamond reaches: its centre and its tip 10 rows up
// are final.
TEST(CrystalMosaic, CentreAndTipOfAFinalDiamondTakeTheWorkedValues) {
    const Pic src = Uniform(40, 40, 200);
    const struct {
        double light, shade;
        int x, y, want;
    } cases[] = {
        {100, 10, 10, 29, 255},   // 300 at the centre, clamped
        {0, 10, 10, 29, 200},     // the mean itself
        {0, 25.5, 10, 39, 0},     // 200 - 255 at d = 10, clamped
        {100, 25.5, 10, 39, 45},  // 300 - 255
        {0, 2.5, 12, 35, 180},    // d = 8: 200 - 20
    };
    for (const auto& c : cases) {
        Pic got(40, 40);
        mosaic::Crystals(src.In(), got.Out(), 10, c.light, c.shade, CrystalLayer::Descending);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got.At(c.x, c.y, k), c.want) << c.light << " " << c.shade;
    }
}

// With light and shade 0 every diamond is flat in its square's mean, and the grey's
// means are all the grey itself.
TEST(CrystalMosaic, NoLightAndNoShadeLeavesAnEvenGreyAsItIs) {
    const Pic src = Uniform(23, 17, 77);
    for (CrystalLayer layer : {CrystalLayer::Descending, CrystalLayer::Ascending}) {
        Pic got(23, 17);
        mosaic::Crystals(src.In(), got.Out(), 4, 0, 0, layer);
        EXPECT_EQ(FirstDifference(src, got), "") << LayerName(layer);
    }
}

// "左から", radius 10, light 0, T = 10: across each cell the grey of 128 runs from
// 128 + 100 at dx = -10 down to 128 - 90 at dx = +9; the cell's own dx = +10 column is
// the next cell's dx = -10. Cells sit on columns 5, 25, 45, ..., so column 0 is dx = -5.
TEST(WeaveMosaic, LeftLitRampRunsFromPlusToMinusAcrossEveryCell) {
    const Pic src = Uniform(47, 23, 128);
    Pic got(47, 23);
    mosaic::Weave(src.In(), got.Out(), 10, 0, 10, 4);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 47; ++x) {
            const int dx = (x + 5) % 20 - 10;
            ASSERT_EQ(got.At(x, y, 0), 128 - 10 * dx) << x << " " << y;
        }
    EXPECT_EQ(got.At(15, 4, 1), 228);  // dx = -10 of the second cell
    EXPECT_EQ(got.At(14, 4, 2), 38);   // dx = +9 of the first
}

// "編目１" at T = 1 on a grey of 128, radius 10: three cells away from any later one
// show which way each saddle turns. Band 1 (row 0), cell 1 (column 5) takes
// dx^2 - dy^2; its right neighbour and the first cell of band 2 (row 20) the opposite.
// "編目２" turns where exactly one of band and cell is a multiple of 3.
TEST(WeaveMosaic, SaddlesTurnByBandAndCell) {
    const Pic src = Uniform(70, 70, 128);
    const struct {
        int code, x, y, want;
    } cases[] = {
        {1, 8, 0, 128 - 9},    // b 1, c 1, dx 3: E = 9
        {1, 28, 0, 128 + 9},   // b 1, c 2
        {1, 8, 20, 128 + 9},   // b 2, c 1
        {1, 28, 20, 128 - 9},  // b 2, c 2
        {1, 5, 3, 128 + 9},    // b 1, c 1, dy 3: E = -9
        {6, 8, 0, 128 - 9},    // b 1, c 1: neither a multiple of 3
        {6, 48, 0, 128 + 9},   // b 1, c 3
        {6, 48, 40, 128 - 9},  // b 3, c 3
        {6, 8, 40, 128 + 9},   // b 3, c 1
    };
    for (const auto& c : cases) {
        Pic got(70, 70);
        mosaic::Weave(src.In(), got.Out(), 10, 0, 255 * mosaic::kWeaveSaddleFactor, c.code);
        EXPECT_EQ(got.At(c.x, c.y, 0), c.want) << c.code << " (" << c.x << ", " << c.y << ")";
    }
}

// Nothing of an earlier buffer is left: two different starting fills give the same
// bytes.
TEST(CellMosaics, EveryPixelIsWritten) {
    const Pic src = Seeded(37, 29, 3);
    for (int r : {3, 7, 10}) {
        SCOPED_TRACE(r);
        for (CrystalLayer layer : {CrystalLayer::Descending, CrystalLayer::Ascending}) {
            Pic dark(37, 29, true, 0), light(37, 29, true, 255);
            mosaic::Crystals(src.In(), dark.Out(), r, 50, 3, layer);
            mosaic::Crystals(src.In(), light.Out(), r, 50, 3, layer);
            EXPECT_EQ(FirstDifference(dark, light, true), "") << LayerName(layer);
        }
        for (int code : {1, 5, 11}) {
            Pic dark(37, 29, true, 0), light(37, 29, true, 255);
            mosaic::Weave(src.In(), dark.Out(), r, 50, 3, code);
            mosaic::Weave(src.In(), light.Out(), r, 50, 3, code);
            EXPECT_EQ(FirstDifference(dark, light, true), "") << code;
        }
    }
}

// Crystals: the first layer ceil((H + 3R) / 2R) bands, the second one per row value
// (from H - 1 + 2R - (H mod R) down by R to -R, or from -R up by R below H + 2R),
// each band R. The weave: ceil((H + 2R) / 2R) bands of 2R.
TEST(CellMosaics, ProgressStepsOncePerBandByTheBandsAmount) {
    for (int r : {3, 10})
        for (const Size s : SizesFor(r)) {
            const Pic src = Seeded(s.w, s.h, 5);
            const int h = s.h;
            const int firstLayer = (h + 3 * r + 2 * r - 1) / (2 * r);
            const int descending = (h - 1 + 2 * r - h % r + r) / r + 1;
            const int ascending = (h + 3 * r + r - 1) / r;
            const int weave = (h + 2 * r + 2 * r - 1) / (2 * r);
            const struct {
                const char* name;
                int bands, amount;
                std::function<void(RowProgress)> run;
            } runs[] = {
                {"up", firstLayer + descending, r,
                 [&](RowProgress p) {
                     Pic out(s.w, s.h);
                     mosaic::Crystals(src.In(), out.Out(), r, 0, 0, CrystalLayer::Descending, p);
                 }},
                {"down", firstLayer + ascending, r,
                 [&](RowProgress p) {
                     Pic out(s.w, s.h);
                     mosaic::Crystals(src.In(), out.Out(), r, 0, 0, CrystalLayer::Ascending, p);
                 }},
                {"weave", weave, 2 * r,
                 [&](RowProgress p) {
                     Pic out(s.w, s.h);
                     mosaic::Weave(src.In(), out.Out(), r, 0, 0, 5, WeaveRows::Up, p);
                 }},
            };
            for (const auto& run : runs) {
                SCOPED_TRACE(std::string(run.name) + " r " + std::to_string(r) + " h " + std::to_string(h));
                std::vector<int> steps;
                auto record = [&](int step) { steps.push_back(step); };
                run.run(RowProgress(record));
                EXPECT_EQ(steps, std::vector<int>(size_t(run.bands), run.amount));
            }
            EXPECT_EQ(mosaic::CrystalsProgressTotal(h, r, CrystalLayer::Descending), (firstLayer + descending) * r);
            EXPECT_EQ(mosaic::CrystalsProgressTotal(h, r, CrystalLayer::Ascending), (firstLayer + ascending) * r);
            EXPECT_EQ(mosaic::WeaveProgressTotal(h, r), weave * 2 * r);
        }
}

// The members run the kernels on base into current: "上向き" descending, "下向き"
// ascending; a radius below 1 changes nothing and makes no buffer; a weave code
// outside 1..12 paints flat cells.
TEST(CellMosaics, MembersRunTheKernelsAndRefuseRadiiBelowOne) {
    const struct {
        const char* name;
        void (*member)(ZOvUrize&, int);
        void (*kernel)(ConstImageView, ImageView, int);
    } rows[] = {
        {"up", [](ZOvUrize& im, int r) { im.MosaicCrystalsUp(r, 30, 2.5); },
         [](ConstImageView s, ImageView d, int r) { mosaic::Crystals(s, d, r, 30, 2.5, CrystalLayer::Descending); }},
        {"down", [](ZOvUrize& im, int r) { im.MosaicCrystalsDown(r, 30, 2.5); },
         [](ConstImageView s, ImageView d, int r) { mosaic::Crystals(s, d, r, 30, 2.5, CrystalLayer::Ascending); }},
        {"weave", [](ZOvUrize& im, int r) { im.MosaicWeave(r, 30, 2.5, 9); },
         [](ConstImageView s, ImageView d, int r) { mosaic::Weave(s, d, r, 30, 2.5, 9); }},
        {"weave code 0", [](ZOvUrize& im, int r) { im.MosaicWeave(r, 30, 2.5, 0); },
         [](ConstImageView s, ImageView d, int r) { mosaic::Weave(s, d, r, 30, 0, 5); }},
        {"weave code 13", [](ZOvUrize& im, int r) { im.MosaicWeave(r, 30, 2.5, 13); },
         [](ConstImageView s, ImageView d, int r) { mosaic::Weave(s, d, r, 30, 0, 5); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto im = SeededImage(31, 26, 9);
        row.member(*im, 5);
        ASSERT_NE(im->currentPixels, nullptr);
        Pic want(31, 26, true, 0);
        row.kernel(BufferView(im->basePixels, *im), want.Out(), 5);
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 31; ++x)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(im->currentPixels[size_t(y) * im->Stride() + 3 * x + k], want.At(x, y, k));
        EXPECT_TRUE(PaddingIs(im->currentPixels, *im, 0));

        for (int r : {0, -4}) {
            auto untouched = SeededImage(31, 26, 9);
            row.member(*untouched, r);
            EXPECT_EQ(untouched->currentPixels, nullptr) << r;
        }
    }
}

}  // namespace
