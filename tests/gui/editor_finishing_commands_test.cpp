// The light sources, the moving spray and Japanese paper through the frame: the
// dialog's values reach the members as the commands pass them, each run is one
// undoable state with its caption and progress total, and Cancel does nothing.
#include <QComboBox>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "effects/light/LightSourceDlg.h"
#include "effects/spray/SprayMoveDlg.h"
#include "platform/Profile.h"

using namespace editor_test;

using FinishingCommandsTest = EditorCommandTest;

namespace {

constexpr int kW = 41;
constexpr int kH = 29;

struct Case {
    const char* name;
    int id;
    int templateId;
    int mode;
    const char* caption;
    const char* menu;
    std::vector<std::pair<int, int>> sliders;
    std::function<void(TemplateDialog&)> prepare;
    std::function<void(ZOvUrize&)> member;
    int total;
};

constexpr RgbBytes kBallColour{240, 120, 30};
constexpr RgbBytes kLaserColour{10, 200, 250};

// The light placed where a click would put it, off the centre the dialog starts with.
std::function<void(TemplateDialog&)> PlaceLight(int x, int y) {
    return [x, y](TemplateDialog& d) {
        auto& light = dynamic_cast<CLightSourceDlg&>(d);
        light.LightX = x;
        light.LightY = y;
    };
}

std::function<void(TemplateDialog&)> Direction(int index, int cx = 0, int cy = 0) {
    return [=](TemplateDialog& d) {
        d.control<QComboBox>(1214)->setCurrentIndex(index);
        auto& move = dynamic_cast<CSprayMoveDlg&>(d);
        move.CenterX = cx;
        move.CenterY = cy;
    };
}

std::vector<Case> Cases() {
    std::vector<Case> cases = {
        {"ball", 32909, 174, 0, "光源を追加（球体）", "光源を追加|球体", {{1066, 3}, {1067, 30}}, PlaceLight(9, 22),
         [](ZOvUrize& im) { im.AddLightBall(9, 22, 30, 3, 240, 120, 30); }, 2 * kH},
        {"cross laser", 32910, 174, 1, "光源を追加（クロスレーザー）", "光源を追加|クロスレーザー",
         {{1066, 2}, {1067, 45}}, PlaceLight(30, 5),
         [](ZOvUrize& im) { im.AddLightCrossLaser(30, 5, 45, 2, 10, 200, 250); }, 2 * kH},
        // The radius moved to 2 puts the rank on 12, the median of 25.
        {"washi", 32936, 181, 0, "和紙", "アート|和紙", {{1066, 2}, {1068, 3}}, {},
         [](ZOvUrize& im) {
             im.SprayEvenly(3);
             im.CopyToBase();
             im.FilterRank(2, 12);
         },
         (2 + 5) * kH},
    };
    const auto move = [](int direction, std::function<void(ZOvUrize&)> member, int cx = 0, int cy = 0) {
        return Case{"moving spray",       32996, 191, 0, "スプレー（移動）", "スプレー|移動", {{1066, 14}},
                    Direction(direction, cx, cy), std::move(member), 2 * kH};
    };
    cases.push_back(move(0, [](ZOvUrize& im) { im.SprayMoveRightToLeft(14); }));
    cases.push_back(move(1, [](ZOvUrize& im) { im.SprayMoveLeftToRight(14); }));
    cases.push_back(move(2, [](ZOvUrize& im) { im.SprayMoveTopToBottom(14); }));
    cases.push_back(move(3, [](ZOvUrize& im) { im.SprayMoveBottomToTop(14); }));
    cases.push_back(move(4, [](ZOvUrize& im) { im.SprayMoveFromCenter(14); }));
    cases.push_back(move(5, [](ZOvUrize& im) { im.SprayMoveFromPoint(14, 12, 20); }, 12, 20));
    return cases;
}

}  // namespace

TEST_F(FinishingCommandsTest, DialogValuesReachTheMembersAndEachRunIsOneUndoableState) {
    WriteProfileColor("color", "Light1_kyu", kBallColour);
    WriteProfileColor("color", "Light1_cross", kLaserColour);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.id));
        const EditorCommand* row = FindEditorCommand(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->menuPath, std::string("フィルタ|") + c.menu);
        EXPECT_EQ(row->form, c.id == 32936 ? CommandForm::Guarded : CommandForm::Open);

        sliders = c.sliders;
        prepare = c.prepare;
        ExpectRunGives(c.id, c.mode, kW, kH, c.member);
        EXPECT_EQ(templatesSeen, std::vector<int>{c.templateId});
        ExpectOneRecordedRun(c.caption, c.total);

        ExpectSecondRunUndoesAndRedoes(c.id);
    }
    sliders.clear();
    prepare = {};
}

// Untouched, the light sits at the picture's centre, and Japanese paper sprays with a
// roughness of 2 (a tenth of 41 / 10, brought up to the range's 2) and takes the
// median of the 7 x 7 windows.
TEST_F(FinishingCommandsTest, StartValuesReachTheMembers) {
    WriteProfileColor("color", "Light1_kyu", kBallColour);
    SetPhoto(Patterned(kW, kH));
    ASSERT_TRUE(Run(32909));
    // D = trunc(sqrt(41² + 29²)) = 50: spread 25, size 2.
    EXPECT_EQ(Current(), Direct(kW, kH, [](ZOvUrize& im) { im.AddLightBall(20, 14, 25, 2, 240, 120, 30); }));

    SetPhoto(Patterned(kW, kH));
    ASSERT_TRUE(Run(32936));
    EXPECT_EQ(Current(), Direct(kW, kH, [](ZOvUrize& im) {
                  im.SprayEvenly(2);
                  im.CopyToBase();
                  im.FilterRank(3, 24);
              }));
    EXPECT_EQ(recorder->ranges, std::vector<int>{8 * kH});
}

// The radius lowered without a mouse release (as the keyboard does) still moves the
// rank to the new median, so the filter after the spray never falls silent.
TEST_F(FinishingCommandsTest, WashiRankFollowsARadiusChangedWithoutRelease) {
    SetPhoto(Patterned(kW, kH));
    sliders = {{1066, 1}};
    ASSERT_TRUE(Run(32936));
    sliders.clear();
    const auto sprayOnly = [](ZOvUrize& im) { im.SprayEvenly(2); };
    EXPECT_EQ(Current(), Direct(kW, kH, [&](ZOvUrize& im) {
                  sprayOnly(im);
                  im.CopyToBase();
                  im.FilterRank(1, 4);
              }));
    EXPECT_NE(Current(), Direct(kW, kH, sprayOnly));
    EXPECT_EQ(recorder->ranges, std::vector<int>{6 * kH});
}

TEST_F(FinishingCommandsTest, CancelChangesNothing) {
    for (int id : {32909, 32910, 32936, 32996}) {
        SCOPED_TRACE(id);
        ExpectCancelChangesNothing(id, kW, kH);
    }
}
