// The crystal and weave dialogs driven offscreen: the values after OK, the weave's
// caption by mode, and each preview against its kernel on the region copy with the
// preview's own arguments (the crystals' second layer the other way round, the
// weave's vertical ramps turned), which differ from the effect's on the same copy.
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "effects/mosaic/CrystalDlg.h"
#include "effects/mosaic/CrystalKernels.h"
#include "effects/mosaic/WeaveDlg.h"
#include "effects/mosaic/WeaveTypes.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kWeaveRadios[12] = {1187, 1062, 1195, 1072, 1060, 1061, 1193, 1194, 1059, 1188, 1073, 1075};

// A seeded picture in the current buffer, which the previews show.
std::unique_ptr<ZOvUrize> Photo(int w, int h) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    im->currentPixels = NewZeroedBuffer(im->BufferSize());
    EffectRandom random(42);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x) im->currentPixels[size_t(y) * im->Stride() + x] = uint8_t(random.Next());
    return im;
}

// The region at the picture's bottom-left corner as the preview copies it: top row
// first, rows packed.
std::vector<uint8_t> RegionOf(const ZOvUrize& im, int w, int h) {
    std::vector<uint8_t> bytes(size_t(w) * h * 3);
    for (int row = 0; row < h; ++row)
        std::memcpy(&bytes[size_t(row) * w * 3], im.currentPixels + size_t(h - 1 - row) * im.Stride(), size_t(w) * 3);
    return bytes;
}

template <class Kernel>
std::vector<uint8_t> KernelOnRegion(const ZOvUrize& im, const QImage& preview, Kernel kernel) {
    const int w = preview.width(), h = preview.height();
    const std::vector<uint8_t> src = RegionOf(im, w, h);
    std::vector<uint8_t> out = src;
    kernel(ConstImageView{src.data(), w, h, ptrdiff_t(w) * 3, false},
           ImageView{out.data(), w, h, ptrdiff_t(w) * 3, false});
    return out;
}

void SetSliders(ParameterDialog& dlg, int radius, int light, int shade) {
    dlg.control<QSlider>(1066)->setValue(radius);
    dlg.control<QSlider>(1067)->setValue(light);
    dlg.control<QSlider>(1068)->setValue(shade);
}

void ClickOkLater(ParameterDialog& dlg) {
    QTimer::singleShot(0, &dlg, [&dlg] { qobject_cast<QPushButton*>(dlg.item(IDOK))->click(); });
}

TEST(CrystalDialog, OkGivesRadiusLightShadeAndType) {
    auto photo = Photo(300, 200);
    CCrystalDlg fresh(photo.get());
    EXPECT_EQ(fresh.Radius, 0);
    EXPECT_EQ(fresh.Light, 0);
    EXPECT_EQ(fresh.Shade, 0);
    EXPECT_EQ(fresh.Type, -1);

    CCrystalDlg untouched(photo.get());
    untouched.EnsureInitialized();
    ClickOkLater(untouched);
    ASSERT_EQ(untouched.DoModal(), IDOK);
    EXPECT_EQ(untouched.Radius, 10);
    EXPECT_EQ(untouched.Light, 100);
    EXPECT_EQ(untouched.Shade, 100);
    EXPECT_EQ(untouched.Type, 0);

    CCrystalDlg set(photo.get());
    set.EnsureInitialized();
    SetSliders(set, 37, 0, 255);
    set.control<QRadioButton>(1061)->click();
    ClickOkLater(set);
    ASSERT_EQ(set.DoModal(), IDOK);
    EXPECT_EQ(set.Radius, 37);
    EXPECT_EQ(set.Light, 0);
    EXPECT_EQ(set.Shade, 255);
    EXPECT_EQ(set.Type, 1);
}

TEST(WeaveDialog, CaptionByModeAndOkGivesTheValuesAndTheTypeButton) {
    auto photo = Photo(300, 200);
    const std::pair<int, const char*> captions[] = {{0, "縦横組織"}, {1, "ツイル"}};
    for (const auto& [mode, caption] : captions) {
        CWeaveDlg dlg(photo.get());
        dlg.Mode = mode;
        dlg.EnsureInitialized();
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(caption));
    }
    for (int type : {0, 5, 9, 11}) {
        SCOPED_TRACE(type);
        CWeaveDlg dlg(photo.get());
        EXPECT_EQ(dlg.Type, -1);
        dlg.EnsureInitialized();
        SetSliders(dlg, 3 + type, 20 * type, 255 - type);
        dlg.control<QRadioButton>(kWeaveRadios[type])->click();
        ClickOkLater(dlg);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.Radius, 3 + type);
        EXPECT_EQ(dlg.Light, 20 * type);
        EXPECT_EQ(dlg.Shade, 255 - type);
        EXPECT_EQ(dlg.Type, type);
    }
}

// "上向き" previews with the second layer ascending through the top-down copy,
// "下向き" descending; the effect's order on the same copy gives other bytes.
TEST(CrystalDialog, PreviewIsTheKernelWithTheSecondLayerTurned) {
    auto photo = Photo(300, 200);
    const struct {
        int radio;
        mosaic::CrystalLayer preview, effect;
    } cases[] = {
        {1060, mosaic::CrystalLayer::Ascending, mosaic::CrystalLayer::Descending},
        {1061, mosaic::CrystalLayer::Descending, mosaic::CrystalLayer::Ascending},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        CCrystalDlg dlg(photo.get());
        dlg.EnsureInitialized();
        SetSliders(dlg, 7, 40, 35);
        dlg.control<QRadioButton>(c.radio)->click();
        const QImage& preview = dlg.PreviewPicture();
        ASSERT_FALSE(preview.isNull());
        const std::vector<uint8_t> got = effects_gui::Bytes(preview);
        auto run = [](mosaic::CrystalLayer layer) {
            return [layer](ConstImageView s, ImageView d) { mosaic::Crystals(s, d, 7, 40, 3.5, layer); };
        };
        EXPECT_EQ(got, KernelOnRegion(*photo, preview, run(c.preview)));
        EXPECT_NE(got, KernelOnRegion(*photo, preview, run(c.effect)));
    }
}

// The weave previews each type with its code and factor (255ths for the saddles) on
// rows counted downward: "上から" and "下から" turned, the others as the effect.
TEST(WeaveDialog, PreviewIsTheKernelOnRowsCountedDownward) {
    auto photo = Photo(300, 200);
    for (int type : {0, 2, 3, 8, 9, 10}) {
        SCOPED_TRACE(type);
        CWeaveDlg dlg(photo.get());
        dlg.EnsureInitialized();
        SetSliders(dlg, 6, 30, 120);
        dlg.control<QRadioButton>(kWeaveRadios[type])->click();
        const QImage& preview = dlg.PreviewPicture();
        ASSERT_FALSE(preview.isNull());
        const std::vector<uint8_t> got = effects_gui::Bytes(preview);
        const int code = mosaic::WeaveTypeCode(type);
        const double shade = 120 * mosaic::WeaveShadeFactor(type);
        auto run = [&](mosaic::WeaveRows rows) {
            return [&, rows](ConstImageView s, ImageView d) { mosaic::Weave(s, d, 6, 30, shade, code, rows); };
        };
        EXPECT_EQ(got, KernelOnRegion(*photo, preview, run(mosaic::WeaveRows::Down)));
        const bool verticalRamp = type == 2 || type == 3;
        EXPECT_EQ(got == KernelOnRegion(*photo, preview, run(mosaic::WeaveRows::Up)), !verticalRamp);
    }
}

}  // namespace
