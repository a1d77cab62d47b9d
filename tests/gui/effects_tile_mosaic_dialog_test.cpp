// The tile mosaic dialog driven offscreen: the region tools' looks start from the
// profile's "mosaic" keys (the chocolate bar from fixed values), OK gives the members
// with the hidden fraction and feed, the chocolate bar shows its region unchanged and
// every other look shows its preview kernel on the region, fed as the hidden radio
// says.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "effects/mosaic/TileKernels.h"
#include "effects/mosaic/TileMosaicDlg.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"
#include "platform/Profile.h"

namespace {

// A profile of the test's own, empty at the start.
struct OwnProfile {
    QTemporaryDir dir;
    OwnProfile() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path()); }
};

// A seeded picture in the current buffer only, larger than the preview pane.
std::unique_ptr<ZOvUrize> Photo(int w = 400, int h = 300) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    im->currentPixels = NewZeroedBuffer(im->BufferSize());
    EffectRandom random(11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3; ++x)
            im->currentPixels[size_t(y) * im->Stride() + x] = static_cast<uint8_t>(random.Next() & 255);
    return im;
}

// The region at the origin (0, 0) as the preview copies it: its highest buffer row first.
std::vector<uint8_t> Region(const ZOvUrize& im, int w, int h) {
    std::vector<uint8_t> bytes(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        std::memcpy(&bytes[size_t(y) * w * 3], im.currentPixels + size_t(h - 1 - y) * im.Stride(), size_t(w) * 3);
    return bytes;
}

std::unique_ptr<CTileMosaicDlg> Open(ZOvUrize* photo, int mode) {
    auto dlg = std::make_unique<CTileMosaicDlg>(photo);
    dlg->Mode = mode;
    dlg->EnsureInitialized();
    return dlg;
}

TEST(TileMosaicDialog, ConstructorPresetsTheMembers) {
    CTileMosaicDlg dlg;
    EXPECT_EQ(dlg.TileWidth, 0);
    EXPECT_EQ(dlg.TileLength, 0);
    EXPECT_EQ(dlg.Value3, 0);
    EXPECT_EQ(dlg.Value4, 0);
    EXPECT_EQ(dlg.Fraction, 0);
    EXPECT_EQ(dlg.Feed, -1);
}

// Stored keys set the looks' sliders (a value outside a range lands on its end); the
// chocolate bar reads none; OK returns what the sliders show, fraction 1 and feed 0;
// the dialog never writes a key.
TEST(TileMosaicDialog, LooksStartFromTheProfileAndOkGivesTheMembers) {
    struct Case {
        int mode;
        int width, length, value3, value4;
    } cases[] = {
        {0, 50, 40, 10, 50},   // the keys below are not read
        {1, 37, 100, 0, 0},    // tile_length 500 held to 100; 1068 and 1069 untouched
        {2, 37, 100, 0, 0},
        {3, 37, 100, 7, 50},   // zurashi_length 80 held to 50
        {4, 37, 100, 20, 1},   // tile_depth 33 held to 20, tile_noutan -5 to 1
        {5, 37, 100, 20, 1},
        {9, 50, 40, 10, 50},   // any other mode is the chocolate bar
    };
    const std::pair<const char*, int> stored[] = {{"tile_width", 37},   {"tile_length", 500}, {"zurashi_width", 7},
                                                  {"zurashi_length", 80}, {"tile_depth", 33},   {"tile_noutan", -5}};
    auto photo = Photo();
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        OwnProfile profile;
        for (const auto& [key, value] : stored) WriteProfileInt("mosaic", key, value);
        CTileMosaicDlg dlg(photo.get());
        dlg.Mode = c.mode;
        QTimer::singleShot(0, &dlg, [&] { dlg.control<QPushButton>(IDOK)->click(); });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.TileWidth, c.width);
        EXPECT_EQ(dlg.TileLength, c.length);
        EXPECT_EQ(dlg.Value3, c.value3);
        EXPECT_EQ(dlg.Value4, c.value4);
        EXPECT_EQ(dlg.Fraction, 1);
        EXPECT_EQ(dlg.Feed, 0);
        EXPECT_EQ(dlg.control<QLineEdit>(1055)->text(), QString::number(c.width));
        EXPECT_EQ(dlg.control<QLineEdit>(1062)->text(), QString::fromUtf8("1分の１"));
        for (const auto& [key, value] : stored) EXPECT_EQ(GetProfileInt("mosaic", key, -1000), value) << key;
    }
}

// Slider moves reach the members at OK.
TEST(TileMosaicDialog, OkTakesTheSliderPositions) {
    OwnProfile profile;
    auto photo = Photo();
    CTileMosaicDlg dlg(photo.get());
    dlg.Mode = 0;
    dlg.show();
    dlg.control<QSlider>(1066)->setValue(9);
    dlg.control<QSlider>(1067)->setValue(300);
    dlg.control<QSlider>(1068)->setValue(0);
    dlg.control<QSlider>(1069)->setValue(-255);
    EXPECT_EQ(dlg.control<QLineEdit>(1061)->text(), "-255");
    dlg.control<QPushButton>(IDOK)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.TileWidth, 9);
    EXPECT_EQ(dlg.TileLength, 300);
    EXPECT_EQ(dlg.Value3, 0);
    EXPECT_EQ(dlg.Value4, -255);
}

// What each mode's preview must show, from the region copy.
std::vector<uint8_t> Expected(int mode, const std::vector<uint8_t>& region, int w, int h, int a, int b, int v3,
                              int v4, bool byRows) {
    std::vector<uint8_t> out = region;
    const ConstImageView src{region.data(), w, h, ptrdiff_t(w) * 3, false};
    const ImageView dst{out.data(), w, h, ptrdiff_t(w) * 3, false};
    switch (mode) {
    case 1: mosaic::PreviewNormalMosaic(src, dst, a, b); break;
    case 2: mosaic::PreviewShiftedMosaic(src, dst, a, b, 0, 0); break;
    case 3: mosaic::PreviewShiftedMosaic(src, dst, a, b, v3, v4); break;
    case 4:
    case 5: mosaic::PreviewBevelTiles(src, dst, a, b, v3, int16_t(v4), int16_t(v4), mode - 3, byRows); break;
    default: break;  // the chocolate bar shows the region as it is
    }
    return out;
}

// Every mode's preview is its kernel on the region with the sliders as they stand; the
// bevelled looks follow the feed radio. A slider's release repaints.
TEST(TileMosaicDialog, EachModePreviewsItsKernelOnTheRegion) {
    OwnProfile profile;
    auto photo = Photo();
    struct Case {
        int mode;
        int a, b, v3, v4;
    } cases[] = {
        {0, 9, 7, 3, 40},  {1, 7, 5, 0, 0},   {2, 8, 6, 0, 0},   {3, 6, 4, 3, 2},
        {4, 11, 9, 3, 40}, {5, 10, 6, 4, 60}, {7, 12, 8, 2, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        auto dlg = Open(photo.get(), c.mode);
        const int ids[4] = {1066, 1067, 1068, 1069};
        const int values[4] = {c.a, c.b, c.v3, c.v4};
        for (int i = 0; i < 4; ++i)
            if (c.mode == 0 || c.mode >= 3 || i < 2) dlg->control<QSlider>(ids[i])->setValue(values[i]);
        dlg->RequestRepaint();
        const QImage& shown = dlg->PreviewPicture();
        const int w = shown.width(), h = shown.height();
        ASSERT_GT(w, 20);
        ASSERT_GT(h, 20);
        const std::vector<uint8_t> region = Region(*photo, w, h);
        EXPECT_EQ(effects_gui::Bytes(shown), Expected(c.mode, region, w, h, c.a, c.b, c.v3, c.v4, true));
        if (c.mode < 1 || c.mode > 5) {
            EXPECT_EQ(effects_gui::Bytes(shown), region);
        } else {
            EXPECT_NE(effects_gui::Bytes(shown), region);
        }

        // The hidden "縦送り" turns the bevelled looks' grid; the others ignore it.
        dlg->control<QRadioButton>(1060)->click();
        EXPECT_EQ(effects_gui::Bytes(dlg->PreviewPicture()),
                  Expected(c.mode, region, w, h, c.a, c.b, c.v3, c.v4, false));
    }
}

}  // namespace
