#include "tools/PhotoMosaicRun.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "document/Busy.h"
#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"
#include "platform/Commands.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/Progress.h"
#include "tools/MosaicRun.h"
#include "tools/PhotoMosaicSettingDlg.h"
#include "views/QRNView.h"
#include "views/TavrelView.h"

namespace {

constexpr const char* kDone = "完了";

// Writes the work image to the mosaic's state file n (0 before, 1 after), replacing the
// one an earlier run left. The error's text when it cannot be written, else empty.
std::string SaveMosaicState(CTavrelDoc& doc, int n) {
    const std::string path = doc.MakeMosaicFileName(n);
    int32_t& saved = n == 0 ? doc.TempFile0Saved : doc.TempFile1Saved;
    try {
        if (saved) ZOvUrize::DeleteTempFile(path);
        saved = 0;
        doc.WorkImage->SaveTempFile(path);
    } catch (const CFileException& e) {
        return std::string(e.what()) + "\n" + path;
    }
    saved = 1;
    return {};
}

// The lines the run noted (frames that did not load, tiles that no longer read) after
// `head`.
std::string WithNotes(std::string head, const std::vector<std::string>& notes) {
    for (const std::string& note : notes) head += (head.empty() ? "" : "\n") + note;
    return head;
}

void TakeResults(CTavrelDoc& doc, const tools::MosaicRunResult& r) {
    doc.FrameEnabled = r.enabled;
    doc.EnabledFrameCount = r.enabledAtStart;
    doc.FrameUseCount = r.useCounts;
    doc.TileMeanR = r.tileMeans.red;
    doc.TileMeanG = r.tileMeans.green;
    doc.TileMeanB = r.tileMeans.blue;
    doc.CellMeanR = r.cellMeans.red;
    doc.CellMeanG = r.cellMeans.green;
    doc.CellMeanB = r.cellMeans.blue;
    doc.CellTiles.assign(r.cellTiles.begin(), r.cellTiles.end());
    doc.TileCandidates.clear();
    doc.TileCosts.clear();
}

}  // namespace

bool CanRunPhotoMosaic(const CTavrelDoc& doc) {
    const bool capturing =
        TheLeftView && (TheLeftView->Capture.CaptureActive != 0 || TheLeftView->RangePanelShown != 0);
    return doc.MosaicSettingsDone != 0 && doc.WorkImage && doc.Busy == 0 && !capturing;
}

bool OnRunPhotoMosaic(CTavrelDoc& doc) {
    if (doc.Busy || !CanRunPhotoMosaic(doc)) return false;
    std::optional<BusyScope> busy(std::in_place);
    if (!*busy) return false;

    const tools::MosaicRunSettings settings = tools::RunSettingsOf(MosaicSettingsOf(doc));
    const std::vector<int32_t> useCountsBefore = doc.FrameUseCount;
    const int32_t widthBefore = doc.WorkImage->width, heightBefore = doc.WorkImage->height;
    // The frame list's flags, one per frame whatever the other lists hold.
    std::vector<int32_t> enabled = doc.FrameEnabled;
    enabled.resize(doc.FramePaths.size(), 0);

    std::string failure;
    bool beforeSaved = false;
    tools::MosaicRunHooks hooks;
    hooks.stopRequested = [&] { return !failure.empty() || !PollCancel(); };
    hooks.frameStarted = [&](size_t i) { doc.Announce(DocChange::FrameRowChanged, int(i)); };
    hooks.placementStarted = [&](ZOvUrize& mosaic) {
        // Every refusal is behind: the work image as it is becomes the picture "back"
        // returns to, and the right pane shows the cells as they go in.
        failure = SaveMosaicState(doc, 0);
        if (!failure.empty()) return;
        beforeSaved = true;
        doc.MosaicCols = settings.mosaicWidth / settings.cellWidth;
        doc.MosaicRows = settings.mosaicHeight / settings.cellHeight;
        std::fill(doc.FrameUseCount.begin(), doc.FrameUseCount.end(), 0);
        doc.Announce(DocChange::FrameRowsChanged);
        doc.MosaicInProgress = &mosaic;
        doc.Announce(DocChange::WorkFitted);
    };
    hooks.cellPlaced = [&](int row, int column, int frame) {
        if (size_t(frame) < doc.FrameUseCount.size()) ++doc.FrameUseCount[size_t(frame)];
        doc.Announce(DocChange::MosaicCellPlaced, row * doc.MosaicCols + column);
        doc.Announce(DocChange::FrameRowChanged, frame);
    };
    bool shownInProgress = false;
    tools::MosaicRunResult result;
    {
        // However the run ends, its picture is gone with it, and the main window the
        // image steps' progress disabled is enabled again.
        struct Unshow {
            CTavrelDoc& doc;
            bool& shown;
            ~Unshow() {
                shown = doc.MosaicInProgress != nullptr;
                doc.MosaicInProgress = nullptr;
                if (TheMainFrame) TheMainFrame->setEnabled(true);
            }
        } unshow{doc, shownInProgress};
        result = tools::RunPhotoMosaic(*doc.WorkImage, enabled, tools::LoadFramesFrom(doc.FramePaths), settings,
                                       hooks, tools::MosaicTileStorage{doc.TempFolder, 0});
    }

    if (result.outcome == tools::MosaicRunOutcome::Done) {
        failure = SaveMosaicState(doc, 1);
        if (failure.empty()) {
            TakeResults(doc, result);
            doc.SavedWorkWidth = widthBefore;
            doc.SavedWorkHeight = heightBefore;
            doc.MosaicBackShown = 0;
            busy.reset();  // hides the processing window
            doc.Announce(DocChange::WorkFitted);
            doc.Announce(DocChange::FrameRowsChanged);
            doc.Announce(DocChange::CommandStates);
            if (!result.notes.empty()) Say(WithNotes({}, result.notes));
            Say(kDone);
            if (TheRightView) TheRightView->UpdateMosaicTileTracking(0, 0);
            if (!doc.CellTiles.empty()) doc.Announce(DocChange::FrameRowSelected, doc.CellTiles.front());
            return true;
        }
        // The mosaic is not kept where "forward" finds it: the work image goes back to
        // the picture it was.
        try {
            doc.WorkImage->LoadTempFile(doc.MakeMosaicFileName(0));
        } catch (const CFileException& e) {
            failure += std::string("\n") + e.what();
        }
    }

    doc.FrameUseCount = useCountsBefore;
    // What "back" would show is what the work image holds again.
    if (beforeSaved) doc.MosaicBackShown = 1;
    busy.reset();
    if (shownInProgress || result.outcome == tools::MosaicRunOutcome::Done) doc.Announce(DocChange::WorkFitted);
    doc.Announce(DocChange::FrameRowsChanged);
    doc.Announce(DocChange::CommandStates);
    if (!failure.empty())
        Say(failure);
    else if (result.outcome != tools::MosaicRunOutcome::Stopped)  // a stop has said so already
        Say(WithNotes(result.message, result.notes));
    return false;
}

void RegisterPhotoMosaicRunCommand(CTavrelDoc& doc, CommandMap& map) {
    CTavrelDoc* d = &doc;
    CommandRegistry::Instance().SetPrompt(ID_RUN_PHOTO_MOSAIC, QString::fromUtf8("フォトモザイク実行"));
    map.On(ID_RUN_PHOTO_MOSAIC, [d] { OnRunPhotoMosaic(*d); },
           [d](CommandUi& ui) { ui.enabled = CanRunPhotoMosaic(*d); });
}
