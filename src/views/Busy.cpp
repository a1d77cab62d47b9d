/*
 * Sets and clears the document's Busy flag, and shows or hides the processing window.
 */
#include "views/Busy.h"

#include "document/TavrelDoc.h"
#include "platform/Commands.h"
#include "views/TavrelView.h"

bool BeginBusy() {
    if (!TheDoc || TheDoc->Busy) return false;
    TheDoc->Busy = 1;
    if (TheLeftView) TheLeftView->ShowProcessingDialog();
    RefreshCommandStates();
    return true;
}

void EndBusy() {
    // With a left pane, only the window is hidden here; Busy is cleared only without one.
    if (TheLeftView) {
        TheLeftView->HideProcessingDialog();
        return;
    }
    if (TheDoc) TheDoc->Busy = 0;
    RefreshCommandStates();
}
