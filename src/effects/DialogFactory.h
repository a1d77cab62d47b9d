// The parameter dialogs by template id, for the effect commands that open them and
// for the tests that walk every dialog and mode. A dialog joins by one row, which also
// says how its values are read and what a command presets before showing it: an
// opener creates the dialog here, sets its Mode, presets it, runs it and reads its
// values, with no knowledge of the concrete class (CColorAdjustDlg for 136, CBlurDlg
// for 137, ...).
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
    // The values after OK: the struct of the dialog's class (CBlurDlg gives BlurValues).
    DialogValues (*read)(const ParameterDialog& dialog);
    // Members a command sets before the dialog shows, from the picture it previews;
    // nullptr for none.
    void (*preset)(ParameterDialog& dialog) = nullptr;
};

// Every registered dialog, in template id order.
std::span<const ParameterDialogEntry> ParameterDialogs();

// The entry of a template id; nullptr when none is registered.
const ParameterDialogEntry* FindParameterDialog(int templateId);

// A new dialog on template `templateId` previewing `image` (nullptr: the document's
// photo), not yet shown; nullptr for an unknown id.
std::unique_ptr<ParameterDialog> CreateParameterDialog(int templateId, ZOvUrize* image = nullptr);
