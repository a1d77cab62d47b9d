// The document's announcements: a document nobody watches runs every outline edit, an
// open and the history without a window; a subscriber hears what changed; history
// rows follow the steps they stand for, also when a step has none.
#include <QFile>
#include <QTemporaryDir>

#include "document/Busy.h"
#include "panes_fixture.h"
#include "platform/Commands.h"
#include "resources/CommandIds.h"
#include "views/ProcessingDlg.h"

namespace {

// Every announcement, in order.
struct Recorder : DocumentObserver {
    std::vector<DocEvent> events;
    bool holdsFiles = false;
    void OnDocumentChanged(const DocEvent& e) override { events.push_back(e); }
    bool HoldsFileOpening() const override { return holdsFiles; }
    std::vector<DocEvent> Take() { return std::exchange(events, {}); }
};

DocEvent Ev(DocChange c, int index = -1) { return DocEvent{c, index, false, {}}; }

std::string Describe(const std::vector<DocEvent>& events) {
    std::string s;
    for (const DocEvent& e : events)
        s += std::to_string(int(e.change)) + "(" + std::to_string(e.index) + (e.sizeChanged ? ",size" : "") +
             (e.text.empty() ? "" : "," + e.text) + ") ";
    return s;
}

void WritePng(const QString& path, int w, int h, uint8_t value) {
    ZOvUrize image(w, h, value, value, value);
    image.CopyBaseToOver();
    image.CopyOverToCurrent();
    ASSERT_TRUE(image.SavePng(QFile::encodeName(path).toStdString()));
}

}  // namespace

// No pane and no frame: the edits, an open, the history and the busy protocol run
// without a window to tell, and no pane repaint is ever requested.
TEST(DocumentAlone, RunsEveryEditOpenAndHistoryWithoutWindows) {
    ShellEnvironment env;
    int repaints = 0;
    CImagePane::SetRepaintRecorder([&](const CImagePane&, const QRegion&) { ++repaints; });
    setColorDialogHook([](RgbBytes) { return std::optional<RgbBytes>(RgbBytes{1, 2, 3}); });
    const QString photo = env.dir.path() + "/alone.png";
    WritePng(photo, 12, 10, 90);
    {
        CTavrelDoc doc;
        ASSERT_EQ(TheLeftView, nullptr);
        ASSERT_EQ(TheMainFrame, nullptr);

        ASSERT_TRUE(doc.OpenPhotoFile(photo));
        ASSERT_NE(doc.PhotoImage, nullptr);
        EXPECT_EQ(doc.Busy, 0) << "the busy scope clears the flag with no processing window";

        for (int i = 0; i < 4; ++i) doc.AddPoint(2 * i, i, 9, 9, 9);
        doc.InsertPoint(5, 5, 1, 1, 1, 2);
        doc.MovePoint(1, 7, 7);
        doc.SetPointColor(0, 4, 4, 4);
        doc.BuildSegmentRegion(4, 3, true);
        EXPECT_EQ(doc.FindNearestOtherPoint(0), 3);  // (4, 2) after the move of point 1
        doc.SelectedPoint = 1;
        doc.OnDuplicatePoint();
        doc.OnChangePointColor();
        doc.OnPointColor();
        doc.OnLineColor();
        doc.DeletePoint(0);
        EXPECT_EQ(doc.Points.size(), 5u);
        EXPECT_EQ(doc.PointR, std::vector<uint8_t>(5, 1));  // OnPointColor recoloured them all
        doc.OnDeleteAllPoints();
        EXPECT_TRUE(doc.Points.empty());
        doc.EnsureActualSize();
        EXPECT_TRUE(doc.CanOpenFiles());

        for (uint8_t v : {10, 20, 30}) {
            std::fill(doc.PhotoImage->currentPixels, doc.PhotoImage->currentPixels + doc.PhotoImage->BufferSize(), v);
            ASSERT_TRUE(doc.CommitHistoryStep("s", v != 20));
        }
        doc.OnEditUndo();
        doc.OnEditUndo();
        EXPECT_EQ(doc.PhotoImage->currentPixels[0], 10);
        doc.OnEditRedo();
        EXPECT_EQ(doc.PhotoImage->currentPixels[0], 20);
        doc.CutRedoTail();
        EXPECT_EQ(doc.LastState, 1);
        doc.ClearStateHistory();
        EXPECT_EQ(doc.LastState, -1);
        {
            BusyScope busy;
            ASSERT_TRUE(busy);
            AbortBusy();
            EXPECT_EQ(doc.Busy, 0);
        }
        EXPECT_TRUE(env.messages.empty());
    }
    EXPECT_EQ(repaints, 0);
    CImagePane::SetRepaintRecorder({});
    setColorDialogHook({});
}

// A recorder subscribed beside the frame and the panes hears exactly the changes.
class AnnouncementsTest : public PanesTest {
protected:
    void SetUp() override {
        PanesTest::SetUp();
        doc->Subscribe(&recorder);
    }
    void TearDown() override {
        doc->Unsubscribe(&recorder);
        PanesTest::TearDown();
    }
    Recorder recorder;
};

TEST_F(AnnouncementsTest, OutlineEditsAnnounceTheirBoxesAndBands) {
    ASSERT_TRUE(Open(WritePhoto("o.png", 300, 300, "png")));
    for (CPoint p : {CPoint{50, 50}, CPoint{250, 50}, CPoint{150, 250}}) doc->AddPoint(p.x, p.y, 0, 0, 0);
    recorder.Take();

    // A click on segment 0 in the left pane (at 1:1): the old selection's box, then the
    // new point's box and the bands of the two segments it splits into.
    frame->LeftPane->FitToWindow = 0;
    frame->LeftPane->UpdateScale();
    const CPoint on = frame->LeftPane->ClientPointOf(CPoint{150, 50});
    Click(frame->LeftPane, QPoint(on.x, on.y));
    ASSERT_EQ(doc->Points.size(), 4u);
    EXPECT_EQ(recorder.Take(), (std::vector<DocEvent>{Ev(DocChange::PointBox, 2), Ev(DocChange::CommandStates),
                                                      Ev(DocChange::PointBox, 1), Ev(DocChange::SegmentBand, 0),
                                                      Ev(DocChange::SegmentBand, 1)}));

    // The document's own outline commands.
    setColorDialogHook([](RgbBytes) { return std::optional<RgbBytes>(RgbBytes{5, 6, 7}); });
    doc->OnChangePointColor();
    EXPECT_EQ(recorder.Take(), (std::vector<DocEvent>{Ev(DocChange::PointBox, 1)}));
    doc->OnLineColor();
    EXPECT_EQ(recorder.Take(), (std::vector<DocEvent>{Ev(DocChange::PhotoPaneWhole)}));
    doc->OnDeleteAllPoints();
    const auto cleared = recorder.Take();
    EXPECT_EQ(std::count(cleared.begin(), cleared.end(), Ev(DocChange::WholeImage)), 1) << Describe(cleared);
    EXPECT_EQ(std::count(cleared.begin(), cleared.end(), Ev(DocChange::OutlineCleared)), 1) << Describe(cleared);
}

TEST_F(AnnouncementsTest, HistoryStepsAnnounceRowsAndUndoShowsThePhotoAfresh) {
    doc->PhotoImage = MakePhoto(4, 3, 0);
    ASSERT_TRUE(doc->CommitHistoryStep("one"));
    EXPECT_EQ(recorder.Take(), (std::vector<DocEvent>{DocEvent{DocChange::HistoryStepInserted, 0, false, "one"},
                                                      Ev(DocChange::HistoryStepSelected, 0),
                                                      Ev(DocChange::CommandStates)}));
    ASSERT_TRUE(doc->CommitHistoryStep("two", false));
    EXPECT_EQ(recorder.Take(), (std::vector<DocEvent>{Ev(DocChange::HistoryStepSelected, 1),
                                                      Ev(DocChange::CommandStates)}));
    doc->OnEditUndo();
    EXPECT_EQ(recorder.Take(), (std::vector<DocEvent>{Ev(DocChange::HistoryStepSelected, 0),
                                                      DocEvent{DocChange::PhotoPixels, -1, true, {}},
                                                      Ev(DocChange::CommandStates)}));
    doc->CutRedoTail();
    EXPECT_EQ(recorder.Take(), (std::vector<DocEvent>{Ev(DocChange::HistoryStepDeleted, 1)}));

    // A subscriber that has gone hears nothing more.
    doc->Unsubscribe(&recorder);
    ASSERT_TRUE(doc->CommitHistoryStep("three"));
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(frame->GetHistoryItemCount(), 2);
}

// Steps 0 and 2 have rows, step 1 has none; a text row sits above them. Undo and redo
// select the row of the step they reach, and none for the rowless step.
TEST_F(AnnouncementsTest, RowlessStepSelectsNoRowAndTheOthersTheirOwn) {
    doc->PhotoImage = MakePhoto(3, 3, 0);
    for (uint8_t v : {10, 20, 30}) {
        FillCurrent(*doc->PhotoImage, v);
        ASSERT_TRUE(doc->CommitHistoryStep(v == 10 ? "a" : v == 20 ? "b" : "c", v != 20));
        if (v == 10) frame->AddHistoryText("text");
    }
    ASSERT_EQ(frame->GetHistoryItemCount(), 3);
    EXPECT_EQ(frame->GetHistoryItemText(1), "a");
    EXPECT_EQ(frame->GetHistoryItemText(2), "c");
    EXPECT_EQ(frame->History().SelectedRow(), 2);

    const struct {
        bool undo;
        int state;
        uint8_t pixel;
        int selectedRow;
    } walk[] = {{true, 1, 20, -1}, {true, 0, 10, 1}, {false, 1, 20, -1}, {false, 2, 30, 2}};
    for (const auto& step : walk) {
        step.undo ? doc->OnEditUndo() : doc->OnEditRedo();
        EXPECT_EQ(doc->CurrentState, step.state);
        EXPECT_EQ(doc->PhotoImage->currentPixels[0], step.pixel);
        EXPECT_EQ(frame->History().SelectedRow(), step.selectedRow) << "state " << step.state;
    }
    EXPECT_TRUE(env.messages.empty());

    // A new step from state 0 cuts the tail: the rowless step takes no row with it.
    doc->OnEditUndo();
    doc->OnEditUndo();
    ASSERT_TRUE(doc->CommitHistoryStep("d"));
    ASSERT_EQ(frame->GetHistoryItemCount(), 3);
    EXPECT_EQ(frame->GetHistoryItemText(0), "text");
    EXPECT_EQ(frame->GetHistoryItemText(2), "d");
    EXPECT_EQ(frame->StepOfRow(2), 1);
    EXPECT_TRUE(frame->IsHistoryItemSelected(2));
}

// An editing command's repaint: the photo pane alone, its image rectangle, or a refit
// and all of it when the size changed.
TEST_F(AnnouncementsTest, PhotoChangedRepaintsThePhotoPaneOnly) {
    ASSERT_TRUE(Open(WritePhoto("c.png", 40, 30, "png")));
    CTavrelView& left = *frame->LeftPane;
    left.FitToWindow = 1;
    left.UpdateScale();
    QApplication::processEvents();
    std::vector<std::pair<const CImagePane*, QRegion>> repaints;
    CImagePane::SetRepaintRecorder([&](const CImagePane& p, const QRegion& r) { repaints.emplace_back(&p, r); });

    left.DrawMode = 1;
    doc->AnnouncePhotoChanged(false);
    EXPECT_EQ(left.DrawMode, 4);
    ASSERT_EQ(repaints.size(), 1u);
    EXPECT_EQ(repaints[0].first, &left);
    const CRect image = left.GetImageDisplayRect();
    EXPECT_EQ(repaints[0].second, QRegion(image.left, image.top, image.Width(), image.Height()));

    repaints.clear();
    const float before = left.Scale;
    delete doc->PhotoImage;
    doc->PhotoImage = MakePhoto(80, 30, 1);
    left.DrawMode = 2;
    doc->AnnouncePhotoChanged(true);
    EXPECT_EQ(left.DrawMode, 4);
    EXPECT_LT(left.Scale, before);
    ASSERT_FALSE(repaints.empty());
    for (const auto& [pane, region] : repaints) EXPECT_EQ(pane, &left);
    EXPECT_TRUE(repaints.back().second.contains(QRect(QPoint(0, 0), left.ClientSize())) ||
                repaints.front().second.contains(QRect(QPoint(0, 0), left.ClientSize())));
}

// The busy flag belongs to the busy scope and "中止": hiding the window leaves it, and
// a subscriber that runs a capture keeps files from being opened.
TEST_F(AnnouncementsTest, BusyFlagFollowsTheScopeNotTheWindow) {
    {
        BusyScope busy;
        ASSERT_TRUE(busy);
        EXPECT_TRUE(TheLeftView->ProcessingDlg->IsVisible());
        TheLeftView->HideProcessingDialog();
        EXPECT_EQ(doc->Busy, 1);
        EXPECT_EQ(recorder.Take(), (std::vector<DocEvent>{Ev(DocChange::BusyStarted)}));
    }
    EXPECT_EQ(doc->Busy, 0);
    EXPECT_EQ(recorder.Take(), (std::vector<DocEvent>{Ev(DocChange::BusyEnded)}));

    EXPECT_TRUE(doc->CanOpenFiles());
    recorder.holdsFiles = true;
    EXPECT_FALSE(doc->CanOpenFiles());
    EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(ID_OPEN_PHOTO).enabled);
}
