// The pixel steps of the command frame (CommandFrame.h) as one function of the photo,
// the row and its dialog's values: the frame runs them between its dialog and its
// state file, and effect_run --command runs the same on a picture from a file, so
// the two give the same bytes. The status texts and the progress range go to the
// progress host in force (platform/Progress.h) at the points the frame sets them.
#pragma once

#include <string>

#include "commands/CommandTable.h"

class ZOvUrize;

// What the scratch form's status bar shows around its steps: the caption, then one of
// these.
inline constexpr const char* kScratchPreparing = "　：　編集の準備をしています。";
inline constexpr const char* kScratchMaskStarting = "　：　マスクを初期化しています。";
inline constexpr const char* kScratchRepainting = "　：　表示を更新しています。";

bool IsScratchForm(CommandForm form);
// Whether a run leaves a history row (its caption): the forms with a status text.
bool AddsHistoryRow(const EditorCommand& c);
// Whether the steps set a progress range: the forms with a history row.
bool HasProgressRange(const EditorCommand& c);
// The range's upper end for the photo as the command starts: the row's own total, or
// its rows x height (an unset row count: 2, in the scratch form 10), held to
// 0..INT32_MAX.
int ProgressTotalOf(const EditorCommand& c, const ZOvUrize& photo, const DialogValues& values);
// The status text the frame sets once the state is written ("表示を更新しています" in
// the scratch form), empty for none.
std::string StatusAfterSteps(const EditorCommand& c);

// Whether a direct row acts on the photo: it has the layers the row reads.
bool DirectRowApplies(const EditorCommand& c, const ZOvUrize& photo);

// The row's steps on the photo:
// - the guarded, open, actual-size and colour-keyed forms: the range, base := current
//   (Pipeline::Base), the caption as status, the call, the base released;
// - the scratch forms: the range and texts (not in the reduced form), the base rows the
//   photo holds kept in `scratchFile` (nothing is written without a base), base :=
//   current, mask 255, the call, the kept rows loaded back, the base released;
// - the direct form: the call, with no values (its dialog's answer is never used),
//   when the photo has the layers the row reads;
// - the empty form: nothing.
// Throws CFileException when the scratch file cannot be written or read back.
void RunCommandSteps(ZOvUrize& photo, const EditorCommand& c, const DialogValues& values,
                     const std::string& scratchFile);

// A layer row (a direct row with a display mode) on a picture of its own, as
// effect_run runs it: first the layers compositing mode holds on entering with the
// picture as both states (base and over layer copies of it, mask 128), and after the
// row the layer the photo pane would show copied into the current buffer (1 base,
// 2 over layer, 3 mask; 4 the current buffer, recomposited first when a layer changed;
// a missing layer leaves the current buffer as it is).
void PrepareLayers(ZOvUrize& picture);
void ShowLayer(ZOvUrize& picture, int displayMode);
