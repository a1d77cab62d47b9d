// The fill command through the frame: it runs the document's own dialog, fills with
// the dialog's colour (red the low byte), records one undoable step, and leaves
// everything as it was on Cancel or without a photo.
#include <QPushButton>
#include <optional>
#include <vector>

#include "commands/CommandFrame.h"
#include "commands/CommandTable.h"
#include "document/FillDlg.h"
#include "editor_fixture.h"
#include "platform/Profile.h"
#include "views/CommonDialogs.h"

namespace {

using editor_test::Patterned;

constexpr int kFill = 32807;

}  // namespace

class FillCommandTest : public EditorCommandTest {
protected:
    bool Run() { return EditorCommandTest::Run(kFill); }
    // Patterned(w, h) filled by the member itself.
    Bytes Filled(int w, int h, int r, int g, int b) {
        return Direct(w, h, [&](ZOvUrize& im) { im.FillColor(r, g, b); });
    }
};

// The row, and its item in the editor menu's "編集" popup with the trailing blank.
TEST_F(FillCommandTest, RowAndMenuItem) {
    const EditorCommand* c = FindEditorCommand(kFill);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->caption, "塗りつぶし");
    EXPECT_EQ(c->form, CommandForm::Guarded);
    EXPECT_EQ(c->dialog, 132);
    EXPECT_EQ(c->effect, "FillColor");
    std::vector<std::pair<int, QString>> items;
    const MenuData menu = EditorMenu();
    for (const MenuItem& p : menu.at(0).items)
        if (p.kind == MenuItem::Kind::Popup && p.text == "編集")
            for (const MenuItem& m : p.items) items.emplace_back(m.id, m.text);
    // The first item of "編集", its text with the trailing blank.
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), (std::pair<int, QString>{kFill, "塗りつぶし "}));
}

// On a fresh profile the fill is red; with a stored colour of three different bytes
// the bytes go to red, green and blue in that order. Each run is one state and one
// history row over two heights of progress, through the document's one dialog, and
// undo and redo move between the states' bytes.
TEST_F(FillCommandTest, FillsWithTheStoredColourAndUndoes) {
    SetPhoto(Patterned(40, 30));
    ASSERT_TRUE(Run());
    const Bytes red = Filled(40, 30, 255, 0, 0);
    EXPECT_EQ(Current(), red);
    EXPECT_EQ(ProgressTotal(), 60);
    EXPECT_EQ(doc->CurrentState, 0);
    EXPECT_EQ(frame->GetHistoryItemCount(), 1);
    EXPECT_EQ(frame->GetHistoryItemText(0), "塗りつぶし");
    EXPECT_TRUE(doc->PhotoImage->IsBaseEmpty());
    ExpectIdle();

    WriteProfileInt("color", "NewSolid", int(MakeColorRef(200, 90, 17)));
    ASSERT_TRUE(Run());
    const Bytes mixed = Filled(40, 30, 200, 90, 17);
    EXPECT_EQ(Current(), mixed);
    EXPECT_EQ(doc->CurrentState, 1);
    EXPECT_EQ(frame->GetHistoryItemCount(), 2);
    ASSERT_EQ(dialogsOpened.size(), 2u);
    EXPECT_EQ(dialogsOpened[0], doc->FillDlg.get());
    EXPECT_EQ(dialogsOpened[1], doc->FillDlg.get());

    doc->OnEditUndo();
    EXPECT_EQ(Current(), red);
    doc->OnEditRedo();
    EXPECT_EQ(Current(), mixed);
}

// A colour chosen with "カラー設定" is the fill, and the size the dialog holds carries
// over to the next run of the command.
TEST_F(FillCommandTest, ChosenColourFillsAndTheDialogKeepsItsSize) {
    SetPhoto(Patterned(5, 4));
    doc->FillDlg->Width = 321;
    setColorDialogHook([](RgbBytes) { return std::optional<RgbBytes>(RgbBytes{1, 2, 3}); });
    prepare = [](TemplateDialog& d) { qobject_cast<QPushButton*>(d.item(IDC_FILL_COLOR_BUTTON))->click(); };
    ASSERT_TRUE(Run());
    EXPECT_EQ(Current(), Filled(5, 4, 1, 2, 3));
    prepare = {};
    ASSERT_TRUE(Run());
    EXPECT_EQ(Current(), Filled(5, 4, 1, 2, 3));
    EXPECT_EQ(doc->FillDlg->Width, 321);
    EXPECT_EQ(doc->CurrentState, 1);
}

// Cancel: no state, no row, no cut of the redo tail, the picture as it was (red, while
// the stored colour is blue). Without a photo the dialog does not open.
TEST_F(FillCommandTest, CancelAndNoPhotoChangeNothing) {
    SetPhoto(Patterned(6, 3));
    ASSERT_TRUE(Run());
    WriteProfileInt("color", "NewSolid", int(MakeColorRef(0, 0, 255)));
    ASSERT_TRUE(Run());
    doc->OnEditUndo();
    const Bytes shown = Current();
    ASSERT_EQ(shown, Filled(6, 3, 255, 0, 0));
    cancel = true;
    dialogsOpened.clear();
    ASSERT_TRUE(Run());
    EXPECT_EQ(dialogsOpened.size(), 1u);
    EXPECT_EQ(Current(), shown);
    EXPECT_EQ(doc->CurrentState, 0);
    EXPECT_EQ(doc->LastState, 1);
    EXPECT_EQ(frame->GetHistoryItemCount(), 2);
    ExpectIdle();

    SetPhoto(nullptr);
    dialogsOpened.clear();
    Run();
    EXPECT_TRUE(dialogsOpened.empty());
    EXPECT_EQ(doc->LastState, -1);
}
