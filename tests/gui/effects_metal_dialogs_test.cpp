// The metal and liquid dialogs driven offscreen: the values after OK and Cancel, and
// the previews, which run the effects' kernels on the region copy with the
// differences the dialogs make (the molten metal's smoothing stopped by the region's
// edges and its white margin; no preview outside the liquid dialog's modes).
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/art/LiquidDlg.h"
#include "effects/art/MetalDlg.h"
#include "effects/art/MetalKernels.h"
#include "effects/filters/LinearFilters.h"
#include "effects_pictures.h"
#include "image/ZOvUrize.h"

namespace {

using effects_gui::Bytes;

std::unique_ptr<ZOvUrize> SeededPhoto() { return effects_gui::SeededPhoto(420, 380, 7); }

void ClickLater(ParameterDialog* dlg, int id) {
    QTimer::singleShot(0, dlg, [dlg, id] { qobject_cast<QPushButton*>(dlg->item(id))->click(); });
}

template <class Rule>
std::vector<uint8_t> Expected(const ZOvUrize& im, int w, int h, Rule rule) {
    return effects_gui::RegionThrough(im, w, h, rule);
}

std::vector<uint8_t> Metal(const ZOvUrize& im, int w, int h, bool grey, int k) {
    return Expected(im, w, h, [&](ConstImageView in, ImageView out) {
        if (grey)
            art::MetallizeGray(in, out, k);
        else
            art::MetallizeColor(in, out, k);
    });
}

// The molten metal as the preview must show it: in-place cone passes over the region
// copy (top row first) that leave 5 pixels at each edge alone, the metal, and those 5
// pixels white.
std::vector<uint8_t> Molten(const ZOvUrize& im, int w, int h, int passes, int k, bool grey) {
    std::vector<uint8_t> region = effects_gui::Region(im, w, h);
    const ImageView view{region.data(), w, h, ptrdiff_t(w) * 3, false};
    const filters::Kernel cone = filters::ConeKernel(5);
    for (int i = 0; i < passes; ++i) filters::ConvolveInPlace(view, cone.View(), filters::Edges::Skip);
    const std::vector<uint8_t> smoothed = region;
    const ConstImageView in{smoothed.data(), w, h, ptrdiff_t(w) * 3, false};
    if (grey)
        art::MetallizeGray(in, view, k);
    else
        art::MetallizeColor(in, view, k);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 5 || y < 5 || x >= w - 5 || y >= h - 5)
                for (int c = 0; c < 3; ++c) region[(size_t(y) * w + x) * 3 + c] = 255;
    return region;
}

TEST(MetalDialog, OkGivesTheGlossCancelKeepsTheConstructorsZero) {
    auto photo = SeededPhoto();
    CMetalDlg fresh(photo.get());
    EXPECT_EQ(fresh.Gloss, 0);

    CMetalDlg untouched(photo.get());
    ClickLater(&untouched, IDOK);
    ASSERT_EQ(untouched.DoModal(), IDOK);
    EXPECT_EQ(untouched.Gloss, 10);

    CMetalDlg changed(photo.get());
    changed.Mode = 1;
    changed.EnsureInitialized();
    changed.control<QSlider>(1066)->setValue(55);
    ClickLater(&changed, IDOK);
    ASSERT_EQ(changed.DoModal(), IDOK);
    EXPECT_EQ(changed.Gloss, 55);

    CMetalDlg cancelled(photo.get());
    cancelled.EnsureInitialized();
    cancelled.control<QSlider>(1066)->setValue(40);
    ClickLater(&cancelled, IDCANCEL);
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.Gloss, 0);
}

// Mode 1 greys first; every other value, outside the table too, is the colour metal.
TEST(MetalDialog, PreviewIsTheMetalKernelWithDepthEightyMinusGloss) {
    auto photo = SeededPhoto();
    for (int mode : {0, 1, 2, -1}) {
        SCOPED_TRACE(mode);
        CMetalDlg dlg(photo.get());
        dlg.Mode = mode;
        dlg.EnsureInitialized();
        const QImage& start = dlg.PreviewPicture();
        const int w = start.width(), h = start.height();
        ASSERT_GT(w, 100);
        ASSERT_GT(h, 100);
        EXPECT_EQ(Bytes(start), Metal(*photo, w, h, mode == 1, 70));
        dlg.control<QSlider>(1066)->setValue(63);
        EXPECT_EQ(Bytes(dlg.PreviewPicture()), Metal(*photo, w, h, mode == 1, 17));
    }
    // The two renderings differ on a coloured photo, so the mode is seen.
    EXPECT_NE(Metal(*photo, 50, 50, true, 40), Metal(*photo, 50, 50, false, 40));
}

// The routine needs no dialog: the sketch dialog calls it with its own choices.
TEST(MetalDialog, PreviewMetalGreysOnlyInModeOne) {
    auto photo = SeededPhoto();
    for (int mode : {0, 1, 2, 7}) {
        SCOPED_TRACE(mode);
        std::vector<uint8_t> region = effects_gui::Region(*photo, 33, 21);
        CMetalDlg::PreviewMetal(mode, ImageView{region.data(), 33, 21, 99, false}, 25);
        EXPECT_EQ(region, Metal(*photo, 33, 21, mode == 1, 25));
    }
    // White stays white; black goes to the darkest tooth.
    std::vector<uint8_t> pixels = {255, 255, 255, 0, 0, 0};
    CMetalDlg::PreviewMetal(1, ImageView{pixels.data(), 2, 1, 6, false}, 70);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{255, 255, 255, 3, 3, 3}));
}

struct LiquidStart {
    int mode;
    int softness, gloss;
};

TEST(LiquidDialog, OkGivesEachModesRangeMinimumCancelKeepsZero) {
    auto photo = SeededPhoto();
    for (const LiquidStart s : {LiquidStart{0, 1, 10}, LiquidStart{1, 1, 10}, LiquidStart{2, 31, 30}}) {
        SCOPED_TRACE(s.mode);
        CLiquidDlg fresh(photo.get());
        EXPECT_EQ(fresh.Softness, 0);
        EXPECT_EQ(fresh.Gloss, 0);
        fresh.Mode = s.mode;
        ClickLater(&fresh, IDOK);
        ASSERT_EQ(fresh.DoModal(), IDOK);
        EXPECT_EQ(fresh.Softness, s.softness);
        EXPECT_EQ(fresh.Gloss, s.gloss);
    }
    CLiquidDlg changed(photo.get());
    changed.Mode = 2;
    changed.EnsureInitialized();
    changed.control<QSlider>(1066)->setValue(150);
    changed.control<QSlider>(1067)->setValue(70);
    ClickLater(&changed, IDOK);
    ASSERT_EQ(changed.DoModal(), IDOK);
    EXPECT_EQ(changed.Softness, 150);
    EXPECT_EQ(changed.Gloss, 70);

    CLiquidDlg cancelled(photo.get());
    cancelled.EnsureInitialized();
    cancelled.control<QSlider>(1066)->setValue(4);
    ClickLater(&cancelled, IDCANCEL);
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.Softness, 0);
    EXPECT_EQ(cancelled.Gloss, 0);
}

TEST(LiquidDialog, MoltenPreviewSmoothsInsideTheRegionAndLeavesAWhiteMargin) {
    auto photo = SeededPhoto();
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        CLiquidDlg dlg(photo.get());
        dlg.Mode = mode;
        dlg.EnsureInitialized();
        const QImage& start = dlg.PreviewPicture();
        const int w = start.width(), h = start.height();
        ASSERT_GT(w, 100);
        EXPECT_EQ(Bytes(start), Molten(*photo, w, h, 1, 70, mode == 0));
        dlg.control<QSlider>(1066)->setValue(3);
        dlg.control<QSlider>(1067)->setValue(45);
        EXPECT_EQ(Bytes(dlg.PreviewPicture()), Molten(*photo, w, h, 3, 35, mode == 0));
    }
}

// A photo no more than 10 pixels across leaves nothing inside the margin.
TEST(LiquidDialog, MoltenPreviewOfANarrowPhotoIsWhite) {
    auto photo = effects_gui::SeededPhoto(10, 40, 3);
    CLiquidDlg dlg(photo.get());
    dlg.Mode = 1;
    dlg.EnsureInitialized();
    dlg.control<QSlider>(1066)->setValue(5);
    const std::vector<uint8_t> preview = Bytes(dlg.PreviewPicture());
    ASSERT_FALSE(preview.empty());
    EXPECT_EQ(preview, std::vector<uint8_t>(preview.size(), 255));
}

TEST(LiquidDialog, IllustrationPreviewIsTheKernelWithWeightAndDepth) {
    auto photo = SeededPhoto();
    CLiquidDlg dlg(photo.get());
    dlg.Mode = 2;
    dlg.EnsureInitialized();
    const QImage& start = dlg.PreviewPicture();
    const int w = start.width(), h = start.height();
    auto illustrate = [&](int k, int weight) {
        return Expected(*photo, w, h, [&](ConstImageView in, ImageView out) { art::Illustrate(in, out, k, weight); });
    };
    EXPECT_EQ(Bytes(start), illustrate(50, 31));
    dlg.control<QSlider>(1066)->setValue(120);
    dlg.control<QSlider>(1067)->setValue(66);
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), illustrate(14, 120));
}

TEST(LiquidDialog, AModeOutsideTheTableShowsTheRegionUnprocessed) {
    auto photo = SeededPhoto();
    CLiquidDlg dlg(photo.get());
    dlg.Mode = 3;
    dlg.EnsureInitialized();
    dlg.control<QSlider>(1066)->setValue(3);
    const QImage& shown = dlg.PreviewPicture();
    EXPECT_EQ(Bytes(shown), effects_gui::Region(*photo, shown.width(), shown.height()));
}

}  // namespace
