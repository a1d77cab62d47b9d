// How long image loops keep the single-threaded program alive.
//
// Every loop over an image rows calls StepProgress (effects, slow file operations)
// or PollCancel (the abortable operations) once per row or band. Both reach the
// outside world through one ProgressHost: the GUI binds the main frame's bottom
// bar, the event loop, the frame window, the wait cursor and the document's busy
// flag; headless code gets a host that does nothing and is never busy-cleared.
#pragma once

#include <string>

class ProgressHost {
public:
    virtual ~ProgressHost() = default;

    // Lets pending window events through.
    virtual void PumpMessages() {}

    // The bottom bar's progress control and status text.
    virtual int GetProgressPos() { return 0; }
    virtual void SetProgressPos(int) {}
    virtual void SetProgressRange(int, int) {}
    virtual bool IsProgressVisible() { return true; }
    virtual void BeginProgress() {}
    virtual void SetStatusText(const std::string&) {}

    // The main frame stays disabled, with the wait cursor shown, from the first step
    // of a loop until whoever started the operation enables it again.
    virtual void DisableFrame() {}
    virtual void ShowWaitCursor() {}

    // The document's busy flag; clearing it (the processing window's abort button)
    // asks the running abortable operation to stop.
    virtual bool IsBusy() { return true; }

    // A modal message box with an OK button.
    virtual void ShowMessage(const std::string&) {}
};

// The host in force; never null.
ProgressHost& progressHost();
// Installs a host; nullptr restores the silent default. The caller keeps ownership.
void setProgressHost(ProgressHost* host);

// The silent host in force for as long as it lives, the previous one again after:
// for image work a window computes inside its own paint (a dialog's preview), whose
// steps must neither let events through nor move the main frame's bar. The window
// thread only.
class QuietProgress {
public:
    QuietProgress();
    ~QuietProgress();
    QuietProgress(const QuietProgress&) = delete;
    QuietProgress& operator=(const QuietProgress&) = delete;

private:
    ProgressHost* previous_;
};

// Lets pending events through once.
void PumpMessages();

// Advances the progress by `step` (1 for a row, h for a band of h rows), lets events
// through, keeps the frame disabled with the wait cursor, and shows the progress bar
// when it is hidden. Called at the top of each row or band, before its work.
void StepProgress(int step);

// Lets events through, then tests the busy flag: when it has been cleared, shows
// "処理を中止しました。" and returns false; the caller then returns failure at once.
bool PollCancel();
