// The left/right compare: confirm, undo confirm, and the saves of the left picture
// (the photo) and the right one (the work image's current buffer) as JPEG.
#include <QFileInfo>

#include "document/TavrelDoc.h"
#include "hair/CommandSupport.h"
#include "image/ZOvUrize.h"
#include "platform/FileProblem.h"
#include "platform/MessageBox.h"
#include "resources/Strings.h"
#include "tools/PhotoToolFrame.h"

namespace {

// The flag set while a copy between the slots runs, so that nothing long starts under
// a message it may show; no processing window.
class HeldBusy {
public:
    explicit HeldBusy(CTavrelDoc& doc) : doc_(doc) { doc_.Busy = 1; }
    ~HeldBusy() { doc_.Busy = 0; }
    HeldBusy(const HeldBusy&) = delete;
    HeldBusy& operator=(const HeldBusy&) = delete;

private:
    CTavrelDoc& doc_;
};

void AddHistory(CTavrelDoc& doc, const std::string& text) {
    doc.Announce(DocEvent{DocChange::HistoryText, -1, false, text});
}

// The save dialog, then the picture's current buffer to the chosen file: a new file
// beside it replaces it only once written whole, so a failure loses nothing.
// Like every compare command, the saves refuse a work image the photo's size does not
// match.
void SaveCompared(CTavrelDoc& doc, ZOvUrize& picture, const char* name, DocChange repaint) {
    if (doc.PhotoImage && doc.WorkImage && !CTavrelDoc::SameSizeOrSay(*doc.PhotoImage, *doc.WorkImage)) return;
    const QString path = AskSavePath(kJpegFileFilter, ".jpg", OverwriteQuestion::Replace);
    if (path.isEmpty()) return;
    bool saved = false;
    FileProblem problem;
    {
        const UninterruptibleScope scope(doc);
        saved = picture.SaveJpeg(LocalPath(path), &problem);
    }
    if (!saved) {
        Say(CannotSaveMessage(path, problem));
        doc.Announce(DocChange::PhotoPaneWhole);
        return;
    }
    doc.Announce(repaint);
    AddHistory(doc, std::string(name) + " ( " + QFileInfo(path).fileName().toStdString() + " )");
}

}  // namespace

bool CanConfirmEdit(const CTavrelDoc& doc) { return !doc.Busy && doc.WorkImage && doc.RetouchState > 0; }
bool CanUndoConfirm(const CTavrelDoc& doc) { return !doc.Busy && doc.WorkImage && doc.RetouchState < 0; }
bool CanSaveLeftImage(const CTavrelDoc& doc) { return !doc.Busy && doc.PhotoImage && doc.RetouchState != 0; }
bool CanSaveRightImage(const CTavrelDoc& doc) { return !doc.Busy && doc.WorkImage && doc.RetouchState != 0; }

void OnConfirmEdit(CTavrelDoc& doc) {
    if (!CanConfirmEdit(doc)) return;
    {
        const HeldBusy busy(doc);
        if (!doc.ConfirmWorkImage()) return;
    }
    doc.AnnouncePhotoChanged(false);
    doc.RetouchState = -1;
    AddHistory(doc, "編集を確定");
    doc.Announce(DocChange::CommandStates);
}

void OnUndoConfirm(CTavrelDoc& doc) {
    if (!CanUndoConfirm(doc)) return;
    {
        const HeldBusy busy(doc);
        if (!doc.RevertConfirmation()) return;
    }
    doc.AnnouncePhotoChanged(false);
    AddHistory(doc, "確定の取り消し");
    // The right pane's picture can be confirmed again.
    doc.RetouchState = 1;
    doc.Announce(DocChange::CommandStates);
}

void OnSaveLeftImage(CTavrelDoc& doc) {
    if (CanSaveLeftImage(doc)) SaveCompared(doc, *doc.PhotoImage, "左の画像を保存", DocChange::PhotoPaneWhole);
}

void OnSaveRightImage(CTavrelDoc& doc) {
    if (CanSaveRightImage(doc)) SaveCompared(doc, *doc.WorkImage, "右の画像を保存", DocChange::WorkPixels);
}
