#include "tools/MosaicCommandTable.h"

#include "resources/CommandIds.h"

const std::vector<MosaicCommand>& PhotoMosaicCommands() {
    static const std::vector<MosaicCommand> rows = {
        {ID_PHOTO_MOSAIC_SETTINGS, "フォトモザイク設定"},
        {ID_RUN_PHOTO_MOSAIC,
         "フォトモザイク実行",
         {"ResizeAreaAverage", "ResizeBilinearTile", "ComputeAverageColor", "MapChannelLevels", "ShiftTowardColor"}},
        {ID_ADD_FRAME_FOLDER, "コマ画像フォルダを追加"},
        {ID_CLEAR_FRAMES, ""},
        {ID_MOSAIC_BACK, "戻る"},
        {ID_MOSAIC_FORWARD, "進む"},
        // The cell's frame is tinted as it was placed when tile correction is on.
        {ID_SAVE_MOSAIC_CELL, "", {"ShiftTowardColor"}},
    };
    return rows;
}
