// The editor's image files and the new solid image.
#include "commands/FamilyTables.h"

std::vector<EditorCommand> EditorFileCommands() { return {}; }
