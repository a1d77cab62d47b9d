// The painting command through the command frame: the dialog's radius and rank go to
// the rank filter, the progress total is twice the height, one state and history row
// are written and undo puts the bytes back; Cancel runs nothing.
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/CommandFrame.h"
#include "commands/CommandTable.h"
#include "effects/ParameterDialog.h"
#include "image/PixelBuffers.h"
#include "platform/Commands.h"
#include "platform/FrameProgressHost.h"
#include "platform/WaitCursor.h"
#include "shell_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
Bytes Of(const ZOvUrize& im, const uint8_t* p) { return p ? Bytes(p, p + im.BufferSize()) : Bytes(); }

ZOvUrize* Patterned(int w, int h) {
    auto* im = new ZOvUrize();
    im->width = w;
    im->height = h;
    im->bytesPerPixel = 3;
    im->currentPixels = NewZeroedBuffer(im->BufferSize());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x)
            im->currentPixels[size_t(y) * im->Stride() + x] = uint8_t((x * 37 + y * 11 + x * y) & 255);
    return im;
}

Bytes Ranked(int w, int h, int radius, int rank) {
    std::unique_ptr<ZOvUrize> im(Patterned(w, h));
    im->CopyToBase();
    im->FilterRank(radius, rank);
    return Of(*im, im->currentPixels);
}

}  // namespace

class RankCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        Build();
        RegisterEditorCommands(*doc, doc->Commands());
        host.BindFrame(frame.get(), frame.get());
        host.SetPumpInterval(std::chrono::milliseconds(0));
        host.Install();
        setCommandDialogRunner([this](TemplateDialog& d) {
            if (auto* p = dynamic_cast<ParameterDialog*>(&d)) dialogsSeen.push_back(p->metaObject()->className());
            QTimer::singleShot(0, &d, [this, &d] {
                for (const auto& [id, value] : sliders)
                    if (auto* slider = d.control<QSlider>(id)) slider->setValue(value);
                if (auto* button = qobject_cast<QPushButton*>(d.item(cancel ? IDCANCEL : IDOK))) button->click();
            });
            return d.DoModal();
        });
    }
    void TearDown() override {
        setCommandDialogRunner({});
        host.BindFrame(nullptr, nullptr);
        setProgressHost(nullptr);
        ShellTest::TearDown();
    }
    void SetPhoto(int w, int h) {
        doc->ClearStateHistory();
        delete doc->PhotoImage;
        doc->PhotoImage = Patterned(w, h);
        dialogsSeen.clear();
    }
    bool Run(int id) { return CommandRegistry::Instance().Execute(id); }
    ZOvUrize& Photo() { return *doc->PhotoImage; }
    Bytes Current() { return Of(Photo(), Photo().currentPixels); }
    int ProgressTotal() {
        frame->SetProgressPos(INT32_MAX);
        return frame->GetProgressPos();
    }

    FrameProgressHost host;
    bool cancel = false;
    std::vector<std::pair<int, int>> sliders;
    std::vector<std::string> dialogsSeen;
};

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
        const Bytes expected = Ranked(w, h, c.radius, c.rank);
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
