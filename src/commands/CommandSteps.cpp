/*
 * Runs one editor command's steps on the photo according to the row's form, and answers the
 * questions the frame asks about that form: whether it adds a history row, whether it shows a
 * progress range, how large that range is, and what status follows the steps. Direct rows call
 * straight through if their layer test passes. Scratch rows keep the base rows in a file around
 * the call. The other forms bracket the call with a progress range and, on the Base pipeline, a
 * base buffer. Progress and status text go through the shared progressHost().
 */
#include "commands/CommandSteps.h"

#include <algorithm>
#include <cstdint>

#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

namespace {

void Status(const std::string& text) { progressHost().SetStatusText(text); }

// The progress bar is begun before its range is set; the range runs from 0 to ProgressTotalOf for
// these values.
void SetRange(const EditorCommand& c, const ZOvUrize& photo, const DialogValues& values) {
    ProgressHost& host = progressHost();
    host.BeginProgress();
    host.SetProgressRange(0, ProgressTotalOf(c, photo, values));
}

// Only Scratch posts status texts and a progress range; ScratchReduced runs the same buffer steps
// silently.
void RunScratchSteps(ZOvUrize& photo, const EditorCommand& c, const DialogValues& values,
                     const std::string& scratchFile) {
    const bool texts = c.form != CommandForm::ScratchReduced;
    // Without a base buffer there are no rows to keep, and none to put back.
    const bool keepBase = !photo.IsBaseEmpty();
    if (texts) {
        SetRange(c, photo, values);
        Status(c.caption + kScratchPreparing);
    }
    if (keepBase) photo.SaveBaseFile(scratchFile);
    photo.CopyToBase();
    if (texts) Status(c.caption + kScratchMaskStarting);
    // A mask of 255 is set across the photo before the call.
    photo.SetMask(255);
    if (texts) Status(c.caption);
    c.call(photo, values);
    if (keepBase) photo.LoadBaseFile(scratchFile);
    photo.FreeBase();
}

}  // namespace

bool IsScratchForm(CommandForm form) { return form == CommandForm::Scratch || form == CommandForm::ScratchReduced; }

bool AddsHistoryRow(const EditorCommand& c) {
    switch (c.form) {
    case CommandForm::Guarded:
    case CommandForm::Open:
    case CommandForm::ActualSize:
    case CommandForm::ColourKeyed:
    case CommandForm::ActualSizeColourKeyed:
    case CommandForm::Scratch: return true;
    case CommandForm::ScratchReduced:
    case CommandForm::Direct:
    case CommandForm::Empty: return false;
    }
    // This is reached only for a value outside the listed forms, which then counts as adding no
    // row.
    return false;
}

bool DirectRowApplies(const EditorCommand& c, const ZOvUrize& photo) {
    // A row with no layer test always applies.
    return !c.needsLayers || c.needsLayers(photo);
}

bool HasProgressRange(const EditorCommand& c) { return AddsHistoryRow(c); }

int ProgressTotalOf(const EditorCommand& c, const ZOvUrize& photo, const DialogValues& values) {
    // With no progressRows, a Scratch row on a 300-pixel-high photo gets 10*300=3000 and a Guarded
    // row gets 2*300=600. A row's own progressTotal replaces both, and the clamp maps negatives to
    // 0.
    const int rows = c.progressRows ? c.progressRows : IsScratchForm(c.form) ? 10 : 2;
    const int64_t total = c.progressTotal ? c.progressTotal(photo, values) : int64_t(rows) * photo.height;
    return static_cast<int>(std::clamp<int64_t>(total, 0, INT32_MAX));
}

std::string StatusAfterSteps(const EditorCommand& c) {
    return c.form == CommandForm::Scratch ? c.caption + kScratchRepainting : std::string();
}

void RunCommandSteps(ZOvUrize& photo, const EditorCommand& c, const DialogValues& values,
                     const std::string& scratchFile) {
    switch (c.form) {
    case CommandForm::Empty: return;
    case CommandForm::Direct:
        // Direct rows are called with empty values, whatever values were passed in.
        if (DirectRowApplies(c, photo)) c.call(photo, DialogValues{});
        return;
    case CommandForm::Scratch:
    case CommandForm::ScratchReduced: RunScratchSteps(photo, c, values, scratchFile); return;
    case CommandForm::Guarded:
    case CommandForm::Open:
    case CommandForm::ActualSize:
    case CommandForm::ColourKeyed:
    case CommandForm::ActualSizeColourKeyed: break;
    }
    SetRange(c, photo, values);
    // On the Base pipeline, current is copied to base before the call and the base is freed after
    // it.
    if (c.pipeline == Pipeline::Base) photo.CopyToBase();
    Status(c.caption);
    c.call(photo, values);
    if (c.pipeline == Pipeline::Base) photo.FreeBase();
}

void PrepareLayers(ZOvUrize& picture) {
    picture.CopyToBase();
    picture.CopyToOver();
    picture.SetMask(128);
    picture.RecompositeIfChanged();
}

void ShowLayer(ZOvUrize& picture, int displayMode) {
    // Modes 1, 2 and 3 copy the base, over or mask layer into the current pixels. Mode 4
    // recomposites, and any other mode leaves the picture unchanged.
    const uint8_t* layer = displayMode == 1   ? picture.basePixels
                           : displayMode == 2 ? picture.overPixels
                           : displayMode == 3 ? picture.maskPixels
                                              : nullptr;
    if (layer)
        ReplaceWithCopy(picture.currentPixels, layer, picture.BufferSize());
    else if (displayMode == 4)
        picture.RecompositeIfChanged();
}
