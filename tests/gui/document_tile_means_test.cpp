// The document's summaries of the photo mosaic's tile means over the enabled frames:
// each reads its own channel's list and the frames' enabled flags.
#include <gtest/gtest.h>

#include <string>

#include "shell_fixture.h"

TEST(DocumentTileMeans, EachSummaryReadsItsOwnChannelOverTheEnabledFrames) {
    ShellEnvironment env;
    CTavrelDoc doc;
    doc.TileMeanR = {10, 200, 90};
    doc.TileMeanG = {20, 150, 60};
    doc.TileMeanB = {30, 100, 5};
    doc.FrameEnabled = {1, 0, 1};  // frame 1's extremes must not count
    const struct {
        const char* what;
        double (CTavrelDoc::*summary)() const;
        double want;
    } cases[] = {
        {"mean red", &CTavrelDoc::MeanTileRed, 50},    {"mean green", &CTavrelDoc::MeanTileGreen, 40},
        {"mean blue", &CTavrelDoc::MeanTileBlue, 17.5}, {"max red", &CTavrelDoc::MaxTileRed, 90},
        {"max green", &CTavrelDoc::MaxTileGreen, 60},  {"max blue", &CTavrelDoc::MaxTileBlue, 30},
        {"min red", &CTavrelDoc::MinTileRed, 10},      {"min green", &CTavrelDoc::MinTileGreen, 20},
        {"min blue", &CTavrelDoc::MinTileBlue, 5},
    };
    for (const auto& c : cases) EXPECT_EQ((doc.*c.summary)(), c.want) << c.what;

    // No frame enabled: means 0 (no 0 / 0), largest 0, smallest 255.
    doc.FrameEnabled = {0, 0, 0};
    for (const auto& c : cases) {
        const std::string what = c.what;
        const double none = what.starts_with("min") ? 255 : 0;
        EXPECT_EQ((doc.*c.summary)(), none) << c.what;
    }
}
