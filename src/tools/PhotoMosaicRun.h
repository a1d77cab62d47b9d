// The photo mosaic's run as the program's command 33097 "フォトモザイク実行": the run of
// MosaicRun.h on the work image with the frame list's frames, inside the busy protocol
// (the processing window with "中止"), the work image before and after the run kept in
// the mosaic's two state files, the right pane filled cell by cell and the frame rows
// counting the cells each frame fills.
#pragma once

#include "tools/MosaicCommandTable.h"

class CTavrelDoc;
class CommandMap;

// Whether 33097 may run: the settings were confirmed, a work image, not busy, and no
// timed capture running or capture range panel shown.
bool CanRunPhotoMosaic(const CTavrelDoc& doc);

// The run. Refused (nothing changes, a message says why) without frames, enabled frames
// or a tile choice; a stop leaves the work image as it was and says "処理を中止しました。";
// a state file that cannot be written ends the run with the error shown and the work
// image as it was. Finished, the work image holds the mosaic, the frame data hold the
// run's flags, use counts, tile and cell means and the frame of each cell, and "完了"
// is shown. True when the mosaic was made.
bool OnRunPhotoMosaic(CTavrelDoc& doc);

// The command with its prompt and tooltip and its enabling rule.
void RegisterPhotoMosaicRunCommand(CTavrelDoc& doc, CommandMap& map);
