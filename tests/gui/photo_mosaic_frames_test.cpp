// The photo mosaic's frame list and navigation from their ids: a folder of frames
// added and its newest row selected, the frames cleared, back and forward alternating
// between the pictures before and after a run (also around a stopped run, and with a
// state file that is missing or damaged), the rows counting each frame's cells, and
// the save of one cell's frame, tinted as it was placed.
#include <QDir>
#include <QFile>
#include <fstream>
#include <functional>
#include <iterator>

#include "photo_mosaic_fixture.h"
#include "platform/Commands.h"
#include "resources/CommandIds.h"
#include "tools/MosaicCommandTable.h"
#include "tools/PhotoMosaicFrames.h"

namespace {

// Adds the frame commands and a save-dialog hook to the photo mosaic fixture. Tests read
// `proposals` to see the file name the save dialog proposed, and set `saveAnswer` to choose its
// reply; an empty answer acts as a cancel.
class PhotoMosaicFramesTest : public PhotoMosaicTest {
protected:
    void SetUp() override {
        PhotoMosaicTest::SetUp();
        RegisterPhotoMosaicFrameCommands(*doc, doc->Commands());
        // The hook ignores its first two arguments, records the proposed name and replies with
        // whatever `saveAnswer` holds when the dialog opens, so each case sets `saveAnswer` before
        // running the command.
        setFileDialogHook([this](bool, const QString&, const QString& name) {
            proposals.push_back(name);
            return saveAnswer;
        });
    }
    void TearDown() override {
        // One test installs a folder hook that captures its own locals by reference. Clearing it
        // here keeps a later dialog from reaching those locals after they are gone.
        setFolderDialogHook({});
        PhotoMosaicTest::TearDown();
    }

    // A finished run; its messages are forgotten.
    void RunMosaic() {
        // Asserting exactly the completion message proves that the run finished rather than
        // stopped. Clearing the messages lets the next check expect an empty or exact list.
        Run(ID_RUN_PHOTO_MOSAIC);
        ASSERT_EQ(env.messages, std::vector<QString>{U("完了")});
        env.messages.clear();
    }
    std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }
    std::string Path(const char* name) { return Native(env.dir.path() + "/" + name); }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteAll(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // The decoded pixels of a picture file.
    static Bytes Decoded(const std::string& path, int* width = nullptr, int* height = nullptr) {
        QuietProgress quiet;
        ZOvUrize image;
        // An unreadable file gives empty Bytes and leaves width and height untouched, so a
        // comparison against it fails instead of matching.
        if (!image.LoadFile(path)) return {};
        if (width) *width = image.width;
        if (height) *height = image.height;
        return Of(image, image.currentPixels);
    }
    // Presses the left button on the right pane over the cell at `column` and screen
    // `row` and lets it go again, as a user picks a cell.
    void PressOnCell(int column, int row) {
        CQRNView* right = frame->RightPane;
        ASSERT_TRUE(right->FitToWindow);
        const double z = right->Scale;
        // The centre of the cell in pane coordinates: column 2 with 8-pixel cells gives 2.5 x 8 =
        // 20 image pixels, and row 1 with 6-pixel cells gives 9, each times the pane's scale. This
        // holds only while the pane fits its picture, hence the assertion above.
        const QPoint at(int(z * (column + 0.5) * doc->CellWidth), int(z * (row + 0.5) * doc->CellHeight));
        Mouse(right, QEvent::MouseButtonPress, at);
        Mouse(right, QEvent::MouseButtonRelease, at);
    }
    // Whether the right pane's scale is the one its picture's size gives.
    bool RightScaleFits() {
        CQRNView* right = frame->RightPane;
        const float shown = right->Scale;
        // UpdateScale recomputes and stores the fitted scale, so the check also leaves the pane
        // fitted. Equality means the command had already refitted it.
        right->UpdateScale();
        return right->Scale == shown;
    }
    // The row text of frame i as the list box should show it.
    QString ExpectedRow(size_t i) {
        // The enabled mark, the use count padded to six digits, then the name. Frame 3 disabled
        // and unused reads as the cross, 000000 and frame3.jpg.
        return QString::asprintf("%s   %06d   ", doc->FrameEnabled[i] ? "○" : "×", doc->FrameUseCount[i]) +
               QString::fromStdString(doc->FrameNames[i]);
    }

    QString saveAnswer;
    std::vector<QString> proposals;
};

TEST_F(PhotoMosaicFramesTest, TheTableListsTheMosaicsCommandsWithTheirPrompts) {
    std::vector<int> ids;
    // The ids are gathered in table order, so the comparison checks order as well as membership.
    for (const MosaicCommand& c : PhotoMosaicCommands()) ids.push_back(c.id);
    EXPECT_EQ(ids, (std::vector<int>{33094, 33097, 33099, 33100, 33101, 33102, 33112}));
    const CommandRegistry& r = CommandRegistry::Instance();
    EXPECT_EQ(r.Prompt(ID_ADD_FRAME_FOLDER), U("コマ画像フォルダを追加"));
    EXPECT_EQ(r.Prompt(ID_MOSAIC_BACK), U("戻る"));
    EXPECT_EQ(r.Prompt(ID_MOSAIC_FORWARD), U("進む"));
}

TEST_F(PhotoMosaicFramesTest, BackAndForwardAlternateBetweenThePicturesBeforeAndAfter) {
    // A right pane short enough for the two pictures' heights to fit it at two scales.
    frame->resize(1400, 300);
    QApplication::processEvents();
    // Processing events first lets the resize reach the viewport before its height is checked.
    ASSERT_LT(frame->RightPane->viewport()->height(), 300);
    EXPECT_FALSE(Enabled(ID_MOSAIC_BACK) || Enabled(ID_MOSAIC_FORWARD));
    const Bytes before = Right();
    RunMosaic();
    const Bytes mosaic = Right();
    EXPECT_TRUE(Enabled(ID_MOSAIC_BACK));
    EXPECT_FALSE(Enabled(ID_MOSAIC_FORWARD));

    struct Step {
        int id;
        int width, height;
        const Bytes* shown;
        int32_t backShown;
    };
    // Each step names the command, the size and picture it must leave, and the resulting
    // MosaicBackShown: 1 while the 40 x 30 photo is shown, 0 while the 40 x 36 mosaic is.
    const Step steps[] = {
        {ID_MOSAIC_BACK, 40, 30, &before, 1},
        {ID_MOSAIC_FORWARD, 40, 36, &mosaic, 0},
        {ID_MOSAIC_BACK, 40, 30, &before, 1},
        {ID_MOSAIC_FORWARD, 40, 36, &mosaic, 0},
    };
    // Starts from the mosaic's fitted scale. Because the two heights differ, every switch must
    // change the scale, which catches a switch that skips the refit.
    float lastScale = frame->RightPane->Scale;
    for (const Step& s : steps) {
        // Cleared before each command, so RightPaneRepainted reflects only this step.
        rightRepaints = QRegion();
        ASSERT_TRUE(Run(s.id)) << s.id;
        EXPECT_EQ(Work().width, s.width) << s.id;
        EXPECT_EQ(Work().height, s.height) << s.id;
        EXPECT_TRUE(Right() == *s.shown) << s.id;
        EXPECT_EQ(doc->MosaicBackShown, s.backShown) << s.id;
        // Only the other command is enabled, and the one just run refuses.
        EXPECT_EQ(Enabled(ID_MOSAIC_BACK), s.backShown == 0) << s.id;
        EXPECT_EQ(Enabled(ID_MOSAIC_FORWARD), s.backShown == 1) << s.id;
        EXPECT_FALSE(Run(s.id)) << s.id;
        // The picture alone, refitted and repainted.
        EXPECT_EQ(Work().basePixels, nullptr) << s.id;
        EXPECT_EQ(Work().overPixels, nullptr) << s.id;
        EXPECT_TRUE(RightScaleFits()) << s.id;
        EXPECT_NE(frame->RightPane->Scale, lastScale) << s.id;
        lastScale = frame->RightPane->Scale;
        EXPECT_TRUE(RightPaneRepainted()) << s.id;
    }
    EXPECT_TRUE(env.messages.empty());
    // While busy, the back command is disabled and is also refused when called directly.
    doc->Busy = 1;
    EXPECT_FALSE(Enabled(ID_MOSAIC_BACK));
    EXPECT_FALSE(OnMosaicBack(*doc));
    doc->Busy = 0;
    ExpectIdle();
}

TEST_F(PhotoMosaicFramesTest, AStopDuringPreparationKeepsWhatBackAndForwardShow) {
    RunMosaic();
    const Bytes mosaic = Right();
    ASSERT_TRUE(Run(ID_MOSAIC_BACK));
    const Bytes original = Right();
    // A stop at the first frame, once with the picture before shown and once with the
    // mosaic shown: the other one is still a command away.
    for (bool mosaicShown : {false, true}) {
        // The loop starts right after Back, so the photo is shown on the first pass (1). The
        // forward command at the end of that pass brings back the mosaic for the second pass (0).
        ASSERT_EQ(doc->MosaicBackShown, mosaicShown ? 0 : 1);
        const Bytes shown = Right();
        env.messages.clear();
        host.pumps = 0;
        // clickAt is set only around this one run, so the command run afterwards is not stopped.
        host.clickAt = 1;
        Run(ID_RUN_PHOTO_MOSAIC);
        host.clickAt = -1;
        ASSERT_FALSE(env.messages.empty());
        // The stopped run may leave several messages, and each must be the stop message.
        for (const QString& m : env.messages) EXPECT_EQ(m, U("処理を中止しました。"));
        EXPECT_TRUE(Right() == shown) << mosaicShown;
        const int other = mosaicShown ? ID_MOSAIC_BACK : ID_MOSAIC_FORWARD;
        EXPECT_TRUE(Enabled(other)) << mosaicShown;
        ASSERT_TRUE(Run(other));
        // The other picture must still come back: the mosaic after a stop with the photo shown,
        // the photo after a stop with the mosaic shown.
        EXPECT_TRUE(Right() == (mosaicShown ? original : mosaic)) << mosaicShown;
        EXPECT_EQ(Work().height, mosaicShown ? 30 : 36) << mosaicShown;
        ExpectIdle();
    }
}

TEST_F(PhotoMosaicFramesTest, AStateFileMissingOrDamagedLeavesTheWorkImageAsItWas) {
    RunMosaic();
    // Both state files are kept as they were after the finished run, so each case can start from
    // undamaged files.
    const std::string good[2] = {ReadAll(doc->MakeMosaicFileName(0)), ReadAll(doc->MakeMosaicFileName(1))};
    struct Case {
        const char* what;
        std::string (*spoil)(const std::string& good);
    };
    // A case without a spoil function removes the file; the others replace it with a spoiled copy
    // of its good bytes.
    const Case cases[] = {
        {"missing", nullptr},
        {"header only", [](const std::string& g) { return g.substr(0, 8); }},
        {"rows cut short", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
        {"four bytes", [](const std::string& g) { return g.substr(0, 4); }},
        {"negative width", [](const std::string& g) {
             std::string s = g;
             s[3] = char(0x80);
             return s;
         }},
    };
    for (int n : {0, 1}) {
        // Back reads state file 0 and Forward reads file 1, as the message check on `path` below
        // shows.
        const int id = n == 0 ? ID_MOSAIC_BACK : ID_MOSAIC_FORWARD;
        const std::string path = doc->MakeMosaicFileName(n);
        for (const Case& c : cases) {
            // Both files are restored first, because the switch below reads the other file and an
            // earlier case spoiled one of them.
            WriteAll(doc->MakeMosaicFileName(0), good[0]);
            WriteAll(doc->MakeMosaicFileName(1), good[1]);
            // The other picture shown, so that this command is the enabled one.
            if (doc->MosaicBackShown != n) {
                ASSERT_TRUE(Run(n == 0 ? ID_MOSAIC_FORWARD : ID_MOSAIC_BACK)) << c.what;
            }
            if (c.spoil)
                WriteAll(path, c.spoil(good[n]));
            else
                std::filesystem::remove(path);
            env.messages.clear();
            const Bytes shown = Right();
            const int width = Work().width, height = Work().height;
            ASSERT_TRUE(Enabled(id)) << c.what;
            Run(id);
            EXPECT_TRUE(Right() == shown) << n << " " << c.what;
            EXPECT_EQ(Work().width, width) << n << " " << c.what;
            EXPECT_EQ(Work().height, height) << n << " " << c.what;
            // The failed command leaves MosaicBackShown at n, so the state still matches the
            // picture shown.
            EXPECT_EQ(doc->MosaicBackShown, n) << n << " " << c.what;
            ASSERT_EQ(env.messages.size(), 1u) << n << " " << c.what;
            // Exactly one message is expected, and it must name the file that could not be read.
            EXPECT_TRUE(env.messages[0].contains(QString::fromStdString(path))) << n << " " << c.what;
            ExpectIdle();
        }
    }
}

TEST_F(PhotoMosaicFramesTest, RowsShowEachFramesMarkAndUseCount) {
    // Frame 3 is disabled before the run, so its row must show the cross and a zero count.
    doc->FrameEnabled[3] = 0;
    RunMosaic();
    int cells = 0;
    for (int r = 0; r < 5; ++r) {
        const int i = frame->FrameOfRow(r);
        // Newest on top.
        EXPECT_EQ(i, 4 - r);
        EXPECT_EQ(frame->GetHistoryItemText(r), ExpectedRow(size_t(i))) << r;
        cells += doc->FrameUseCount[size_t(i)];
    }
    // The 40 x 36 mosaic with 8 x 6 cells has 5 x 6 = 30 cells, and the frames' use counts must
    // add up to exactly that.
    EXPECT_EQ(cells, 30);
    // Frame 3 is on row 1 because row r holds frame 4 - r.
    EXPECT_EQ(frame->GetHistoryItemText(1), U("×   000000   frame3.jpg"));
}

TEST_F(PhotoMosaicFramesTest, AddingAFolderAppendsItsJpegsByNameAndSelectsTheNewest) {
    const QString first = env.dir.path() + "/first", second = env.dir.path() + "/second";
    ASSERT_TRUE(QDir().mkpath(first) && QDir().mkpath(second));
    // The files are created empty, since only their names and extensions matter. Of the first
    // folder's four files, only a.jpg and b.JPG are expected to be added.
    for (const QString& file : {first + "/b.JPG", first + "/a.jpg", first + "/c.jpeg", first + "/notes.txt",
                                second + "/a.jpg"}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString answer = first;
    std::vector<QString> titles;
    setFolderDialogHook([&](const QString& title) {
        titles.push_back(title);
        return answer;
    });
    ASSERT_TRUE(Run(ID_ADD_FRAME_FOLDER));
    EXPECT_EQ(titles, std::vector<QString>{U("追加するフォルダを選択してください。")});
    // Five fixture frames plus two, appended in name order: a.jpg gets index 5 and b.JPG index 6,
    // which makes b.JPG the newest and puts it on row 0.
    ASSERT_EQ(doc->FrameNames.size(), 7u);
    EXPECT_EQ(doc->FrameNames[5], "a.jpg");
    EXPECT_EQ(doc->FrameNames[6], "b.JPG");
    EXPECT_EQ(frame->GetHistoryItemText(0), U("○   000000   b.JPG"));
    EXPECT_EQ(frame->GetHistoryItemText(1), U("○   000000   a.jpg"));
    EXPECT_TRUE(frame->IsHistoryItemSelected(0));

    // The same name from another folder is another frame.
    answer = second;
    ASSERT_TRUE(Run(ID_ADD_FRAME_FOLDER));
    ASSERT_EQ(doc->FrameNames.size(), 8u);
    EXPECT_EQ(doc->FrameNames[7], "a.jpg");
    // Frames are told apart by path, so a repeated name still makes a new entry, and that entry is
    // enabled.
    EXPECT_NE(doc->FramePaths[7], doc->FramePaths[5]);
    EXPECT_EQ(doc->FrameEnabled[7], 1);
    EXPECT_EQ(frame->FrameOfRow(0), 7);
    EXPECT_TRUE(frame->IsHistoryItemSelected(0));

    // A cancelled browser adds nothing; the newest row is selected all the same.
    frame->SelectHistoryItem(3);
    answer.clear();
    ASSERT_TRUE(Run(ID_ADD_FRAME_FOLDER));
    EXPECT_EQ(doc->FrameNames.size(), 8u);
    EXPECT_TRUE(frame->IsHistoryItemSelected(0));

    doc->Busy = 1;
    EXPECT_FALSE(Enabled(ID_ADD_FRAME_FOLDER));
    // Called directly while busy, the command opens no dialog, so the title count stays at the
    // three from the runs above.
    OnAddFrameFolder(*doc);
    doc->Busy = 0;
    EXPECT_EQ(titles.size(), 3u);
    EXPECT_TRUE(env.messages.empty());
}

TEST_F(PhotoMosaicFramesTest, ClearingTheFramesEmptiesTheListAndKeepsThePhotoAndTheSettings) {
    RunMosaic();
    const ZOvUrize* photo = doc->PhotoImage;
    const Bytes photoBytes = Photo(), mosaic = Right();
    // The means are copied to show that clearing drops the per-cell frame choice but keeps the
    // measured colours.
    const std::vector<double> cellMeans = doc->CellMeanG, tileMeans = doc->TileMeanB;
    doc->Busy = 1;
    EXPECT_FALSE(Enabled(ID_CLEAR_FRAMES));
    // While busy, the clear is disabled and is also ignored when called directly, so all five
    // frames remain.
    OnClearFrames(*doc);
    EXPECT_EQ(doc->FramePaths.size(), 5u);
    doc->Busy = 0;

    ASSERT_TRUE(Run(ID_CLEAR_FRAMES));
    EXPECT_TRUE(doc->FramePaths.empty() && doc->FrameNames.empty() && doc->FrameTempPaths.empty() &&
                doc->FrameEnabled.empty() && doc->FrameUseCount.empty());
    EXPECT_EQ(HistoryRows(), 0);
    EXPECT_TRUE(doc->CellTiles.empty());
    EXPECT_EQ(doc->CellMeanG, cellMeans);
    EXPECT_EQ(doc->TileMeanB, tileMeans);
    // The user's photo is no frame: it stays, and so does the mosaic shown.
    EXPECT_EQ(doc->PhotoImage, photo);
    EXPECT_TRUE(Photo() == photoBytes);
    EXPECT_TRUE(Right() == mosaic);
    EXPECT_TRUE(Enabled(ID_MOSAIC_BACK));
    // The run stays enabled, and says it has no frames.
    EXPECT_EQ(doc->MosaicSettingsDone, 1);
    ASSERT_TRUE(Enabled(ID_RUN_PHOTO_MOSAIC));
    // The settings stay confirmed, so the run reaches its frame check and reports that no frames
    // are left, without touching the mosaic.
    Run(ID_RUN_PHOTO_MOSAIC);
    EXPECT_EQ(env.messages, std::vector<QString>{U("フレームがありません。")});
    EXPECT_TRUE(Right() == mosaic);
    ExpectIdle();
}

TEST_F(PhotoMosaicFramesTest, SavingACellWritesItsOwnFrameTintedAsPlaced) {
    RunMosaic();
    PressOnCell(2, 1);
    ASSERT_EQ(frame->RightPane->HoverTileCol, 2);
    ASSERT_EQ(frame->RightPane->HoverTileRow, 1);
    // The cell's frame by its screen position, its mean colour by its band from the
    // bottom (6 rows of cells: screen row 1 is band 4).
    const size_t t = size_t(doc->CellTiles[1 * 5 + 2]);
    // k counts bands from the bottom: with 6 rows, screen row 1 is band 6 - 1 - 1 = 4, so k = 4 x
    // 5 + 2 = 22. The frame index t used screen order, 1 x 5 + 2 = 7.
    const size_t k = 4 * 5 + 2;
    // List rows run newest first, so frame t is on row 4 - t.
    EXPECT_TRUE(frame->IsHistoryItemSelected(4 - int(t)));
    EXPECT_EQ(frame->SecondText(), U("x=2 , y=4"));
    const Bytes photo = Photo();

    struct Case {
        const char* file;
        int32_t correct;
    };
    Bytes plain;
    // The plain case runs first, so the tinted case can be compared against its saved pixels.
    for (const Case& c : {Case{"plain.jpg", 0}, Case{"tinted.jpg", 1}}) {
        doc->CorrectTiles = c.correct;
        proposals.clear();
        saveAnswer = QString::fromStdString(Path(c.file));
        ASSERT_TRUE(Enabled(ID_SAVE_MOSAIC_CELL));
        Run(ID_SAVE_MOSAIC_CELL);
        EXPECT_EQ(proposals, std::vector<QString>{U("x=2 , y=4")});
        EXPECT_TRUE(env.messages.empty()) << c.file;

        // What the cell's frame gives through the same steps.
        ZOvUrize want;
        {
            QuietProgress quiet;
            // Both sides pass through SaveJpeg and decoding, so lossy encoding affects them alike
            // and the decoded pixels can be compared exactly.
            ASSERT_TRUE(want.LoadFile(doc->FramePaths[t]));
            // The tint uses the cell's mean colour at band index k and the document's strength, as
            // the run applied it.
            if (c.correct)
                want.ShiftTowardColor(tools::PackColour(doc->CellMeanR[k], doc->CellMeanG[k], doc->CellMeanB[k]),
                                      doc->TileCorrectStrength);
            ASSERT_TRUE(want.SaveJpeg(Path("want.jpg")));
        }
        int w = 0, h = 0;
        const Bytes saved = Decoded(Path(c.file), &w, &h);
        EXPECT_EQ(w, want.width) << c.file;
        EXPECT_EQ(h, want.height) << c.file;
        EXPECT_TRUE(saved == Decoded(Path("want.jpg"))) << c.file;
        if (c.correct) {
            EXPECT_FALSE(saved == plain);
        } else {
            plain = saved;
        }
        ExpectIdle();
    }
    // Saving a cell must leave the photo's pixels and width unchanged.
    EXPECT_TRUE(Photo() == photo);
    EXPECT_EQ(doc->PhotoImage->width, 40);
}

TEST_F(PhotoMosaicFramesTest, SavingACellReportsAFrameOrFileThatFailsAndACancelDoesNothing) {
    RunMosaic();
    PressOnCell(0, 0);
    // CellTiles[0] holds the frame at column 0, row 0, which is the cell just pressed.
    const size_t t = size_t(doc->CellTiles[0]);
    struct Case {
        const char* what;
        QString answer;
        bool frameGone;
        const char* message;  // its start; none for a cancel
    };
    const Case cases[] = {
        {"cancel", QString(), false, nullptr},
        {"folder missing", env.dir.path() + "/none/cell.jpg", false, "ファイルを保存できませんでした。"},
        {"frame gone", env.dir.path() + "/cell.jpg", true, "フレームを読み込めません: "},
    };
    for (const Case& c : cases) {
        env.messages.clear();
        saveAnswer = c.answer;
        // The frame-gone case comes last because its altered path is never restored.
        if (c.frameGone) doc->FramePaths[t] += ".gone";
        Run(ID_SAVE_MOSAIC_CELL);
        if (!c.message) {
            EXPECT_TRUE(env.messages.empty()) << c.what;
        } else {
            ASSERT_EQ(env.messages.size(), 1u) << c.what;
            EXPECT_TRUE(env.messages[0].startsWith(U(c.message))) << c.what;
        }
        // No case may leave a file at the answer path, whether it was cancelled, unwritable or
        // stopped by the missing frame.
        EXPECT_FALSE(QFile::exists(c.answer)) << c.what;
        ExpectIdle();
    }
}

TEST_F(PhotoMosaicFramesTest, SavingACellIsEnabledOnlyForATrackedCellOfTheMosaicShown) {
    EXPECT_FALSE(Enabled(ID_SAVE_MOSAIC_CELL));
    RunMosaic();
    // No cell picked yet.
    EXPECT_FALSE(Enabled(ID_SAVE_MOSAIC_CELL));
    // Column 4, row 5 is the last of the 5 x 6 cells, at index 5 x 5 + 4 = 29, which the
    // frame-gone case reads.
    PressOnCell(4, 5);
    ASSERT_TRUE(Enabled(ID_SAVE_MOSAIC_CELL));
    CQRNView* right = frame->RightPane;
    struct Case {
        const char* what;
        std::function<void()> apply, undo;
    };
    // Each case breaks one condition, and its undo restores it so the next case starts with the
    // save enabled. Resizing FramePaths to the cell's frame index drops that frame and all after
    // it; the undo pads the list back to five entries. Clearing the frames comes last because it
    // cannot be undone.
    const std::vector<Case> cases = {
        {"busy", [&] { doc->Busy = 1; }, [&] { doc->Busy = 0; }},
        {"range panel", [&] { TheLeftView->RangePanelShown = 1; }, [&] { TheLeftView->RangePanelShown = 0; }},
        {"back shown", [&] { Run(ID_MOSAIC_BACK); }, [&] { Run(ID_MOSAIC_FORWARD); }},
        {"cell beyond the grid", [&] { right->HoverTileCol = 5; }, [&] { right->HoverTileCol = 4; }},
        {"cell size changed", [&] { doc->CellWidth = 4; }, [&] { doc->CellWidth = 8; }},
        {"grid changed", [&] { doc->MosaicCols = 10; }, [&] { doc->MosaicCols = 5; }},
        {"frame gone from the list", [&] { doc->FramePaths.resize(size_t(doc->CellTiles[29])); },
         [&] { doc->FramePaths.resize(5, "/frames/more.jpg"); }},
        {"frames cleared", [&] { Run(ID_CLEAR_FRAMES); }, [] {}},
    };
    for (const Case& c : cases) {
        c.apply();
        EXPECT_FALSE(Enabled(ID_SAVE_MOSAIC_CELL)) << c.what;
        proposals.clear();
        // Besides being disabled, the handler must refuse when called directly and must open no
        // save dialog.
        EXPECT_FALSE(OnSaveMosaicCell(*doc)) << c.what;
        EXPECT_TRUE(proposals.empty()) << c.what;
        c.undo();
    }
    EXPECT_TRUE(env.messages.empty());
}

// The window after a finished mosaic, after back and after a press on a cell, for a
// look by eye.
TEST_F(PhotoMosaicFramesTest, Screenshot) {
    // Shots are taken only when SORVANE_SHOT_DIR is set; otherwise the test is skipped.
    if (qEnvironmentVariable("SORVANE_SHOT_DIR").isEmpty()) GTEST_SKIP() << "SORVANE_SHOT_DIR names no folder";
    RunLargeMosaic();
    SaveShot("mosaic-done.png");
    ASSERT_TRUE(Run(ID_MOSAIC_BACK));
    QApplication::processEvents();
    SaveShot("mosaic-back.png");
    ASSERT_TRUE(Run(ID_MOSAIC_FORWARD));
    // Forward brings back the mosaic before the press, so the last shot shows a picked cell.
    PressOnCell(7, 3);
    QApplication::processEvents();
    SaveShot("mosaic-cell.png");
}

}  // namespace
