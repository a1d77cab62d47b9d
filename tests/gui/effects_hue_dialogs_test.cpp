// The single-hue and hue-gradation dialogs offscreen over a generated photo: the
// values they return, their previews against the hue kernels on the same pixels (the
// scaled whole picture, or the region at 1:1 in photo positions after a drag), the
// preview's own centre row and luma sum, and the hexagons' side slider.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "effects/FrameGeometry.h"
#include "effects/colour/HueGradationDlg.h"
#include "effects/colour/HueKernels.h"
#include "effects/colour/SingleHueFilterDlg.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

// Colourful noise over gradients, in the current buffer only.
std::unique_ptr<ZOvUrize> Photo(int w, int h) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    im->currentPixels = NewZeroedBuffer(im->BufferSize());
    EffectRandom random;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = im->currentPixels + size_t(y) * im->Stride() + 3 * x;
            p[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1) + (random.Next() & 15));
            p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
            p[2] = static_cast<uint8_t>((x + 2 * y + (random.Next() & 63)) & 255);
        }
    return im;
}

using effects_gui::Bytes;

// The photo as a bottom-up view, for running a kernel over the whole of it.
ConstImageView PhotoView(const ZOvUrize& im) {
    return {im.currentPixels, im.width, im.height, im.Stride(), true};
}

// Region (x0, y0, w, h) of a bottom-up picture (y0 a row from the bottom), top row first.
std::vector<uint8_t> Cut(const std::vector<uint8_t>& picture, ptrdiff_t stride, int x0, int y0, int w, int h) {
    std::vector<uint8_t> bytes;
    for (int row = 0; row < h; ++row) {
        const uint8_t* p = picture.data() + (y0 + h - 1 - row) * stride + 3 * x0;
        bytes.insert(bytes.end(), p, p + 3 * w);
    }
    return bytes;
}

// A plain gradation over the whole photo, positions from its lower-left pixel, cut to
// the region: what the preview must show there.
std::vector<uint8_t> KernelRegion(const ZOvUrize& im, colour::HueShape shape, int step, int base, int cx, int cy,
                                  luma::LumaOrder order, int x0, int y0, int w, int h) {
    std::vector<uint8_t> out(im.currentPixels, im.currentPixels + im.BufferSize());
    colour::GradateHue(PhotoView(im), {out.data(), im.width, im.height, im.Stride(), true}, shape, step, base, cx, cy,
                       order);
    return Cut(out, im.Stride(), x0, y0, w, h);
}

// The previewed region's size: the preview pane clipped to the photo.
QSize RegionSize(ParameterDialog& dlg, const ZOvUrize& im) {
    const QSize pane = dlg.item(kPreviewControl)->size();
    return {std::min(pane.width(), im.width - dlg.PreviewX), std::min(pane.height(), im.height - dlg.PreviewY)};
}

using effects_gui::Mouse;

// Drags the region so that its lower-left corner lands under `at` in the thumbnail.
void DragRegionTo(ParameterDialog& dlg, QPoint at) {
    const QRect thumb = dlg.item(kThumbnailControl)->geometry();
    Mouse(dlg, QEvent::MouseButtonPress, thumb.topLeft() + QPoint(1, 1), Qt::LeftButton);
    Mouse(dlg, QEvent::MouseButtonRelease, thumb.topLeft() + at, Qt::NoButton);
}

// --- Single hue ---------------------------------------------------------------------

// The pane's picture: the photo drawn at the pane's scale over black, filtered.
std::vector<uint8_t> SingleHueExpected(ZOvUrize& im, QSize pane, int hue, luma::LumaOrder order) {
    QImage drawn(pane, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    {
        QPainter p(&drawn);
        im.Draw(p, frame::ThumbnailScale(pane.width(), pane.height(), im.width, im.height));
    }
    QImage copy = drawn.convertToFormat(QImage::Format_BGR888);
    const std::vector<uint8_t> source = Bytes(copy);
    const ConstImageView src{source.data(), copy.width(), copy.height(), 3 * copy.width(), false};
    std::vector<uint8_t> out(source.size());
    colour::TintSingleHue(src, {out.data(), copy.width(), copy.height(), 3 * copy.width(), false}, hue, order);
    return out;
}

TEST(SingleHueFilterDialog, PreviewsTheWholePictureScaledWithThePreviewsLumaSum) {
    auto photo = Photo(400, 300);
    CSingleHueFilterDlg dlg(photo.get());
    dlg.show();
    const QSize pane = dlg.item(kThumbnailControl)->size();
    for (int hue : {0, 90, -137, 180}) {
        SCOPED_TRACE(hue);
        dlg.control<QSlider>(1066)->setValue(hue);
        const std::vector<uint8_t> preview = Bytes(dlg.PreviewPicture());
        EXPECT_EQ(preview, SingleHueExpected(*photo, pane, hue, luma::LumaOrder::GreenBlueFirst));
        if (hue == 90) {
            EXPECT_NE(preview, SingleHueExpected(*photo, pane, hue, luma::LumaOrder::RedGreenFirst));
        }
    }
}

TEST(SingleHueFilterDialog, PaneMovesToThirtyAndTakesThePhotosShape) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{400, 300}, Case{300, 300}, Case{100, 300}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto photo = Photo(c.w, c.h);
        CSingleHueFilterDlg dlg(photo.get());
        // The template's pane before the dialog opens.
        const QSize before = dlg.item(kThumbnailControl)->size();
        dlg.EnsureInitialized();
        const QRect pane = dlg.item(kThumbnailControl)->geometry();
        EXPECT_EQ(pane.topLeft(), QPoint(30, 30));
        // A photo relatively wider than the pane keeps its width, any other its height,
        // so the pane never grows past its own box.
        if (c.w * before.height() > c.h * before.width()) {
            EXPECT_EQ(pane.size(), QSize(before.width(), c.h * before.width() / c.w));
        } else {
            EXPECT_EQ(pane.size(), QSize(c.w * before.height() / c.h, before.height()));
        }
        EXPECT_LE(pane.width(), before.width());
        EXPECT_LE(pane.height(), before.height());
    }
}

TEST(SingleHueFilterDialog, OkReturnsTheHueAndCancelKeepsZero) {
    auto photo = Photo(60, 40);
    CSingleHueFilterDlg ok(photo.get());
    EXPECT_EQ(ok.Hue, 0);
    ok.show();
    EXPECT_EQ(ok.control<QLineEdit>(1055)->text(), QString("0"));
    ok.control<QSlider>(1066)->setValue(-120);
    EXPECT_EQ(ok.control<QLineEdit>(1055)->text(), QString("-120"));
    ok.control<QPushButton>(IDOK)->click();
    EXPECT_EQ(ok.result(), QDialog::Accepted);
    EXPECT_EQ(ok.Hue, -120);

    CSingleHueFilterDlg cancel(photo.get());
    cancel.show();
    cancel.control<QSlider>(1066)->setValue(45);
    cancel.control<QPushButton>(IDCANCEL)->click();
    EXPECT_EQ(cancel.result(), QDialog::Rejected);
    EXPECT_EQ(cancel.Hue, 0);
}

// --- Hue gradations -----------------------------------------------------------------

TEST(HueGradationDialog, OkReturnsTheThreePositionsInEveryMode) {
    auto photo = Photo(60, 40);
    struct Case {
        int mode, base, interval, side;
    };
    // The side's start (20) is returned where its slider is hidden.
    for (const Case c : {Case{0, -180, 30, 20}, Case{4, 75, 6, 20}, Case{6, -5, 3, 100}}) {
        SCOPED_TRACE(c.mode);
        CHueGradationDlg dlg(photo.get());
        EXPECT_EQ(dlg.BaseHue, 0);
        EXPECT_EQ(dlg.Interval, 0);
        EXPECT_EQ(dlg.SideLength, 0);
        dlg.Mode = c.mode;
        dlg.show();
        dlg.control<QSlider>(1066)->setValue(c.base);
        dlg.control<QSlider>(1067)->setValue(c.interval);
        if (c.mode == 6) dlg.control<QSlider>(1068)->setValue(c.side);
        dlg.control<QPushButton>(IDOK)->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.BaseHue, c.base);
        EXPECT_EQ(dlg.Interval, c.interval);
        EXPECT_EQ(dlg.SideLength, c.side);
    }
    CHueGradationDlg cancel(photo.get());
    cancel.Mode = 2;
    cancel.show();
    cancel.control<QSlider>(1066)->setValue(33);
    cancel.control<QPushButton>(IDCANCEL)->click();
    EXPECT_EQ(cancel.result(), QDialog::Rejected);
    EXPECT_EQ(cancel.BaseHue, 0);
    EXPECT_EQ(cancel.Interval, 0);
    EXPECT_EQ(cancel.SideLength, 0);
}

// The plain modes against the kernel over the whole photo: positions count from the
// photo's lower-left pixel wherever the region lies, the centre row is H - 1 - H/2,
// the rotation's step is five times the interval, and the luma sum is the previews'.
TEST(HueGradationDialog, PlainModesPreviewTheKernelAtPhotoPositions) {
    using colour::HueShape;
    struct Case {
        int mode;
        HueShape shape;
        int interval, base;
        QPoint dragTo;  // in the thumbnail; (0, 0): the region stays at the corner
    };
    const Case cases[] = {
        {0, HueShape::Horizontal, 7, -30, {0, 0}},     {0, HueShape::Horizontal, 7, -30, {70, 25}},
        {1, HueShape::Vertical, 13, 100, {90, 60}},    {2, HueShape::LeftDiagonal, 30, 5, {60, 30}},
        {3, HueShape::Concentric, 11, -170, {0, 0}},   {3, HueShape::Concentric, 11, -170, {40, 50}},
        {4, HueShape::Rotation, 3, 20, {0, 0}},        {4, HueShape::Rotation, 6, -90, {50, 45}},
        {5, HueShape::RightDiagonal, 9, 60, {90, 70}}, {5, HueShape::RightDiagonal, 9, 60, {20, 10}},
    };
    // An even height, where the preview's centre differs from the effect's.
    auto photo = Photo(640, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " drag " + std::to_string(c.dragTo.x()) + "," +
                     std::to_string(c.dragTo.y()));
        CHueGradationDlg dlg(photo.get());
        dlg.Mode = c.mode;
        dlg.show();
        dlg.control<QSlider>(1066)->setValue(c.base);
        dlg.control<QSlider>(1067)->setValue(c.interval);
        if (c.dragTo != QPoint(0, 0)) {
            DragRegionTo(dlg, c.dragTo);
            ASSERT_FALSE(dlg.PreviewX == 0 && dlg.PreviewY == 0);
        }
        const QSize pane = RegionSize(dlg, *photo);
        const int x0 = dlg.PreviewX, y0 = dlg.PreviewY;
        const int step = c.mode == 4 ? 5 * c.interval : c.interval;
        const int cx = 640 / 2, cy = 480 - 1 - 480 / 2;
        const std::vector<uint8_t> preview = Bytes(dlg.PreviewPicture());
        EXPECT_EQ(preview, KernelRegion(*photo, c.shape, step, c.base, cx, cy, luma::LumaOrder::GreenBlueFirst, x0,
                                        y0, pane.width(), pane.height()));
        if (c.mode == 3 || c.mode == 4) {
            EXPECT_NE(preview, KernelRegion(*photo, c.shape, step, c.base, cx, 480 / 2,
                                            luma::LumaOrder::GreenBlueFirst, x0, y0, pane.width(), pane.height()));
        }
    }
}

TEST(HueGradationDialog, OddHeightPreviewCentresWhereTheEffectDoes) {
    auto photo = Photo(120, 91);
    CHueGradationDlg dlg(photo.get());
    dlg.Mode = 4;
    dlg.show();
    dlg.control<QSlider>(1067)->setValue(2);
    const QSize region = RegionSize(dlg, *photo);
    const int w = region.width(), h = region.height();
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), KernelRegion(*photo, colour::HueShape::Rotation, 10, 0, 60, 91 / 2,
                                                        luma::LumaOrder::GreenBlueFirst, 0, 0, w, h));
}

// The hexagons are laid over the region alone from its lower-left pixel, at five
// times the interval and the side of slider 1068, with the effects' luma sum.
TEST(HueGradationDialog, HexagonPreviewFollowsTheSideSlider) {
    auto photo = Photo(640, 480);
    CHueGradationDlg dlg(photo.get());
    dlg.Mode = 6;
    dlg.show();
    auto* side = dlg.control<QSlider>(1068);
    ASSERT_FALSE(side->isHidden());
    EXPECT_EQ(dlg.control<QLabel>(1211)->text(), QString::fromUtf8("一辺の長さ"));
    dlg.control<QSlider>(1066)->setValue(-40);
    dlg.control<QSlider>(1067)->setValue(4);

    auto expected = [&](int s) {
        const QSize pane = RegionSize(dlg, *photo);
        const std::vector<uint8_t> region =
            Cut(std::vector<uint8_t>(photo->currentPixels, photo->currentPixels + photo->BufferSize()),
                photo->Stride(), dlg.PreviewX, dlg.PreviewY, pane.width(), pane.height());
        std::vector<uint8_t> out(region);
        const ptrdiff_t stride = 3 * pane.width();
        EXPECT_TRUE(colour::GradateHueHexagons({region.data(), pane.width(), pane.height(), stride, false},
                                               {out.data(), pane.width(), pane.height(), stride, false}, s, 20, -40));
        return out;
    };
    const std::vector<uint8_t> at20 = Bytes(dlg.PreviewPicture());
    EXPECT_EQ(at20, expected(20));
    side->setValue(7);
    EXPECT_EQ(dlg.control<QLineEdit>(1057)->text(), QString("7"));
    const std::vector<uint8_t> at7 = Bytes(dlg.PreviewPicture());
    EXPECT_EQ(at7, expected(7));
    EXPECT_NE(at7, at20);

    // At the corner the cells are the effect's: away from the region's top and right
    // edges (where the effect's further cells may overlap), the preview is the applied
    // result at the command's arguments.
    {
        ZOvUrize applied(640, 480, 0, 0, 0);
        std::memcpy(applied.basePixels, photo->currentPixels, photo->BufferSize());
        applied.currentPixels = NewCopyOf(photo->currentPixels, photo->BufferSize());
        applied.GradateHueHexagons(7, 5 * 4, -40);
        const QSize pane = RegionSize(dlg, *photo);
        const std::vector<uint8_t> result =
            Cut(std::vector<uint8_t>(applied.currentPixels, applied.currentPixels + applied.BufferSize()),
                applied.Stride(), 0, 0, pane.width(), pane.height());
        const int margin = 2 * 7;
        for (int row = margin; row < pane.height(); ++row)
            for (int x = 0; x < pane.width() - margin; ++x)
                for (int b = 0; b < 3; ++b) {
                    const size_t i = (size_t(row) * pane.width() + x) * 3 + b;
                    ASSERT_EQ(at7[i], result[i]) << "row " << row << " x " << x;
                }
    }

    // Dragged away, the cells start again at the region's own corner.
    DragRegionTo(dlg, QPoint(60, 40));
    ASSERT_FALSE(dlg.PreviewX == 0 && dlg.PreviewY == 0);
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), expected(7));
}

TEST(HueGradationDialog, SideControlsHiddenOutsideTheHexagonsWithTheLabelEmptied) {
    auto photo = Photo(60, 40);
    for (int mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        CHueGradationDlg dlg(photo.get());
        dlg.Mode = mode;
        dlg.EnsureInitialized();
        EXPECT_TRUE(dlg.item(1068)->isHidden());
        EXPECT_TRUE(dlg.item(1057)->isHidden());
        EXPECT_FALSE(dlg.item(1211)->isHidden());
        EXPECT_TRUE(dlg.control<QLabel>(1211)->text().isEmpty());
        EXPECT_EQ(dlg.control<QSlider>(1068)->value(), 20);
    }
}

}  // namespace
