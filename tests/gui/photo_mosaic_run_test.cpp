// Command 33097, the photo mosaic's run on the document: from its id it gives the
// mosaic the run gives on its own, keeps the pictures before and after in the state
// files and fills the right pane cell by cell; a stop, a refusal or a state file that
// cannot be written leaves the work image and the frame data as they were.
#include <QDir>
#include <QFile>
#include <filesystem>
#include <fstream>

#include "photo_mosaic_fixture.h"
#include "platform/Commands.h"
#include "resources/Strings.h"

namespace {

// Counts the cells announced and whether the right pane was then showing the mosaic
// being filled.
class CellCounter : public DocumentObserver {
public:
    void OnDocumentChanged(const DocEvent& e) override {
        if (e.change != DocChange::MosaicCellPlaced) return;
        cells.push_back(e.index);
        inProgress += TheDoc->ShownWorkImage() != TheDoc->WorkImage;
    }
    std::vector<int> cells;
    int inProgress = 0;
};

class PhotoMosaicRunTest : public PhotoMosaicTest {};

TEST_F(PhotoMosaicRunTest, RunFromItsIdGivesTheRunsMosaicAndKeepsBothPictures) {
    ZOvUrize expected;
    const tools::MosaicRunResult want = Expected(expected);
    ASSERT_EQ(want.outcome, tools::MosaicRunOutcome::Done) << want.message;
    const Bytes before = Right();
    CellCounter counter;
    doc->Subscribe(&counter);
    Run(ID_RUN_PHOTO_MOSAIC);
    doc->Unsubscribe(&counter);

    EXPECT_EQ(Work().width, 40);
    EXPECT_EQ(Work().height, 36);
    EXPECT_EQ(Right(), Of(expected, expected.currentPixels));
    EXPECT_EQ(doc->CellTiles, want.cellTiles);
    EXPECT_EQ(doc->FrameUseCount, want.useCounts);
    EXPECT_EQ(doc->FrameEnabled, want.enabled);
    EXPECT_EQ(doc->TileMeanG, want.tileMeans.green);
    EXPECT_EQ(doc->CellMeanB, want.cellMeans.blue);
    EXPECT_EQ(doc->EnabledFrameCount, 5);
    EXPECT_EQ(doc->SavedWorkWidth, 40);
    EXPECT_EQ(doc->SavedWorkHeight, 30);
    // Before and after, for "back" and "forward".
    ASSERT_TRUE(StateFileExists(0) && StateFileExists(1));
    EXPECT_EQ(StateFile(0), before);
    EXPECT_EQ(StateFile(1), Right());
    EXPECT_EQ(doc->MosaicBackShown, 0);
    EXPECT_EQ(env.messages, std::vector<QString>{U("完了")});
    // Every cell repainted as it went in, top row first, while the pane showed the
    // mosaic being filled; afterwards it shows the work image again, fitted.
    std::vector<int> cells(30);
    for (int k = 0; k < 30; ++k) cells[size_t(k)] = k;
    EXPECT_EQ(counter.cells, cells);
    EXPECT_EQ(counter.inProgress, 30);
    EXPECT_EQ(doc->MosaicInProgress, nullptr);
    EXPECT_EQ(frame->RightPane->FitToWindow, 1);
    ExpectIdle();

    // A second run on the mosaic starts from it, and the same frames give the same
    // choices again.
    env.messages.clear();
    Run(ID_RUN_PHOTO_MOSAIC);
    EXPECT_EQ(env.messages, std::vector<QString>{U("完了")});
    EXPECT_EQ(StateFile(0), Of(expected, expected.currentPixels));
}

TEST_F(PhotoMosaicRunTest, AStopLeavesTheWorkImageAndAnEarlierMosaic) {
    host.pumps = 0;
    Run(ID_RUN_PHOTO_MOSAIC);
    ASSERT_TRUE(StateFileExists(1));
    const Bytes earlier = StateFile(1);
    const int pumps = host.pumps;
    ASSERT_GT(pumps, 6);
    for (int at : {1, pumps / 3, 2 * pumps / 3}) {
        env.messages.clear();
        const Snapshot before = Take();
        host.pumps = 0;
        host.clickAt = at;
        Run(ID_RUN_PHOTO_MOSAIC);
        host.clickAt = -1;
        Snapshot after = Take();
        // What "back" shows is what the work image holds.
        after.backShown = before.backShown;
        EXPECT_TRUE(after == before) << at;
        EXPECT_FALSE(env.messages.empty()) << at;
        for (const QString& m : env.messages) EXPECT_EQ(m, U("処理を中止しました。")) << at;
        EXPECT_EQ(StateFile(1), earlier) << at;
        EXPECT_EQ(doc->TempFile1Saved, 1);
        EXPECT_EQ(doc->MosaicInProgress, nullptr);
        ExpectIdle();
    }
}

TEST_F(PhotoMosaicRunTest, RefusalsSayWhyAndChangeNothing) {
    struct Case {
        const char* what;
        void (*prepare)(CTavrelDoc&);
    };
    const Case cases[] = {
        {"no enabled frame", [](CTavrelDoc& d) { std::fill(d.FrameEnabled.begin(), d.FrameEnabled.end(), 0); }},
        {"no tile choice", [](CTavrelDoc& d) { d.TileChoice = -1; }},
        {"no frame loads", [](CTavrelDoc& d) {
             for (std::string& p : d.FramePaths) p += ".gone";
         }},
    };
    const std::vector<int32_t> enabled = doc->FrameEnabled;
    const std::vector<std::string> paths = doc->FramePaths;
    for (const Case& c : cases) {
        doc->FrameEnabled = enabled;
        doc->FramePaths = paths;
        doc->TileChoice = 0;
        c.prepare(*doc);
        env.messages.clear();
        const Snapshot before = Take();
        Run(ID_RUN_PHOTO_MOSAIC);
        EXPECT_TRUE(Take() == before) << c.what;
        ASSERT_EQ(env.messages.size(), 1u) << c.what;
        EXPECT_NE(env.messages[0], U("完了")) << c.what;
        EXPECT_FALSE(StateFileExists(0) || StateFileExists(1)) << c.what;
        ExpectIdle();
    }
}

// Frames of 40 GB, a JPEG padded out and a file of zeros, cost nothing: each is
// disabled and named with why, and the mosaic is made of the others.
TEST_F(PhotoMosaicRunTest, HugeFramesArePassedOverAndNamed) {
    setProgressHost(nullptr);
    AppendSolidFrame("padded.jpg", 8, 6, 10, 10, 10);
    host.Install();
    const std::string zeros = QFile::encodeName(env.dir.path()).toStdString() + "/zeros.jpg";
    std::ofstream{zeros};
    doc->AppendFrame(zeros, "zeros.jpg", "");
    for (const std::string& path : {doc->FramePaths[5], zeros}) std::filesystem::resize_file(path, uintmax_t(40) << 30);
    Run(ID_RUN_PHOTO_MOSAIC);
    ASSERT_EQ(env.messages.size(), 2u);
    const QString notes = env.messages[0];
    EXPECT_TRUE(notes.startsWith(U("フレームを読み込めません: ") + QString::fromStdString(doc->FramePaths[5]) + ": " +
                                 U(kMsgFileTooLargeBytes) + "42,949,672,960"))
        << notes.toStdString();
    EXPECT_TRUE(notes.endsWith(U("フレームを読み込めません: ") + QString::fromStdString(zeros) + ": " +
                               U(kMsgFileNotAPicture)))
        << notes.toStdString();
    EXPECT_EQ(env.messages[1], U("完了"));
    EXPECT_EQ(doc->FrameEnabled, (std::vector<int32_t>{1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(Work().width, 40);
    for (const int t : doc->CellTiles) EXPECT_LT(t, 5);
    ExpectIdle();
}

TEST_F(PhotoMosaicRunTest, AStateFileThatCannotBeWrittenEndsTheRunAsItWas) {
    for (int n : {0, 1}) {
        // A folder where the file should go.
        ASSERT_TRUE(std::filesystem::create_directory(doc->MakeMosaicFileName(n)));
        env.messages.clear();
        const Snapshot before = Take();
        Run(ID_RUN_PHOTO_MOSAIC);
        Snapshot after = Take();
        after.backShown = before.backShown;
        EXPECT_TRUE(after == before) << n;
        ASSERT_EQ(env.messages.size(), 1u) << n;
        EXPECT_TRUE(env.messages[0].contains(QString::fromStdString(doc->MakeMosaicFileName(n)))) << n;
        ExpectIdle();
        std::filesystem::remove(doc->MakeMosaicFileName(n));
    }
}

TEST_F(PhotoMosaicRunTest, EnabledOnceTheSettingsAreConfirmedAndWhileIdle) {
    EXPECT_EQ(CommandRegistry::Instance().Prompt(ID_RUN_PHOTO_MOSAIC), U("フォトモザイク実行"));
    EXPECT_TRUE(Enabled(ID_RUN_PHOTO_MOSAIC));
    doc->Busy = 1;
    EXPECT_FALSE(Enabled(ID_RUN_PHOTO_MOSAIC));
    EXPECT_FALSE(OnRunPhotoMosaic(*doc));
    doc->Busy = 0;
    TheLeftView->RangePanelShown = 1;
    EXPECT_FALSE(Enabled(ID_RUN_PHOTO_MOSAIC));
    TheLeftView->RangePanelShown = 0;
    doc->MosaicSettingsDone = 0;
    EXPECT_FALSE(Enabled(ID_RUN_PHOTO_MOSAIC));
    EXPECT_TRUE(env.messages.empty());
    EXPECT_EQ(Work().width, 40);
}

// A finished mosaic of many coloured frames in the right pane, for a look by eye.
TEST_F(PhotoMosaicRunTest, Screenshot) {
    if (qEnvironmentVariable("SORVANE_SHOT_DIR").isEmpty()) GTEST_SKIP() << "SORVANE_SHOT_DIR names no folder";
    RunLargeMosaic();
    SaveShot("mosaic-run.png");
}

}  // namespace
