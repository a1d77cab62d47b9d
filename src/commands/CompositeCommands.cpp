// Compositing mode and the floating frame window.
#include "commands/FamilyTables.h"

std::vector<EditorCommand> CompositeCommands() { return {}; }
