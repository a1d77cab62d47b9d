/*
 * Manages the document's lifetime, its undo history, its change notifications and its mosaic frame
 * lists. The constructor reads colours and line sensitivity from the profile, makes a private temp
 * folder, sets TheDoc and installs its command map at document level; the destructor removes the
 * files, folder and command target again. Each history step is the photo saved to a numbered temp
 * file. CurrentState and LastState index these files, with -1 meaning no history. Committing first
 * cuts the redo tail, and undo or redo reload a file before moving CurrentState. Panes learn of
 * every change through Announce, which calls each subscribed observer.
 */
#include "document/TavrelDoc.h"

#include <algorithm>

#include <QDir>
#include <QFile>

#include "document/DocumentDialogs.h"
#include "document/FillDlg.h"
#include "document/TempFolder.h"
#include "hair/HairCommands.h"
#include "image/ZOvUrize.h"
#include "platform/Commands.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "tools/MosaicTiles.h"

namespace {

// Holds the parent folder set by SetTempFolderParent. The constructor reads it, so only a value
// set before construction counts. Empty means the system temp path.
std::string& TempFolderParent() {
    static std::string parent;
    return parent;
}

// Removes only a file that can be opened for reading. An empty path, which the name builders
// return when there is no temp folder, does nothing.
void RemoveFileIfPresent(const std::string& path) {
    if (path.empty()) return;
    const QString p = QFile::decodeName(QByteArray::fromStdString(path));
    QFile file(p);
    if (!file.open(QIODevice::ReadOnly)) return;
    file.close();
    QFile::remove(p);
}

void Message(const QString& text) { MessageBox(text, MsgButtons::Ok); }

}  // namespace

void CTavrelDoc::SetTempFolderParent(const std::string& parent) { TempFolderParent() = parent; }

CTavrelDoc::CTavrelDoc() {
    // Read within kMinLimitDistance..kMaxLimitDistance, defaulting to 25.
    LimitDistance = GetProfileIntIn("c_limit_distance", "c_limit_distance", 25, kMinLimitDistance, kMaxLimitDistance);
    // At least 2 plus 5: a distance of 25 gives 30, and 1 gives 7.
    SegmentRepaintWidth = std::max(LimitDistance, 2) + 5;
    HairColor = GetProfileColor("color", "back_color", 0xFFFFFF);
    PointBaseColor = GetProfileColor("color", "point_base", 0xFFFFFF);
    LineColor = GetProfileColor("color", "line_base", 0);
    SelectedPoint = -1;
    FillDlg = std::make_unique<CFillDlg>(&NewImageSizeEditable);

    const QString parent = TempFolderParent().empty()
                               ? QDir::tempPath()
                               : QString::fromStdString(TempFolderParent());
    // The folder path is kept in the file-system encoding that the decodeName calls elsewhere turn
    // back into a QString.
    TempFolder = QFile::encodeName(MakePrivateFolder(parent, TempFolderName(kAppTitle))).toStdString();
    TheDoc = this;
    LastState = CurrentState = -1;
    CaptureTempFolder = TempFolder;
    WorkFolder.clear();
    RegisterCommands();
    // Document-level commands reach commands_ only after this call, so every handler is registered
    // first.
    CommandRegistry::Instance().SetTarget(CommandLevel::Document, &commands_);
}

void CTavrelDoc::RegisterCommands() {
    CommandMap& m = commands_;
    m.On(ID_EDIT_UNDO_STATE, [this] { OnEditUndo(); },
         [this](CommandUi& ui) { ui.enabled = CanUndo(); });
    m.On(ID_EDIT_REDO_STATE, [this] { OnEditRedo(); },
         [this](CommandUi& ui) { ui.enabled = CanRedo(); });
    m.OnUpdate(ID_COMPOSITE_MODE, [this](CommandUi& ui) { ui.enabled = CanRunFilterCommand(); });
    for (int id : kCompositingCommandIds)
        m.OnUpdate(id, [this](CommandUi& ui) { ui.enabled = IsCompositing(); });
    for (int id : {ID_OPEN_BACKGROUND, ID_OPEN_PHOTO, ID_ADD_FRAME_FOLDER, ID_CLEAR_FRAMES})
        m.OnUpdate(id, [this](CommandUi& ui) { ui.enabled = CanOpenFiles(); });
    m.OnUpdate(ID_SAVE_IMAGE_AS, [this](CommandUi& ui) { ui.enabled = CanSaveImageAs(); });
    RegisterOutlineCommands();
    RegisterPhotoCommands();
    RegisterHairCommands(*this);
}

CTavrelDoc::~CTavrelDoc() {
    // The target is cleared only if it is still this document's map, so a map installed since
    // stays.
    CommandRegistry& registry = CommandRegistry::Instance();
    if (registry.Target(CommandLevel::Document) == &commands_)
        registry.SetTarget(CommandLevel::Document, nullptr);
    // Files go before rmdir, which removes only an empty folder.
    DeleteTileTempFiles();
    RemoveOwnTempFiles();
    if (!TempFolder.empty()) QDir().rmdir(QFile::decodeName(QByteArray::fromStdString(TempFolder)));
    delete PhotoImage;
    delete WorkImage;
    delete SpareImage;
    PhotoImage = WorkImage = SpareImage = nullptr;
    // TheDoc is cleared only if it still points here.
    if (TheDoc == this) TheDoc = nullptr;
}

bool CTavrelDoc::OnNewDocument() {
    TheDoc = this;
    return true;
}

// Returns empty without a temp folder, otherwise the folder, prefix, number and ".tmp".
std::string CTavrelDoc::StatePath(int n) const {
    if (TempFolder.empty()) return std::string();
    return TempFolder + "/" + kStateFilePrefix + std::to_string(n) + ".tmp";
}

std::string CTavrelDoc::MakeTempFileName(int n) {
    // Each number handed out is recorded so RemoveOwnTempFiles can delete it; StatePath alone
    // records nothing.
    if (!TempFolder.empty()) namedStates_.insert(n);
    return StatePath(n);
}

std::string CTavrelDoc::MakeMosaicFileName(int n) const {
    if (TempFolder.empty()) return std::string();
    return TempFolder + "/" + kMosaicFilePrefix + std::to_string(n) + ".tmp";
}

void CTavrelDoc::RemoveOwnTempFiles() {
    // Deletes only state numbers once named and tries both mosaic files every time.
    for (int n : namedStates_) RemoveFileIfPresent(StatePath(n));
    RemoveFileIfPresent(MakeMosaicFileName(0));
    RemoveFileIfPresent(MakeMosaicFileName(1));
}

void CTavrelDoc::DeleteTileTempFiles() {
    for (const std::string& path : FrameTempPaths) RemoveFileIfPresent(path);
}

void CTavrelDoc::Subscribe(DocumentObserver* observer) {
    // Null and already subscribed observers are ignored.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void CTavrelDoc::Unsubscribe(DocumentObserver* observer) { std::erase(observers_, observer); }

void CTavrelDoc::Announce(const DocEvent& event) {
    // A copy: a subscriber may make or destroy windows while it handles the event (a
    // message box lets events through); one that went meanwhile is not called.
    const std::vector<DocumentObserver*> now = observers_;
    for (DocumentObserver* o : now)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->OnDocumentChanged(event);
}

void CTavrelDoc::AnnouncePhotoChanged(bool sizeChanged) {
    Announce(DocEvent{DocChange::PhotoPixels, -1, sizeChanged, {}});
}

void CTavrelDoc::CutRedoTail() {
    if (CurrentState == LastState) return;
    // With CurrentState 2 and LastState 5, files 3, 4 and 5 are deleted, rows 5, 4 and 3 are
    // announced removed in that order, and LastState becomes 2.
    for (int n = CurrentState + 1; n <= LastState; ++n) {
        try {
            ZOvUrize::DeleteTempFile(MakeTempFileName(n));
        } catch (const CFileException&) {
            // The file stays; its number is written afresh by the next step.
        }
    }
    for (int n = LastState; n > CurrentState; --n) Announce(DocChange::HistoryStepDeleted, n);
    LastState = CurrentState;
}

bool CTavrelDoc::CommitHistoryStep(const std::string& caption) { return CommitHistoryStep(caption, true); }

bool CTavrelDoc::CommitHistoryStep(const std::string& caption, bool withRow) {
    // Without a photo no step is made.
    if (!PhotoImage) return false;
    CutRedoTail();
    // After CutRedoTail this is LastState + 1.
    const int next = CurrentState + 1;
    const std::string path = MakeTempFileName(next);
    try {
        // A missing temp folder gives an empty path and is reported like a file that cannot be
        // created.
        if (path.empty()) throw CFileException(path, kMsgFileCreateFailed);
        PhotoImage->SaveTempFile(path);
    } catch (const CFileException& e) {
        Message(QString::fromUtf8(e.what()));
        return false;
    }
    // Indices advance only once the file is written; on failure they stay, though the redo tail is
    // already gone.
    LastState = CurrentState = next;
    WriteProfileInt("counter", "temp_file", LastState);
    // With withRow false no row is added, but the selection still moves to the new step.
    if (withRow) Announce(DocEvent{DocChange::HistoryStepInserted, CurrentState, false, caption});
    Announce(DocChange::HistoryStepSelected, CurrentState);
    Announce(DocChange::CommandStates);
    return true;
}

bool CTavrelDoc::ReloadState(int n) {
    if (!PhotoImage) return false;
    try {
        // The reader takes in the whole file before it touches the image, so a
        // failure leaves the photo as it was.
        PhotoImage->LoadTempFile(MakeTempFileName(n));
    } catch (const CFileException& e) {
        Message(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void CTavrelDoc::ShowReloadedState() {
    Announce(DocChange::HistoryStepSelected, CurrentState);
    // A state may differ in size from the one shown.
    AnnouncePhotoChanged(true);
    Announce(DocChange::CommandStates);
}

void CTavrelDoc::OnEditUndo() {
    // State 0 is the first; at 0 or -1 there is nothing earlier.
    if (CurrentState <= 0) {
        Message(kMsgUndoAtStart);
        return;
    }
    // CurrentState moves only after the file has loaded.
    if (!ReloadState(CurrentState - 1)) return;
    --CurrentState;
    ShowReloadedState();
}

void CTavrelDoc::OnEditRedo() {
    if (CurrentState == LastState) {
        Message(kMsgRedoAtNewest);
        return;
    }
    if (!ReloadState(CurrentState + 1)) return;
    ++CurrentState;
    ShowReloadedState();
}

void CTavrelDoc::EnsureActualSize() { Announce(DocChange::ActualSizeNeeded); }

// A frame spans five parallel lists; it starts enabled with a use count of 0, and observers get
// its index.
void CTavrelDoc::AppendFrame(const std::string& path, const std::string& name, const std::string& tempPath) {
    FramePaths.push_back(path);
    FrameNames.push_back(name);
    FrameTempPaths.push_back(tempPath);
    FrameEnabled.push_back(1);
    FrameUseCount.push_back(0);
    Announce(DocChange::FrameAppended, int(FramePaths.size()) - 1);
}

// Clears the lists without deleting any file, so DeleteTileTempFiles run afterwards finds no
// paths.
void CTavrelDoc::ResetMosaicLists() {
    FramePaths.clear();
    FrameNames.clear();
    FrameTempPaths.clear();
    FrameEnabled.clear();
    FrameUseCount.clear();
}

// Each statistic covers only the tile means whose FrameEnabled entry marks the frame as enabled.
double CTavrelDoc::MeanTileRed() const { return tools::MeanOfEnabled(TileMeanR, FrameEnabled); }
double CTavrelDoc::MeanTileGreen() const { return tools::MeanOfEnabled(TileMeanG, FrameEnabled); }
double CTavrelDoc::MeanTileBlue() const { return tools::MeanOfEnabled(TileMeanB, FrameEnabled); }
double CTavrelDoc::MaxTileRed() const { return tools::LargestOfEnabled(TileMeanR, FrameEnabled); }
double CTavrelDoc::MaxTileGreen() const { return tools::LargestOfEnabled(TileMeanG, FrameEnabled); }
double CTavrelDoc::MaxTileBlue() const { return tools::LargestOfEnabled(TileMeanB, FrameEnabled); }
double CTavrelDoc::MinTileRed() const { return tools::SmallestOfEnabled(TileMeanR, FrameEnabled); }
double CTavrelDoc::MinTileGreen() const { return tools::SmallestOfEnabled(TileMeanG, FrameEnabled); }
double CTavrelDoc::MinTileBlue() const { return tools::SmallestOfEnabled(TileMeanB, FrameEnabled); }

bool CTavrelDoc::CanRunFilterCommand() const { return PhotoImage && !CompositeMode; }

bool CTavrelDoc::CanOpenFiles() const {
    // File opening waits while busy or while any subscriber holds it.
    return !Busy && std::none_of(observers_.begin(), observers_.end(),
                                 [](const DocumentObserver* o) { return o->HoldsFileOpening(); });
}

bool CTavrelDoc::CanSaveImageAs() const { return !CompositeMode && PhotoImage; }

// Matches OnEditUndo's test that CurrentState is above 0, and also needs a photo and no composite
// mode.
bool CTavrelDoc::CanUndo() const { return CurrentState > 0 && PhotoImage && !CompositeMode; }

bool CTavrelDoc::CanRedo() const {
    return CurrentState != LastState && PhotoImage && !CompositeMode;
}
