// The fill command through the frame: it runs the document's own dialog, fills with
// the dialog's colour (red the low byte), records one undoable step, and leaves
// everything as it was on Cancel or without a photo.
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "commands/CommandFrame.h"
#include "commands/CommandTable.h"
#include "image/PixelBuffers.h"
#include "platform/Commands.h"
#include "platform/FrameProgressHost.h"
#include "platform/Profile.h"
#include "platform/WaitCursor.h"
#include "shell_fixture.h"
#include "views/CommonDialogs.h"
#include "views/FillDlg.h"
#include "editor_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
Bytes Current(const ZOvUrize& im) { return Bytes(im.currentPixels, im.currentPixels + im.BufferSize()); }

using editor_test::Patterned;

constexpr int kFill = 32807;

}  // namespace

class FillCommandTest : public ShellTest {
protected:
    void SetUp() override {
        Build();
        RegisterEditorCommands(*doc, doc->Commands());
        host.BindFrame(frame.get(), frame.get());
        host.SetPumpInterval(std::chrono::milliseconds(0));
        host.Install();
        setCommandDialogRunner([this](TemplateDialog& d) {
            dialogs.push_back(&d);
            QTimer::singleShot(0, &d, [this, &d] {
                if (inside) inside(d);
                qobject_cast<QPushButton*>(d.item(cancel ? IDCANCEL : IDOK))->click();
            });
            return d.DoModal();
        });
    }
    void TearDown() override {
        setCommandDialogRunner({});
        setColorDialogHook({});
        host.BindFrame(nullptr, nullptr);
        setProgressHost(nullptr);
        ShellTest::TearDown();
    }

    void SetPhoto(ZOvUrize* photo) {
        doc->ClearStateHistory();
        delete doc->PhotoImage;
        doc->PhotoImage = photo;
    }
    bool Run() { return CommandRegistry::Instance().Execute(kFill); }
    // Patterned(w, h) filled by the member itself, away from the frame's progress
    // (whose steps would disable the window).
    Bytes Filled(int w, int h, int r, int g, int b) {
        setProgressHost(nullptr);
        std::unique_ptr<ZOvUrize> im(Patterned(w, h));
        im->FillColor(r, g, b);
        host.Install();
        return Current(*im);
    }
    int ProgressTotal() {
        frame->SetProgressPos(INT32_MAX);
        return frame->GetProgressPos();
    }
    void ExpectIdle() {
        EXPECT_TRUE(frame->isEnabled());
        EXPECT_EQ(WaitCursorCount(), 0);
    }

    FrameProgressHost host;
    std::vector<TemplateDialog*> dialogs;
    std::function<void(TemplateDialog&)> inside;
    bool cancel = false;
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
    EXPECT_EQ(items, (std::vector<std::pair<int, QString>>{{kFill, "塗りつぶし "}}));
}

// On a fresh profile the fill is red; with a stored colour of three different bytes
// the bytes go to red, green and blue in that order. Each run is one state and one
// history row over two heights of progress, through the document's one dialog, and
// undo and redo move between the states' bytes.
TEST_F(FillCommandTest, FillsWithTheStoredColourAndUndoes) {
    SetPhoto(Patterned(40, 30));
    ASSERT_TRUE(Run());
    const Bytes red = Filled(40, 30, 255, 0, 0);
    EXPECT_EQ(Current(*doc->PhotoImage), red);
    EXPECT_EQ(ProgressTotal(), 60);
    EXPECT_EQ(doc->CurrentState, 0);
    EXPECT_EQ(frame->GetHistoryItemCount(), 1);
    EXPECT_EQ(frame->GetHistoryItemText(0), "塗りつぶし");
    EXPECT_TRUE(doc->PhotoImage->IsBaseEmpty());
    ExpectIdle();

    WriteProfileInt("color", "NewSolid", int(MakeColorRef(200, 90, 17)));
    ASSERT_TRUE(Run());
    const Bytes mixed = Filled(40, 30, 200, 90, 17);
    EXPECT_EQ(Current(*doc->PhotoImage), mixed);
    EXPECT_EQ(doc->CurrentState, 1);
    EXPECT_EQ(frame->GetHistoryItemCount(), 2);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0], doc->FillDlg.get());
    EXPECT_EQ(dialogs[1], doc->FillDlg.get());

    doc->OnEditUndo();
    EXPECT_EQ(Current(*doc->PhotoImage), red);
    doc->OnEditRedo();
    EXPECT_EQ(Current(*doc->PhotoImage), mixed);
}

// A colour chosen with "カラー設定" is the fill, and the size the dialog holds carries
// over to the next run of the command.
TEST_F(FillCommandTest, ChosenColourFillsAndTheDialogKeepsItsSize) {
    SetPhoto(Patterned(5, 4));
    doc->FillDlg->Width = 321;
    setColorDialogHook([](RgbBytes) { return std::optional<RgbBytes>(RgbBytes{1, 2, 3}); });
    inside = [](TemplateDialog& d) { qobject_cast<QPushButton*>(d.item(IDC_FILL_COLOR_BUTTON))->click(); };
    ASSERT_TRUE(Run());
    EXPECT_EQ(Current(*doc->PhotoImage), Filled(5, 4, 1, 2, 3));
    inside = {};
    ASSERT_TRUE(Run());
    EXPECT_EQ(Current(*doc->PhotoImage), Filled(5, 4, 1, 2, 3));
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
    // Reading the state steps the progress, which leaves the window disabled; give it
    // back so that what the Cancel leaves is seen alone.
    frame->setEnabled(true);
    const Bytes shown = Current(*doc->PhotoImage);
    ASSERT_EQ(shown, Filled(6, 3, 255, 0, 0));
    cancel = true;
    dialogs.clear();
    ASSERT_TRUE(Run());
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(Current(*doc->PhotoImage), shown);
    EXPECT_EQ(doc->CurrentState, 0);
    EXPECT_EQ(doc->LastState, 1);
    EXPECT_EQ(frame->GetHistoryItemCount(), 2);
    ExpectIdle();

    SetPhoto(nullptr);
    dialogs.clear();
    Run();
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(doc->LastState, -1);
}
