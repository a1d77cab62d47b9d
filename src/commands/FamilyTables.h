// Each family's command table, one source file each.
#pragma once

#include <vector>

#include "commands/CommandTable.h"

// Colour correction and hue commands.
std::vector<EditorCommand> ColourCommands();
