// The one frame every photo tool command runs through (the rows are in
// PhotoToolTable.h): the busy refusal, the dialog or colour, the busy flag with the
// processing window and its "中止", the photo's backup into the work image, the
// outline's region (region tools only), the profile writes, the member, and then
// either the history row, the edit state and the right pane's repaint, or after a stop
// the photo put back into the right pane and nothing else. Every run starts again
// from the photo as it is, so a second tool replaces the first one's result until the
// user confirms it.
//
// Beside it, the commands of the left/right compare (CompareCommands.cpp): confirm
// makes the right pane's picture the photo, undo confirm puts back the photo from
// before, and the two saves write the left or the right picture as JPEG.
#pragma once

#include "effects/DialogValues.h"
#include "platform/Commands.h"

class CTavrelDoc;
class ZOvUrize;
struct PhotoToolCommand;

// Runs one row on the document's work image. Returns at once, changing nothing, while
// an abortable operation runs, and when the row's enabling rule would not let the
// command through.
void RunPhotoTool(CTavrelDoc& doc, const PhotoToolCommand& command);

// The values a user who answers the row's dialog or colour dialog at once with OK
// gets, the dialog previewing `picture` (nullptr: the document's photo); none for a row
// that asks nothing (commands/CommandFrame.h, CommandStartValues).
DialogValues PhotoToolStartValues(const PhotoToolCommand& command, ZOvUrize* picture);

// The region tools' enabling rule: at least three outline points and a work image. It
// does not look at the busy flag: a click during a run reaches the command, which
// returns at once.
bool CanRunRegionTool(const CTavrelDoc& doc);
// The retouch tools': not busy, and a work image.
bool CanRunRetouchTool(const CTavrelDoc& doc);
// The rule of the row's family.
bool CanRunPhotoTool(const CTavrelDoc& doc, const PhotoToolCommand& command);

// The compare commands and their enabling rules, which all want the busy flag clear:
// confirm (33120) a work image and an unconfirmed edit (RetouchState > 0); undo
// confirm (33121) a work image and a confirmed one (RetouchState < 0); the left save
// (33122) the photo and the right save (33103) the work image, each with an edit
// confirmed or not (RetouchState != 0). A call the rule would refuse does nothing.
bool CanConfirmEdit(const CTavrelDoc& doc);
bool CanUndoConfirm(const CTavrelDoc& doc);
bool CanSaveLeftImage(const CTavrelDoc& doc);
bool CanSaveRightImage(const CTavrelDoc& doc);
void OnConfirmEdit(CTavrelDoc& doc);
void OnUndoConfirm(CTavrelDoc& doc);
void OnSaveLeftImage(CTavrelDoc& doc);
void OnSaveRightImage(CTavrelDoc& doc);

// Routes every row's id to the frame, and the compare commands to their handlers,
// through `map` (the document's command map) with their enabling rules. Called by the
// application once the document exists.
void RegisterPhotoToolCommands(CTavrelDoc& doc, CommandMap& map);
