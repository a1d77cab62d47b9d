// The one frame every editor command runs through: the image test, the dialog, the
// wait cursor and the disabled main window, the cut of the redo tail, the progress
// range, the layers around the effect, the state file and history row, and the
// repaint of the left pane, in every variant the table's forms name.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "commands/CommandTable.h"
#include "effects/DialogValueFields.h"
#include "platform/Commands.h"
#include "platform/Profile.h"

class CTavrelDoc;
class TemplateDialog;
class ZOvUrize;

// Runs one row on the document's photo.
void RunEditorCommand(CTavrelDoc& doc, const EditorCommand& command);

// Routes every row's id to the frame through `map` (the document's command map),
// with the effect commands' enabling rule (a photo, not compositing) where the form
// has one. Called by the application once the document exists.
void RegisterEditorCommands(CTavrelDoc& doc, CommandMap& map);

// The editor menu (206): one popup "dummy" holding the rows' menu items by their
// paths, in table order, with a separator before the rows that ask for one.
MenuData EditorMenu();

// The rows' string-table entries (status-bar prompt and tooltip) into `registry`.
void InstallEditorPrompts(CommandRegistry& registry);

// How a parameter dialog is run (IDOK or IDCANCEL); tests install one that answers
// without waiting for a user. An empty function restores DoModal.
using CommandDialogRunner = std::function<int(TemplateDialog&)>;
void setCommandDialogRunner(CommandDialogRunner runner);
// Runs a dialog of a command's own (not the factory's) the way the parameter dialogs
// run: through the runner in force, else DoModal. IDOK or IDCANCEL.
int RunCommandDialog(TemplateDialog& dialog);

// A new parameter dialog of the factory (effects/DialogFactory.h) on template
// `templateId`, in `mode` and preset as its row says, run as every command runs its
// dialog: its values after OK, nothing on Cancel; no values for a template the factory
// does not make. The photo tools' frame asks its dialogs here.
std::optional<DialogValues> AskCommandDialog(int templateId, int mode);

// The values a user who presses OK at once gets from the row's dialog on `picture`
// (nullptr: the document's photo): the factory's dialog made, its Mode set, preset,
// initialised without being shown and its values exchanged as OK exchanges them; the
// fill dialog's (132) colour as it opens; the reduced-image factor (199) of the
// profile; for the colour-keyed forms the profile colour of the row's key; and no
// values for a row without a dialog and for the direct and empty forms, which read
// none. effect_run --command starts from these.
DialogValues CommandStartValues(const EditorCommand& command, ZOvUrize* picture);
// The same for a factory template and mode; no values for a template the factory does
// not make.
DialogValues DialogStartValues(int templateId, int mode, ZOvUrize* picture);

// The values each choice field (a radio group's or a list's, ValueField::choice) can
// take in the factory's dialog `templateId` opened in `mode` on `picture`: the one it
// opens with, and the one each button or list item a user can reach (neither hidden
// nor disabled in that mode) gives, found by choosing each in turn as a user would
// and exchanging the values as OK does; with their captions. A choice field whose
// controls the mode hides takes its opening value only. None for a template the
// factory does not make.
std::vector<FieldChoices> DialogChoices(int templateId, int mode, ZOvUrize* picture);
// The refusal of a row's values whose choice field holds a value its dialog does not
// offer (ChoiceRefusal), as DialogChoices finds them for the row's dialog and mode;
// empty when there is none, and for rows without a factory dialog.
std::string CommandChoiceRefusal(const EditorCommand& command, ZOvUrize* picture, const DialogValues& values);
// The range each number field (IsNumberField) can take in the dialog `templateId`
// opened in `mode` on `picture` (the factory's, or the reduced-image factor's), found
// as a user finds it: each slider and spin box a user can reach moved to both its
// ends, in the order of the dialog's controls, and a point that a click on the picture
// places put on its first and last pixel; in the dialog as it opens and with each
// other choice a user can make (DialogChoices). A field that nothing a user can reach
// moves in that mode keeps its opening value only. A number typed into an edit has no
// range here: the dialog judges it on OK, and the row's refusal with it. None for a
// template neither makes.
std::vector<FieldRange> DialogRanges(int templateId, int mode, ZOvUrize* picture);
// The refusal of a row's values whose number field lies outside the range its dialog
// gives it (RangeRefusal), as DialogRanges finds them for the row's dialog and mode;
// empty when there is none, and for rows that read no parameter dialog.
std::string CommandRangeRefusal(const EditorCommand& command, ZOvUrize* picture, const DialogValues& values);
// The colour the colour dialog of a colour key opens at: the profile's "color"/key,
// white when it has none.
RgbBytes ProfileColour(const std::string& key);
