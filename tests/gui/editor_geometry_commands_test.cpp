// The flip, turn, roll, resize and reduced-image commands through the frame: each row's
// values reach its member, the turns, rolls and resizes leave the picture at its new
// size in the state file and in the left pane, undo and redo bring back either size
// with its bytes, and what the picture's size rules out is refused with a message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "editor_fixture.h"
#include "platform/LittleEndian.h"
#include "platform/Profile.h"
#include "resources/Strings.h"
#include "document/Globals.h"
#include "views/TavrelView.h"

using namespace editor_test;

namespace {

struct Size {
    int w, h;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Case {
    int id;
    const char* caption;
    const char* menu;
    int templateId;  // 0: no dialog
    std::function<void(TemplateDialog&)> answer;
    std::function<void(ZOvUrize&)> member;
    Size size;        // after the command, on the kW x kH picture
    int64_t progress;
};

constexpr int kW = 41;
constexpr int kH = 29;

// Types a size into the size dialogs' edits, the aspect lock off, and picks the
// interpolation.
std::function<void(TemplateDialog&)> TypeSize(int w, int h, int interpolation = -1) {
    return [=](TemplateDialog& d) {
        d.control<QCheckBox>(1192)->setChecked(false);
        if (interpolation >= 0) d.control<QComboBox>(1214)->setCurrentIndex(interpolation);
        d.control<QLineEdit>(1218)->setText(QString::number(w));
        d.control<QLineEdit>(1219)->setText(QString::number(h));
    };
}

std::function<void(TemplateDialog&)> Sliders(int first, int second) {
    return [=](TemplateDialog& d) {
        d.control<QSlider>(1066)->setValue(first);
        d.control<QSlider>(1067)->setValue(second);
    };
}

std::vector<Case> Cases() {
    const auto flip = [](int id, const char* caption, void (ZOvUrize::*m)()) {
        return Case{id, caption, caption, 0, {}, [m](ZOvUrize& im) { (im.*m)(); }, {kW, kH}, 2 * kH};
    };
    return {
        flip(32873, "垂直方向に反転", &ZOvUrize::FlipVertical),
        flip(32874, "水平方向に反転", &ZOvUrize::FlipHorizontal),
        flip(32875, "水平・垂直に反転", &ZOvUrize::FlipBoth),
        flip(32969, "180度回転", &ZOvUrize::Rotate180),
        flip(33043, "水平に半分を反転", &ZOvUrize::FlipHalfHorizontal),
        flip(33044, "垂直に半分を反転", &ZOvUrize::FlipHalfVertical),
        flip(33045, "水平・垂直に半分を反転", &ZOvUrize::FlipHalfBoth),
        {32967, "時計回りに90度回転", "時計回りに90度回転", 0, {}, [](ZOvUrize& im) { im.Rotate90Clockwise(); },
         {kH, kW}, kW + kH},
        {32968, "反時計回りに90度回転", "反時計回りに90度回転", 0, {},
         [](ZOvUrize& im) { im.Rotate90CounterClockwise(); }, {kH, kW}, kW + kH},
        // Shade 50 on a width of 41: -50 / 41 x 30; angle 90: trunc(90 x 41 / 360) = 10.
        {33015, "ロール（水平）", "フィルタ|変形|ロール（水平）", 198, Sliders(50, 90),
         [](ZOvUrize& im) { im.RollHorizontal(-50.0 / kW * 30.0, 10); }, {12, kH}, 2 * kH},
        // Height 29: 2 trunc(29 / 2 pi) = 8 rows, a total of 4 x 4; angle 200 turns 16.
        {33016, "ロール（垂直）", "フィルタ|変形|ロール（垂直）", 198, Sliders(-30, 200),
         [](ZOvUrize& im) { im.RollVertical(30.0 / kH * 30.0, 16); }, {kW, 8}, 16},
        {33006, "拡大・縮小", "拡大・縮小", 193, TypeSize(70, 13, 0), [](ZOvUrize& im) { im.ResizeNearest(70, 13); },
         {70, 13}, 26},
        {33006, "拡大・縮小", "拡大・縮小", 193, TypeSize(20, 50), [](ZOvUrize& im) { im.ResizeBilinear(20, 50); },
         {20, 50}, 100},
        {33007, "綺麗に縮小", "綺麗に縮小", 196, TypeSize(17, 9),
         [](ZOvUrize& im) { im.ShrinkAveraged(17, 9, 0xFFFFFF); }, {17, 9}, 18},
        {33056, "縮小画像（織り込む）", "縮小画像（織り込む）", 199, {}, [](ZOvUrize& im) { im.TileThumbnailsWoven(10); },
         {kW, kH}, 2 * kH},
        {33057, "縮小画像（半透明）", "縮小画像（半透明）", 199, {},
         [](ZOvUrize& im) { im.TileThumbnailsTranslucent(10); }, {kW, kH}, 2 * kH},
        {33058, "縮小画像（万華鏡）", "縮小画像（万華鏡）", 199, {},
         [](ZOvUrize& im) { im.TileThumbnailsKaleidoscope(10); }, {kW, kH}, 2 * kH},
    };
}

// The width and height a state file starts with.
Size StoredSize(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {-1, -1};
    const QByteArray head = f.read(8);
    if (head.size() != 8) return {-1, -1};
    const auto* p = reinterpret_cast<const uint8_t*>(head.constData());
    return {Int32At(p), Int32At(p + 4)};
}

}  // namespace

class GeometryCommandsTest : public EditorCommandTest {
protected:
    Size PhotoSize() { return {Photo().width, Photo().height}; }
    // The bytes the member gives on the test picture, at the size it gives.
    std::pair<Size, Bytes> DirectSized(const std::function<void(ZOvUrize&)>& member) {
        setProgressHost(nullptr);
        std::unique_ptr<ZOvUrize> im(Patterned(kW, kH));
        im->CopyToBase();
        member(*im);
        host.Install();
        return {{im->width, im->height}, Of(*im, im->currentPixels)};
    }
};

TEST_F(GeometryCommandsTest, ValuesReachTheMembersAndTheStateHoldsTheNewSize) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.caption);
        const EditorCommand* row = FindEditorCommand(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->menuPath, c.templateId == 198 ? std::string(c.menu) : std::string("編集|") + c.menu);
        EXPECT_EQ(row->form, CommandForm::Guarded);
        EXPECT_EQ(row->dialog, c.templateId);
        const bool resizes = c.size != Size{kW, kH} || c.id == 32967 || c.id == 32968;
        EXPECT_EQ(row->repaint, resizes ? Repaint::SizeChanging : Repaint::ImageRect);

        SetPhoto(Patterned(kW, kH));
        Photo().SetMask(40);  // a layer of the old picture, gone after a size change
        ASSERT_TRUE(doc->CommitHistoryStep("開く"));
        recorder->texts.clear();
        const Bytes start = Current();
        prepare = c.answer;
        ASSERT_TRUE(Run(c.id));
        prepare = nullptr;
        ExpectIdle();
        EXPECT_EQ(templatesSeen, c.templateId ? std::vector<int>{c.templateId} : std::vector<int>{});
        EXPECT_EQ(TheLeftView->DrawMode, 4);
        const auto [size, bytes] = DirectSized(c.member);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(PhotoSize(), c.size);
        EXPECT_EQ(Current(), bytes);
        ExpectOneRecordedRun(c.caption, int(c.progress));
        EXPECT_EQ(Photo().IsMaskEmpty(), resizes);
        EXPECT_EQ(StoredSize(doc->MakeTempFileName(1)), c.size);

        // Undo gives back the old size and bytes, redo the new ones.
        const Bytes after = Current();
        doc->OnEditUndo();
        EXPECT_EQ(PhotoSize(), (Size{kW, kH}));
        EXPECT_EQ(Current(), start);
        doc->OnEditRedo();
        EXPECT_EQ(PhotoSize(), c.size);
        EXPECT_EQ(Current(), after);
    }
}

// A 300 x 200 photo turned a quarter: a 200 x 300 state, a total of 500, and the left
// pane shows it as it shows a 200 x 300 photo: scale, image rectangle and scroll range
// recomputed (in fit mode and at 1:1). Undo brings the 300 x 200 picture back.
TEST_F(GeometryCommandsTest, AQuarterTurnRefitsTheLeftPane) {
    ASSERT_NE(TheLeftView, nullptr);
    frame->show();
    const auto shown = [] {
        QApplication::processEvents();
        return std::tuple(TheLeftView->Scale, TheLeftView->GetImageDisplayRect(),
                          TheLeftView->horizontalScrollBar()->maximum(), TheLeftView->verticalScrollBar()->maximum());
    };
    for (const uint8_t fit : {uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(int(fit));
        TheLeftView->FitToWindow = fit;
        SetPhoto(Patterned(200, 300));
        doc->AnnouncePhotoChanged(true);
        const auto upright = shown();
        SetPhoto(Patterned(300, 200));
        doc->AnnouncePhotoChanged(true);
        const auto wide = shown();
        ASSERT_TRUE(doc->CommitHistoryStep("開く"));

        ASSERT_TRUE(Run(32967));
        EXPECT_EQ(PhotoSize(), (Size{200, 300}));
        EXPECT_EQ(StoredSize(doc->MakeTempFileName(1)), (Size{200, 300}));
        EXPECT_EQ(recorder->ranges, std::vector<int>{500});
        EXPECT_EQ(TheLeftView->DrawMode, 4);
        EXPECT_EQ(shown(), upright);
        doc->OnEditUndo();
        EXPECT_EQ(PhotoSize(), (Size{300, 200}));
        EXPECT_EQ(shown(), wide);
    }
}

// What the picture's size rules out is refused with a message before anything
// changes: a roll across fewer than 7 pixels, a reduction factor beyond a side.
TEST_F(GeometryCommandsTest, WhatThePictureIsTooSmallForIsRefusedWithAMessage) {
    struct Refused {
        int id;
        Size photo;
        std::function<void(TemplateDialog&)> answer;
        const char* message;
    };
    const auto factor = [](int f) { return [f](TemplateDialog& d) { d.control<QSlider>(1066)->setValue(f); }; };
    const Refused cases[] = {
        {33015, {6, 40}, {}, kMsgTooSmallToRoll},
        {33016, {40, 6}, {}, kMsgTooSmallToRoll},
        {33056, {20, 40}, factor(21), kMsgReductionTooLarge},
        {33057, {40, 20}, factor(21), kMsgReductionTooLarge},
        {33058, {20, 20}, factor(50), kMsgReductionTooLarge},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.id);
        SetPhoto(Patterned(c.photo.w, c.photo.h));
        const Bytes start = Current();
        env.messages.clear();
        prepare = c.answer;
        ASSERT_TRUE(Run(c.id));
        prepare = nullptr;
        ExpectIdle();
        EXPECT_EQ(dialogsShown, 1);
        EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(c.message)});
        EXPECT_EQ(PhotoSize(), c.photo);
        EXPECT_EQ(Current(), start);
        EXPECT_EQ(doc->LastState, -1);
        EXPECT_TRUE(recorder->texts.empty());
    }
    // The largest factor each side allows still runs.
    SetPhoto(Patterned(20, 40));
    prepare = factor(20);
    ASSERT_TRUE(Run(33056));
    prepare = nullptr;
    EXPECT_EQ(doc->LastState, 0);
}

// The factor is kept under a key of its own: the line-click sensitivity the dialog is
// borrowed from stays as it was, and the next reduced-image dialog opens at the factor.
TEST_F(GeometryCommandsTest, TheFactorKeepsItsOwnProfileValue) {
    WriteProfileInt("c_limit_distance", "c_limit_distance", 7);
    WriteProfileInt("reduced_image", "factor", 3);
    SetPhoto(Patterned(kW, kH));
    ASSERT_TRUE(Run(33057));
    EXPECT_EQ(Current(), Direct(kW, kH, [](ZOvUrize& im) { im.TileThumbnailsTranslucent(3); }));

    prepare = [](TemplateDialog& d) { d.control<QSlider>(1066)->setValue(4); };
    ASSERT_TRUE(Run(33058));
    prepare = nullptr;
    EXPECT_EQ(GetProfileInt("reduced_image", "factor", 0), 4);
    EXPECT_EQ(GetProfileInt("c_limit_distance", "c_limit_distance", 0), 7);

    int opened = 0;
    prepare = [&](TemplateDialog& d) { opened = d.control<QSlider>(1066)->value(); };
    ASSERT_TRUE(Run(33056));
    prepare = nullptr;
    EXPECT_EQ(opened, 4);

    // Cancel stores nothing.
    cancel = true;
    prepare = [](TemplateDialog& d) { d.control<QSlider>(1066)->setValue(9); };
    ASSERT_TRUE(Run(33056));
    prepare = nullptr;
    cancel = false;
    EXPECT_EQ(GetProfileInt("reduced_image", "factor", 0), 4);
}

TEST_F(GeometryCommandsTest, CancelChangesNothing) {
    for (int id : {33015, 33016, 33006, 33007, 33056, 33057, 33058}) {
        SCOPED_TRACE(id);
        ExpectCancelChangesNothing(id, kW, kH);
        EXPECT_EQ(PhotoSize(), (Size{kW, kH}));
    }
}

TEST_F(GeometryCommandsTest, GuardedCommandsNeedAPhoto) {
    SetPhoto(nullptr);
    for (const Case& c : Cases()) {
        // Past the enabling rule, as a routed id may come.
        RunEditorCommand(*doc, *FindEditorCommand(c.id));
        EXPECT_EQ(dialogsShown, 0) << c.id;
    }
}
