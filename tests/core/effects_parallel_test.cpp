// The kernel infrastructure: the row-band runner (same bytes at any thread count,
// progress in row order with one step per row, stopping), the progress that can say
// stop, the border rules against a plain statement of each, and the fast paths of
// the table operations and of the hue shift against their plain twins.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "effects/Borders.h"
#include "effects/Parallel.h"
#include "effects/colour/ColourKernels.h"
#include "effects/colour/HsbPaths.h"
#include "effects_images.h"
#include "platform/Progress.h"

using namespace effects_test;

namespace {

constexpr int kManyThreads = 8;

// Sets the runner's thread count for one test and puts the default back.
class Threads {
public:
    explicit Threads(int n) { effect::SetParallelThreads(n); }
    ~Threads() { effect::SetParallelThreads(0); }
};

struct Size {
    int w, h;
};
const Size kSizes[] = {{1, 1}, {1, 3}, {3, 1}, {2, 2}, {16, 16}, {97, 61}};

// ---- The runner itself ----

TEST(RowBands, EveryRowOnceAndOneStepPerRowInOrderAtAnyThreadCount) {
    for (int threads : {1, 2, kManyThreads})
        for (int32_t rows : {1, 2, 3, 16, 61, 1000}) {
            Threads use(threads);
            std::vector<std::atomic<int>> visits(static_cast<size_t>(rows));
            std::vector<int32_t> reported;
            auto step = [&](int n) {
                // A row is reported only once its work is done, or, walking alone
                // (one thread or one row), just before it starts.
                const int32_t row = static_cast<int32_t>(reported.size());
                EXPECT_EQ(n, 1);
                EXPECT_EQ(visits[row].load(), threads == 1 || rows == 1 ? 0 : 1) << row;
                reported.push_back(row);
            };
            const bool finished = effect::ForEachRowBand(rows, RowProgress(step), [&](int32_t first, int32_t end) {
                ASSERT_LT(first, end);
                for (int32_t y = first; y < end; ++y) ++visits[y];
            });
            EXPECT_TRUE(finished);
            ASSERT_EQ(static_cast<int32_t>(reported.size()), rows) << threads << " threads";
            for (int32_t y = 0; y < rows; ++y) ASSERT_EQ(visits[y].load(), 1) << y << " of " << rows;
        }
}

TEST(RowBands, AStopFromTheProgressEndsTheRunAndIsReported) {
    constexpr int32_t kRows = 4000;
    for (int threads : {1, kManyThreads}) {
        Threads use(threads);
        std::atomic<int32_t> done{0};
        int steps = 0;
        auto step = [&steps](int) { return ++steps < 5; };  // the fifth step says stop
        const bool finished = effect::ForEachRowBand(kRows, RowProgress(step), [&](int32_t first, int32_t end) {
            std::this_thread::sleep_for(std::chrono::microseconds(20 * (end - first)));
            done += end - first;
        });
        EXPECT_FALSE(finished) << threads;
        EXPECT_EQ(steps, 5) << "no step after the stop";
        EXPECT_LT(done.load(), kRows / 2) << threads;
    }
}

TEST(RowBands, RunsAloneWhenCalledFromABandOrFromTheProgress) {
    Threads use(kManyThreads);
    std::atomic<int> nestedOffThread{0};
    const auto nested = [&] {
        const std::thread::id self = std::this_thread::get_id();
        effect::ForEachRowBand(50, {}, [&](int32_t, int32_t) {
            if (std::this_thread::get_id() != self) ++nestedOffThread;
        });
    };
    auto step = [&](int) { nested(); };
    effect::ForEachRowBand(64, RowProgress(step), [&](int32_t, int32_t) { nested(); });
    EXPECT_EQ(nestedOffThread.load(), 0);
}

// ---- The wavefront ----

// A wavefront of rows x spans whose work checks, as each span starts, that its own
// row has finished the spans before it and the row before has finished as many as
// the lag asks; it records each span's start count and every violation.
struct WavefrontLog {
    int32_t rows, spans, lag;
    std::unique_ptr<std::atomic<int32_t>[]> done;  // spans finished per row
    std::unique_ptr<std::atomic<int32_t>[]> runs;  // times each (row, span) ran
    std::atomic<int> early{0}, outOfOrder{0};

    WavefrontLog(int32_t r, int32_t s, int32_t l)
        : rows(r),
          spans(s),
          lag(l),
          done(new std::atomic<int32_t>[static_cast<size_t>(r)]()),
          runs(new std::atomic<int32_t>[static_cast<size_t>(r) * s]()) {}

    void Work(int32_t n, int32_t c) {
        if (done[n].load() != c) ++outOfOrder;
        if (n > 0 && done[n - 1].load() < std::min(c + lag, spans)) ++early;
        ++runs[static_cast<size_t>(n) * spans + c];
        // Uneven spans, so that the threads drift apart and meet.
        if ((n * 7 + c * 3) % 11 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        done[n].store(c + 1);
    }
};

TEST(Wavefront, EverySpanOnceAfterTheSpansItNeedsWithOneStepPerRowInOrder) {
    struct Shape {
        int32_t rows, spans, lag;
    };
    // Fewer spans than twice the lag walk alone; the rest overlap rows across threads.
    const Shape shapes[] = {{1, 1, 2}, {5, 3, 2}, {2, 4, 2}, {40, 4, 2}, {61, 9, 2}, {200, 16, 3}, {33, 50, 1}};
    for (int threads : {1, 3, kManyThreads})
        for (const Shape& s : shapes) {
            Threads use(threads);
            WavefrontLog log(s.rows, s.spans, s.lag);
            std::atomic<int> workers{0};
            std::vector<int32_t> reported;
            auto step = [&](int n) {
                const int32_t row = static_cast<int32_t>(reported.size());
                EXPECT_EQ(n, 1);
                // Reported after the row, or, walking alone, just before it starts.
                const int32_t finished = log.done[row].load();
                EXPECT_TRUE(finished == s.spans || finished == 0) << row;
                reported.push_back(row);
            };
            const bool complete = effect::ForEachRowWavefront(s.rows, s.spans, s.lag, RowProgress(step), [&] {
                ++workers;
                return [&log](int32_t n, int32_t c) { log.Work(n, c); };
            });
            const std::string where = std::to_string(s.rows) + " x " + std::to_string(s.spans) + " lag " +
                                      std::to_string(s.lag) + ", " + std::to_string(threads) + " threads";
            EXPECT_TRUE(complete) << where;
            EXPECT_EQ(log.early.load(), 0) << where;
            EXPECT_EQ(log.outOfOrder.load(), 0) << where;
            for (int32_t i = 0; i < s.rows * s.spans; ++i) ASSERT_EQ(log.runs[i].load(), 1) << where << " at " << i;
            EXPECT_EQ(static_cast<int32_t>(reported.size()), s.rows) << where;
            EXPECT_LE(workers.load(), threads) << "one worker per thread";
        }
}

// A long hold-up early on makes the threads behind it wait far longer than they have
// worked, so they leave the wavefront; the rows they would have taken are still all
// done, each span once and in order.
TEST(Wavefront, ThreadsThatMostlyWaitLeaveAndEveryRowIsStillDone) {
    Threads use(kManyThreads);
    WavefrontLog log(300, 8, 2);
    int steps = 0;
    auto step = [&steps](int) { ++steps; };
    effect::ForEachRowWavefront(log.rows, log.spans, log.lag, RowProgress(step), [&] {
        return [&](int32_t n, int32_t c) {
            if (n == 12 && c == 1) std::this_thread::sleep_for(std::chrono::milliseconds(40));
            log.Work(n, c);
        };
    });
    EXPECT_EQ(log.early.load(), 0);
    EXPECT_EQ(log.outOfOrder.load(), 0);
    for (int32_t i = 0; i < log.rows * log.spans; ++i) ASSERT_EQ(log.runs[i].load(), 1) << i;
    EXPECT_EQ(steps, log.rows);
}

TEST(Wavefront, AStopEndsTheRunAfterTheRowsStartedAndNoStepFollows) {
    for (int threads : {1, kManyThreads}) {
        Threads use(threads);
        WavefrontLog log(400, 8, 2);
        int steps = 0;
        auto step = [&steps](int) { return ++steps < 5; };
        const bool complete = effect::ForEachRowWavefront(log.rows, log.spans, log.lag, RowProgress(step), [&] {
            return [&log](int32_t n, int32_t c) { log.Work(n, c); };
        });
        EXPECT_FALSE(complete) << threads;
        EXPECT_EQ(steps, 5) << "no step after the stop";
        EXPECT_EQ(log.early.load(), 0);
        // Each row started is finished; far from all were started.
        int32_t started = 0;
        for (int32_t n = 0; n < log.rows; ++n) {
            const int32_t d = log.done[n].load();
            EXPECT_TRUE(d == 0 || d == log.spans) << n;
            started += d > 0;
        }
        EXPECT_LT(started, log.rows / 2) << threads;
    }
}

TEST(Wavefront, WhatASpanThrowsReachesTheCallerWithoutLeavingAThreadWaiting) {
    for (int threads : {1, kManyThreads}) {
        Threads use(threads);
        WavefrontLog log(300, 8, 2);
        const auto run = [&] {
            effect::ForEachRowWavefront(log.rows, log.spans, log.lag, {}, [&] {
                return [&log](int32_t n, int32_t c) {
                    if (n == 37 && c == 3) throw std::runtime_error("span failed");
                    log.Work(n, c);
                };
            });
        };
        EXPECT_THROW(run(), std::runtime_error) << threads;
    }
}

TEST(Wavefront, WalksAloneInsideABand) {
    Threads use(kManyThreads);
    const int64_t before = effect::detail::RowsRunInParallel();
    std::atomic<int> offThread{0};
    effect::ForEachRowBand(16, {}, [&](int32_t first, int32_t end) {
        const std::thread::id self = std::this_thread::get_id();
        for (int32_t y = first; y < end; ++y) {
            WavefrontLog log(20, 10, 2);
            effect::ForEachRowWavefront(log.rows, log.spans, log.lag, {}, [&] {
                return [&, self](int32_t n, int32_t c) {
                    if (std::this_thread::get_id() != self) ++offThread;
                    log.Work(n, c);
                };
            });
        }
    });
    EXPECT_EQ(offThread.load(), 0);
    EXPECT_EQ(effect::detail::RowsRunInParallel() - before, 16) << "only the band's rows ran in parallel";
}

TEST(RowProgress, PlainCallbacksNeverStopAndStoppableOnesAreHeard) {
    int seen = 0;
    auto plain = [&seen](int n) { seen += n; };
    auto stopAtTwo = [&seen](int n) { return (seen += n) < 2; };
    EXPECT_TRUE(RowProgress(plain)(1));
    EXPECT_TRUE(RowProgress(stopAtTwo)(0));
    EXPECT_FALSE(RowProgress(stopAtTwo)(1));
    EXPECT_TRUE(RowProgress()(1));
    EXPECT_FALSE(static_cast<bool>(RowProgress()));
    static int calls;
    calls = 0;
    RowProgress stoppable(+[](int) { return ++calls < 1; });
    EXPECT_FALSE(stoppable(1));
    EXPECT_EQ(calls, 1);
}

// ---- Border rules ----

// Reflection about the edge pixel, one reflection at a time until inside.
int32_t MirrorPlain(int32_t i, int32_t n) {
    if (n == 1) return 0;
    while (i < 0 || i >= n) i = i < 0 ? -i : 2 * (n - 1) - i;
    return i;
}

TEST(Borders, MirrorReflectsAboutTheEdgePixelAndStaysInsideOnTinySizes) {
    for (int32_t n : {1, 2, 3, 4, 5})
        for (int32_t i = -4 * n - 3; i <= 5 * n + 3; ++i) {
            const int32_t m = border::Mirror(i, n);
            ASSERT_EQ(m, MirrorPlain(i, n)) << i << " in " << n;
            ASSERT_TRUE(border::Inside(m, n));
        }
    // A 5 x 5 window on the last column of a wide image reads w-3, w-2, w-1, w-2, w-3.
    const int32_t w = 10;
    std::vector<int32_t> read;
    for (int32_t d = -2; d <= 2; ++d) read.push_back(border::Mirror(w - 1 + d, w));
    EXPECT_EQ(read, (std::vector<int32_t>{7, 8, 9, 8, 7}));
    EXPECT_EQ(border::Mirror(-1, 5), 1);
    EXPECT_EQ(border::Mirror(-2, 5), 2);
}

TEST(Borders, ThroughTheCentreAndClampStayInside) {
    for (int32_t n : {1, 2, 3})
        for (int32_t c = 0; c < n; ++c)
            for (int32_t d = -3; d <= 3; ++d) {
                int32_t expected = c + d;
                if (expected < 0 || expected >= n) expected = c - d;
                if (expected < 0 || expected >= n) expected = std::clamp(c + d, 0, n - 1);
                ASSERT_EQ(border::ThroughCentre(c, d, n), expected) << c << "+" << d << " in " << n;
                ASSERT_EQ(border::Clamp(c + d, n), std::clamp(c + d, 0, n - 1));
            }
    // Rank filter order: (x-dx, y-dy) first, then (x-dx, y+dy), then (x+dx, y-dy).
    EXPECT_EQ(border::ThroughCentre2D(0, 0, -1, -1, 3, 3), (border::Cell{1, 1}));
    EXPECT_EQ(border::ThroughCentre2D(0, 1, -1, 1, 1, 3), (border::Cell{0, 2}));
    EXPECT_EQ(border::ThroughCentre2D(0, 0, 2, 0, 2, 1), (border::Cell{1, 0}));  // both outside: clamped
    for (int32_t w : {1, 2, 3})
        for (int32_t h : {1, 2, 3})
            for (int32_t dx = -2; dx <= 2; ++dx)
                for (int32_t dy = -2; dy <= 2; ++dy) {
                    const border::Cell c = border::ThroughCentre2D(w - 1, 0, dx, dy, w, h);
                    ASSERT_TRUE(border::Inside(c.x, w) && border::Inside(c.y, h));
                }
}

// ---- Table operations: every path against the plain loop ----

class TablePathGuard {
public:
    ~TablePathGuard() { colour::SetTablePath(colour::TablePath::Automatic); }
};

// Row 0 holds every byte value in every channel; the other rows seeded pixels.
std::unique_ptr<ZOvUrize> TableImage(int w, int h) {
    auto im = SeededImage(w, h, 77);
    for (int i = 0; i < std::min(w, 256); ++i)
        SetPixel(im->basePixels, *im, i, 0, {i, 255 - i, (7 * i) % 256});
    if (w < 256)
        for (int i = w; i < 256 && h > 1; ++i)
            SetPixel(im->basePixels, *im, i % w, 1 + (i / w) % (h - 1), {i, 255 - i, (7 * i) % 256});
    return im;
}

std::vector<uint8_t> PlainTables(const ZOvUrize& im, const uint8_t* dstBefore, const colour::ChannelTable* red,
                                 const colour::ChannelTable* green, const colour::ChannelTable* blue) {
    std::vector<uint8_t> out(dstBefore, dstBefore + im.BufferSize());
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const size_t at = static_cast<size_t>(y) * im.Stride() + 3 * x;
            if (blue) out[at] = (*blue)[im.basePixels[at]];
            if (green) out[at + 1] = (*green)[im.basePixels[at + 1]];
            if (red) out[at + 2] = (*red)[im.basePixels[at + 2]];
        }
    return out;
}

TEST(TablePaths, EveryPathGivesThePlainBytesForAllValuesOfEveryTable) {
    TablePathGuard restore;
    const colour::ChannelTable shift = colour::ShiftTable(37), gamma = colour::GammaTable(2.2),
                               invert = colour::InvertTable(), level = colour::LevelTable(0, 255, 20, 230),
                               poster = colour::PosterizeTable(4);
    struct Tables {
        const colour::ChannelTable *red, *green, *blue;
    };
    const Tables sets[] = {{&shift, &gamma, &invert}, {&level, &level, &level}, {&poster, nullptr, &gamma},
                           {nullptr, &invert, nullptr}, {&gamma, &shift, &shift}};
    int pathsRun = 0;
    for (colour::TablePath path : {colour::TablePath::Plain, colour::TablePath::Avx2, colour::TablePath::Vbmi}) {
        if (!colour::SetTablePath(path)) continue;  // the processor lacks it
        ++pathsRun;
        for (int threads : {1, kManyThreads}) {
            Threads use(threads);
            // Widths below, at and around the vector blocks of 32 and 64 pixels.
            for (auto [w, h] : {std::pair{1, 3}, {31, 9}, {32, 9}, {97, 5}, {256, 3}, {301, 4}})
                for (const Tables& t : sets) {
                    auto im = TableImage(w, h);
                    uint8_t* before = NewSeededBuffer(*im, 5);
                    im->currentPixels = CopyOf(before, *im);
                    colour::ApplyTables(BufferView(im->basePixels, *im),
                                        {im->currentPixels, im->width, im->height, im->Stride(), true}, t.red,
                                        t.green, t.blue);
                    const std::vector<uint8_t> expected = PlainTables(*im, before, t.red, t.green, t.blue);
                    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), im->currentPixels))
                        << "path " << static_cast<int>(path) << " size " << w << "x" << h;
                    delete[] before;
                }
        }
    }
    if (!colour::TablePathAvailable(colour::TablePath::Avx2)) GTEST_SKIP() << "no AVX2 on this processor";
    EXPECT_GE(pathsRun, 2);
}

// ---- Hue shift: the colour cache and the threads change no byte ----

TEST(HsbCache, EveryCacheAndThreadCountGivesTheUncachedBytes) {
    struct Restore {
        ~Restore() { colour::SetHsbCache(colour::HsbCache::Automatic); }
    } restore;
    const std::tuple<int, int, int, double> shifts[] = {
        {30, 10, -5, luma::kPi},   {-180, 100, 100, luma::kPi}, {75, -40, 30, 3.141592654}, {180, -255, -255, luma::kPi},
        {360, 0, 40, luma::kPi}, {0, 0, -7, 3.141592654}};
    for (const Size size : kSizes)
        for (const auto& [hue, sat, bri, pi] : shifts) {
            auto im = SeededImage(size.w, size.h, 3);
            // Runs of equal pixels, for the reuse of the pixel before.
            for (int x = 0; x < size.w / 2; ++x) SetPixel(im->basePixels, *im, x, 0, {40, 90, 200});
            const ConstImageView base = BufferView(im->basePixels, *im);
            const auto run = [&](colour::HsbCache cache, int threads, bool inPlace) {
                colour::SetHsbCache(cache);
                Threads use(threads);
                uint8_t* out = inPlace ? CopyOf(im->basePixels, *im) : NewSeededBuffer(*im, 9);
                const ImageView view{out, im->width, im->height, im->Stride(), true};
                colour::ShiftHueSatBri(inPlace ? ConstImageView(view) : base, view, hue, sat, bri, pi);
                std::vector<uint8_t> bytes(out, out + im->BufferSize());
                delete[] out;
                return bytes;
            };
            const std::vector<uint8_t> expected = run(colour::HsbCache::None, 1, false);
            for (colour::HsbCache cache : {colour::HsbCache::None, colour::HsbCache::Table, colour::HsbCache::Vector,
                                           colour::HsbCache::Automatic})
                for (int threads : {1, kManyThreads}) {
                    ASSERT_EQ(run(cache, threads, false), expected)
                        << size.w << "x" << size.h << " cache " << static_cast<int>(cache) << " threads " << threads;
                    std::vector<uint8_t> inPlace = run(cache, threads, true);
                    // In place the padding is the image's own, not the seeded target's.
                    for (int y = 0; y < im->height; ++y)
                        for (int i = 3 * im->width; i < im->Stride(); ++i)
                            inPlace[static_cast<size_t>(y) * im->Stride() + i] =
                                expected[static_cast<size_t>(y) * im->Stride() + i];
                    ASSERT_EQ(inPlace, expected) << "in place";
                }
        }
}

// The per-call choice: random bytes and posters of 256 colours or more take the vector
// path; posters of 128 colours or fewer, the table; brightness alone, another pi or no
// vector path go by size.
TEST(HsbCache, AutomaticWeighsTheColoursOfASample) {
    using colour::HsbCache;
    const bool vector = colour::detail::HasHsbAvx512();
    struct Case {
        const char* what;
        int w, h;
        int keep, keepRed;  // the bits of random bytes kept: 0xC0 four levels, 0xE0 eight
        int hue, sat;
        double pi;
        HsbCache withVector, without;
    };
    const Case cases[] = {
        {"random bytes", 1024, 1024, 0xFF, 0xFF, 30, 10, luma::kPi, HsbCache::Vector, HsbCache::Table},
        {"512 colours", 1024, 1024, 0xE0, 0xE0, 30, 10, luma::kPi, HsbCache::Vector, HsbCache::Table},
        {"256 colours", 1024, 1024, 0xC0, 0xF0, 30, 10, luma::kPi, HsbCache::Vector, HsbCache::Table},
        {"128 colours", 1024, 1024, 0xC0, 0xE0, 30, 10, luma::kPi, HsbCache::Table, HsbCache::Table},
        {"64 colours", 1024, 1024, 0xC0, 0xC0, 30, 10, luma::kPi, HsbCache::Table, HsbCache::Table},
        {"64 colours, fewer pixels than the sample", 64, 63, 0xC0, 0xC0, 30, 10, luma::kPi, HsbCache::Vector,
         HsbCache::None},
        {"brightness alone", 1024, 1024, 0xFF, 0xFF, 360, 0, luma::kPi, HsbCache::Table, HsbCache::Table},
        {"brightness alone, a few pixels", 97, 61, 0xC0, 0xC0, 0, 0, luma::kPi, HsbCache::None, HsbCache::None},
        {"another pi", 1024, 1024, 0xC0, 0xC0, 30, 10, 3.141592654, HsbCache::Table, HsbCache::Table},
        {"another pi, a few pixels", 97, 61, 0xFF, 0xFF, 30, 10, 3.141592654, HsbCache::None, HsbCache::None},
    };
    for (const Case& c : cases) {
        auto im = SeededImage(c.w, c.h, 4);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint8_t* px = im->basePixels + static_cast<size_t>(y) * im->Stride() + 3 * x;
                px[0] &= static_cast<uint8_t>(c.keep);
                px[1] &= static_cast<uint8_t>(c.keep);
                px[2] &= static_cast<uint8_t>(c.keepRed);
            }
        EXPECT_EQ(colour::ChosenHsbCache(BufferView(im->basePixels, *im), c.hue, c.sat, c.pi),
                  vector ? c.withVector : c.without)
            << c.what;
    }
}

TEST(HsbCache, TheMemberStepsOncePerRowOnManyThreads) {
    Threads use(kManyThreads);
    auto im = SeededImage(97, 61, 8);
    struct CountingHost : ProgressHost {
        int position = 0;
        int GetProgressPos() override { return position; }
        void SetProgressPos(int p) override { position = p; }
    } host;
    setProgressHost(&host);
    im->ChangeHSB(20, 5, 5);
    im->ChangeGamma(1.5, 0.7, 1.0);
    setProgressHost(nullptr);
    EXPECT_EQ(host.position, 2 * 61);
}

}  // namespace
