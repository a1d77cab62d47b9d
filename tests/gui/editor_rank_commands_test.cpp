// The painting command through the command frame: the dialog's radius and rank go to
// the rank filter, the progress total is twice the height, one state and history row
// are written and undo puts the bytes back; Cancel runs nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"

using namespace editor_test;

using RankCommandsTest = EditorCommandTest;

TEST_F(RankCommandsTest, PaintingRunsTheRankFilterWithTheDialogsValuesAndUndoes) {
    const EditorCommand* row = FindEditorCommand(32866);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->caption, "絵画");
    EXPECT_EQ(row->menuPath, "フィルタ|アート|絵画");
    EXPECT_EQ(row->form, CommandForm::Open);
    EXPECT_EQ(row->dialog, 155);

    struct Case {
        std::vector<std::pair<int, int>> sliders;  // radius first: it re-ranges the rank
        int radius, rank;
    } cases[] = {{{}, 3, 24}, {{{1066, 1}, {1067, 0}}, 1, 0}, {{{1066, 7}, {1067, 224}}, 7, 224}, {{{1066, 2}}, 2, 12}};
    const int w = 41, h = 29;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.radius) + " " + std::to_string(c.rank));
        setProgressHost(nullptr);
        const Bytes expected = Expected(w, h, [&c](ZOvUrize& im) { im.FilterRank(c.radius, c.rank); });
        host.Install();
        SetPhoto(w, h);
        const Bytes before = Current();
        sliders = c.sliders;
        ASSERT_TRUE(Run(32866));
        EXPECT_EQ(dialogsSeen, std::vector<std::string>{"CPaintingDlg"});
        EXPECT_EQ(Current(), expected);
        EXPECT_NE(Current(), before);
        EXPECT_EQ(ProgressTotal(), 2 * h);
        EXPECT_TRUE(Photo().IsBaseEmpty());
        EXPECT_EQ(doc->LastState, 0);
        ASSERT_EQ(frame->GetHistoryItemCount(), 1);
        EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), "絵画");
        EXPECT_TRUE(frame->isEnabled());
        EXPECT_EQ(WaitCursorCount(), 0);
        // A second run, then undo back to the first state's bytes.
        ASSERT_TRUE(Run(32866));
        EXPECT_EQ(doc->LastState, 1);
        doc->OnEditUndo();
        EXPECT_EQ(Current(), expected);
    }
}

TEST_F(RankCommandsTest, CancelRunsNothing) {
    SetPhoto(20, 15);
    const Bytes before = Current();
    cancel = true;
    ASSERT_TRUE(Run(32866));
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(doc->LastState, -1);
    EXPECT_EQ(frame->GetHistoryItemCount(), 0);
}
