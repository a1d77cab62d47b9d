// The mask and over-layer commands.
#include "commands/FamilyTables.h"

std::vector<EditorCommand> MaskCommands() { return {}; }
