// The noise commands through the command frame: the add-noise dialog's values mapped
// to the even or the random noise, the removal without a dialog, their progress
// totals, and the hidden fixed noise that shows the dialog, ignores its answer and
// records nothing.
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

#include "editor_fixture.h"
#include "platform/Profile.h"

using namespace editor_test;

using NoiseCommandsTest = EditorCommandTest;

// Each case's expected bytes come from running its member directly on a fresh 60 by 40 photo; null
// size or roughness leaves that field as the dialog opens, so the first case checks the defaults.
TEST_F(NoiseCommandsTest, AddNoiseRunsTheTypeChosenWithTheDialogsValues) {
    struct Case {
        const char* what;
        bool random;
        const char* size;
        const char* roughness;
        std::function<void(ZOvUrize&)> effect;
    };
    const Case cases[] = {
        {"OK at once: even, step 100, one-pixel white blocks", false, nullptr, nullptr,
         [](ZOvUrize& im) { im.AddNoiseEven(255, 255, 255, 100, 100, 1, 1); }},
        {"even, step 12, blocks of 3", false, "3", "12",
         [](ZOvUrize& im) { im.AddNoiseEven(255, 255, 255, 12, 12, 3, 3); }},
        {"random, one in 10, blocks of 2", true, "2", "10",
         [](ZOvUrize& im) { im.AddNoiseRandom(255, 255, 255, 2, 2, 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reference picture is built with no progress host, and the fixture's host is
        // installed only afterwards, so ProgressTotal counts just the command's run.
        setProgressHost(nullptr);
        const Bytes expected = Expected(60, 40, c.effect);
        host.Install();
        SetPhoto(60, 40);
        // Size goes into 1055 and roughness into 1056: with "3" and "12" the even noise gets
        // blocks 3 by 3 and step 12, while the random case turns "2" and "10" into blocks 2 by 2,
        // one in 10.
        prepare = [&c](TemplateDialog& d) {
            if (c.size) d.control<QLineEdit>(1055)->setText(c.size);
            if (c.roughness) d.control<QLineEdit>(1056)->setText(c.roughness);
            if (c.random) d.control<QRadioButton>(1060)->click();
        };
        dialogsShown = 0;
        ASSERT_TRUE(Run(32842));
        EXPECT_EQ(dialogsShown, 1);
        EXPECT_EQ(Of(Photo(), Photo().currentPixels), expected);
        // The add-noise total is three rows per image row, here 3 x 40 = 120.
        EXPECT_EQ(ProgressTotal(), 3 * 40);
        EXPECT_EQ(doc->LastState, 0);
        EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), "ノイズを加える");
        EXPECT_TRUE(Photo().IsBaseEmpty());
    }
}

TEST_F(NoiseCommandsTest, AddNoiseUsesTheProfileColourAndCancelChangesNothing) {
    // The profile colour replaces the white of the default run, so OK at once gives
    // AddNoiseEven(0, 128, 255, 100, 100, 1, 1).
    WriteProfileColor("color", "Noise", RgbBytes{0, 128, 255});
    setProgressHost(nullptr);
    const Bytes expected = Expected(30, 20, [](ZOvUrize& im) { im.AddNoiseEven(0, 128, 255, 100, 100, 1, 1); });
    host.Install();
    SetPhoto(30, 20);
    const Bytes start = Of(Photo(), Photo().currentPixels);
    // A cancelled run must leave LastState at -1; the second, accepted run then shows the profile
    // colour took effect.
    cancel = true;
    ASSERT_TRUE(Run(32842));
    EXPECT_EQ(Of(Photo(), Photo().currentPixels), start);
    EXPECT_EQ(doc->LastState, -1);
    cancel = false;
    ASSERT_TRUE(Run(32842));
    EXPECT_EQ(Of(Photo(), Photo().currentPixels), expected);
}

TEST_F(NoiseCommandsTest, RemoveNoiseHasNoDialogAndTwiceTheHeight) {
    setProgressHost(nullptr);
    const Bytes expected = Expected(50, 30, [](ZOvUrize& im) { im.RemoveNoise(); });
    host.Install();
    SetPhoto(50, 30);
    dialogsShown = 0;
    ASSERT_TRUE(Run(32844));
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_EQ(Of(Photo(), Photo().currentPixels), expected);
    // Two rows per image row: 2 x 30 = 60.
    EXPECT_EQ(ProgressTotal(), 60);
    EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), "ノイズを除去");
}

// The fixed noise reads whatever the base holds; OK or Cancel, the same yellow blocks
// follow, and no state or history row is written.
TEST_F(NoiseCommandsTest, FixedNoiseShowsTheDialogIgnoresItsAnswerAndRecordsNothing) {
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "accepted");
        setProgressHost(nullptr);
        const Bytes expected = Expected(64, 48, [](ZOvUrize& im) { im.AddNoiseRandom(255, 255, 0, 3, 3, 100); });
        host.Install();
        SetPhoto(64, 48);
        // Filling the base gives the fixed noise something to read.
        Photo().CopyToBase();
        cancel = cancelled;
        // Values that the command must not use.
        prepare = [](TemplateDialog& d) {
            // Size 9 and button 1059 differ from the 3 by 3 blocks the command runs, so any use of
            // them would change the bytes.
            d.control<QLineEdit>(1055)->setText("9");
            d.control<QRadioButton>(1059)->click();
        };
        dialogsShown = 0;
        ASSERT_TRUE(Run(32843));
        EXPECT_EQ(dialogsShown, 1);
        EXPECT_EQ(Of(Photo(), Photo().currentPixels), expected);
        // Besides writing no state or history row, the run must leave the frame enabled and no
        // wait cursor pending.
        EXPECT_EQ(doc->LastState, -1);
        EXPECT_EQ(frame->GetHistoryItemCount(), 0);
        EXPECT_TRUE(frame->isEnabled());
        EXPECT_EQ(WaitCursorCount(), 0);
    }
}
