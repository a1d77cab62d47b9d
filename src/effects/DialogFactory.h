// The parameter dialogs by template id, for the effect commands that open them and
// for the tests that walk every dialog and mode. An opener creates the dialog here,
// sets its Mode and presets, runs it and reads the values through the concrete class
// its row names (CColorAdjustDlg for 136, CBlurDlg for 137, ...).
#pragma once

#include <memory>
#include <span>

#include "effects/ParameterDialog.h"

struct ParameterDialogEntry {
    int templateId;
    const char* className;
    const DialogTemplate& (*dialogTemplate)();
    const DialogTable& (*table)();
    std::unique_ptr<ParameterDialog> (*create)(ZOvUrize* image);
};

// Every registered dialog, in template id order.
std::span<const ParameterDialogEntry> ParameterDialogs();

// The entry of a template id; nullptr when none is registered.
const ParameterDialogEntry* FindParameterDialog(int templateId);

// A new dialog on template `templateId` previewing `image` (nullptr: the document's
// photo), not yet shown; nullptr for an unknown id.
std::unique_ptr<ParameterDialog> CreateParameterDialog(int templateId, ZOvUrize* image = nullptr);
