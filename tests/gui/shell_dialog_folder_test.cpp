// The file dialogs start in the folder last used, as the platform's common dialogs do:
// one folder for every open and save dialog, kept in the profile ("frame"/
// "last_folder"), unless the caller names a folder; a remembered folder that is gone
// gives way to the start folder. Checked through the hook and through the real dialogs,
// which are inspected while they run and then cancelled.
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "app/TavrelApp.h"
#include "panes_fixture.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QString Canonical(const QString& folder) { return QFileInfo(folder).canonicalFilePath(); }

// What a real file dialog showed when it opened.
struct Seen {
    bool opened = false;
    QString folder;
    QString fileName;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
};

// Records the next file dialog that opens, then cancels it (or, with `choose`, selects
// that file in it and accepts it).
void WatchNextFileDialog(Seen& seen, const QString& choose = QString()) {
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, &seen, choose] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++*tries > 1000) timer->deleteLater();  // none came: give up
            return;
        }
        timer->stop();
        timer->deleteLater();
        seen.opened = true;
        seen.folder = Canonical(dialog->directory().absolutePath());
        seen.mode = dialog->acceptMode();
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) seen.fileName = name->text();
        if (choose.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(choose);
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept reads the name
        }
    });
    timer->start();
}

}  // namespace

class DialogFolderTest : public PanesTest {
protected:
    void SetUp() override {
        PanesTest::SetUp();
        savedStart = CTavrelApp::StartFolder;
        start = env.dir.path() + "/start";
        folderA = env.dir.path() + "/A";
        folderB = env.dir.path() + "/B";
        for (const QString& f : {start, folderA, folderB}) ASSERT_TRUE(QDir().mkpath(f));
        CTavrelApp::StartFolder = start;
        photo = WritePhoto("A/face.jpg", 40, 30);
    }
    void TearDown() override {
        CTavrelApp::StartFolder = savedStart;
        PanesTest::TearDown();
    }

    static QString Remembered() { return GetProfileString("frame", "last_folder"); }

    // Opens the photo through the open-photo command, its dialog answered by the hook.
    void OpenPhotoThroughTheCommand(const QString& path) {
        setFileDialogHook([path](bool forSaving, const QString&, const QString&) {
            EXPECT_FALSE(forSaving);
            return path;
        });
        ASSERT_TRUE(CommandRegistry::Instance().Execute(ID_OPEN_PHOTO));
        setFileDialogHook({});
        ASSERT_NE(doc->PhotoImage, nullptr);
    }

    QString savedStart, start, folderA, folderB, photo;
};

TEST_F(DialogFolderTest, WithNothingRememberedTheDialogsStartInTheStartFolder) {
    EXPECT_TRUE(Remembered().isEmpty());
    EXPECT_EQ(DialogStartFolder(), start);
    Seen seen;
    WatchNextFileDialog(seen);
    EXPECT_TRUE(ChooseOpenFile(U(kPhotoFileFilter)).isEmpty());
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.folder, Canonical(start));
    // A cancelled dialog remembers nothing.
    EXPECT_TRUE(Remembered().isEmpty());
}

TEST_F(DialogFolderTest, OpeningAPhotoFromAFolderStartsTheNextOpenAndSaveDialogsThere) {
    OpenPhotoThroughTheCommand(photo);
    EXPECT_EQ(Canonical(Remembered()), Canonical(folderA));
    EXPECT_EQ(Canonical(DialogStartFolder()), Canonical(folderA));

    // ポイントの読み込み: its dialog opens in A.
    Seen load;
    WatchNextFileDialog(load);
    ASSERT_TRUE(CommandRegistry::Instance().Execute(ID_LOAD_POINTS));
    ASSERT_TRUE(load.opened);
    EXPECT_EQ(load.mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(load.folder, Canonical(folderA));

    // ポイントの保存: its dialog opens in A, proposing 名称未設定 there.
    doc->AddPoint(5, 5, 255, 0, 0);
    Seen save;
    WatchNextFileDialog(save);
    ASSERT_TRUE(CommandRegistry::Instance().Execute(ID_SAVE_POINTS));
    ASSERT_TRUE(save.opened);
    EXPECT_EQ(save.mode, QFileDialog::AcceptSave);
    EXPECT_EQ(save.folder, Canonical(folderA));
    EXPECT_EQ(save.fileName, U(kUntitledFileName));

    // The open-photo dialog itself, the next time.
    Seen again;
    WatchNextFileDialog(again);
    ASSERT_TRUE(CommandRegistry::Instance().Execute(ID_OPEN_PHOTO));
    ASSERT_TRUE(again.opened);
    EXPECT_EQ(again.folder, Canonical(folderA));
}

TEST_F(DialogFolderTest, AFileChosenInARealDialogMovesTheSharedFolder) {
    OpenPhotoThroughTheCommand(photo);
    // Saved in B through the real save dialog: every dialog now starts in B.
    const QString target = folderB + "/outline.pts";
    Seen save;
    WatchNextFileDialog(save, target);
    const QString chosen = ChooseSaveFile(U(kPointSetFileFilter), U(kUntitledFileName));
    ASSERT_TRUE(save.opened);
    EXPECT_EQ(save.folder, Canonical(folderA));
    EXPECT_EQ(Canonical(QFileInfo(chosen).absolutePath()), Canonical(folderB));
    EXPECT_EQ(Canonical(DialogStartFolder()), Canonical(folderB));
    Seen open;
    WatchNextFileDialog(open);
    ChooseOpenFile(U(kPointSetFileFilter));
    EXPECT_EQ(open.folder, Canonical(folderB));
}

TEST_F(DialogFolderTest, AFolderTheCallerNamesWins) {
    OpenPhotoThroughTheCommand(photo);
    Seen open;
    WatchNextFileDialog(open);
    ChooseOpenFile(U(kPointSetFileFilter), nullptr, folderB);
    EXPECT_EQ(open.folder, Canonical(folderB));
    // A proposal with a folder keeps it; the name is proposed as given.
    Seen save;
    WatchNextFileDialog(save);
    ChooseSaveFile(U(kPngFileFilter), folderB + "/right.PNG");
    EXPECT_EQ(save.folder, Canonical(folderB));
    EXPECT_EQ(save.fileName, "right.PNG");
    // Cancelled: the folder last used stays A.
    EXPECT_EQ(Canonical(DialogStartFolder()), Canonical(folderA));
}

TEST_F(DialogFolderTest, AFolderThatIsGoneFallsBackToTheStartFolder) {
    OpenPhotoThroughTheCommand(photo);
    ASSERT_EQ(Canonical(DialogStartFolder()), Canonical(folderA));
    ASSERT_TRUE(QDir(folderA).removeRecursively());
    EXPECT_EQ(DialogStartFolder(), start);
    Seen open;
    WatchNextFileDialog(open);
    ChooseOpenFile(U(kPointSetFileFilter));
    EXPECT_EQ(open.folder, Canonical(start));
    Seen save;
    WatchNextFileDialog(save);
    ChooseSaveFile(U(kPointSetFileFilter), U(kUntitledFileName));
    EXPECT_EQ(save.folder, Canonical(start));
    EXPECT_EQ(save.fileName, U(kUntitledFileName));

    // A remembered path that is a file, not a folder, is no folder either.
    WriteProfileString("frame", "last_folder", photo);
    EXPECT_EQ(DialogStartFolder(), start);
}

TEST_F(DialogFolderTest, TheHookSeesTheCallersProposalAndTheFolderIsQueried) {
    OpenPhotoThroughTheCommand(photo);
    QString proposed;
    setFileDialogHook([&](bool forSaving, const QString&, const QString& name) {
        EXPECT_TRUE(forSaving);
        proposed = name;
        EXPECT_EQ(Canonical(DialogStartFolder()), Canonical(folderA));
        return QString();
    });
    EXPECT_TRUE(ChooseSaveFile(U(kPointSetFileFilter), U(kUntitledFileName)).isEmpty());
    EXPECT_EQ(proposed, U(kUntitledFileName));
    // The answer of a cancelled hook remembers nothing.
    EXPECT_EQ(Canonical(DialogStartFolder()), Canonical(folderA));
}
