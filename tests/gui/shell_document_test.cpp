// The document: settings from the profile, the private temp folder, the state history
// with its files and rows, undo and redo, the switch back to 1:1, and the clean-up.
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

#include "document/TempFolder.h"
#include "platform/Commands.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "shell_fixture.h"
#include "views/TavrelView.h"

namespace {

// Takes a std::string path, as the document's file-name helpers return.
bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

// Row texts from top to bottom, so order, inserted text rows and cut rows are all compared in one
// list.
QStringList Rows(const CMainFrame& frame) {
    QStringList rows;
    for (int r = 0; r < frame.GetHistoryItemCount(); ++r) rows << frame.GetHistoryItemText(r);
    return rows;
}

}  // namespace

using DocumentTest = ShellTest;

TEST_F(DocumentTest, FreshDocumentTakesProfileValuesAndDefaults) {
    // Colours are stored as ints with red in the low byte: 0x0000FF reads as red 255, and 0x102030
    // as 0x30, 0x20, 0x10.
    WriteProfileInt("color", "back_color", 0x0000FF);
    WriteProfileInt("color", "point_base", 0x102030);
    Build();
    // Red is the low byte of a stored colour.
    EXPECT_EQ(doc->HairColor, (RgbBytes{255, 0, 0}));
    EXPECT_EQ(doc->PointBaseColor, (RgbBytes{0x30, 0x20, 0x10}));
    EXPECT_EQ(doc->LineColor, (RgbBytes{0, 0, 0}));
    // With the default distance 25 the repaint width is 30, the same distance-plus-5 rule as the
    // next test.
    EXPECT_EQ(doc->LimitDistance, 25);
    EXPECT_EQ(doc->SegmentRepaintWidth, 30);
    EXPECT_EQ(doc->SelectedPoint, -1);
    EXPECT_EQ(doc->CurrentState, -1);
    EXPECT_EQ(doc->LastState, -1);
    EXPECT_EQ(doc->MosaicBackShown, 1);
    EXPECT_EQ(doc->KeepMosaicAspect, 1);
    EXPECT_EQ(doc->CandidateCount, 20);
    EXPECT_EQ(TheDoc, doc.get());
    // The capture folder is the same folder as the state files, not a second one.
    EXPECT_EQ(doc->CaptureTempFolder, doc->TempFolder);
    // Nothing to undo or redo on a fresh document.
    EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(ID_EDIT_UNDO_STATE).enabled);
    EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(ID_EDIT_REDO_STATE).enabled);
}

TEST_F(DocumentTest, SensitivityFromProfileSetsRepaintWidth) {
    WriteProfileInt("c_limit_distance", "c_limit_distance", 1);
    Build();
    EXPECT_EQ(doc->LimitDistance, 1);
    EXPECT_EQ(doc->SegmentRepaintWidth, 7);  // max(1, 2) + 5
}

TEST_F(DocumentTest, TempFolderIsPrivateAndNamedAfterTitleAndUser) {
    Build();
    const QString folder = QString::fromStdString(doc->TempFolder);
    EXPECT_EQ(QFileInfo(folder).fileName(), TempFolderName("Sorvane"));
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("Sorvane"));
    EXPECT_TRUE(IsPrivateFolder(folder));
    // State files are named pvlsx_temp_<n>.tmp in the temp folder; -1 gives the scratch file, and
    // mosaic files never share a name with a state of the same number.
    EXPECT_EQ(doc->MakeTempFileName(3), doc->TempFolder + "/pvlsx_temp_3.tmp");
    const std::string scratch = doc->MakeTempFileName(-1);
    EXPECT_TRUE(scratch.ends_with("pvlsx_temp_-1.tmp"));
    EXPECT_NE(doc->MakeMosaicFileName(0), doc->MakeTempFileName(0));
    EXPECT_NE(doc->MakeMosaicFileName(1), doc->MakeTempFileName(1));
}

TEST(TempFolder, RefusesLinksAndForeignFoldersAndNarrowsItsOwn) {
    QTemporaryDir dir;
    const QString parent = dir.path();

    // A link planted under the name is not followed; a fresh private folder is used.
    QDir().mkdir(parent + "/elsewhere");
    // A link under the wanted name is refused, and a folder with a suffix after the name is made
    // instead.
    ASSERT_TRUE(QFile::link(parent + "/elsewhere", parent + "/Sorvane-x"));
    const QString byLink = MakePrivateFolder(parent, "Sorvane-x");
    EXPECT_NE(byLink, parent + "/Sorvane-x");
    EXPECT_TRUE(byLink.startsWith(parent + "/Sorvane-x-"));
    EXPECT_TRUE(IsPrivateFolder(byLink));

    // Our own folder with a wide mode is narrowed to 0700 and used.
    QDir().mkdir(parent + "/Sorvane-y");
    // A folder of our own with mode 0777 is narrowed to private and used under its plain name.
    chmod(QFile::encodeName(parent + "/Sorvane-y").constData(), 0777);
    EXPECT_EQ(MakePrivateFolder(parent, "Sorvane-y"), parent + "/Sorvane-y");
    EXPECT_TRUE(IsPrivateFolder(parent + "/Sorvane-y"));

    // A plain file under the name is not a folder.
    QFile file(parent + "/Sorvane-z");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(MakePrivateFolder(parent, "Sorvane-z").startsWith(parent + "/Sorvane-z-"));

    // A folder owned by another user (can only be staged with the rights to give it away).
    if (geteuid() == 0) {
        QDir().mkdir(parent + "/Sorvane-w");
        const QByteArray p = QFile::encodeName(parent + "/Sorvane-w");
        ASSERT_EQ(chown(p.constData(), 65534, 65534), 0);
        chmod(p.constData(), 0700);
        EXPECT_FALSE(IsPrivateFolder(parent + "/Sorvane-w"));
        EXPECT_TRUE(MakePrivateFolder(parent, "Sorvane-w").startsWith(parent + "/Sorvane-w-"));
    }
}

// Three steps, two undos and a new step: states 1 and 2 go with their rows, the new
// step becomes state 1. A text row inserted at the top on the way stays where it is.
TEST_F(DocumentTest, NewStepAfterUndosCutsRedoTailFilesAndRows) {
    Build();
    doc->PhotoImage = MakePhoto(5, 2, 0);
    // Each commit writes state k, sets LastState and CurrentState to k and leaves the profile
    // counter at 2 after three steps; the text row added after step 0 lands at the top.
    for (int k = 0; k < 3; ++k) {
        FillCurrent(*doc->PhotoImage, uint8_t(10 + k));
        ASSERT_TRUE(doc->CommitHistoryStep("step " + std::to_string(k)));
        if (k == 0) frame->AddHistoryText("ファイルを開く ( a.jpg )");
    }
    EXPECT_EQ(doc->LastState, 2);
    EXPECT_EQ(doc->CurrentState, 2);
    EXPECT_EQ(GetProfileInt("counter", "temp_file", -5), 2);
    EXPECT_EQ(Rows(*frame), (QStringList{"ファイルを開く ( a.jpg )", "step 0", "step 1", "step 2"}));

    // Two undos reload state 0, whose pixels hold 10, and select row 1 because the text row takes
    // row 0.
    doc->OnEditUndo();
    doc->OnEditUndo();
    EXPECT_EQ(doc->CurrentState, 0);
    EXPECT_EQ(doc->PhotoImage->currentPixels[0], 10);
    EXPECT_TRUE(frame->IsHistoryItemSelected(1));  // the row of step 0, below the text
    EXPECT_TRUE(env.messages.empty());

    FillCurrent(*doc->PhotoImage, 99);
    // Cutting the redo tail before the next commit deletes state files 1 and 2 and their rows, so
    // the new step reuses number 1.
    doc->CutRedoTail();
    EXPECT_FALSE(Exists(doc->MakeTempFileName(1)));
    EXPECT_FALSE(Exists(doc->MakeTempFileName(2)));
    EXPECT_EQ(Rows(*frame), (QStringList{"ファイルを開く ( a.jpg )", "step 0"}));
    ASSERT_TRUE(doc->CommitHistoryStep("new"));

    EXPECT_EQ(doc->LastState, 1);
    EXPECT_EQ(doc->CurrentState, 1);
    EXPECT_TRUE(Exists(doc->MakeTempFileName(0)));
    EXPECT_TRUE(Exists(doc->MakeTempFileName(1)));
    EXPECT_FALSE(Exists(doc->MakeTempFileName(2)));
    EXPECT_EQ(Rows(*frame), (QStringList{"ファイルを開く ( a.jpg )", "step 0", "new"}));
    EXPECT_TRUE(frame->IsHistoryItemSelected(2));

    // Undo and redo now walk states 0 and 1 only.
    doc->OnEditUndo();
    EXPECT_EQ(doc->PhotoImage->currentPixels[0], 10);
    doc->OnEditRedo();
    // Redo now brings back the new step's 99, not the old state 1.
    EXPECT_EQ(doc->PhotoImage->currentPixels[0], 99);
    EXPECT_TRUE(env.messages.empty());
}

TEST_F(DocumentTest, UndoAtFirstStateAndRedoAtNewestRefuseWithTheirMessages) {
    Build();
    doc->PhotoImage = MakePhoto(3, 3, 0);
    FillCurrent(*doc->PhotoImage, 7);
    ASSERT_TRUE(doc->CommitHistoryStep("one"));
    FillCurrent(*doc->PhotoImage, 8);

    // Undo at state 0 is refused with its message and keeps the uncommitted pixels of 8.
    doc->OnEditUndo();
    ASSERT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(env.messages[0], QString::fromUtf8(kMsgUndoAtStart));
    EXPECT_EQ(doc->CurrentState, 0);
    EXPECT_EQ(doc->PhotoImage->currentPixels[0], 8);  // the image is kept

    doc->OnEditRedo();
    ASSERT_EQ(env.messages.size(), 2u);
    EXPECT_EQ(env.messages[1], QString::fromUtf8(kMsgRedoAtNewest));
    EXPECT_EQ(doc->CurrentState, 0);

    // The menu rules agree.
    CommandRegistry& registry = CommandRegistry::Instance();
    EXPECT_FALSE(registry.UpdateUi(ID_EDIT_UNDO_STATE).enabled);
    EXPECT_FALSE(registry.UpdateUi(ID_EDIT_REDO_STATE).enabled);
    ASSERT_TRUE(doc->CommitHistoryStep("two"));
    EXPECT_TRUE(registry.UpdateUi(ID_EDIT_UNDO_STATE).enabled);
    // Undo is disabled while CompositeMode is 1, even with a state to go back to.
    doc->CompositeMode = 1;
    EXPECT_FALSE(registry.UpdateUi(ID_EDIT_UNDO_STATE).enabled);
}

TEST_F(DocumentTest, UndoOfUnreadableStateChangesNothing) {
    Build();
    doc->PhotoImage = MakePhoto(4, 4, 0);
    for (uint8_t v : {1, 2}) {
        FillCurrent(*doc->PhotoImage, v);
        ASSERT_TRUE(doc->CommitHistoryStep("s"));
    }
    // With state 0's file gone, undo reports once and leaves state, pixels and selected row as
    // they were.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(doc->MakeTempFileName(0))));
    doc->OnEditUndo();
    EXPECT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(doc->CurrentState, 1);
    EXPECT_EQ(doc->PhotoImage->currentPixels[0], 2);
    EXPECT_TRUE(frame->IsHistoryItemSelected(1));

    // A truncated state is refused the same way.
    ASSERT_TRUE(doc->CommitHistoryStep("t"));
    QFile state(QString::fromStdString(doc->MakeTempFileName(1)));
    // Cutting the file to 12 bytes is refused like a missing one, and CurrentState stays 2.
    ASSERT_TRUE(state.resize(12));
    doc->OnEditUndo();
    EXPECT_EQ(env.messages.size(), 2u);
    EXPECT_EQ(doc->CurrentState, 2);
}

TEST_F(DocumentTest, StateThatCannotBeWrittenKeepsCountersAndRows) {
    Build();
    doc->PhotoImage = MakePhoto(2, 2, 5);
    ASSERT_TRUE(doc->CommitHistoryStep("ok"));
    // A folder where the next state file would go.
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(doc->MakeTempFileName(1))));
    EXPECT_FALSE(doc->CommitHistoryStep("fails"));
    EXPECT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(doc->LastState, 0);
    EXPECT_EQ(doc->CurrentState, 0);
    EXPECT_EQ(frame->GetHistoryItemCount(), 1);
    // Removed so the end of the document can delete its folder.
    QDir().rmdir(QString::fromStdString(doc->MakeTempFileName(1)));
}

TEST_F(DocumentTest, EnsureActualSizeOnlyWhenReducedInFitMode) {
    Build();
    CTavrelView& left = *TheLeftView;
    struct Case {
        uint8_t fit;
        float scale;
        bool switches;
    } cases[] = {{0, 0.5f, false}, {1, 1.0f, false}, {1, 0.5f, true}, {1, 2.0f, false}};
    for (const Case& c : cases) {
        env.messages.clear();
        left.FitToWindow = c.fit;
        left.Scale = c.scale;
        doc->EnsureActualSize();
        EXPECT_EQ(env.messages.size(), c.switches ? 1u : 0u) << int(c.fit) << " " << c.scale;
        if (c.switches) {
            EXPECT_EQ(env.messages[0], QString::fromUtf8(kMsgToActualSize));
            EXPECT_EQ(left.FitToWindow, 0);
            EXPECT_EQ(left.Scale, 1.0f);
        }
    }
}

TEST_F(DocumentTest, EndOfDocumentRemovesItsFilesAndFolder) {
    Build();
    doc->PhotoImage = MakePhoto(3, 2, 1);
    // Three states, the scratch base file, a mosaic file and a listed frame tile together cover
    // each kind of file the document removes.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(doc->CommitHistoryStep("s"));
    doc->PhotoImage->CopyToBase();
    doc->PhotoImage->SaveBaseFile(doc->MakeTempFileName(-1));
    doc->WorkImage = MakePhoto(3, 2, 2);
    doc->WorkImage->SaveTempFile(doc->MakeMosaicFileName(0));
    doc->TempFile0Saved = 1;
    const std::string tile = doc->TempFolder + "/mmp_pic_000001.tmp";
    QFile(QString::fromStdString(tile)).open(QIODevice::WriteOnly);
    doc->FrameTempPaths.push_back(tile);
    const QString folder = QString::fromStdString(doc->TempFolder);
    ASSERT_TRUE(QFileInfo::exists(folder));

    // The frame goes first, then the document, which clears TheDoc and removes its folder.
    frame.reset();
    doc.reset();
    EXPECT_EQ(TheDoc, nullptr);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(DocumentTest, EndOfDocumentLeavesFolderHoldingOtherFiles) {
    Build();
    const QString folder = QString::fromStdString(doc->TempFolder);
    // A state number this run never wrote is left alone, so the folder survives while the run's
    // own state 0 is removed.
    const QString foreign = folder + "/pvlsx_temp_7.tmp";  // not written by this run
    QFile(foreign).open(QIODevice::WriteOnly);
    doc->PhotoImage = MakePhoto(2, 2, 1);
    ASSERT_TRUE(doc->CommitHistoryStep("s"));

    frame.reset();
    doc.reset();
    EXPECT_TRUE(QFileInfo::exists(foreign));
    EXPECT_FALSE(QFileInfo::exists(folder + "/pvlsx_temp_0.tmp"));
    QFile::remove(foreign);
}
