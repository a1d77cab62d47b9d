// The cell mosaics through the command frame: each dialog's sliders and radio buttons
// reach the members as their commands map them (light as a double, shade in tenths or,
// for the weave's saddles, in 255ths, the weave's code by its own table), each run is
// one undoable state with its caption and progress total, and Cancel does nothing.
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"

using namespace editor_test;

using MosaicCommandsTest = EditorCommandTest;

namespace {

constexpr int kW = 41;
constexpr int kH = 29;

struct Case {
    const char* what;
    int id;
    const char* caption;
    const char* dialog;
    std::vector<int> radios;  // clicked in this order
    std::vector<std::pair<int, int>> sliders;
    std::function<void(ZOvUrize&)> member;
    int progressRows = 2;
};

// The weave's type buttons in template order and the codes they run.
constexpr int kWeaveRadios[12] = {1187, 1062, 1195, 1072, 1060, 1061, 1193, 1194, 1059, 1188, 1073, 1075};
constexpr int kWeaveCodes[12] = {5, 4, 10, 9, 2, 3, 7, 8, 1, 6, 11, 12};

std::vector<Case> Cases() {
    std::vector<Case> cases = {
        {"chocolate bar", 32858, "板チョコ", "CTileMosaicDlg", {}, {{1066, 9}, {1067, 7}, {1068, 2}, {1069, 40}},
         [](ZOvUrize& im) { im.MosaicChocolateFeedHorizontal(9, 7, 2, 40, 40, 1); }},
        {"chocolate bar, negative amount", 32858, "板チョコ", "CTileMosaicDlg", {},
         {{1066, 6}, {1067, 5}, {1068, 3}, {1069, -255}},
         [](ZOvUrize& im) { im.MosaicChocolateFeedHorizontal(6, 5, 3, -255, -255, 1); }},
        {"single beads", 32859, "ビーズ", "CBeadsDlg", {1059}, {{1066, 5}, {1067, 30}, {1068, 77}, {1069, 2}},
         [](ZOvUrize& im) { im.MosaicBeadsSingle(5, 30.0, 77 * 0.1, 2); }},
        {"double beads", 32859, "ビーズ", "CBeadsDlg", {1060}, {{1066, 4}, {1067, 200}, {1068, 13}, {1069, 1}},
         [](ZOvUrize& im) { im.MosaicBeadsDouble(4, 200.0, 13 * 0.1, 1); }},
        {"circles", 32860, "円形", "CCircleMosaicDlg", {}, {{1066, 4}, {1067, 3}},
         [](ZOvUrize& im) { im.MosaicCircles(4, 3); }, 3},
        {"cylinders fed by rows, round along", 32861, "円筒", "CCylinderDlg", {1059, 1072},
         {{1066, 8}, {1067, 6}, {1068, 20}, {1069, 35}, {1070, 2}},
         [](ZOvUrize& im) { im.MosaicCylindersFeedHorizontal(8, 6, 20.0, 35 * 0.1, false, 2); }},
        {"cylinders fed by columns, round across", 32861, "円筒", "CCylinderDlg", {1060, 1073},
         {{1066, 5}, {1067, 9}, {1068, 0}, {1069, 120}, {1070, 3}},
         [](ZOvUrize& im) { im.MosaicCylindersFeedVertical(5, 9, 0.0, 120 * 0.1, true, 3); }},
        {"crystals upward", 32862, "結晶", "CCrystalDlg", {1060}, {{1066, 4}, {1067, 50}, {1068, 90}},
         [](ZOvUrize& im) { im.MosaicCrystalsUp(4, 50.0, 90 * 0.1); }},
        {"crystals downward", 32862, "結晶", "CCrystalDlg", {1061}, {{1066, 5}, {1067, 10}, {1068, 200}},
         [](ZOvUrize& im) { im.MosaicCrystalsDown(5, 10.0, 200 * 0.1); }},
    };
    for (int type = 0; type < 12; ++type) {
        const int code = kWeaveCodes[type];
        const double shade = type == 8 || type == 9 ? 150 * 0.00392156862745098 : 150 * 0.1;
        cases.push_back({"weave type", 32864, "縦横組織", "CWeaveDlg", {kWeaveRadios[type]},
                         {{1066, 4}, {1067, 60}, {1068, 150}},
                         [code, shade](ZOvUrize& im) { im.MosaicWeave(4, 60.0, shade, code); }});
    }
    return cases;
}

}  // namespace

// Every case: the member's bytes, one dialog of the command's class, the caption as
// status text and history row, the progress total, then undo and redo.
TEST_F(MosaicCommandsTest, DialogValuesReachTheMembersAndEachRunIsOneUndoableState) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.radios.empty() ? 0 : c.radios[0]));
        SetPhoto(Patterned(kW, kH));
        const Bytes start = Current();
        sliders = c.sliders;
        prepare = [&](TemplateDialog& d) {
            for (int id : c.radios)
                if (auto* b = d.control<QRadioButton>(id)) b->click();
        };
        ASSERT_TRUE(Run(c.id));
        ExpectIdle();
        EXPECT_EQ(dialogsSeen, std::vector<std::string>{c.dialog});
        EXPECT_EQ(Current(), Direct(kW, kH, c.member));
        EXPECT_NE(Current(), start);
        ExpectOneRecordedRun(c.caption, c.progressRows * kH);
        EXPECT_EQ(doc->CurrentState, 0);

        ExpectSecondRunUndoesAndRedoes(c.id);
    }
    prepare = {};
}

// The chocolate bar opens the tile dialog in its own set-up whatever mode the region
// tools use, and runs the row-fed tiles with the values the dialog opens with.
TEST_F(MosaicCommandsTest, ChocolateBarOpensTheChocolateSetUpAndItsStartValues) {
    SetPhoto(Patterned(kW, kH));
    std::string title;
    prepare = [&](TemplateDialog& d) { title = d.windowTitle().toStdString(); };
    ASSERT_TRUE(Run(32858));
    prepare = {};
    EXPECT_EQ(dialogModes, std::vector<int>{0});
    EXPECT_EQ(title, "板チョコ");
    EXPECT_EQ(Current(), Direct(kW, kH, [](ZOvUrize& im) { im.MosaicChocolateFeedHorizontal(50, 40, 10, 50, 50, 1); }));
}

// Cancel in any of the dialogs leaves the picture, the states and the history alone.
TEST_F(MosaicCommandsTest, CancelChangesNothing) {
    for (int id : {32858, 32859, 32860, 32861, 32862, 32864}) {
        SCOPED_TRACE(id);
        ExpectCancelChangesNothing(id, kW, kH);
    }
}
