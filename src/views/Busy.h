// The busy protocol of abortable operations (opening a photo, the hair simulation,
// the region and retouch tools, the photo mosaic): the document's Busy flag says one
// runs, and the processing window offers "中止" meanwhile.
//
//     BusyScope busy;
//     if (!busy) return;          // another operation runs: refuse, silently
//     ... loops call PollCancel() and return failure when it says stop ...
//
// Whatever path leaves the scope, the flag is cleared and the window hidden.
#pragma once

// False, changing nothing, while an operation already runs (also one that was aborted
// but has not yet returned); else sets Busy and shows the processing window.
bool BeginBusy();
// Clears Busy and hides the window; harmless when an abort already did.
void EndBusy();

class BusyScope {
public:
    BusyScope() : active_(BeginBusy()) {}
    ~BusyScope() {
        if (active_) EndBusy();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    explicit operator bool() const { return active_; }

private:
    bool active_;
};
