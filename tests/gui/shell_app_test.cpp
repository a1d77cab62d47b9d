// The application object: documents opened from files read nothing and are never
// written over, the document's save meets what a name leads to as every save does,
// the recent-file list, and the progress of image loops reaching the frame's bottom
// bar and the document's busy flag.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/TavrelApp.h"
#include "platform/Progress.h"
#include "resources/Strings.h"
#include "shell_fixture.h"
#include "support/SaveTargets.h"
#include "support/TempDir.h"

namespace {

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return QFileInfo(path).absoluteFilePath();
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace

class AppTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app.CreateDocumentAndFrame(QSize(1920, 1080))); }
    ShellEnvironment env;
    CTavrelApp app;
};

TEST_F(AppTest, OpenedFileNamesTheDocumentAndIsNeverWrittenOver) {
    const QString photo = WriteFile(env.dir.path() + "/face.jpg", "not a document");
    ASSERT_TRUE(app.OpenDocumentFile(photo));
    EXPECT_EQ(app.PathName(), photo);
    EXPECT_EQ(app.Frame()->windowTitle(), "face.jpg - Sorvane");
    EXPECT_EQ(app.RecentFiles().value(0), photo);
    EXPECT_EQ(TheDoc->PhotoImage, nullptr);  // nothing was read

    EXPECT_FALSE(app.SaveDocumentFile(photo));
    ASSERT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(env.messages[0], QString::fromUtf8(kMsgNoSaveOverOpened));
    EXPECT_EQ(ReadFile(photo), "not a document");

    // Saved elsewhere, the document is a file of its own, which a plain save rewrites.
    const QString saved = env.dir.path() + "/face.tvl";
    ASSERT_TRUE(app.SaveDocumentFile(saved));
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(QFileInfo(saved).size(), 0);
    EXPECT_TRUE(app.PathWrittenHere());
    WriteFile(saved, "x");
    app.OnFileSave();
    EXPECT_EQ(QFileInfo(saved).size(), 0);
    EXPECT_EQ(ReadFile(photo), "not a document");
}

// The document's save meets every target of the savers' table as they do, through
// the same writer: refused at once with the same message, keeping the document's
// name, or written through links. A named pipe never holds it up.
TEST_F(AppTest, DocumentSaveMeetsEachTargetAsEverySaveDoes) {
    std::vector<save_targets::Target> targets = save_targets::Targets();
    for (const save_targets::Target& device : save_targets::DeviceTargets()) targets.push_back(device);
    for (const save_targets::Target& target : targets) {
        SCOPED_TRACE(target.what);
        const save_targets::Save save = [&](const std::string& path) {
            env.messages.clear();
            const QString named = app.PathName();
            const QString qpath = QFile::decodeName(path.c_str());
            std::error_code ignored;
            std::optional<save_targets::PipeReaderRescue> rescue;
            if (std::filesystem::status(path, ignored).type() == std::filesystem::file_type::fifo) rescue.emplace(path);
            const bool saved = app.SaveDocumentFile(qpath);
            if (rescue) {
                EXPECT_FALSE(rescue->Rescued()) << "waited on the pipe";
            }
            if (saved) {
                EXPECT_TRUE(env.messages.empty());
                EXPECT_EQ(app.PathName(), QFileInfo(qpath).absoluteFilePath());
                return std::string();
            }
            EXPECT_EQ(app.PathName(), named);
            EXPECT_EQ(env.messages.size(), 1u);
            return env.messages.empty() ? std::string("(no message)") : env.messages.back().toStdString();
        };
        // A document file carries no data.
        save_targets::ExpectSave(target, save, {});
    }
}

// An existing file is replaced by the new one, never emptied in place: whoever still
// reads the old file reads it whole, the name holds the new file with the old one's
// permissions, and nothing else is left beside it.
TEST_F(AppTest, DocumentSaveReplacesAnExistingFileWhole) {
    TempDir dir;
    const std::string target = dir.path("old.tvl");
    WriteAllBytes(target, {'o', 'l', 'd'});
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const int old = open(target.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(old, 0);
    EXPECT_TRUE(app.SaveDocumentFile(QFile::decodeName(target.c_str())));
    char bytes[8];
    EXPECT_EQ(pread(old, bytes, sizeof bytes, 0), 3);
    close(old);
    EXPECT_TRUE(ReadAllBytes(target).empty());
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(save_targets::Snapshot(dir.path("")).size(), 1u);
    EXPECT_TRUE(env.messages.empty());
}

TEST_F(AppTest, MissingFileIsReportedAndChangesNothing) {
    EXPECT_FALSE(app.OpenDocumentFile(env.dir.path() + "/missing.tvl"));
    EXPECT_EQ(env.messages.size(), 1u);
    EXPECT_TRUE(app.PathName().isEmpty());
    EXPECT_EQ(app.Frame()->windowTitle(), "Sorvane");
}

TEST_F(AppTest, RecentFilesKeepFourNewestFirstWithoutRepeats) {
    QStringList paths;
    for (int i = 0; i < 6; ++i) paths << WriteFile(env.dir.path() + QString("/%1.tvl").arg(i), "");
    for (const QString& p : paths) app.OpenDocumentFile(p);
    app.OpenDocumentFile(paths[3]);
    EXPECT_EQ(app.RecentFiles(), (QStringList{paths[3], paths[5], paths[4], paths[2]}));
}

TEST_F(AppTest, ImageLoopsReportToTheBottomBarAndReadTheBusyFlag) {
    CMainFrame& frame = *app.Frame();
    frame.SetProgressRange(0, 10);
    frame.ShowTileCoordinates();
    StepProgress(1);
    StepProgress(2);
    EXPECT_EQ(frame.GetProgressPos(), 3);
    EXPECT_TRUE(frame.IsProgressVisible());
    EXPECT_TRUE(frame.SecondText().isEmpty());
    EXPECT_FALSE(frame.isEnabled());  // until whoever started the work enables it
    frame.setEnabled(true);

    TheDoc->Busy = 1;
    EXPECT_TRUE(PollCancel());
    TheDoc->Busy = 0;
    EXPECT_FALSE(PollCancel());
    EXPECT_EQ(env.messages.size(), 1u);
}

TEST_F(AppTest, NewDocumentKeepsContentsButDropsTheName) {
    const QString path = WriteFile(env.dir.path() + "/a.tvl", "");
    app.OpenDocumentFile(path);
    TheDoc->Points.push_back({3, 4});
    app.OnFileNew();
    EXPECT_EQ(TheDoc->Points.size(), 1u);
    EXPECT_TRUE(app.PathName().isEmpty());
    EXPECT_EQ(app.Frame()->windowTitle(), "Sorvane");
}

TEST(AppStart, CommandLineFileThatCannotBeOpenedEndsTheStart) {
    ShellEnvironment env;
    const QString name = QCoreApplication::applicationName();
    const QString displayName = QGuiApplication::applicationDisplayName();
    CTavrelApp app;
    EXPECT_FALSE(app.InitInstance({env.dir.path() + "/missing.tvl"}, env.dir.path() + "/instance"));
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setApplicationDisplayName(displayName);
    EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgFileOpenFailed)});
    ASSERT_NE(app.Frame(), nullptr);
    EXPECT_FALSE(app.Frame()->isVisible());
    EXPECT_TRUE(app.PathName().isEmpty());
}
