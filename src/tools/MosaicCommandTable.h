// The photo mosaic's commands as one table: the settings (33094), the run (33097) and
// the frame list's commands around them: add a folder of frames, clear the frames,
// back to the picture before the last run, forward to its mosaic, and the save of one
// cell's frame. Plain data on the core library, so effect_run lists the rows and the
// program takes their prompts from here.
#pragma once

#include <string>
#include <vector>

inline constexpr int ID_PHOTO_MOSAIC_SETTINGS = 33094;
inline constexpr int ID_RUN_PHOTO_MOSAIC = 33097;
inline constexpr int ID_MOSAIC_BACK = 33101;
inline constexpr int ID_MOSAIC_FORWARD = 33102;
inline constexpr int ID_SAVE_MOSAIC_CELL = 33112;

struct MosaicCommand {
    int id = 0;
    // The status-bar prompt and tooltip; empty for a command that has none.
    std::string prompt{};
    // The image members the command may call, by their catalogue names.
    std::vector<std::string> members{};
};

// In id order.
const std::vector<MosaicCommand>& PhotoMosaicCommands();
