// The frame's services: the bottom bar's texts and progress, the history list's rows
// by position and by what they stand for, the photo mosaic's frame rows.
#include <QApplication>
#include <QDockWidget>
#include <QListWidget>

#include "shell_fixture.h"
#include "views/QRNView.h"

using FrameServicesTest = ShellTest;

// Each row is the mark (○ when enabled, × when not), the use count zero-padded to six digits, and
// the name, joined by three spaces; a seven-digit count such as 1234567 keeps every digit.
TEST(FrameRowText, MarkUseCountAndName) {
    struct Case {
        bool enabled;
        int count;
        const char* expected;
    } cases[] = {
        {true, 0, "○   000000   pic_000003.jpg"},
        {true, 12, "○   000012   pic_000003.jpg"},
        {false, 12, "×   000012   pic_000003.jpg"},
        {true, 1234567, "○   1234567   pic_000003.jpg"},  // never cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFrameRow(c.enabled, c.count, "pic_000003.jpg"), QString::fromUtf8(c.expected));
}

TEST_F(FrameServicesTest, RowServicesAtTheEdges) {
    Build();
    for (const char* t : {"a", "b", "c"}) frame->InsertHistoryItem(t, -1);
    // A position past the end (5, with three rows) is refused with -1 and adds nothing, while
    // position 3, equal to the count, is accepted as the end.
    EXPECT_EQ(frame->InsertHistoryItem("x", 5), -1);
    EXPECT_EQ(frame->GetHistoryItemCount(), 3);
    EXPECT_EQ(frame->InsertHistoryItem("d", 3), 3);
    EXPECT_EQ(frame->GetHistoryItemText(3), "d");
    // Rows 4 and -1 do not exist, and reading them gives empty text.
    EXPECT_EQ(frame->GetHistoryItemText(4), "");
    EXPECT_EQ(frame->GetHistoryItemText(-1), "");

    frame->SelectHistoryItem(1);
    EXPECT_TRUE(frame->IsHistoryItemSelected(1));
    frame->SelectHistoryItem(7);  // a missing row: nothing is selected
    EXPECT_FALSE(frame->IsHistoryItemSelected(1));
    frame->SelectHistoryItem(2);
    // A position of -1 also leaves no row selected.
    frame->SelectHistoryItem(-1);
    EXPECT_FALSE(frame->IsHistoryItemSelected(2));

    // Deleting row 9 when there are four rows changes nothing.
    frame->DeleteHistoryItem(9);
    EXPECT_EQ(frame->GetHistoryItemCount(), 4);
    // AddHistoryText puts its row at the top, row 0, above the four inserted rows.
    frame->AddHistoryText("top");
    EXPECT_EQ(frame->GetHistoryItemText(0), "top");
    frame->ClearHistoryList();
    EXPECT_EQ(frame->GetHistoryItemCount(), 0);
}

// Text and frame rows inserted at the top never shift what the steps find.
TEST_F(FrameServicesTest, StepRowsAreFoundByStepNotByPosition) {
    Build();
    frame->InsertStepItem("s0", 0);
    frame->AddHistoryText("text 1");
    frame->InsertStepItem("s1", 1);
    frame->InsertStepItem("s2", 2);
    frame->AddHistoryText("text 2");
    // The list now reads text 2, text 1, s0, s1, s2: text rows go on top and step rows follow in
    // step order, so step 2 sits at row 4.
    EXPECT_EQ(frame->GetHistoryItemText(0), "text 2");
    EXPECT_EQ(frame->GetHistoryItemText(2), "s0");
    EXPECT_EQ(frame->GetHistoryItemText(4), "s2");

    frame->SelectStepItem(1);
    EXPECT_TRUE(frame->IsHistoryItemSelected(3));
    // StepOfRow maps a row back to its step; row 3 gives step 1, and a text row gives -1.
    EXPECT_EQ(frame->StepOfRow(3), 1);
    EXPECT_EQ(frame->StepOfRow(0), -1);

    // The redo cut deletes steps 2 and 1, never the texts above them.
    frame->DeleteStepItem(2);
    frame->DeleteStepItem(1);
    EXPECT_EQ(frame->GetHistoryItemCount(), 3);
    EXPECT_EQ(frame->GetHistoryItemText(0), "text 2");
    EXPECT_EQ(frame->GetHistoryItemText(1), "text 1");
    EXPECT_EQ(frame->GetHistoryItemText(2), "s0");
    frame->DeleteStepItem(5);  // no such step
    EXPECT_EQ(frame->GetHistoryItemCount(), 3);
    // Step 9 has no row, and row 2 (s0) stays unselected.
    frame->SelectStepItem(9);
    EXPECT_FALSE(frame->IsHistoryItemSelected(2));
}

TEST_F(FrameServicesTest, FrameRowsNewestFirstAndRefreshedInPlace) {
    Build();
    for (int i = 0; i < 5; ++i) {
        doc->FrameNames.push_back("pic_00000" + std::to_string(i) + ".jpg");
        doc->FrameUseCount.push_back(i);
        doc->FrameEnabled.push_back(i == 2 ? 0 : 1);
        frame->AddFrameItem(i);
    }
    // Rows are newest first, so with five frames frame i sits at row 4 - i: frame 0 at row 4 and
    // frame 4 at row 0.
    frame->SelectFrameItem(0);
    EXPECT_TRUE(frame->IsHistoryItemSelected(4));
    frame->SelectFrameItem(4);
    EXPECT_TRUE(frame->IsHistoryItemSelected(0));

    // A new row shows "○" whatever the frame's flag; a refresh shows the flag.
    EXPECT_EQ(frame->GetHistoryItemText(2), QString::fromUtf8("○   000002   pic_000002.jpg"));
    // RefreshFrameItem rewrites frame 2's row where it stands, now reading the enabled flag 0 as ×
    // and the count 40, and that row is then the selected one.
    doc->FrameUseCount[2] = 40;
    frame->RefreshFrameItem(2);
    EXPECT_EQ(frame->GetHistoryItemText(2), QString::fromUtf8("×   000040   pic_000002.jpg"));
    EXPECT_TRUE(frame->IsHistoryItemSelected(2));

    // A text row at the top does not move what frame 0 means.
    frame->AddHistoryText("text");
    // The text row pushes frame 0 from row 4 to row 5, and FrameOfRow still maps row 5 back to
    // frame 0.
    frame->SelectFrameItem(0);
    EXPECT_TRUE(frame->IsHistoryItemSelected(5));
    EXPECT_EQ(frame->FrameOfRow(5), 0);
}

TEST_F(FrameServicesTest, DoubleClickTogglesFrameUnlessBusyOrNotAFrame) {
    Build();
    doc->FrameNames = {"a.jpg", "b.jpg"};
    doc->FrameUseCount = {0, 3};
    doc->FrameEnabled = {1, 1};
    frame->AddFrameItem(0);
    frame->AddFrameItem(1);
    frame->AddHistoryText("text");

    // The rows read text, b.jpg, a.jpg, so frame 1 is row 1.
    frame->SelectFrameItem(1);
    // While doc->Busy is nonzero, a double click changes neither the frame's flag nor its row
    // text.
    doc->Busy = 1;
    frame->OnHistoryListDblClk();
    EXPECT_EQ(doc->FrameEnabled[1], 1);
    EXPECT_EQ(frame->GetHistoryItemText(1), QString::fromUtf8("○   000003   b.jpg"));

    // Once idle, the same double click flips the flag from 1 to 0, rewrites the row with ×, and
    // keeps row 1 selected.
    doc->Busy = 0;
    frame->OnHistoryListDblClk();
    EXPECT_EQ(doc->FrameEnabled[1], 0);
    EXPECT_EQ(frame->GetHistoryItemText(1), QString::fromUtf8("×   000003   b.jpg"));
    EXPECT_TRUE(frame->IsHistoryItemSelected(1));

    // The text row stands for no frame.
    frame->SelectHistoryItem(0);
    frame->OnHistoryListDblClk();
    EXPECT_EQ(doc->FrameEnabled, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(frame->GetHistoryItemText(0), "text");
}

TEST_F(FrameServicesTest, ProgressRangeStartsAtLowEndAndPositionsAreClamped) {
    Build();
    EXPECT_FALSE(frame->IsProgressVisible());
    // Before progress begins, the second text holds the tile coordinates; BeginProgress shows the
    // bar and empties that text.
    frame->ShowTileCoordinates();
    EXPECT_FALSE(frame->SecondText().isEmpty());
    frame->BeginProgress();
    EXPECT_TRUE(frame->IsProgressVisible());
    EXPECT_TRUE(frame->SecondText().isEmpty());

    frame->SetProgressRange(0, 10);
    frame->SetProgressPos(7);
    EXPECT_EQ(frame->GetProgressPos(), 7);
    // A second operation starts again at its low end.
    frame->SetProgressRange(5, 2 * 10);
    EXPECT_EQ(frame->GetProgressPos(), 5);
    // Positions outside the range are clamped to it: 1000 becomes 20 and -3 becomes 5.
    frame->SetProgressPos(1000);
    EXPECT_EQ(frame->GetProgressPos(), 20);
    frame->SetProgressPos(-3);
    EXPECT_EQ(frame->GetProgressPos(), 5);

    // The status text keeps non-ASCII text unchanged.
    frame->SetStatusText("ぼかし");
    EXPECT_EQ(frame->StatusText(), "ぼかし");
}

// Rows are counted from the bottom: with 10 rows, the hovered row 0 shows as y = 10 - 1 - 0 = 9,
// while the column shows as it is, x=3.
TEST_F(FrameServicesTest, TileCoordinatesCountRowsFromTheBottom) {
    Build();
    doc->MosaicRows = 10;
    TheRightView->HoverTileCol = 3;
    TheRightView->HoverTileRow = 0;
    frame->ShowTileCoordinates();
    EXPECT_EQ(frame->SecondText(), "x=3 , y=9");
}

TEST_F(FrameServicesTest, HistoryListFillsTheSideBar) {
    Build();
    frame->resize(1200, 800);
    frame->show();
    frame->RightBar->show();
    QApplication::processEvents();
    const QWidget* bar = frame->RightBar->widget();
    const QListWidget* list = frame->History().widget();
    // The list fills the right bar's widget from its top-left corner at full height, three pixels
    // narrower than the bar.
    EXPECT_EQ(list->geometry(), QRect(0, 0, bar->width() - 3, bar->height()));
    // It follows the bar when the frame changes size.
    frame->resize(1000, 600);
    QApplication::processEvents();
    EXPECT_EQ(list->geometry(), QRect(0, 0, bar->width() - 3, bar->height()));
    // The bar stays shorter than the frame's 600-pixel height.
    EXPECT_LT(bar->height(), 600);
}
