// Saving and loading the outline as a point-set file.
#include "document/TavrelDoc.h"
#include "hair/CommandSupport.h"
#include "hair/HairCommands.h"
#include "hair/PointSet.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "resources/Strings.h"
#include "views/CommonDialogs.h"

// Does nothing while busy or without points, and an empty path means the dialog was cancelled. A
// failed save shows kMsgCannotSave, then the exception's text on a line of its own, and leaves the
// document unchanged.
void OnSavePoints(CTavrelDoc& doc) {
    if (doc.Busy || doc.Points.empty()) return;
    const QString path = AskSavePath(kPointSetFileFilter, ".pts", OverwriteQuestion::FileExists);
    if (path.isEmpty()) return;
    try {
        SavePointSetFile(LocalPath(path), doc.Points, doc.PointR, doc.PointG, doc.PointB);
    } catch (const CFileException& e) {
        MessageBox(QString::fromUtf8(kMsgCannotSave) + "\n" + QString::fromUtf8(e.what()));
    }
}

void OnLoadPoints(CTavrelDoc& doc) {
    if (doc.Busy || !doc.PhotoImage) return;
    const QString path = ChooseOpenFile(QString::fromUtf8(kPointSetFileFilter));
    if (path.isEmpty()) return;
    // Loaded into a local set first, so a failed load leaves the document's points and colours
    // untouched.
    PointSet set;
    try {
        LoadPointSetFile(LocalPath(path), set);
    } catch (const CFileException& e) {
        MessageBox(QString::fromUtf8(e.what()));
        return;
    }
    // Only the outline and the selection change: the result stays as it is.
    doc.Points = std::move(set.points);
    doc.PointR = std::move(set.red);
    doc.PointG = std::move(set.green);
    doc.PointB = std::move(set.blue);
    // The old index may not name a point of the loaded outline.
    doc.SelectedPoint = -1;
    doc.Announce(DocChange::WholeImage);
    // Needed because whether saving points is enabled depends on the points being non-empty.
    doc.Announce(DocChange::CommandStates);
}
