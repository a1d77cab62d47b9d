// The spray dialog's commands through the frame: each opens the dialog in its mode,
// its sliders and drawing colour reach the member as the command passes them, each run
// is one undoable state with its caption and progress total, and Cancel does nothing.
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/Profile.h"

using namespace editor_test;

using SprayCommandsTest = EditorCommandTest;

namespace {

// The picture size every case uses; with kH at 26 the expected progress totals come out as 52, 63
// or 234.
constexpr int kW = 37;
constexpr int kH = 26;

// Which progress total a case expects. Only the four sheen rows use NineHeights, and they are also
// the only rows checked for the guarded form.
enum Total { TwiceHeight, WidthPlusHeight, NineHeights };

// One spray-dialog command. The member lambda runs the expected effect directly on a fresh
// picture, sliders pairs a slider id with the value it is set to, and total stays TwiceHeight
// unless the row names another.
struct Case {
    int id;
    int mode;
    const char* caption;
    const char* menu;
    std::vector<std::pair<int, int>> sliders;
    std::function<void(ZOvUrize&)> member;
    Total total = TwiceHeight;
};

// The drawing colour each colour mode finds in the profile.
constexpr RgbBytes kEdgeColour{200, 30, 90};
constexpr RgbBytes kSandColour{20, 160, 40};
constexpr RgbBytes kSandOnBlackColour{250, 250, 10};

// The modes run 0 to 28 in row order, one row each, so each row's mode is its index in the list.
std::vector<Case> Cases() {
    return {
        {32911, 0, "スプレー（均等）", "スプレー|均等", {{1066, 7}}, [](ZOvUrize& im) { im.SprayEvenly(7); }},
        {32912, 1, "カットガラス（縦横）", "ガラス|カットガラス（縦横）", {{1066, 12}},
         [](ZOvUrize& im) { im.CutGlassGrid(12); }},
        {32913, 2, "ブロックガラス", "ガラス|ブロックガラス", {{1066, 9}}, [](ZOvUrize& im) { im.BlockGlass(9); }},
        {32989, 3, "砂絵", "アート|砂絵", {{1066, 40}}, [](ZOvUrize& im) { im.PaintSand(40); }},
        {32990, 4, "スプレー（水平）", "スプレー|水平", {{1066, 8}}, [](ZOvUrize& im) { im.SprayHorizontal(8); }},
        {32991, 5, "スプレー（垂直）", "スプレー|垂直", {{1066, 8}}, [](ZOvUrize& im) { im.SprayVertical(8); }},
        {32992, 6, "スプレー（右上がり）", "スプレー|右上がり", {{1066, 8}},
         [](ZOvUrize& im) { im.SprayRisingDiagonal(8); }},
        {32993, 7, "スプレー（左上がり）", "スプレー|左上がり", {{1066, 8}},
         [](ZOvUrize& im) { im.SprayFallingDiagonal(8); }},
        {32994, 8, "スプレー（任意の角度）", "スプレー|任意の角度", {{1066, 10}, {1067, -90}},
         [](ZOvUrize& im) { im.SprayAtAngle(10, -90); }},
        // The lines pass a band of 1 whatever the hidden slider holds.
        {32997, 9, "ライン（水平）", "ライン|水平", {{1066, 15}, {1067, 30}},
         [](ZOvUrize& im) { im.StreakHorizontal(15, 1); }},
        {32998, 10, "ライン（垂直）", "ライン|垂直", {{1066, 15}, {1067, 30}},
         [](ZOvUrize& im) { im.StreakVertical(15, 1); }, WidthPlusHeight},
        {33000, 11, "油絵", "アート|油絵", {{1066, 2}, {1067, 20}}, [](ZOvUrize& im) { im.PaintOil(2, 20); }},
        {33001, 12, "ランダム（横）", "モザイク|ランダム（横）", {{1066, 12}, {1067, 3}},
         [](ZOvUrize& im) { im.StreakHorizontal(12, 3); }},
        {33002, 13, "ランダム（縦）", "モザイク|ランダム（縦）", {{1066, 12}, {1067, 3}},
         [](ZOvUrize& im) { im.StreakVertical(12, 3); }},
        {33004, 14, "カットガラス（水平）", "ガラス|カットガラス（水平）", {{1066, 6}},
         [](ZOvUrize& im) { im.CutGlassHorizontal(6); }},
        {33005, 15, "カットガラス（垂直）", "ガラス|カットガラス（垂直）", {{1066, 6}},
         [](ZOvUrize& im) { im.CutGlassVertical(6); }},
        {33017, 16, "ノイズ（全面カラー）", "ノイズ|全面カラー", {{1066, 60}},
         [](ZOvUrize& im) { im.AddNoiseColor(60); }},
        {33018, 17, "ノイズ（全面グレー）", "ノイズ|全面グレー", {{1066, 60}},
         [](ZOvUrize& im) { im.AddNoiseGray(60); }},
        {33021, 18, "エッジ（濃淡で描く）", "エッジ|濃淡で描く", {{1066, 5}, {1067, -200}},
         [](ZOvUrize& im) { im.TraceEdgesShaded(5, -200); }},
        {33022, 19, "エッジ（指定色で描く）", "エッジ|指定色で描く", {{1066, 5}},
         [](ZOvUrize& im) { im.TraceEdgesInGivenColor(5, MakeColorRef(kEdgeColour)); }},
        {33047, 20, "砂絵（単一色・白ベース）", "アート|砂絵（単一色・白ベース）", {{1066, 30}},
         [](ZOvUrize& im) { im.PaintSandOnWhite(30, MakeColorRef(kSandColour)); }},
        {33048, 21, "砂絵（単一色・黒ベース）", "アート|砂絵（単一色・黒ベース）", {{1066, 30}},
         [](ZOvUrize& im) { im.PaintSandOnBlack(30, MakeColorRef(kSandOnBlackColour)); }},
        {33062, 22, "パール", "質感|パール", {{1066, 6}}, [](ZOvUrize& im) { im.AddPearlSheen(6); }, NineHeights},
        {33063, 23, "もやをかける", "ぼかし|もやをかける", {{1066, 6}}, [](ZOvUrize& im) { im.AddHaze(6); },
         NineHeights},
        {33064, 24, "くすませる", "ぼかし|くすませる", {{1066, 6}}, [](ZOvUrize& im) { im.AddDullness(6); },
         NineHeights},
        {33065, 25, "ほんのり光る", "輪郭|ほんのり光る", {{1066, 6}}, [](ZOvUrize& im) { im.AddSoftGlow(6); },
         NineHeights},
        {33067, 26, "スプレー（輪郭）", "スプレー|輪郭", {{1066, 9}, {1067, 4}},
         [](ZOvUrize& im) { im.SprayOutline(9, 4); }},
        {33068, 27, "エッジ（カラーで描く）", "エッジ|カラーで描く", {{1066, 30}},
         [](ZOvUrize& im) { im.TraceEdgesInColor(30); }},
        {33069, 28, "スプレー（白く）", "スプレー|白く", {{1066, 9}}, [](ZOvUrize& im) { im.SprayWhite(9); }},
    };
}

// Maps a Total to its number: TwiceHeight gives 2 × 26 = 52, WidthPlusHeight gives 37 + 26 = 63,
// and NineHeights gives 9 × 26 = 234.
int TotalOf(Total t) { return t == TwiceHeight ? 2 * kH : t == WidthPlusHeight ? kW + kH : 9 * kH; }

}  // namespace

TEST_F(SprayCommandsTest, DialogValuesReachTheMembersAndEachRunIsOneUndoableState) {
    // The colour modes read their drawing colour from these profile keys, so they are written
    // before any run. That way the dialog hands over the same colour the expected lambdas build
    // from the constants.
    WriteProfileColor("color", "edge_color", kEdgeColour);
    WriteProfileColor("color", "sand2_color", kSandColour);
    WriteProfileColor("color", "sand3_color", kSandOnBlackColour);
    const std::vector<Case> cases = Cases();
    // Guards the table's length, so a dropped or added row fails here and does not silently shrink
    // the loop.
    ASSERT_EQ(cases.size(), 29u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const EditorCommand* row = FindEditorCommand(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->menuPath, std::string("フィルタ|") + c.menu);
        // Only the NineHeights rows are expected in the guarded form, and
        // SheensWithoutAPhotoOpenNothing checks those same four ids. Every other row is expected
        // in the open form.
        EXPECT_EQ(row->form, c.total == NineHeights ? CommandForm::Guarded : CommandForm::Open);

        // The sliders stay set for the second run below. They are cleared after the loop so later
        // tests open the dialog at its start values.
        sliders = c.sliders;
        ExpectRunGives(c.id, c.mode, kW, kH, c.member);
        EXPECT_EQ(dialogsSeen, std::vector<std::string>{"CSprayDlg"});
        ExpectOneRecordedRun(c.caption, TotalOf(c.total));
        EXPECT_TRUE(Photo().IsOverEmpty());

        // The second run gives undo a state to step back to, after the first run's bytes have been
        // checked.
        ExpectSecondRunUndoesAndRedoes(c.id);
    }
    sliders.clear();
}

// A colour picked in the dialog is stored and reaches the member at once.
TEST_F(SprayCommandsTest, PickedColourReachesTheSandPicture) {
    SetPhoto(Patterned(kW, kH));
    // Clicking button 1225 opens a colour dialog from inside the spray dialog, which is why two
    // dialogs are counted below.
    prepare = [](TemplateDialog& d) { qobject_cast<QPushButton*>(d.item(1225))->click(); };
    ASSERT_TRUE(Run(33047));
    prepare = {};
    EXPECT_EQ(dialogsShown, 2);  // the spray dialog and the colour dialog
    // The slider is left at its start value, so the member gets 100 and the colour picked in the
    // dialog.
    EXPECT_EQ(Current(), Direct(kW, kH, [](ZOvUrize& im) { im.PaintSandOnWhite(100, MakeColorRef(30, 144, 255)); }));
    // The picked colour ends up under sand2_color, the key that
    // DialogValuesReachTheMembersAndEachRunIsOneUndoableState writes for this mode before its
    // runs.
    EXPECT_EQ(MakeColorRef(GetProfileColor("color", "sand2_color", 0)), MakeColorRef(30, 144, 255));
}

// The sheens need a photo: without one nothing opens.
TEST_F(SprayCommandsTest, SheensWithoutAPhotoOpenNothing) {
    SetPhoto(nullptr);
    for (int id : {33062, 33063, 33064, 33065}) {
        // Run's result is not checked here; the only thing asserted is that no dialog was shown.
        Run(id);
        EXPECT_EQ(dialogsShown, 0) << id;
    }
}

TEST_F(SprayCommandsTest, CancelChangesNothing) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.caption);
        // Each of the 29 rows is checked on a fresh 37 by 26 picture.
        ExpectCancelChangesNothing(c.id, kW, kH);
    }
}
