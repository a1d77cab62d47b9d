#include "document/Busy.h"

#include "document/TavrelDoc.h"
#include "platform/Commands.h"

namespace {
// Operations whose scope is still on the stack. "中止" clears Busy at once, but the
// aborted operation only unwinds at its next poll; a command reached in the same pump
// must not start a second operation on the images the first still holds.
int operationsRunning = 0;
}  // namespace

bool BeginBusy() {
    if (!TheDoc || TheDoc->Busy || operationsRunning > 0) return false;
    ++operationsRunning;
    TheDoc->Busy = 1;
    TheDoc->Announce(DocChange::BusyStarted);
    RefreshCommandStates();
    return true;
}

void EndBusy() {
    if (operationsRunning > 0) --operationsRunning;
    if (TheDoc) {
        TheDoc->Busy = 0;
        TheDoc->Announce(DocChange::BusyEnded);
    }
    RefreshCommandStates();
}

void AbortBusy() {
    if (!TheDoc) return;
    TheDoc->Busy = 0;
    TheDoc->Announce(DocChange::BusyEnded);
    RefreshCommandStates();
}
