// The contour and sketch pipelines: each mode against its steps written out with the
// image members, what the pictures must look like whatever the bytes (white paper on a
// flat picture, grey pencils, two tones that only darken as the density rises, the
// ink smoothing as a mere pre-step), the layers left behind, the progress totals, the
// members named, and the previews on a region that is the whole picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/Catalogue.h"
#include "effects/Parallel.h"
#include "effects/sketch/SketchKernels.h"
#include "effects/sketch/SketchPipeline.h"
#include "effects_images.h"

using namespace effects_test;
using sketch::SketchMode;

namespace {

constexpr int kW = 48, kH = 40;

// A photo-like picture in the current buffer: colour ramps, two soft discs and mild
// noise; no other buffer.
std::unique_ptr<ZOvUrize> PhotoLike(int w = kW, int h = kH, uint32_t seed = 7) {
    auto im = SeededImage(w, h, seed);
    EffectRandom random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int n = int(random.Next() % 9) - 4;
            const int dx = x - w / 3, dy = y - h / 2, ex = x - 3 * w / 4, ey = y - h / 3;
            const int disc = dx * dx + dy * dy < (w / 5) * (w / 5) ? 90 : 0;
            const int disc2 = ex * ex + ey * ey < (h / 6) * (h / 6) ? -70 : 0;
            SetPixel(im->basePixels, *im, x, y,
                     {std::clamp(40 + 4 * x + disc + n, 0, 255), std::clamp(30 + 5 * y + disc2 + n, 0, 255),
                      std::clamp(200 - 2 * x - y + n, 0, 255)});
        }
    im->currentPixels = im->basePixels;
    im->basePixels = nullptr;
    return im;
}

std::vector<uint8_t> Bytes(const ZOvUrize& im, const uint8_t* p) {
    return p ? std::vector<uint8_t>(p, p + im.BufferSize()) : std::vector<uint8_t>();
}
std::vector<uint8_t> Current(const ZOvUrize& im) { return Bytes(im, im.currentPixels); }

SketchValues Values(int direction, int s, int v, int vagueness, int density, int sharpness) {
    return {direction, s, v, vagueness, density, sharpness};
}

// The steps of each command, written out with the members, from the current buffer.
void DirectionalEdge(ZOvUrize& im, const SketchValues& v) {
    if (const auto k = sketch::BuildDirectionalEdgeKernel(v.direction, v.sensitivity, v.strength))
        im.ConvolveInverted(k->cells.data(), k->size, 1);
}

void ReferenceSketch(ZOvUrize& im, int mode, const SketchValues& v) {
    if (mode <= 2) {
        im.CopyToOver();
        const filters::Kernel& cone = sketch::ConeSmoothingKernel();
        if (v.vagueness >= 1 && v.vagueness <= 5)
            for (int i = 0; i < v.vagueness; ++i) im.ConvolveOver(cone.cells.data(), 11, 472);
        im.CopyOverToBase();
        im.FreeOver();
        if (mode == 0)
            im.MetallizeColor(80 - v.density);
        else
            im.MetallizeGray(80 - v.density);
        im.CopyToBase();
        DirectionalEdge(im, v);
        im.CopyToBase();
        if (mode == 2)
            im.ConvertToTwoTone(v.sharpness);
        else
            im.ChangeLevel(0.0f, 255.0f, float(v.sharpness), float(255 - v.sharpness), 0);
        im.FreeBase();
        return;
    }
    im.CopyToOver();
    im.CopyToBase();
    DirectionalEdge(im, v);
    im.CopyToBase();
    im.ConvertToGray();
    im.CopyToMask();
    im.InvertMask();
    im.FillBase(255, 255, 255);
    im.Composite();
    im.FreeBase();
    im.FreeOver();
    im.FreeMask();
    if (mode == 3) return;
    im.CopyToBase();
    if (mode <= 6) {
        const int p = v.vagueness;
        if (p >= 1 && p <= 5) {
            const short pressure[9] = {-1, -1, -1, -1, short(14 - p), -1, -1, -1, -1};
            im.Convolve(pressure, 3, 6 - p);
        }
    } else {
        im.SprayEvenly(v.vagueness);
    }
    im.CopyToBase();
    if (mode == 6 || mode == 9) {
        im.ConvertToTwoTone(v.density);
    } else {
        im.ChangeLevel(0.0f, 255.0f, float(v.density), 255.0f, 0);
        if (mode == 5 || mode == 8) {
            im.CopyToBase();
            im.ConvertToGray();
        }
    }
    im.FreeBase();
}

struct Case {
    int mode;
    SketchValues values;
};

// Each mode at its dialog's start values and at others, the pressure outside 1..5
// (no sharpening), and edge values that give no kernel.
const Case kCases[] = {
    {0, Values(0, 3, 2, 2, 30, 50)},  {0, Values(5, 1, 1, 0, 70, 0)},   {0, Values(7, 5, 5, 5, 10, 100)},
    {1, Values(0, 3, 2, 2, 30, 50)},  {1, Values(2, 4, 1, 5, 45, 20)},  {1, Values(4, 3, 2, 3, 30, 50)},
    {2, Values(0, 3, 2, 2, 30, 128)}, {2, Values(6, 2, 2, 1, 60, 1)},   {2, Values(3, 2, 3, 0, 20, 254)},
    {3, Values(0, 3, 2, 0, 0, 0)},    {3, Values(8, 5, 1, 0, 0, 0)},    {3, Values(-1, 3, 2, 0, 0, 0)},
    {4, Values(0, 3, 2, 5, 200, 0)},  {4, Values(1, 2, 2, 1, 0, 0)},    {4, Values(3, 3, 1, 0, 100, 0)},
    {4, Values(3, 3, 1, 6, 100, 0)},  {5, Values(0, 3, 2, 5, 200, 0)},  {5, Values(5, 1, 1, 3, 254, 0)},
    {6, Values(0, 3, 2, 5, 250, 0)},  {6, Values(7, 4, 4, 2, 100, 0)},  {6, Values(4, 3, 2, 5, 250, 0)},
    {7, Values(0, 3, 2, 5, 200, 0)},  {7, Values(2, 2, 1, 15, 50, 0)},  {8, Values(0, 3, 2, 5, 200, 0)},
    {8, Values(6, 5, 3, 1, 0, 0)},    {9, Values(0, 3, 2, 5, 250, 0)},  {9, Values(1, 1, 1, 9, 128, 0)},
};

std::string Describe(const Case& c) {
    const SketchValues& v = c.values;
    return "mode " + std::to_string(c.mode) + " values " + std::to_string(v.direction) + "," +
           std::to_string(v.sensitivity) + "," + std::to_string(v.strength) + "," + std::to_string(v.vagueness) + "," +
           std::to_string(v.density) + "," + std::to_string(v.sharpness);
}

TEST(RunSketch, EveryModeTakesItsStepsInOrder) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(Describe(c));
        auto got = PhotoLike();
        auto want = PhotoLike();
        const std::vector<uint8_t> start = Current(*got);
        sketch::RunSketch(*got, c.mode, c.values);
        ReferenceSketch(*want, c.mode, c.values);
        EXPECT_EQ(Current(*got), Current(*want));
        EXPECT_NE(Current(*got), start);
    }
}

// The layers each pipeline leaves: no base and no over; the trace modes drop a mask
// the photo had, the inks keep it as it was.
TEST(RunSketch, LeavesNoBaseOrOverAndTheInksKeepTheMask) {
    for (int mode = 0; mode < sketch::kSketchModeCount; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        auto im = PhotoLike();
        im->maskPixels = NewSeededBuffer(*im, 99);
        im->overPixels = NewSeededBuffer(*im, 98);
        im->basePixels = NewSeededBuffer(*im, 97);
        const std::vector<uint8_t> mask = Bytes(*im, im->maskPixels);
        sketch::RunSketch(*im, mode, Values(0, 3, 2, mode <= 2 ? 2 : 5, mode <= 2 ? 30 : 200, 50));
        EXPECT_TRUE(im->IsBaseEmpty());
        EXPECT_TRUE(im->IsOverEmpty());
        if (mode <= 2) {
            EXPECT_EQ(Bytes(*im, im->maskPixels), mask);
        } else {
            EXPECT_TRUE(im->IsMaskEmpty());
        }
    }
}

TEST(RunSketch, AModeOutsideTheTenChangesNothing) {
    for (int mode : {-1, 10, 33}) {
        auto im = PhotoLike();
        const std::vector<uint8_t> start = Current(*im);
        sketch::RunSketch(*im, mode, Values(0, 3, 2, 2, 30, 50));
        EXPECT_EQ(Current(*im), start) << mode;
        EXPECT_TRUE(im->IsBaseEmpty() && im->IsOverEmpty() && im->IsMaskEmpty()) << mode;
    }
}

// A flat picture has no edges: the edge step gives white everywhere, and every mode
// ends on white paper (the trace's mask is 0, the inks' levels and two tones keep 255).
TEST(RunSketch, AUniformPictureComesOutWhiteInEveryMode) {
    for (const Case& c : kCases) {
        if (!sketch::BuildDirectionalEdgeKernel(c.values.direction, c.values.sensitivity, c.values.strength))
            continue;
        SCOPED_TRACE(Describe(c));
        auto im = PhotoLike(21, 17);
        for (int y = 0; y < im->height; ++y)
            for (int x = 0; x < im->width; ++x) SetPixel(im->currentPixels, *im, x, y, {180, 40, 90});
        sketch::RunSketch(*im, c.mode, c.values);
        for (int y = 0; y < im->height; ++y)
            for (int x = 0; x < im->width; ++x)
                ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), (Rgb{255, 255, 255})) << x << "," << y;
    }
}

// A vertical step, bright on the left, traced with "left": white away from the step,
// and along it the picture's own colour drawn over white, never darker than the picture.
TEST(RunSketch, TraceDrawsThePictureAlongItsEdgesOnWhite) {
    auto im = PhotoLike(20, 12);
    for (int y = 0; y < im->height; ++y)
        for (int x = 0; x < im->width; ++x)
            SetPixel(im->currentPixels, *im, x, y, x < 10 ? Rgb{200, 160, 120} : Rgb{50, 40, 30});
    sketch::RunSketch(*im, int(SketchMode::Trace), Values(3, 1, 1, 0, 0, 0));
    for (int y = 0; y < im->height; ++y)
        for (int x = 0; x < im->width; ++x) {
            const Rgb got = PixelAt(im->currentPixels, *im, x, y);
            if (x != 9 && x != 10) {
                ASSERT_EQ(got, (Rgb{255, 255, 255})) << x << "," << y;
                continue;
            }
            const Rgb picture = x == 9 ? Rgb{200, 160, 120} : Rgb{50, 40, 30};
            EXPECT_TRUE(got.r < 255 && got.r >= picture.r && got.g >= picture.g && got.b >= picture.b)
                << x << "," << y;
        }
}

bool IsGrey(const ZOvUrize& im) {
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const Rgb p = PixelAt(im.currentPixels, im, x, y);
            if (p.r != p.g || p.g != p.b) return false;
        }
    return true;
}

// From the same values the pencil and the charcoal are grey, the colour pencil and the
// pastel are not.
TEST(RunSketch, PencilAndCharcoalAreGreyTheirColourTwinsAreNot) {
    const SketchValues v = Values(0, 3, 3, 4, 120, 0);
    for (const auto& [mode, grey] : {std::pair{SketchMode::Pencil, true}, {SketchMode::Charcoal, true},
                                     {SketchMode::ColourPencil, false}, {SketchMode::Pastel, false}}) {
        auto im = PhotoLike();
        sketch::RunSketch(*im, int(mode), v);
        EXPECT_EQ(IsGrey(*im), grey) << int(mode);
    }
}

// The pen and the conte end in two tones; a higher density only turns white into
// black, and at 254 a picture whose every pixel faces an edge is almost all black.
TEST(RunSketch, PenAndConteDarkenAsTheDensityRises) {
    // Brightness falling to the right: with "left" every pixel has its brighter side
    // toward the button, so every pixel is on an edge.
    auto ramp = [] {
        auto im = PhotoLike(60, 20);
        for (int y = 0; y < im->height; ++y)
            for (int x = 0; x < im->width; ++x) {
                const int level = 250 - 4 * x;
                SetPixel(im->currentPixels, *im, x, y, {level, level, level});
            }
        return im;
    };
    for (SketchMode mode : {SketchMode::Pen, SketchMode::Conte}) {
        SCOPED_TRACE(int(mode));
        std::vector<std::vector<bool>> black;
        for (int density : {0, 128, 254}) {
            auto im = ramp();
            sketch::RunSketch(*im, int(mode), Values(3, 2, 2, 2, density, 0));
            std::vector<bool> dark;
            for (int y = 0; y < im->height; ++y)
                for (int x = 0; x < im->width; ++x) {
                    const Rgb p = PixelAt(im->currentPixels, *im, x, y);
                    ASSERT_TRUE(p == (Rgb{0, 0, 0}) || p == (Rgb{255, 255, 255})) << x << "," << y;
                    dark.push_back(p.r == 0);
                }
            black.push_back(dark);
        }
        for (size_t i = 0; i < black[0].size(); ++i) {
            ASSERT_TRUE(!black[0][i] || black[1][i]) << i;
            ASSERT_TRUE(!black[1][i] || black[2][i]) << i;
        }
        const auto count = std::count(black[2].begin(), black[2].end(), true);
        EXPECT_GE(count * 10, int64_t(black[2].size()) * 9);
    }
}

// In the inks the vagueness only smooths the copy the rest works from: five passes
// inside the pipeline are five passes over the picture before it.
TEST(RunSketch, InkVaguenessIsSmoothingBeforeTheRest) {
    const filters::Kernel& cone = sketch::ConeSmoothingKernel();
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        auto smoothedInside = PhotoLike();
        sketch::RunSketch(*smoothedInside, mode, Values(0, 3, 2, 5, 30, 60));
        auto smoothedBefore = PhotoLike();
        smoothedBefore->CopyToOver();
        for (int i = 0; i < 5; ++i) smoothedBefore->ConvolveOver(cone.cells.data(), 11, 472);
        smoothedBefore->CopyOverToCurrent();
        smoothedBefore->FreeOver();
        sketch::RunSketch(*smoothedBefore, mode, Values(0, 3, 2, 0, 30, 60));
        EXPECT_EQ(Current(*smoothedInside), Current(*smoothedBefore));
        auto plain = PhotoLike();
        sketch::RunSketch(*plain, mode, Values(0, 3, 2, 0, 30, 60));
        EXPECT_NE(Current(*plain), Current(*smoothedInside));
    }
}

TEST(DrawContour, ConvolvesTheBaseOrLeavesTheCurrentBuffer) {
    const struct {
        ContourValues values;
        bool filters;
    } cases[] = {
        {{0, 3, 2}, true}, {{5, 1, 1}, true}, {{7, 5, 5}, true},
        {{4, 3, 2}, false}, {{-1, 3, 2}, false}, {{0, 2, 3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.values.direction) + "," + std::to_string(c.values.sensitivity) + "," +
                     std::to_string(c.values.strength));
        auto got = PhotoLike();
        const std::vector<uint8_t> start = Current(*got);
        got->CopyToBase();
        sketch::DrawContour(*got, c.values);
        if (!c.filters) {
            EXPECT_EQ(Current(*got), start);
            continue;
        }
        auto want = PhotoLike();
        want->CopyToBase();
        const auto k = sketch::BuildDirectionalEdgeKernel(c.values.direction, c.values.sensitivity, c.values.strength);
        want->Convolve(k->cells.data(), k->size, 1);
        EXPECT_EQ(Current(*got), Current(*want));
    }
    // Without a base there is nothing to read.
    auto im = PhotoLike();
    const std::vector<uint8_t> start = Current(*im);
    sketch::DrawContour(*im, {0, 3, 2});
    EXPECT_EQ(Current(*im), start);
}

TEST(SketchProgress, TotalsAreTheCommandsRowsTimesTheHeight) {
    const struct {
        int mode, vagueness, rows;
    } cases[] = {
        {0, 0, 4}, {0, 5, 9}, {1, 0, 5}, {1, 5, 10}, {2, 2, 6}, {3, 9, 4}, {4, 5, 6},
        {5, 1, 7}, {6, 3, 6}, {7, 15, 6}, {8, 1, 7}, {9, 8, 6}, {10, 2, 0}, {-1, 2, 0},
    };
    for (const auto& c : cases)
        for (int height : {1, 4000}) {
            EXPECT_EQ(sketch::SketchProgressTotal(c.mode, height, c.vagueness), int64_t(c.rows) * height)
                << "mode " << c.mode << " vagueness " << c.vagueness << " height " << height;
        }
    for (int height : {1, 4000}) EXPECT_EQ(sketch::ContourProgressTotal(height), 2 * height);
}

TEST(SketchMembers, NameTheCataloguedMembersEachModeRuns) {
    using Names = std::vector<std::string>;
    const Names trace = {"ConvolveInverted", "ConvertToGray"};
    const auto with = [&](Names more) {
        Names all = trace;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const Names expected[] = {
        {"ConvolveOver", "MetallizeColor", "ConvolveInverted", "ChangeLevel"},
        {"ConvolveOver", "MetallizeGray", "ConvolveInverted", "ChangeLevel"},
        {"ConvolveOver", "MetallizeGray", "ConvolveInverted", "ConvertToTwoTone"},
        trace,
        with({"Convolve", "ChangeLevel"}),
        with({"Convolve", "ChangeLevel"}),
        with({"Convolve", "ConvertToTwoTone"}),
        with({"SprayEvenly", "ChangeLevel"}),
        with({"SprayEvenly", "ChangeLevel"}),
        with({"SprayEvenly", "ConvertToTwoTone"}),
    };
    for (int mode = 0; mode < sketch::kSketchModeCount; ++mode) {
        EXPECT_EQ(sketch::SketchMembers(mode), expected[mode]) << mode;
        for (const std::string& name : sketch::SketchMembers(mode))
            EXPECT_NE(effect::FindEffect(name), nullptr) << name;
    }
    EXPECT_TRUE(sketch::SketchMembers(10).empty());
}

// ---------------------------------------------------------------------------------
// Previews on a region that is the whole picture, in either row order.

// A view of `bytes` showing the picture of `im` (its current buffer) top-down or
// bottom-up, rows packed.
ImageView ViewOfCopy(const ZOvUrize& im, std::vector<uint8_t>& bytes, bool bottomUp) {
    const size_t row = 3 * size_t(im.width);
    bytes.resize(row * im.height);
    for (int y = 0; y < im.height; ++y)
        std::memcpy(&bytes[row * (bottomUp ? y : im.height - 1 - y)], im.currentPixels + size_t(y) * im.Stride(), row);
    return {bytes.data(), im.width, im.height, ptrdiff_t(row), bottomUp};
}

// The preview's pixel at picture column x, row y from the bottom.
Rgb ViewPixel(ImageView v, int x, int y) {
    const uint8_t* p = v.Row(v.bottomUp ? y : v.height - 1 - y) + 3 * x;
    return {p[2], p[1], p[0]};
}

// The preview equals `result` (a picture of the same size) inside the border and is
// white within `border` of the edges.
void ExpectPreview(ImageView preview, const ZOvUrize& result, int border) {
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x) {
            const bool edge = x < border || y < border || x >= result.width - border || y >= result.height - border;
            const Rgb want = edge ? Rgb{255, 255, 255} : PixelAt(result.currentPixels, result, x, y);
            ASSERT_EQ(ViewPixel(preview, x, y), want) << x << "," << y << " border " << border;
        }
}

TEST(PreviewSketch, AWholePictureRegionShowsTheCommandsResultInsideAWhiteBorder) {
    for (const Case& c : kCases)
        for (bool bottomUp : {false, true})
            for (const auto& [w, h] : {std::pair{kW, kH}, std::pair{20, 23}, std::pair{1, 1}}) {
                SCOPED_TRACE(Describe(c) + (bottomUp ? " bottom-up " : " top-down ") + std::to_string(w) + "x" +
                             std::to_string(h));
                auto picture = PhotoLike(w, h);
                std::vector<uint8_t> bytes;
                const ImageView region = ViewOfCopy(*picture, bytes, bottomUp);
                sketch::PreviewSketch(region, c.mode, c.values);
                sketch::RunSketch(*picture, c.mode, c.values);
                ExpectPreview(region, *picture, sketch::kSketchPreviewBorder);
            }
}

// A preview computes inside a paint: its rows stay on the window thread, whatever the
// runner is set to, and the setting is as it was afterwards.
TEST(PreviewSketch, KeepsItsRowsOnTheCallingThread) {
    effect::SetParallelThreads(8);
    auto picture = PhotoLike(160, 190);
    std::vector<uint8_t> bytes;
    const ImageView region = ViewOfCopy(*picture, bytes, false);
    const int64_t before = effect::detail::RowsRunInParallel();
    for (const Case& c : kCases) sketch::PreviewSketch(region, c.mode, c.values);
    sketch::PreviewContour(region, {0, 3, 2});
    EXPECT_EQ(effect::detail::RowsRunInParallel(), before);
    EXPECT_EQ(effect::ParallelThreads(), 8);
    effect::SetParallelThreads(0);
}

TEST(PreviewSketch, AModeOutsideTheTenLeavesTheRegion) {
    auto picture = PhotoLike();
    std::vector<uint8_t> bytes;
    const ImageView region = ViewOfCopy(*picture, bytes, false);
    const std::vector<uint8_t> before = bytes;
    sketch::PreviewSketch(region, 10, Values(0, 3, 2, 2, 30, 50));
    EXPECT_EQ(bytes, before);
}

TEST(PreviewContour, AWholePictureRegionShowsTheContourInsideTheKernelsReach) {
    const ContourValues cases[] = {{0, 3, 2}, {5, 1, 1}, {7, 5, 5}, {2, 2, 1}};
    for (const ContourValues& v : cases)
        for (bool bottomUp : {false, true}) {
            SCOPED_TRACE(std::to_string(v.direction) + "," + std::to_string(v.sensitivity) + "," +
                         std::to_string(v.strength) + (bottomUp ? " bottom-up" : " top-down"));
            auto picture = PhotoLike();
            std::vector<uint8_t> bytes;
            const ImageView region = ViewOfCopy(*picture, bytes, bottomUp);
            sketch::PreviewContour(region, v);
            picture->CopyToBase();
            sketch::DrawContour(*picture, v);
            ExpectPreview(region, *picture, v.sensitivity);
        }
    // No kernel: the region as it was.
    for (const ContourValues& v : {ContourValues{4, 3, 2}, ContourValues{-1, 3, 2}, ContourValues{1, 1, 2}}) {
        auto picture = PhotoLike();
        std::vector<uint8_t> bytes;
        const ImageView region = ViewOfCopy(*picture, bytes, false);
        const std::vector<uint8_t> before = bytes;
        sketch::PreviewContour(region, v);
        EXPECT_EQ(bytes, before) << v.direction << "," << v.sensitivity << "," << v.strength;
    }
}

}  // namespace
