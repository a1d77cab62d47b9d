// The spray and texture dialog driven offscreen: each mode's preview is the routine
// its description names, run with the sliders' positions and the drawing colour on
// the region copy; mode 0 opens at the region spray's last size; the colour modes read
// and store their colours; a mode outside the table never shows; OK gives the values.
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/filters/EdgeKernels.h"
#include "effects/filters/RankKernels.h"
#include "effects/spray/GlassKernels.h"
#include "effects/spray/SheenKernels.h"
#include "effects/spray/SprayDlg.h"
#include "effects/spray/SprayKernels.h"
#include "effects/texture/PileKernels.h"
#include "effects_pictures.h"
#include "platform/Profile.h"
#include "views/CommonDialogs.h"

namespace {

struct Profile {
    QTemporaryDir dir;
    Profile() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path()); }
};

std::unique_ptr<ZOvUrize> Photo() { return effects_gui::SeededPhoto(300, 260, 17); }

void ClickLater(ParameterDialog* dlg, int id) {
    QTimer::singleShot(0, dlg, [dlg, id] { qobject_cast<QPushButton*>(dlg->item(id))->click(); });
}

using Rule = std::function<void(ConstImageView in, ImageView out, int s, int k, uint32_t colour)>;

// The traces take their partner one picture row up; told that the top-first rows run
// upward they meet the pixel below, as the previews do.
template <class V>
V Upward(V v) {
    v.bottomUp = true;
    return v;
}

Rule Sheen(spray::Sheen sheen) {
    return [sheen](ConstImageView, ImageView out, int s, int, uint32_t) { spray::PreviewSheen(out, sheen, s); };
}

struct ModePreview {
    int mode;
    const char* routine;
    int s, k;  // slider positions set before the preview
    Rule rule;
};

// Written from the dialog's description: which routine, and how it stands to its
// effect's kernel on the region copy (rows top first).
std::vector<ModePreview> Modes() {
    using namespace spray;
    return {
        {0, "PreviewSpray", 9, 0, [](auto in, auto out, int s, int, uint32_t) { SprayEvenly(in, out, s); }},
        {1, "PreviewCutGlassGrid", 12, 0, [](auto in, auto out, int s, int, uint32_t) { CutGlassGrid(in, out, s); }},
        {2, "PreviewBlockGlass", 8, 0, [](auto in, auto out, int s, int, uint32_t) { BlockGlass(in, out, s); }},
        {3, "PreviewSand", 30, 0, [](auto in, auto out, int s, int, uint32_t) { PaintSand(in, out, s); }},
        {4, "PreviewSprayHorizontal", 9, 0,
         [](auto in, auto out, int s, int, uint32_t) { SprayHorizontal(in, out, s); }},
        {5, "PreviewSprayVertical", 9, 0, [](auto in, auto out, int s, int, uint32_t) { SprayVertical(in, out, s); }},
        // Rows downward: each diagonal is the other's rule in memory rows.
        {6, "PreviewSprayRisingDiagonal", 9, 0,
         [](auto in, auto out, int s, int, uint32_t) { SprayFallingDiagonal(in, out, s); }},
        {7, "PreviewSprayFallingDiagonal", 9, 0,
         [](auto in, auto out, int s, int, uint32_t) { SprayRisingDiagonal(in, out, s); }},
        {8, "PreviewSprayAtAngle", 11, 35,
         [](auto in, auto out, int s, int k, uint32_t) { SprayAtAngle(in, out, s, -k); }},
        {9, "PreviewStreakHorizontal", 20, 0,
         [](auto in, auto out, int s, int, uint32_t) { texture::StreakHorizontal(in, out, s, 1); }},
        {10, "PreviewStreakVertical", 20, 0,
         [](auto in, auto out, int s, int, uint32_t) { texture::StreakVertical(in, out, s, 1); }},
        {11, "PreviewOilPainting", 2, 12,
         [](auto in, auto out, int s, int k, uint32_t) {
             filters::PaintOil(in, out, s, k, filters::OilLuma::BlueFirst);
         }},
        {12, "PreviewStreakBandsHorizontal", 25, 4,
         [](auto in, auto out, int s, int k, uint32_t) { texture::StreakHorizontal(in, out, s, k); }},
        {13, "PreviewStreakBandsVertical", 25, 4,
         [](auto in, auto out, int s, int k, uint32_t) { texture::StreakVertical(in, out, s, k); }},
        {14, "PreviewCutGlassHorizontal", 12, 0,
         [](auto in, auto out, int s, int, uint32_t) { CutGlassHorizontal(in, out, s); }},
        {15, "PreviewCutGlassVertical", 12, 0,
         [](auto in, auto out, int s, int, uint32_t) { CutGlassVertical(in, out, s); }},
        {16, "PreviewNoiseColor", 40, 0, [](auto in, auto out, int s, int, uint32_t) { AddNoiseColor(in, out, s); }},
        {17, "PreviewNoiseGray", 40, 0, [](auto in, auto out, int s, int, uint32_t) { AddNoiseGray(in, out, s); }},
        {18, "PreviewEdgesShaded", 20, -70,
         [](auto in, auto out, int s, int k, uint32_t) { edges::TraceShaded(Upward(in), Upward(out), s, k); }},
        {19, "PreviewEdgesInGivenColor", 20, 0,
         [](auto in, auto out, int s, int, uint32_t c) {
             edges::TraceInGivenColor(Upward(in), Upward(out), s, c);
         }},
        {20, "PreviewSandOnWhite", 30, 0,
         [](auto in, auto out, int s, int, uint32_t c) { PaintSandOnWhite(in, out, s, c); }},
        {21, "PreviewSandOnBlack", 30, 0,
         [](auto in, auto out, int s, int, uint32_t c) { PaintSandOnBlack(in, out, s, c); }},
        {22, "PreviewPearlSheen", 10, 0, Sheen(Sheen::Pearl)},
        {23, "PreviewHaze", 10, 0, Sheen(Sheen::Haze)},
        {24, "PreviewDullness", 10, 0, Sheen(Sheen::Dullness)},
        {25, "PreviewSoftGlow", 10, 0, Sheen(Sheen::SoftGlow)},
        {26, "PreviewSprayOutline", 9, 5,
         [](auto in, auto out, int s, int k, uint32_t) { SprayOutline(in, out, s, k); }},
        {27, "PreviewEdgesInColor", 40, 0,
         [](auto in, auto out, int s, int, uint32_t) { edges::TraceInColor(Upward(in), Upward(out), s); }},
        {28, "PreviewSprayWhite", 9, 0, [](auto in, auto out, int s, int, uint32_t) { SprayWhite(in, out, s); }},
    };
}

}  // namespace

TEST(SprayDialog, EveryModePreviewsWithItsRoutineAndTheSliders) {
    Profile profile;
    WriteProfileColor("color", "edge_color", {200, 10, 60});
    WriteProfileColor("color", "sand2_color", {0, 128, 255});
    WriteProfileColor("color", "sand3_color", {90, 90, 0});
    auto photo = Photo();
    const std::vector<ModePreview> modes = Modes();
    ASSERT_EQ(modes.size(), 29u);
    for (const ModePreview& m : modes) {
        SCOPED_TRACE(m.routine);
        EXPECT_STREQ(spray::SprayPreviewName(SprayPreviewOf(m.mode)), m.routine);
        CSprayDlg dlg(photo.get());
        dlg.Mode = m.mode;
        dlg.EnsureInitialized();
        dlg.control<QSlider>(1066)->setValue(m.s);
        if (m.k) dlg.control<QSlider>(1067)->setValue(m.k);
        const QImage& shown = dlg.PreviewPicture();
        ASSERT_FALSE(shown.isNull());
        const uint32_t colour = dlg.Color;
        const auto want = effects_gui::RegionThrough(
            *photo, shown.width(), shown.height(),
            [&](ConstImageView in, ImageView out) { m.rule(in, out, m.s, m.k, colour); });
        EXPECT_EQ(effects_gui::Bytes(shown), want);
        EXPECT_NE(effects_gui::Bytes(shown), effects_gui::RegionThrough(*photo, shown.width(), shown.height(),
                                                                          [](ConstImageView, ImageView) {}));
    }
}

// Only the region spray writes "spray"/"delta"; mode 0 starts there, the other modes
// at their own starts.
TEST(SprayDialog, ModeZeroOpensAtTheLastRegionSpraySize) {
    Profile profile;
    auto photo = Photo();
    CSprayDlg fresh(photo.get());
    fresh.EnsureInitialized();
    EXPECT_EQ(fresh.SliderPos(1066), 10);

    WriteProfileInt("spray", "delta", 37);
    CSprayDlg dlg(photo.get());
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.SliderPos(1066), 37);
    CSprayDlg sand(photo.get());
    sand.Mode = 3;
    sand.EnsureInitialized();
    EXPECT_EQ(sand.SliderPos(1066), 100);

    dlg.control<QSlider>(1066)->setValue(50);
    ClickLater(&dlg, IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.Value1, 50);
    EXPECT_EQ(GetProfileInt("spray", "delta", 0), 37);
}

TEST(SprayDialog, OkGivesBothSlidersAndTheColour) {
    Profile profile;
    auto photo = Photo();
    CSprayDlg fresh(photo.get());
    EXPECT_EQ(fresh.Value1, 0);
    EXPECT_EQ(fresh.Value2, 0);
    EXPECT_EQ(fresh.Color, 0xFFFFFFu);

    CSprayDlg dlg(photo.get());
    dlg.Mode = 18;
    dlg.EnsureInitialized();
    dlg.control<QSlider>(1066)->setValue(33);
    dlg.control<QSlider>(1067)->setValue(-120);
    ClickLater(&dlg, IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.Value1, 33);
    EXPECT_EQ(dlg.Value2, -120);
    EXPECT_EQ(dlg.Color, 0xFFFFFFu);

    CSprayDlg cancelled(photo.get());
    cancelled.Mode = 12;
    cancelled.EnsureInitialized();
    cancelled.control<QSlider>(1066)->setValue(50);
    ClickLater(&cancelled, IDCANCEL);
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.Value1, 0);
}

// The colour modes read their key when the dialog opens and again when the button is
// pressed; a chosen colour is stored at once and repaints the preview, a cancelled
// colour dialog changes nothing.
TEST(SprayDialog, ColourModesReadAndStoreTheirColours) {
    Profile profile;
    auto photo = Photo();
    WriteProfileColor("color", "sand2_color", {10, 20, 30});
    CSprayDlg dlg(photo.get());
    dlg.Mode = 20;
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.Color, MakeColorRef(10, 20, 30));
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("砂絵（単一色・白ベース）"));
    const auto before = effects_gui::Bytes(dlg.PreviewPicture());

    std::vector<RgbBytes> asked;
    setColorDialogHook([&](RgbBytes initial) -> std::optional<RgbBytes> {
        asked.push_back(initial);
        return std::nullopt;
    });
    // Another window stored a colour meanwhile: the button starts from it.
    WriteProfileColor("color", "sand2_color", {40, 50, 60});
    qobject_cast<QPushButton*>(dlg.item(1225))->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].r, 40);
    EXPECT_EQ(effects_gui::Bytes(dlg.PreviewPicture()), before);

    setColorDialogHook([](RgbBytes) -> std::optional<RgbBytes> { return RgbBytes{255, 0, 0}; });
    qobject_cast<QPushButton*>(dlg.item(1225))->click();
    setColorDialogHook({});
    EXPECT_EQ(dlg.Color, 0x0000FFu);
    const RgbBytes stored = GetProfileColor("color", "sand2_color", 0);
    EXPECT_EQ(MakeColorRef(stored), 0x0000FFu);
    EXPECT_NE(effects_gui::Bytes(dlg.PreviewPicture()), before);
    ClickLater(&dlg, IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(MakeColorRef(GetProfileColor("color", "sand2_color", 0)), 0x0000FFu);

    // Modes without colour controls keep white and never store.
    CSprayDlg plain(photo.get());
    plain.Mode = 4;
    plain.EnsureInitialized();
    EXPECT_EQ(plain.Color, 0xFFFFFFu);
}

// A mode without a row is refused before anything shows.
TEST(SprayDialog, ModeOutsideTheTableIsRefused) {
    Profile profile;
    auto photo = Photo();
    for (int mode : {-1, 29, 175}) {
        CSprayDlg dlg(photo.get());
        dlg.Mode = mode;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << mode;
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.Value1, 0);
    }
}
