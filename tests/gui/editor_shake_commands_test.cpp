// The shift shake and the hidden fixed-kernel commands through the command frame: the
// bytes each leaves against the members run directly, the scratch forms' status texts,
// progress totals and history rows, the reduced and direct forms, and the echo
// shake's direction taken from its dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "effects/filters/ShakeKernels.h"

using namespace editor_test;

namespace {

struct Announcements : DocumentObserver {
    void OnDocumentChanged(const DocEvent& e) override { seen.push_back(e.change); }
    std::vector<DocChange> seen;
};

}  // namespace

using ShakeCommandsTest = EditorCommandTest;

// Each scratch row's texts in order, its progress total, its history row and its bytes.
TEST_F(ShakeCommandsTest, ScratchRowsShowTheirTextsTotalsRowsAndResults) {
    using filters::Kernel;
    struct Case {
        int id;
        const char* caption;  // nullptr: the reduced form
        int totalRows;
        Bytes expected;
    };
    const int w = 30, h = 24;
    const Kernel corner = filters::CornerEdgeKernel();
    const Case cases[] = {
        {32824, "ぶれ", 10, Convolved(w, h, filters::EchoKernel(0))},
        {32838, "輪郭抽出", 10, Convolved(w, h, filters::RingKernel())},
        {32839, nullptr, 0, Convolved(w, h, filters::MeshKernel(10))},
        {32840, "網目", 10, Convolved(w, h, filters::MeshKernel(21))},
        {32876, "輪郭抽出", 10, Convolved(w, h, filters::ColumnEdgeKernel())},
        {32877, "輪郭抽出", 12, Direct(w, h, [&](ZOvUrize& im) {
             im.Convolve(corner.cells.data(), corner.size, corner.divisor);
             im.CopyToBase();
             im.InvertColors();
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetPhoto(Patterned(w, h));
        ASSERT_TRUE(Run(c.id));
        EXPECT_EQ(Current(), c.expected);
        EXPECT_EQ(doc->LastState, 0);
        EXPECT_TRUE(Photo().IsBaseEmpty());
        ExpectIdle();
        if (!c.caption) {
            EXPECT_TRUE(recorder->texts.empty());
            EXPECT_TRUE(recorder->ranges.empty());
            EXPECT_EQ(frame->GetHistoryItemCount(), 0);
            continue;
        }
        const std::string cap = c.caption;
        EXPECT_EQ(recorder->texts, (std::vector<std::string>{cap + "　：　編集の準備をしています。",
                                                              cap + "　：　マスクを初期化しています。", cap,
                                                              cap + "　：　表示を更新しています。"}));
        ASSERT_FALSE(recorder->ranges.empty());
        EXPECT_EQ(recorder->ranges.back(), c.totalRows * h);
        ASSERT_EQ(frame->GetHistoryItemCount(), 1);
        EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), cap);
        // Undo needs a second state to go back to.
        ASSERT_TRUE(Run(c.id));
        doc->OnEditUndo();
        EXPECT_EQ(Current(), c.expected);
    }
}

// The dialog's checked button is the direction; Cancel runs nothing.
TEST_F(ShakeCommandsTest, EchoShakeTakesItsDirectionFromTheDialog) {
    const int buttons[] = {1059, 1060, 1061, 1062, 1187, 1188};
    for (int d = 0; d < filters::kEchoDirections; ++d) {
        SCOPED_TRACE(d);
        SetPhoto(Patterned(33, 27));
        radio = buttons[d];
        ASSERT_TRUE(Run(32824));
        EXPECT_EQ(dialogsSeen, std::vector<std::string>{"CShakeDlg"});
        EXPECT_EQ(Current(), Convolved(33, 27, filters::EchoKernel(d)));
    }
    SetPhoto(Patterned(33, 27));
    const Bytes before = Current();
    cancel = true;
    ASSERT_TRUE(Run(32824));
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(doc->LastState, -1);
    EXPECT_TRUE(recorder->texts.empty());
    ExpectIdle();
}

// Uniform pictures: the ring gives black, the mesh keeps the level, the bright mesh
// multiplies it by 2.1, the inverted corner edges give white.
TEST_F(ShakeCommandsTest, UniformPicturesGiveTheLevelsTheKernelsDefine) {
    const struct {
        int id;
        uint8_t level, result;
    } cases[] = {{32838, 140, 0}, {32840, 93, 93}, {32839, 100, 210}, {32839, 200, 255}, {32877, 77, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        SetPhoto(MakePhoto(25, 21, c.level));
        ASSERT_TRUE(Run(c.id));
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 75; ++x)
                ASSERT_EQ(Photo().currentPixels[size_t(y) * Photo().Stride() + x], c.result) << x << "," << y;
    }
}

// A left half black and a right half white: a grey band ten pixels wide on the border.
TEST_F(ShakeCommandsTest, HorizontalEchoMakesATenPixelGreyBand) {
    auto* im = MakePhoto(40, 12, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 60; x < 120; ++x) im->currentPixels[size_t(y) * im->Stride() + x] = 255;
    SetPhoto(im);
    radio = 1059;
    ASSERT_TRUE(Run(32824));
    for (int x = 0; x < 40; ++x) {
        const int want = x < 15 ? 0 : (x < 25 ? 127 : 255);
        EXPECT_EQ(Photo().currentPixels[size_t(6) * Photo().Stride() + 3 * x], want) << x;
    }
}

// The menu's shift shake: the dialog's sliders become dx and dy; its starts are a
// tenth of each side.
TEST_F(ShakeCommandsTest, ShiftShakeRunsWithTheDialogsOffsets) {
    const struct {
        std::vector<std::pair<int, int>> sliders;
        int dx, dy;
    } cases[] = {{{}, 6, 4}, {{{1066, -20}, {1067, 17}}, -20, 17}, {{{1066, 0}, {1067, 0}}, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        SetPhoto(Patterned(64, 48));
        sliders = c.sliders;
        ASSERT_TRUE(Run(32853));
        EXPECT_EQ(dialogsSeen, std::vector<std::string>{"CShiftShakeDlg"});
        EXPECT_EQ(Current(), Direct(64, 48, [&](ZOvUrize& im) { im.ShakeByOffset(c.dx, c.dy); }));
        EXPECT_EQ(recorder->ranges.back(), 2 * 48);
        EXPECT_EQ(recorder->texts, std::vector<std::string>{"ぶれ"});
        ASSERT_EQ(frame->GetHistoryItemCount(), 1);
        EXPECT_EQ(frame->GetHistoryItemText(0), "ぶれ");
        EXPECT_TRUE(Photo().IsBaseEmpty());
        ExpectIdle();
    }
    sliders.clear();
    EXPECT_TRUE(CommandRegistry::Instance().UpdateUi(32853).enabled);
    doc->CompositeMode = 1;
    EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(32853).enabled);
    doc->CompositeMode = 0;
}

// The disc blur works on whatever the base holds, records nothing and updates the
// views; without a base it changes nothing.
TEST_F(ShakeCommandsTest, DiscBlurReadsTheBaseAndRecordsNothing) {
    SetPhoto(Patterned(30, 20));
    const Bytes untouched = Current();
    ASSERT_TRUE(Run(32774));
    EXPECT_EQ(Current(), untouched);
    ExpectIdle();

    // A base other than the current pixels: the result is the disc over the base.
    Photo().CopyToBase();
    for (size_t i = 0; i < Photo().BufferSize(); ++i) Photo().basePixels[i] = uint8_t(255 - Photo().basePixels[i]);
    const Bytes base = Of(Photo(), Photo().basePixels);
    std::unique_ptr<ZOvUrize> expected(Patterned(30, 20));
    expected->CopyToBase();
    std::copy(base.begin(), base.end(), expected->basePixels);
    const filters::Kernel disc = filters::DiscKernel();
    setProgressHost(nullptr);
    expected->Convolve(disc.cells.data(), disc.size, disc.divisor);
    host.Install();

    Announcements seen;
    doc->Subscribe(&seen);
    ASSERT_TRUE(Run(32774));
    doc->Unsubscribe(&seen);
    EXPECT_EQ(Current(), Of(*expected, expected->currentPixels));
    EXPECT_EQ(Of(Photo(), Photo().basePixels), base);  // the base stays
    EXPECT_EQ(doc->LastState, -1);
    EXPECT_EQ(frame->GetHistoryItemCount(), 0);
    EXPECT_TRUE(recorder->ranges.empty());
    EXPECT_NE(std::find(seen.seen.begin(), seen.seen.end(), DocChange::WholeImage), seen.seen.end());
    ExpectIdle();
}
