/*
 * Carries out the photo mosaic's frame-list and navigation commands on a CTavrelDoc: importing a
 * frame folder through the left pane, clearing the frame lists, swapping the work image with state
 * file 0 or 1, and saving one cell's frame as JPEG. Back and forward share ShowMosaicState and the
 * MosaicBackShown flag, which their Can rules read, so the two alternate. The cell save goes
 * through MosaicCellAt, which turns the right pane's tracked column and row into a cell and its
 * frame only while the grid, the cell lists, the work image's size and the frame list still agree.
 */
#include "tools/PhotoMosaicFrames.h"

#include <QString>
#include <memory>
#include <string>

#include "app/MainFrame.h"
#include "document/TavrelDoc.h"
#include "hair/CommandSupport.h"
#include "image/ZOvUrize.h"
#include "platform/Commands.h"
#include "platform/FileError.h"
#include "platform/FileProblem.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "tools/MosaicCommandTable.h"
#include "tools/MosaicRun.h"
#include "views/QRNView.h"
#include "views/TavrelView.h"

namespace {

constexpr const char* kFrameNotLoaded = "フレームを読み込めません: ";

// A missing left pane never counts as in the way; otherwise a running timed capture or a shown
// range panel blocks the cell save.
bool CaptureInTheWay() {
    return TheLeftView && (TheLeftView->Capture.CaptureActive != 0 || TheLeftView->RangePanelShown != 0);
}

// State file n (0 before the last run, 1 its mosaic) into a picture of its own, which
// then replaces the work image; a file that cannot be read leaves everything as it was.
bool ShowMosaicState(CTavrelDoc& doc, int n) {
    const std::string path = doc.MakeMosaicFileName(n);
    // The file is loaded into a picture of its own first, so a throwing load leaves doc.WorkImage
    // untouched and the unique_ptr frees the partial picture.
    auto picture = std::make_unique<ZOvUrize>();
    try {
        picture->LoadTempFile(path);
    } catch (const CFileException& e) {
        Say(std::string(e.what()) + "\n" + path);
        return false;
    }
    // Only after a good load is the old work image freed and the new one handed over;
    // MosaicBackShown becomes 1 for file 0 and 0 for file 1, which flips which of back and forward
    // is enabled.
    delete doc.WorkImage;
    doc.WorkImage = picture.release();
    doc.MosaicBackShown = n == 0 ? 1 : 0;
    // The work image sets the scale of the centre pane as well as the right one's.
    doc.Announce(DocChange::Refit);
    doc.Announce(DocChange::CommandStates);
    return true;
}

}  // namespace

void OnAddFrameFolder(CTavrelDoc& doc) {
    if (!doc.CanOpenFiles() || !TheLeftView) return;
    TheLeftView->AddFrameFolder();
    // The newest frame is the last list entry; the check keeps the index from going to -1 when the
    // list is still empty after the import.
    if (!doc.FramePaths.empty()) doc.Announce(DocChange::FrameRowSelected, int(doc.FramePaths.size()) - 1);
}

void OnClearFrames(CTavrelDoc& doc) {
    if (!doc.CanOpenFiles()) return;
    doc.ResetMosaicLists();
    // Frames added later take the indices these cells name.
    doc.CellTiles.clear();
    if (TheMainFrame) TheMainFrame->ClearHistoryList();
    doc.Announce(DocChange::CommandStates);
}

bool CanMosaicBack(const CTavrelDoc& doc) { return !doc.Busy && doc.MosaicBackShown == 0 && doc.TempFile0Saved; }

bool CanMosaicForward(const CTavrelDoc& doc) { return !doc.Busy && doc.MosaicBackShown != 0 && doc.TempFile1Saved; }

bool OnMosaicBack(CTavrelDoc& doc) { return CanMosaicBack(doc) && ShowMosaicState(doc, 0); }

bool OnMosaicForward(CTavrelDoc& doc) { return CanMosaicForward(doc) && ShowMosaicState(doc, 1); }

std::optional<MosaicCellFrame> MosaicCellAt(const CTavrelDoc& doc, int column, int row) {
    const int64_t cols = doc.MosaicCols, rows = doc.MosaicRows;
    // Widened to 64 bits so cols * rows cannot overflow; a grid side below 1 or a position outside
    // the grid gives nothing.
    if (cols < 1 || rows < 1 || column < 0 || row < 0 || column >= cols || row >= rows) return std::nullopt;
    const size_t cells = size_t(cols * rows);
    if (doc.CellTiles.size() != cells || doc.CellMeanR.size() != cells || doc.CellMeanG.size() != cells ||
        doc.CellMeanB.size() != cells)
        return std::nullopt;
    // The work image is the mosaic of that grid (the settings may have changed the cell
    // size since, or a photo tool the picture).
    const ZOvUrize* work = doc.WorkImage;
    if (!work || work->width != cols * doc.CellWidth || work->height != rows * doc.CellHeight) return std::nullopt;
    // CellTiles is indexed with rows from the top and the means with bands from the bottom: with 4
    // columns and 3 rows, column 1 row 0 reads CellTiles[1] and gives band 2, cell 9.
    const int32_t frame = doc.CellTiles[size_t(row * cols + column)];
    // A negative entry, or one past the frame list as after the frames were cleared, gives
    // nothing.
    if (frame < 0 || size_t(frame) >= doc.FramePaths.size()) return std::nullopt;
    const int band = int(rows - 1 - row);
    return MosaicCellFrame{column, band, size_t(band * cols + column), size_t(frame)};
}

std::optional<MosaicCellFrame> HoveredMosaicCell(const CTavrelDoc& doc) {
    if (!TheRightView) return std::nullopt;
    return MosaicCellAt(doc, TheRightView->HoverTileCol, TheRightView->HoverTileRow);
}

bool CanSaveMosaicCell(const CTavrelDoc& doc) {
    return !doc.Busy && !CaptureInTheWay() && doc.MosaicBackShown == 0 && HoveredMosaicCell(doc).has_value();
}

bool OnSaveMosaicCell(CTavrelDoc& doc) {
    if (!CanSaveMosaicCell(doc)) return false;
    const MosaicCellFrame cell = *HoveredMosaicCell(doc);
    // Taken before the dialog, which lets events through.
    const std::string framePath = doc.FramePaths[cell.frame];
    const bool correct = doc.CorrectTiles != 0;
    const int strength = doc.TileCorrectStrength;
    const size_t k = cell.cell;
    // The tint is the cell's mean colour; it is applied below only when tile correction is on, at
    // the stored strength.
    const uint32_t tint = tools::PackColour(doc.CellMeanR[k], doc.CellMeanG[k], doc.CellMeanB[k]);

    const QString name = QStringLiteral("x=%1 , y=%2").arg(cell.column).arg(cell.band);
    const QString path = AskSavePath(kJpegFileFilter, ".jpg", OverwriteQuestion::Replace, name);
    if (path.isEmpty()) return false;
    std::string failure;
    {
        const UninterruptibleScope scope(doc);
        ZOvUrize picture;
        std::string refusal;
        if (!picture.LoadFile(framePath, &refusal)) {
            // A load refusal without text of its own gets the fixed prefix before the path; one
            // with text gets the path on a line of its own.
            failure = refusal.empty() ? kFrameNotLoaded + framePath : refusal + "\n" + framePath;
        } else {
            if (correct) picture.ShiftTowardColor(tint, strength);
            FileProblem problem;
            if (!picture.SaveJpeg(LocalPath(path), &problem)) failure = CannotSaveMessage(path, problem);
        }
    }
    // The failure is shown only once the scope has ended, and the result is true just when nothing
    // failed.
    if (!failure.empty()) Say(failure);
    return failure.empty();
}

void RegisterPhotoMosaicFrameCommands(CTavrelDoc& doc, CommandMap& map) {
    CommandRegistry& registry = CommandRegistry::Instance();
    for (const MosaicCommand& c : PhotoMosaicCommands())
        if (!c.prompt.empty()) registry.SetPrompt(c.id, QString::fromStdString(c.prompt));
    // The handlers keep the document's address, so the document has to outlive the map's handlers.
    CTavrelDoc* d = &doc;
    // The document's enabling rule stays with the first two.
    map.On(ID_ADD_FRAME_FOLDER, [d] { OnAddFrameFolder(*d); });
    map.On(ID_CLEAR_FRAMES, [d] { OnClearFrames(*d); });
    // Back, forward and the cell save carry their own enabling rules, each the matching Can
    // function.
    map.On(ID_MOSAIC_BACK, [d] { OnMosaicBack(*d); }, [d](CommandUi& ui) { ui.enabled = CanMosaicBack(*d); });
    map.On(ID_MOSAIC_FORWARD, [d] { OnMosaicForward(*d); }, [d](CommandUi& ui) { ui.enabled = CanMosaicForward(*d); });
    map.On(ID_SAVE_MOSAIC_CELL, [d] { OnSaveMosaicCell(*d); },
           [d](CommandUi& ui) { ui.enabled = CanSaveMosaicCell(*d); });
}
