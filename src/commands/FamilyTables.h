// Each family's command table, one source file each.
#pragma once

#include <vector>

#include "commands/CommandTable.h"

// Colour correction and hue commands.
std::vector<EditorCommand> ColourCommands();
// Stripe, screen and print commands.
std::vector<EditorCommand> PrintCommands();
// Gradation and fade-out commands.
std::vector<EditorCommand> GradationCommands();
// Blur and sharpen commands.
std::vector<EditorCommand> FilterCommands();
