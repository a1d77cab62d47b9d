// The twelve pile commands through the frame: "光沢なし" runs the command's own
// direction darkening, "光沢あり" the opposite one lightening; the shade is a slider
// over ten, the random tiles take their band from the second slider and their shade
// from the third. Each run is one undoable state with its caption, the progress total
// is twice the height (left and right) or width plus height (up and down), Cancel does
// nothing, and the rows sit under their submenus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "image/ZOvUrize.h"

using namespace editor_test;

using PileCommandsTest = EditorCommandTest;

namespace {

constexpr int kW = 41;
constexpr int kH = 29;

using Member = void (ZOvUrize::*)(int, double, int, int);

struct Row {
    int id;
    int mode;
    const char* menuPath;
    const char* caption;
    Member own;       // 光沢なし, lighten 0
    Member opposite;  // 光沢あり, lighten 1
    bool vertical;
};

const std::vector<Row>& Rows() {
    using Z = ZOvUrize;
    static const std::vector<Row> rows = {
        {33003, 0, "フィルタ|パイル|左から右へ", "パイル（左から右へ）", &Z::PileLeftToRight, &Z::PileRightToLeft,
         false},
        {33008, 1, "フィルタ|パイル|右から左へ", "パイル（右から左へ）", &Z::PileRightToLeft, &Z::PileLeftToRight,
         false},
        {33009, 2, "フィルタ|パイル|上から下へ", "パイル（上から下へ）", &Z::PileTopToBottom, &Z::PileBottomToTop,
         true},
        {33010, 3, "フィルタ|パイル|下から上へ", "パイル（下から上へ）", &Z::PileBottomToTop, &Z::PileTopToBottom,
         true},
        {33011, 4, "フィルタ|ランダムタイル|左から右へ", "ランダムタイル（左から右へ）", &Z::PileLeftToRight,
         &Z::PileRightToLeft, false},
        {33012, 5, "フィルタ|ランダムタイル|右から左へ", "ランダムタイル（右から左へ）", &Z::PileRightToLeft,
         &Z::PileLeftToRight, false},
        {33013, 6, "フィルタ|ランダムタイル|上から下へ", "ランダムタイル（上から下へ）", &Z::PileTopToBottom,
         &Z::PileBottomToTop, true},
        {33014, 7, "フィルタ|ランダムタイル|下から上へ", "ランダムタイル（下から上へ）", &Z::PileBottomToTop,
         &Z::PileTopToBottom, true},
        {33052, 8, "フィルタ|明るさパイル|左から右へ", "明るさパイル（左から右へ）", &Z::PileBrightnessLeftToRight,
         &Z::PileBrightnessRightToLeft, false},
        {33053, 9, "フィルタ|明るさパイル|右から左へ", "明るさパイル（右から左へ）", &Z::PileBrightnessRightToLeft,
         &Z::PileBrightnessLeftToRight, false},
        {33054, 10, "フィルタ|明るさパイル|上から下へ", "明るさパイル（上から下へ）", &Z::PileBrightnessTopToBottom,
         &Z::PileBrightnessBottomToTop, true},
        {33055, 11, "フィルタ|明るさパイル|下から上へ", "明るさパイル（下から上へ）", &Z::PileBrightnessBottomToTop,
         &Z::PileBrightnessTopToBottom, true},
    };
    return rows;
}

bool RandomTiles(const Row& r) { return r.mode >= 4 && r.mode < 8; }

}  // namespace

// Every row with either gloss: the member's bytes, one pile dialog in the row's mode,
// the caption as status text and history row, the progress total, then undo and redo
// of a second run.
TEST_F(PileCommandsTest, DialogValuesReachTheMemberOfTheGlossAndEachRunIsOneUndoableState) {
    for (const Row& r : Rows()) {
        for (int button : {1059, 1060}) {
            SCOPED_TRACE(std::string(r.caption) + (button == 1059 ? " 光沢あり" : " 光沢なし"));
            SetPhoto(Patterned(kW, kH));
            const Bytes start = Current();
            const bool tiles = RandomTiles(r);
            // The band stays below the picture's sides so that more than one shows.
            sliders = {{1066, 7}, {1067, tiles ? 3 : 45}, {1068, tiles ? 62 : 200}};
            radio = button;
            ASSERT_TRUE(Run(r.id));
            ExpectIdle();
            EXPECT_EQ(dialogsSeen, std::vector<std::string>{"CPileDlg"});
            EXPECT_EQ(dialogModes, std::vector<int>{r.mode});
            const double shade = (tiles ? 62 : 45) * 0.1;
            const int thickness = tiles ? 3 : 1;
            const Bytes expected = Direct(kW, kH, [&](ZOvUrize& im) {
                if (button == 1060)
                    (im.*r.own)(7, shade, thickness, 0);
                else
                    (im.*r.opposite)(7, shade, thickness, 1);
            });
            EXPECT_EQ(Current(), expected);
            EXPECT_NE(Current(), start);
            ExpectOneRecordedRun(r.caption, r.vertical ? kW + kH : 2 * kH);
            EXPECT_EQ(doc->CurrentState, 0);

            ExpectSecondRunUndoesAndRedoes(r.id);
        }
    }
    sliders.clear();
    radio = 0;
}

// OK on the dialog as it opens: the opposite direction lightening, length 10, shade
// 10.0, a band of one (random tiles: of ten).
TEST_F(PileCommandsTest, TheStartValuesRunTheOppositeDirectionLightening) {
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.caption);
        SetPhoto(Patterned(kW, kH));
        ASSERT_TRUE(Run(r.id));
        const int thickness = RandomTiles(r) ? 10 : 1;
        EXPECT_EQ(Current(), Direct(kW, kH, [&](ZOvUrize& im) { (im.*r.opposite)(10, 10.0, thickness, 1); }));
    }
}

// A shade of 0 goes over as 0.0: a brightness pile then leaves the picture as it was.
TEST_F(PileCommandsTest, ShadeZeroLeavesABrightnessPileUnchanged) {
    for (int id : {33052, 33055}) {
        SCOPED_TRACE(id);
        SetPhoto(Patterned(kW, kH));
        const Bytes start = Current();
        sliders = {{1067, 0}};
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(Current(), start);
        EXPECT_EQ(doc->CurrentState, 0);
    }
    sliders.clear();
}

TEST_F(PileCommandsTest, RowsSitUnderTheirSubmenusInTheOpenForm) {
    for (const Row& r : Rows()) {
        const EditorCommand* row = FindEditorCommand(r.id);
        ASSERT_NE(row, nullptr) << r.id;
        EXPECT_EQ(row->menuPath, r.menuPath);
        EXPECT_EQ(row->caption, r.caption);
        EXPECT_EQ(row->form, CommandForm::Open);
        EXPECT_EQ(row->dialog, 195);
        EXPECT_EQ(row->mode, r.mode);
    }
}

TEST_F(PileCommandsTest, CancelChangesNothing) {
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.caption);
        ExpectCancelChangesNothing(r.id, kW, kH);
    }
}
