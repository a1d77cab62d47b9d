// The timed capture's commands, run on the left pane's capture. They sit in the
// main frame's map: the frame routes them whichever pane is active.
#pragma once

class CommandMap;

void RegisterCaptureCommands(CommandMap& m);
