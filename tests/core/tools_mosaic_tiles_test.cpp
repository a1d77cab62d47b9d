// The photo mosaic's tile preparation: the two resizers, the mean colour, the shift
// toward a colour, the channel levels and the two as one correction against plain
// per-pixel loops written from the methods' definitions (mosaic_plain.h), byte for
// byte at one thread and several; then the worked examples (which source columns a
// box reads, where the bilinear taps fall), one-pixel sources, the members' buffers
// and progress, and the summaries of the frames' tile means.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "effects_images.h"
#include "support/RecordingHost.h"
#include "mosaic_plain.h"
#include "tools/MosaicTiles.h"

using namespace effects_test;
using namespace mosaic_plain;

namespace {

struct SizeCase {
    int w, h, tw, th;
};

std::string Describe(const SizeCase& c) {
    return std::to_string(c.w) + "x" + std::to_string(c.h) + " to " + std::to_string(c.tw) + "x" + std::to_string(c.th);
}

// Reductions as the mosaic makes them, the same size, enlargements, one-pixel sides
// and rows wide enough for the wide loops with a tail; the last two move 4 MiB or
// more, so their rows go to the runner's threads.
constexpr SizeCase kSizes[] = {
    {64, 48, 8, 6},    {100, 7, 10, 3},   {101, 9, 10, 4},   {37, 29, 11, 7},    {10, 10, 10, 10},
    {7, 5, 19, 13},    {2, 2, 4, 4},      {2, 3, 1, 1},      {1, 1, 5, 3},       {1, 6, 4, 9},
    {6, 1, 9, 4},      {1, 9, 1, 2},      {200, 30, 17, 3},  {50, 30, 173, 61},  {641, 3, 32, 2},
    {3, 2, 5, 1},      {1500, 1000, 151, 99}, {700, 500, 1401, 1003},
};

using ResizeKernel = void (*)(ConstImageView, ImageView, RowProgress);
using PlainResize = Pic (*)(const Pic&, int, int);

struct ResizeMethod {
    const char* name;
    ResizeKernel kernel;
    PlainResize plain;
};
constexpr ResizeMethod kResizers[] = {{"area average", tools::ResizeAreaAverage, PlainAreaAverage},
                                      {"bilinear", tools::ResizeBilinearTile, PlainBilinear}};

// ---- the kernels against the plain loops ----

TEST(MosaicTileKernels, ResizersMatchThePlainLoopsAtAnyThreadCount) {
    uint32_t seed = 3;
    for (const ResizeMethod& m : kResizers)
        for (const SizeCase& c : kSizes) {
            SCOPED_TRACE(std::string(m.name) + " " + Describe(c));
            const Pic src = Seeded(c.w, c.h, ++seed);
            const Pic want = m.plain(src, c.tw, c.th);
            for (int threads : kThreads) {
                ThreadScope scope(threads);
                Pic got(c.tw, c.th);
                int steps = 0;
                auto record = [&](int step) { steps += step; };
                m.kernel(src.In(), got.Out(), record);
                ASSERT_EQ(FirstDifference(want, got), "") << threads << " threads";
                EXPECT_EQ(steps, c.th);
            }
        }
}

// A source one pixel wide with no row padding at all (stride 3): a read beside the
// pixel would land in the next row or past the buffer, which the sanitizer builds
// catch. Every target column repeats the one source column.
TEST(MosaicTileKernels, OnePixelSourcesRepeatTheirColumnWithoutReadingBesideIt) {
    for (const ResizeMethod& m : kResizers)
        for (const SizeCase c : {SizeCase{1, 5, 6, 3}, SizeCase{1, 1, 4, 4}, SizeCase{1, 8, 2, 8}}) {
            SCOPED_TRACE(std::string(m.name) + " " + Describe(c));
            const Pic packed = Seeded(Pic::WithStride(c.w, c.h, 3, true), 21);
            std::vector<uint8_t> exact(packed.bytes);  // exactly the pixels, nothing after
            const ConstImageView src{exact.data(), c.w, c.h, 3, true};
            Pic got(c.tw, c.th);
            m.kernel(src, got.Out(), {});
            const Pic want = m.plain(packed, c.tw, c.th);
            EXPECT_EQ(FirstDifference(want, got), "");
            for (int y = 0; y < c.th; ++y)
                for (int x = 1; x < c.tw; ++x)
                    for (int k = 0; k < 3; ++k) ASSERT_EQ(got.At(x, y, k), got.At(0, y, k)) << x << "," << y;
        }
    // One pixel high: every target row repeats the one source row.
    const Pic flat = Seeded(9, 1, 4);
    for (const ResizeMethod& m : kResizers) {
        Pic got(4, 5);
        m.kernel(flat.In(), got.Out(), {});
        for (int y = 1; y < 5; ++y)
            for (int x = 0; x < 4; ++x)
                for (int k = 0; k < 3; ++k) ASSERT_EQ(got.At(x, y, k), got.At(x, 0, k)) << m.name;
    }
}

TEST(MosaicTileKernels, ColourPullsMatchThePlainLoopsAtAnyThreadCount) {
    struct Levels {
        float outLow, outHigh, inLow, inHigh;
        int channel, percent;
    };
    // The background correction's bounds, the identity, an empty input range (widened
    // upward, and downward at 255), a partial blend and percents beyond 0..100.
    const Levels levels[] = {
        {0, 255, -40, 300, 1, 100}, {0, 255, -255, 255, 2, 37},  {0, 255, 0, 255, 3, 100}, {10, 200, 80, 80, 1, 100},
        {0, 255, 255, 255, 2, 60},  {30, 20, -3.5f, 400, 3, 250}, {0, 255, -12, 490, 1, -40},
    };
    const struct {
        uint32_t target;
        int percent;
    } shifts[] = {{0x406080, 100}, {0x000000, 100}, {0xFFFFFF, 55}, {0x10F020, 0}, {0x808080, 300}, {0x204060, -70}};
    uint32_t seed = 50;
    // The last picture is 4 MiB and more: its rows go to the runner's threads.
    for (const SizeCase c : {SizeCase{1, 1, 0, 0}, SizeCase{17, 5, 0, 0}, SizeCase{61, 37, 0, 0},
                             SizeCase{1301, 1100, 0, 0}}) {
        const Pic src = Seeded(c.w, c.h, ++seed);
        // Each case's plain result once, then the kernel at every thread count.
        const auto expect = [&](const Pic& want, int rowPasses, const std::string& what, auto run) {
            for (int threads : kThreads) {
                ThreadScope scope(threads);
                Pic got(c.w, c.h);
                int steps = 0;
                auto record = [&](int step) { steps += step; };
                run(got, RowProgress(record));
                ASSERT_EQ(FirstDifference(want, got), "") << what << ", " << threads << " threads";
                EXPECT_EQ(steps, rowPasses * c.h) << what;
            }
        };
        for (const Levels& l : levels)
            expect(PlainLevels(src, l.outLow, l.outHigh, l.inLow, l.inHigh, l.channel, l.percent), 1,
                   Describe(c) + " levels channel " + std::to_string(l.channel), [&](Pic& got, RowProgress p) {
                       tools::MapChannelLevels(src.In(), got.Out(), l.outLow, l.outHigh, l.inLow, l.inHigh,
                                               l.channel, l.percent, p);
                   });
        // The shift sums the picture, then writes it: two passes of rows.
        for (const auto& sh : shifts)
            expect(PlainShift(src, sh.target, sh.percent), 2, Describe(c) + " shift " + std::to_string(sh.percent),
                   [&](Pic& got, RowProgress p) {
                       tools::ShiftTowardColor(src.In(), got.Out(), sh.target, sh.percent, p);
                   });
        // The background correction in one go: the levels of red, green and blue (the
        // cases in turn), then the shift, over the levelled bytes.
        for (size_t i = 0; i < std::size(shifts); ++i) {
            const Levels* rgb[3] = {&levels[i % 7], &levels[(i + 2) % 7], &levels[(i + 5) % 7]};
            Pic levelled = src;
            uint8_t tables[3][256];
            for (int c = 1; c <= 3; ++c) {
                const Levels& l = *rgb[c - 1];
                levelled = PlainLevels(levelled, l.outLow, l.outHigh, l.inLow, l.inHigh, c, l.percent);
                tools::LevelsTable(l.outLow, l.outHigh, l.inLow, l.inHigh, l.percent, tables[3 - c]);
            }
            expect(PlainShift(levelled, shifts[i].target, shifts[i].percent), 2,
                   Describe(c) + " correction " + std::to_string(i), [&](Pic& got, RowProgress p) {
                       tools::CorrectColours(src.In(), got.Out(), tables, shifts[i].target, shifts[i].percent, p);
                   });
        }
    }
}

// The sums of a picture whose rows are long enough for the wide lanes and a tail, and
// of one at the largest byte everywhere (no lane may wrap).
TEST(MosaicTileKernels, ChannelSumsAreExact) {
    for (const SizeCase c :
         {SizeCase{1, 1, 0, 0}, SizeCase{15, 3, 0, 0}, SizeCase{16, 2, 0, 0}, SizeCase{331, 47, 0, 0}}) {
        const Pic p = Seeded(c.w, c.h, 8);
        uint64_t want[3] = {0, 0, 0};
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                for (int k = 0; k < 3; ++k) want[k] += p.At(x, y, k);
        for (int threads : kThreads) {
            ThreadScope scope(threads);
            const tools::ChannelSums s = tools::SumChannels(p.In());
            EXPECT_EQ(s.blue, want[0]) << Describe(c);
            EXPECT_EQ(s.green, want[1]) << Describe(c);
            EXPECT_EQ(s.red, want[2]) << Describe(c);
        }
    }
    const Pic white = Seeded(30000, 3, 1, true, 255, 1);
    const tools::ChannelSums s = tools::SumChannels(white.In());
    EXPECT_EQ(s.red, 255ull * 30000 * 3);
}

// ---- the worked examples ----

// Column c of the picture holds c in every channel (row r also r in green when the
// rows are the question); the poisoned last columns and rows hold 255.
Pic Ramp(int w, int h, int poisonColumns, int poisonRows) {
    Pic p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool poison = x >= w - poisonColumns || y >= h - poisonRows;
            p.At(x, y, 0) = uint8_t(poison ? 255 : x);
            p.At(x, y, 1) = uint8_t(poison ? 255 : y);
            p.At(x, y, 2) = 7;
        }
    return p;
}

// 100 columns to 10: s = 10 / 99, boxes of 9 from 0, 9, 19, ..., 89, so columns 98 and
// 99 are never read; 101 to 10: boxes of 10 from 0, 10, ..., 90, column 100 never read.
// Each box of the ramp averages to its first column + (box - 1) / 2, truncated.
TEST(ResizeAreaAverage, BoxesStartWhereTheFactorPutsThemAndNeverReachTheLastColumns) {
    const struct {
        int old, poisoned, box;
        std::vector<int> starts;
    } cases[] = {
        {100, 2, 9, {0, 9, 19, 29, 39, 49, 59, 69, 79, 89}},
        {101, 1, 10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
    };
    for (const auto& c : cases) {
        // Columns along the width; the same along the height (rows 0, 9, 19, ... in green).
        const Pic wide = Ramp(c.old, 3, c.poisoned, 0);
        Pic across(10, 1);
        tools::ResizeAreaAverage(wide.In(), across.Out());
        const Pic tall = Ramp(3, c.old, 0, c.poisoned);
        Pic down(1, 10);
        tools::ResizeAreaAverage(tall.In(), down.Out());
        for (int x = 0; x < 10; ++x) {
            const int mean = c.starts[x] + (c.box - 1) / 2;
            EXPECT_EQ(across.At(x, 0, 0), mean) << c.old << " column " << x;
            EXPECT_EQ(down.At(0, x, 1), mean) << c.old << " row " << x;
        }
    }
}

// A target not smaller than the source: boxes of one pixel at trunc(t / s), so 3 to 7
// reads columns 0 0 0 0 1 1 1 and still never the last.
TEST(ResizeAreaAverage, EnlargingTakesOnePixelPerBox) {
    const Pic src = Ramp(3, 1, 0, 0);
    Pic got(7, 1);
    tools::ResizeAreaAverage(src.In(), got.Out());
    const int columns[] = {0, 0, 0, 0, 1, 1, 1};
    for (int x = 0; x < 7; ++x) EXPECT_EQ(got.At(x, 0, 0), columns[x]) << x;
}

// 3 columns to 5: positions 0, 0.4, 0.8, 1.2, 1.6, so the last target pixel is
// 0.4 P1 + 0.6 P2 and the last source column is never reached whole.
TEST(ResizeBilinearTile, ThreeColumnsToFiveBlendAtTenthsAndTruncate) {
    Pic src(3, 2);
    const int row[] = {50, 7, 200};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int k = 0; k < 3; ++k) src.At(x, y, k) = uint8_t(y == 0 ? row[x] : 255);  // row 1 weighs 0
    Pic got(5, 1);
    tools::ResizeBilinearTile(src.In(), got.Out());
    // 50; 0.6 x 50 + 0.4 x 7 = 32.8; 0.2 x 50 + 0.8 x 7 = 15.6; 0.8 x 7 + 0.2 x 200 = 45.6;
    // 0.4 x 7 + 0.6 x 200 = 122.8.
    const int want[] = {50, 32, 15, 45, 122};
    for (int x = 0; x < 5; ++x)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got.At(x, 0, k), want[x]) << x;
}

// The four terms in the order given, not any other: sums that land a hair beside an
// integer (flat patches, full-scale steps) truncate as that order makes them.
TEST(ResizeBilinearTile, SumsNearIntegersFollowTheGivenOrder) {
    int shortSums = 0;
    for (const SizeCase c : {SizeCase{30, 20, 71, 43}, SizeCase{7, 7, 40, 40}, SizeCase{99, 3, 250, 11}}) {
        Pic src(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                src.At(x, y, 0) = uint8_t((x / 3 + y / 2) % 2 ? 255 : 0);
                src.At(x, y, 1) = 101;
                src.At(x, y, 2) = uint8_t(x * 9);
            }
        Pic got(c.tw, c.th);
        tools::ResizeBilinearTile(src.In(), got.Out());
        EXPECT_EQ(FirstDifference(PlainBilinear(src, c.tw, c.th), got), "") << Describe(c);
        // A flat channel's four weights add up to 1 or a hair beside it, so in this order
        // it keeps its value or, where the sum falls a hair short, loses one.
        for (int y = 0; y < c.th; ++y)
            for (int x = 0; x < c.tw; ++x) {
                ASSERT_LE(got.At(x, y, 1), 101) << x << "," << y;
                ASSERT_GE(got.At(x, y, 1), 100) << x << "," << y;
                shortSums += got.At(x, y, 1) == 100;
            }
    }
    EXPECT_GT(shortSums, 0);  // the pictures do reach sums a hair below an integer
}

// Percent 0 is the identity; percent 100 moves every byte by the full difference, so
// (away from the clamps) the mean lands on the target exactly; the clamps hold.
TEST(ShiftTowardColor, PercentZeroKeepsThePictureAndAHundredReachesTheTarget) {
    const Pic mid = Seeded(23, 11, 4, true, 96, 64);  // bytes 96..159
    Pic same(23, 11);
    tools::ShiftTowardColor(mid.In(), same.Out(), 0xFF00FF, 0);
    EXPECT_EQ(FirstDifference(mid, same), "");

    Pic moved(23, 11);
    tools::ShiftTowardColor(mid.In(), moved.Out(), 0x5A8CB4, 100);  // blue 0x5A, green 0x8C, red 0xB4
    const std::array<long long, 3> means = IntegerMeans(moved);
    EXPECT_EQ(means[0], 0x5A);
    EXPECT_EQ(means[1], 0x8C);
    EXPECT_EQ(means[2], 0xB4);

    const Pic bright = Seeded(9, 4, 6, true, 200, 56);
    Pic white(9, 4), black(9, 4);
    tools::ShiftTowardColor(bright.In(), white.Out(), 0xFFFFFF, 100);
    tools::ShiftTowardColor(bright.In(), black.Out(), 0x000000, 100);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(white.At(x, y, k), bright.At(x, y, k));  // up, held at 255, not wrapped
                EXPECT_LE(black.At(x, y, k), bright.At(x, y, k));  // down, held at 0
            }
}

// inLow = outLow and inHigh = outHigh leave the channel as it is at any percent; a
// channel outside 1..3 leaves the target untouched.
TEST(MapChannelLevels, TheIdentityMappingAndAnUnknownChannelChangeNothing) {
    const Pic src = Seeded(19, 6, 12);
    const struct {
        float low, high;
    } ranges[] = {{0, 255}, {-40, 300}, {-255, 510}, {12, 13}};
    for (const auto& r : ranges)
        for (int channel = 1; channel <= 3; ++channel)
            for (int percent : {0, 1, 50, 99, 100}) {
                Pic got(19, 6);
                tools::MapChannelLevels(src.In(), got.Out(), r.low, r.high, r.low, r.high, channel, percent);
                ASSERT_EQ(FirstDifference(src, got), "") << r.low << ".." << r.high << " channel " << channel
                                                         << " percent " << percent;
            }
    for (int channel : {0, 4, -1}) {
        Pic untouched(19, 6, true, 0x3C);
        tools::MapChannelLevels(src.In(), untouched.Out(), 0, 255, -40, 300, channel, 100);
        EXPECT_EQ(FirstDifference(Pic(19, 6, true, 0x3C), untouched), "") << channel;
    }
}

// Bounds so large that the widening by one cannot part them, and bounds that are no
// number: every byte is still defined (0 where the mapping means nothing).
TEST(MapChannelLevels, BoundsWithoutMeaningGiveDefinedBytes) {
    const Pic src = Seeded(5, 3, 2);
    const float nan = std::numeric_limits<float>::quiet_NaN(), huge = 3e30f;
    const struct {
        float outLow, outHigh, inLow, inHigh;
    } cases[] = {{0, 255, huge, huge}, {7, 7, huge, huge}, {0, 255, nan, 255}, {nan, 255, 0, 255}};
    for (const auto& c : cases) {
        Pic got(5, 3);
        tools::MapChannelLevels(src.In(), got.Out(), c.outLow, c.outHigh, c.inLow, c.inHigh, 1, 100);
        EXPECT_EQ(FirstDifference(PlainLevels(src, c.outLow, c.outHigh, c.inLow, c.inHigh, 1, 100), got), "");
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(got.At(x, y, 2), 0);
    }
}

// ---- the members ----

using Bytes = std::vector<uint8_t>;
Bytes Buffer(const uint8_t* p, const ZOvUrize& im) { return p ? Bytes(p, p + im.BufferSize()) : Bytes(); }

// A picture with every layer: base (seed 1), current (seed 2), over and mask.
std::unique_ptr<ZOvUrize> Layered(int w, int h) {
    auto im = SeededImageWithCurrent(w, h, 1, 2);
    im->overPixels = NewSeededBuffer(*im, 3);
    im->maskPixels = NewSeededBuffer(*im, 4);
    return im;
}

// The resizers take the picture from the current buffer (the base only where there
// is none) and give it the new size with nothing of the old size left behind; the
// area average steps the progress once per target row, the bilinear only lets events
// through. A size beyond the limits changes nothing.
TEST(MosaicTileMembers, ResizersReplaceThePictureAtTheNewSize) {
    const struct {
        const char* name;
        void (ZOvUrize::*member)(int, int);
        PlainResize plain;
        int steps;
    } members[] = {{"area average", &ZOvUrize::ResizeAreaAverage, PlainAreaAverage, 6},
                   {"bilinear", &ZOvUrize::ResizeBilinearTile, PlainBilinear, 0}};
    for (const auto& m : members) {
        SCOPED_TRACE(m.name);
        RecordingHost host;
        auto im = Layered(41, 23);
        const Pic picture = Pic::Of(im->currentPixels, *im);
        ((*im).*m.member)(9, 6);
        ASSERT_EQ(im->width, 9);
        ASSERT_EQ(im->height, 6);
        EXPECT_TRUE(im->IsBaseEmpty());
        EXPECT_TRUE(im->IsOverEmpty());
        EXPECT_TRUE(im->IsMaskEmpty());
        Pic want = m.plain(picture, 9, 6);
        for (int y = 0; y < 6; ++y)
            for (int i = 27; i < im->Stride(); ++i) want.bytes[size_t(y) * want.stride + i] = 0;  // fresh padding
        EXPECT_EQ(FirstDifference(want, im->currentPixels), "");
        EXPECT_EQ(host.pos, m.steps);
        EXPECT_EQ(host.pumps, 6);  // once per row, by StepProgress or on its own

        // Without a current buffer the base is the picture.
        auto bare = SeededImage(41, 23, 2);
        ((*bare).*m.member)(9, 6);
        EXPECT_EQ(Buffer(bare->currentPixels, *bare), Buffer(im->currentPixels, *im));

        for (const auto& [w, h] : {std::pair{0, 5}, std::pair{5, -1}, std::pair{30001, 2}, std::pair{20000, 20000}}) {
            auto kept = Layered(7, 5);
            const Bytes before = Buffer(kept->currentPixels, *kept), base = Buffer(kept->basePixels, *kept);
            ((*kept).*m.member)(w, h);
            EXPECT_EQ(kept->width, 7);
            EXPECT_EQ(Buffer(kept->currentPixels, *kept), before) << w << "x" << h;
            EXPECT_EQ(Buffer(kept->basePixels, *kept), base) << w << "x" << h;
        }
    }
}

// The colour members copy the picture to the base and write the current buffer from
// it, letting events through once per row (twice over the picture for the shift);
// over and mask stay as they were.
TEST(MosaicTileMembers, ColourMembersKeepThePictureInTheBase) {
    RecordingHost host;
    auto im = Layered(13, 7);
    const Pic picture = Pic::Of(im->currentPixels, *im);
    const Bytes over = Buffer(im->overPixels, *im), mask = Buffer(im->maskPixels, *im);
    im->ShiftTowardColor(0x204080, 60);
    EXPECT_EQ(FirstDifference(picture, im->basePixels), "");
    EXPECT_EQ(FirstDifference(PlainShift(picture, 0x204080, 60), im->currentPixels), "");
    EXPECT_EQ(host.pumps, 2 * 7);
    EXPECT_EQ(host.pos, 0);

    const Pic shifted = Pic::Of(im->currentPixels, *im);
    im->MapChannelLevels(0, 255, -30, 280, 2, 80);
    EXPECT_EQ(FirstDifference(shifted, im->basePixels), "");
    EXPECT_EQ(FirstDifference(PlainLevels(shifted, 0, 255, -30, 280, 2, 80), im->currentPixels), "");
    EXPECT_EQ(host.pumps, 3 * 7);

    // Channel 4: the copy to the base and nothing more.
    const Bytes mapped = Buffer(im->currentPixels, *im);
    im->MapChannelLevels(0, 255, -30, 280, 4, 80);
    EXPECT_EQ(Buffer(im->currentPixels, *im), mapped);
    EXPECT_EQ(Buffer(im->basePixels, *im), mapped);
    EXPECT_EQ(Buffer(im->overPixels, *im), over);
    EXPECT_EQ(Buffer(im->maskPixels, *im), mask);
}

// The mean colour of the current buffer (not the base), red from byte 2; without a
// current buffer all three are 0.
TEST(MosaicTileMembers, AverageColourIsTheCurrentBuffersMean) {
    RecordingHost host;
    auto im = Layered(17, 9);
    const Pic picture = Pic::Of(im->currentPixels, *im);
    double sums[3] = {0, 0, 0};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x)
            for (int k = 0; k < 3; ++k) sums[k] += picture.At(x, y, k);
    im->ComputeAverageColor();
    EXPECT_EQ(im->averageBlue, sums[0] / (17 * 9));
    EXPECT_EQ(im->averageGreen, sums[1] / (17 * 9));
    EXPECT_EQ(im->averageRed, sums[2] / (17 * 9));
    EXPECT_EQ(host.pumps, 9);
    EXPECT_EQ(host.pos, 0);

    auto none = SeededImage(4, 4, 1);
    none->averageRed = none->averageGreen = none->averageBlue = 99;
    none->ComputeAverageColor();
    EXPECT_EQ(none->averageRed, 0.0);
    EXPECT_EQ(none->averageGreen, 0.0);
    EXPECT_EQ(none->averageBlue, 0.0);
}

// ---- the summaries of the tile means ----

TEST(TileMeanSummaries, OnlyEnabledFramesCount) {
    const struct {
        const char* what;
        std::vector<double> means;
        std::vector<int32_t> enabled;
        double mean, largest, smallest;
    } cases[] = {
        {"no frame", {}, {}, 0, 0, 255},
        {"none enabled", {12, 240}, {0, 0}, 0, 0, 255},
        {"all enabled", {10, 40, 100}, {1, 1, 1}, 50, 100, 10},
        // The disabled extremes are skipped on both sides.
        {"disabled skipped", {250, 20, 80, 3}, {0, 1, 1, 0}, 50, 80, 20},
        {"any nonzero flag", {30, 60}, {-1, 7}, 45, 60, 30},
        // A mean above 255 or below 0 still replaces the start values.
        {"beyond the byte range", {300, -5}, {1, 1}, 147.5, 300, -5},
        // A frame without a flag counts as disabled.
        {"flags run short", {10, 20, 200}, {1, 1}, 15, 20, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tools::MeanOfEnabled(c.means, c.enabled), c.mean) << c.what;
        EXPECT_EQ(tools::LargestOfEnabled(c.means, c.enabled), c.largest) << c.what;
        EXPECT_EQ(tools::SmallestOfEnabled(c.means, c.enabled), c.smallest) << c.what;
    }
    // Summed in list order, then divided: not the mean of pairwise means.
    const std::vector<double> thirds = {0.1, 0.2, 0.3};
    EXPECT_EQ(tools::MeanOfEnabled(thirds, std::vector<int32_t>{1, 1, 1}), ((0.1 + 0.2) + 0.3) / 3);
}

}  // namespace
