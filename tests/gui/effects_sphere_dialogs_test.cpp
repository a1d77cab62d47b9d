// The pattern dialog driven offscreen: the values OK gives, the radius range that
// follows the interval (not in the honeycombs), the background colour kept in the
// profile even when the dialog is cancelled, and each mode's preview against the
// kernels on the region copy. Then the seven pattern commands through the command
// frame: values reach the members, caption, progress, undo and redo, Cancel.
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "effects/mosaic/PatternKernels.h"
#include "effects/mosaic/SphereDlg.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"
#include "platform/Profile.h"
#include "views/CommonDialogs.h"

namespace {

struct OwnProfile {
    QTemporaryDir dir;
    OwnProfile() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path()); }
};

std::unique_ptr<ZOvUrize> SeededPhoto() { return effects_gui::SeededPhoto(420, 380, 7); }

std::unique_ptr<CSphereDlg> Open(ZOvUrize* photo, int mode) {
    auto dlg = std::make_unique<CSphereDlg>(photo);
    dlg->Mode = mode;
    dlg->EnsureInitialized();
    return dlg;
}

QSlider* Slider(CSphereDlg& d, int id) { return d.control<QSlider>(id); }

void Answer(CSphereDlg& d, int button) {
    QTimer::singleShot(0, &d, [&d, button] { qobject_cast<QPushButton*>(d.item(button))->click(); });
}

using effects_gui::Region;

// `rule` over the region: in = an untouched copy, out = the region itself.
std::vector<uint8_t> Expected(const ZOvUrize& im, int w, int h,
                              const std::function<void(ConstImageView, ImageView)>& rule) {
    std::vector<uint8_t> out = Region(im, w, h);
    const std::vector<uint8_t> in = out;
    rule(ConstImageView{in.data(), w, h, ptrdiff_t(w) * 3, false}, ImageView{out.data(), w, h, ptrdiff_t(w) * 3, false});
    return out;
}

void Fill(ImageView v, mosaic::Background b) {
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
            uint8_t* p = v.Row(y) + 3 * x;
            p[0] = b.blue, p[1] = b.green, p[2] = b.red;
        }
}

TEST(SphereDialog, OkGivesTheSliderPositionsAndCancelKeepsTheMembers) {
    OwnProfile profile;
    auto photo = SeededPhoto();
    CSphereDlg fresh(photo.get());
    EXPECT_EQ(fresh.Interval, 0);
    EXPECT_EQ(fresh.Radius, 0);
    EXPECT_EQ(fresh.Brightness, 0);
    EXPECT_EQ(fresh.Shade, 0);
    EXPECT_EQ(fresh.LightPosition, 0);

    // Hidden sliders still give their start values.
    for (int mode : {0, 5}) {
        auto untouched = Open(photo.get(), mode);
        Answer(*untouched, IDOK);
        ASSERT_EQ(untouched->DoModal(), IDOK);
        EXPECT_EQ(untouched->Interval, 20);
        EXPECT_EQ(untouched->Radius, 16);
        EXPECT_EQ(untouched->Brightness, 50);
        EXPECT_EQ(untouched->Shade, 5);
        EXPECT_EQ(untouched->LightPosition, 0);
        EXPECT_EQ(untouched->BackColor, 0u);  // a fresh profile: black
    }

    auto changed = Open(photo.get(), 1);
    Slider(*changed, 1066)->setValue(57);
    Slider(*changed, 1067)->setValue(44);
    Slider(*changed, 1068)->setValue(3);
    Slider(*changed, 1069)->setValue(99);
    Slider(*changed, 1070)->setValue(4);
    Answer(*changed, IDOK);
    ASSERT_EQ(changed->DoModal(), IDOK);
    EXPECT_EQ(changed->Interval, 57);
    EXPECT_EQ(changed->Radius, 44);
    EXPECT_EQ(changed->Brightness, 3);
    EXPECT_EQ(changed->Shade, 99);
    EXPECT_EQ(changed->LightPosition, 4);

    auto cancelled = Open(photo.get(), 1);
    Slider(*cancelled, 1066)->setValue(90);
    Answer(*cancelled, IDCANCEL);
    ASSERT_EQ(cancelled->DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled->Interval, 0);
}

// The radius may not pass 0.92 x the interval: 4..4 at interval 5, and a radius of 50
// comes down to 18 when the interval goes from 100 to 20. The honeycombs keep 4..100.
TEST(SphereDialog, TheRadiusRangeFollowsTheIntervalOutsideTheHoneycombs) {
    OwnProfile profile;
    auto photo = SeededPhoto();
    for (int mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        auto dlg = Open(photo.get(), mode);
        QSlider* interval = Slider(*dlg, 1066);
        QSlider* radius = Slider(*dlg, 1067);
        EXPECT_EQ(radius->maximum(), 18);
        interval->setValue(100);
        EXPECT_EQ(radius->maximum(), 92);
        radius->setValue(50);
        interval->setValue(20);
        EXPECT_EQ(radius->maximum(), 18);
        EXPECT_EQ(radius->value(), 18);
        interval->setValue(5);
        EXPECT_EQ(radius->minimum(), 4);
        EXPECT_EQ(radius->maximum(), 4);
        EXPECT_EQ(radius->value(), 4);
        // A drag counts when it is let go.
        interval->setSliderDown(true);
        interval->setValue(60);
        EXPECT_EQ(radius->maximum(), 4);
        interval->setSliderDown(false);
        EXPECT_EQ(radius->maximum(), 55);
    }
    for (int mode : {5, 6}) {
        auto dlg = Open(photo.get(), mode);
        Slider(*dlg, 1067)->setValue(100);
        Slider(*dlg, 1066)->setValue(20);
        EXPECT_EQ(Slider(*dlg, 1067)->maximum(), 100);
        EXPECT_EQ(Slider(*dlg, 1067)->value(), 100);
    }
}

// The colour dialog starts from the profile's colour; a choice is stored at once and
// stays when the pattern dialog is then cancelled; a cancelled colour dialog changes
// nothing.
TEST(SphereDialog, AChosenColourStaysInTheProfileAfterCancel) {
    OwnProfile profile;
    auto photo = SeededPhoto();
    std::vector<RgbBytes> offered;
    std::optional<RgbBytes> answer = RgbBytes{10, 20, 30};
    setColorDialogHook([&](RgbBytes initial) {
        offered.push_back(initial);
        return answer;
    });
    {
        auto dlg = Open(photo.get(), 0);
        qobject_cast<QPushButton*>(dlg->item(1059))->click();
        EXPECT_EQ(dlg->BackColor, 0x1E140Au);
        EXPECT_EQ(dlg->BackColorR, 10);
        EXPECT_EQ(dlg->BackColorG, 20);
        EXPECT_EQ(dlg->BackColorB, 30);
        Answer(*dlg, IDCANCEL);
        ASSERT_EQ(dlg->DoModal(), IDCANCEL);
    }
    EXPECT_EQ(GetProfileInt("color", "CircleNew", -1), 0x1E140A);
    auto again = Open(photo.get(), 3);  // the colour is read in every mode
    EXPECT_EQ(again->BackColor, 0x1E140Au);
    answer = std::nullopt;
    qobject_cast<QPushButton*>(again->item(1059))->click();
    EXPECT_EQ(again->BackColor, 0x1E140Au);
    EXPECT_EQ(GetProfileInt("color", "CircleNew", -1), 0x1E140A);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], (RgbBytes{0, 0, 0}));
    EXPECT_EQ(offered[1], (RgbBytes{10, 20, 30}));
    setColorDialogHook({});
}

// Each mode's preview: discs and spheres over a region filled with the background,
// the others in place; the light mirrored for the region's downward rows; the
// honeycombs with the radius as the spacing and the light at the centre, the patterned
// one as the patterned spheres it runs.
TEST(SphereDialog, EachModePreviewsItsKernelOnTheRegion) {
    OwnProfile profile;
    WriteProfileColor("color", "CircleNew", RgbBytes{200, 100, 50});
    const mosaic::Background back{200, 100, 50};
    auto photo = SeededPhoto();
    using Rule = std::function<void(ConstImageView, ImageView)>;
    const double ratio = 13.0 / 17.0;
    const Rule rules[7] = {
        [&](ConstImageView in, ImageView out) {
            Fill(out, back);
            mosaic::TileDiscs(in, out, 17, ratio, back);
        },
        [&](ConstImageView in, ImageView out) {
            Fill(out, back);
            mosaic::TileSpheres(in, out, 17, 6, 40, ratio, back, 6);  // "左上" mirrored
        },
        [&](ConstImageView, ImageView out) { mosaic::TilePatternedSpheres(out, 17, 6, 40, ratio, back, 6); },
        [&](ConstImageView, ImageView out) { mosaic::TileRaisedRounds(out, 17, 6, 40, ratio); },
        [&](ConstImageView, ImageView out) { mosaic::TilePatternedDiscs(out, 17, ratio, back); },
        [&](ConstImageView in, ImageView out) {
            Fill(out, back);
            mosaic::TileSpheres(in, out, 13, 6, 40, 1.1, back, 0);
        },
        [&](ConstImageView, ImageView out) { mosaic::TilePatternedSpheres(out, 13, 6, 40, 1.1, back, 0); },
    };
    for (int mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        auto dlg = Open(photo.get(), mode);
        Slider(*dlg, 1066)->setValue(17);
        Slider(*dlg, 1067)->setValue(13);
        Slider(*dlg, 1068)->setValue(40);
        Slider(*dlg, 1069)->setValue(6);
        Slider(*dlg, 1070)->setValue(1);
        const QImage& shown = dlg->PreviewPicture();
        const int w = shown.width(), h = shown.height();
        ASSERT_GT(w, 60);
        ASSERT_GT(h, 60);
        EXPECT_EQ(effects_gui::Bytes(shown), Expected(*photo, w, h, rules[mode]));
    }
}

// ---- the commands ----

using SphereCommandsTest = EditorCommandTest;
using editor_test::Bytes;

constexpr int kW = 47;
constexpr int kH = 39;

struct CommandCase {
    int id;
    const char* caption;
    int mode;
    bool pickColour;  // click "カラー設定" (the fixture's colour dialog answers 30, 144, 255)
    std::vector<std::pair<int, int>> sliders;
    std::function<void(ZOvUrize&)> member;
};

std::vector<CommandCase> CommandCases() {
    return {
        {32960, "円板", 0, true, {{1066, 11}, {1067, 7}},
         [](ZOvUrize& im) { im.TileDiscs(11, 7.0 / 11.0, 30, 144, 255); }},
        {32961, "球", 1, true, {{1066, 12}, {1067, 9}, {1068, 30}, {1069, 4}, {1070, 2}},
         [](ZOvUrize& im) { im.TileSpheres(12, 4, 30, 9.0 / 12.0, 30, 144, 255, 2); }},
        {32962, "丸く盛上げる", 3, false, {{1066, 10}, {1067, 8}, {1068, 20}, {1069, 3}},
         [](ZOvUrize& im) { im.TileRaisedRounds(10, 3, 20, 8.0 / 10.0); }},
        {32963, "柄入りの球", 2, true, {{1066, 9}, {1067, 6}, {1068, 25}, {1069, 2}, {1070, 5}},
         [](ZOvUrize& im) { im.TilePatternedSpheres(9, 2, 25, 6.0 / 9.0, 30, 144, 255, 5); }},
        {32964, "柄入りの円板", 4, true, {{1066, 13}, {1067, 5}},
         [](ZOvUrize& im) { im.TilePatternedDiscs(13, 5.0 / 13.0, 30, 144, 255); }},
        // The honeycombs: the radius as the spacing, ratio 1.1, the light at the centre.
        {32965, "蜂の巣", 5, false, {{1067, 6}, {1068, 35}, {1069, 7}},
         [](ZOvUrize& im) { im.TileSpheres(6, 7, 35, 1.1, 0, 0, 0, 0); }},
        {32966, "柄入りの蜂の巣", 6, false, {{1067, 5}, {1068, 45}, {1069, 3}},
         [](ZOvUrize& im) { im.TilePatternedSpheres(5, 3, 45, 1.1, 0, 0, 0, 0); }},
    };
}

TEST_F(SphereCommandsTest, DialogValuesReachTheMembersAndEachRunIsOneUndoableState) {
    for (const CommandCase& c : CommandCases()) {
        SCOPED_TRACE(c.caption);
        WriteProfileInt("color", "CircleNew", 0);
        SetPhoto(kW, kH);
        const Bytes start = Current();
        sliders = c.sliders;
        prepare = [&](TemplateDialog& d) {
            if (c.pickColour) qobject_cast<QPushButton*>(d.item(1059))->click();
        };
        ASSERT_TRUE(Run(c.id));
        ExpectIdle();
        EXPECT_EQ(dialogsSeen, std::vector<std::string>{"CSphereDlg"});
        EXPECT_EQ(dialogModes, std::vector<int>{c.mode});
        EXPECT_EQ(Current(), Direct(kW, kH, c.member));
        EXPECT_NE(Current(), start);
        EXPECT_EQ(recorder->ranges, std::vector<int>{2 * kH});
        EXPECT_EQ(recorder->texts, std::vector<std::string>{c.caption});
        EXPECT_EQ(doc->CurrentState, 0);
        EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), c.caption);
        EXPECT_TRUE(Photo().IsBaseEmpty());

        ExpectSecondRunUndoesAndRedoes(c.id);
    }
    prepare = {};
}

// The honeycombs hide the colour button but still pass the profile's colour.
TEST_F(SphereCommandsTest, HoneycombsPassTheProfilesColour) {
    WriteProfileColor("color", "CircleNew", RgbBytes{1, 2, 3});
    SetPhoto(kW, kH);
    sliders = {{1067, 5}};
    ASSERT_TRUE(Run(32965));
    EXPECT_EQ(Current(), Direct(kW, kH, [](ZOvUrize& im) { im.TileSpheres(5, 5, 50, 1.1, 1, 2, 3, 0); }));
}

// Cancel leaves the picture, the states and the history alone, but a colour picked
// before it stays in the profile.
TEST_F(SphereCommandsTest, CancelChangesNothingButThePickedColour) {
    for (int id = 32960; id <= 32966; ++id) {
        SCOPED_TRACE(id);
        WriteProfileInt("color", "CircleNew", 0);
        SetPhoto(kW, kH);
        const Bytes start = Current();
        // The colour dialog answers before the pattern dialog is cancelled.
        prepare = [&](TemplateDialog& d) {
            qobject_cast<QPushButton*>(d.item(1059))->click();
            cancel = true;
        };
        ASSERT_TRUE(Run(id));
        cancel = false;
        EXPECT_EQ(Current(), start);
        EXPECT_EQ(doc->LastState, -1);
        EXPECT_TRUE(recorder->texts.empty());
        EXPECT_EQ(GetProfileColor("color", "CircleNew", 0), (RgbBytes{30, 144, 255}));
        ExpectIdle();
    }
    prepare = {};
}

}  // namespace
