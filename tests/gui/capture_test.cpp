// The timed capture driven by hand: a painted "screen", a clock the test moves, a disk
// whose free space the test sets and timers that only record; ticks are delivered by
// calling OnTimer. Frames really go through the JPEG encoder into temp folders.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <array>
#include <map>

#include "platform/Commands.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "shell_fixture.h"
#include "views/CapturePanelDlg.h"
#include "views/CaptureSettings.h"
#include "views/TavrelView.h"
#include "views/TimedCapture.h"

namespace {

// Expected stop messages, compared whole against what the message sink records; each matches one
// way a run ends: the frame count, free space, elapsed time, or a tick overrunning the interval.
const QString kFrameLimit = QString::fromUtf8("コマ撮り枚数が指定枚数に達しました。処理を停止します。");
const QString kLowDisk = QString::fromUtf8("ハードディスクの残存容量が設定値に達しました。処理を停止します。");
const QString kTimeLimit = QString::fromUtf8("コマ撮り時間が指定時間に達しました。処理を停止します。");
const QString kTooSlow = QString::fromUtf8("処理が間に合いません。");

// The shell plus a TimedCapture whose document getter, screen grab, clock, free-space query, timer
// start and stop, and message box are all lambdas over the fields below, so each test sets the
// world, delivers ticks and reads back what was recorded.
class CaptureTest : public ShellTest {
protected:
    void SetUp() override {
        Build();
        ASSERT_TRUE(work.isValid());
        capture = std::make_unique<TimedCapture>(
            [this] { return doc.get(); },
            [this](const CRect& r) {
                // Counted before the no-screen check, so failed grabs count too; a test can use it
                // to show a limit stops a tick before the screen is read.
                ++grabs;
                // A null image stands for a screen that cannot be read.
                if (noScreen) return QImage();
                QImage shot(r.Width(), r.bottom - r.top, QImage::Format_RGB32);
                shot.fill(QColor(200, 100, 50));
                // One odd pixel at the top-left makes orientation and channel order checkable: the
                // first test finds (10, 20, 30) as bytes 30, 20, 10 in the stored photo's last
                // row.
                shot.setPixelColor(0, 0, QColor(10, 20, 30));
                return shot;
            },
            [this] {
                // Every reading moves the clock on by the step of the current tick.
                now += step;
                // With `step` at 0 the clock only moves when a test adds to `now` itself.
                return now;
            },
            [this](const std::string&) { return std::optional<uint64_t>(freeKiB); },
            TimedCapture::TimerDriver{[this](int id, int period) { timers[id] = period; },
                                      [this](int id) { timers.erase(id); }},
            [this](const QString& text) { messages.push_back(text); });
        // Captures save into the temporary folder, and marking the folder chosen is part of what
        // the engine's start needs.
        doc->WorkFolder = work.path().toStdString();
        doc->WorkFolderChosen = 1;
    }
    void TearDown() override {
        // The engine is released ahead of the shell's teardown, while the document its getter
        // returns is still in place.
        capture.reset();
        ShellTest::TearDown();
    }

    // Sorted by name, so whole lists compare in a fixed order.
    QStringList Jpegs(const QString& folder) const {
        return QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    }
    // Ticks go straight to OnTimer whether or not the capture timer is recorded as running, which
    // lets tests show that paused or stopped runs ignore them.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) capture->OnTimer(TimedCapture::kCaptureTimer);
    }

    QTemporaryDir work;
    std::unique_ptr<TimedCapture> capture;
    int64_t now = 1'000'000;
    int64_t step = 0;
    // 2^40 KiB, far above the 1048576 KiB at which the free-space test stops a run, so by default
    // the disk never ends one.
    uint64_t freeKiB = uint64_t(1) << 40;
    bool noScreen = false;
    int grabs = 0;
    // Timer id to period while started; a stop erases the id, so an empty map means no timer is
    // running.
    std::map<int, int> timers;
    std::vector<QString> messages;
};

TEST_F(CaptureTest, FramesAreNumberedSavedAndListedAndASecondRunContinues) {
    capture->StartCapture();
    // The default interval: one tick every 1000 ms.
    EXPECT_EQ(timers.at(TimedCapture::kCaptureTimer), 1000);
    Ticks(2);
    capture->StopCapture();
    EXPECT_TRUE(timers.empty());
    // Numbers start at 1 and are padded to six digits.
    EXPECT_EQ(Jpegs(work.path()), (QStringList{"pic_000001.jpg", "pic_000002.jpg"}));

    // The photo is the grabbed rectangle, bottom-up in blue, green, red.
    ASSERT_NE(doc->PhotoImage, nullptr);
    EXPECT_EQ(doc->PhotoImage->width, 300);
    EXPECT_EQ(doc->PhotoImage->height, 240);
    // Row 239 is the last of the 240 stored rows and holds the image's top row, because the bitmap
    // is stored bottom-up with three bytes per pixel: pixel (0,0) becomes 30, 20, 10 and its
    // neighbour, the fill colour 200, 100, 50, becomes 50, 100, 200.
    const uint8_t* top = doc->PhotoImage->currentPixels + size_t(239) * size_t(doc->PhotoImage->Stride());
    EXPECT_EQ((std::array{top[0], top[1], top[2], top[3], top[4], top[5]}),
              (std::array<uint8_t, 6>{30, 20, 10, 50, 100, 200}));

    ASSERT_EQ(doc->FrameNames.size(), 2u);
    EXPECT_EQ(doc->FrameNames[0], "pic_000001.jpg");
    EXPECT_EQ(QString::fromStdString(doc->FramePaths[1]), QDir(work.path()).filePath("pic_000002.jpg"));
    // Each frame also gets a temporary path in the capture temp folder: the file's base name with
    // an mmp_ prefix and a .tmp ending.
    EXPECT_EQ(QString::fromStdString(doc->FrameTempPaths[1]),
              QDir(QString::fromStdString(doc->CaptureTempFolder)).filePath("mmp_pic_000002.tmp"));
    EXPECT_EQ(doc->FrameEnabled, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(doc->FrameUseCount, (std::vector<int32_t>{0, 0}));
    // Newest frame's row on top.
    EXPECT_EQ(frame->FrameOfRow(0), 1);
    EXPECT_EQ(frame->FrameOfRow(1), 0);

    // A fresh engine (as after the pane's initial update) still never overwrites.
    capture->CaptureCounter = 0;
    capture->StartCapture();
    Ticks(1);
    EXPECT_EQ(Jpegs(work.path()).last(), "pic_000003.jpg");
    EXPECT_EQ(doc->FrameNames.back(), "pic_000003.jpg");
    EXPECT_TRUE(messages.empty());
}

TEST_F(CaptureTest, TheFourthTickOfAThreeFrameLimitStopsWithoutSaving) {
    // With a limit of 3, three ticks save frames and the fourth reports the limit without
    // grabbing, so `grabs` stays at 3.
    capture->Settings.CaptureMaxFrames = 3;
    capture->StartCapture();
    Ticks(3);
    EXPECT_TRUE(messages.empty());
    Ticks(1);
    EXPECT_EQ(messages, (std::vector<QString>{kFrameLimit}));
    EXPECT_EQ(Jpegs(work.path()).size(), 3);
    EXPECT_EQ(grabs, 3);
    EXPECT_EQ(capture->CaptureActive, 0);
    EXPECT_TRUE(timers.empty());
    // The limit counts from the start, not from a resume.
    capture->StartCapture();
    Ticks(3);
    EXPECT_EQ(Jpegs(work.path()).size(), 6);
}

TEST_F(CaptureTest, FreeSpaceAtTheLimitStopsAndOneKiBMoreDoesNot) {
    struct Case {
        uint64_t freeKiB;
        bool stops;
    };
    // The default threshold is 1048576 KiB: exactly that much or less stops the run on its first
    // tick, and 1048577 KiB lets it go on.
    for (const Case c : {Case{1048576, true}, Case{1048575, true}, Case{1048577, false}}) {
        SCOPED_TRACE(c.freeKiB);
        messages.clear();
        freeKiB = c.freeKiB;
        capture->StartCapture();
        Ticks(1);
        EXPECT_EQ(capture->CaptureActive, c.stops ? 0 : 1);
        EXPECT_EQ(messages, c.stops ? std::vector<QString>{kLowDisk} : std::vector<QString>{});
        // Each case stops its own run, so the next start begins clean.
        capture->StopCapture();
    }
    capture->Settings.CaptureStopOnLowDisk = 0;
    // With the check off, even zero free space keeps the run going.
    freeKiB = 0;
    capture->StartCapture();
    Ticks(1);
    EXPECT_EQ(capture->CaptureActive, 1);
}

TEST_F(CaptureTest, ATickLongerThanTheIntervalStopsAfterSavingItsFrame) {
    // Three clock readings in a tick after the first: start, and end (the first tick
    // reads once more); each moves the clock by `step`.
    for (const int64_t duration : {int64_t(1000), int64_t(1001)}) {
        SCOPED_TRACE(duration);
        messages.clear();
        capture->StartCapture();
        Ticks(1);
        const int before = Jpegs(work.path()).size();
        // Only the second tick is slowed: its start and end readings are `duration` apart, so 1000
        // ms exactly fits the interval and 1001 ms overruns it by one.
        step = duration;
        Ticks(1);
        // Reset so that stopping and the next loop pass do not move the clock.
        step = 0;
        EXPECT_EQ(Jpegs(work.path()).size(), before + 1);
        EXPECT_EQ(capture->CaptureActive, duration > 1000 ? 0 : 1);
        EXPECT_EQ(messages, duration > 1000 ? std::vector<QString>{kTooSlow} : std::vector<QString>{});
        capture->StopCapture();
    }
}

TEST_F(CaptureTest, TheTimeLimitCountsAgainFromTheFirstTickAfterAResume) {
    // One minute, that is 60000 ms of run time.
    capture->Settings.CaptureMaxMinutes = 1;
    capture->Settings.CaptureStopOnLowDisk = 0;
    capture->StartCapture();
    Ticks(1);
    now += 50'000;
    Ticks(1);
    capture->TogglePauseCapture();
    // An hour spent paused must not count toward the minute, and neither do the 50 s before the
    // pause.
    now += 3'600'000;
    Ticks(1);  // paused: nothing
    EXPECT_EQ(Jpegs(work.path()).size(), 2);
    capture->TogglePauseCapture();
    // First tick after the resume: the minute is measured from here (file 3).
    Ticks(1);
    now += 59'999;
    Ticks(2);  // 59.999 s from the resume's first tick to the previous tick's end
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Jpegs(work.path()).size(), 5);
    now += 1;
    Ticks(1);  // the previous tick ended 59.999 s in: still under
    Ticks(1);  // now the previous tick ended a full minute in
    EXPECT_EQ(messages, (std::vector<QString>{kTimeLimit}));
    // The tick that sees the limit reached saves nothing, so the count stays at 6.
    EXPECT_EQ(Jpegs(work.path()).size(), 6);
}

TEST_F(CaptureTest, NoScreenOrAnUnwritableFolderStopsWithAMessageAndListsNothing) {
    noScreen = true;
    capture->StartCapture();
    Ticks(1);
    // A failed grab ends the run and reports it once.
    EXPECT_EQ(capture->CaptureActive, 0);
    EXPECT_EQ(messages.size(), 1u);

    noScreen = false;
    messages.clear();
    // A folder that does not exist, so the JPEG cannot be written.
    doc->WorkFolder = (work.path() + "/missing").toStdString();
    capture->StartCapture();
    Ticks(1);
    EXPECT_EQ(capture->CaptureActive, 0);
    // Why, and the frame's file.
    ASSERT_EQ(messages.size(), 1u);
    // The message is the cannot-save text, the missing-file reason and then the frame's intended
    // path inside the missing folder.
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(kMsgCannotSave) + "\n" + QString::fromUtf8(kMsgFileMissing) +
                                       "\n" + work.path() + "/missing/"))
        << messages[0].toStdString();
    EXPECT_TRUE(doc->FramePaths.empty());
    // The failed frame uses no number and adds no rows or paths.
    EXPECT_EQ(capture->CaptureCounter, 0);
}

TEST_F(CaptureTest, TheTestLoopStoppedAfterTenFramesLeavesTenFilesAndRowsNewestOnTop) {
    const QString temp = QString::fromStdString(doc->CaptureTempFolder);
    const int rowsBefore = frame->GetHistoryItemCount();
    capture->StartTestCapture();
    ASSERT_TRUE(timers.count(TimedCapture::kTestTimer));
    // Pausing the test loop removes its timer and starting it again puts it back.
    capture->TogglePauseTestCapture();
    EXPECT_FALSE(timers.count(TimedCapture::kTestTimer));
    capture->OnTimer(TimedCapture::kTestTimer);  // a tick already queued: no frame
    capture->TogglePauseTestCapture();
    EXPECT_TRUE(timers.count(TimedCapture::kTestTimer));
    for (int i = 0; i < 10; ++i) capture->OnTimer(TimedCapture::kTestTimer);
    capture->StopTestCapture();
    // A tick after the stop saves nothing more.
    capture->OnTimer(TimedCapture::kTestTimer);
    EXPECT_FALSE(capture->TestCaptureRunning());
    EXPECT_TRUE(timers.empty());
    QStringList expected;
    // Ten files in the capture temp folder, named test plus a number padded to six digits, such as
    // test000001.jpg.
    for (int i = 1; i <= 10; ++i) expected << QStringLiteral("test%1.jpg").arg(i, 6, 10, QChar('0'));
    EXPECT_EQ(Jpegs(temp), expected);
    ASSERT_EQ(frame->GetHistoryItemCount(), rowsBefore + 10);
    EXPECT_EQ(frame->GetHistoryItemText(0), "test000010.jpg");
    EXPECT_EQ(frame->GetHistoryItemText(9), "test000001.jpg");
    // The test loop only adds history rows; the document's frame list stays empty.
    EXPECT_TRUE(doc->FramePaths.empty());
}

TEST_F(CaptureTest, ImportListsEveryJpegWhateverItsCase) {
    for (const char* name : {"Photo.JPG", "a.jpg", "notes.txt", "b.jpeg"}) {
        QFile f(QDir(work.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // .jpg counts in any letter case, but .jpeg and .txt do not, so 2.
    EXPECT_EQ(capture->ImportFrameFolder(work.path().toStdString()), 2);
    // a.jpg comes before Photo.JPG, so the order ignores case.
    ASSERT_EQ(doc->FrameNames, (std::vector<std::string>{"a.jpg", "Photo.JPG"}));
    EXPECT_EQ(QString::fromStdString(doc->FrameTempPaths[1]),
              QDir(QString::fromStdString(doc->CaptureTempFolder)).filePath("mmp_Photo.tmp"));
    EXPECT_EQ(QString::fromStdString(doc->FramePaths[1]), QDir(work.path()).filePath("Photo.JPG"));
    EXPECT_EQ(frame->FrameOfRow(0), 1);
    // A folder that does not exist imports nothing and returns 0.
    EXPECT_EQ(capture->ImportFrameFolder((work.path() + "/none").toStdString()), 0);
}

TEST(CaptureSettingsTest, RangesAndPrefixRules) {
    struct Case {
        const char* what;
        void (*set)(CaptureSettings&);
        bool valid;
    };
    // Intervals are valid from 100 to 600000 inclusive; the file-name prefix is limited to 20
    // characters counted as characters, not bytes (the 20 wide characters take 60 bytes), and may
    // hold no slash, backslash or "..".
    const Case cases[] = {
        {"defaults", [](CaptureSettings&) {}, true},
        {"interval 99", [](CaptureSettings& s) { s.CaptureInterval = 99; }, false},
        {"interval 100", [](CaptureSettings& s) { s.CaptureInterval = 100; }, true},
        {"interval 600000", [](CaptureSettings& s) { s.CaptureInterval = 600000; }, true},
        {"interval 600001", [](CaptureSettings& s) { s.CaptureInterval = 600001; }, false},
        {"frames 20001", [](CaptureSettings& s) { s.CaptureMaxFrames = 20001; }, false},
        {"minutes 0", [](CaptureSettings& s) { s.CaptureMaxMinutes = 0; }, false},
        {"GB 101", [](CaptureSettings& s) { s.CaptureMinFreeGB = 101; }, false},
        {"20 wide chars", [](CaptureSettings& s) { s.CaptureFileName = "コマコマコマコマコマコマコマコマコマコマ"; }, true},
        {"21 chars", [](CaptureSettings& s) { s.CaptureFileName = "abcdefghijklmnopqrstu"; }, false},
        {"separator", [](CaptureSettings& s) { s.CaptureFileName = "a/b"; }, false},
        {"backslash", [](CaptureSettings& s) { s.CaptureFileName = "a\\b"; }, false},
        {"dot dot", [](CaptureSettings& s) { s.CaptureFileName = "..pic"; }, false},
    };
    for (const Case& c : cases) {
        // Each case starts from the defaults, so only one field differs from a valid set.
        CaptureSettings s;
        c.set(s);
        EXPECT_EQ(s.Valid(), c.valid) << c.what;
    }
}

}  // namespace

// The commands on the shell's own left pane: its real timers and event loop, a
// painted screen.
class CaptureCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        Build();
        ASSERT_TRUE(work.isValid());
        // A plain gray shot of whatever size the rectangle asks for, so no real screen is read.
        TheLeftView->Capture.SetGrabber([](const CRect& r) {
            QImage shot(r.Width(), r.bottom - r.top, QImage::Format_RGB32);
            shot.fill(Qt::gray);
            return shot;
        });
        // Every tick takes a millisecond: a loaded machine must not stop the run as too slow.
        TheLeftView->Capture.SetClock([t = int64_t(0)]() mutable { return ++t; });
        // A 100 ms interval makes real timer ticks come fast enough for the waits below.
        TheLeftView->CaptureInterval = 100;
    }
    static bool Enabled(int id) { return CommandRegistry::Instance().UpdateUi(id).enabled; }
    static bool Checked(int id) { return CommandRegistry::Instance().UpdateUi(id).checked; }
    // Runs a command by id through the same registry the menus use; the result is whether Execute
    // reports success.
    static bool Run(int id) { return CommandRegistry::Instance().Execute(id); }
    // Runs the event loop until `done` or the time has passed.
    template <class F>
    static bool Until(F done, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    QTemporaryDir work;
};

TEST_F(CaptureCommandsTest, EnableRulesFollowTheRunThePanelAndBusy) {
    EXPECT_FALSE(Enabled(ID_CAPTURE_START));  // no range, no work folder
    EXPECT_TRUE(Enabled(ID_CAPTURE_RANGE));
    EXPECT_TRUE(Enabled(ID_CAPTURE_SETTINGS));
    EXPECT_FALSE(Enabled(ID_CAPTURE_STOP));
    EXPECT_FALSE(Enabled(ID_CAPTURE_PAUSE));

    ASSERT_TRUE(Run(ID_CAPTURE_RANGE));
    ASSERT_NE(TheLeftView->CapturePanel, nullptr);
    EXPECT_TRUE(TheLeftView->CapturePanel->isVisible());
    EXPECT_FALSE(Enabled(ID_CAPTURE_RANGE));
    // Set range: the panel goes, and the screen is read only after the wait.
    emit TheLeftView->CapturePanel->captureSetRange();
    EXPECT_FALSE(TheLeftView->CapturePanel->isVisible());
    EXPECT_EQ(TheLeftView->CaptureRangeSet, 1);
    EXPECT_EQ(doc->PhotoImage, nullptr);
    // The shot takes the panel's rectangle, so its width must match.
    const CRect panel = TheLeftView->CapturePanel->WindowRect();
    ASSERT_TRUE(Until([&] { return doc->PhotoImage != nullptr; }));
    EXPECT_EQ(doc->PhotoImage->width, panel.Width());

    EXPECT_FALSE(Enabled(ID_CAPTURE_START));  // still no work folder chosen
    doc->WorkFolder = work.path().toStdString();
    doc->WorkFolderChosen = 1;
    EXPECT_TRUE(Enabled(ID_CAPTURE_START));
    // While busy, start and settings stay disabled even with a range and a folder.
    doc->Busy = 1;
    EXPECT_FALSE(Enabled(ID_CAPTURE_START));
    EXPECT_FALSE(Enabled(ID_CAPTURE_SETTINGS));
    doc->Busy = 0;

    ASSERT_TRUE(Run(ID_CAPTURE_START));
    EXPECT_FALSE(Enabled(ID_CAPTURE_START));
    EXPECT_FALSE(Enabled(ID_CAPTURE_RANGE));
    EXPECT_FALSE(Enabled(ID_CAPTURE_SETTINGS));
    // A running capture locks out every command that would change the range, settings or frame
    // list.
    EXPECT_FALSE(Enabled(ID_ADD_FRAME_FOLDER));
    EXPECT_TRUE(Enabled(ID_CAPTURE_STOP));
    ASSERT_TRUE(Until([&] { return doc->FramePaths.size() >= 2; }));

    ASSERT_TRUE(Run(ID_CAPTURE_PAUSE));
    EXPECT_TRUE(Checked(ID_CAPTURE_PAUSE));
    const size_t paused = doc->FramePaths.size();
    // An always-false condition makes this a plain 300 ms wait, three intervals long, in which no
    // frame may appear.
    Until([] { return false; }, 300);
    EXPECT_EQ(doc->FramePaths.size(), paused);
    ASSERT_TRUE(Run(ID_CAPTURE_PAUSE));
    EXPECT_FALSE(Checked(ID_CAPTURE_PAUSE));
    ASSERT_TRUE(Run(ID_CAPTURE_STOP));
    EXPECT_TRUE(Enabled(ID_CAPTURE_START));
    EXPECT_EQ(QString::fromStdString(doc->FrameNames[0]), "pic_000001.jpg");
}

TEST_F(CaptureCommandsTest, TheTestLoopRunsOnItsTimerAndCannotStartTwice) {
    ASSERT_TRUE(Run(ID_TEST_CAPTURE_START));
    EXPECT_FALSE(Enabled(ID_TEST_CAPTURE_START));
    // The third test file shows the loop ran on the real timer more than once.
    ASSERT_TRUE(Until([&] { return QFile::exists(QDir(QString::fromStdString(doc->CaptureTempFolder)).filePath("test000003.jpg")); }));
    ASSERT_TRUE(Run(ID_TEST_CAPTURE_STOP));
    EXPECT_TRUE(Enabled(ID_TEST_CAPTURE_START));
    // Stopping sets the document's test stop flag and lists no frames.
    EXPECT_EQ(doc->TestCaptureStop, 1);
    EXPECT_TRUE(doc->FramePaths.empty());
}

TEST_F(CaptureCommandsTest, ThePanelsTestShotRestoresTheRangeAndShowsThePanelAgain) {
    ASSERT_TRUE(Run(ID_CAPTURE_RANGE));
    // The panel is resized so the shot follows the panel's size while the saved range, read just
    // below, must come back unchanged.
    TheLeftView->CapturePanel->resize(120, 90);
    const CRect before = TheLeftView->CaptureRect;
    emit TheLeftView->CapturePanel->captureTestShot();
    EXPECT_FALSE(TheLeftView->CapturePanel->isVisible());
    ASSERT_TRUE(Until([&] { return TheLeftView->CapturePanel->isVisible(); }));
    ASSERT_NE(doc->PhotoImage, nullptr);
    EXPECT_EQ(doc->PhotoImage->width, TheLeftView->CapturePanel->WindowRect().Width());
    EXPECT_EQ(TheLeftView->CaptureRect, before);
    // A test shot clears the range-set flag, so start still needs a real range.
    EXPECT_EQ(TheLeftView->CaptureRangeSet, 0);
    // Esc hides it and lets the range command in again.
    TheLeftView->CapturePanel->reject();
    EXPECT_FALSE(TheLeftView->CapturePanel->isVisible());
    EXPECT_TRUE(Enabled(ID_CAPTURE_RANGE));
}
