/*
 * Checks, through a recording host, that StepProgress adds to the bar's position and reveals a
 * hidden bar only once, and that PollCancel returns true until busy clears, then reports one abort
 * message.
 */
#include <gtest/gtest.h>

#include "platform/Progress.h"
#include "support/RecordingHost.h"

TEST(Progress, StepAdvancesPositionAndShowsHiddenBar) {
    RecordingHost host;
    host.visible = false;
    StepProgress(3);
    EXPECT_EQ(host.pos, 3);
    EXPECT_EQ(host.pumps, 1);
    EXPECT_EQ(host.beginProgress, 1);
    EXPECT_TRUE(host.frameDisabled);
    StepProgress(1);
    EXPECT_EQ(host.pos, 4);
    EXPECT_EQ(host.beginProgress, 1);
}

TEST(Progress, PollCancelReportsAbortOnceBusyIsCleared) {
    RecordingHost host;
    EXPECT_TRUE(PollCancel());
    // Clearing busy is what turns the next poll into an abort.
    host.busy = false;
    EXPECT_FALSE(PollCancel());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "処理を中止しました。");
}
