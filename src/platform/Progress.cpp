/*
 * Keeps the host in force in a pointer that starts at a silent default and is never null. Each
 * free function dispatches through that pointer. QuietProgress saves and restores it, so nested
 * scopes restore their hosts in reverse order.
 */
#include "platform/Progress.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "resources/Strings.h"

namespace {
ProgressHost silentHost;
ProgressHost* currentHost = &silentHost;
}  // namespace

ProgressHost& progressHost() { return *currentHost; }

void setProgressHost(ProgressHost* host) { currentHost = host ? host : &silentHost; }

QuietProgress::QuietProgress() : previous_(currentHost) { currentHost = &silentHost; }
QuietProgress::~QuietProgress() { currentHost = previous_; }

void PumpMessages() { currentHost->PumpMessages(); }

void StepProgress(int step) {
    ProgressHost& h = *currentHost;
    // The position is held within an int, however many steps a loop reports.
    h.SetProgressPos(static_cast<int>(std::clamp<int64_t>(int64_t{h.GetProgressPos()} + step, INT_MIN, INT_MAX)));
    h.PumpMessages();
    // Disabling comes before the cursor call because the frame host takes the cursor only once its
    // window is disabled.
    h.DisableFrame();
    h.ShowWaitCursor();
    if (!h.IsProgressVisible()) h.BeginProgress();
}

bool PollCancel() {
    ProgressHost& h = *currentHost;
    // Pumping first lets a pending click on the abort button clear the flag before it is read.
    h.PumpMessages();
    if (!h.IsBusy()) {
        h.ShowMessage(kMsgAborted);
        return false;
    }
    return true;
}
