// The one frame every photo tool command runs through (the rows are in
// PhotoToolTable.h): the busy refusal, the dialog or colour, the busy flag with the
// processing window and its "中止", the photo's backup into the work image, the
// outline's region, the profile writes, the member, and then either the history row,
// the edit state and the right pane's repaint, or after a stop the photo put back into
// the right pane and nothing else. Every run starts again from the photo as it is, so
// a second tool replaces the first one's result until the user confirms it.
#pragma once

#include "platform/Commands.h"

class CTavrelDoc;
struct PhotoToolCommand;

// Runs one row on the document's work image. Returns at once, changing nothing, while
// an abortable operation runs, and when the enabling rule would not let the command
// through (fewer than three outline points, no work image).
void RunPhotoTool(CTavrelDoc& doc, const PhotoToolCommand& command);

// The region tools' enabling rule: at least three outline points and a work image. It
// does not look at the busy flag: a click during a run reaches the command, which
// returns at once.
bool CanRunRegionTool(const CTavrelDoc& doc);

// Routes every row's id to the frame through `map` (the document's command map) with
// the enabling rule above. Called by the application once the document exists.
void RegisterPhotoToolCommands(CTavrelDoc& doc, CommandMap& map);
