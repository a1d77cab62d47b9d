// The photo mosaic's frame list and navigation, as the program's commands: add a
// folder of frames (33099 "コマ画像フォルダを追加"), clear the frames (33100), back to the
// work image as it was before the last run (33101 "戻る") and forward to that run's
// mosaic (33102 "進む"), and save the frame of one cell (33112).
//
// Back and forward swap the work image with the mosaic's two state files, which the
// run writes; the two alternate, since each is enabled only while the other picture
// is shown. A state file that is missing or does not hold the picture its header
// promises is reported, and the work image stays as it was.
//
// The cell saved is the one the right pane's tile tracking recorded (a press or a
// drag on the mosaic). What is saved is that cell's own frame, decoded from its file
// at its full size, tinted toward the cell's mean colour as its tile was when tile
// correction is on; the photo is never touched.
#pragma once

#include <cstddef>
#include <optional>

class CTavrelDoc;
class CommandMap;

// 33099: the left pane's folder import, then the newest frame's row (the top one)
// selected when the list holds a frame. Nothing while busy or capturing.
void OnAddFrameFolder(CTavrelDoc& doc);

// 33100: the five frame lists and every row of the list box emptied. The last run's
// cell-to-frame list goes too, since the frames it named are gone; the means, the
// settings and their confirmation stay, and so does the photo. Nothing while busy or
// capturing.
void OnClearFrames(CTavrelDoc& doc);

// Not busy, and the picture the command would show is kept and not shown.
bool CanMosaicBack(const CTavrelDoc& doc);
bool CanMosaicForward(const CTavrelDoc& doc);
// The work image := the picture of state file 0 (back) or 1 (forward) at the file's
// size, with its current buffer alone; the panes refit and MosaicBackShown follows.
// A file that cannot be read is reported and changes nothing. True when shown.
bool OnMosaicBack(CTavrelDoc& doc);
bool OnMosaicForward(CTavrelDoc& doc);

// One cell of the last run's mosaic and the frame that filled it.
struct MosaicCellFrame {
    int column = 0;
    // The cell's row counted from the bottom of the picture.
    int band = 0;
    // Index of its mean colour: band x columns + column.
    size_t cell = 0;
    // Index of its frame in the frame list.
    size_t frame = 0;
};

// The cell at `column` and screen `row` (from the top) when the mosaic shown is the
// last run's: the grid, the cell lists and the work image's size agree, and the
// cell's frame is still in the list. Nothing otherwise (a cell outside the grid, the
// grid changed by the settings since, the frames cleared).
std::optional<MosaicCellFrame> MosaicCellAt(const CTavrelDoc& doc, int column, int row);
// The cell the right pane last tracked, as MosaicCellAt finds it; nothing before any.
std::optional<MosaicCellFrame> HoveredMosaicCell(const CTavrelDoc& doc);

// Not busy, no timed capture running and no capture range panel shown, the mosaic
// shown, and a tracked cell of it.
bool CanSaveMosaicCell(const CTavrelDoc& doc);
// 33112: the save dialog proposing "x=<column> , y=<band>" (".jpg", overwrite asked),
// then the cell's frame, tinted when tile correction is on, as JPEG at quality 100; the
// file is replaced only once written whole. A frame that no longer loads, or a save
// that fails, is reported. True when saved.
bool OnSaveMosaicCell(CTavrelDoc& doc);

// The five commands with their prompts and enabling rules (33099 and 33100 keep the
// document's: not busy and no timed capture).
void RegisterPhotoMosaicFrameCommands(CTavrelDoc& doc, CommandMap& map);
