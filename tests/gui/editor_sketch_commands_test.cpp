// The contour and sketch commands through the frame: each opens its dialog (the sketch
// dialog in its mode), the direction button and sliders reach the pipeline, each run
// is one undoable state with its caption as status text and history row and its
// progress total, the layers are released, and Cancel does nothing. The pastel's
// second id runs the pastel; the menu holds the items with their separators.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "effects/sketch/SketchPipeline.h"

using namespace editor_test;

using SketchCommandsTest = EditorCommandTest;

namespace {

constexpr int kSizes[][2] = {{37, 26}, {23, 14}};

// The direction buttons in grid order.
constexpr int kDirectionButton[] = {1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195};

struct Case {
    int id;
    int mode;  // -1: the contour
    const char* caption;
    const char* menu;
    int direction;
    std::vector<std::pair<int, int>> sliders;  // 1066 .. 1070, within the mode's ranges
    int totalRows;                             // progress total / height
};

std::vector<Case> Cases() {
    return {
        {32879, -1, "輪郭を描く", "輪郭|輪郭を描く", 1, {{1066, 2}, {1067, 2}}, 2},
        // Ink totals: (vagueness + 4) x H, the ink wash one more.
        {32920, 0, "カラーインク", "輪郭|カラーインク", 3, {{1066, 3}, {1067, 1}, {1068, 0}, {1069, 25}, {1070, 40}},
         4},
        {32921, 1, "水墨画", "輪郭|水墨画", 8, {{1066, 4}, {1067, 3}, {1068, 5}, {1069, 60}, {1070, 10}}, 10},
        {32923, 2, "黒インク", "輪郭|黒インク", 0, {{1066, 3}, {1067, 2}, {1068, 2}, {1069, 30}, {1070, 150}}, 6},
        {32942, 3, "トレース", "スケッチ|トレース", 5, {{1066, 2}, {1067, 1}}, 4},
        {32943, 4, "色鉛筆", "スケッチ|色鉛筆", 0, {{1066, 3}, {1067, 2}, {1068, 5}, {1069, 180}}, 6},
        {32944, 5, "鉛筆", "スケッチ|鉛筆", 7, {{1066, 5}, {1067, 3}, {1068, 1}, {1069, 100}}, 7},
        {32945, 6, "ペン", "スケッチ|ペン", 2, {{1066, 3}, {1067, 2}, {1068, 3}, {1069, 240}}, 6},
        {32946, 7, "パステル画", "スケッチ|パステル画", 6, {{1066, 3}, {1067, 3}, {1068, 9}, {1069, 150}}, 6},
        {32947, 8, "木炭画", "スケッチ|木炭画", 1, {{1066, 1}, {1067, 1}, {1068, 4}, {1069, 200}}, 7},
        {32948, 9, "コンテ画", "スケッチ|コンテ画", 3, {{1066, 3}, {1067, 2}, {1068, 15}, {1069, 254}}, 6},
    };
}

int SliderAt(const Case& c, int id) {
    for (const auto& [slider, value] : c.sliders)
        if (slider == id) return value;
    return 0;
}

// What the pipeline makes of the current pixels with the case's values.
std::function<void(ZOvUrize&)> Steps(const Case& c) {
    const SketchValues v{c.direction,        SliderAt(c, 1066), SliderAt(c, 1067),
                         SliderAt(c, 1068), SliderAt(c, 1069), SliderAt(c, 1070)};
    if (c.mode < 0)
        return [v](ZOvUrize& im) {
            im.CopyToBase();
            sketch::DrawContour(im, {v.direction, v.sensitivity, v.strength});
            im.FreeBase();
        };
    return [v, mode = c.mode](ZOvUrize& im) {
        im.FreeBase();
        sketch::RunSketch(im, mode, v);
    };
}

// Whether the popup or any popup below it holds an item of `id`.
bool HasItem(const MenuItem& popup, int id) {
    for (const MenuItem& m : popup.items)
        if ((m.kind == MenuItem::Kind::Command && m.id == id) || (m.kind == MenuItem::Kind::Popup && HasItem(m, id)))
            return true;
    return false;
}

}  // namespace

TEST_F(SketchCommandsTest, DialogValuesReachThePipelineAndEachRunIsOneUndoableState) {
    for (const Case& c : Cases()) {
        const EditorCommand* row = FindEditorCommand(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->menuPath, std::string("フィルタ|") + c.menu);
        EXPECT_EQ(row->form, c.mode < 0 ? CommandForm::Open : CommandForm::Guarded);
        radio = kDirectionButton[c.direction];
        sliders = c.sliders;
        for (const auto& [w, h] : kSizes) {
            SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(w) + "x" + std::to_string(h));
            ExpectRunGives(c.id, c.mode < 0 ? 0 : c.mode, w, h, Steps(c));
            EXPECT_EQ(templatesSeen, std::vector<int>{c.mode < 0 ? 162 : 178});
            EXPECT_EQ(dialogsSeen, std::vector<std::string>{c.mode < 0 ? "CContourDlg" : "CSketchDlg"});
            ExpectOneRecordedRun(c.caption, c.totalRows * h);
            EXPECT_TRUE(Photo().IsOverEmpty());
        }
        ExpectSecondRunUndoesAndRedoes(c.id);
    }
    radio = 0;
    sliders.clear();
}

// The inks leave a mask the photo had as it was; the trace modes drop it.
TEST_F(SketchCommandsTest, InksKeepTheMaskTheTraceModesReleaseIt) {
    for (const Case& c : Cases()) {
        if (c.mode < 0) continue;
        SCOPED_TRACE(c.caption);
        SetPhoto(Patterned(20, 15));
        Photo().SetMask(77);
        const Bytes mask = Of(Photo(), Photo().maskPixels);
        sliders = c.sliders;
        ASSERT_TRUE(Run(c.id));
        EXPECT_EQ(doc->LastState, 0);
        EXPECT_TRUE(Photo().IsBaseEmpty());
        EXPECT_TRUE(Photo().IsOverEmpty());
        EXPECT_EQ(Of(Photo(), Photo().maskPixels), c.mode <= 2 ? mask : Bytes());
    }
    sliders.clear();
}

// The pastel's second id: the same dialog and mode, the same bytes and caption.
TEST_F(SketchCommandsTest, SecondPastelIdRunsThePastel) {
    sliders = {{1066, 4}, {1067, 2}, {1068, 7}, {1069, 90}};
    radio = 1193;
    std::vector<Bytes> results;
    for (int id : {32946, 33066}) {
        SetPhoto(Patterned(31, 22));
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(templatesSeen, std::vector<int>{178});
        EXPECT_EQ(dialogModes, std::vector<int>{7});
        ExpectOneRecordedRun("パステル画", 6 * 22);
        EXPECT_TRUE(Photo().IsMaskEmpty());
        results.push_back(Current());
    }
    EXPECT_EQ(results[0], results[1]);
    ExpectSecondRunUndoesAndRedoes(33066);
    radio = 0;
    sliders.clear();
}

// The contour with the centre button gives no filter: still an undo step with its
// row, equal to the picture before.
TEST_F(SketchCommandsTest, ContourWithoutAFilterLeavesAStepEqualToThePicture) {
    SetPhoto(Patterned(25, 19));
    const Bytes before = Current();
    radio = 1187;
    ASSERT_TRUE(Run(32879));
    radio = 0;
    ExpectIdle();
    EXPECT_EQ(doc->LastState, 0);
    ExpectOneRecordedRun("輪郭を描く", 2 * 19);
    EXPECT_EQ(Current(), before);
    ASSERT_TRUE(Run(32920));
    doc->OnEditUndo();
    EXPECT_EQ(Current(), before);
}

TEST_F(SketchCommandsTest, CancelChangesNothing) {
    std::vector<int> ids;
    for (const Case& c : Cases()) ids.push_back(c.id);
    ids.push_back(33066);
    for (int id : ids) {
        SCOPED_TRACE(id);
        ExpectCancelChangesNothing(id, 21, 16);
    }
}

// Guarded: without a photo no dialog opens, whatever routes the id. The contour relies
// on its enabling rule, which disables it without a photo.
TEST_F(SketchCommandsTest, WithoutAPhotoNothingOpens) {
    SetPhoto(nullptr);
    for (const Case& c : Cases()) {
        RunEditorCommand(*doc, *FindEditorCommand(c.id));
        EXPECT_EQ(dialogsShown, 0) << c.id;
    }
    RunEditorCommand(*doc, *FindEditorCommand(33066));
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(32879).enabled);
}

// The items of "輪郭" and "スケッチ" with their separators, the two popups beside the
// edge traces'; the pastel's second id has no item, no enabling rule (so compositing,
// which disables the others, leaves it enabled) and the prompt of its string entry.
TEST_F(SketchCommandsTest, MenuItemsSeparatorsAndTheSecondPastelId) {
    const MenuData menu = EditorMenu();
    const MenuItem& filters = menu[0].items.at(1);
    ASSERT_EQ(filters.text, "フィルタ");
    constexpr int kSeparator = 0;
    const auto items = [&](const QString& popup) {
        std::vector<std::pair<int, QString>> v;
        for (const MenuItem& p : filters.items)
            if (p.kind == MenuItem::Kind::Popup && p.text == popup)
                for (const MenuItem& m : p.items)
                    v.emplace_back(m.kind == MenuItem::Kind::Separator ? kSeparator : m.id, m.text);
        return v;
    };
    using Items = std::vector<std::pair<int, QString>>;
    EXPECT_EQ(items("輪郭"), (Items{{32879, "輪郭を描く"},
                                    {kSeparator, ""},
                                    {32920, "カラーインク"},
                                    {32921, "水墨画"},
                                    {32923, "黒インク"},
                                    {kSeparator, ""},
                                    {33065, "ほんのり光る"}}));
    EXPECT_EQ(items("スケッチ"), (Items{{32942, "トレース"},
                                        {kSeparator, ""},
                                        {32946, "パステル画"},
                                        {32947, "木炭画"},
                                        {32948, "コンテ画"},
                                        {kSeparator, ""},
                                        {32943, "色鉛筆"},
                                        {32944, "鉛筆"},
                                        {32945, "ペン"}}));
    std::vector<QString> popups;
    for (const MenuItem& p : filters.items)
        if (p.kind == MenuItem::Kind::Popup) popups.push_back(p.text);
    const auto edge = std::find(popups.begin(), popups.end(), "エッジ");
    ASSERT_NE(edge, popups.end());
    ASSERT_LT(edge + 2, popups.end());
    EXPECT_EQ(*(edge + 1), "輪郭");
    EXPECT_EQ(*(edge + 2), "スケッチ");

    EXPECT_FALSE(HasItem(menu[0], 33066));
    EXPECT_TRUE(HasItem(menu[0], 32946));
    EXPECT_NE(doc->Commands().FindHandler(33066), nullptr);
    EXPECT_EQ(doc->Commands().FindUpdate(33066), nullptr);
    EXPECT_NE(doc->Commands().FindUpdate(32946), nullptr);

    CommandRegistry& registry = CommandRegistry::Instance();
    InstallEditorPrompts(registry);
    EXPECT_EQ(registry.Prompt(33066), "パステル");
    EXPECT_EQ(registry.ToolTip(33066), "パステル");
    EXPECT_EQ(registry.Prompt(33067), "スプレー（輪郭）");
    EXPECT_EQ(registry.ToolTip(33067), "スプレー（輪郭）");

    SetPhoto(Patterned(8, 8));
    doc->CompositeMode = 1;
    EXPECT_TRUE(registry.UpdateUi(33066).enabled);
    for (const Case& c : Cases()) EXPECT_FALSE(registry.UpdateUi(c.id).enabled) << c.id;
    doc->CompositeMode = 0;
    for (const Case& c : Cases()) EXPECT_TRUE(registry.UpdateUi(c.id).enabled) << c.id;
}
