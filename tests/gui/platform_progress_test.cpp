// The progress host of the running program: forwarding to the frame services, event
// pumping with its throttle, the disabled frame with its wait cursor, and the busy flag.
#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/FrameProgressHost.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

namespace {

struct FakeFrame : ProgressFrame {
    int GetProgressPos() override { return pos; }
    void SetProgressPos(int p) override { pos = p; }
    void SetProgressRange(int lo, int hi) override { low = lo, high = hi; }
    bool IsProgressVisible() override { return visible; }
    void BeginProgress() override { visible = true, ++begins; }
    void SetStatusText(const QString& t) override { status = t; }
    int pos = 0, low = 0, high = 100, begins = 0;
    bool visible = false;
    QString status;
};

struct Host : ::testing::Test {
    Host() {
        host.BindFrame(&frame, &window);
        host.Install();
        setMessageBoxHook([this](const QString& t, MsgButtons) {
            messages.push_back(t.toStdString());
            return IDOK;
        });
    }
    ~Host() override { setMessageBoxHook({}); }
    FakeFrame frame;
    QWidget window;
    FrameProgressHost host;
    std::vector<std::string> messages;
};

}  // namespace

TEST_F(Host, StepsReachTheFrameServices) {
    progressHost().SetProgressRange(0, 30);
    progressHost().SetStatusText("ぼかし");
    StepProgress(1);
    StepProgress(4);
    EXPECT_EQ(frame.pos, 5);
    EXPECT_EQ(frame.high, 30);
    EXPECT_EQ(frame.status, QString::fromUtf8("ぼかし"));
    EXPECT_EQ(frame.begins, 1);  // the hidden bar is shown by the first step only
    window.setEnabled(true);
}

TEST_F(Host, PumpingIsThrottledButLetsEventsThrough) {
    bool delivered = false;
    QMetaObject::invokeMethod(&window, [&] { delivered = true; }, Qt::QueuedConnection);
    host.SetPumpInterval(std::chrono::hours(1));
    for (int i = 0; i < 1000; ++i) StepProgress(1);
    EXPECT_TRUE(delivered);  // the first pump runs at once
    EXPECT_EQ(host.PumpCount(), 1);
    EXPECT_EQ(frame.pos, 1000);  // the progress itself is never throttled

    host.SetPumpInterval(std::chrono::steady_clock::duration::zero());
    for (int i = 0; i < 10; ++i) PumpMessages();
    EXPECT_EQ(host.PumpCount(), 11);
    window.setEnabled(true);
}

TEST_F(Host, DisabledFrameShowsTheWaitCursorUntilEnabledAgain) {
    const int before = WaitCursorCount();
    for (int i = 0; i < 5; ++i) StepProgress(1);
    EXPECT_FALSE(window.isEnabled());
    EXPECT_TRUE(host.HoldsWaitCursor());
    EXPECT_EQ(WaitCursorCount(), before + 1);  // one cursor for the whole loop
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    window.setEnabled(true);  // whoever started the operation ends it
    EXPECT_FALSE(host.HoldsWaitCursor());
    EXPECT_EQ(WaitCursorCount(), before);

    StepProgress(1);  // a second operation takes the cursor again
    EXPECT_EQ(WaitCursorCount(), before + 1);
    window.setEnabled(true);
    EXPECT_EQ(WaitCursorCount(), before);
}

TEST_F(Host, PollCancelReadsTheBusyHook) {
    EXPECT_TRUE(PollCancel());  // no document: never asked to stop
    bool busy = true;
    host.SetBusyHook([&] { return busy; });
    EXPECT_TRUE(PollCancel());
    busy = false;
    EXPECT_FALSE(PollCancel());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "処理を中止しました。");
    EXPECT_TRUE(window.isEnabled());  // a cancellable operation leaves the frame alone
}

TEST(HostLifetime, RemovesItselfAndItsCursor) {
    const int before = WaitCursorCount();
    QWidget window;
    {
        FrameProgressHost host;
        host.BindFrame(nullptr, &window);
        host.Install();
        EXPECT_EQ(&progressHost(), &host);
        StepProgress(1);  // no frame services: the step still disables the window
        EXPECT_FALSE(window.isEnabled());
        EXPECT_EQ(WaitCursorCount(), before + 1);
    }
    EXPECT_EQ(dynamic_cast<FrameProgressHost*>(&progressHost()), nullptr);
    EXPECT_EQ(WaitCursorCount(), before);
}
