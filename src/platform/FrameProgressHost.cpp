/*
 * Forwards the progress calls of long loops to a bound ProgressFrame and frame window. When either
 * is unbound, the calls that need it do nothing, and the host answers "visible" and "busy".
 * BindFrame puts an event filter on the window, so the wait cursor, which ShowWaitCursor takes
 * only while the window is disabled, is given back as soon as the window is enabled again.
 * PumpMessages limits passes of the Qt event loop with a steady clock. Install makes this the
 * global host, and the destructor undoes the cursor, the filter and the installation.
 */
#include "platform/FrameProgressHost.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

FrameProgressHost::FrameProgressHost() = default;

FrameProgressHost::~FrameProgressHost() {
    ReleaseWaitCursor();
    if (window_) window_->removeEventFilter(this);
    // The global host is cleared only while it still points here, so a host installed after this
    // one is not replaced by the silent default.
    if (installed_ && &progressHost() == this) setProgressHost(nullptr);
}

void FrameProgressHost::Install() {
    setProgressHost(this);
    installed_ = true;
}

void FrameProgressHost::BindFrame(ProgressFrame* frame, QWidget* window) {
    frame_ = frame;
    // Rebinding the same window only swaps the frame services. A new window first gives back any
    // cursor held for the old one and moves the filter over.
    if (window_ == window) return;
    ReleaseWaitCursor();
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    if (window_) window_->installEventFilter(this);
}

void FrameProgressHost::SetBusyHook(std::function<bool()> isBusy) { isBusy_ = std::move(isBusy); }

void FrameProgressHost::PumpMessages() {
    const auto now = std::chrono::steady_clock::now();
    // The first call always pumps, since pumps_ is 0. After that, with the default 15 ms interval,
    // calls at 0, 5 and 16 ms pump at 0 and 16 only.
    if (pumps_ > 0 && now - lastPump_ < interval_) return;
    lastPump_ = now;
    ++pumps_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int FrameProgressHost::GetProgressPos() { return frame_ ? frame_->GetProgressPos() : 0; }

void FrameProgressHost::SetProgressPos(int pos) {
    if (frame_) frame_->SetProgressPos(pos);
}

void FrameProgressHost::SetProgressRange(int low, int high) {
    if (frame_) frame_->SetProgressRange(low, high);
}

// Counting as visible when unbound keeps StepProgress from calling BeginProgress with no frame to
// show it.
bool FrameProgressHost::IsProgressVisible() { return frame_ ? frame_->IsProgressVisible() : true; }

void FrameProgressHost::BeginProgress() {
    if (frame_) frame_->BeginProgress();
}

void FrameProgressHost::SetStatusText(const std::string& text) {
    if (frame_) frame_->SetStatusText(QString::fromStdString(text));
}

void FrameProgressHost::DisableFrame() {
    // Tested first so that the per-row calls do not call setEnabled on every row.
    if (window_ && window_->isEnabled()) window_->setEnabled(false);
}

void FrameProgressHost::ShowWaitCursor() {
    // Held only while the frame is disabled: enabling the frame ends it.
    if (holdsCursor_ || !window_ || window_->isEnabled()) return;
    BeginWaitCursor();
    holdsCursor_ = true;
}

bool FrameProgressHost::IsBusy() { return isBusy_ ? isBusy_() : true; }

void FrameProgressHost::ShowMessage(const std::string& text) {
    MessageBox(QString::fromStdString(text), MsgButtons::Ok, MsgIcon::Default, window_);
}

bool FrameProgressHost::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets the enable event go on to the window as usual.
    if (watched == window_ && event->type() == QEvent::EnabledChange && window_->isEnabled())
        ReleaseWaitCursor();
    return false;
}

void FrameProgressHost::ReleaseWaitCursor() {
    // The flag keeps BeginWaitCursor and EndWaitCursor paired, so a second release does nothing.
    if (!holdsCursor_) return;
    holdsCursor_ = false;
    EndWaitCursor();
}
