// The blind, button and picture-frame commands through the frame: each opens its
// dialog in its own mode, the brightnesses reach the members in tenths, each run is one
// undoable state with its caption and a total of 2 x H, and Cancel does nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/Profile.h"

using namespace editor_test;

using FrameCommandsTest = EditorCommandTest;

namespace {

constexpr int kW = 43;
constexpr int kH = 31;

struct Case {
    int id;
    const char* dialog;
    int mode;
    const char* caption;
    const char* menu;
    std::vector<std::pair<int, int>> sliders;  // empty: the dialog's start values
    std::function<void(ZOvUrize&)> member;
};

std::vector<Case> Cases() {
    const std::vector<std::pair<int, int>> moved = {{1066, 13}, {1067, -47}, {1068, 85}};
    return {
        {32930, "CBlindDlg", 1, "ブラインド（縦方向）", "ブラインド|縦方向", moved,
         [](ZOvUrize& im) { im.AddBlindsVertical(13, -47 * 0.1); }},
        {32930, "CBlindDlg", 1, "ブラインド（縦方向）", "ブラインド|縦方向", {},
         [](ZOvUrize& im) { im.AddBlindsVertical(30, 3.0); }},
        {32931, "CBlindDlg", 0, "ブラインド（横方向）", "ブラインド|横方向", moved,
         [](ZOvUrize& im) { im.AddBlindsHorizontal(13, -47 * 0.1); }},
        {32932, "CBlindDlg", 2, "ブラインド（左斜め)", "ブラインド|左斜め", moved,
         [](ZOvUrize& im) { im.AddBlindsLeftDiagonal(13, -47 * 0.1); }},
        {32933, "CBlindDlg", 3, "ブラインド（右斜め)", "ブラインド|右斜め", moved,
         [](ZOvUrize& im) { im.AddBlindsRightDiagonal(13, -47 * 0.1); }},
        {32937, "CBlindDlg", 4, "ブラインド（縦横）", "ブラインド|縦横", moved,
         [](ZOvUrize& im) { im.AddBlindsGrid(13, -47 * 0.1, 85 * 0.1); }},
        {32938, "CBlindDlg", 5, "ブラインド（両斜め）", "ブラインド|両斜め", moved,
         [](ZOvUrize& im) { im.AddBlindsBothDiagonals(13, -47 * 0.1, 85 * 0.1); }},
        // min(43, 31) / 20 = 1; 128 on both pairs of bands.
        {32934, "CButtonDlg", 0, "ボタン", "変形|ボタン", {},
         [](ZOvUrize& im) { im.AddButtonBevel(1, 128, 128); }},
        {32934, "CButtonDlg", 0, "ボタン", "変形|ボタン", {{1066, 15}, {1067, -200}, {1068, 60}},
         [](ZOvUrize& im) { im.AddButtonBevel(15, -200, 60); }},
    };
}

}  // namespace

TEST_F(FrameCommandsTest, DialogValuesReachTheMembersAndEachRunIsOneUndoableState) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.sliders.size()));
        const EditorCommand* row = FindEditorCommand(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->menuPath, std::string("フィルタ|") + c.menu);
        EXPECT_EQ(row->form, CommandForm::Guarded);

        sliders = c.sliders;
        ExpectRunGives(c.id, c.mode, kW, kH, c.member);
        EXPECT_EQ(dialogsSeen, std::vector<std::string>{c.dialog});
        ExpectOneRecordedRun(c.caption, 2 * kH);

        ExpectSecondRunUndoesAndRedoes(c.id);
    }
    sliders.clear();
}

TEST_F(FrameCommandsTest, CancelChangesNothing) {
    SetPhoto(Patterned(kW, kH));
    const Bytes start = Current();
    cancel = true;
    for (int id : {32930, 32931, 32932, 32933, 32934, 32937, 32938}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(Run(id));
        ExpectIdle();
        EXPECT_EQ(Current(), start);
        EXPECT_TRUE(recorder->ranges.empty());
        EXPECT_EQ(doc->LastState, -1);
    }
    cancel = false;
}

TEST_F(FrameCommandsTest, GuardedCommandsNeedAPhoto) {
    SetPhoto(nullptr);
    for (int id : {32930, 32931, 32932, 32933, 32934, 32937, 32938}) {
        // Past the enabling rule, as a routed id may come.
        RunEditorCommand(*doc, *FindEditorCommand(id));
        EXPECT_EQ(dialogsShown, 0) << id;
    }
}

// The picture frame is run from the light-source dialog's frame mode.
TEST_F(FrameCommandsTest, PictureFrameOpensTheLightSourceDialogInFrameMode) {
    const EditorCommand* row = FindEditorCommand(32935);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->menuPath, "フィルタ|その他|額縁");
    EXPECT_EQ(row->caption, "額縁");
    EXPECT_EQ(row->form, CommandForm::Open);
    EXPECT_EQ(row->dialog, 174);
    EXPECT_EQ(row->mode, 2);
    EXPECT_EQ(row->progressRows, 2);
    EXPECT_EQ(row->pipeline, Pipeline::Base);
}

// Its size slider is the frame width, its stored frame colour the frame's colour.
TEST_F(FrameCommandsTest, PictureFrameTakesTheWidthAndTheStoredFrameColour) {
    WriteProfileColor("color", "Light1_gaku", RgbBytes{200, 40, 7});
    SetPhoto(Patterned(kW, kH));
    sliders = {{1066, 4}};
    ASSERT_TRUE(Run(32935));
    sliders.clear();
    ExpectIdle();
    EXPECT_EQ(templatesSeen, std::vector<int>{174});
    EXPECT_EQ(dialogModes, std::vector<int>{2});
    EXPECT_EQ(Current(), Direct(kW, kH, [](ZOvUrize& im) { im.AddPictureFrame(4, 200, 40, 7); }));
    EXPECT_EQ(recorder->ranges, std::vector<int>{2 * kH});
    EXPECT_EQ(recorder->texts, std::vector<std::string>{"額縁"});
    const Bytes first = Current();
    sliders = {{1066, 9}};
    ASSERT_TRUE(Run(32935));
    sliders.clear();
    doc->OnEditUndo();
    EXPECT_EQ(Current(), first);
}
