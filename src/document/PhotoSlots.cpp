// Opening a photo into the three image slots, and the copies between the slots that
// frame every edit of the work image.
//
// A photo is decoded once, into an image of its own; the slots change only when that
// succeeded, so a file that cannot be read (or a load the user aborts) leaves the
// photo, the outline and the results as they were. The work image and the spare image
// hold the decoded photo's pixels until something writes to them.
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <optional>

#include "document/Busy.h"
#include "document/DocumentDialogs.h"
#include "document/PhotoSet.h"
#include "document/TavrelDoc.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"

namespace {

void RemoveFile(const std::string& path) {
    try {
        ZOvUrize::DeleteTempFile(path);
    } catch (const CFileException&) {
        // A file that cannot be deleted stays; its name is written afresh when needed.
    }
}

}  // namespace

void CTavrelDoc::RegisterPhotoCommands() {
    // The enabling rule is the one of the other file-opening commands.
    commands_.On(ID_OPEN_PHOTO, [this] { OnOpenPhoto(); });
}

void CTavrelDoc::OnOpenPhoto() {
    if (Busy) return;
    const QString path = documentDialogs().ChooseOpenFile(QString::fromUtf8(kPhotoFileFilter));
    if (!path.isEmpty()) OpenPhotoFile(path);
    Announce(DocChange::OutlineRefinementEnded);
}

bool CTavrelDoc::OpenPhotoFile(const QString& path) {
    if (!LoadPhoto(QFile::encodeName(path).toStdString())) return false;
    const QString text = QString::fromUtf8(kHistoryOpenPhoto) + " ( " + QFileInfo(path).fileName() + " )";
    Announce(DocEvent{DocChange::HistoryText, -1, false, text.toStdString()});
    return true;
}

bool CTavrelDoc::LoadPhoto(const std::string& path) {
    std::optional<PhotoSet> set;
    std::string refusal;
    bool aborted = false;
    {
        BusyScope busy;
        if (!busy) return false;
        set = DecodePhotoSet(path, &refusal);
        // The abort button clears the flag; LoadFile has then said so itself.
        aborted = Busy == 0;
    }
    if (!set) {
        if (!aborted) MessageBox(QString::fromStdString(refusal.empty() ? kMsgCannotOpenPhoto : refusal));
        return false;
    }

    delete PhotoImage;
    delete WorkImage;
    delete SpareImage;
    PhotoImage = set->photo.release();
    WorkImage = set->work.release();
    SpareImage = set->spare.release();

    HasResult = 0;
    RetouchState = 0;
    PhotoBeforeConfirm.reset();
    RemoveAllPoints();
    // The photo mosaic's before and after images and the editor's states belong to
    // the previous photo.
    if (TempFile0Saved) RemoveFile(MakeMosaicFileName(0));
    if (TempFile1Saved) RemoveFile(MakeMosaicFileName(1));
    TempFile0Saved = TempFile1Saved = 0;
    ClearStateHistory();

    Announce(DocChange::Refit);
    Announce(DocChange::CommandStates);
    return true;
}

void CTavrelDoc::ClearStateHistory() {
    for (int n = 0; n <= LastState; ++n) RemoveFile(MakeTempFileName(n));
    for (int n = LastState; n >= 0; --n) Announce(DocChange::HistoryStepDeleted, n);
    LastState = CurrentState = -1;
}

bool CTavrelDoc::CopyPhotoWorkBuffer(SlotCopy direction, uint8_t* ZOvUrize::*to, uint8_t* ZOvUrize::*from) {
    if (!PhotoImage || !WorkImage) return false;
    ZOvUrize& target = direction == SlotCopy::IntoWork ? *WorkImage : *PhotoImage;
    const ZOvUrize& source = direction == SlotCopy::IntoWork ? *PhotoImage : *WorkImage;
    if (!(source.*from) || !SameSizeOrSay(target, source)) return false;
    ReplaceWithCopy(target.*to, source.*from, source.BufferSize());
    return true;
}

bool CTavrelDoc::SameSizeOrSay(const ZOvUrize& a, const ZOvUrize& b) {
    if (a.width == b.width && a.height == b.height && a.bytesPerPixel == b.bytesPerPixel) return true;
    MessageBox(QString::fromUtf8(kMsgPhotoWorkSizeMismatch));
    return false;
}

bool CTavrelDoc::BackupPhoto() {
    return CopyPhotoWorkBuffer(SlotCopy::IntoWork, &ZOvUrize::basePixels, &ZOvUrize::currentPixels);
}

bool CTavrelDoc::RestoreWorkImage() {
    return CopyPhotoWorkBuffer(SlotCopy::IntoWork, &ZOvUrize::currentPixels, &ZOvUrize::currentPixels);
}

bool CTavrelDoc::CommitWorkImage() {
    return CopyPhotoWorkBuffer(SlotCopy::IntoPhoto, &ZOvUrize::currentPixels, &ZOvUrize::currentPixels);
}

bool CTavrelDoc::RevertCommit() {
    return CopyPhotoWorkBuffer(SlotCopy::IntoPhoto, &ZOvUrize::currentPixels, &ZOvUrize::basePixels);
}

bool CTavrelDoc::ConfirmWorkImage() {
    if (!WorkImage || !WorkImage->currentPixels || !BackupPhoto()) return false;
    // Kept apart from the work image's base, which the next tool run refills (also a
    // run that is then stopped).
    auto kept = std::make_unique<ZOvUrize>();
    CopySlotBuffer(*kept, &ZOvUrize::currentPixels, *PhotoImage, PhotoImage->currentPixels);
    if (!kept->currentPixels || !CommitWorkImage()) return false;
    PhotoBeforeConfirm = std::move(kept);
    return true;
}

bool CTavrelDoc::RevertConfirmation() {
    if (!PhotoImage || !WorkImage || !PhotoBeforeConfirm || !PhotoBeforeConfirm->currentPixels) return false;
    if (!SameSizeOrSay(*PhotoImage, *WorkImage) || !SameSizeOrSay(*PhotoImage, *PhotoBeforeConfirm)) return false;
    ReplaceWithCopy(PhotoImage->currentPixels, PhotoBeforeConfirm->currentPixels, PhotoImage->BufferSize());
    if (!PhotoImage->currentPixels) return false;
    PhotoBeforeConfirm.reset();
    return true;
}

void CTavrelDoc::ResetSpareImage() {
    if (!PhotoImage || !PhotoImage->currentPixels) return;
    if (!SpareImage) SpareImage = new ZOvUrize();
    SpareImage->FreeBase();
    SpareImage->FreeOver();
    SpareImage->FreeMask();
    CopySlotBuffer(*SpareImage, &ZOvUrize::currentPixels, *PhotoImage, PhotoImage->currentPixels);
}
