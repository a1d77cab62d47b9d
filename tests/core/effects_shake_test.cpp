// The shift shake against a plain rule written from its definition, byte for byte at
// several thread counts and at the sizes where the offset meets the borders; the fixed
// kernels of the echo shake and the hidden filter commands cell by cell, and what they
// do to images whose answer is known.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effects/Parallel.h"
#include "effects/filters/LinearFilters.h"
#include "effects/filters/ShakeKernels.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

using Bytes = std::vector<uint8_t>;
Bytes Of(const ZOvUrize& im, const uint8_t* p) { return Bytes(p, p + im.BufferSize()); }

// The rule as defined: per buffer row y, partner row y + dy; outside, the row is not
// written; otherwise each pixel is the floor mean with (x - dx, y + dy), or a copy where
// that column lies outside.
Bytes PlainShake(const ZOvUrize& im, const uint8_t* current, int dx, int dy) {
    Bytes out(current, current + im.BufferSize());
    const long long w = im.width, h = im.height;
    for (long long y = 0; y < h; ++y) {
        const long long py = y + dy;
        if (py < 0 || py >= h) continue;
        for (long long x = 0; x < w; ++x) {
            const long long px = x - dx;
            for (int c = 0; c < 3; ++c) {
                const int self = im.basePixels[y * im.Stride() + 3 * x + c];
                const bool inside = px >= 0 && px < w;
                out[y * im.Stride() + 3 * x + c] =
                    uint8_t(inside ? (self + im.basePixels[py * im.Stride() + 3 * px + c]) / 2 : self);
            }
        }
    }
    return out;
}

// The image after the member, its current buffer seeded first (rows the member leaves
// keep those bytes).
std::unique_ptr<ZOvUrize> Shaken(int w, int h, int dx, int dy) {
    auto im = SeededImage(w, h, 3);
    im->currentPixels = NewSeededBuffer(*im, 4);
    im->ShakeByOffset(dx, dy);
    return im;
}

class Threads {
public:
    explicit Threads(int n) { effect::SetParallelThreads(n); }
    ~Threads() { effect::SetParallelThreads(0); }
};

TEST(ShiftShake, MatchesThePlainRuleAtEveryOffsetAndThreadCount) {
    struct Size {
        int w, h;
    };
    // Narrow, wide (past the 64-byte blocks), and the sides the offsets run past.
    const Size sizes[] = {{1, 1}, {2, 3}, {7, 5}, {23, 9}, {97, 61}, {300, 4}};
    const int offsets[] = {0, 1, -1, 2, -3, 6, -7, 22, -23, 96, 97, -97, 98, 1 << 30, -(1 << 30)};
    for (int threads : {1, 4})
        for (const Size s : sizes)
            for (int dx : offsets)
                for (int dy : {0, 1, -1, 5, -5, 60, -61, 1 << 30}) {
                    Threads t(threads);
                    auto im = SeededImage(s.w, s.h, 3);
                    im->currentPixels = NewSeededBuffer(*im, 4);
                    const Bytes expected = PlainShake(*im, im->currentPixels, dx, dy);
                    RecordingHost host;
                    im->ShakeByOffset(dx, dy);
                    ASSERT_EQ(Of(*im, im->currentPixels), expected)
                        << s.w << "x" << s.h << " dx " << dx << " dy " << dy << " threads " << threads;
                    EXPECT_EQ(host.pos, s.h);  // every row steps, written or not
                }
}

TEST(ShiftShake, NoOffsetReturnsTheImage) {
    auto im = Shaken(31, 17, 0, 0);
    for (int y = 0; y < im->height; ++y)
        for (int x = 0; x < im->width; ++x)
            ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), PixelAt(im->basePixels, *im, x, y)) << x << "," << y;
}

TEST(ShiftShake, TenToTheRightKeepsTheLeftColumnsAndAveragesTheRest) {
    auto im = Shaken(40, 6, 10, 0);
    for (int y = 0; y < im->height; ++y)
        for (int x = 0; x < im->width; ++x) {
            const Rgb self = PixelAt(im->basePixels, *im, x, y);
            Rgb want = self;
            if (x >= 10) {
                const Rgb left = PixelAt(im->basePixels, *im, x - 10, y);
                want = {(self.r + left.r) / 2, (self.g + left.g) / 2, (self.b + left.b) / 2};
            }
            ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y), want) << x << "," << y;
        }
}

// The copy moves down: the top dy rows of the picture (the highest buffer rows) have
// no partner and keep what the current buffer held; a missing current is made zeroed.
TEST(ShiftShake, DownwardShiftLeavesTheTopRowsUnwritten) {
    auto im = Shaken(12, 10, 0, 3);
    auto untouched = SeededImage(12, 10, 3);
    untouched->currentPixels = NewSeededBuffer(*untouched, 4);
    for (int y = 7; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(PixelAt(im->currentPixels, *im, x, y), PixelAt(untouched->currentPixels, *untouched, x, y));
    // Buffer row 0 (the bottom) meets row 3, three rows higher in the picture.
    const Rgb a = PixelAt(im->basePixels, *im, 4, 0), b = PixelAt(im->basePixels, *im, 4, 3);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 4, 0), (Rgb{(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2}));

    auto bare = SeededImage(5, 4, 3);
    bare->ShakeByOffset(0, 2);
    ASSERT_NE(bare->currentPixels, nullptr);
    EXPECT_EQ(PixelAt(bare->currentPixels, *bare, 2, 3), (Rgb{0, 0, 0}));
    EXPECT_TRUE(PaddingIs(bare->currentPixels, *bare, 0));
}

TEST(ShiftShake, WithoutABaseNothingHappens) {
    auto im = std::make_unique<ZOvUrize>(4, 4, 0, 0, 0);
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    im->currentPixels = NewSeededBuffer(*im, 9);
    const Bytes before = Of(*im, im->currentPixels);
    RecordingHost host;
    im->ShakeByOffset(1, 1);
    EXPECT_EQ(Of(*im, im->currentPixels), before);
    EXPECT_EQ(host.pos, 0);
}

// ---- the fixed kernels ----

using Cells = std::set<std::pair<int, int>>;

// The nonzero cells of a kernel with their weights.
std::map<std::pair<int, int>, int> NonZero(const filters::Kernel& k) {
    std::map<std::pair<int, int>, int> m;
    for (int i = 0; i < k.size; ++i)
        for (int j = 0; j < k.size; ++j)
            if (const int w = k.View().At(i, j)) m[{i, j}] = w;
    return m;
}

TEST(ShakeKernels, EachEchoDirectionHasItsCellsAndDivisor) {
    const struct {
        Cells ones;
        int divisor;
    } table[] = {
        {{{5, 0}, {5, 10}}, 2},
        {{{0, 5}, {10, 5}}, 2},
        {{{0, 0}, {10, 10}}, 2},
        {{{0, 10}, {10, 0}}, 2},
        {{{0, 0}, {0, 10}, {10, 0}, {10, 10}}, 4},
        {{{0, 5}, {5, 0}, {5, 10}, {10, 5}}, 4},
    };
    for (int d = 0; d < filters::kEchoDirections; ++d) {
        const filters::Kernel k = filters::EchoKernel(d);
        ASSERT_EQ(k.size, 11) << d;
        ASSERT_EQ(k.cells.size(), 121u) << d;
        EXPECT_EQ(k.divisor, table[d].divisor) << d;
        std::map<std::pair<int, int>, int> want;
        for (const auto& c : table[d].ones) want[c] = 1;
        EXPECT_EQ(NonZero(k), want) << d;
    }
    for (int d : {-1, 6}) EXPECT_EQ(filters::EchoKernel(d).size, 0) << d;
}

TEST(ShakeKernels, TheDiscHasFiftySevenOnesInRowsOfThreeToNine) {
    const filters::Kernel k = filters::DiscKernel();
    ASSERT_EQ(k.size, 9);
    EXPECT_EQ(k.divisor, 57);
    const int perRow[9] = {3, 5, 7, 9, 9, 9, 7, 5, 3};
    int total = 0;
    for (int i = 0; i < 9; ++i) {
        int ones = 0;
        for (int j = 0; j < 9; ++j) {
            const int w = k.View().At(i, j);
            ASSERT_TRUE(w == 0 || w == 1);
            ones += w;
            // Centred: the row's ones form one run around column 4.
            EXPECT_EQ(w, std::abs(j - 4) <= perRow[i] / 2 ? 1 : 0) << i << "," << j;
        }
        EXPECT_EQ(ones, perRow[i]) << i;
        total += ones;
    }
    EXPECT_EQ(total, 57);
}

TEST(ShakeKernels, RingMeshAndEdgeKernelsHaveTheirWeights) {
    std::map<std::pair<int, int>, int> ring;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            if (i == 0 || i == 6 || j == 0 || j == 6) ring[{i, j}] = -1;
    ring[{3, 3}] = 24;
    const filters::Kernel r = filters::RingKernel();
    EXPECT_EQ(r.size, 7);
    EXPECT_EQ(r.divisor, 1);
    EXPECT_EQ(NonZero(r), ring);
    EXPECT_EQ(ring.size(), 25u);

    for (int divisor : {21, 10}) {
        const filters::Kernel m = filters::MeshKernel(divisor);
        EXPECT_EQ(m.size, 11);
        EXPECT_EQ(m.divisor, divisor);
        const auto cells = NonZero(m);
        EXPECT_EQ(cells.size(), 21u);
        int sum = 0;
        for (const auto& [at, w] : cells) {
            EXPECT_EQ(w, 1);
            EXPECT_TRUE(at.first == at.second || at.first + at.second == 10);
            sum += w;
        }
        EXPECT_EQ(sum, 21);
    }
    EXPECT_EQ(filters::MeshKernel().divisor, 21);

    std::map<std::pair<int, int>, int> columns;
    for (int i = 0; i < 11; ++i) {
        columns[{i, 0}] = -1;
        columns[{i, 10}] = 1;
    }
    EXPECT_EQ(NonZero(filters::ColumnEdgeKernel()), columns);
    EXPECT_EQ(filters::ColumnEdgeKernel().divisor, 1);

    const filters::Kernel c = filters::CornerEdgeKernel();
    EXPECT_EQ(c.size, 7);
    EXPECT_EQ(c.divisor, 1);
    EXPECT_EQ(NonZero(c), (std::map<std::pair<int, int>, int>{
                              {{0, 0}, 1}, {{0, 6}, 1}, {{6, 0}, 1}, {{6, 6}, 1}, {{3, 3}, -4}}));
}

TEST(ShakeKernels, RowsReversedTurnsTheRowsOverAndTwiceGivesTheKernelBack) {
    const filters::Kernel k = filters::EchoKernel(2);
    const filters::Kernel turned = filters::RowsReversed(k);
    EXPECT_EQ(NonZero(turned), (std::map<std::pair<int, int>, int>{{{10, 0}, 1}, {{0, 10}, 1}}));
    EXPECT_EQ(turned.divisor, 2);
    EXPECT_EQ(filters::RowsReversed(turned).cells, k.cells);
    EXPECT_EQ(filters::RowsReversed(filters::CornerEdgeKernel()).cells, filters::CornerEdgeKernel().cells);
}

// A black image with one white pixel in the middle of the picture (buffer rows
// bottom-up), convolved by the member.
std::unique_ptr<ZOvUrize> DotConvolved(const filters::Kernel& k) {
    auto im = std::make_unique<ZOvUrize>(31, 31, 0, 0, 0);
    SetPixel(im->basePixels, *im, 15, 15, {255, 255, 255});
    im->Convolve(k.cells.data(), k.size, k.divisor);
    return im;
}

// Which pixels of the picture are lit, as (x, picture row from the top) -> value.
std::map<std::pair<int, int>, int> Lit(const ZOvUrize& im) {
    std::map<std::pair<int, int>, int> lit;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const Rgb p = PixelAt(im.currentPixels, im, x, y);
            EXPECT_TRUE(p.r == p.g && p.g == p.b);
            if (p.r) lit[{x, im.height - 1 - y}] = p.r;
        }
    return lit;
}

// The white pixel at (15, 15) from the top: each direction's echoes, in picture terms.
TEST(EchoShake, AWhiteDotLeavesItsEchoesWhereEachDirectionPutsThem) {
    using Lits = std::map<std::pair<int, int>, int>;
    const Lits expected[] = {
        {{{10, 15}, 127}, {{20, 15}, 127}},                                          // 水平
        {{{15, 10}, 127}, {{15, 20}, 127}},                                          // 垂直
        {{{10, 20}, 127}, {{20, 10}, 127}},                                          // 右斜め: "/"
        {{{10, 10}, 127}, {{20, 20}, 127}},                                          // 左斜め: "\"
        {{{10, 10}, 63}, {{20, 10}, 63}, {{10, 20}, 63}, {{20, 20}, 63}},            // 縦横四方
        {{{15, 10}, 63}, {{15, 20}, 63}, {{10, 15}, 63}, {{20, 15}, 63}},            // 斜め四方
    };
    for (int d = 0; d < filters::kEchoDirections; ++d) EXPECT_EQ(Lit(*DotConvolved(filters::EchoKernel(d))), expected[d]) << d;
}

TEST(EchoShake, HorizontalOnAHalfBlackHalfWhiteImageGivesAGreyBandTenWide) {
    auto im = std::make_unique<ZOvUrize>(40, 12, 0, 0, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 20; x < 40; ++x) SetPixel(im->basePixels, *im, x, y, {255, 255, 255});
    const filters::Kernel k = filters::EchoKernel(0);
    im->Convolve(k.cells.data(), k.size, k.divisor);
    for (int y = 0; y < 12; ++y)
        for (int x = 5; x < 35; ++x) {
            const int want = x < 15 ? 0 : (x < 25 ? 127 : 255);
            ASSERT_EQ(PixelAt(im->currentPixels, *im, x, y).g, want) << x << "," << y;
        }
}

TEST(FixedKernels, UniformAndKnownImagesGiveTheirDefinedResults) {
    const auto uniform = [](const filters::Kernel& k, int level) {
        auto im = std::make_unique<ZOvUrize>(23, 19, 0, 0, 0);
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 23; ++x) SetPixel(im->basePixels, *im, x, y, {level, level, level});
        im->Convolve(k.cells.data(), k.size, k.divisor);
        std::set<int> levels;
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 23; ++x) levels.insert(PixelAt(im->currentPixels, *im, x, y).b);
        return levels;
    };
    EXPECT_EQ(uniform(filters::DiscKernel(), 77), std::set<int>{77});
    EXPECT_EQ(uniform(filters::RingKernel(), 200), std::set<int>{0});
    EXPECT_EQ(uniform(filters::MeshKernel(), 90), std::set<int>{90});
    EXPECT_EQ(uniform(filters::MeshKernel(10), 100), std::set<int>{210});  // 2.1 times
    EXPECT_EQ(uniform(filters::MeshKernel(10), 130), std::set<int>{255});  // clamped
    EXPECT_EQ(uniform(filters::ColumnEdgeKernel(), 60), std::set<int>{0});
    EXPECT_EQ(uniform(filters::CornerEdgeKernel(), 60), std::set<int>{0});

    // A white square on black under the ring: white along its inside edges, black
    // where the whole ring lies inside.
    auto im = std::make_unique<ZOvUrize>(30, 30, 0, 0, 0);
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 25; ++x) SetPixel(im->basePixels, *im, x, y, {255, 255, 255});
    const filters::Kernel ring = filters::RingKernel();
    im->Convolve(ring.cells.data(), ring.size, ring.divisor);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 5, 12).r, 255);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 12, 24).r, 255);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 15, 15).r, 0);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 8, 8).r, 0);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 2, 15).r, 0);  // outside: negative, clamped

    // The column edge: eleven rows of the pixel five right minus five left.
    auto step = std::make_unique<ZOvUrize>(30, 20, 0, 0, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 15; x < 30; ++x) SetPixel(step->basePixels, *step, x, y, {20, 20, 20});
    const filters::Kernel columns = filters::ColumnEdgeKernel();
    step->Convolve(columns.cells.data(), columns.size, columns.divisor);
    EXPECT_EQ(PixelAt(step->currentPixels, *step, 12, 10).r, 220);  // 11 x 20
    EXPECT_EQ(PixelAt(step->currentPixels, *step, 9, 10).r, 0);
    EXPECT_EQ(PixelAt(step->currentPixels, *step, 20, 10).r, 0);
}

}  // namespace
