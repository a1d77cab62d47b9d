// The progress host of the running program: binds the per-row routines of long image
// loops (StepProgress, PollCancel, PumpMessages) to the main frame's bottom bar, the
// Qt event loop, the frame window, the wait cursor and the document's busy flag.
#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <string>

#include "platform/Progress.h"

// The frame services behind the progress calls; the main frame implements them.
class ProgressFrame {
public:
    virtual ~ProgressFrame() = default;
    virtual int GetProgressPos() = 0;
    virtual void SetProgressPos(int pos) = 0;
    virtual void SetProgressRange(int low, int high) = 0;
    virtual bool IsProgressVisible() = 0;
    virtual void BeginProgress() = 0;
    virtual void SetStatusText(const QString& text) = 0;
};

class FrameProgressHost : public ProgressHost, private QObject {
public:
    FrameProgressHost();
    ~FrameProgressHost() override;

    // Makes this the host in force (setProgressHost); the destructor removes it again.
    void Install();
    // The frame services and the frame window; either may be null (then the calls
    // that need it do nothing, and the progress bar counts as visible).
    void BindFrame(ProgressFrame* frame, QWidget* window);
    // The document's busy flag; without a hook the program is never asked to stop.
    void SetBusyHook(std::function<bool()> isBusy);

    // Events are let through at most once per interval (default 15 ms): loops call the
    // pump once per row, and a clock read is far cheaper than a pass of the event loop.
    void SetPumpInterval(std::chrono::steady_clock::duration interval) { interval_ = interval; }
    int PumpCount() const { return pumps_; }
    bool HoldsWaitCursor() const { return holdsCursor_; }

    void PumpMessages() override;
    int GetProgressPos() override;
    void SetProgressPos(int pos) override;
    void SetProgressRange(int low, int high) override;
    bool IsProgressVisible() override;
    void BeginProgress() override;
    void SetStatusText(const std::string& text) override;
    // Disables the frame window; the wait cursor then shows until the window is
    // enabled again (by whoever started the operation).
    void DisableFrame() override;
    void ShowWaitCursor() override;
    bool IsBusy() override;
    // An OK message box.
    void ShowMessage(const std::string& text) override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ReleaseWaitCursor();

    ProgressFrame* frame_ = nullptr;
    QPointer<QWidget> window_;
    std::function<bool()> isBusy_;
    std::chrono::steady_clock::duration interval_ = std::chrono::milliseconds(15);
    std::chrono::steady_clock::time_point lastPump_{};
    int pumps_ = 0;
    bool holdsCursor_ = false;
    bool installed_ = false;
};
