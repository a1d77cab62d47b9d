// The glows through the command frame: each dialog's radius, angles in whole degrees
// and threshold reach the members as radius, radians and a byte; each run is one
// undoable state with its caption and a progress total of twice the height; Cancel
// does nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"

using namespace editor_test;

using LightCommandsTest = EditorCommandTest;

namespace {

constexpr int kW = 41;
constexpr int kH = 29;

// As the commands turn whole degrees into radians.
double Radians(int degrees) { return degrees * 3.14159265358979 * 0.005555555555555556; }

struct Case {
    const char* what;
    int id;
    const char* caption;
    const char* dialog;
    std::vector<std::pair<int, int>> sliders;
    std::function<void(ZOvUrize&)> member;
};

std::vector<Case> Cases() {
    return {
        {"line", 32868, "光の拡散（ライン）", "CLineGlowDlg", {{1066, 7}, {1067, 30}, {1068, 200}},
         [](ZOvUrize& im) { im.DiffuseLightLine(7, Radians(30), 200); }},
        {"line at -90", 32868, "光の拡散（ライン）", "CLineGlowDlg", {{1066, 9}, {1067, -90}, {1068, 180}},
         [](ZOvUrize& im) { im.DiffuseLightLine(9, Radians(-90), 180); }},
        {"cross", 32869, "光の拡散（クロス）", "CCrossGlowDlg", {{1066, 6}, {1067, 20}, {1068, -75}, {1069, 190}},
         [](ZOvUrize& im) { im.DiffuseLightCross(6, Radians(20), Radians(-75), 190); }},
        {"snow", 32870, "光の拡散（スノー）", "CSnowGlowDlg",
         {{1066, 8}, {1067, -10}, {1068, 50}, {1069, 89}, {1070, 210}},
         [](ZOvUrize& im) { im.DiffuseLightSnow(8, Radians(-10), Radians(50), Radians(89), 210); }},
        {"cloud", 32871, "光の拡散（クラウド）", "CCloudDlg", {{1066, 5}, {1067, 220}},
         [](ZOvUrize& im) { im.DiffuseLightCloud(5, 220); }},
    };
}

}  // namespace

// Every case: the member's bytes, one dialog of the command's class, the caption as
// status text and history row, the progress total, then undo and redo of a second
// run.
TEST_F(LightCommandsTest, DialogValuesReachTheMembersAndEachRunIsOneUndoableState) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        SetPhoto(Patterned(kW, kH));
        const Bytes start = Current();
        sliders = c.sliders;
        ASSERT_TRUE(Run(c.id));
        ExpectIdle();
        EXPECT_EQ(dialogsSeen, std::vector<std::string>{c.dialog});
        EXPECT_EQ(Current(), Direct(kW, kH, c.member));
        EXPECT_NE(Current(), start);
        ExpectOneRecordedRun(c.caption, 2 * kH);
        EXPECT_EQ(doc->CurrentState, 0);

        // A second run on the first one's result: undo gives the first back, redo the
        // second.
        const Bytes first = Current();
        ASSERT_TRUE(Run(c.id));
        const Bytes second = Current();
        EXPECT_NE(second, first);
        doc->OnEditUndo();
        EXPECT_EQ(Current(), first);
        doc->OnEditRedo();
        EXPECT_EQ(Current(), second);
    }
    sliders.clear();
}

// The dialogs' start values: radius 20, the dialogs' angles, threshold 255 as the byte
// 255.
TEST_F(LightCommandsTest, StartValuesReachTheMembers) {
    const std::vector<std::pair<int, std::function<void(ZOvUrize&)>>> cases = {
        {32868, [](ZOvUrize& im) { im.DiffuseLightLine(20, 0.0, 255); }},
        {32869, [](ZOvUrize& im) { im.DiffuseLightCross(20, Radians(45), Radians(-45), 255); }},
        {32870, [](ZOvUrize& im) { im.DiffuseLightSnow(20, Radians(-30), Radians(30), Radians(90), 255); }},
        {32871, [](ZOvUrize& im) { im.DiffuseLightCloud(20, 255); }},
    };
    for (const auto& [id, member] : cases) {
        SCOPED_TRACE(id);
        SetPhoto(Patterned(kW, kH));
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(Current(), Direct(kW, kH, member));
    }
}

// The four items under "フィルタ|光の拡散", in the open form.
TEST_F(LightCommandsTest, RowsSitUnderTheLightDiffusionMenu) {
    const std::vector<std::pair<int, const char*>> items = {
        {32868, "フィルタ|光の拡散|ライン"},
        {32869, "フィルタ|光の拡散|クロス"},
        {32870, "フィルタ|光の拡散|スノー"},
        {32871, "フィルタ|光の拡散|クラウド"},
    };
    for (const auto& [id, path] : items) {
        const EditorCommand* row = FindEditorCommand(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->menuPath, path);
        EXPECT_EQ(row->form, CommandForm::Open);
        EXPECT_EQ(row->progressRows, 2);
    }
}

// Cancel in any of the dialogs leaves the picture, the states and the history alone.
TEST_F(LightCommandsTest, CancelChangesNothing) {
    for (int id : {32868, 32869, 32870, 32871}) {
        SCOPED_TRACE(id);
        ExpectCancelChangesNothing(id, kW, kH);
    }
}
