// Compositing mode, the document's side: the layers of the photo on entering and on
// leaving. The chooser and the floating window that lead here are the window side's
// (views/CompositeMode.h).
#include "document/TavrelDoc.h"

#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "resources/Strings.h"

namespace {

void Message(const char* text) { MessageBox(QString::fromUtf8(text), MsgButtons::Ok); }

void ClearLayerFlags(ZOvUrize& im) { im.maskChanged = im.overChanged = im.baseChanged = 0; }

}  // namespace

bool CTavrelDoc::EnterComposite(int state) {
    if (!PhotoImage || CompositeMode) return false;
    if (state == CurrentState) {
        Message(kMsgCompositeSameImage);
        return false;
    }
    // The state is read into a picture of its own: reading it into the photo's base
    // would take the file's size and drop the photo's other buffers when it differs.
    ZOvUrize chosen;
    try {
        if (state < 0 || state > LastState) throw CFileException(std::string(), kMsgFileOpenFailed);
        chosen.LoadTempFileToBase(MakeTempFileName(state));
    } catch (const CFileException& e) {
        Message(e.what());
        return false;
    }
    ZOvUrize& photo = *PhotoImage;
    if (chosen.width != photo.width || chosen.height != photo.height || !photo.currentPixels) {
        Message(kMsgCompositeSizeDiffers);
        return false;
    }
    photo.FreeBase();
    photo.basePixels = chosen.basePixels;
    chosen.basePixels = nullptr;
    photo.SetMask(128);
    photo.CopyToOver();
    photo.Composite();
    // The blend is up to date: the first draw need not make it again.
    ClearLayerFlags(photo);
    CompositeMode = 1;
    Announce(DocChange::PhotoLayerShown, 4);
    Announce(DocChange::CommandStates);
    return true;
}

void CTavrelDoc::CancelComposite() {
    if (!CompositeMode) return;
    CompositeMode = 0;
    if (PhotoImage) {
        ZOvUrize& photo = *PhotoImage;
        photo.CopyOverToCurrent();
        photo.FreeBase();
        photo.FreeOver();
        photo.FreeMask();
        ClearLayerFlags(photo);
    }
    Announce(DocChange::PhotoLayerShown, 4);
    Announce(DocChange::CommandStates);
}
