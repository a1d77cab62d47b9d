// The sketch edges: the directional kernels against their rule written on screen
// terms (taps toward and away from the chosen button), the worked examples and the
// refused inputs, the cone, and the two operations on real images: which steps make a
// dark line, which make none, and the smoothing's passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "effects/filters/LinearFilters.h"
#include "effects/sketch/SketchEdges.h"
#include "effects/sketch/SketchKernels.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;
using sketch::BuildDirectionalEdgeKernel;
using sketch::RowOrder;

namespace {

// (row, column, weight) of every non-zero cell, rows as stored.
using Taps = std::vector<std::tuple<int, int, int>>;

Taps TapsOf(const filters::Kernel& k) {
    Taps taps;
    for (int r = 0; r < k.size; ++r)
        for (int c = 0; c < k.size; ++c)
            if (const int w = k.cells[size_t(r) * k.size + c]) taps.emplace_back(r, c, w);
    return taps;
}

// The rule as the user sees it: the button's offset on screen (x to the right, y up)
// is (column - 1, 1 - row) of the 3 x 3 grid; the +1 taps lie k steps toward it, the
// -1 taps k steps away, k = s - v + 1 .. s. A stored row above the centre is a line
// above it on screen, since the buffers run bottom-up.
Taps ScreenRule(int direction, int s, int v) {
    const int right = direction % 3 - 1, up = 1 - direction / 3;
    Taps taps;
    for (int k = s - v + 1; k <= s; ++k) {
        taps.emplace_back(s + k * up, s + k * right, +1);
        taps.emplace_back(s - k * up, s - k * right, -1);
    }
    std::sort(taps.begin(), taps.end());
    return taps;
}

constexpr int kDirections[] = {0, 1, 2, 3, 5, 6, 7, 8};

TEST(DirectionalEdgeKernel, EveryDirectionSensitivityAndStrengthFollowsTheScreenRule) {
    for (int d : kDirections)
        for (int s = 1; s <= 5; ++s)
            for (int v = 1; v <= s; ++v) {
                SCOPED_TRACE("direction " + std::to_string(d) + " s " + std::to_string(s) + " v " + std::to_string(v));
                const auto k = BuildDirectionalEdgeKernel(d, s, v);
                ASSERT_TRUE(k.has_value());
                EXPECT_EQ(k->size, 2 * s + 1);
                EXPECT_EQ(k->divisor, 1);
                ASSERT_EQ(k->cells.size(), size_t(k->size * k->size));
                const Taps taps = TapsOf(*k);
                EXPECT_EQ(taps, ScreenRule(d, s, v));
                EXPECT_EQ(taps.size(), size_t(2 * v));
                EXPECT_EQ(std::accumulate(k->cells.begin(), k->cells.end(), 0), 0);
            }
}

TEST(DirectionalEdgeKernel, WorkedExamples) {
    const struct {
        const char* name;
        int direction, s, v;
        Taps taps;  // stored rows, sorted
    } cases[] = {
        {"up-left s2 v1", 0, 2, 1, {{0, 4, -1}, {4, 0, +1}}},
        {"up s3 v2", 1, 3, 2, {{0, 3, -1}, {1, 3, -1}, {5, 3, +1}, {6, 3, +1}}},
        {"right s1 v1", 5, 1, 1, {{1, 0, -1}, {1, 2, +1}}},
        {"down s5 v5",
         7,
         5,
         5,
         {{0, 5, +1}, {1, 5, +1}, {2, 5, +1}, {3, 5, +1}, {4, 5, +1},
          {6, 5, -1}, {7, 5, -1}, {8, 5, -1}, {9, 5, -1}, {10, 5, -1}}},
        {"down-right s5 v1", 8, 5, 1, {{0, 10, +1}, {10, 0, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto k = BuildDirectionalEdgeKernel(c.direction, c.s, c.v);
        ASSERT_TRUE(k.has_value());
        EXPECT_EQ(k->size, 2 * c.s + 1);
        EXPECT_EQ(TapsOf(*k), c.taps);
    }
}

TEST(DirectionalEdgeKernel, TopDownRowsAreTheBottomUpRowsReversed) {
    for (int d : kDirections)
        for (int s = 1; s <= 5; ++s)
            for (int v = 1; v <= s; ++v) {
                const auto up = BuildDirectionalEdgeKernel(d, s, v, RowOrder::BottomUp);
                const auto down = BuildDirectionalEdgeKernel(d, s, v, RowOrder::TopDown);
                ASSERT_TRUE(up && down);
                const int n = up->size;
                for (int r = 0; r < n; ++r)
                    ASSERT_TRUE(std::equal(down->cells.begin() + r * n, down->cells.begin() + (r + 1) * n,
                                           up->cells.begin() + (n - 1 - r) * n))
                        << "direction " << d << " s " << s << " v " << v << " row " << r;
            }
}

TEST(DirectionalEdgeKernel, InputsOutsideTheRuleGiveNoKernel) {
    const struct {
        int direction, s, v;
    } cases[] = {
        {4, 3, 2},   {4, 1, 1},  {-1, 3, 2}, {9, 3, 2}, {-5, 1, 1},  // centre, none, off the grid
        {0, 0, 1},   {0, 6, 1},  {5, -1, 1},                        // sensitivity outside 1..5
        {0, 3, 0},   {0, 3, -1}, {0, 2, 3},  {8, 1, 2}, {7, 5, 6},  // strength outside 1..s
    };
    for (const auto& c : cases)
        for (RowOrder rows : {RowOrder::BottomUp, RowOrder::TopDown})
            EXPECT_FALSE(BuildDirectionalEdgeKernel(c.direction, c.s, c.v, rows).has_value())
                << "direction " << c.direction << " s " << c.s << " v " << c.v;
}

TEST(ConeSmoothingKernel, IsTheElevenSquareConeOverItsSum) {
    const filters::Kernel& cone = sketch::ConeSmoothingKernel();
    ASSERT_EQ(cone.size, 11);
    ASSERT_EQ(cone.cells.size(), 121u);
    EXPECT_EQ(cone.divisor, 472);
    EXPECT_EQ(std::accumulate(cone.cells.begin(), cone.cells.end(), 0), 472);
    const std::vector<int16_t> edgeRow = {1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1};
    const std::vector<int16_t> middleRow = {3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3};
    const auto row = [&](int r) {
        return std::vector<int16_t>(cone.cells.begin() + r * 11, cone.cells.begin() + r * 11 + 11);
    };
    EXPECT_EQ(row(0), edgeRow);
    EXPECT_EQ(row(10), edgeRow);
    EXPECT_EQ(row(5), middleRow);
    // The squares of side 3, 5, .. 11 about the centre: the smaller cones' sums.
    const int squareSums[] = {64, 156, 264, 376, 472};
    for (int e = 1; e <= 5; ++e) {
        int sum = 0;
        for (int r = 5 - e; r <= 5 + e; ++r)
            for (int c = 5 - e; c <= 5 + e; ++c) sum += cone.cells[r * 11 + c];
        EXPECT_EQ(sum, squareSums[e - 1]) << "square of side " << 2 * e + 1;
    }
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) {
            EXPECT_EQ(cone.cells[r * 11 + c], cone.cells[(10 - r) * 11 + c]);
            EXPECT_EQ(cone.cells[r * 11 + c], cone.cells[r * 11 + 10 - c]);
        }
}

// ---------------------------------------------------------------------------------
// The operations on images.

constexpr int kW = 14, kH = 12;
constexpr Rgb kWhite{255, 255, 255};

std::unique_ptr<ZOvUrize> FlatImage(int level) {
    auto im = SeededImageWithCurrent(kW, kH, 3, 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) SetPixel(im->basePixels, *im, x, y, {level, level, level});
    return im;
}

TEST(ApplyDirectionalEdge, UniformImageComesOutWhite) {
    for (int level : {0, 90, 255})
        for (const auto& [d, s, v] : {std::tuple{0, 3, 3}, {1, 1, 1}, {5, 5, 2}, {8, 2, 1}}) {
            auto im = FlatImage(level);
            sketch::ApplyDirectionalEdge(*im, d, s, v);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), kWhite)
                        << "level " << level << " direction " << d << " at " << x << "," << y;
        }
}

// A step between 200 and 50 across the picture: the side named is the bright one, as
// seen on screen (memory rows run bottom-up, so "top" is the high rows).
enum class Bright { Left, Right, Top, Bottom };

std::unique_ptr<ZOvUrize> StepImage(Bright side) {
    auto im = SeededImageWithCurrent(kW, kH, 5, 6);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool bright = side == Bright::Left    ? x < kW / 2
                                : side == Bright::Right ? x >= kW / 2
                                : side == Bright::Top   ? y >= kH / 2
                                                        : y < kH / 2;
            const int level = bright ? 200 : 50;
            SetPixel(im->basePixels, *im, x, y, {level, level, level});
        }
    return im;
}

TEST(ApplyDirectionalEdge, LineOnlyWhereTheBrightSideFacesTheButton) {
    // s = 1, v = 1: the sum is the pixel toward the button minus the one away, 150 on
    // the two pixels either side of the step when the bright side faces the button,
    // so they come out 255 - 150 = 105; elsewhere white.
    const struct {
        Bright bright;
        int direction;
        bool line;
    } cases[] = {
        {Bright::Left, 3, true},    {Bright::Left, 5, false},   {Bright::Left, 0, true},
        {Bright::Left, 2, false},   {Bright::Left, 1, false},   {Bright::Right, 5, true},
        {Bright::Right, 3, false},  {Bright::Right, 8, true},   {Bright::Top, 1, true},
        {Bright::Top, 7, false},    {Bright::Top, 2, true},     {Bright::Top, 6, false},
        {Bright::Bottom, 7, true},  {Bright::Bottom, 1, false}, {Bright::Bottom, 6, true},
        {Bright::Bottom, 5, false},
    };
    for (const auto& c : cases) {
        auto im = StepImage(c.bright);
        sketch::ApplyDirectionalEdge(*im, c.direction, 1, 1);
        const bool vertical = c.bright == Bright::Left || c.bright == Bright::Right;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int across = vertical ? x : y;
                const int half = vertical ? kW / 2 : kH / 2;
                const bool atStep = across == half - 1 || across == half;
                const int want = c.line && atStep ? 105 : 255;
                ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), (Rgb{want, want, want}))
                    << "bright side " << int(c.bright) << " direction " << c.direction << " at " << x << "," << y;
            }
    }
}

TEST(ApplyDirectionalEdge, NoKernelOrNoBaseLeavesTheCurrentBuffer) {
    const struct {
        int direction, s, v;
        bool dropBase;
    } cases[] = {{4, 3, 2, false}, {-1, 3, 2, false}, {0, 2, 3, false}, {3, 1, 1, true}};
    for (const auto& c : cases) {
        auto im = StepImage(Bright::Left);
        if (c.dropBase) im->FreeBase();
        const std::unique_ptr<uint8_t[]> before(CopyOf(im->currentPixels, *im));
        sketch::ApplyDirectionalEdge(*im, c.direction, c.s, c.v);
        EXPECT_EQ(std::memcmp(before.get(), im->currentPixels, im->BufferSize()), 0)
            << "direction " << c.direction << " s " << c.s << " v " << c.v << " base dropped " << c.dropBase;
    }
}

std::unique_ptr<ZOvUrize> ImageWithOver(uint32_t seed) {
    auto im = SeededImageWithCurrent(kW, kH, seed, seed + 1);
    im->overPixels = NewSeededBuffer(*im, seed + 2);
    return im;
}

TEST(SmoothForEdges, VaguenessIsTheNumberOfConePasses) {
    for (int vagueness = -1; vagueness <= 6; ++vagueness) {
        auto im = ImageWithOver(11);
        auto want = ImageWithOver(11);
        const filters::Kernel cone = filters::ConeKernel(5);
        const int passes = vagueness >= 1 && vagueness <= 5 ? vagueness : 0;
        for (int i = 0; i < passes; ++i) want->ConvolveOver(cone.cells.data(), 11, 472);
        sketch::SmoothForEdges(*im, vagueness);
        EXPECT_EQ(std::memcmp(want->overPixels, im->overPixels, im->BufferSize()), 0) << "vagueness " << vagueness;
        EXPECT_EQ(std::memcmp(want->basePixels, im->basePixels, im->BufferSize()), 0) << "vagueness " << vagueness;
        EXPECT_EQ(std::memcmp(want->currentPixels, im->currentPixels, im->BufferSize()), 0)
            << "vagueness " << vagueness;
    }
    // A pass really changes a seeded layer, so the comparison above sees each one.
    auto once = ImageWithOver(11), twice = ImageWithOver(11);
    sketch::SmoothForEdges(*once, 1);
    sketch::SmoothForEdges(*twice, 2);
    EXPECT_NE(std::memcmp(once->overPixels, twice->overPixels, once->BufferSize()), 0);
}

TEST(SmoothForEdges, NoOverLayerChangesNothingAndSaysNothing) {
    RecordingHost host;
    auto im = SeededImageWithCurrent(kW, kH, 7, 8);
    const std::unique_ptr<uint8_t[]> base(CopyOf(im->basePixels, *im)), current(CopyOf(im->currentPixels, *im));
    sketch::SmoothForEdges(*im, 3);
    EXPECT_TRUE(im->IsOverEmpty());
    EXPECT_EQ(std::memcmp(base.get(), im->basePixels, im->BufferSize()), 0);
    EXPECT_EQ(std::memcmp(current.get(), im->currentPixels, im->BufferSize()), 0);
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
