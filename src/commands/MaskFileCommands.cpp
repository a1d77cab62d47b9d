#include "commands/MaskFileCommands.h"

#include <exception>
#include <string>

#include "app/MainFrame.h"
#include "commands/CommandFrame.h"
#include "commands/MaskOpenDlg.h"
#include "document/TavrelDoc.h"
#include "hair/CommandSupport.h"
#include "image/ZOvUrize.h"
#include "platform/Commands.h"
#include "platform/FileProblem.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "resources/Strings.h"
#include "views/CommonDialogs.h"

namespace {

constexpr int kOpenMask = 32901;
constexpr int kSaveMask = 32781;
constexpr int kLoadMaskFile = 32780;
constexpr int kLoadOverFile = 32782;

constexpr const char* kMaskOpenFilter = "bmpファイル(*.bmp)|*.bmp||";
constexpr const char* kMaskSaveFilter = "bmpファイル|*.bmp||";
constexpr const char* kLayerFileFilter = "bmpファイル(*.bmp)|*.bmp|jpgファイル(*.jpg)|*.jpg||";
// String 61448.
constexpr const char* kMsgNoBackground = "背景画像が存在しません。\nまず背景画像を読み込んでください。";

// The photo pane's display modes after the hidden loads.
constexpr int kShowOver = 2;
constexpr int kShowMask = 3;

void EnableMainFrame() {
    if (TheMainFrame) TheMainFrame->setEnabled(true);
}

// The wait cursor and the disabled main window while a mask file is read or written;
// the window enabled again at the end (the readers' and the writer's progress steps
// leave it disabled), then the cursor ended.
class FileScope {
public:
    FileScope() {
        if (TheMainFrame) TheMainFrame->setEnabled(false);
    }
    ~FileScope() { EnableMainFrame(); }
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;

private:
    WaitCursor cursor_;
};

// The file into the mask by the dialog's choice. The readers replace the mask only once
// the whole file has been read, so a refusal (their own message, a file of another
// size or depth), a file that cannot be read or one that ends early leave it as it was.
bool ReadMask(ZOvUrize& photo, const std::string& path, int combineMode) {
    try {
        switch (combineMode) {
        case 0: return photo.LoadMaskFile(path);
        case 1: return photo.CombineMaskFile(path, false);
        case 2: return photo.CombineMaskFile(path, true);
        default: return false;
        }
    } catch (const std::exception&) {
        return false;
    }
}

// The hidden loads: a background is needed; the file dialog, the reader, the pane
// showing `mode`. Whatever the file dialog or the reader throws is reported as a file
// that could not be opened, with the display left as it was.
template <class Read>
void LoadLayer(CTavrelDoc& doc, int mode, Read read) {
    if (!doc.PhotoImage || doc.PhotoImage->IsBaseEmpty()) {
        Say(kMsgNoBackground);
        return;
    }
    try {
        const QString path = ChooseOpenFile(QString::fromUtf8(kLayerFileFilter));
        if (path.isEmpty()) return;
        read(*doc.PhotoImage, LocalPath(path));
    } catch (const std::exception&) {
        EnableMainFrame();
        Say(kMsgCannotOpenImage);
        return;
    }
    doc.Announce(DocChange::PhotoLayerShown, mode);
    EnableMainFrame();
}

}  // namespace

void OnOpenMask(CTavrelDoc& doc) {
    if (!doc.PhotoImage) return;
    const QString path = ChooseImagePanelFile(QString::fromUtf8(kMaskOpenFilter));
    if (path.isEmpty()) return;
    CMaskOpenDlg dialog;
    if (RunCommandDialog(dialog) != IDOK) return;

    ZOvUrize& photo = *doc.PhotoImage;
    const FileScope scope;
    if (!ReadMask(photo, LocalPath(path), dialog.CombineMode)) {
        EnableMainFrame();
        Say(kMsgCannotOpenPhoto);
        return;
    }
    // The blend shows the new mask at once; without both layers it waits for them.
    if (!photo.IsOverEmpty() && !photo.IsBaseEmpty())
        photo.Composite();
    else
        photo.maskChanged = 1;
    doc.Announce(DocChange::PhotoPaneWhole);
}

void OnSaveMask(CTavrelDoc& doc) {
    if (!doc.PhotoImage) return;
    // Whatever the name's extension, the file is a BMP, and its name says so.
    const QString path = AskSavePath(kMaskSaveFilter, ".bmp", OverwriteQuestion::Replace, QString(), true);
    if (path.isEmpty()) return;
    const FileScope scope;
    // The writer replaces an existing file only once the new one is whole.
    FileProblem problem;
    if (!doc.PhotoImage->SaveMaskFile(LocalPath(path), 1, &problem)) {
        EnableMainFrame();
        Say(CannotSaveMessage(path, problem));
    }
    doc.Announce(DocChange::PhotoPaneWhole);
}

void OnLoadMaskFile(CTavrelDoc& doc) {
    LoadLayer(doc, kShowMask, [](ZOvUrize& photo, const std::string& path) {
        // The reader leaves the blend to its caller: the next drawing of the current
        // buffer recomposites it.
        if (photo.LoadMaskFile(path)) photo.maskChanged = 1;
    });
}

void OnLoadOverFile(CTavrelDoc& doc) {
    LoadLayer(doc, kShowOver, [](ZOvUrize& photo, const std::string& path) { photo.LoadOverFile(path); });
}

void RegisterMaskFileCommands(CTavrelDoc& doc, CommandMap& map) {
    CTavrelDoc* d = &doc;
    map.On(kOpenMask, [d] { OnOpenMask(*d); });
    map.On(kSaveMask, [d] { OnSaveMask(*d); });
    map.On(kLoadMaskFile, [d] { OnLoadMaskFile(*d); });
    map.On(kLoadOverFile, [d] { OnLoadOverFile(*d); });
}
