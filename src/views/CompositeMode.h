// The window side of compositing mode: command 32886, which asks for an earlier state
// in the chooser and, once the document has entered the mode, opens the floating frame
// window whose cancel leaves it; and command 33078, the frame window alone with a
// capture of its rectangle. The document's enabling rule of 32886 stays; 33078 has none.
#pragma once

class CTavrelDoc;
class CommandMap;

// 32886: nothing without a photo or while compositing; the chooser; on OK the document
// enters with the chosen state (refusing the state shown), then the floating window
// opens. True when compositing was entered.
bool OnCompositeMode(CTavrelDoc& doc);
// 33078: the floating window (the one already open is kept, so the window of
// compositing mode never goes without leaving the mode), then the photo becomes a
// capture of the left pane's capture rectangle; a capture the platform does not give
// is reported and leaves the photo as it was.
void OnStartCaptureWindow(CTavrelDoc& doc);
// A new floating window in place of the document's last one, shown above the others.
void OpenCaptureFrame(CTavrelDoc& doc);

// Routes both ids to these handlers through `map` (the document's command map).
void RegisterCompositeCommands(CTavrelDoc& doc, CommandMap& map);
