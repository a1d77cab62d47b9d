// The editor's file commands. Every picture is read into an image of its own first;
// the document's slot takes it only when it arrived whole, as the photo-open command
// does, so nothing a failure or a Cancel touches was the user's.
#include "commands/EditorFileHandlers.h"

#include <QString>
#include <memory>
#include <string>

#include "commands/CommandFrame.h"
#include "commands/EditorFiles.h"
#include "document/Busy.h"
#include "document/FillDlg.h"
#include "document/TavrelDoc.h"
#include "hair/CommandSupport.h"
#include "image/ZOvUrize.h"
#include "platform/Commands.h"
#include "platform/DialogTemplate.h"
#include "platform/FileError.h"
#include "platform/FileProblem.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "views/CommonDialogs.h"

namespace {

constexpr int kOpenImage = 32771;
constexpr int kNewSolidImage = 32797;

// The photo pane's display mode the row names, 0 for none.
int DisplayModeOf(int id) {
    const EditorCommand* c = FindEditorCommand(id);
    return c ? c->displayMode : 0;
}

void ShowLayerOf(CTavrelDoc& doc, int id) {
    if (const int mode = DisplayModeOf(id)) doc.Announce(DocChange::PhotoLayerShown, mode);
}

// The photo mosaic's before (0) and after (1) pictures, which the back and forward
// commands put into the work image: gone with the work image they were made from.
void ForgetMosaicStates(CTavrelDoc& doc) {
    int32_t* const flags[2] = {&doc.TempFile0Saved, &doc.TempFile1Saved};
    for (int n = 0; n < 2; ++n) {
        if (!*flags[n]) continue;
        *flags[n] = 0;
        try {
            ZOvUrize::DeleteTempFile(doc.MakeMosaicFileName(n));
        } catch (const CFileException&) {
            // A file that cannot be deleted is written afresh by the next run.
        }
    }
}

// A photo may be replaced neither while a long operation holds the images nor while
// compositing has the photo's layers in use.
bool CanReplacePhoto(const CTavrelDoc& doc) { return !doc.Busy && !doc.CompositeMode; }

// The photo := `image`. The editor's states are the previous photo's and go, as they
// go when a photo is opened; every pane refits.
void ReplacePhoto(CTavrelDoc& doc, std::unique_ptr<ZOvUrize> image) {
    delete doc.PhotoImage;
    doc.PhotoImage = image.release();
    doc.ClearStateHistory();
    doc.Announce(DocChange::Refit);
    doc.Announce(DocChange::CommandStates);
}

}  // namespace

void OnOpenBackgroundImage(CTavrelDoc& doc) {
    if (doc.Busy) return;
    const QString path = ChooseOpenFile(QString::fromUtf8(kBackgroundFileFilter));
    if (path.isEmpty()) return;
    const WaitCursor cursor;
    auto image = std::make_unique<ZOvUrize>();
    std::string refusal;
    bool loaded = false;
    bool stopped = false;
    {
        BusyScope busy;
        if (!busy) return;
        loaded = image->LoadFile(LocalPath(path), &refusal) && image->currentPixels;
        // "中止" clears the flag; the decoder has then said so.
        stopped = doc.Busy == 0;
    }
    if (!loaded) {
        if (!stopped) Say(refusal.empty() ? kMsgCannotOpenPhoto : refusal);
        return;
    }
    delete doc.WorkImage;
    doc.WorkImage = image.release();
    ForgetMosaicStates(doc);
    doc.Announce(DocChange::Refit);
    doc.Announce(DocChange::CommandStates);
}

void OnSaveImageAs(CTavrelDoc& doc) {
    if (!doc.CanSaveImageAs()) return;
    const QString path = AskSavePath(kSaveImageFileFilter, ".bmp", OverwriteQuestion::Replace);
    if (path.isEmpty()) return;
    const std::string local = LocalPath(path);
    const int type = SaveTypeOfName(local);
    bool saved = false;
    FileProblem problem;
    if (type >= 0) {
        const UninterruptibleScope scope(doc);
        saved = doc.PhotoImage->SaveFile(local, type, &problem);
    }
    if (!saved) Say(CannotSaveMessage(path, problem));
    ShowLayerOf(doc, ID_SAVE_IMAGE_AS);
    doc.Announce(DocChange::PhotoPaneWhole);
}

void OnOpenImage(CTavrelDoc& doc) {
    if (!CanReplacePhoto(doc)) return;
    const QString path = ChooseOpenFile(QString::fromUtf8(kAddImageFileFilter));
    if (path.isEmpty()) return;
    std::unique_ptr<ZOvUrize> image;
    std::string message;
    {
        const WaitCursor cursor;
        // A JPEG is decoded under the busy protocol, so "中止" can stop it.
        BusyScope busy;
        if (!busy) return;
        image = ReadAddedImage(LocalPath(path), &message);
    }
    if (!image) {
        // An empty message: the stop has said so already.
        if (!message.empty()) Say(message);
        return;
    }
    ReplacePhoto(doc, std::move(image));
    ShowLayerOf(doc, kOpenImage);
}

void OnNewSolidImage(CTavrelDoc& doc) {
    if (!CanReplacePhoto(doc) || !doc.FillDlg) return;
    doc.NewImageSizeEditable = 1;
    if (RunCommandDialog(*doc.FillDlg) != IDOK) return;
    std::string message;
    std::unique_ptr<ZOvUrize> image = MakeSolidImage(doc.FillDlg->Width, doc.FillDlg->Length, doc.FillDlg->Color, &message);
    if (!image) {
        // An empty message: the stop has said so already.
        if (!message.empty()) Say(message);
        return;
    }
    ReplacePhoto(doc, std::move(image));
    ShowLayerOf(doc, kNewSolidImage);
}

void RegisterEditorFileCommands(CTavrelDoc& doc, CommandMap& map) {
    CTavrelDoc* d = &doc;
    map.On(kOpenImage, [d] { OnOpenImage(*d); });
    map.On(kNewSolidImage, [d] { OnNewSolidImage(*d); });
    map.On(ID_OPEN_BACKGROUND, [d] { OnOpenBackgroundImage(*d); });
    map.On(ID_SAVE_IMAGE_AS, [d] { OnSaveImageAs(*d); });
}
