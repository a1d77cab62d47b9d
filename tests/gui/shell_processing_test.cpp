// The processing window and the busy protocol: "中止" clears the busy flag, which the
// running loop finds at its next poll.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include "document/Busy.h"
#include "platform/DialogTemplate.h"
#include "platform/FrameProgressHost.h"
#include "platform/Progress.h"
#include "resources/Strings.h"
#include "shell_fixture.h"
#include "views/ProcessingDlg.h"
#include "views/TavrelView.h"

namespace {

// A press and a release in the middle of the button, queued for the event loop.
void PostClick(QWidget* button) {
    // Positions are local to the button; the global point is that centre mapped to the screen,
    // which the QMouseEvent constructor also takes.
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    // Posted, not sent: the click arrives only when an event loop runs, here the one inside
    // PollCancel.
    QApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                    Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

}  // namespace

// Binds the progress host to the frame, asks it whether the document is busy through TheDoc->Busy,
// and sets a zero pump interval so every poll handles pending events.
class ProcessingTest : public ShellTest {
protected:
    void SetUp() override {
        Build();
        host.BindFrame(frame.get(), frame.get());
        host.SetBusyHook([] { return TheDoc && TheDoc->Busy != 0; });
        host.SetPumpInterval(std::chrono::milliseconds(0));
        host.Install();
    }
    void TearDown() override {
        // The host is unbound and removed before the base TearDown runs, so it no longer refers to
        // the frame.
        host.BindFrame(nullptr, nullptr);
        setProgressHost(nullptr);
        ShellTest::TearDown();
    }
    FrameProgressHost host;
};

// Opening a BusyScope sets Busy to 1 and shows the processing dialog with its abort button and
// with OK hidden. The loop below runs until the posted click is handled, after which Busy is 0,
// the dialog is hidden and the aborted message has been shown once.
TEST_F(ProcessingTest, AbortButtonEndsThePollingLoopWithItsMessage) {
    BusyScope busy;
    ASSERT_TRUE(busy);
    ASSERT_EQ(doc->Busy, 1);
    CProcessingDlg& dlg = *TheLeftView->ProcessingDlg;
    ASSERT_TRUE(dlg.IsVisible());
    EXPECT_EQ(dlg.Window()->windowTitle(), "処理中");
    QPushButton* abort = dlg.AbortButton();
    ASSERT_NE(abort, nullptr);
    EXPECT_EQ(abort->text(), "中止");
    EXPECT_FALSE(dlg.Window()->item(IDOK)->isVisibleTo(dlg.Window()));

    PostClick(abort);
    int rows = 0;
    while (PollCancel()) {
        // The bound on rows stops the test if the click is never delivered.
        ASSERT_LT(++rows, 100000) << "the click never arrived";
    }
    EXPECT_EQ(doc->Busy, 0);
    EXPECT_FALSE(dlg.IsVisible());
    ASSERT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(env.messages[0], QString::fromUtf8(kMsgAborted));
}

TEST_F(ProcessingTest, SecondOperationIsRefusedAndScopeEndRestores) {
    {
        BusyScope first;
        ASSERT_TRUE(first);
        {
            BusyScope second;
            EXPECT_FALSE(second);
        }
        // The refused one leaves the running one alone.
        EXPECT_EQ(doc->Busy, 1);
        EXPECT_TRUE(TheLeftView->ProcessingDlg->IsVisible());

        // "中止" clears the flag, but until the aborted operation returns nothing new
        // may start on the images it still holds.
        TheLeftView->ProcessingDlg->OnAbortButton();
        ASSERT_EQ(doc->Busy, 0);
        BusyScope afterAbort;
        EXPECT_FALSE(afterAbort);
        EXPECT_EQ(doc->Busy, 0);
    }
    {
        BusyScope next;
        EXPECT_TRUE(next) << "an ended operation no longer blocks";
    }
    EXPECT_EQ(doc->Busy, 0);
    EXPECT_FALSE(TheLeftView->ProcessingDlg->IsVisible());
    // No message: OnAbortButton called outside a polling loop reports nothing, and the refused
    // scopes report nothing either.
    EXPECT_TRUE(env.messages.empty());
}

TEST_F(ProcessingTest, AbortWithNothingRunningOnlyHides) {
    // Showing the dialog twice still leaves one visible window titled "処理中".
    TheLeftView->ShowProcessingDialog();
    TheLeftView->ShowProcessingDialog();
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "処理中") ++windows;
    EXPECT_EQ(windows, 1);
    TheLeftView->ProcessingDlg->OnAbortButton();
    EXPECT_EQ(doc->Busy, 0);
    EXPECT_FALSE(TheLeftView->ProcessingDlg->IsVisible());
}

TEST_F(ProcessingTest, EscapeAbortsLikeTheButton) {
    BusyScope busy;
    ASSERT_TRUE(busy);
    // reject is what Esc triggers on a QDialog, and it ends the operation as the abort button
    // does.
    static_cast<QDialog*>(TheLeftView->ProcessingDlg->Window())->reject();
    EXPECT_EQ(doc->Busy, 0);
    EXPECT_FALSE(TheLeftView->ProcessingDlg->IsVisible());
}

TEST_F(ProcessingTest, LoopStartedWhileNotBusyStopsAtOnce) {
    // With Busy at 0, PollCancel returns false on its first call and shows one message.
    EXPECT_FALSE(PollCancel());
    ASSERT_EQ(env.messages.size(), 1u);
}
