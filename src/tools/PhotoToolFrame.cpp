#include "tools/PhotoToolFrame.h"

#include <optional>

#include "app/MainFrame.h"
#include "commands/CommandFrame.h"
#include "document/Busy.h"
#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "tools/PhotoToolTable.h"
#include "views/CommonDialogs.h"

namespace {

// The row's values: its parameter dialog's, the colour it asks (stored at once), or
// none; nothing on Cancel.
std::optional<DialogValues> AskValues(const PhotoToolCommand& c) {
    if (!c.colourKey.empty()) {
        const std::optional<RgbBytes> chosen = ChooseColor(ProfileColour(c.colourKey));
        if (!chosen) {
            // The main window is given back whatever left it disabled.
            if (TheMainFrame) TheMainFrame->setEnabled(true);
            return std::nullopt;
        }
        WriteProfileColor("color", QString::fromStdString(c.colourKey), *chosen);
        return ColourValues{MakeColorRef(*chosen)};
    }
    if (c.dialog) return AskCommandDialog(c.dialog, c.mode);
    return DialogValues{};
}

}  // namespace

DialogValues PhotoToolStartValues(const PhotoToolCommand& c, ZOvUrize* picture) {
    if (!c.colourKey.empty()) return ColourValues{MakeColorRef(ProfileColour(c.colourKey))};
    return DialogStartValues(c.dialog, c.mode, picture);
}

bool CanRunRegionTool(const CTavrelDoc& doc) { return doc.Points.size() >= 3 && doc.WorkImage; }

bool CanRunRetouchTool(const CTavrelDoc& doc) { return !doc.Busy && doc.WorkImage; }

bool CanRunPhotoTool(const CTavrelDoc& doc, const PhotoToolCommand& c) {
    return c.inOutline ? CanRunRegionTool(doc) : CanRunRetouchTool(doc);
}

void RunPhotoTool(CTavrelDoc& doc, const PhotoToolCommand& c) {
    if (doc.Busy || !CanRunPhotoTool(doc, c)) return;
    const std::optional<DialogValues> values = AskValues(c);
    if (!values) return;

    std::optional<BusyScope> busy(std::in_place);
    if (!*busy) return;
    // Refused, with a message, when the photo and the work image differ in size.
    if (!doc.BackupPhoto()) return;
    for (const ProfileSetting& s : c.profile(*values))
        WriteProfileInt(QString::fromStdString(s.section), QString::fromStdString(s.key), s.value);

    if (RunPhotoToolSteps(*doc.WorkImage, c, *values, doc.Points)) {
        doc.MosaicBackShown = 0;
        busy.reset();  // hides the processing window
        doc.Announce(DocChange::WorkPixels);
        if (c.addsHistory) doc.Announce(DocEvent{DocChange::HistoryText, -1, false, c.caption + c.historyDetail(*values)});
        doc.RetouchState = 1;
        doc.Announce(DocChange::CommandStates);
    } else {
        // Stopped: "中止" has cleared the flag and hidden the window; the right pane
        // shows the photo again, and the edit state and the history stay as they were.
        doc.RestoreWorkImage();
        doc.Announce(DocChange::WorkPixels);
    }
}

void RegisterPhotoToolCommands(CTavrelDoc& doc, CommandMap& map) {
    CTavrelDoc* d = &doc;
    for (const PhotoToolCommand& c : PhotoToolCommands()) {
        const PhotoToolCommand* row = &c;
        map.On(c.id, [d, row] { RunPhotoTool(*d, *row); },
               [d, row](CommandUi& ui) { ui.enabled = CanRunPhotoTool(*d, *row); });
    }
    struct Compare {
        int id;
        void (*run)(CTavrelDoc&);
        bool (*enabled)(const CTavrelDoc&);
    };
    for (const Compare& c : {Compare{ID_CONFIRM_EDIT, OnConfirmEdit, CanConfirmEdit},
                             Compare{ID_UNDO_CONFIRM, OnUndoConfirm, CanUndoConfirm},
                             Compare{ID_SAVE_LEFT_IMAGE, OnSaveLeftImage, CanSaveLeftImage},
                             Compare{ID_SAVE_RIGHT_IMAGE, OnSaveRightImage, CanSaveRightImage}})
        map.On(c.id, [d, run = c.run] { run(*d); }, [d, enabled = c.enabled](CommandUi& ui) { ui.enabled = enabled(*d); });
}
