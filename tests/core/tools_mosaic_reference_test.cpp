// The photo mosaic's run against a reference written plainly from the run's steps on
// six small frames in a folder (and one damaged file): every frame loaded, reduced by
// the plain loops, measured and kept as a JPEG tile file; the background levelled
// and shifted, enlarged, measured cell by cell; each cell's frame chosen and its tile
// read back from its file, tinted and copied in, top row first. The run, which keeps
// its tiles decoded in memory, must give the same bytes and the same frames. Also:
// which files of a folder are frames, and in what order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "effect_pictures.h"
#include "mosaic_frames.h"
#include "mosaic_plain.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"
#include "tools/MosaicRun.h"

using effects_test::Pic;
using effects_test::Seeded;
using mosaic_test::PutPicture;
using tools::MosaicRunSettings;

namespace {

// The C library's generator seeded with 0.
struct CRand {
    // Holds the generator's whole state: each call advances it by multiply-add modulo 2^32 and
    // returns bits 16 to 30. From 0 the first call gives (2531011 >> 16) & 0x7FFF = 38, the first
    // draw the choice tests rely on.
    uint32_t state = 0;
    int operator()() {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    }
};

// The reference's result: the finished mosaic and, in placement order (top band first), the frame
// index given to each cell.
struct Reference {
    Pic mosaic{1, 1};
    std::vector<int> cellTiles;
};

// Packs truncated channels red into the low byte, green into the next and blue into the third, so
// Packed(1, 2, 3) is 0x030201; fractions are dropped, not rounded.
uint32_t Packed(double r, double g, double b) { return uint32_t(int(r)) | uint32_t(int(g)) << 8 | uint32_t(int(b)) << 16; }

// Takes `enabled` by value because frames that fail to load are switched off here; the caller's
// flags stay as given for the run under test.
Reference ReferenceRun(const Pic& workPicture, const std::vector<std::string>& paths, std::vector<int32_t> enabled,
                       const MosaicRunSettings& s, const TempDir& scratch) {
    const int cw = s.cellWidth, ch = s.cellHeight;
    const int cols = s.mosaicWidth / cw, rows = s.mosaicHeight / ch;
    const size_t n = paths.size();
    // Counted before any frame is loaded, so the whole-list choice below sees the count from the
    // start even after a load fails.
    const int enabledCount = int(std::count(enabled.begin(), enabled.end(), 1));
    std::vector<double> tileR, tileG, tileB;
    std::vector<std::string> tileFiles;

    // Tiles.
    for (size_t i = 0; i < n; ++i) {
        // A tile file name is reserved for every frame, loaded or not, so tileFiles[i] stays
        // aligned with paths[i] and the means.
        tileFiles.push_back(scratch.path("mmp_" + std::to_string(i) + ".tmp"));
        ZOvUrize frame;
        if (!frame.LoadFile(paths[i])) {
            // A frame that does not load is disabled and given zero means, keeping every per-frame
            // vector the same length as `paths`.
            enabled[i] = 0;
            tileR.push_back(0);
            tileG.push_back(0);
            tileB.push_back(0);
            continue;
        }
        const Pic full = Pic::Of(frame.currentPixels, frame);
        // Area averaging is used only when the frame is larger than the cell on both sides; a
        // frame as wide or as high as a cell, or smaller, is resized bilinearly.
        const Pic tile = full.w > cw && full.h > ch ? mosaic_plain::PlainAreaAverage(full, cw, ch)
                                                    : mosaic_plain::PlainBilinear(full, cw, ch);
        double sums[3] = {0, 0, 0};
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                for (int c = 0; c < 3; ++c) sums[c] += tile.At(x, y, c);
        // Channel 0 of a pixel is blue and channel 2 red, so the sums are stored crosswise into
        // the blue and red means.
        tileB.push_back(sums[0] / (cw * ch));
        tileG.push_back(sums[1] / (cw * ch));
        tileR.push_back(sums[2] / (cw * ch));
        ZOvUrize saved;
        PutPicture(saved, tile);
        // The tile is stored as JPEG and read back at placement, so the cells receive the lossy
        // decoded tile rather than the exact reduced one.
        EXPECT_TRUE(saved.SaveJpeg(tileFiles.back()));
    }

    // Background correction.
    Pic work = workPicture;
    if (s.correctBackground) {
        const std::vector<double>* means[] = {&tileR, &tileG, &tileB};
        // Channels 1, 2 and 3 take the red, green and blue means in that order, each levelled from
        // 0..255 to -lo..510-hi over the enabled frames only.
        for (int c = 1; c <= 3; ++c) {
            double lo = 255, hi = 0;
            for (size_t i = 0; i < n; ++i)
                if (enabled[i]) {
                    lo = std::min(lo, (*means[c - 1])[i]);
                    hi = std::max(hi, (*means[c - 1])[i]);
                }
            work = mosaic_plain::PlainLevels(work, 0.0f, 255.0f, float(-lo), float(510 - hi), c, s.backgroundStrength);
        }
        double mean[3] = {0, 0, 0};
        int used = 0;
        for (size_t i = 0; i < n; ++i)
            if (enabled[i]) {
                mean[0] += tileR[i];
                mean[1] += tileG[i];
                mean[2] += tileB[i];
                ++used;
            }
        // After levelling, the background is shifted towards the packed average colour of the
        // enabled tiles, at the same strength.
        work = mosaic_plain::PlainShift(work, Packed(mean[0] / used, mean[1] / used, mean[2] / used),
                                        s.backgroundStrength);
    }
    // The corrected picture is enlarged only after correction, so the cell means below are taken
    // from the full-size mosaic.
    work = mosaic_plain::PlainBilinear(work, s.mosaicWidth, s.mosaicHeight);

    // Cell means, band 0 at the bottom.
    std::vector<double> cellR, cellG, cellB;
    // Cell k is band * cols + col, the index placement uses to find a cell's means.
    for (int band = 0; band < rows; ++band)
        for (int col = 0; col < cols; ++col) {
            double sums[3] = {0, 0, 0};
            for (int y = band * ch; y < (band + 1) * ch; ++y)
                for (int x = col * cw; x < (col + 1) * cw; ++x)
                    for (int c = 0; c < 3; ++c) sums[c] += work.At(x, y, c);
            cellB.push_back(sums[0] / (cw * ch));
            cellG.push_back(sums[1] / (cw * ch));
            cellR.push_back(sums[2] / (cw * ch));
        }

    // Placement.
    CRand rand;
    int running = 0;
    std::vector<int> candidates;
    Reference out;
    // Bands run from the last down to 0, so the top row of the picture is filled first and
    // cellTiles lists it first.
    for (int band = rows - 1; band >= 0; --band)
        for (int col = 0; col < cols; ++col) {
            const size_t k = size_t(band * cols + col);
            int t = -1;
            if (s.tileChoice == 0) {
                std::vector<double> costs;
                for (size_t i = 0; i < n; ++i)
                    costs.push_back(enabled[i] ? 0.01 * (s.redWeight * std::abs(cellR[k] - tileR[i]) +
                                                         s.greenWeight * std::abs(cellG[k] - tileG[i]) +
                                                         s.blueWeight * std::abs(cellB[k] - tileB[i]))
                                               : 255.0);
                // The narrowing passes: each pass counts the costs below the threshold, and the
                // next threshold is the mean of those costs together with the previous threshold.
                // With costs 10..60 and count 2 the passes give 35, then 95 / 3, which leaves 3
                // again, so selection is 35.
                double threshold = 255.0, thresholdBefore = 255.0, total = 0.0, selection = 255.0;
                int previous = 0;
                for (int pass = 1;; ++pass) {
                    // From the second pass on the old threshold seeds the total, which is why pass
                    // 2 for costs 10..60 divides 35 + 60 by 3.
                    if (pass > 1) total = threshold;
                    int below = 0;
                    for (double c : costs)
                        if (c < threshold) {
                            ++below;
                            total += c;
                        }
                    if (below <= s.candidateCount || below == previous) {
                        // Stopping in the first pass keeps every frame below 255; later, the
                        // threshold before the one that stopped is kept.
                        selection = pass == 1 ? 255.0 : thresholdBefore;
                        break;
                    }
                    thresholdBefore = threshold;
                    threshold = total / below;
                    previous = below;
                }
                const size_t first = candidates.size();
                // Candidates are appended in frame order, at most candidateCount of them, to a
                // list shared by all cells; only the entries from `first` on belong to this cell.
                for (size_t i = 0; i < n && int(candidates.size() - first) < s.candidateCount; ++i)
                    if (costs[i] < selection) candidates.push_back(int(i));
                const int m = int(candidates.size() - first);
                // The generator is drawn once per cell even when no candidate exists, so later
                // cells see the same sequence as in the run.
                const int r = rand();
                if (m > 0) {
                    // Indexed from the end: with m = 2 and r = 38, 38 % 2 = 0 picks the last
                    // appended candidate; with m = 3, 38 % 3 = 2 picks the first.
                    t = candidates[first + size_t(m - 1 - r % m)];
                } else {
                    for (size_t i = 0; i < n; ++i)
                        if (enabled[i] && (t < 0 || costs[i] < costs[size_t(t)])) t = int(i);
                }
            } else if (s.tileChoice == 2) {
                // List order starts at the running index and steps forward, wrapping, past
                // disabled frames.
                for (t = running; !enabled[size_t(t)]; t = (t + 1) % int(n)) {
                }
                // The running index moves past the chosen frame and wraps to 0 after the last
                // frame.
                running = t + 1 == int(n) ? 0 : t + 1;
            } else {
                // Frames that did not load leave fewer enabled than were counted at the
                // start: the number then counts on from the first enabled frame.
                const int enabledNow = int(std::count(enabled.begin(), enabled.end(), 1));
                // The cell's position in placement order scaled to the enabled count at the start;
                // for 7 frames over 36 cells, cell 10 gives trunc(70 / 36) = 1, then taken modulo
                // the frames enabled now.
                const int number =
                    int(double(enabledCount) / (cols * rows) * double(out.cellTiles.size())) % enabledNow;
                int seen = 0;
                for (size_t i = 0; i < n && t < 0; ++i)
                    if (enabled[i] && seen++ == number) t = int(i);
            }
            out.cellTiles.push_back(t);
            // A cell without a usable frame stops the reference with a failure, returning the
            // cells placed so far.
            if (t < 0 || !enabled[size_t(t)]) {
                ADD_FAILURE() << "no frame for cell " << k;
                return out;
            }
            ZOvUrize tileImage;
            if (!tileImage.LoadFile(tileFiles[size_t(t)])) {
                ADD_FAILURE() << "tile " << t << " does not load";
                return out;
            }
            Pic tile = Pic::Of(tileImage.currentPixels, tileImage);
            // Tile correction shifts the decoded tile towards this cell's mean colour before it is
            // copied.
            if (s.correctTiles) tile = mosaic_plain::PlainShift(tile, Packed(cellR[k], cellG[k], cellB[k]), s.tileStrength);
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x)
                    for (int c = 0; c < 3; ++c) work.At(col * cw + x, band * ch + y, c) = tile.At(x, y, c);
        }
    out.mosaic = work;
    return out;
}

// Six frames as JPEG files, named in mixed case, one damaged .jpg, and files and a
// folder that are not frames.
struct FrameFolder {
    TempDir dir;
    // Frame sizes are set against the 8 x 6 cell used by the run test, so both reduction paths and
    // one-pixel and one-column edge cases are exercised.
    FrameFolder() {
        struct Frame {
            const char* name;
            Pic picture;
        };
        const Frame frames[] = {
            {"a.jpg", Seeded(40, 30, 21, true, 0, 120)},    // reduced by area average
            {"B.JPG", Seeded(8, 40, 22, true, 90, 120)},    // as wide as a cell: bilinear
            {"c.Jpg", Seeded(1, 1, 23, true, 200, 50)},     // one pixel
            {"d.jpg", Seeded(1, 20, 24, true, 40, 200)},    // one column
            {"F.jpg", Seeded(50, 6, 25, true, 120, 100)},   // as high as a cell: bilinear
            {"g.jpg", Seeded(13, 11, 26, true, 60, 60)},    // reduced by area average
            {"x.png", Seeded(20, 20, 27)},                  // not a frame
            {".h.jpg", Seeded(20, 20, 28)},                 // hidden: not a frame
        };
        for (const Frame& f : frames) {
            ZOvUrize im;
            PutPicture(im, f.picture);
            EXPECT_TRUE(std::string(f.name).ends_with(".png") ? im.SavePng(dir.path(f.name))
                                                              : im.SaveJpeg(dir.path(f.name)));
        }
        // Text under a .jpg name: it counts as a frame file but fails to load, and sorts fifth, at
        // index 4.
        std::ofstream(dir.path("e.jpg"), std::ios::binary) << "not a picture";
        // A folder named like a frame must not appear among the frame files.
        std::filesystem::create_directory(dir.path("sub.jpg"));
    }
};

TEST(MosaicReference, AFoldersFramesAreItsJpgFilesByNameWithCaseIgnored) {
    FrameFolder folder;
    std::vector<std::string> names;
    for (const std::string& path : tools::FrameFilesIn(folder.dir.path("")))
        names.push_back(std::filesystem::path(path).filename().string());
    // The .png, the hidden file and the folder are left out; the rest are ordered as if all in one
    // case, so B.JPG sits between a.jpg and c.Jpg.
    EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "B.JPG", "c.Jpg", "d.jpg", "e.jpg", "F.jpg", "g.jpg"}));
    // A folder that does not exist gives no frame files rather than failing.
    EXPECT_TRUE(tools::FrameFilesIn(folder.dir.path("no such folder")).empty());
}

TEST(MosaicReference, TheRunGivesTheReferenceBytesAndFrames) {
    struct Case {
        const char* what;
        int choice, red, green, blue, candidates;
        bool background;
        int backgroundStrength;
        bool tiles;
        int tileStrength;
        std::vector<int32_t> enabled;
    };
    // Seven flags, one for each frame file including the damaged one.
    const std::vector<int32_t> all(7, 1);
    // Candidate counts 1, 3 and 20 reach the stop in pass 1, in a later pass and with fewer frames
    // than the count; the last two cases each disable a frame up front.
    const Case cases[] = {
        {"best match", 0, 50, 50, 50, 3, true, 100, false, 0, all},
        {"weights over 100, count 1, both corrections", 0, 60, 30, 80, 1, true, 70, true, 60, all},
        {"more candidates than frames", 0, 20, 90, 40, 20, true, 35, true, 100, {1, 1, 0, 1, 1, 1, 1}},
        {"list order", 2, 50, 50, 50, 3, false, 0, true, 100, {1, 0, 1, 1, 1, 1, 1}},
        {"whole list", 1, 50, 50, 50, 3, true, 40, false, 0, all},
    };
    FrameFolder folder;
    const std::vector<std::string> paths = tools::FrameFilesIn(folder.dir.path(""));
    // Seven paths: the six pictures and the damaged e.jpg.
    ASSERT_EQ(paths.size(), 7u);
    const Pic workPicture = Seeded(37, 29, 5);
    for (const Case& c : cases) {
        MosaicRunSettings s;
        s.cellWidth = 8;
        s.cellHeight = 6;
        s.mosaicWidth = 48;
        s.mosaicHeight = 36;
        s.tileChoice = c.choice;
        s.redWeight = c.red;
        s.greenWeight = c.green;
        s.blueWeight = c.blue;
        s.candidateCount = c.candidates;
        s.correctBackground = c.background;
        s.backgroundStrength = c.backgroundStrength;
        s.correctTiles = c.tiles;
        s.tileStrength = c.tileStrength;

        // A fresh scratch folder per case, so tile files from an earlier case are never read back.
        TempDir scratch;
        const Reference want = ReferenceRun(workPicture, paths, c.enabled, s, scratch);
        ZOvUrize work;
        PutPicture(work, workPicture);
        // The run changes `work` in place and returns its outcome, per-cell frames, notes and
        // final flags for comparison with the reference.
        const auto got = tools::RunPhotoMosaic(work, c.enabled, tools::LoadFramesFrom(paths), s);
        ASSERT_EQ(got.outcome, tools::MosaicRunOutcome::Done) << c.what << ": " << got.message;
        EXPECT_EQ(got.cellTiles, want.cellTiles) << c.what;
        ASSERT_EQ(work.width, 48);
        ASSERT_EQ(work.height, 36);
        EXPECT_EQ(effects_test::FirstDifference(want.mosaic, Pic::Of(work.currentPixels, work), true), "") << c.what;
        // The damaged file is named and disabled, and fills no cell.
        ASSERT_EQ(got.notes.size(), 1u) << c.what;
        EXPECT_NE(got.notes[0].find("e.jpg"), std::string::npos) << got.notes[0];
        // Index 4 is e.jpg, disabled by the run itself even though every case enabled it.
        EXPECT_EQ(got.enabled[4], 0);
        EXPECT_EQ(std::count(got.cellTiles.begin(), got.cellTiles.end(), 4), 0) << c.what;
    }
}

#ifdef SORVANE_MOSAIC_RUN

// The program's output and exit status.
struct Ran {
    std::string out;
    int status = -1;
};

// With `errors`, what it writes to stderr follows its output.
Ran RunMosaicRun(const std::string& arguments, bool errors = false) {
    Ran ran;
    const std::string stderrTo = errors ? " 2>&1" : " 2>/dev/null";
    // The command goes through the shell, which is what makes the stderr redirection work.
    std::FILE* pipe = popen((std::string(SORVANE_MOSAIC_RUN) + " " + arguments + stderrTo).c_str(), "r");
    if (!pipe) return ran;
    std::array<char, 4096> buffer;
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) ran.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // A run ended by a signal, or a failed popen, leaves status at -1, which no expected status
    // matches.
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// The picture saved as PNG in `dir` under `name`; its path.
std::string SavedPng(const TempDir& dir, const std::string& name, const Pic& picture) {
    ZOvUrize im;
    PutPicture(im, picture);
    EXPECT_TRUE(im.SavePng(dir.path(name)));
    return dir.path(name);
}

TEST(MosaicReference, MosaicRunGivesTheRunsBytesAndPrintsEachCellsFrame) {
    FrameFolder folder;
    TempDir files;
    const Pic workPicture = Seeded(53, 41, 8);
    const std::string in = SavedPng(files, "in.png", workPicture);
    const std::string frames = folder.dir.path("");
    // 509 x 506 rounded down to whole 12 x 10 cells: 504 x 500.
    const Ran ran =
        RunMosaicRun(frames + " " + in + " " + files.path("out.png") + " --size 509 506 --cell 12 10" +
                     " --choice 0 --weights 60 30 80 --candidates 3 --background 70 --tiles 60");
    ASSERT_EQ(ran.status, 0) << ran.out;

    MosaicRunSettings s;
    s.cellWidth = 12;
    s.cellHeight = 10;
    s.mosaicWidth = 504;
    s.mosaicHeight = 500;
    s.redWeight = 60;
    s.greenWeight = 30;
    s.blueWeight = 80;
    s.candidateCount = 3;
    s.backgroundStrength = 70;
    s.correctTiles = true;
    s.tileStrength = 60;
    const std::vector<std::string> paths = tools::FrameFilesIn(frames);
    ZOvUrize work;
    PutPicture(work, workPicture);
    // The same run made in process on the same frames, all enabled; its picture and frame choices
    // are what the program must reproduce.
    const auto want = tools::RunPhotoMosaic(work, std::vector<int32_t>(paths.size(), 1), tools::LoadFramesFrom(paths), s);
    ASSERT_EQ(want.outcome, tools::MosaicRunOutcome::Done);

    ZOvUrize written;
    ASSERT_TRUE(written.LoadFile(files.path("out.png")));
    ASSERT_EQ(written.width, 504);
    ASSERT_EQ(written.height, 500);
    EXPECT_EQ(effects_test::FirstDifference(Pic::Of(work.currentPixels, work), Pic::Of(written.currentPixels, written),
                                            true),
              "");
    std::string lines;
    for (size_t k = 0; k < want.cellTiles.size(); ++k) {
        const size_t t = size_t(want.cellTiles[k]);
        // 42 cells per row, so k / 42 is the row in placement order and k % 42 the column; each
        // line names the frame by index and by file name.
        lines += "cell\t" + std::to_string(k / 42) + "\t" + std::to_string(k % 42) + "\t" + std::to_string(t) + "\t" +
                 std::filesystem::path(paths[t]).filename().string() + "\n";
    }
    EXPECT_EQ(ran.out, lines);
}

// Input the program cannot use ends with status 1 and argument errors with status 2; in neither
// case may the output file exist afterwards.
TEST(MosaicReference, MosaicRunRefusesWithoutWriting) {
    FrameFolder folder;
    TempDir files;
    const std::string in = SavedPng(files, "in.png", Seeded(20, 20, 3)), out = files.path("out.png");
    const std::string pipe = files.path("pipe.png");  // a named pipe nobody writes
    ASSERT_TRUE(MakeFifo(pipe));
    struct Case {
        const char* what;
        std::string arguments;
        int status;
    };
    const std::string frames = folder.dir.path("") + " " + in + " " + out;
    const Case cases[] = {
        {"no frames", files.path("") + " " + in + " " + out + " --size 500 500", 1},
        {"unreadable picture", folder.dir.path("") + " " + files.path("none.png") + " " + out, 1},
        {"picture that is a pipe", folder.dir.path("") + " " + pipe + " " + out, 1},
        {"hidden choice", folder.dir.path("") + " " + in + " " + out + " --choice 1", 2},
        {"weight beyond 100", folder.dir.path("") + " " + in + " " + out + " --weights 50 101 50", 2},
        {"no candidate", folder.dir.path("") + " " + in + " " + out + " --candidates 0", 2},
    };
    for (const Case& c : cases) {
        // A fresh rescue each time, so a run that blocks opening the pipe is freed and reported
        // instead of hanging the test.
        PipeRescue rescue(pipe);
        EXPECT_EQ(RunMosaicRun(c.arguments).status, c.status) << c.what;
        EXPECT_FALSE(rescue.Rescued()) << c.what << ": waited on the pipe";
        EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
    }

    // Sizes the settings dialog refuses, with its message; the picture's own size is
    // what it opens with.
    const std::string mosaicSides = "500 から 10000 までの整数を入力してください。";
    const std::string cellSides = "10 から 500 までの整数を入力してください。";
    const std::pair<std::string, std::string> sizes[] = {
        {"", mosaicSides},
        {" --size 499 500", mosaicSides},
        {" --size 500 10001", mosaicSides},
        {" --size 500 500 --cell 9 10", cellSides},
        {" --size 500 500 --cell 10 501", cellSides},
        {" --cell 1 1 --size 10000 10000", cellSides},
        {" --size -500 500", mosaicSides},
    };
    for (const auto& [arguments, message] : sizes) {
        const Ran ran = RunMosaicRun(frames + arguments, true);
        EXPECT_EQ(ran.status, 1) << arguments;
        EXPECT_NE(ran.out.find(message), std::string::npos) << arguments << ": " << ran.out;
        EXPECT_FALSE(std::filesystem::exists(out)) << arguments;
    }
}

// Why the picture is not read, said in words; files too large for any picture cost
// nothing.
TEST(MosaicReference, MosaicRunSaysWhyThePictureIsNotRead) {
    FrameFolder folder;
    TempDir files;
    SavedPng(files, "padded.png", Seeded(20, 20, 3));
    // Extends the small PNG to 6 GiB (6442450944 bytes) without writing data, so a file of that
    // size costs no disk space.
    ASSERT_EQ(truncate(files.path("padded.png").c_str(), off_t(6) << 30), 0);
    WriteAllBytes(files.path("text.png"), {'t', 'e', 'x', 't'});
    const std::pair<std::string, std::string> cases[] = {
        {files.path("none.png"), "no such file"},
        {files.path(""), "a folder, not a file"},
        {files.path("text.png"), "not a JPEG, PNG, TIFF or BMP file"},
        {files.path("padded.png"), "too large (6442450944 bytes; a file of this picture needs at most "},
    };
    for (const auto& [in, says] : cases) {
        // stderr is merged into the captured output so the reason can be matched.
        const Ran ran = RunMosaicRun(folder.dir.path("") + " " + in + " " + files.path("out.png"), true);
        EXPECT_EQ(ran.status, 1) << in;
        EXPECT_NE(ran.out.find("mosaic_run: cannot read " + in + ": " + says), std::string::npos) << ran.out;
    }
}

// A frame of 40 GB is passed over, named; the mosaic is made of the others.
TEST(MosaicReference, MosaicRunPassesOverAHugeFrame) {
    FrameFolder folder;
    TempDir files;
    const std::string in = SavedPng(files, "in.png", Seeded(50, 40, 3));
    const std::string big = folder.dir.path("big.jpg");
    WriteAllBytes(big, {});
    // A 40 GiB file made the same way, placed among the frames and named like one.
    ASSERT_EQ(truncate(big.c_str(), off_t(40) << 30), 0);
    const std::string arguments = folder.dir.path("") + " " + in + " " + files.path("out.png");
    const Ran ran = RunMosaicRun(arguments + " --size 500 500 --cell 50 50", true);
    EXPECT_EQ(ran.status, 0) << ran.out;
    // The oversized frame is named in a message, yet the run still succeeds.
    EXPECT_NE(ran.out.find("mosaic_run: フレームを読み込めません: " + big + ": "), std::string::npos) << ran.out;
    // The frame is never listed as any cell's frame in the per-cell output.
    EXPECT_EQ(ran.out.find("\tbig.jpg\n"), std::string::npos) << ran.out;
    EXPECT_TRUE(std::filesystem::exists(files.path("out.png")));
}

#endif

}  // namespace
