// Opening a photo into the three image slots, and the copies between the slots that
// frame every edit of the work image.
//
// A photo is decoded once, into an image of its own; the slots change only when that
// succeeded, so a file that cannot be read (or a load the user aborts) leaves the
// photo, the outline and the results as they were. The work image and the spare image
// are copies of the decoded photo.
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <new>

#include "app/MainFrame.h"
#include "document/TavrelDoc.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "views/Busy.h"
#include "views/CommonDialogs.h"
#include "views/ImagePane.h"
#include "views/TavrelView.h"

namespace {

// Gives `image` the size of `source`. When the size changes, every buffer it held is
// released: none of them fits the new size. True when the size changed.
bool TakeSizeOf(ZOvUrize& image, const ZOvUrize& source) {
    if (image.width == source.width && image.height == source.height) return false;
    image.FreeBase();
    image.FreeOver();
    image.FreeMask();
    ReleaseBuffer(image.currentPixels);
    image.width = source.width;
    image.height = source.height;
    image.bytesPerPixel = source.bytesPerPixel;
    image.bitCount = source.bitCount;
    return true;
}

// target := a copy of `buffer`, a buffer of `source`'s size; nothing without a buffer.
// True when the target image changed size.
bool CopyInto(ZOvUrize& target, uint8_t* ZOvUrize::*slot, const ZOvUrize& source, const uint8_t* buffer) {
    if (!buffer) return false;
    const bool resized = TakeSizeOf(target, source);
    ReplaceWithCopy(target.*slot, buffer, source.BufferSize());
    return resized;
}

// A new image holding a copy of `photo`'s current buffer.
std::unique_ptr<ZOvUrize> CopyOfPhoto(const ZOvUrize& photo) {
    auto copy = std::make_unique<ZOvUrize>();
    TakeSizeOf(*copy, photo);
    copy->name = photo.name;
    ReplaceWithCopy(copy->currentPixels, photo.currentPixels, photo.BufferSize());
    return copy;
}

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
    const QString path = ChooseOpenFile(QString::fromUtf8(kPhotoFileFilter));
    if (!path.isEmpty()) OpenPhotoFile(path);
    if (TheLeftView) TheLeftView->OutlineRefined = 0;
}

bool CTavrelDoc::OpenPhotoFile(const QString& path) {
    if (!LoadPhoto(QFile::encodeName(path).toStdString())) return false;
    if (TheMainFrame)
        TheMainFrame->AddHistoryText(QString::fromUtf8(kHistoryOpenPhoto) + " ( " + QFileInfo(path).fileName() +
                                     " )");
    return true;
}

bool CTavrelDoc::LoadPhoto(const std::string& path) {
    std::unique_ptr<ZOvUrize> photo, work, spare;
    bool aborted = false;
    {
        BusyScope busy;
        if (!busy) return false;
        photo = std::make_unique<ZOvUrize>();
        if (photo->LoadFile(path) && photo->currentPixels) {
            try {
                work = CopyOfPhoto(*photo);
                work->CopyToOver();
                spare = CopyOfPhoto(*photo);
            } catch (const std::bad_alloc&) {
                work.reset();
                spare.reset();
            }
        }
        // The abort button clears the flag; LoadFile has then said so itself.
        aborted = Busy == 0;
    }
    if (!work || !spare) {
        if (!aborted) MessageBox(QString::fromUtf8(kMsgCannotOpenPhoto));
        return false;
    }

    delete PhotoImage;
    delete WorkImage;
    delete SpareImage;
    PhotoImage = photo.release();
    WorkImage = work.release();
    SpareImage = spare.release();

    HasResult = 0;
    RetouchState = 0;
    RemoveAllPoints();
    // The photo mosaic's before and after images and the editor's states belong to
    // the previous photo.
    if (TempFile0Saved) RemoveFile(MakeMosaicFileName(0));
    if (TempFile1Saved) RemoveFile(MakeMosaicFileName(1));
    TempFile0Saved = TempFile1Saved = 0;
    ClearStateHistory();

    RefitImagePanes();
    RefreshCommandStates();
    return true;
}

void CTavrelDoc::ClearStateHistory() {
    for (int n = 0; n <= LastState; ++n) RemoveFile(MakeTempFileName(n));
    if (TheMainFrame)
        for (int n = LastState; n >= 0; --n) TheMainFrame->DeleteStepItem(n);
    LastState = CurrentState = -1;
}

void CTavrelDoc::BackupPhoto() {
    if (PhotoImage && WorkImage && CopyInto(*WorkImage, &ZOvUrize::basePixels, *PhotoImage, PhotoImage->currentPixels))
        RefitImagePanes();
}

void CTavrelDoc::RestoreWorkImage() {
    if (PhotoImage && WorkImage &&
        CopyInto(*WorkImage, &ZOvUrize::currentPixels, *PhotoImage, PhotoImage->currentPixels))
        RefitImagePanes();
}

void CTavrelDoc::CommitWorkImage() {
    if (PhotoImage && WorkImage &&
        CopyInto(*PhotoImage, &ZOvUrize::currentPixels, *WorkImage, WorkImage->currentPixels))
        RefitImagePanes();
}

void CTavrelDoc::RevertCommit() {
    if (PhotoImage && WorkImage && CopyInto(*PhotoImage, &ZOvUrize::currentPixels, *WorkImage, WorkImage->basePixels))
        RefitImagePanes();
}

void CTavrelDoc::ResetSpareImage() {
    if (!PhotoImage || !PhotoImage->currentPixels) return;
    if (!SpareImage) SpareImage = new ZOvUrize();
    SpareImage->FreeBase();
    SpareImage->FreeOver();
    SpareImage->FreeMask();
    CopyInto(*SpareImage, &ZOvUrize::currentPixels, *PhotoImage, PhotoImage->currentPixels);
}
