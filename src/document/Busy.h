// The busy protocol of abortable operations (opening a photo, the hair simulation,
// the region and retouch tools, the photo mosaic): the document's Busy flag says one
// runs, and the processing window offers "中止" meanwhile.
//
//     BusyScope busy;
//     if (!busy) return;          // another operation runs: refuse, silently
//     ... loops call PollCancel() and return failure when it says stop ...
//
// Whatever path leaves the scope, the flag is cleared and the window hidden. The flag
// is changed only here: by the scope, and by the abort that "中止" asks for. The
// window follows the document's announcements, so this knows no pane.
#pragma once

// False, changing nothing, while an operation already runs (also one that was aborted
// but has not yet returned); else sets Busy and announces that an operation started.
bool BeginBusy();
// Clears Busy and announces the end; harmless when an abort already cleared it.
void EndBusy();
// "中止": clears Busy at once, so that the running operation stops at its next poll;
// its scope is still on the stack and ends it as usual.
void AbortBusy();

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
