// The document's hair commands on a real document and frame: the simulation against
// the engine's own result, abort and "nothing to average", the hair colour, point-set
// files, result exports and cut-outs, the enabling rules and the busy refusal.
#include <QApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <deque>
#include <memory>

#include "abort_host.h"
#include "hair/HairCommands.h"
#include "hair/HairSimulation.h"
#include "hair/PointSet.h"
#include "image/PixelBuffers.h"
#include "hair_fixture.h"
#include "platform/FrameProgressHost.h"
#include "platform/Progress.h"
#include "platform/WaitCursor.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "shell_fixture.h"
#include "support/TempDir.h"
#include "views/CommonDialogs.h"
#include "views/ProcessingDlg.h"
#include "views/QRNView.h"
#include "views/TavrelView.h"

namespace {

// The fixture photo's size. Expected builds its image at this size, and later checks depend on it:
// the progress bar ending at kH, the row arithmetic of the cut-out, and the small buffer size
// StrideOf(kW) * kH.
constexpr int kW = 160;
constexpr int kH = 120;

// Copies image.BufferSize() bytes starting at the given buffer, so that buffers can be compared
// with ==. The size comes from the image argument, not from the buffer. A null buffer gives an
// empty vector, so the tests can still compare with a buffer that is absent.
std::vector<uint8_t> Bytes(const ZOvUrize& image, const uint8_t* buffer) {
    return buffer ? std::vector<uint8_t>(buffer, buffer + image.BufferSize()) : std::vector<uint8_t>();
}

}  // namespace

// The fixture saves a generated portrait and loads it into the shell's document. It lays a white
// outline over it and swaps the file and colour dialogs for hooks that record each call and reply
// from test-set answers.
class HairCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        Build();
        std::unique_ptr<ZOvUrize> portrait(hairtest::MakePortrait(kW, kH));
        photoPath = files.path("portrait.png");
        ASSERT_TRUE(portrait->SavePng(photoPath));
        // The busy hook reports the document as busy while TheDoc->Busy is nonzero. The tests
        // count pumps to place the "中止" click, and they set clickAt relative to host.pumps.
        host.BindFrame(frame.get(), frame.get());
        host.SetBusyHook([] { return TheDoc && TheDoc->Busy != 0; });
        host.SetPumpInterval(std::chrono::milliseconds(0));
        host.Install();
        ASSERT_TRUE(doc->LoadPhoto(photoPath));
        // ExpectIdle requires the frame to be enabled after every command, so it starts enabled.
        frame->setEnabled(true);
        // Every point starts white. The run test then checks that a simulation gives every point
        // PointBaseColor, and the flat fill test checks that the colours are kept.
        for (const CPoint& p : hairtest::HairOutline(kW, kH)) doc->AddPoint(p.x, p.y, 255, 255, 255);
        // A selection to watch. A run or a refused load must keep it, and a good load resets it to
        // -1.
        doc->SelectedPoint = 3;
        doc->HairColor = {200, 60, 90};

        // Records each dialog and returns the next queued answer. With the queue empty it returns
        // an empty string, which the commands treat as Cancel. The cut-out JPEG run and the
        // repeated overwrite prompts rely on this.
        setFileDialogHook([this](bool forSaving, const QString& filter, const QString& name) {
            dialogs.push_back({forSaving, filter, name});
            if (answers.empty()) return QString();
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // Records the starting colour of each colour dialog and returns colourAnswer. When
        // colourAnswer is empty, the dialog counts as cancelled.
        setColorDialogHook([this](RgbBytes initial) {
            colourInitials.push_back(initial);
            return colourAnswer;
        });
    }
    // The hooks capture this, so they are cleared and the frame unbound before the shell goes
    // away; otherwise a later test could call into a destroyed fixture.
    void TearDown() override {
        setFileDialogHook({});
        setColorDialogHook({});
        host.BindFrame(nullptr, nullptr);
        setProgressHost(nullptr);
        ShellTest::TearDown();
    }

    // Runs a command through the registry, as the menu does. Refusals and errors show up as
    // messages or unchanged state, not as a false return, so the tests assert true even then.
    bool Run(int id) { return CommandRegistry::Instance().Execute(id); }
    // The enabled state the registry's update handler reports for the command.
    bool Enabled(int id) { return CommandRegistry::Instance().UpdateUi(id).enabled; }
    QString Path(const std::string& name) const { return QString::fromStdString(files.path(name)); }

    // The engine's result for the document's photo, outline and hair colour, computed
    // on an image of its own (the silent host never asks to stop).
    std::unique_ptr<ZOvUrize> Expected(bool flat) {
        // A separate image at the photo's size, holding a copy of the photo's pixels. CopyToBase
        // gives it the same backup the command keeps, so the work image's buffers can be compared
        // one by one.
        auto image = std::make_unique<ZOvUrize>();
        image->width = kW;
        image->height = kH;
        image->currentPixels = new uint8_t[doc->PhotoImage->BufferSize()];
        std::memcpy(image->currentPixels, doc->PhotoImage->currentPixels, doc->PhotoImage->BufferSize());
        image->CopyToBase();
        // The same points and height the command has, so the region and its box are built from the
        // same input.
        const OutlineRegion shape = BuildOutlineRegion(doc->Points, kH, image->GetRect());
        const RgbBytes c = doc->HairColor;
        // With no progress host, the engine runs with no pumps and no click, so the result is
        // always complete. The test host is reinstalled right after.
        setProgressHost(nullptr);
        const HairResult result = flat ? image->RegionPaintFlat(shape.region, shape.box, c.r, c.g, c.b)
                                       : image->SimulateHairColor(shape.region, shape.box, doc->Points, c.r, c.g, c.b);
        host.Install();
        // Any other result would make the baseline itself partial, so it fails here rather than in
        // the comparison.
        EXPECT_EQ(result, HairResult::Done);
        return image;
    }

    // Nothing of a command is left over: the flag, the processing window, the frame and
    // the wait cursor are as before it.
    void ExpectIdle() {
        // The busy flag is cleared, the processing window is gone or hidden, the frame is
        // re-enabled and the wait cursor count is zero. These must hold after success, abort,
        // refusal and error alike.
        EXPECT_EQ(doc->Busy, 0);
        EXPECT_FALSE(TheLeftView->ProcessingDlg && TheLeftView->ProcessingDlg->IsVisible());
        EXPECT_TRUE(frame->isEnabled());
        EXPECT_EQ(WaitCursorCount(), 0);
    }

    // One file-dialog call as the hook saw it: save or open, the filter string and the suggested
    // name.
    struct Dialog {
        bool forSaving;
        QString filter;
        QString name;
    };
    TempDir files;
    std::string photoPath;
    // Drives the progress loop. Tests set clickAt to a pump count at which "中止" is pressed, read
    // pumps, and read peakPixelBytes as the most pixel memory held.
    ClickingHost host;
    std::vector<Dialog> dialogs;
    std::deque<QString> answers;
    std::vector<RgbBytes> colourInitials;
    std::optional<RgbBytes> colourAnswer;
};

TEST_F(HairCommandsTest, EnablingRulesFollowOutlinePhotoResultAndBusy) {
    const int run[] = {ID_RUN_HAIR_SIMULATION, ID_FILL_HAIR_REGION};
    const int results[] = {ID_SAVE_RIGHT_JPEG, ID_SAVE_RIGHT_PNG, ID_SAVE_CENTER_JPEG,
                           ID_SAVE_CENTER_PNG, ID_CUT_OUT_JPEG,   ID_CUT_OUT_PNG};
    const int always[] = {ID_SET_HAIR_COLOR, ID_FINE_ADJUST_MODE, ID_CUT_OUT_TEST, ID_LOAD_POINTS};

    // With a photo, a full outline and no result, both runs are enabled and every result export is
    // disabled.
    for (int id : run) EXPECT_TRUE(Enabled(id)) << id;
    for (int id : results) EXPECT_FALSE(Enabled(id)) << id;
    for (int id : always) EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(ID_SAVE_POINTS));

    // Any result enables the pane exports and the cut-outs.
    doc->HasResult = 1;
    for (int id : results) EXPECT_TRUE(Enabled(id)) << id;

    // The outline and its three colour vectors are shrunk together so they stay the same length.
    // Two points are too few to run, but still enough to save.
    doc->Points.resize(2);
    doc->PointR.resize(2), doc->PointG.resize(2), doc->PointB.resize(2);
    for (int id : run) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(ID_SAVE_POINTS));
    // An empty outline has nothing to save.
    doc->RemoveAllPoints();
    EXPECT_FALSE(Enabled(ID_SAVE_POINTS));

    // While busy, even the commands that are otherwise always enabled are disabled.
    doc->Busy = 1;
    for (int id : {ID_SET_HAIR_COLOR, ID_FINE_ADJUST_MODE, ID_CUT_OUT_TEST, ID_LOAD_POINTS, ID_SAVE_RIGHT_PNG})
        EXPECT_FALSE(Enabled(id)) << id;
    doc->Busy = 0;

    // The pointer is nulled after the delete so the update handler sees no photo rather than a
    // dangling one. Without a photo, points cannot be loaded.
    delete doc->PhotoImage;
    doc->PhotoImage = nullptr;
    EXPECT_FALSE(Enabled(ID_LOAD_POINTS));
}

TEST_F(HairCommandsTest, RunGivesTheEngineResultAndLeavesTheOutlineAsItWas) {
    const std::unique_ptr<ZOvUrize> expected = Expected(false);
    const std::vector<CPoint> points = doc->Points;
    doc->PointBaseColor = {0, 255, 0};

    ASSERT_TRUE(Run(ID_RUN_HAIR_SIMULATION));

    ZOvUrize& work = *doc->WorkImage;
    EXPECT_EQ(Bytes(work, work.currentPixels), Bytes(*expected, expected->currentPixels));
    EXPECT_EQ(Bytes(work, work.overPixels), Bytes(*expected, expected->overPixels));
    // The base buffer holds a copy of the photo as the run's backup, while the current and over
    // buffers hold the engine's result.
    EXPECT_EQ(Bytes(work, work.basePixels), Bytes(*doc->PhotoImage, doc->PhotoImage->currentPixels));
    // Some hair was found and recoloured.
    EXPECT_NE(Bytes(work, work.overPixels), Bytes(*doc->PhotoImage, doc->PhotoImage->currentPixels));

    EXPECT_EQ(doc->Points, points);
    EXPECT_EQ(doc->SelectedPoint, 3);
    EXPECT_EQ(doc->PointR, std::vector<uint8_t>(points.size(), 0));
    EXPECT_EQ(doc->PointG, std::vector<uint8_t>(points.size(), 255));
    EXPECT_EQ(doc->PointB, std::vector<uint8_t>(points.size(), 0));
    EXPECT_EQ(doc->HasResult, 1);
    // Besides the result flag, the run sets the retouch state to 1 and leaves the mosaic back pane
    // not shown.
    EXPECT_EQ(doc->RetouchState, 1);
    EXPECT_EQ(doc->MosaicBackShown, 0);
    EXPECT_TRUE(env.messages.empty());
    ExpectIdle();
}

TEST_F(HairCommandsTest, FlatFillPaintsTheOutlinedAreaAndKeepsThePointColours) {
    const std::unique_ptr<ZOvUrize> expected = Expected(true);
    const std::vector<uint8_t> red = doc->PointR;

    ASSERT_TRUE(Run(ID_FILL_HAIR_REGION));

    ZOvUrize& work = *doc->WorkImage;
    EXPECT_EQ(Bytes(work, work.currentPixels), Bytes(*expected, expected->currentPixels));
    EXPECT_EQ(Bytes(work, work.overPixels), Bytes(*expected, expected->overPixels));
    EXPECT_EQ(doc->PointR, red);
    EXPECT_EQ(doc->HasResult, 1);
    ExpectIdle();
}

TEST_F(HairCommandsTest, AbortPutsBothPanesBackToThePhotoAndDropsTheResult) {
    // A first run leaves a result, so the abort must also drop a result that already exists.
    ASSERT_TRUE(Run(ID_RUN_HAIR_SIMULATION));
    ASSERT_EQ(doc->HasResult, 1);
    const std::vector<uint8_t> photo = Bytes(*doc->PhotoImage, doc->PhotoImage->currentPixels);

    // The grid passes poll about 30 times; the click lands in the recolouring pass.
    host.clickAt = host.pumps + 60;
    bool partlyRecoloured = false;
    // The message hook runs while the abort message is shown, before the restore. It samples the
    // over buffer then to prove that recolouring had started, which makes the later equality with
    // the photo a real restore.
    setMessageBoxHook([&](const QString& text, MsgButtons) {
        env.messages.push_back(text);
        partlyRecoloured = Bytes(*doc->WorkImage, doc->WorkImage->overPixels) != photo;
        return IDOK;
    });
    ASSERT_TRUE(Run(ID_RUN_HAIR_SIMULATION));

    ASSERT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgAborted)});
    EXPECT_TRUE(partlyRecoloured);
    ZOvUrize& work = *doc->WorkImage;
    EXPECT_EQ(Bytes(work, work.currentPixels), photo);
    EXPECT_EQ(Bytes(work, work.overPixels), photo);
    EXPECT_EQ(doc->HasResult, 0);
    // The points keep the colours sampled under them.
    std::vector<uint8_t> r, g, b;
    // After the abort, the points get the colours sampled from the restored image at their
    // positions, not the base colour a finished run gives.
    SampleOutlineColours(*doc->WorkImage, doc->Points, r, g, b);
    EXPECT_EQ(doc->PointR, r);
    EXPECT_EQ(doc->PointG, g);
    EXPECT_EQ(doc->PointB, b);
    EXPECT_EQ(doc->Points, hairtest::HairOutline(kW, kH));
    ExpectIdle();
}

TEST_F(HairCommandsTest, NothingToAverageSaysSoAndChangesNothing) {
    ASSERT_TRUE(Run(ID_RUN_HAIR_SIMULATION));
    ZOvUrize& work = *doc->WorkImage;
    // An older backup in the base: the run must give it back.
    std::memset(work.basePixels, 7, work.BufferSize());
    const std::vector<uint8_t> current = Bytes(work, work.currentPixels), over = Bytes(work, work.overPixels),
                               base = Bytes(work, work.basePixels);
    // Three points on one row enclose nothing.
    doc->RemoveAllPoints();
    // Three points on row 30 have no area, so there is no hair to average. Their colours 1, 2, 3
    // must survive the refusal.
    for (int x : {20, 60, 100}) doc->AddPoint(x, 30, 1, 2, 3);
    doc->SelectedPoint = 1;

    ASSERT_TRUE(Run(ID_RUN_HAIR_SIMULATION));

    EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgNoHairColour)});
    EXPECT_EQ(Bytes(work, work.currentPixels), current);
    EXPECT_EQ(Bytes(work, work.overPixels), over);
    EXPECT_EQ(Bytes(work, work.basePixels), base);
    // The earlier result stays valid: the refusal does not clear the flag.
    EXPECT_EQ(doc->HasResult, 1);
    EXPECT_EQ(doc->PointR, std::vector<uint8_t>(3, 1));
    EXPECT_EQ(doc->PointB, std::vector<uint8_t>(3, 3));
    EXPECT_EQ(doc->SelectedPoint, 1);
    ExpectIdle();
}

TEST_F(HairCommandsTest, AWorkImageOfAnotherSizeIsRefusedAndKeepsItsBuffers) {
    // As the photo mosaic may leave it.
    delete doc->WorkImage;
    // Half the width and seven rows taller than the photo, so the sizes differ in both directions.
    doc->WorkImage = MakePhoto(kW / 2, kH + 7, 60);
    ZOvUrize& work = *doc->WorkImage;
    work.CopyToBase();
    work.CopyToOver();
    const std::vector<uint8_t> pixels = Bytes(work, work.currentPixels);
    for (int id : {ID_RUN_HAIR_SIMULATION, ID_FILL_HAIR_REGION}) {
        env.messages.clear();
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgPhotoWorkSizeMismatch)});
        EXPECT_EQ(work.width, kW / 2);
        for (const uint8_t* buffer : {work.currentPixels, work.basePixels, work.overPixels})
            EXPECT_EQ(Bytes(work, buffer), pixels);
        EXPECT_EQ(doc->HasResult, 0);
        ExpectIdle();
    }
}

TEST_F(HairCommandsTest, EveryCommandIsRefusedWhileBusy) {
    doc->HasResult = 1;
    // The answers are queued so that any command that got past the busy check would leave a
    // visible trace: a dialog call, a colour request, new points or a changed over buffer.
    answers = {Path("a.png"), Path("b.png"), Path("c.pts")};
    colourAnswer = RgbBytes{1, 2, 3};
    const std::vector<CPoint> points = doc->Points;
    const std::vector<uint8_t> over = Bytes(*doc->WorkImage, doc->WorkImage->overPixels);
    doc->Busy = 1;
    // The handlers are called directly, not through the registry, so it is their own busy check
    // that is tested, not the disabled menu state.
    for (auto* command : {&OnRunHairSimulation, &OnFillHairRegion, &OnSetHairColor, &OnFineAdjustMode, &OnSavePoints,
                          &OnLoadPoints, &OnSaveRightJpeg, &OnSaveRightPng, &OnSaveCenterJpeg, &OnSaveCenterPng,
                          &OnCutOutJpeg, &OnCutOutPng, &OnCutOutTest})
        command(*doc);
    EXPECT_EQ(doc->Busy, 1);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(colourInitials.empty());
    EXPECT_TRUE(env.messages.empty());
    EXPECT_EQ(doc->Points, points);
    EXPECT_EQ(Bytes(*doc->WorkImage, doc->WorkImage->overPixels), over);
    EXPECT_EQ(doc->HairColor, (RgbBytes{200, 60, 90}));
    doc->Busy = 0;
}

TEST_F(HairCommandsTest, HairColourOpensOnTheProfileValueAndWritesBoth) {
    // The profile stores 0x00BBGGRR. 0x0000FF is therefore red, and the dialog opens at {255, 0,
    // 0}.
    WriteProfileInt("color", "back_color", 0x0000FF);
    colourAnswer = RgbBytes{10, 20, 30};
    ASSERT_TRUE(Run(ID_SET_HAIR_COLOR));
    ASSERT_EQ(colourInitials.size(), 1u);
    EXPECT_EQ(colourInitials[0], (RgbBytes{255, 0, 0}));
    EXPECT_EQ(doc->HairColor, (RgbBytes{10, 20, 30}));
    // The answer {10, 20, 30} is written as 0x1E140A: blue 30 = 0x1E, green 20 = 0x14, red 10 =
    // 0x0A.
    EXPECT_EQ(GetProfileInt("color", "back_color", 0), 0x1E140A);

    // A cancelled dialog opens on the stored value and leaves both the document colour and the
    // profile unchanged.
    colourAnswer.reset();
    ASSERT_TRUE(Run(ID_SET_HAIR_COLOR));
    EXPECT_EQ(colourInitials.back(), (RgbBytes{10, 20, 30}));
    EXPECT_EQ(doc->HairColor, (RgbBytes{10, 20, 30}));
    EXPECT_EQ(GetProfileInt("color", "back_color", 0), 0x1E140A);
    ExpectIdle();
}

TEST_F(HairCommandsTest, SavingPointsAddsTheExtensionAndAsksBeforeOverwriting) {
    // No extension is typed, so the file is written as outline.pts.
    answers = {Path("outline")};
    ASSERT_TRUE(Run(ID_SAVE_POINTS));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].forSaving);
    EXPECT_EQ(dialogs[0].filter, "ポイントセットファイル(*.pts)|*.pts||");
    EXPECT_EQ(dialogs[0].name, "名称未設定");
    const std::vector<uint8_t> first = EncodePointSet(doc->Points, doc->PointR, doc->PointG, doc->PointB);
    EXPECT_EQ(ReadAllBytes(files.path("outline.pts")), first);

    // Cancel at the question shows the dialog again; cancelling that writes nothing.
    doc->MovePoint(0, 1, 1);
    env.answer = IDCANCEL;
    answers = {Path("outline.pts")};
    ASSERT_TRUE(Run(ID_SAVE_POINTS));
    EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgFileExistsOverwrite)});
    // One dialog from the first run, then two from this one: the dialog before the question and
    // the one shown again after Cancel. The empty queue cancels that one.
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[2].name, "名称未設定");  // the command starts over
    EXPECT_EQ(ReadAllBytes(files.path("outline.pts")), first);

    env.answer = IDOK;
    answers = {Path("outline.pts")};
    ASSERT_TRUE(Run(ID_SAVE_POINTS));
    EXPECT_EQ(ReadAllBytes(files.path("outline.pts")),
              EncodePointSet(doc->Points, doc->PointR, doc->PointG, doc->PointB));

    // A folder that does not exist: reported, nothing else happens.
    env.messages.clear();
    answers = {Path("missing/outline.pts")};
    ASSERT_TRUE(Run(ID_SAVE_POINTS));
    ASSERT_EQ(env.messages.size(), 1u);
    EXPECT_TRUE(env.messages[0].startsWith(QString::fromUtf8(kMsgCannotSave)));
    ExpectIdle();
}

TEST_F(HairCommandsTest, LoadingPointsReplacesTheOutlineOrKeepsItOnABadFile) {
    // The coordinates lie outside the 160 x 120 photo, and the load keeps them as they are.
    const PointSet set{{{-4, 5}, {500, 7}, {9, 9000}}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    SavePointSetFile(files.path("good.pts"), set.points, set.red, set.green, set.blue);
    // A file with the wrong header, to be rejected as an invalid format.
    WriteAllBytes(files.path("bad.pts"), {'Z', 'U', 'V', 'A', 0, 0, 0, 0});
    doc->HasResult = 1;

    answers = {Path("good.pts")};
    ASSERT_TRUE(Run(ID_LOAD_POINTS));
    EXPECT_FALSE(dialogs[0].forSaving);
    EXPECT_EQ(dialogs[0].filter, "ポイントセットファイル(*.pts)|*.pts||");
    EXPECT_EQ(doc->Points, set.points);
    EXPECT_EQ(doc->PointR, set.red);
    EXPECT_EQ(doc->PointG, set.green);
    EXPECT_EQ(doc->PointB, set.blue);
    // A load clears the selection and keeps the result flag.
    EXPECT_EQ(doc->SelectedPoint, -1);
    EXPECT_EQ(doc->HasResult, 1);
    EXPECT_TRUE(env.messages.empty());

    doc->SelectedPoint = 2;
    // A bad file and a missing file each report once, and neither touches the outline or the
    // selection.
    for (const char* name : {"bad.pts", "missing.pts"}) {
        answers = {Path(name)};
        ASSERT_TRUE(Run(ID_LOAD_POINTS));
    }
    ASSERT_EQ(env.messages.size(), 2u);
    EXPECT_EQ(env.messages[0], "ファイル形式が無効です。");
    EXPECT_EQ(env.messages[1], QString::fromUtf8(kMsgFileOpenFailed));
    EXPECT_EQ(doc->Points, set.points);
    EXPECT_EQ(doc->SelectedPoint, 2);
    ExpectIdle();
}

TEST_F(HairCommandsTest, ExportsWriteThePaneBuffersAtFullSize) {
    ASSERT_TRUE(Run(ID_RUN_HAIR_SIMULATION));
    // Fitting the view to the window changes only the view, yet the saved files keep the full kW x
    // kH size.
    TheRightView->OnFitToWindow();
    const ZOvUrize& work = *doc->WorkImage;

    // A typed name without an extension gets the pane's default one.
    answers = {Path("right"), Path("centre"), Path("right.jpg"), Path("centre.jpg")};
    for (int id : {ID_SAVE_RIGHT_PNG, ID_SAVE_CENTER_PNG, ID_SAVE_RIGHT_JPEG, ID_SAVE_CENTER_JPEG})
        ASSERT_TRUE(Run(id));
    EXPECT_EQ(dialogs[0].filter, "PNGファイル(*.png)|*.png||");
    EXPECT_EQ(dialogs[2].filter, "Jpegファイル(*.jpg)|*.jpg||");
    EXPECT_EQ(dialogs[0].name, "名称未設定");
    EXPECT_TRUE(hairtest::SameAsImage(work, work.currentPixels, QImage(Path("right.PNG"))));
    EXPECT_TRUE(hairtest::SameAsImage(work, work.overPixels, QImage(Path("centre.png"))));
    for (const char* name : {"right.jpg", "centre.jpg"}) {
        // Besides the size, each JPEG must be baseline at quality 100.
        EXPECT_TRUE(hairtest::IsBaselineQuality100(ReadAllBytes(files.path(name)))) << name;
        EXPECT_EQ(QImage(Path(name)).size(), QSize(kW, kH)) << name;
    }
    EXPECT_TRUE(env.messages.empty());

    // An existing file is asked about by name; No shows the dialog again.
    const std::vector<uint8_t> before = ReadAllBytes(files.path("right.PNG"));
    // No at the overwrite question shows the dialog again, with the typed path as its name. The
    // empty queue then cancels it, so the file is kept.
    env.answer = IDNO;
    answers = {Path("right.PNG")};
    ASSERT_TRUE(Run(ID_SAVE_RIGHT_PNG));
    EXPECT_EQ(env.messages, std::vector<QString>{"right.PNG は既に存在します。\n上書きしますか？"});
    EXPECT_EQ(dialogs.back().name, Path("right.PNG"));
    EXPECT_EQ(ReadAllBytes(files.path("right.PNG")), before);
    ExpectIdle();
}

TEST_F(HairCommandsTest, FailedExportIsReportedAndEveryStateRestored) {
    // Fine adjust mode alone is enough to set a result, which enables the export.
    ASSERT_TRUE(Run(ID_FINE_ADJUST_MODE));
    EXPECT_EQ(doc->HasResult, 1);
    answers = {Path("missing/right.png")};
    ASSERT_TRUE(Run(ID_SAVE_RIGHT_PNG));
    // The error puts the save failure, the missing-file reason and the full path on three lines of
    // one message.
    EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgCannotSave) + "\n" +
                                                 QString::fromUtf8(kMsgFileMissing) + "\n" + Path("missing/right.png")});
    ExpectIdle();
}

TEST_F(HairCommandsTest, CutOutsTakeTheBoxOfTheOutlineFromAFreshPhoto) {
    doc->HasResult = 1;
    // Columns 10 to 50, picture rows 20 to 60: a 40 x 40 cut-out.
    doc->RemoveAllPoints();
    for (const CPoint& p : {CPoint{10, 20}, CPoint{50, 20}, CPoint{50, 60}, CPoint{10, 60}})
        doc->AddPoint(p.x, p.y, 255, 255, 255);
    answers = {Path("cut"), Path("test"), Path("again")};
    ASSERT_TRUE(Run(ID_CUT_OUT_PNG));
    // Each test cut-out consumes one queued name ("test", then "again"), and both files must match
    // the PNG cut-out.
    ASSERT_TRUE(Run(ID_CUT_OUT_TEST));
    EXPECT_EQ(doc->SpareImage->width, 40);  // "test" keeps its cut-out
    ASSERT_TRUE(Run(ID_CUT_OUT_TEST));      // and the next one starts from the photo again
    EXPECT_TRUE(env.messages.empty());

    const QImage cut(Path("cut.png"));
    ASSERT_EQ(cut.size(), QSize(40, 40));
    const ZOvUrize& photo = *doc->PhotoImage;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // The largest buffer row of the points is the picture's row 20: the cut-out
            // holds picture rows 21 to 60 and columns 10 to 49.
            const uint8_t* p =
                photo.currentPixels + static_cast<size_t>(kH - 1 - (21 + y)) * photo.Stride() + (10 + x) * 3;
            ASSERT_EQ(cut.pixel(x, y), qRgb(p[2], p[1], p[0])) << x << "," << y;
        }
    EXPECT_EQ(QImage(Path("test.PNG")), cut);
    EXPECT_EQ(QImage(Path("again.PNG")), cut);

    // Cancel at the dialog: nothing written, the spare image is the photo again.
    ASSERT_TRUE(Run(ID_CUT_OUT_JPEG));
    EXPECT_EQ(doc->SpareImage->width, kW);
    EXPECT_EQ(Bytes(*doc->SpareImage, doc->SpareImage->currentPixels), Bytes(photo, photo.currentPixels));

    // Two points enclose nothing.
    doc->DeletePoint(0);
    doc->DeletePoint(0);
    ASSERT_TRUE(Run(ID_CUT_OUT_PNG));
    EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgCutOutNoArea)});
    ExpectIdle();
}

TEST_F(HairCommandsTest, AbortedCutOutSavesNothingAndGivesTheSpareImageBackItsPhoto) {
    doc->HasResult = 1;
    answers = {Path("cut.png")};
    const ZOvUrize& photo = *doc->PhotoImage;
    // "中止" while the rows of the cut-out are being written.
    host.clickAt = host.pumps + 3;
    ASSERT_TRUE(Run(ID_CUT_OUT_PNG));

    EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgAborted)});
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(QFileInfo::exists(Path("cut.png")));
    ASSERT_EQ(doc->SpareImage->width, kW);
    // After the abort, the spare image holds the photo again, with no base buffer.
    EXPECT_EQ(doc->SpareImage->basePixels, nullptr);
    EXPECT_EQ(Bytes(*doc->SpareImage, doc->SpareImage->currentPixels), Bytes(photo, photo.currentPixels));
    ExpectIdle();
}

TEST_F(HairCommandsTest, PngSavesStepTheBarAndStopAtAbortLeavingTheTarget) {
    ASSERT_TRUE(Run(ID_RUN_HAIR_SIMULATION));
    const std::vector<uint8_t> previous = {'o', 'l', 'd'};
    const std::string right = files.path("right.PNG"), centre = files.path("centre.png"),
                      cut = files.path("cut.png");
    for (const std::string& p : {right, centre, cut}) WriteAllBytes(p, previous);
    // Yes to every overwrite question, so each run gets as far as writing the rows.
    env.answer = IDYES;

    // Uninterrupted, the bar goes over every row.
    answers = {Path("right.PNG")};
    ASSERT_TRUE(Run(ID_SAVE_RIGHT_PNG));
    EXPECT_TRUE(hairtest::SameAsImage(*doc->WorkImage, doc->WorkImage->currentPixels, QImage(Path("right.PNG"))));
    // The bar ends at kH, one step per row of the picture.
    EXPECT_EQ(TheMainFrame->GetProgressPos(), kH);
    WriteAllBytes(right, previous);

    // "中止" while the rows go out: the file that was there stays, and only the abort
    // is reported.
    struct Case {
        int id;
        const std::string* path;
    };
    for (const Case c : {Case{ID_SAVE_RIGHT_PNG, &right}, Case{ID_SAVE_CENTER_PNG, &centre},
                         Case{ID_CUT_OUT_PNG, &cut}}) {
        env.messages.clear();
        answers = {QString::fromStdString(*c.path)};
        const int before = host.pumps;
        // The cut-out polls its rows first, then saves.
        host.clickAt = before + (c.id == ID_CUT_OUT_PNG ? kH + 10 : 10);
        ASSERT_TRUE(Run(c.id));
        // More than five pumps since the start shows the write was under way when the abort came,
        // not refused before it.
        EXPECT_GT(host.pumps, before + 5) << c.id;
        EXPECT_EQ(ReadAllBytes(*c.path), previous) << c.id;
        ASSERT_FALSE(env.messages.empty()) << c.id;
        EXPECT_EQ(env.messages.back(), QString::fromUtf8(kMsgAborted)) << c.id;
        EXPECT_EQ(std::count(env.messages.begin(), env.messages.end(), QString::fromUtf8(kMsgCannotSave)), 0);
        ExpectIdle();
    }
    // No temporary is left beside the targets: the photo and the three files only.
    EXPECT_EQ(QDir(Path("")).entryList(QDir::Files).size(), 4);
}

TEST_F(HairCommandsTest, SlotsHoldOnePhotoUntilARunWritesItsTwoResults) {
    // Large enough for its buffers to be shared.
    constexpr int w = 800, h = 600;
    std::unique_ptr<ZOvUrize> big(hairtest::MakePortrait(w, h));
    setProgressHost(nullptr);  // a save outside any operation of the document
    ASSERT_TRUE(big->SavePng(files.path("big.png")));
    host.Install();
    const size_t one = big->BufferSize();
    big.reset();
    // One buffer of the fixture's small photo; four of them make up the baseline.
    const size_t small = size_t(ZOvUrize::StrideOf(kW)) * kH;
    // What the fixture's small photo holds: photo, work image, over layer and spare.
    const size_t baseline = PixelBytesHeld() - 4 * small;

    ASSERT_TRUE(doc->LoadPhoto(files.path("big.png")));
    ZOvUrize& work = *doc->WorkImage;
    // Only one buffer's worth is added: the work image, its over layer and the spare all share the
    // photo's pixels.
    EXPECT_EQ(PixelBytesHeld() - baseline, one);
    EXPECT_EQ(work.currentPixels, doc->PhotoImage->currentPixels);
    EXPECT_EQ(work.overPixels, doc->PhotoImage->currentPixels);
    EXPECT_EQ(doc->SpareImage->currentPixels, doc->PhotoImage->currentPixels);
    const std::vector<uint8_t> photo = Bytes(*doc->PhotoImage, doc->PhotoImage->currentPixels);

    for (const CPoint& p : hairtest::HairOutline(w, h)) doc->AddPoint(p.x, p.y, 255, 255, 255);
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(Run(ID_RUN_HAIR_SIMULATION));
        ASSERT_EQ(doc->HasResult, 1);
        // The backup shares the photo; the two results are the work image's own.
        EXPECT_EQ(work.basePixels, doc->PhotoImage->currentPixels) << run;
        // After a run, the photo buffer is shared by itself, the base and the spare, and only the
        // work image's current and over buffers are its own: three buffers in all.
        EXPECT_EQ(PixelBytesHeld() - baseline, 3 * one) << run;
        EXPECT_EQ(Bytes(*doc->PhotoImage, doc->PhotoImage->currentPixels), photo) << run;
        EXPECT_EQ(Bytes(*doc->SpareImage, doc->SpareImage->currentPixels), photo) << run;
        EXPECT_NE(Bytes(work, work.overPixels), photo) << run;
    }

    // The next photo is decoded beside the old set, never more.
    host.peakPixelBytes = 0;
    ASSERT_TRUE(doc->LoadPhoto(photoPath));
    EXPECT_GT(host.peakPixelBytes, baseline + 3 * one);
    EXPECT_LE(host.peakPixelBytes, baseline + 3 * one + small);
    EXPECT_EQ(PixelBytesHeld() - baseline, 4 * small);
}
