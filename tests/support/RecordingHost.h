// A progress host for tests: records what long loops ask of the frame, installs
// itself for its lifetime.
#pragma once

#include <string>
#include <vector>

#include "platform/Progress.h"

struct RecordingHost : ProgressHost {
    RecordingHost() { setProgressHost(this); }
    ~RecordingHost() override { setProgressHost(nullptr); }

    void PumpMessages() override {
        ++pumps;
        if (clearBusyAfterPumps >= 0 && pumps >= clearBusyAfterPumps) busy = false;
    }
    int GetProgressPos() override { return pos; }
    void SetProgressPos(int p) override { pos = p; ++positionsSet; }
    void SetProgressRange(int lo, int hi) override { rangeLow = lo; rangeHigh = hi; }
    bool IsProgressVisible() override { return visible; }
    void BeginProgress() override { visible = true; ++beginProgress; }
    void SetStatusText(const std::string& t) override { status = t; }
    void DisableFrame() override { frameDisabled = true; }
    void ShowWaitCursor() override { waitCursor = true; }
    bool IsBusy() override { return busy; }
    void ShowMessage(const std::string& m) override { messages.push_back(m); }

    int pumps = 0;
    int clearBusyAfterPumps = -1;  // clears the busy flag at this pump (an abort)
    int pos = 0;
    int positionsSet = 0;
    int rangeLow = 0;
    int rangeHigh = 100;
    bool visible = true;
    int beginProgress = 0;
    std::string status;
    bool frameDisabled = false;
    bool waitCursor = false;
    bool busy = true;
    std::vector<std::string> messages;
};
