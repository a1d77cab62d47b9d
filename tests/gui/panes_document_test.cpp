// The document's outline, its photo slots and the commands around them: the point
// list and its selection, opening a photo (and failing to, also on a named pipe or a
// folder), the copies between the
// slots, the colour commands and the line-click sensitivity dialog.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "document/OutlineGeometry.h"
#include "platform/Progress.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "panes_fixture.h"
#include "support/SpecialFiles.h"
#include "views/LimitDistanceDlg.h"
#include "views/ProcessingDlg.h"

namespace {

// Builds a QString from the UTF-8 bytes of a literal, so the Japanese texts in this file compare
// equal to what the code under test produces.
QString U(const char* s) { return QString::fromUtf8(s); }

// Gathers a brace list of points into a vector, so it can be compared with doc->Points in a single
// EXPECT_EQ.
std::vector<CPoint> Pts(std::initializer_list<CPoint> p) { return p; }

}  // namespace

using PanesDocumentTest = PanesTest;

// AddPoint and InsertPoint return the new point count, and both select the point they add. Each
// point's colour channels live in PointR, PointG and PointB, kept in step with Points.
TEST_F(PanesDocumentTest, SelectionFollowsAddInsertAndDelete) {
    EXPECT_EQ(doc->AddPoint(1, 1, 9, 8, 7), 1);
    EXPECT_EQ(doc->SelectedPoint, 0);
    doc->AddPoint(2, 2, 0, 0, 0);
    // Inserting at 0 puts the new point first and selects it.
    EXPECT_EQ(doc->InsertPoint(5, 5, 1, 2, 3, 0), 3);
    EXPECT_EQ(doc->Points, Pts({{5, 5}, {1, 1}, {2, 2}}));
    EXPECT_EQ(doc->SelectedPoint, 0);
    // The red channels follow the new order: 1 from the inserted point, then 9 and 0 from the two
    // points added before it.
    EXPECT_EQ(doc->PointR, (std::vector<uint8_t>{1, 9, 0}));
    // Inserting at the count appends.
    EXPECT_EQ(doc->InsertPoint(7, 7, 0, 0, 0, 3), 4);
    EXPECT_EQ(doc->Points.back(), (CPoint{7, 7}));
    EXPECT_EQ(doc->SelectedPoint, 3);

    // Each case is the selected index, the deleted index and the selection expected afterwards.
    // Deleting below the selection moves it down one (3 becomes 2). Deleting above it leaves it
    // alone (3 stays 3). Deleting the selected point clears it to -1, and no selection stays none.
    const struct {
        int selected, deleted, after;
    } cases[] = {{3, 1, 2}, {3, 4, 3}, {3, 3, -1}, {-1, 2, -1}, {0, 4, 0}};
    for (const auto& c : cases) {
        doc->RemoveAllPoints();
        // Every case starts again from five points, so each deletion returns 4.
        for (int i = 0; i < 5; ++i) doc->AddPoint(i * 10, i, uint8_t(i), 0, 0);
        doc->SelectedPoint = c.selected;
        EXPECT_EQ(doc->DeletePoint(c.deleted), 4);
        EXPECT_EQ(doc->SelectedPoint, c.after) << c.selected << " " << c.deleted;
        // The colour vectors shrink with the points, not just Points itself.
        EXPECT_EQ(doc->PointR.size(), 4u);
        EXPECT_EQ(doc->PointB.size(), 4u);
    }
    // Indices that name no point change nothing.
    EXPECT_EQ(doc->DeletePoint(4), 4);
    // With four points left, index 4 is one past the end and -1 is below it, so both deletions
    // leave the count at 4.
    EXPECT_EQ(doc->DeletePoint(-1), 4);
    // MovePoint and SetPointColor are called here with indices that name no point.
    doc->MovePoint(9, 1, 1);
    doc->SetPointColor(-1, 1, 1, 1);
    // Moves are not clamped to the photo.
    doc->MovePoint(0, -50, 1 << 30);
    EXPECT_EQ(doc->Points[0], (CPoint{-50, 1 << 30}));
    // RemoveAllPoints empties the points and their colours and drops the selection back to -1.
    doc->RemoveAllPoints();
    EXPECT_TRUE(doc->Points.empty() && doc->PointG.empty());
    EXPECT_EQ(doc->SelectedPoint, -1);
}

// The outline is closed, so segment 2 runs from point 2 (10,20) back to point 0 (30,20). Point 1
// at (0,99) plays no part in it.
TEST_F(PanesDocumentTest, SegmentRegionOfTheLastSegmentClosesOnPointZero) {
    doc->AddPoint(30, 20, 0, 0, 0);
    doc->AddPoint(0, 99, 0, 0, 0);
    doc->AddPoint(10, 20, 0, 0, 0);
    doc->BuildSegmentRegion(2, 2, true);
    // The band keeps each end of the segment and the points 3 pixels either side of it, across the
    // horizontal segment: x from 30 to 10, y 17, 20 and 23. That gives the box 10..30 by 17..23.
    const SegmentBandPoints band{{{30, 17}, {30, 20}, {30, 23}, {10, 23}, {10, 20}, {10, 17}}};
    EXPECT_EQ(doc->SegmentBand, band);
    EXPECT_EQ(doc->SegmentRegion.GetBox(), CRect(10, 17, 30, 23));
    // Without the region only the band changes.
    doc->BuildSegmentRegion(0, 1, false);
    EXPECT_EQ(doc->SegmentRegion.GetBox(), CRect(10, 17, 30, 23));
    // The band is rebuilt for segment 0, while the box still holds the region from the previous
    // call.
    EXPECT_EQ(doc->SegmentBand[4], (CPoint{30, 20}));
}

TEST_F(PanesDocumentTest, OpeningAPhotoFillsTheThreeSlotsAndStartsAfresh) {
    // A previous photo with an outline, a result, editor states and mosaic files.
    ASSERT_TRUE(Open(WritePhoto("old.png", 40, 30, "png")));
    for (int i = 0; i < 20; ++i) doc->AddPoint(i, i, 1, 2, 3);
    doc->HasResult = 1;
    doc->RetouchState = 1;
    // Two committed steps give a state 1 whose temp file name is kept here, so the test can check
    // the new open deletes it.
    ASSERT_TRUE(doc->CommitHistoryStep("step 0"));
    ASSERT_TRUE(doc->CommitHistoryStep("step 1"));
    const std::string state1 = doc->MakeTempFileName(1);
    // Empty mosaic files 0 and 1 are created only so that their removal can be checked after the
    // next open.
    for (int n : {0, 1}) {
        QFile f(QString::fromStdString(doc->MakeMosaicFileName(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    doc->TempFile0Saved = doc->TempFile1Saved = 1;

    // A JPEG and then a PNG are opened one after the other, so the second open also replaces a
    // freshly opened photo.
    for (const char* format : {"jpg", "png"}) {
        const QString name = QString("photo.") + format;
        ASSERT_TRUE(Open(WritePhoto(name.toUtf8().constData(), 64, 48, format))) << format;
        ZOvUrize& photo = *doc->PhotoImage;
        EXPECT_EQ(photo.width, 64);
        EXPECT_EQ(photo.height, 48);
        // An open copies the photo into the work image's current and over buffers and into the
        // spare's current buffer. The work image's base and the spare's over buffer are left
        // unallocated.
        EXPECT_TRUE(SameBuffer(photo, photo.currentPixels, *doc->WorkImage, doc->WorkImage->currentPixels));
        EXPECT_TRUE(SameBuffer(photo, photo.currentPixels, *doc->WorkImage, doc->WorkImage->overPixels));
        EXPECT_TRUE(SameBuffer(photo, photo.currentPixels, *doc->SpareImage, doc->SpareImage->currentPixels));
        EXPECT_FALSE(doc->WorkImage->basePixels);
        EXPECT_FALSE(doc->SpareImage->overPixels);
        EXPECT_EQ(frame->GetHistoryItemText(0), U("ファイルを開く ( ") + name + " )");
    }
    EXPECT_TRUE(doc->Points.empty());
    EXPECT_EQ(doc->SelectedPoint, -1);
    EXPECT_EQ(doc->HasResult, 0);
    EXPECT_EQ(doc->RetouchState, 0);
    // The states and files of the previous photo are gone, with their rows.
    EXPECT_EQ(doc->CurrentState, -1);
    EXPECT_EQ(doc->LastState, -1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(state1)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(doc->MakeMosaicFileName(0))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(doc->MakeMosaicFileName(1))));
    EXPECT_EQ(doc->TempFile0Saved + doc->TempFile1Saved, 0);
    // The history list keeps only the rows of the last open, and none of them refers to a
    // committed step.
    EXPECT_EQ(frame->GetHistoryItemCount(), 3);  // the three opening rows
    for (int r = 0; r < 3; ++r) EXPECT_EQ(frame->StepOfRow(r), -1);
    EXPECT_EQ(doc->Busy, 0);
    EXPECT_FALSE(frame->LeftPane->ProcessingDlg->IsVisible());
    EXPECT_TRUE(env.messages.empty());
}

TEST_F(PanesDocumentTest, AFileThatDoesNotDecodeKeepsEverything) {
    ASSERT_TRUE(Open(WritePhoto("good.jpg", 32, 24)));
    doc->AddPoint(3, 4, 0, 0, 0);
    doc->HasResult = 1;
    ZOvUrize* photo = doc->PhotoImage;
    ZOvUrize* work = doc->WorkImage;
    // A byte copy of the photo, so each failed open can be checked for leaving the pixels
    // untouched.
    const std::vector<uint8_t> before(photo->currentPixels, photo->currentPixels + photo->BufferSize());
    const int rows = frame->GetHistoryItemCount();

    // Not an image, a truncated JPEG, and no file at all; and a JPEG whose header
    // claims 30000 x 20000, beyond the size limits, which the message names.
    const QString junk = env.dir.path() + "/junk.jpg";
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a photo");
    f.close();
    // A valid 64 x 64 JPEG cut to its first 200 bytes.
    QFile good(WritePhoto("cut.jpg", 64, 64));
    ASSERT_TRUE(good.open(QIODevice::ReadWrite));
    good.resize(200);
    good.close();
    QFile huge(WritePhoto("huge.jpg", 64, 64));
    ASSERT_TRUE(huge.open(QIODevice::ReadWrite));
    QByteArray bytes = huge.readAll();
    // In the JPEG baseline frame header, the two marker bytes, two length bytes and one precision
    // byte come before the height, so sof + 5 is where the height starts, followed by the width.
    const qsizetype sof = bytes.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    bytes.replace(sof + 5, 4, QByteArray("\x4E\x20\x75\x30", 4));  // height 20000, width 30000
    huge.seek(0);
    huge.write(bytes);
    huge.close();
    // Followed by 6 GB: refused from its header all the same, nothing of the rest read.
    ASSERT_TRUE(QFile::resize(huge.fileName(), qint64(6) << 30));
    // A named pipe nobody writes and a folder named like a photo: refused at once.
    const QString pipe = env.dir.path() + "/pipe.jpg";
    // Nothing ever writes to this pipe, so an open that tried to read from it would block.
    ASSERT_TRUE(MakeFifo(QFile::encodeName(pipe).toStdString()));
    ASSERT_TRUE(QDir(env.dir.path()).mkdir("x.jpg"));
    const QString cannotOpen = U("ファイルを開けませんでした。");
    // Each path is paired with the one message its failed open must show. Only the oversized
    // header gets the size message; every other case gets the generic one.
    const std::pair<QString, QString> cases[] = {
        {junk, cannotOpen},
        {good.fileName(), cannotOpen},
        {env.dir.path() + "/missing.png", cannotOpen},
        {huge.fileName(), QString::fromStdString(ZOvUrize::TooLargeMessage(30000, 20000))},
        {pipe, cannotOpen},
        {env.dir.path() + "/x.jpg", cannotOpen},
    };
    for (const auto& [path, message] : cases) {
        env.messages.clear();
        // For every path the test requires Rescued() to be false; its failure message names a wait
        // on the pipe.
        PipeRescue rescue(QFile::encodeName(pipe).toStdString());
        EXPECT_FALSE(Open(path));
        EXPECT_FALSE(rescue.Rescued()) << "waited on the pipe";
        EXPECT_EQ(env.messages, std::vector<QString>{message}) << path.toStdString();
        // A failed open keeps the same image objects, the same pixels, the outline, the result
        // flag and the history rows, and leaves the document not busy.
        EXPECT_EQ(doc->PhotoImage, photo);
        EXPECT_EQ(doc->WorkImage, work);
        EXPECT_EQ(std::vector<uint8_t>(photo->currentPixels, photo->currentPixels + photo->BufferSize()), before);
        EXPECT_EQ(doc->Points.size(), 1u);
        EXPECT_EQ(doc->HasResult, 1);
        EXPECT_EQ(frame->GetHistoryItemCount(), rows);
        EXPECT_EQ(doc->Busy, 0);
    }
}

namespace {

// Clears the busy flag at the first pump, as the processing window's button does.
class AbortingHost : public ProgressHost {
public:
    void PumpMessages() override {
        if (TheDoc) TheDoc->Busy = 0;
    }
    // Once the first pump has cleared Busy, the next poll through IsBusy reads false, which is how
    // the run sees the abort.
    bool IsBusy() override { return TheDoc && TheDoc->Busy; }
    // Messages routed through this host are collected here, apart from the message-box hook, so
    // the test can count them.
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

}  // namespace

TEST_F(PanesDocumentTest, AbortedOpenSaysSoOnceAndKeepsThePhoto) {
    ASSERT_TRUE(Open(WritePhoto("first.png", 20, 10, "png")));
    ZOvUrize* photo = doc->PhotoImage;
    const QString second = WritePhoto("second.png", 30, 30, "png");
    AbortingHost host;
    // The aborting host is installed only for the second open; passing nullptr afterwards hands
    // progress back to the default host.
    setProgressHost(&host);
    env.messages.clear();
    EXPECT_FALSE(Open(second));
    setProgressHost(nullptr);
    // The abort is reported exactly once, through the host, and no message box is shown.
    EXPECT_EQ(host.shown, std::vector<std::string>{kMsgAborted});
    EXPECT_TRUE(env.messages.empty());
    // The first photo's object and its 20-pixel width both survive the aborted open.
    EXPECT_EQ(doc->PhotoImage, photo);
    EXPECT_EQ(doc->PhotoImage->width, 20);
}

// While busy, opening is refused outright. Busy is left at 1 and the menu command is disabled.
TEST_F(PanesDocumentTest, NothingOpensWhileBusy) {
    const QString path = WritePhoto("p.jpg", 16, 16);
    doc->Busy = 1;
    EXPECT_FALSE(Open(path));
    EXPECT_EQ(doc->PhotoImage, nullptr);
    EXPECT_EQ(doc->Busy, 1);
    EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(ID_OPEN_PHOTO).enabled);
    // Busy is cleared by hand, since nothing else in the test resets it.
    doc->Busy = 0;
}

TEST_F(PanesDocumentTest, OpenCommandAsksForAPhotoAndClearsRefinedOnCancel) {
    const QString path = WritePhoto("asked.png", 12, 9, "png");
    QString filter;
    // The hook returns an empty string, as Cancel in the file dialog would, and records the filter
    // it was given.
    setFileDialogHook([&](bool saving, const QString& f, const QString&) {
        EXPECT_FALSE(saving);
        filter = f;
        return QString();
    });
    // Set beforehand so the test can show that the open command clears it, even when the dialog is
    // cancelled.
    frame->LeftPane->OutlineRefined = 1;
    ASSERT_TRUE(CommandRegistry::Instance().Execute(ID_OPEN_PHOTO));
    EXPECT_EQ(filter, U(kPhotoFileFilter));
    EXPECT_EQ(doc->PhotoImage, nullptr);
    EXPECT_EQ(frame->LeftPane->OutlineRefined, 0);
    // The filter string as the dialog receives it after DialogFilter has turned it into Qt's "name
    // (patterns);;" form.
    EXPECT_EQ(DialogFilter(filter), U("全ての対応ファイル(*.jpg,*.jpeg,*.png) (*.jpg *.JPG *.jpeg *.JPEG *.png *.PNG);;"
                                      "Jpegファイル(*.jpg,*jpeg) (*.jp*g *.JP*G);;pngファイル(*.png) (*.png *.PNG)"));

    setFileDialogHook([&](bool, const QString&, const QString&) { return path; });
    ASSERT_TRUE(CommandRegistry::Instance().Execute(ID_OPEN_PHOTO));
    ASSERT_NE(doc->PhotoImage, nullptr);
    EXPECT_EQ(doc->PhotoImage->width, 12);
}

TEST_F(PanesDocumentTest, SlotCopiesOfEqualSizes) {
    ASSERT_TRUE(Open(WritePhoto("s.png", 9, 7, "png")));
    ZOvUrize& photo = *doc->PhotoImage;
    ZOvUrize& work = *doc->WorkImage;
    // BackupPhoto copies photo current into work base. CommitWorkImage copies work current into
    // photo current, so byte 5 becomes 7. RevertCommit copies work base back into photo current.
    // RestoreWorkImage copies photo current into work current.
    EXPECT_TRUE(doc->BackupPhoto());
    EXPECT_TRUE(SameBuffer(work, work.basePixels, photo, photo.currentPixels));
    FillCurrent(work, 7);
    EXPECT_TRUE(doc->CommitWorkImage());
    EXPECT_EQ(photo.currentPixels[5], 7);
    EXPECT_TRUE(doc->RevertCommit());
    EXPECT_TRUE(SameBuffer(photo, photo.currentPixels, work, work.basePixels));
    EXPECT_NE(photo.currentPixels[5], 7);
    EXPECT_TRUE(doc->RestoreWorkImage());
    EXPECT_TRUE(SameBuffer(work, work.currentPixels, photo, photo.currentPixels));
    doc->SpareImage->CopyToOver();
    doc->SpareImage->CopyToBase();
    // ResetSpareImage puts the photo back into the spare's current buffer and frees the over and
    // base buffers that were just made.
    doc->ResetSpareImage();
    EXPECT_TRUE(SameBuffer(*doc->SpareImage, doc->SpareImage->currentPixels, photo, photo.currentPixels));
    EXPECT_FALSE(doc->SpareImage->overPixels || doc->SpareImage->basePixels);
}

TEST_F(PanesDocumentTest, SlotCopiesRefuseImagesOfDifferentSizes) {
    ASSERT_TRUE(Open(WritePhoto("a.png", 10, 6, "png")));
    using Copy = bool (CTavrelDoc::*)();
    // The four copies, taken as member pointers so that each one is tried against every mismatched
    // size.
    const Copy copies[] = {&CTavrelDoc::BackupPhoto, &CTavrelDoc::RestoreWorkImage, &CTavrelDoc::CommitWorkImage,
                           &CTavrelDoc::RevertCommit};
    // The work image of another size, as the photo mosaic leaves it: wider and lower,
    // narrower and higher, and one pixel narrower only.
    for (const auto& [w, h] : {std::pair{33, 21}, std::pair{5, 40}, std::pair{9, 6}}) {
        delete doc->WorkImage;
        doc->WorkImage = MakePhoto(w, h, 50);
        // The base buffer is filled so that RevertCommit has a source and fails on size, not on a
        // missing buffer.
        doc->WorkImage->CopyToBase();
        ZOvUrize& photo = *doc->PhotoImage;
        ZOvUrize& work = *doc->WorkImage;
        const std::vector<uint8_t> photoBytes(photo.currentPixels, photo.currentPixels + photo.BufferSize());
        const std::vector<uint8_t> workBytes(work.currentPixels, work.currentPixels + work.BufferSize());
        for (Copy copy : copies) {
            env.messages.clear();
            // Each copy returns false with the one size-mismatch message and changes neither
            // image, not even the work image's base.
            EXPECT_FALSE((doc.get()->*copy)()) << w;
            EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgPhotoWorkSizeMismatch)});
            EXPECT_EQ(photo.width, 10);
            EXPECT_EQ(photo.height, 6);
            EXPECT_EQ(work.width, w);
            EXPECT_EQ(work.height, h);
            EXPECT_EQ(std::vector<uint8_t>(photo.currentPixels, photo.currentPixels + photo.BufferSize()), photoBytes);
            EXPECT_EQ(std::vector<uint8_t>(work.currentPixels, work.currentPixels + work.BufferSize()), workBytes);
            EXPECT_EQ(std::vector<uint8_t>(work.basePixels, work.basePixels + work.BufferSize()), workBytes);
        }
    }
    // Without the source buffer a copy does nothing and says nothing.
    env.messages.clear();
    // With the work image's base freed, RevertCommit has nothing to copy from, so it fails without
    // showing a message.
    doc->WorkImage->FreeBase();
    EXPECT_FALSE(doc->RevertCommit());
    EXPECT_TRUE(env.messages.empty());
}

TEST_F(PanesDocumentTest, DeleteAllShowsThePlainPhotoAndIsRefusedWhileBusy) {
    ASSERT_TRUE(Open(WritePhoto("d.png", 8, 8, "png")));
    for (int i = 0; i < 4; ++i) doc->AddPoint(i, i, 0, 0, 0);
    FillCurrent(*doc->WorkImage, 1);
    std::fill(doc->WorkImage->overPixels, doc->WorkImage->overPixels + doc->WorkImage->BufferSize(), 2);
    doc->HasResult = 1;
    frame->LeftPane->DoubleClicked = frame->LeftPane->OutlineRefined = 1;
    CommandRegistry& commands = CommandRegistry::Instance();

    // While busy, the command is disabled, and even a direct call to the handler keeps all four
    // points.
    doc->Busy = 1;
    EXPECT_FALSE(commands.UpdateUi(ID_DELETE_ALL_POINTS).enabled);
    doc->OnDeleteAllPoints();
    EXPECT_EQ(doc->Points.size(), 4u);
    doc->Busy = 0;

    EXPECT_TRUE(commands.UpdateUi(ID_DELETE_ALL_POINTS).enabled);
    EXPECT_TRUE(commands.UpdateUi(ID_SAVE_POINTS).enabled);
    // Deleting all points resets the work image's current and over buffers to the photo, drops the
    // result and clears both of the left pane's flags. With no points left, deleting and saving
    // are disabled.
    ASSERT_TRUE(commands.Execute(ID_DELETE_ALL_POINTS));
    EXPECT_TRUE(doc->Points.empty());
    const ZOvUrize& photo = *doc->PhotoImage;
    EXPECT_TRUE(SameBuffer(photo, photo.currentPixels, *doc->WorkImage, doc->WorkImage->currentPixels));
    EXPECT_TRUE(SameBuffer(photo, photo.currentPixels, *doc->WorkImage, doc->WorkImage->overPixels));
    EXPECT_EQ(doc->HasResult, 0);
    EXPECT_EQ(frame->LeftPane->DoubleClicked + frame->LeftPane->OutlineRefined, 0);
    EXPECT_FALSE(commands.UpdateUi(ID_DELETE_ALL_POINTS).enabled);
    EXPECT_FALSE(commands.UpdateUi(ID_SAVE_POINTS).enabled);
}

TEST_F(PanesDocumentTest, PointColoursFromTheColourDialog) {
    for (int i = 0; i < 3; ++i) doc->AddPoint(i, 0, 1, 1, 1);
    std::vector<RgbBytes> asked;
    std::optional<RgbBytes> answer;
    // The hook records the colour each dialog opens at and returns the current answer; an empty
    // optional stands for Cancel.
    setColorDialogHook([&](RgbBytes initial) {
        asked.push_back(initial);
        return answer;
    });

    // "ポイント色": opened at the profile's colour; Cancel changes nothing.
    WriteProfileColor("color", "point_base", RgbBytes{1, 2, 3});
    doc->OnPointColor();
    EXPECT_EQ(asked.back(), (RgbBytes{1, 2, 3}));
    EXPECT_EQ(doc->PointR, (std::vector<uint8_t>{1, 1, 1}));
    answer = RgbBytes{200, 100, 50};
    doc->OnPointColor();
    EXPECT_EQ(doc->PointBaseColor, *answer);
    EXPECT_EQ(doc->PointR, (std::vector<uint8_t>{200, 200, 200}));
    EXPECT_EQ(doc->PointB, (std::vector<uint8_t>{50, 50, 50}));
    // The profile stores the chosen colour as the integer MakeColorRef builds from it.
    EXPECT_EQ(GetProfileInt("color", "point_base", 0), int(MakeColorRef(200, 100, 50)));

    // "色変更": the selected point only, opened at its colour; nothing without one.
    doc->SetPointColor(1, 9, 8, 7);
    doc->SelectedPoint = 1;
    answer = RgbBytes{0, 255, 0};
    ASSERT_TRUE(CommandRegistry::Instance().Execute(kCentrePaneIds.changeColor));
    EXPECT_EQ(asked.back(), (RgbBytes{9, 8, 7}));
    // Only point 1 gets the new green of 255; points 0 and 2 keep the 100 given by the point
    // colour command.
    EXPECT_EQ(doc->PointG, (std::vector<uint8_t>{100, 255, 100}));
    const size_t asks = asked.size();
    doc->SelectedPoint = -1;
    // With no point selected, the command opens no dialog at all.
    doc->OnChangePointColor();
    EXPECT_EQ(asked.size(), asks);

    // The line colour is kept and saved.
    answer = RgbBytes{4, 5, 6};
    doc->OnLineColor();
    EXPECT_EQ(doc->LineColor, *answer);
    // The line colour is written to the profile in the same MakeColorRef form as the point colour.
    EXPECT_EQ(GetProfileInt("color", "line_base", -1), int(MakeColorRef(4, 5, 6)));
}

TEST_F(PanesDocumentTest, DuplicateGoesBeforeTheSelectedPointAndIsSelected) {
    doc->AddPoint(1, 1, 0, 0, 0);
    doc->AddPoint(2, 2, 7, 8, 9);
    doc->AddPoint(3, 3, 0, 0, 0);
    doc->SelectedPoint = 1;
    ASSERT_TRUE(CommandRegistry::Instance().Execute(ID_DUPLICATE_POINT));
    // The copy of point 1 (2,2) is inserted at index 1, carrying its blue of 9. The selection at
    // index 1 is now the copy, and the original moves to index 2.
    EXPECT_EQ(doc->Points, Pts({{1, 1}, {2, 2}, {2, 2}, {3, 3}}));
    EXPECT_EQ(doc->PointB[1], 9);
    EXPECT_EQ(doc->SelectedPoint, 1);
    // With no selection, duplicating adds nothing.
    doc->SelectedPoint = -1;
    doc->OnDuplicatePoint();
    EXPECT_EQ(doc->Points.size(), 4u);
}

namespace {

// A zero timer queued before the dialog opens fires inside the dialog's own event loop. It finds
// the active modal widget and drives it. A failed ASSERT there leaves only the lambda, not the
// test.
void WhenModal(std::function<void(CLimitDistanceDlg&)> drive) {
    QTimer::singleShot(0, [drive] {
        auto* dlg = qobject_cast<CLimitDistanceDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        drive(*dlg);
    });
}

}  // namespace

TEST_F(PanesDocumentTest, SensitivityDialogOpensAtTheDocumentsValueAndWritesOnlyOnOk) {
    // The profile holds another value than the document.
    WriteProfileInt("c_limit_distance", "c_limit_distance", 10);
    // The profile holds 10 and the document holds 25, so the slider reading 25 shows the dialog
    // opens at the document's value.
    doc->LimitDistance = 25;
    WhenModal([](CLimitDistanceDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), U("ライン上へのポイント追加の感度"));
        auto* slider = dlg.control<QSlider>(IDC_LIMIT_SLIDER);
        EXPECT_EQ(slider->minimum(), 1);
        EXPECT_EQ(slider->maximum(), 50);
        EXPECT_EQ(slider->value(), 25);
        EXPECT_EQ(dlg.control<QLineEdit>(IDC_LIMIT_EDIT)->text(), U("25ピクセル"));
        // Moving the slider rewrites the edit text at once, before either button is pressed.
        slider->setValue(40);
        EXPECT_EQ(dlg.control<QLineEdit>(IDC_LIMIT_EDIT)->text(), U("40ピクセル"));
        dlg.control<QPushButton>(IDCANCEL)->click();
    });
    ASSERT_TRUE(CommandRegistry::Instance().Execute(ID_POINT_SENSITIVITY));
    // After Cancel, neither the document's 25 nor the profile's 10 has changed.
    EXPECT_EQ(doc->LimitDistance, 25);
    EXPECT_EQ(GetProfileInt("c_limit_distance", "c_limit_distance", 0), 10);

    WhenModal([](CLimitDistanceDlg& dlg) {
        dlg.control<QSlider>(IDC_LIMIT_SLIDER)->setValue(3);
        dlg.control<QPushButton>(IDOK)->click();
    });
    // OK writes the slider's value of 3 to both the document and the profile.
    doc->OnPointSensitivity();
    EXPECT_EQ(doc->LimitDistance, 3);
    EXPECT_EQ(GetProfileInt("c_limit_distance", "c_limit_distance", 0), 3);

    // A value beyond the slider's range opens at the nearest end.
    doc->LimitDistance = 400;
    WhenModal([](CLimitDistanceDlg& dlg) {
        EXPECT_EQ(dlg.control<QSlider>(IDC_LIMIT_SLIDER)->value(), 50);
        dlg.control<QPushButton>(IDOK)->click();
    });
    doc->OnPointSensitivity();
    // OK on the clamped slider stores 50, so the document's out-of-range 400 is replaced by the
    // nearest end.
    EXPECT_EQ(doc->LimitDistance, 50);
}
