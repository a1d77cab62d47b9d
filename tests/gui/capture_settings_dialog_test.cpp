// The capture settings dialog: its range tests on OK (the edges of every range, the
// prefix's length and the rule that it stays inside the work folder), the folder
// browser and free-space text, the checks that enable their edits, and the round trip
// from the left pane and the document through the dialog and back.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "shell_fixture.h"
#include "resources/Strings.h"
#include "views/CaptureSettings.h"
#include "views/CaptureSettingsDlg.h"
#include "views/CommonDialogs.h"
#include "views/TavrelView.h"

namespace {

// Decodes a UTF-8 literal, so the Japanese prefixes and the message constants compare equal to the
// Qt strings the dialog produces.
QString U(const char* s) { return QString::fromUtf8(s); }

// Fills the placeholders of the range message low first, then high: RangeMessage(1, 180) is the
// text expected when minutes fall outside 1 to 180.
QString RangeMessage(int lo, int hi) { return U(kMsgParseIntRange).arg(lo).arg(hi); }

// Each test replaces the free-space source with a lambda that records the folder it was asked
// about and answers with freeBytes.
class CaptureSettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // freeBytes is read on every query, not captured once, so a test can change it before the
        // next browse or open and see the new text.
        setCaptureDiskFreeSpaceSource([this](const QString& folder) -> std::optional<int64_t> {
            askedFolder = folder;
            return freeBytes;
        });
    }
    void TearDown() override {
        // Empty functions clear both hooks so the next test starts with neither; the folder hook
        // is cleared even when a test never set it.
        setCaptureDiskFreeSpaceSource({});
        setFolderDialogHook({});
    }

    // A dialog opened (not shown) on the default settings with a work folder chosen.
    std::unique_ptr<CCaptureSettingDlg> Open(const CaptureSettings& settings) {
        // Fill runs before EnsureInitialized, and tests read the edits straight after Open
        // expecting the filled values.
        auto dialog = std::make_unique<CCaptureSettingDlg>();
        dialog->Fill(settings);
        dialog->EnsureInitialized();
        return dialog;
    }
    static CaptureSettings WithFolder() {
        // WorkFolderChosen set to 1 is what lets OK through; with default settings the OK button
        // stays disabled, as the browser test shows.
        CaptureSettings s;
        s.WorkFolder = "/frames";
        s.WorkFolderChosen = 1;
        return s;
    }
    static QLineEdit* Edit(CCaptureSettingDlg& d, int id) { return d.control<QLineEdit>(id); }
    // Presses OK; true when the dialog closed accepted.
    static bool PressOk(CCaptureSettingDlg& d) {
        // The result is reset first so an acceptance left from an earlier press cannot pass for
        // this one; a click on a disabled button leaves it Rejected.
        d.setResult(QDialog::Rejected);
        d.control<QPushButton>(IDOK)->click();
        return d.result() == QDialog::Accepted;
    }

    ShellEnvironment env;
    // 1073741824 is 2^30, so the default answer is 50 GiB.
    std::optional<int64_t> freeBytes = int64_t(50) * 1073741824;
    QString askedFolder;
};

// Every range is tried one below its low edge, at its edges and one above its high edge; a
// rejected value must raise exactly one message, naming the range.
TEST_F(CaptureSettingsDialogTest, NumberRangesAreTestedAtTheirEdgesOnOk) {
    struct Case {
        int id;
        const char* text;
        bool accepted;
        int lo, hi;
    };
    const Case cases[] = {
        {IDC_CAPTURE_INTERVAL, "99", false, 100, 600000},
        {IDC_CAPTURE_INTERVAL, "100", true, 100, 600000},
        {IDC_CAPTURE_INTERVAL, "600000", true, 100, 600000},
        {IDC_CAPTURE_INTERVAL, "600001", false, 100, 600000},
        {IDC_CAPTURE_MAX_FRAMES, "0", false, 1, 20000},
        {IDC_CAPTURE_MAX_FRAMES, "1", true, 1, 20000},
        {IDC_CAPTURE_MAX_FRAMES, "20000", true, 1, 20000},
        {IDC_CAPTURE_MAX_FRAMES, "20001", false, 1, 20000},
        {IDC_CAPTURE_MAX_MINUTES, "0", false, 1, 180},
        {IDC_CAPTURE_MAX_MINUTES, "180", true, 1, 180},
        {IDC_CAPTURE_MAX_MINUTES, "181", false, 1, 180},
        {IDC_CAPTURE_MIN_FREE_GB, "0", false, 1, 100},
        {IDC_CAPTURE_MIN_FREE_GB, "100", true, 1, 100},
        {IDC_CAPTURE_MIN_FREE_GB, "101", false, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " = " << c.text);
        // env is shared by all cases, so its messages are cleared and a fresh dialog is opened for
        // each one.
        env.messages.clear();
        auto dialog = Open(WithFolder());
        Edit(*dialog, c.id)->setText(c.text);
        EXPECT_EQ(PressOk(*dialog), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(env.messages.empty());
            CaptureSettings stored;
            dialog->Store(stored);
            // Picks the stored field that belongs to the edited control; any id not listed falls
            // through to the free-space minimum.
            const int32_t value = c.id == IDC_CAPTURE_INTERVAL     ? stored.CaptureInterval
                                  : c.id == IDC_CAPTURE_MAX_FRAMES ? stored.CaptureMaxFrames
                                  : c.id == IDC_CAPTURE_MAX_MINUTES ? stored.CaptureMaxMinutes
                                                                    : stored.CaptureMinFreeGB;
            EXPECT_EQ(value, QString(c.text).toInt());
        } else {
            ASSERT_EQ(env.messages.size(), 1u);
            EXPECT_EQ(env.messages[0], RangeMessage(c.lo, c.hi));
        }
    }
}

// The limit counts characters, not bytes: twenty katakana are sixty UTF-8 bytes and pass,
// twenty-one fail. Path separators of either kind and ".." anywhere in the prefix are refused,
// while a single dot and an empty prefix are accepted.
TEST_F(CaptureSettingsDialogTest, PrefixIsAtMostTwentyCharactersAndStaysInTheWorkFolder) {
    const QString lengthMessage = U(kMsgParseStringSize).arg(20);
    const QString folderMessage = U(kMsgCapturePrefixInvalid);
    struct Case {
        QString prefix;
        QString message;  // empty: accepted
    };
    const Case cases[] = {
        {QString(20, u'a'), {}},
        {QString(21, u'a'), lengthMessage},
        {U("コマ撮り画像コマ撮り画像コマ撮り画像コマ"), {}},  // 20 characters, 60 bytes
        {U("コマ撮り画像コマ撮り画像コマ撮り画像コマ撮"), lengthMessage},
        {U("shots/pic_"), folderMessage},
        {U("..\\pic_"), folderMessage},
        {U("a\\b"), folderMessage},
        {U(".."), folderMessage},
        {U("pic..x"), folderMessage},
        {U("pic.v1_"), {}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix.toStdString());
        env.messages.clear();
        auto dialog = Open(WithFolder());
        Edit(*dialog, IDC_CAPTURE_FILE_NAME)->setText(c.prefix);
        EXPECT_EQ(PressOk(*dialog), c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(env.messages.empty());
            // FileName holds the accepted prefix exactly as typed.
            EXPECT_EQ(dialog->FileName, c.prefix);
        } else {
            ASSERT_EQ(env.messages.size(), 1u);
            EXPECT_EQ(env.messages[0], c.message);
        }
    }
}

TEST_F(CaptureSettingsDialogTest, OkWaitsForAWorkFolderChosenWithTheBrowser) {
    QString browserTitle;
    QString answer;
    setFolderDialogHook([&](const QString& title) {
        browserTitle = title;
        return answer;
    });
    // Default settings have no work folder chosen, so OK starts disabled and pressing it does not
    // accept.
    auto dialog = Open(CaptureSettings{});
    auto* ok = dialog->control<QPushButton>(IDOK);
    auto* label = dialog->control<QLabel>(IDC_CAPTURE_FREE_SPACE);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(PressOk(*dialog));
    // No folder: no drive to ask.
    EXPECT_EQ(label->text(), U(kCaptureFreeSpaceLabel));
    EXPECT_TRUE(askedFolder.isEmpty());

    // A cancelled browser changes nothing.
    dialog->control<QPushButton>(IDC_CAPTURE_BROWSE)->click();
    EXPECT_EQ(browserTitle, U(kCaptureFolderBrowseTitle));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(dialog->FolderValid, 0);

    answer = env.dir.path();
    // 59 * 2^30 / 10 is 6335076761 bytes; the label shows "5GB", so the figure is cut down to
    // whole GiB, not rounded.
    freeBytes = int64_t(59) * 1073741824 / 10;  // 5.9 GiB
    dialog->control<QPushButton>(IDC_CAPTURE_BROWSE)->click();
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog->FolderValid, 1);
    EXPECT_EQ(Edit(*dialog, IDC_CAPTURE_FOLDER)->text(), answer);
    EXPECT_EQ(askedFolder, answer);
    EXPECT_EQ(label->text(), U(kCaptureFreeSpacePrefix) + "5GB");

    // Cancelling a second browse keeps the folder chosen before.
    answer.clear();
    dialog->control<QPushButton>(IDC_CAPTURE_BROWSE)->click();
    EXPECT_EQ(Edit(*dialog, IDC_CAPTURE_FOLDER)->text(), env.dir.path());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(PressOk(*dialog));
    CaptureSettings stored;
    dialog->Store(stored);
    EXPECT_EQ(stored.WorkFolder, env.dir.path().toStdString());
    EXPECT_EQ(stored.WorkFolderChosen, 1);
}

// 2^30 - 1 bytes shows 0GB and exactly 2^30 shows 1GB, so the count is whole GiB by integer
// division; extra bytes past a GiB are dropped, and no answer at all leaves the plain label.
TEST_F(CaptureSettingsDialogTest, FreeSpaceIsShownInWholeGibOrNotAtAll) {
    struct Case {
        std::optional<int64_t> bytes;
        QString text;
    };
    const Case cases[] = {
        {int64_t(1073741823), U(kCaptureFreeSpacePrefix) + "0GB"},
        {int64_t(1073741824), U(kCaptureFreeSpacePrefix) + "1GB"},
        {int64_t(3000) * 1073741824 + 5, U(kCaptureFreeSpacePrefix) + "3000GB"},
        {std::nullopt, U(kCaptureFreeSpaceLabel)},
    };
    for (const Case& c : cases) {
        freeBytes = c.bytes;
        auto dialog = Open(WithFolder());
        EXPECT_EQ(dialog->control<QLabel>(IDC_CAPTURE_FREE_SPACE)->text(), c.text);
        // Opening the dialog asks for the free space of the stored work folder at once, without
        // any browse.
        EXPECT_EQ(askedFolder, U("/frames"));
    }
}

// An unchecked stop disables its edit, yet OK still tests the value there (181 minutes is refused)
// and Store keeps it (45 is stored while stop-at-time stays off).
TEST_F(CaptureSettingsDialogTest, ChecksEnableTheirEditsAndDisabledValuesAreStillTestedAndKept) {
    CaptureSettings s = WithFolder();
    s.CaptureStopAtCount = 1;
    s.CaptureStopAtTime = 0;
    s.CaptureStopOnLowDisk = 0;
    auto dialog = Open(s);
    EXPECT_TRUE(Edit(*dialog, IDC_CAPTURE_MAX_FRAMES)->isEnabled());
    EXPECT_FALSE(Edit(*dialog, IDC_CAPTURE_MAX_MINUTES)->isEnabled());
    EXPECT_FALSE(Edit(*dialog, IDC_CAPTURE_MIN_FREE_GB)->isEnabled());
    // The low-disk check shows its value but the user cannot change it.
    EXPECT_FALSE(dialog->control<QCheckBox>(IDC_CAPTURE_STOP_LOW_DISK)->isEnabled());

    // Clicking the count check turns it off, which disables the maximum-frames edit; the time
    // check is then toggled on and back off.
    dialog->control<QCheckBox>(IDC_CAPTURE_STOP_AT_COUNT)->click();
    EXPECT_FALSE(Edit(*dialog, IDC_CAPTURE_MAX_FRAMES)->isEnabled());
    dialog->control<QCheckBox>(IDC_CAPTURE_STOP_AT_TIME)->click();
    EXPECT_TRUE(Edit(*dialog, IDC_CAPTURE_MAX_MINUTES)->isEnabled());
    dialog->control<QCheckBox>(IDC_CAPTURE_STOP_AT_TIME)->click();
    EXPECT_FALSE(Edit(*dialog, IDC_CAPTURE_MAX_MINUTES)->isEnabled());

    // setText still reaches a disabled edit, which is how the test puts an out-of-range value
    // where the user could not.
    Edit(*dialog, IDC_CAPTURE_MAX_MINUTES)->setText("181");
    EXPECT_FALSE(PressOk(*dialog));
    ASSERT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(env.messages[0], RangeMessage(1, 180));

    Edit(*dialog, IDC_CAPTURE_MAX_MINUTES)->setText("45");
    EXPECT_TRUE(PressOk(*dialog));
    CaptureSettings stored;
    dialog->Store(stored);
    EXPECT_EQ(stored.CaptureMaxMinutes, 45);
    EXPECT_EQ(stored.CaptureStopAtTime, 0);
    EXPECT_EQ(stored.CaptureStopAtCount, 0);
    EXPECT_EQ(stored.CaptureStopOnLowDisk, 0);
}

// The settings command through the shell: the dialog is filled from the left pane and
// the document, and only OK writes back.
class CaptureSettingsCommandTest : public ShellTest {
protected:
    // Build sets up the shell; the free-space source answers 2^40 bytes, so every folder shows
    // plenty of space.
    void SetUp() override {
        Build();
        setCaptureDiskFreeSpaceSource([](const QString&) { return std::optional<int64_t>(int64_t(1) << 40); });
    }
    void TearDown() override {
        setCaptureDiskFreeSpaceSource({});
        ShellTest::TearDown();
    }
    // Runs the command; `act` gets the dialog once it is up and closes it.
    bool Run(std::function<void(CCaptureSettingDlg&)> act) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CCaptureSettingDlg*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            act(*dialog);
        });
        const bool ok = RunCaptureSettingsDialog(*frame->LeftPane, *doc);
        // opened is set only after the command returns, from what the timer saw.
        opened = seen;
        return ok;
    }
    bool opened = false;
};

// Cancel must leave the left pane as it was, OK must write every edited field back, and the next
// opening must show what OK stored.
TEST_F(CaptureSettingsCommandTest, OkWritesEveryFieldBackAndCancelWritesNothing) {
    CTavrelView& view = *frame->LeftPane;
    doc->WorkFolder = env.dir.path().toStdString();
    doc->WorkFolderChosen = 1;
    view.CaptureInterval = 250;
    view.CaptureFileName = "shot_";
    view.CaptureStopAtTime = 0;

    // What the dialog opens with, then edits that Cancel throws away.
    EXPECT_FALSE(Run([&](CCaptureSettingDlg& d) {
        CaptureSettings shown;
        d.Store(shown);
        EXPECT_EQ(shown.CaptureInterval, 250);
        EXPECT_EQ(shown.CaptureFileName, "shot_");
        EXPECT_EQ(shown.CaptureStopAtTime, 0);
        EXPECT_EQ(shown.WorkFolder, doc->WorkFolder);
        EXPECT_EQ(d.control<QLineEdit>(IDC_CAPTURE_INTERVAL)->text(), "250");
        d.control<QLineEdit>(IDC_CAPTURE_INTERVAL)->setText("5000");
        d.control<QPushButton>(IDCANCEL)->click();
    }));
    EXPECT_TRUE(opened);
    EXPECT_EQ(view.CaptureInterval, 250);

    EXPECT_TRUE(Run([&](CCaptureSettingDlg& d) {
        d.control<QLineEdit>(IDC_CAPTURE_INTERVAL)->setText("600000");
        d.control<QLineEdit>(IDC_CAPTURE_FILE_NAME)->setText(U("コマ_"));
        d.control<QLineEdit>(IDC_CAPTURE_MAX_FRAMES)->setText("3");
        d.control<QLineEdit>(IDC_CAPTURE_MAX_MINUTES)->setText("180");
        // Stop-at-time starts at 0 here, so this click turns it on and the pane reads 1
        // afterwards.
        d.control<QCheckBox>(IDC_CAPTURE_STOP_AT_TIME)->click();
        d.control<QPushButton>(IDOK)->click();
    }));
    EXPECT_EQ(view.CaptureInterval, 600000);
    EXPECT_EQ(view.CaptureFileName, "コマ_");
    EXPECT_EQ(view.CaptureMaxFrames, 3);
    EXPECT_EQ(view.CaptureMaxMinutes, 180);
    EXPECT_EQ(view.CaptureStopAtTime, 1);
    EXPECT_EQ(view.CaptureStopAtCount, 1);
    EXPECT_EQ(doc->WorkFolder, env.dir.path().toStdString());
    EXPECT_EQ(doc->WorkFolderChosen, 1);
    // The rectangle is not the dialog's to change.
    EXPECT_EQ(view.CaptureRect, CRect(0, 0, 300, 240));

    // The next opening shows what was stored.
    Run([&](CCaptureSettingDlg& d) {
        EXPECT_EQ(d.control<QLineEdit>(IDC_CAPTURE_INTERVAL)->text(), "600000");
        EXPECT_EQ(d.control<QLineEdit>(IDC_CAPTURE_FILE_NAME)->text(), U("コマ_"));
        d.control<QPushButton>(IDCANCEL)->click();
    });
}

TEST_F(CaptureSettingsCommandTest, NothingOpensWhileBusy) {
    // With the document busy the command returns false and no dialog comes up, so act never runs;
    // Busy is cleared before the test ends.
    doc->Busy = 1;
    EXPECT_FALSE(Run([](CCaptureSettingDlg& d) { d.reject(); }));
    EXPECT_FALSE(opened);
    doc->Busy = 0;
}

}  // namespace
