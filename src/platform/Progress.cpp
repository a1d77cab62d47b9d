#include "platform/Progress.h"

#include "resources/Strings.h"

namespace {
ProgressHost silentHost;
ProgressHost* currentHost = &silentHost;
}  // namespace

ProgressHost& progressHost() { return *currentHost; }

void setProgressHost(ProgressHost* host) { currentHost = host ? host : &silentHost; }

void PumpMessages() { currentHost->PumpMessages(); }

void StepProgress(int step) {
    ProgressHost& h = *currentHost;
    h.SetProgressPos(h.GetProgressPos() + step);
    h.PumpMessages();
    h.DisableFrame();
    h.ShowWaitCursor();
    if (!h.IsProgressVisible()) h.BeginProgress();
}

bool PollCancel() {
    ProgressHost& h = *currentHost;
    h.PumpMessages();
    if (!h.IsBusy()) {
        h.ShowMessage(kMsgAborted);
        return false;
    }
    return true;
}
