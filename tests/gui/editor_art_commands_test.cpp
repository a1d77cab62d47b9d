// The metal, molten metal and illustration commands through the frame: each opens its
// dialog in its mode, the gloss reaches the member as 80 - gloss, the molten metals
// smooth in the over layer before metallizing, each run is one undoable state with its
// caption and progress total, and Cancel does nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "effects/filters/LinearFilters.h"

using namespace editor_test;

using ArtCommandsTest = EditorCommandTest;

namespace {

constexpr int kW = 41;
constexpr int kH = 29;

// The chain the molten metals run, from the current pixels.
void Molten(ZOvUrize& im, int passes, bool grey, int k) {
    const filters::Kernel cone = filters::ConeKernel(5);
    im.FreeBase();
    im.CopyToOver();
    for (int i = 0; i < passes; ++i) im.ConvolveOver(cone.cells.data(), 11, 472);
    im.CopyOverToBase();
    im.FreeOver();
    if (grey)
        im.MetallizeGray(k);
    else
        im.MetallizeColor(k);
    im.FreeBase();
}

struct Case {
    int id;
    const char* dialog;
    int mode;
    const char* caption;
    const char* menu;
    CommandForm form;
    std::vector<std::pair<int, int>> sliders;  // empty: the dialog's start values
    std::function<void(ZOvUrize&)> member;
    int total;
};

std::vector<Case> Cases() {
    return {
        {32914, "CMetalDlg", 1, "金属（グレー）", "質感|金属（グレー）", CommandForm::Open, {{1066, 25}},
         [](ZOvUrize& im) { im.MetallizeGray(55); }, 3 * kH},
        {32914, "CMetalDlg", 1, "金属（グレー）", "質感|金属（グレー）", CommandForm::Open, {},
         [](ZOvUrize& im) { im.MetallizeGray(70); }, 3 * kH},
        {32917, "CLiquidDlg", 0, "溶けた金属（グレー）", "質感|溶けた金属（グレー）", CommandForm::Guarded,
         {{1066, 4}, {1067, 70}}, [](ZOvUrize& im) { Molten(im, 4, true, 10); }, 7 * kH},
        {32917, "CLiquidDlg", 0, "溶けた金属（グレー）", "質感|溶けた金属（グレー）", CommandForm::Guarded, {},
         [](ZOvUrize& im) { Molten(im, 1, true, 70); }, 4 * kH},
        // The command's total is (softness + 3) x H, as for the grey one.
        {32918, "CLiquidDlg", 1, "溶けた金属（カラー）", "質感|溶けた金属（カラー）", CommandForm::Guarded,
         {{1066, 5}, {1067, 33}}, [](ZOvUrize& im) { Molten(im, 5, false, 47); }, 8 * kH},
        {32919, "CLiquidDlg", 2, "イラスト", "アート|イラスト", CommandForm::Open, {{1066, 140}, {1067, 61}},
         [](ZOvUrize& im) { im.Illustrate(19, 140); }, 3 * kH},
        {32919, "CLiquidDlg", 2, "イラスト", "アート|イラスト", CommandForm::Open, {},
         [](ZOvUrize& im) { im.Illustrate(50, 31); }, 3 * kH},
        {32922, "CMetalDlg", 0, "金属（カラー）", "質感|金属（カラー）", CommandForm::Open, {{1066, 70}},
         [](ZOvUrize& im) { im.MetallizeColor(10); }, 2 * kH},
    };
}

}  // namespace

TEST_F(ArtCommandsTest, DialogValuesReachTheMembersAndEachRunIsOneUndoableState) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.sliders.size()));
        const EditorCommand* row = FindEditorCommand(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->menuPath, std::string("フィルタ|") + c.menu);
        EXPECT_EQ(row->form, c.form);

        sliders = c.sliders;
        ExpectRunGives(c.id, c.mode, kW, kH, c.member);
        EXPECT_EQ(dialogsSeen, std::vector<std::string>{c.dialog});
        ExpectOneRecordedRun(c.caption, c.total);
        EXPECT_TRUE(Photo().IsOverEmpty());

        ExpectSecondRunUndoesAndRedoes(c.id);
    }
    sliders.clear();
}

// The molten metal smooths before it metallizes: without the smoothing the bytes differ.
TEST_F(ArtCommandsTest, MoltenMetalIsNotThePlainMetal) {
    SetPhoto(Patterned(kW, kH));
    sliders = {{1066, 2}, {1067, 40}};
    ASSERT_TRUE(Run(32918));
    sliders.clear();
    EXPECT_NE(Current(), Direct(kW, kH, [](ZOvUrize& im) { im.MetallizeColor(40); }));
}

TEST_F(ArtCommandsTest, CancelChangesNothingAndAnUndoneTailSurvives) {
    SetPhoto(Patterned(kW, kH));
    ASSERT_TRUE(Run(32922));
    const Bytes first = Current();
    ASSERT_TRUE(Run(32914));
    const Bytes second = Current();
    doc->OnEditUndo();
    cancel = true;
    for (int id : {32914, 32917, 32918, 32919, 32922}) {
        SCOPED_TRACE(id);
        recorder->ranges.clear();
        recorder->texts.clear();
        ASSERT_TRUE(Run(id));
        ExpectIdle();
        EXPECT_EQ(Current(), first);
        EXPECT_TRUE(recorder->ranges.empty());
        EXPECT_TRUE(recorder->texts.empty());
        EXPECT_EQ(doc->CurrentState, 0);
        EXPECT_EQ(doc->LastState, 1);
        EXPECT_TRUE(Photo().IsOverEmpty());
    }
    cancel = false;
    doc->OnEditRedo();
    EXPECT_EQ(Current(), second);
}

// The guarded molten metals open nothing without a photo.
TEST_F(ArtCommandsTest, MoltenMetalsNeedAPhoto) {
    SetPhoto(nullptr);
    for (int id : {32917, 32918}) {
        // Past the enabling rule, as a routed id may come.
        RunEditorCommand(*doc, *FindEditorCommand(id));
        EXPECT_EQ(dialogsShown, 0) << id;
    }
}
