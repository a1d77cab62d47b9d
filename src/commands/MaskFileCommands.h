// The mask and over-layer commands that ask for files: open mask (32901) combined by
// the choice of CMaskOpenDlg, save mask (32781) as BMP, and the hidden loads of a mask
// (32780) and of an over layer (32782) from a BMP file. Their rows are in the editor's
// table (MaskCommands.cpp); these are their handlers.
#pragma once

class CTavrelDoc;
class CommandMap;

// Routes the four ids to their handlers through `map` (the document's command map).
// 32901 and 32781 keep the document's rule (enabled while compositing); the hidden
// two have none.
void RegisterMaskFileCommands(CTavrelDoc& doc, CommandMap& map);

void OnOpenMask(CTavrelDoc& doc);
void OnSaveMask(CTavrelDoc& doc);
void OnLoadMaskFile(CTavrelDoc& doc);
void OnLoadOverFile(CTavrelDoc& doc);
