// The pile dialog driven offscreen: in every mode and with either gloss button the
// preview is the kernel the command's pick stands for on the region copy (the vertical
// ones the opposite vertical kernel, since the copy runs top row first); a click on
// a gloss button repaints; shade 0 leaves a brightness pile's region as it was; a mode
// outside the table computes nothing; OK gives the sliders and the gloss.
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/texture/PileDlg.h"
#include "effects/texture/PileKernels.h"
#include "effects_pictures.h"
#include "image/ZOvUrize.h"

namespace {

using Kernel = void (*)(ConstImageView, ImageView, int, double, int, int, RowProgress);

std::unique_ptr<ZOvUrize> SeededPhoto() { return effects_gui::SeededPhoto(420, 380, 195); }

void ClickLater(ParameterDialog* dlg, int id) {
    QTimer::singleShot(0, dlg, [dlg, id] { qobject_cast<QPushButton*>(dlg->item(id))->click(); });
}

// What each mode previews: the kernel with "光沢あり" selected (lighten 1) and with
// "光沢なし" (lighten 0).
struct PreviewCase {
    int mode;
    Kernel glossy;
    Kernel matte;
};

const PreviewCase kCases[] = {
    {0, texture::PileRightToLeft, texture::PileLeftToRight},
    {1, texture::PileLeftToRight, texture::PileRightToLeft},
    {2, texture::PileTopToBottom, texture::PileBottomToTop},
    {3, texture::PileBottomToTop, texture::PileTopToBottom},
    {4, texture::PileRightToLeft, texture::PileLeftToRight},
    {5, texture::PileLeftToRight, texture::PileRightToLeft},
    {6, texture::PileTopToBottom, texture::PileBottomToTop},
    {7, texture::PileBottomToTop, texture::PileTopToBottom},
    {8, texture::PileBrightnessRightToLeft, texture::PileBrightnessLeftToRight},
    {9, texture::PileBrightnessLeftToRight, texture::PileBrightnessRightToLeft},
    {10, texture::PileBrightnessTopToBottom, texture::PileBrightnessBottomToTop},
    {11, texture::PileBrightnessBottomToTop, texture::PileBrightnessTopToBottom},
};

bool RandomTiles(int mode) { return mode >= 4 && mode < 8; }

TEST(PileDialog, PreviewIsTheKernelOfTheModeAndTheGlossOnTheRegion) {
    auto photo = SeededPhoto();
    for (const PreviewCase& c : kCases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        CPileDlg dlg(photo.get());
        dlg.Mode = c.mode;
        dlg.EnsureInitialized();
        // Values unlike the start ones and unlike each other, so that a slider read in
        // the wrong place shows.
        const bool tiles = RandomTiles(c.mode);
        dlg.control<QSlider>(1066)->setValue(13);
        dlg.control<QSlider>(1067)->setValue(tiles ? 3 : 37);
        dlg.control<QSlider>(1068)->setValue(tiles ? 29 : 200);
        const int length = 13;
        const double shade = (tiles ? 29 : 37) * 0.1;
        const int thickness = tiles ? 3 : 1;

        const QImage& first = dlg.PreviewPicture();
        const int w = first.width(), h = first.height();
        ASSERT_GT(w, 100);
        ASSERT_GT(h, 100);
        auto expected = [&](Kernel k, int lighten) {
            return effects_gui::RegionThrough(*photo, w, h, [&](ConstImageView in, ImageView out) {
                k(in, out, length, shade, thickness, lighten, {});
            });
        };
        const std::vector<uint8_t> glossy = expected(c.glossy, 1);
        const std::vector<uint8_t> matte = expected(c.matte, 0);
        ASSERT_NE(glossy, matte);
        EXPECT_TRUE(dlg.control<QRadioButton>(1059)->isChecked());
        EXPECT_EQ(effects_gui::Bytes(first), glossy);

        // The click alone recomputes: no slider moves in between.
        dlg.control<QRadioButton>(1060)->click();
        EXPECT_EQ(effects_gui::Bytes(dlg.PreviewPicture()), matte);
        dlg.control<QRadioButton>(1059)->click();
        EXPECT_EQ(effects_gui::Bytes(dlg.PreviewPicture()), glossy);
    }
}

TEST(PileDialog, ShadeZeroLeavesABrightnessPileRegionUnprocessed) {
    auto photo = SeededPhoto();
    for (int mode : {8, 9, 10, 11}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        CPileDlg dlg(photo.get());
        dlg.Mode = mode;
        dlg.EnsureInitialized();
        dlg.control<QSlider>(1066)->setValue(40);
        dlg.control<QSlider>(1067)->setValue(0);
        for (int radio : {1059, 1060}) {
            dlg.control<QRadioButton>(radio)->click();
            const QImage& preview = dlg.PreviewPicture();
            EXPECT_EQ(effects_gui::Bytes(preview), effects_gui::Region(*photo, preview.width(), preview.height()))
                << radio;
        }
    }
}

TEST(PileDialog, AModeOutsideTheTableComputesNoPreview) {
    auto photo = SeededPhoto();
    for (int mode : {12, -1}) {
        CPileDlg dlg(photo.get());
        dlg.Mode = mode;
        dlg.EnsureInitialized();
        dlg.control<QSlider>(1066)->setValue(20);
        dlg.control<QSlider>(1067)->setValue(50);
        const QImage& preview = dlg.PreviewPicture();
        ASSERT_GT(preview.width(), 0);
        EXPECT_EQ(effects_gui::Bytes(preview), effects_gui::Region(*photo, preview.width(), preview.height()))
            << mode;
    }
}

TEST(PileDialog, OkGivesTheSlidersAndTheGloss) {
    auto photo = SeededPhoto();
    CPileDlg fresh(photo.get());
    EXPECT_EQ(fresh.Value1, 0);
    EXPECT_EQ(fresh.Value2, 0);
    EXPECT_EQ(fresh.Value3, 0);
    EXPECT_EQ(fresh.Gloss, -1);

    // The start values: a pile's shade 100 on the second slider, a random tile's band
    // 10 there and its shade 100 on the third.
    for (const auto& [mode, second] : std::vector<std::pair<int, int>>{{0, 100}, {4, 10}, {11, 100}}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        CPileDlg untouched(photo.get());
        untouched.Mode = mode;
        ClickLater(&untouched, IDOK);
        ASSERT_EQ(untouched.DoModal(), IDOK);
        EXPECT_EQ(untouched.Value1, 10);
        EXPECT_EQ(untouched.Value2, second);
        EXPECT_EQ(untouched.Value3, 100);
        EXPECT_EQ(untouched.Gloss, 0);
    }

    CPileDlg changed(photo.get());
    changed.Mode = 6;
    changed.EnsureInitialized();
    changed.control<QSlider>(1066)->setValue(77);
    changed.control<QSlider>(1067)->setValue(5);
    changed.control<QSlider>(1068)->setValue(1);
    changed.control<QRadioButton>(1060)->click();
    ClickLater(&changed, IDOK);
    ASSERT_EQ(changed.DoModal(), IDOK);
    EXPECT_EQ(changed.Value1, 77);
    EXPECT_EQ(changed.Value2, 5);
    EXPECT_EQ(changed.Value3, 1);
    EXPECT_EQ(changed.Gloss, 1);

    CPileDlg cancelled(photo.get());
    cancelled.Mode = 0;
    cancelled.EnsureInitialized();
    cancelled.control<QSlider>(1066)->setValue(50);
    cancelled.control<QRadioButton>(1060)->click();
    ClickLater(&cancelled, IDCANCEL);
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.Value1, 0);
    EXPECT_EQ(cancelled.Gloss, -1);
}

}  // namespace
