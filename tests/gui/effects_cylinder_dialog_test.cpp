// The cylinder dialog driven offscreen: the values after OK, the feed's fraction
// echo, and the preview: the kernel of the effect on the region copy with the region's
// own grid, for either feed and either curvature, recomputed on every change.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "effects/mosaic/CylinderDlg.h"
#include "effects/mosaic/CylinderKernels.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kFeedRows = 1059, kFeedColumns = 1060, kRoundAlong = 1072, kRoundAcross = 1073;

// Seeded pixels in the current buffer, nothing else.
std::unique_ptr<ZOvUrize> Photo(int w, int h) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    im->currentPixels = NewZeroedBuffer(im->BufferSize());
    EffectRandom random(77);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x)
            im->currentPixels[size_t(y) * im->Stride() + x] = static_cast<uint8_t>(random.Next() & 255);
    return im;
}

struct Setting {
    int width, length, light, shade, feed;
    int feedRadio, roundRadio;
};

void Set(CCylinderDlg& dlg, const Setting& s) {
    dlg.control<QSlider>(1066)->setValue(s.width);
    dlg.control<QSlider>(1067)->setValue(s.length);
    dlg.control<QSlider>(1068)->setValue(s.light);
    dlg.control<QSlider>(1069)->setValue(s.shade);
    dlg.control<QSlider>(1070)->setValue(s.feed);
    dlg.control<QRadioButton>(s.feedRadio)->click();
    dlg.control<QRadioButton>(s.roundRadio)->click();
}

const Setting kSettings[] = {
    {7, 5, 20, 35, 2, kFeedRows, kRoundAlong},
    {9, 6, 0, 120, 3, kFeedColumns, kRoundAcross},
    {100, 50, 100, 50, 1, kFeedRows, kRoundAcross},
    {13, 40, 60, 10, 4, kFeedColumns, kRoundAlong},
    {300, 300, 255, 255, 10, kFeedColumns, kRoundAcross},
};

TEST(CylinderDialog, OkGivesTheControlsValues) {
    auto photo = Photo(120, 90);
    CCylinderDlg fresh(photo.get());
    EXPECT_EQ(fresh.Width, 0);
    EXPECT_EQ(fresh.Feed, 0);
    EXPECT_EQ(fresh.FeedDirection, -1);
    EXPECT_EQ(fresh.Roundness, -1);
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.length));
        CCylinderDlg dlg(photo.get());
        dlg.EnsureInitialized();
        Set(dlg, s);
        QTimer::singleShot(0, &dlg, [&] { qobject_cast<QPushButton*>(dlg.item(IDOK))->click(); });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.Width, s.width);
        EXPECT_EQ(dlg.Length, s.length);
        EXPECT_EQ(dlg.Light, s.light);
        EXPECT_EQ(dlg.Shade, s.shade);
        EXPECT_EQ(dlg.Feed, s.feed);
        EXPECT_EQ(dlg.FeedDirection, s.feedRadio == kFeedRows ? 0 : 1);
        EXPECT_EQ(dlg.Roundness, s.roundRadio == kRoundAlong ? 0 : 1);
    }
}

TEST(CylinderDialog, FeedReadsAsAFractionAndShadeAsItsPosition) {
    auto photo = Photo(120, 90);
    CCylinderDlg dlg(photo.get());
    dlg.EnsureInitialized();
    auto* feed = dlg.control<QLineEdit>(1062);
    EXPECT_EQ(feed->text(), QString::fromUtf8("1分の１"));
    for (int n : {2, 7, 10}) {
        dlg.control<QSlider>(1070)->setValue(n);
        EXPECT_EQ(feed->text(), QString::number(n) + QString::fromUtf8("分の１"));
    }
    dlg.control<QSlider>(1069)->setValue(123);
    EXPECT_EQ(dlg.control<QLineEdit>(1061)->text(), QStringLiteral("123"));
}

// The region at the picture's bottom-left corner, copied top row first, and the
// kernel of the chosen feed run on it with the region's grid and the dialog's values.
std::vector<uint8_t> ExpectedPreview(const ZOvUrize& photo, int w, int h, const Setting& s) {
    std::vector<uint8_t> src(size_t(w) * h * 3), out;
    for (int y = 0; y < h; ++y)
        std::memcpy(&src[size_t(y) * w * 3], photo.currentPixels + size_t(h - 1 - y) * photo.Stride(), size_t(w) * 3);
    out = src;
    const auto kernel =
        s.feedRadio == kFeedRows ? &mosaic::CylindersFeedHorizontal : &mosaic::CylindersFeedVertical;
    kernel({src.data(), w, h, w * 3, false}, {out.data(), w, h, w * 3, false}, s.width, s.length, double(s.light),
           s.shade * 0.1, s.roundRadio == kRoundAcross, s.feed, mosaic::CylinderGrid::Region, RowProgress());
    return out;
}

// Every setting in turn on one open dialog, so that each slider and radio change has
// to bring a new preview.
TEST(CylinderDialog, PreviewIsTheKernelOnTheRegionWithTheRegionsGrid) {
    auto photo = Photo(400, 300);
    CCylinderDlg dlg(photo.get());
    dlg.EnsureInitialized();
    const QImage& start = dlg.PreviewPicture();
    const int w = start.width(), h = start.height();
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 20);
    // Opened on "横送り" and "縦" at 100 x 50, light 100, shade 5.0, feed 1.
    EXPECT_EQ(effects_gui::Bytes(start), ExpectedPreview(*photo, w, h, {100, 50, 100, 50, 1, kFeedRows, kRoundAlong}));
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.length));
        Set(dlg, s);
        const QImage& shown = dlg.PreviewPicture();
        ASSERT_EQ(shown.width(), w);
        ASSERT_EQ(shown.height(), h);
        EXPECT_EQ(effects_gui::Bytes(shown), ExpectedPreview(*photo, w, h, s));
    }
}

// The same tiles in the effect and the preview, not the same grid: with feed 2 the
// effect's second row band starts half a tile left of the origin, the preview's
// first band a whole tile left of it, so the preview's first band is not shifted and
// its second is.
TEST(CylinderDialog, PreviewStaggersFromTheRegionsTopLeftCorner) {
    auto photo = Photo(400, 300);
    CCylinderDlg dlg(photo.get());
    dlg.EnsureInitialized();
    Set(dlg, {8, 4, 0, 0, 2, kFeedRows, kRoundAlong});
    const QImage& shown = dlg.PreviewPicture();
    ASSERT_GT(shown.width(), 16);
    ASSERT_GT(shown.height(), 8);
    // Flat tiles: within a band the value changes only where tiles meet.
    const auto changesAlong = [&](int row) {
        std::vector<int> changes;
        for (int x = 1; x < 16; ++x)
            if (std::memcmp(shown.constScanLine(row) + 3 * (x - 1), shown.constScanLine(row) + 3 * x, 3) != 0)
                changes.push_back(x);
        return changes;
    };
    EXPECT_EQ(changesAlong(0), (std::vector<int>{8}));
    EXPECT_EQ(changesAlong(4), (std::vector<int>{4, 12}));
}

}  // namespace
