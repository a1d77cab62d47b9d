// The photo mosaic's run on frames in memory: refusals that change nothing, the
// placement by screen position, list order with frames that are disabled or do not
// load, corrections at strength 0, repeatable runs, stops, and the work image's
// buffers after the size change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "effect_pictures.h"
#include "effects/Parallel.h"
#include "mosaic_frames.h"
#include "resources/Strings.h"
#include "support/TempDir.h"
#include "tools/MosaicRun.h"

using namespace mosaic_test;
using effects_test::Seeded;
using tools::MosaicRunOutcome;
using tools::MosaicRunSettings;

namespace {

// Six frames of various sizes and colours, the second one disabled.
std::vector<std::optional<Pic>> SixFrames() {
    // The last frame is a single pixel and frame 4 is taller than it is wide, so tiles must be
    // made from very small and very narrow sources.
    return {Seeded(40, 30, 11, true, 0, 80), Seeded(9, 7, 12, true, 100, 50), Seeded(33, 21, 13, true, 170, 80),
            Solid(16, 12, 250, 30, 30),      Solid(5, 50, 20, 200, 60),       Seeded(1, 1, 16)};
}
// Matches SixFrames with frame 1 switched off, so any run using both must never put frame 1 in a
// cell.
const std::vector<int32_t> kSixEnabled{1, 0, 1, 1, 1, 1};

// A 40 x 24 mosaic of 8 x 6 cells gives 5 columns by 4 rows, the 20 cells the later tests count.
// Choices 0 to 2 run and 3 is refused; the dialog's list-repeat choice maps to 2. Tile correction
// is on at 40 unless a test changes it.
MosaicRunSettings Settings(int choice) {
    MosaicRunSettings s;
    s.cellWidth = 8;
    s.cellHeight = 6;
    s.mosaicWidth = 40;
    s.mosaicHeight = 24;
    s.tileChoice = choice;
    s.candidateCount = 3;
    s.correctTiles = true;
    s.tileStrength = 40;
    return s;
}

// The work picture is 23 x 17, so a width still at 23 after a run shows the run left it alone,
// while a finished run makes it 40 wide.
std::unique_ptr<ZOvUrize> Work() {
    auto work = std::make_unique<ZOvUrize>();
    PutPicture(*work, Seeded(23, 17, 5));
    return work;
}

// The colour of the cell at screen row r (from the top), column c, by its centre pixel.
effects_test::Rgb CellCentre(const ZOvUrize& im, const MosaicRunSettings& s, int r, int c) {
    // Pixel rows are counted from the bottom, so screen row r is flipped before scaling; with 4
    // rows of height 6, screen row 0 and column 2 read the pixel at x = 2*8+4 = 20, y = 3*6+3 =
    // 21.
    const int rows = s.mosaicHeight / s.cellHeight;
    return effects_test::PixelAt(im.currentPixels, im, c * s.cellWidth + s.cellWidth / 2,
                                 (rows - 1 - r) * s.cellHeight + s.cellHeight / 2);
}

// Each case must come back Refused with a message and no cells, leaving the work picture's size,
// pixels and base as they were.
TEST(MosaicRun, RefusesWithAMessageAndChangesNothing) {
    struct Case {
        const char* what;
        std::vector<std::optional<Pic>> frames;
        std::vector<int32_t> enabled;
        MosaicRunSettings settings;
    };
    // 41 is not a multiple of the 8-pixel cell width, so the mosaic would end in part of a cell.
    MosaicRunSettings ragged = Settings(0);
    ragged.mosaicWidth = 41;
    MosaicRunSettings noCells = Settings(0);
    noCells.cellWidth = 0;
    // Only choices 0 to 2 are accepted, so 3 must be refused.
    MosaicRunSettings hidden = Settings(0);
    hidden.tileChoice = 3;
    // In the third case the only frame that loads is the disabled one, and both enabled frames
    // fail to load.
    const Case cases[] = {
        {"empty list", {}, {}, Settings(0)},
        {"no enabled frame", SixFrames(), {0, 0, 0, 0, 0, 0}, Settings(2)},
        {"no enabled frame loads", {std::nullopt, Solid(4, 4, 1, 2, 3), std::nullopt}, {1, 0, 1}, Settings(0)},
        {"mosaic not whole cells", SixFrames(), kSixEnabled, ragged},
        {"cell of no width", SixFrames(), kSixEnabled, noCells},
        {"unknown choice", SixFrames(), kSixEnabled, hidden},
    };
    for (const Case& c : cases) {
        auto work = Work();
        // The base is filled first so IsBaseEmpty staying false shows a refusal does not clear it;
        // a finished run does clear it.
        work->CopyToBase();
        const Pic before = CurrentOf(*work);
        const auto result = tools::RunPhotoMosaic(*work, c.enabled, LoaderOf(c.frames), c.settings);
        EXPECT_EQ(result.outcome, MosaicRunOutcome::Refused) << c.what;
        EXPECT_FALSE(result.message.empty()) << c.what;
        EXPECT_TRUE(result.cellTiles.empty()) << c.what;
        EXPECT_EQ(work->width, 23) << c.what;
        // FirstDifference gives an empty string when the two pictures match pixel for pixel.
        EXPECT_EQ(effects_test::FirstDifference(before, CurrentOf(*work)), "") << c.what;
        EXPECT_FALSE(work->IsBaseEmpty()) << c.what;
    }
}

TEST(MosaicRun, ListOrderFillsTheTopRowFirstAndSkipsFramesThatAreDisabledOrDoNotLoad) {
    // Frames 0 red, 1 green (disabled), 2 does not load, 3 blue; cells 5 x 2.
    std::vector<std::optional<Pic>> frames{Solid(12, 10, 250, 0, 0), Solid(12, 10, 0, 250, 0), std::nullopt,
                                           Solid(3, 3, 0, 0, 250)};
    // Choice 2 takes the usable frames in list order. With correction off the tile colours reach
    // the mosaic unchanged, and 40 x 12 gives 5 columns by 2 rows, 10 cells.
    MosaicRunSettings s = Settings(2);
    s.correctTiles = false;
    s.mosaicWidth = 40;
    s.mosaicHeight = 12;
    auto work = Work();
    std::vector<int> placedFrames;
    std::vector<std::pair<int, int>> placedCells;
    tools::MosaicRunHooks hooks;
    // The hook records each placement in call order as row, column and frame index.
    hooks.cellPlaced = [&](int r, int c, int t) {
        placedCells.push_back({r, c});
        placedFrames.push_back(t);
    };
    // Frame 1 is disabled and frame 2 is enabled but does not load, so only frames 0 and 3 can
    // fill cells.
    const auto result = tools::RunPhotoMosaic(*work, std::vector<int32_t>{1, 0, 1, 1}, LoaderOf(frames), s, hooks);
    ASSERT_EQ(result.outcome, MosaicRunOutcome::Done) << result.message;
    // The two usable frames alternate over all 10 cells. The second row starts at cell 5, which
    // gets frame 3, so the cycle carries on across rows and does not restart.
    EXPECT_EQ(result.cellTiles, (std::vector<int>{0, 3, 0, 3, 0, 3, 0, 3, 0, 3}));
    EXPECT_EQ(placedFrames, result.cellTiles);
    EXPECT_EQ(placedCells.front(), (std::pair{0, 0}));
    EXPECT_EQ(placedCells.back(), (std::pair{1, 4}));
    // The returned flags clear frame 2 because it failed to load, while enabledAtStart still
    // counts the 3 frames that were on when the run began.
    EXPECT_EQ(result.enabled, (std::vector<int32_t>{1, 0, 0, 1}));
    EXPECT_EQ(result.enabledAtStart, 3);
    // Each usable frame fills 5 of the 10 cells.
    EXPECT_EQ(result.useCounts, (std::vector<int32_t>{5, 0, 0, 5}));
    ASSERT_EQ(result.notes.size(), 1u);
    // The single note names the index of the frame that did not load.
    EXPECT_NE(result.notes[0].find('2'), std::string::npos);
    // CellTiles by screen position: the top-left cell is red, the one right of it blue,
    // the first of the second row (the sixth cell placed) blue.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) {
            const effects_test::Rgb got = CellCentre(*work, s, r, c);
            // cellTiles is row-major from the top-left cell, so screen cell (r, c) is entry r*5+c.
            const bool red = result.cellTiles[size_t(r * 5 + c)] == 0;
            EXPECT_NEAR(got.r, red ? 250 : 0, 2) << r << "," << c;
            EXPECT_NEAR(got.b, red ? 0 : 250, 2) << r << "," << c;
        }
}

TEST(MosaicRun, TwoRunsGiveTheSameMosaicAndFollowTheNewSize) {
    // Choice 0 to 2 each run twice on fresh work pictures; the two runs must agree.
    for (int choice : {0, 1, 2}) {
        auto first = Work();
        auto second = Work();
        // Base, over and mask of the old size go with the old picture.
        first->CopyToBase();
        // The extra buffers are filled on the first picture only, and after the run all three must
        // be empty because they belong to the old 23 x 17 size.
        first->CopyToOver();
        first->CopyToMask();
        const auto a = tools::RunPhotoMosaic(*first, kSixEnabled, LoaderOf(SixFrames()), Settings(choice));
        const auto b = tools::RunPhotoMosaic(*second, kSixEnabled, LoaderOf(SixFrames()), Settings(choice));
        ASSERT_EQ(a.outcome, MosaicRunOutcome::Done) << a.message;
        EXPECT_EQ(a.cellTiles, b.cellTiles) << choice;
        // The work picture takes the mosaic's size from the settings.
        EXPECT_EQ(first->width, 40);
        EXPECT_EQ(first->height, 24);
        EXPECT_TRUE(first->IsBaseEmpty() && first->IsOverEmpty() && first->IsMaskEmpty());
        EXPECT_EQ(effects_test::FirstDifference(CurrentOf(*first), CurrentOf(*second)), "") << choice;
        // The disabled frame never fills a cell.
        for (int t : a.cellTiles) EXPECT_NE(t, 1) << choice;
        // 5 columns by 4 rows give 20 cells.
        EXPECT_EQ(a.cellTiles.size(), 20u);
    }
}

TEST(MosaicRun, StrengthZeroCorrectsNothing) {
    struct Case {
        const char* what;
        bool background, tiles;
    };
    // Background and tile correction are each checked alone at strength 0.
    for (const Case& c : {Case{"background", true, false}, Case{"tiles", false, true}}) {
        MosaicRunSettings zero = Settings(0);
        zero.correctBackground = c.background;
        zero.backgroundStrength = 0;
        zero.correctTiles = c.tiles;
        zero.tileStrength = 0;
        // The reference run has both corrections switched off.
        MosaicRunSettings off = zero;
        off.correctBackground = off.correctTiles = false;
        auto a = Work();
        auto b = Work();
        const auto ra = tools::RunPhotoMosaic(*a, kSixEnabled, LoaderOf(SixFrames()), zero);
        const auto rb = tools::RunPhotoMosaic(*b, kSixEnabled, LoaderOf(SixFrames()), off);
        ASSERT_EQ(ra.outcome, MosaicRunOutcome::Done) << c.what;
        // At strength 0 the cell measurements and the final pixels must equal those of the run
        // with no correction.
        EXPECT_EQ(ra.cellMeans.red, rb.cellMeans.red) << c.what;
        EXPECT_EQ(effects_test::FirstDifference(CurrentOf(*a), CurrentOf(*b)), "") << c.what;
    }
}

TEST(MosaicRun, AStopLeavesTheWorkImageAsItWas) {
    // Asked once per frame (6), then once per band while measuring (4) and placing (4).
    for (int stopAt : {1, 3, 6, 7, 10, 11, 14}) {
        auto work = Work();
        const Pic before = CurrentOf(*work);
        int asked = 0;
        tools::MosaicRunHooks hooks;
        // Returns true only on the stopAt-th ask, so the run must notice a stop at that exact
        // point.
        hooks.stopRequested = [&] { return ++asked == stopAt; };
        const auto result = tools::RunPhotoMosaic(*work, kSixEnabled, LoaderOf(SixFrames()), Settings(0), hooks);
        EXPECT_EQ(result.outcome, MosaicRunOutcome::Stopped) << stopAt;
        // A stop always ends with this fixed message, whichever phase it came in.
        EXPECT_EQ(result.message, "処理を中止しました。");
        EXPECT_EQ(work->width, 23);
        EXPECT_EQ(effects_test::FirstDifference(before, CurrentOf(*work)), "") << stopAt;
    }
    // A load that fails because of the stop disables nothing.
    auto work = Work();
    bool stopping = false;
    tools::MosaicRunHooks hooks;
    hooks.stopRequested = [&] { return stopping; };
    const auto result = tools::RunPhotoMosaic(
        *work, kSixEnabled,
        [&](size_t i, ZOvUrize& into, std::string*) {
            // Frame 2 fails to load and a stop is asked at the same moment; the failure is then
            // blamed on the stop.
            if (i == 2) {
                stopping = true;
                return false;
            }
            PutPicture(into, Solid(4, 4, 9, 9, 9));
            return true;
        },
        Settings(0), hooks);
    EXPECT_EQ(result.outcome, MosaicRunOutcome::Stopped);
    // The frame whose load failed because of the stop stays enabled, so the returned flags equal
    // those passed in.
    EXPECT_EQ(result.enabled, kSixEnabled);
}

// Tiles that would not fit in the memory allowed them stay as files in the folder.
tools::MosaicTileStorage InFiles(const TempDir& dir) { return {dir.path(""), 1}; }

// Tests use this after Done, Stopped and the thread runs to show that every tile file was removed.
bool FolderIsEmpty(const TempDir& dir) { return std::filesystem::is_empty(dir.path("")); }

TEST(MosaicRun, TilesKeptAsFilesGiveTheSameMosaicAndAreRemoved) {
    for (int choice : {0, 1, 2}) {
        TempDir dir;
        auto inMemory = Work();
        auto inFiles = Work();
        // The run with tiles in memory is the reference the file-backed run must match.
        const auto a = tools::RunPhotoMosaic(*inMemory, kSixEnabled, LoaderOf(SixFrames()), Settings(choice));
        int placed = 0;
        tools::MosaicRunHooks hooks;
        hooks.cellPlaced = [&](int, int, int) {
            // The tiles are files while the cells are filled: one per frame.
            if (placed++ == 0) {
                // At the first placement the file of list index 5, the last frame, already exists,
                // so every tile file is written before any cell is filled.
                EXPECT_TRUE(std::filesystem::exists(dir.path("mmp_5.tmp")));
            }
        };
        const auto b =
            tools::RunPhotoMosaic(*inFiles, kSixEnabled, LoaderOf(SixFrames()), Settings(choice), hooks, InFiles(dir));
        ASSERT_EQ(b.outcome, MosaicRunOutcome::Done) << b.message;
        EXPECT_EQ(a.cellTiles, b.cellTiles) << choice;
        EXPECT_EQ(effects_test::FirstDifference(CurrentOf(*inMemory), CurrentOf(*inFiles)), "") << choice;
        // Nothing of the run is left in the folder after it finishes.
        EXPECT_TRUE(FolderIsEmpty(dir)) << choice;
        // In a folder of the run's own when none is given.
        auto ownFolder = Work();
        // An empty folder path makes the run use a folder of its own, and the mosaic must still
        // match the run in memory.
        const auto c = tools::RunPhotoMosaic(*ownFolder, kSixEnabled, LoaderOf(SixFrames()), Settings(choice), {},
                                             tools::MosaicTileStorage{"", 1});
        ASSERT_EQ(c.outcome, MosaicRunOutcome::Done) << c.message;
        EXPECT_EQ(effects_test::FirstDifference(CurrentOf(*inMemory), CurrentOf(*ownFolder)), "") << choice;
    }
    // A stop removes them too.
    TempDir dir;
    auto work = Work();
    int asked = 0;
    tools::MosaicRunHooks hooks;
    // The ninth ask falls while measuring, after all frames have been prepared, so the tile files
    // exist when the stop comes.
    hooks.stopRequested = [&] { return ++asked == 9; };
    EXPECT_EQ(tools::RunPhotoMosaic(*work, kSixEnabled, LoaderOf(SixFrames()), Settings(0), hooks, InFiles(dir)).outcome,
              MosaicRunOutcome::Stopped);
    EXPECT_TRUE(FolderIsEmpty(dir));
}

TEST(MosaicRun, ATileFileThatCannotBeWrittenEndsTheRunWithTheFileNamed) {
    TempDir dir;
    auto work = Work();
    const Pic before = CurrentOf(*work);
    // The folder does not exist, so writing the first tile file fails.
    const tools::MosaicTileStorage missing{dir.path("no such folder"), 1};
    const auto result = tools::RunPhotoMosaic(*work, kSixEnabled, LoaderOf(SixFrames()), Settings(0), {}, missing);
    EXPECT_EQ(result.outcome, MosaicRunOutcome::Failed);
    // The message names the file that could not be written, here the tile of frame 0, and the work
    // picture is left unchanged.
    EXPECT_NE(result.message.find("mmp_0.tmp"), std::string::npos) << result.message;
    EXPECT_EQ(effects_test::FirstDifference(before, CurrentOf(*work)), "");
}

TEST(MosaicRun, ATileFileThatNoLongerReadsDisablesItsFrameAndTheCellChoosesAgain) {
    TempDir dir;
    std::vector<std::optional<Pic>> frames{Solid(12, 10, 250, 0, 0), Solid(12, 10, 0, 250, 0),
                                           Solid(12, 10, 0, 0, 250)};
    // Red, green and blue frames in list order over 24 x 12 give 3 columns by 2 rows, 6 cells.
    MosaicRunSettings s = Settings(2);
    s.mosaicWidth = 24;
    s.mosaicHeight = 12;
    auto work = Work();
    tools::MosaicRunHooks hooks;
    hooks.cellPlaced = [&](int r, int c, int) {
        // After the first cell is filled the green tile's file is deleted, so the next cell, due
        // to get frame 1, cannot read it.
        if (r == 0 && c == 0) std::filesystem::remove(dir.path("mmp_1.tmp"));
    };
    const auto result =
        tools::RunPhotoMosaic(*work, std::vector<int32_t>{1, 1, 1}, LoaderOf(frames), s, hooks, InFiles(dir));
    ASSERT_EQ(result.outcome, MosaicRunOutcome::Done) << result.message;
    // Frame 1 is disabled and that cell chooses again, taking frame 2. From then on only frames 0
    // and 2 alternate.
    EXPECT_EQ(result.cellTiles, (std::vector<int>{0, 2, 0, 2, 0, 2}));
    EXPECT_EQ(result.enabled, (std::vector<int32_t>{1, 0, 1}));
    ASSERT_EQ(result.notes.size(), 1u);
    // The note names the tile file that could not be read.
    EXPECT_NE(result.notes[0].find("mmp_1.tmp"), std::string::npos);
    // When no tile reads any more the run fails and the work image stays.
    auto again = Work();
    const Pic before = CurrentOf(*again);
    // After the first placement every tile file is gone, so no later cell can be filled and the
    // run must fail.
    hooks.cellPlaced = [&](int, int, int) {
        for (const char* name : {"mmp_0.tmp", "mmp_1.tmp", "mmp_2.tmp"}) std::filesystem::remove(dir.path(name));
    };
    const auto failed =
        tools::RunPhotoMosaic(*again, std::vector<int32_t>{1, 1, 1}, LoaderOf(frames), s, hooks, InFiles(dir));
    EXPECT_EQ(failed.outcome, MosaicRunOutcome::Failed);
    EXPECT_FALSE(failed.message.empty());
    EXPECT_EQ(effects_test::FirstDifference(before, CurrentOf(*again)), "");
}

// Seventy frames of every kind: reduced by box averaging, as wide as a cell (blended),
// a single pixel, and some that do not load; enough for several of the runner's
// batches at any thread count.
std::vector<std::optional<Pic>> ManyFrames() {
    // Indices 7, 30 and 53 (i % 23 == 7) do not load. Multiples of 5 are 8 pixels wide, as wide as
    // a cell, and index 41 is a single pixel. The load check comes first, so 30 is missing, not
    // narrow.
    std::vector<std::optional<Pic>> frames;
    for (int i = 0; i < 70; ++i) {
        if (i % 23 == 7)
            frames.push_back(std::nullopt);
        else if (i % 5 == 0)
            frames.push_back(Seeded(8, 30 + i, uint32_t(100 + i)));
        else if (i == 41)
            frames.push_back(Seeded(1, 1, 41));
        else
            frames.push_back(Seeded(20 + i % 13, 14 + i % 7, uint32_t(100 + i), true, i % 60, 190));
    }
    return frames;
}

// Sets the number of worker threads for one scope and sets it back to 0 on leaving, so later tests
// do not inherit the count.
struct ThreadCount {
    explicit ThreadCount(int n) { effect::SetParallelThreads(n); }
    ~ThreadCount() { effect::SetParallelThreads(0); }
};

// What a run gives that must not depend on the threads that prepared its frames.
struct Outcome {
    tools::MosaicRunResult result;
    // A picture cannot be empty, so it starts at 1 x 1 and RunOn replaces it with the finished
    // mosaic.
    Pic mosaic{1, 1};
    std::vector<size_t> started;  // frameStarted, in call order
    // Starts true and is ANDed on every frameStarted call, so a single call from another thread
    // makes it false.
    bool startedOnCaller = true;
};

// Runs the 70 frames with frame 12 switched off by the caller. It records the order of
// frameStarted calls and whether each came on the calling thread.
Outcome RunOn(const tools::MosaicFrameLoader& load, const tools::MosaicTileStorage& storage = {}) {
    Outcome o;
    auto work = Work();
    const std::thread::id caller = std::this_thread::get_id();
    tools::MosaicRunHooks hooks;
    hooks.frameStarted = [&](size_t i) {
        o.started.push_back(i);
        o.startedOnCaller = o.startedOnCaller && std::this_thread::get_id() == caller;
    };
    std::vector<int32_t> enabled(70, 1);
    // Frame 12 still reports frameStarted, as the reference run's every-index check shows.
    enabled[12] = 0;
    o.result = tools::RunPhotoMosaic(*work, enabled, load, Settings(0), hooks, storage);
    o.mosaic = CurrentOf(*work);
    return o;
}

// Compares the mosaic, several tile and cell means, the choices, flags and notes, and the start
// order. Starts must also be reported on the caller's thread.
void ExpectSameOutcome(const Outcome& want, const Outcome& got, const std::string& what) {
    ASSERT_EQ(got.result.outcome, MosaicRunOutcome::Done) << what << ": " << got.result.message;
    EXPECT_EQ(effects_test::FirstDifference(want.mosaic, got.mosaic), "") << what;
    EXPECT_EQ(got.result.tileMeans.red, want.result.tileMeans.red) << what;
    EXPECT_EQ(got.result.tileMeans.blue, want.result.tileMeans.blue) << what;
    EXPECT_EQ(got.result.cellMeans.green, want.result.cellMeans.green) << what;
    EXPECT_EQ(got.result.cellTiles, want.result.cellTiles) << what;
    EXPECT_EQ(got.result.enabled, want.result.enabled) << what;
    EXPECT_EQ(got.result.notes, want.result.notes) << what;
    EXPECT_EQ(got.started, want.started) << what;
    EXPECT_TRUE(got.startedOnCaller) << what;
}

TEST(MosaicRun, FramesPreparedOnAnyNumberOfThreadsGiveTheSameBytes) {
    Outcome one;
    {
        ThreadCount threads(1);
        // The one-thread run is the reference that every other thread count must match byte for
        // byte.
        one = RunOn(LoaderOf(ManyFrames()));
    }
    ASSERT_EQ(one.result.outcome, MosaicRunOutcome::Done) << one.result.message;
    std::vector<size_t> everyFrame(70);
    for (size_t i = 0; i < everyFrame.size(); ++i) everyFrame[i] = i;
    // frameStarted comes once per frame in list order, 0 to 69. This includes the disabled frame
    // and the frames that do not load.
    EXPECT_EQ(one.started, everyFrame);
    // Frames 7, 30 and 53 do not load: disabled, named in list order.
    EXPECT_EQ(one.result.notes.size(), 3u);
    EXPECT_EQ(one.result.enabled[30], 0);
    // A frame that did not load leaves its tile mean at 0.
    EXPECT_EQ(one.result.tileMeans.red[30], 0.0);
    for (int n : {3, 8}) {
        ThreadCount threads(n);
        // The counter of rows run in parallel must rise, so the 3- and 8-thread runs really spread
        // work over threads.
        const int64_t parallelBefore = effect::detail::RowsRunInParallel();
        ExpectSameOutcome(one, RunOn(LoaderOf(ManyFrames())), std::to_string(n) + " threads");
        EXPECT_GT(effect::detail::RowsRunInParallel(), parallelBefore) << n;
        TempDir dir;
        // Keeping tiles as files on many threads must give the same result and leave the folder
        // empty.
        ExpectSameOutcome(one, RunOn(LoaderOf(ManyFrames()), InFiles(dir)), std::to_string(n) + " threads, files");
        EXPECT_TRUE(FolderIsEmpty(dir));
    }
}

TEST(MosaicRun, ALoaderOfTheCallingThreadIsCalledThereFrameAfterFrame) {
    Outcome one;
    {
        ThreadCount threads(1);
        one = RunOn(LoaderOf(ManyFrames()));
    }
    ThreadCount threads(8);
    const tools::MosaicFrameLoader frames = LoaderOf(ManyFrames());
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<size_t> loaded;
    bool onCaller = true;
    // A plain lambda makes a loader that is not marked for any thread, so the run must call it on
    // the calling thread, one frame at a time.
    const Outcome got = RunOn([&](size_t i, ZOvUrize& into, std::string* refusal) {
        loaded.push_back(i);
        onCaller = onCaller && std::this_thread::get_id() == caller;
        return frames(i, into, refusal);
    });
    ExpectSameOutcome(one, got, "calling thread");
    // The loader is called in the same order as the frame starts reported by the single-thread
    // run.
    EXPECT_EQ(loaded, one.started);
    EXPECT_TRUE(onCaller);
}

// Whatever keeps a frame from loading disables that frame alone, running out of memory
// included, on any number of threads and on the calling thread: the run goes on with
// the others and names it.
TEST(MosaicRun, AFrameThatFailsToLoadInAnyWayIsDisabledAndTheRunGoesOn) {
    // Four loadable solid frames; in each case frame 1 is made to throw instead.
    const tools::MosaicFrameLoader frames = LoaderOf({Solid(12, 10, 250, 0, 0), Solid(12, 10, 0, 250, 0),
                                                      Solid(12, 10, 0, 0, 250), Solid(12, 10, 90, 90, 90)});
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string named;
    };
    // Running out of memory is named with the fixed out-of-memory text, and any other exception is
    // named with its own message. Both are prefixed by the frame index.
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, std::string("1: ") + kMsgOutOfMemory},
        {"a loader's error", [] { throw std::runtime_error("broken"); }, "1: broken"},
    };
    for (const Case& c : cases)
        for (const bool anyThread : {true, false})
            for (const int threads : {1, 3}) {
                SCOPED_TRACE(std::string(c.what) + (anyThread ? ", any thread, " : ", calling thread, ") +
                             std::to_string(threads));
                ThreadCount count(threads);
                // The second argument says whether the loader may run on any thread. Both ways are
                // tried with 1 and 3 threads.
                const tools::MosaicFrameLoader load(
                    [&](size_t i, ZOvUrize& into, std::string* refusal) {
                        if (i == 1) c.fail();
                        return frames(i, into, refusal);
                    },
                    anyThread);
                MosaicRunSettings s = Settings(2);
                auto work = Work();
                const auto result = tools::RunPhotoMosaic(*work, std::vector<int32_t>{1, 1, 1, 1}, load, s);
                ASSERT_EQ(result.outcome, MosaicRunOutcome::Done) << result.message;
                EXPECT_EQ(result.enabled, (std::vector<int32_t>{1, 0, 1, 1}));
                // Exactly one note, with the fixed load-failure text followed by the frame index
                // and reason.
                EXPECT_EQ(result.notes, std::vector<std::string>{"フレームを読み込めません: " + c.named});
                // The failed frame fills no cell, and the finished run still gives the work
                // picture the mosaic's width.
                EXPECT_EQ(std::count(result.cellTiles.begin(), result.cellTiles.end(), 1), 0);
                EXPECT_EQ(work->width, s.mosaicWidth);
            }
}

// Frame files too large to be any picture, a sparse 40 GB file of zeros and a JPEG
// followed by 40 GB, cost nothing: each is named with why, and the mosaic is made of
// the frame that loads.
TEST(MosaicRun, FrameFilesTooLargeForAnyPictureAreNamedAndPassedOver) {
    TempDir dir;
    ZOvUrize frame;
    PutPicture(frame, Solid(12, 10, 20, 200, 60));
    // Both files start as the same valid JPEG.
    ASSERT_TRUE(frame.SaveJpeg(dir.path("a-good.jpg")));
    ASSERT_TRUE(frame.SaveJpeg(dir.path("b-big.jpg")));
    // Extends the second JPEG to 40 << 30 bytes, 42,949,672,960. Truncate extends without writing,
    // so the file stays sparse.
    ASSERT_EQ(truncate(dir.path("b-big.jpg").c_str(), off_t(40) << 30), 0);
    // An empty file extended the same way holds nothing but zeros.
    WriteAllBytes(dir.path("c-zeros.jpg"), {});
    ASSERT_EQ(truncate(dir.path("c-zeros.jpg").c_str(), off_t(40) << 30), 0);
    // The test takes paths[1] to be the padded JPEG and paths[2] the file of zeros.
    const std::vector<std::string> paths = tools::FrameFilesIn(dir.path(""));
    ASSERT_EQ(paths.size(), 3u);
    auto work = Work();
    const auto result =
        tools::RunPhotoMosaic(*work, std::vector<int32_t>{1, 1, 1}, tools::LoadFramesFrom(paths), Settings(0));
    ASSERT_EQ(result.outcome, MosaicRunOutcome::Done) << result.message;
    EXPECT_EQ(result.enabled, (std::vector<int32_t>{1, 0, 0}));
    ASSERT_EQ(result.notes.size(), 2u);
    const std::string tooLarge = "フレームを読み込めません: " + paths[1] + ": " + kMsgFileTooLargeBytes;
    // rfind at 0 checks that the note starts with the text and the byte count, with thousands
    // separators.
    EXPECT_EQ(result.notes[0].rfind(tooLarge + "42,949,672,960", 0), 0u) << result.notes[0];
    // The all-zero file is named as not a picture rather than as too large.
    EXPECT_EQ(result.notes[1], "フレームを読み込めません: " + paths[2] + ": " + kMsgFileNotAPicture);
    // Only frame 0 loads, so every cell uses it.
    EXPECT_TRUE(std::all_of(result.cellTiles.begin(), result.cellTiles.end(), [](int t) { return t == 0; }));
}

}  // namespace

// Every field of the dialog's settings reaches its own field of the run, and the
// dialog's "no choice" reaches the run to be refused.
TEST(MosaicRun, TakesTheDialogsSettingsFieldForField) {
    // Every field gets a distinct value, so a field copied into the wrong place would show.
    MosaicSettings m{.MosaicWidth = 40,
                     .MosaicHeight = 24,
                     .CellWidth = 8,
                     .CellHeight = 6,
                     .CorrectTiles = 0,
                     .CorrectBackground = 1,
                     .TileChoice = kTileChoiceListRepeat,
                     .TileCorrectStrength = 55,
                     .BackgroundCorrectStrength = 44,
                     .CandidateCount = 3,
                     .RedWeight = 11,
                     .GreenWeight = 22,
                     .BlueWeight = 33};
    const MosaicRunSettings s = tools::RunSettingsOf(m);
    const std::vector<int> got{s.cellWidth,      s.cellHeight, s.mosaicWidth, s.mosaicHeight,
                               s.tileChoice,     s.candidateCount, s.redWeight, s.greenWeight,
                               s.blueWeight,     s.backgroundStrength, s.tileStrength};
    // The dialog's list-repeat choice becomes 2, and the two strengths come across as 44 and 55 in
    // their own fields.
    EXPECT_EQ(got, (std::vector<int>{8, 6, 40, 24, 2, 3, 11, 22, 33, 44, 55}));
    EXPECT_TRUE(s.correctBackground);
    EXPECT_FALSE(s.correctTiles);
    // The flags are reversed to show each bool follows its own 0 or 1 field.
    m.CorrectBackground = 0;
    m.CorrectTiles = 1;
    EXPECT_FALSE(tools::RunSettingsOf(m).correctBackground);
    EXPECT_TRUE(tools::RunSettingsOf(m).correctTiles);

    // -1 is the dialog's "no choice"; it is passed through and the run refuses it without touching
    // the work picture.
    m.TileChoice = -1;
    auto work = Work();
    const Pic before = CurrentOf(*work);
    const auto result = tools::RunPhotoMosaic(*work, kSixEnabled, LoaderOf(SixFrames()), tools::RunSettingsOf(m));
    EXPECT_EQ(result.outcome, MosaicRunOutcome::Refused);
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(effects_test::FirstDifference(before, CurrentOf(*work)), "");
}

// The picture shown while the cells go in is the enlarged background, measured and not
// yet filled, and at the end it is the mosaic the work image receives.
TEST(MosaicRun, ShowsThePictureTheCellsGoInto) {
    auto work = Work();
    const MosaicRunSettings s = Settings(0);
    std::vector<int> placedBeforeStart;
    int placed = 0;
    const ZOvUrize* shown = nullptr;
    tools::MosaicRunHooks hooks;
    // The hook gets the picture the cells are placed into, already at the mosaic's size.
    hooks.placementStarted = [&](ZOvUrize& mosaic) {
        shown = &mosaic;
        // Records how many cells were placed when the hook ran. Expecting exactly {0} means it is
        // called once, before any cell.
        placedBeforeStart.push_back(placed);
        EXPECT_EQ(mosaic.width, s.mosaicWidth);
        EXPECT_EQ(mosaic.height, s.mosaicHeight);
    };
    hooks.cellPlaced = [&](int, int, int) {
        ++placed;
        // Every placement comes after the picture was shown.
        EXPECT_NE(shown, nullptr);
    };
    const auto result = tools::RunPhotoMosaic(*work, kSixEnabled, LoaderOf(SixFrames()), s, hooks);
    ASSERT_EQ(result.outcome, MosaicRunOutcome::Done) << result.message;
    EXPECT_EQ(placedBeforeStart, std::vector<int>{0});
    // All 20 cells of the 5 x 4 grid are placed.
    EXPECT_EQ(placed, 20);
}
