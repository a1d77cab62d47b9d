// Values a row's dialog refuses on OK are refused by the row itself, with the dialog's
// message, however they were got (effect_run sets them by name): the members would
// otherwise pass over them without a word and the frame would store the picture
// unchanged under the row's caption. Values the dialogs accept run.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandSteps.h"
#include "commands/CommandTable.h"
#include "effects/geometry/SizeLimits.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/ValueRange.h"

namespace {

constexpr const char* kSides = "1 から 30000 までの整数を入力してください。";
constexpr const char* kMemory =
    "指定された大きさの画像はメモリが足りないため作成できません。\n幅と高さを小さくしてください。";
constexpr const char* kNoiseSize = "1 から 10 までの整数を入力してください。";
constexpr const char* kRoughness = "10 から 10000 までの整数を入力してください。";
constexpr const char* kCell = "-255 から 255 までの整数を入力してください。";
constexpr const char* kWeight = "1 から 3200 までの整数を入力してください。";
constexpr const char* kNotSmaller =
    "「綺麗に縮小」は縮小だけを行います。\n幅と高さを、どちらも元の画像より小さくしてください。";

constexpr int kResize = 33006, kCleanReduce = 33007, kAddNoise = 32842, kCustomFilter = 32820;

// The custom filter's grid: the identity, one cell changed.
CustomFilterValues Grid(int cell, int value, int weight) {
    // The grid is 11 by 11, so its 121 cells run row by row and cell 60 (row 5, column 5) is the
    // centre. A 1 there alone makes the identity. Setting `cell` afterwards overwrites it, so
    // Grid(60, v, w) would replace the centre itself.
    std::vector<int> kernel(121, 0);
    kernel[60] = 1;
    kernel[size_t(cell)] = value;
    return {kernel, weight};
}

// One set of dialog values for the row `id`, and the exact message the row must give for them.
struct Case {
    int id;
    const char* what;
    DialogValues values;
    const char* refusal;  // nullptr: the row runs
};

// Where two values are out at once, the expected message is that of the field checked first: the
// width before the height, the noise size before the roughness, and a cell before the weight.
std::vector<Case> Cases() {
    return {
        {kResize, "width 0", ResizeValues{0, 15, 1}, kSides},
        {kResize, "width -1", ResizeValues{-1, 15, 0}, kSides},
        {kResize, "height 0", ResizeValues{20, 0, 1}, kSides},
        {kResize, "height -1", ResizeValues{20, -1, 1}, kSides},
        {kResize, "width 30001", ResizeValues{30001, 1, 1}, kSides},
        {kResize, "both sides out, width's message", ResizeValues{-1, 40000, 1}, kSides},
        {kResize, "30000 x 30000", ResizeValues{30000, 30000, 1}, kMemory},
        {kResize, "20000 x 20000", ResizeValues{20000, 20000, 0}, kMemory},
        {kResize, "1 x 1", ResizeValues{1, 1, 1}, nullptr},
        {kResize, "30000 x 1", ResizeValues{30000, 1, 0}, nullptr},
        {kResize, "larger", ResizeValues{61, 47, 1}, nullptr},
        {kCleanReduce, "width 0", CleanReduceValues{0, 10, 0xFFFFFF}, kSides},
        {kCleanReduce, "height -1", CleanReduceValues{10, -1, 0xFFFFFF}, kSides},
        // Not below the picture's 23 x 17 on both sides: its dialog keeps OK disabled.
        {kCleanReduce, "30000 x 30000", CleanReduceValues{30000, 30000, 0xFFFFFF}, kNotSmaller},
        {kCleanReduce, "the picture's size", CleanReduceValues{23, 17, 0xFFFFFF}, kNotSmaller},
        {kCleanReduce, "as wide", CleanReduceValues{23, 16, 0xFFFFFF}, kNotSmaller},
        {kCleanReduce, "as high", CleanReduceValues{22, 17, 0xFFFFFF}, kNotSmaller},
        {kCleanReduce, "wider, lower", CleanReduceValues{24, 5, 0xFFFFFF}, kNotSmaller},
        {kCleanReduce, "smaller", CleanReduceValues{11, 7, 0xFFFFFF}, nullptr},
        {kCleanReduce, "one pixel less each way", CleanReduceValues{22, 16, 0xFFFFFF}, nullptr},
        {kAddNoise, "size 0", AddNoiseValues{0, 100, 0, 0}, kNoiseSize},
        {kAddNoise, "size 11", AddNoiseValues{1, 100, 11, 0}, kNoiseSize},
        {kAddNoise, "roughness 0", AddNoiseValues{0, 0, 3, 0}, kRoughness},
        {kAddNoise, "roughness -5", AddNoiseValues{1, -5, 3, 0}, kRoughness},
        {kAddNoise, "roughness 9", AddNoiseValues{0, 9, 3, 0}, kRoughness},
        {kAddNoise, "roughness 10001", AddNoiseValues{0, 10001, 3, 0}, kRoughness},
        {kAddNoise, "both out, the size's message", AddNoiseValues{0, 0, 0, 0}, kNoiseSize},
        {kAddNoise, "the lowest", AddNoiseValues{0, 10, 1, 0xFF}, nullptr},
        {kAddNoise, "the highest", AddNoiseValues{0, 10000, 10, 0xFF00}, nullptr},
        {kCustomFilter, "weight 0", Grid(0, 1, 0), kWeight},
        {kCustomFilter, "weight -3", Grid(0, 1, -3), kWeight},
        {kCustomFilter, "weight 3201", Grid(0, 1, 3201), kWeight},
        {kCustomFilter, "a cell of 256", Grid(120, 256, 1), kCell},
        {kCustomFilter, "a cell of -256", Grid(5, -256, 1), kCell},
        {kCustomFilter, "a cell out and weight 0, the cell's message", Grid(7, 300, 0), kCell},
        {kCustomFilter, "the ends", Grid(0, -255, 3200), nullptr},
        {kCustomFilter, "the other ends", Grid(9, 255, 1), nullptr},
    };
}

// A copy of the current buffer, padding included, so a run can be compared against the picture as
// it was.
std::vector<uint8_t> CurrentBytes(const ZOvUrize& im) {
    return {im.currentPixels, im.currentPixels + im.BufferSize()};
}

// A patterned picture in the current buffer, as a command finds the photo.
std::unique_ptr<ZOvUrize> Picture() {
    auto im = std::make_unique<ZOvUrize>();
    // The 23 × 17 size is the picture that the clean-reduce cases measure "smaller" and "as wide"
    // against.
    const size_t size = size_t(ZOvUrize::StrideOf(23)) * 17;
    PixelBufferPtr pixels(NewPixelBuffer(size));
    // The bytes wrap through uint8_t, and the i / 31 term breaks the period of i * 7. The picture
    // is therefore not uniform, and noise or a filter has bytes to change.
    for (size_t i = 0; i < size; ++i) pixels.get()[i] = uint8_t(i * 7 + i / 31);
    im->ReplaceCurrentAtSize(23, 17, std::move(pixels));
    return im;
}

}  // namespace

TEST(CommandRefusals, RowsRefuseWhatTheirDialogsRefuseWithTheDialogsMessage) {
    for (const Case& c : Cases()) {
        // The trace names the failing case by row id and description, since every case runs in
        // this one loop.
        SCOPED_TRACE(std::to_string(c.id) + " " + c.what);
        const EditorCommand* row = FindEditorCommand(c.id);
        ASSERT_NE(row, nullptr);
        // Every row listed in Cases() must carry a refusal function; a row without one would let
        // its bad values through unchecked.
        ASSERT_TRUE(row->refusal);
        // A fresh picture for each case, so a run in one case cannot change what the next one
        // sees.
        const std::unique_ptr<ZOvUrize> im = Picture();
        const std::vector<uint8_t> before = CurrentBytes(*im);
        const char* refusal = row->refusal(*im, c.values);
        if (c.refusal) {
            ASSERT_NE(refusal, nullptr);
            EXPECT_STREQ(refusal, c.refusal);
            // Refused values are never run; only the message is checked.
            continue;
        }
        EXPECT_EQ(refusal, nullptr) << refusal;
        // Accepted values change the picture: the steps run the member to its end.
        RunCommandSteps(*im, *row, c.values, std::string());
        // After the steps run, the test expects the base layer to be empty.
        EXPECT_TRUE(im->IsBaseEmpty());
        // Resize and clean reduce change the size, so for them the new width and height are the
        // check. A byte comparison with `before` would fail on length alone.
        if (const auto* size = c.values.Holds<ResizeValues>() ? &c.values.As<ResizeValues>() : nullptr) {
            EXPECT_EQ(im->width, size->width);
            EXPECT_EQ(im->height, size->height);
        } else if (c.id == kCleanReduce) {
            EXPECT_EQ(im->width, c.values.As<CleanReduceValues>().width);
            EXPECT_EQ(im->height, c.values.As<CleanReduceValues>().height);
        } else {
            // Noise and the custom filter keep the 23 × 17 size, so the test requires their
            // accepted values to change at least one byte.
            EXPECT_NE(CurrentBytes(*im), before);
        }
    }
}

// One text per range, kept: the rows hand it on as a plain pointer.
TEST(CommandRefusals, RangeMessagesAreTheClassLibrarysAndStay) {
    EXPECT_STREQ(IntRangeMessage({-255, 255}), kCell);
    // EXPECT_EQ compares the pointers themselves: the same range must give the same text on each
    // call, because the rows pass it on without copying.
    EXPECT_EQ(IntRangeMessage({1, 3200}), IntRangeMessage({1, 3200}));
    // Both ends of a range are inside it.
    EXPECT_EQ(OutsideRange(1, {1, 3200}), nullptr);
    EXPECT_EQ(OutsideRange(3200, {1, 3200}), nullptr);
    // 2^40 does not fit in an int, yet it is still refused with the range's own message.
    EXPECT_STREQ(OutsideRange(int64_t{1} << 40, {1, 3200}), kWeight);
    // A width beyond int's range gives the sides message, the same one the resize and solid-image
    // rows show.
    EXPECT_STREQ(geometry::SizeRefusal(int64_t{1} << 33, 1), kSides);
}
