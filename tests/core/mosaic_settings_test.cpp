// The photo mosaic settings' sums: rounding down to whole cells, the candidate count
// held to the frames, the cell count and the aspect link in 64 bits, and sizes read
// from typed text as the C library's atoi reads them.
#include <gtest/gtest.h>

#include "tools/MosaicSettings.h"

namespace {

TEST(MosaicSettings, MosaicIsRoundedDownToWholeCells) {
    struct Case {
        int32_t width, height, cellWidth, cellHeight;
        int32_t roundedWidth, roundedHeight, cols, rows;
    };
    const Case cases[] = {
        {1000, 750, 64, 48, 960, 720, 15, 15},
        {960, 720, 64, 48, 960, 720, 15, 15},      // already whole
        {500, 500, 500, 499, 500, 499, 1, 1},
        {10000, 10000, 10, 10, 10000, 10000, 1000, 1000},
        {600, 600, 0, 48, 0, 576, 0, 12},          // a missing cell side gives no cells, no fault
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " / " << c.cellWidth << "x" << c.cellHeight);
        MosaicSettings s;
        s.MosaicWidth = c.width;
        s.MosaicHeight = c.height;
        s.CellWidth = c.cellWidth;
        s.CellHeight = c.cellHeight;
        RoundToWholeCells(s);
        EXPECT_EQ(s.MosaicWidth, c.roundedWidth);
        EXPECT_EQ(s.MosaicHeight, c.roundedHeight);
        EXPECT_EQ(s.MosaicCols, c.cols);
        EXPECT_EQ(s.MosaicRows, c.rows);
    }
}

TEST(MosaicSettings, CandidateCountIsHeldToTheFrames) {
    struct Case {
        int32_t count;
        int64_t frames;
        int32_t expected;
    };
    const Case cases[] = {{100, 12, 12}, {100, 0, 0}, {20, 12, 12}, {5, 12, 5}, {100, 100, 100},
                          {100, int64_t(1) << 40, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of " << c.frames);
        EXPECT_EQ(ClampCandidateCount(c.count, c.frames), c.expected);
    }
}

TEST(MosaicSettings, CellCountAndAspectLinkDoNotOverflow) {
    EXPECT_EQ(MosaicCellCount(1000, 750, 64, 48), 225);
    EXPECT_EQ(MosaicCellCount(2000, 1500, 64, 48), 31 * 31);
    EXPECT_EQ(MosaicCellCount(999999999, 999999999, 1, 1), int64_t(999999999) * 999999999);
    EXPECT_EQ(MosaicCellCount(1000, 750, 0, 48), 0);
    EXPECT_EQ(MosaicCellCount(1000, 750, 64, 0), 0);

    EXPECT_EQ(AspectLinkedSide(2000, 640, 480), 1500);
    EXPECT_EQ(AspectLinkedSide(1500, 480, 640), 2000);
    EXPECT_EQ(AspectLinkedSide(1001, 640, 480), 750);  // truncated
    EXPECT_EQ(AspectLinkedSide(999999999, 3, 999999999), int64_t(999999999) * 999999999 / 3);
    EXPECT_EQ(AspectLinkedSide(700, 0, 480), 0);
}

TEST(MosaicSettings, TypedSizesReadAsLeadingDigitsOfNineCharacters) {
    struct Case {
        std::u16string text;
        int64_t value;
    };
    const Case cases[] = {
        {u"", 0},          {u"abc", 0},          {u"2000", 2000},      {u"  64", 64},
        {u"64px", 64},     {u"-5", -5},          {u"+7", 7},           {u"- 5", 0},
        {u"999999999", 999999999},               {u"1234567890", 123456789},
        {u"\u0661\u0662", 0},  // digits of another script are no digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(LeadingInteger(c.text), c.value);
    }
}

}  // namespace
