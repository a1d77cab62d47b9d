// Brightness maximum and minimum through the command frame: the dialog's radius and
// shape reach the members unchanged (bytes against the members run directly), the
// caption, the progress total of two rows per image row, the history row, undo and
// redo, and cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"

using namespace editor_test;

using MaxMinCommandsTest = EditorCommandTest;

namespace {

constexpr int kShapeRadios[9] = {1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195};

}  // namespace

// Each command with each shape button and a radius from the slider: the bytes of the
// member called with that radius and shape number, one state and one history row
// with the caption, a progress range of 2 x height; then undo and redo.
TEST_F(MaxMinCommandsTest, DialogValuesReachTheMembersAndEachRunIsOneUndoableState) {
    struct Case {
        int id;
        const char* caption;
        bool maximum;
    } cases[] = {{32855, "明るさの最大値", true}, {32856, "明るさの最小値", false}};
    for (const Case& c : cases)
        for (int shape = 0; shape < 9; ++shape) {
            SCOPED_TRACE(std::string(c.caption) + " shape " + std::to_string(shape));
            const int radius = 1 + 2 * shape;
            SetPhoto(Patterned(37, 23));
            const Bytes start = Current();
            radio = kShapeRadios[shape];
            sliders = {{1066, radius}};
            ASSERT_TRUE(Run(c.id));
            ExpectIdle();
            EXPECT_EQ(dialogsSeen, std::vector<std::string>{"CBrightMaxMinDlg"});
            EXPECT_EQ(Current(), Direct(37, 23, [&](ZOvUrize& im) {
                          c.maximum ? im.FilterMax(radius, shape) : im.FilterMin(radius, shape);
                      }));
            EXPECT_NE(Current(), start);
            ExpectOneRecordedRun(c.caption, 2 * 23);
            EXPECT_EQ(doc->CurrentState, 0);

            ExpectSecondRunUndoesAndRedoes(c.id);
        }
}

// The dialog as it opens (radius 10, the disc) is what OK with no change runs; cancel
// leaves the picture and the history alone.
TEST_F(MaxMinCommandsTest, UntouchedDialogRunsTheDiscOfRadiusTenAndCancelDoesNothing) {
    SetPhoto(Patterned(30, 25));
    const Bytes start = Current();
    cancel = true;
    ASSERT_TRUE(Run(32855));
    EXPECT_EQ(Current(), start);
    EXPECT_EQ(doc->LastState, -1);
    ExpectIdle();
    cancel = false;
    ASSERT_TRUE(Run(32856));
    EXPECT_EQ(Current(), Direct(30, 25, [](ZOvUrize& im) { im.FilterMin(10, 0); }));
    EXPECT_EQ(doc->LastState, 0);
}
