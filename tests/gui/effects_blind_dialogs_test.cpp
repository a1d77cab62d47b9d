// The blind and button dialogs driven offscreen: the values after OK and Cancel, the
// blind previews (the blind kernels on the region copy, stripes hanging from the
// region's own edges), and the button's whole-picture preview with its band height
// scaled to the pane.
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/FrameGeometry.h"
#include "effects/frame/BlindDlg.h"
#include "effects/frame/ButtonDlg.h"
#include "effects/frame/FrameKernels.h"
#include "effects_pictures.h"
#include "image/ZOvUrize.h"

namespace {

using effects_gui::Bytes;
using frame::BlindDirection;

// Every blind test uses the same 420 by 380 seeded picture, which is larger than the preview pane.
std::unique_ptr<ZOvUrize> SeededPhoto() { return effects_gui::SeededPhoto(420, 380, 11); }

void ClickLater(ParameterDialog* dlg, int id) {
    // As in the other dialog tests, the button is clicked from a zero-delay timer so that the
    // click lands inside DoModal's loop.
    QTimer::singleShot(0, dlg, [dlg, id] { qobject_cast<QPushButton*>(dlg->item(id))->click(); });
}

TEST(BlindDialog, OkGivesTheSlidersCancelKeepsZero) {
    auto photo = SeededPhoto();
    CBlindDlg fresh(photo.get());
    EXPECT_EQ(fresh.Width, 0);
    EXPECT_EQ(fresh.Brightness, 0);
    EXPECT_EQ(fresh.Brightness2, 0);
    // Mode is set before the dialog runs; OK with the sliders untouched gives width 30 and both
    // brightnesses 30.
    fresh.Mode = 4;
    ClickLater(&fresh, IDOK);
    ASSERT_EQ(fresh.DoModal(), IDOK);
    EXPECT_EQ(fresh.Width, 30);
    EXPECT_EQ(fresh.Brightness, 30);
    EXPECT_EQ(fresh.Brightness2, 30);

    CBlindDlg changed(photo.get());
    changed.Mode = 5;
    changed.EnsureInitialized();
    changed.control<QSlider>(1066)->setValue(150);
    // The brightness slider takes negative positions, and -255 comes back unchanged.
    changed.control<QSlider>(1067)->setValue(-255);
    changed.control<QSlider>(1068)->setValue(7);
    ClickLater(&changed, IDOK);
    ASSERT_EQ(changed.DoModal(), IDOK);
    EXPECT_EQ(changed.Width, 150);
    EXPECT_EQ(changed.Brightness, -255);
    EXPECT_EQ(changed.Brightness2, 7);

    CBlindDlg cancelled(photo.get());
    cancelled.EnsureInitialized();
    // The slider is moved and then cancelled: the width stays 0, so the controls are read only on
    // OK.
    cancelled.control<QSlider>(1066)->setValue(99);
    ClickLater(&cancelled, IDCANCEL);
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.Width, 0);
}

// One mode's expected kernels: the direction of the first pass and, only when twoPasses is set,
// the direction of the second pass; second is ignored otherwise.
struct BlindCase {
    int mode;
    BlindDirection first;
    bool twoPasses = false;
    BlindDirection second = BlindDirection::Vertical;
};

TEST(BlindDialog, EachModePreviewsItsDirectionsWithTheBrightnessesInTenths) {
    auto photo = SeededPhoto();
    // Modes 0 to 3 run one pass each. Mode 4 runs vertical then horizontal, and mode 5 runs the
    // left then the right diagonal.
    const BlindCase cases[] = {
        {0, BlindDirection::Horizontal},
        {1, BlindDirection::Vertical},
        {2, BlindDirection::LeftDiagonal},
        {3, BlindDirection::RightDiagonal},
        {4, BlindDirection::Vertical, true, BlindDirection::Horizontal},
        {5, BlindDirection::LeftDiagonal, true, BlindDirection::RightDiagonal},
    };
    for (const BlindCase& c : cases) {
        SCOPED_TRACE(c.mode);
        CBlindDlg dlg(photo.get());
        dlg.Mode = c.mode;
        dlg.EnsureInitialized();
        const QImage& start = dlg.PreviewPicture();
        const int w = start.width(), h = start.height();
        ASSERT_GT(w, 100);
        // Runs the mode's kernel on the region copy at the preview's size, with width a and the
        // two brightness ratios.
        auto blinds = [&](int a, double r1, double r2) {
            return effects_gui::RegionThrough(*photo, w, h, [&](ConstImageView in, ImageView out) {
                if (c.twoPasses)
                    frame::AddBlindsTwice(in, out, a, r1, c.first, r2, c.second);
                else
                    frame::AddBlinds(in, out, a, r1, c.first);
            });
        };
        // The opening positions of 30 reach the kernel as width 30 and ratios 3.0, so slider
        // positions are passed in tenths.
        EXPECT_EQ(Bytes(start), blinds(30, 3.0, 3.0));
        dlg.control<QSlider>(1066)->setValue(17);
        dlg.control<QSlider>(1067)->setValue(-73);
        dlg.control<QSlider>(1068)->setValue(121);
        const std::vector<uint8_t> moved = Bytes(dlg.PreviewPicture());
        // Positions -73 and 121 become the ratios -7.3 and 12.1.
        EXPECT_EQ(moved, blinds(17, -73 * 0.1, 121 * 0.1));
        if (!c.twoPasses) {
            // The one-pass modes ignore the hidden second brightness.
            dlg.control<QSlider>(1068)->setValue(-200);
            EXPECT_EQ(Bytes(dlg.PreviewPicture()), moved);
        }
        // With both brightnesses at 0 the preview is expected to equal the plain region copy,
        // whatever the width is still set to.
        dlg.control<QSlider>(1067)->setValue(0);
        dlg.control<QSlider>(1068)->setValue(0);
        EXPECT_EQ(Bytes(dlg.PreviewPicture()), effects_gui::Region(*photo, w, h));
    }
}

// Horizontal stripes start at the region's top row, whatever row of the picture that
// is: its first row takes the stripe's lowest offset, -(a / 2) x ratio.
TEST(BlindDialog, HorizontalStripesHangFromTheRegionsTopRow) {
    auto photo = SeededPhoto();
    CBlindDlg dlg(photo.get());
    dlg.Mode = 0;
    dlg.EnsureInitialized();
    // Width 20 with brightness 50 gives a / 2 = 10 and a ratio of 5.0, so the region's first row
    // is shifted by -10 x 5.0 = -50 and row 10 by 0.
    dlg.control<QSlider>(1066)->setValue(20);
    dlg.control<QSlider>(1067)->setValue(50);
    const QImage& shown = dlg.PreviewPicture();
    const std::vector<uint8_t> region = effects_gui::Region(*photo, shown.width(), shown.height());
    const std::vector<uint8_t> preview = Bytes(shown);
    // Rows are packed at 3 x width bytes, so this walks every byte of row 0, and row 10 starts at
    // 10 x 3 x width.
    for (int x = 0; x < 3 * shown.width(); ++x) {
        // The difference is taken in int and clamped to 0 to 255, so bytes below 50 are expected
        // to become 0 rather than wrap.
        EXPECT_EQ(preview[x], std::clamp(region[x] - 50, 0, 255)) << x;  // (0 - 10) x 5.0
        const size_t row10 = size_t(10) * 3 * shown.width() + x;
        EXPECT_EQ(preview[row10], region[row10]) << x;  // (10 - 10) x 5.0
    }
}

// The pane's picture: the photo at the pane's scale over black, bevelled with the
// band height scaled the same way.
std::vector<uint8_t> ButtonExpected(ZOvUrize& im, QSize pane, int height, int a, int b) {
    // The same scale is used to draw the photo into the pane and to shrink the band height.
    const float z = frame::ThumbnailScale(pane.width(), pane.height(), im.width, im.height);
    QImage drawn(pane, QImage::Format_RGB32);
    // A black fill covers whatever part of the pane the scaled photo does not reach.
    drawn.fill(Qt::black);
    {
        // The painter lives in its own block so that it has finished before the image is converted
        // below.
        QPainter p(&drawn);
        im.Draw(p, z);
    }
    // Converted to three bytes per pixel, in the packed layout the bevel views below describe.
    const QImage copy = drawn.convertToFormat(QImage::Format_BGR888);
    const std::vector<uint8_t> source = Bytes(copy);
    std::vector<uint8_t> out(source.size());
    frame::AddButtonBevel(ConstImageView{source.data(), copy.width(), copy.height(), 3 * copy.width(), false},
                          ImageView{out.data(), copy.width(), copy.height(), 3 * copy.width(), false},
                          static_cast<int>(static_cast<float>(height) * z), a, b);
    return out;
}

TEST(ButtonDialog, StartsFromTheShorterSideAndOkGivesTheSliders) {
    auto photo = effects_gui::SeededPhoto(420, 300, 5);
    CButtonDlg fresh(photo.get());
    EXPECT_EQ(fresh.Height, 0);
    EXPECT_EQ(fresh.LeftRight, 0);
    EXPECT_EQ(fresh.TopBottom, 0);
    fresh.EnsureInitialized();
    // For this 420 by 300 photo the band slider reaches 150, half the shorter side of 300.
    EXPECT_EQ(fresh.control<QSlider>(1066)->maximum(), 150);
    ClickLater(&fresh, IDOK);
    ASSERT_EQ(fresh.DoModal(), IDOK);
    // The opening band is the shorter side over 20, 300 / 20 = 15, and both edge strengths open at
    // 128.
    EXPECT_EQ(fresh.Height, 15);
    EXPECT_EQ(fresh.LeftRight, 128);
    EXPECT_EQ(fresh.TopBottom, 128);

    CButtonDlg changed(photo.get());
    changed.EnsureInitialized();
    changed.control<QSlider>(1066)->setValue(150);
    changed.control<QSlider>(1067)->setValue(-255);
    changed.control<QSlider>(1068)->setValue(3);
    ClickLater(&changed, IDOK);
    ASSERT_EQ(changed.DoModal(), IDOK);
    EXPECT_EQ(changed.Height, 150);
    EXPECT_EQ(changed.LeftRight, -255);
    EXPECT_EQ(changed.TopBottom, 3);

    CButtonDlg cancelled(photo.get());
    cancelled.EnsureInitialized();
    ClickLater(&cancelled, IDCANCEL);
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.Height, 0);
}

TEST(ButtonDialog, PreviewsTheWholePictureWithTheBandScaledToThePane) {
    // One landscape size and one portrait size, so that either side can be the shorter one.
    for (const QSize size : {QSize(420, 300), QSize(200, 380)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        auto photo = effects_gui::SeededPhoto(size.width(), size.height(), 9);
        CButtonDlg dlg(photo.get());
        // The dialog is shown, not just initialized, so that the pane has its laid-out size before
        // it is read.
        dlg.show();
        const QSize pane = dlg.item(kThumbnailControl)->size();
        EXPECT_EQ(dlg.item(kThumbnailControl)->pos(), QPoint(15, 15));
        // The pane takes the photo's shape, so its scale is below 1 and the band shrinks.
        EXPECT_LT(frame::ThumbnailScale(pane.width(), pane.height(), size.width(), size.height()), 1.0f);
        // The opening band is the shorter side over 20: 15 for 420 x 300 and 10 for 200 x 380.
        const int start = std::min(size.width(), size.height()) / 20;
        EXPECT_EQ(Bytes(dlg.PreviewPicture()), ButtonExpected(*photo, pane, start, 128, 128));
        dlg.control<QSlider>(1066)->setValue(70);
        dlg.control<QSlider>(1067)->setValue(-90);
        dlg.control<QSlider>(1068)->setValue(200);
        EXPECT_EQ(Bytes(dlg.PreviewPicture()), ButtonExpected(*photo, pane, 70, -90, 200));
        dlg.control<QSlider>(1066)->setValue(0);
        // Only the band slider is set to 0 here, yet the test expects the same bytes as a bevel
        // with both strengths at 0.
        EXPECT_EQ(Bytes(dlg.PreviewPicture()), ButtonExpected(*photo, pane, 0, 0, 0));
    }
}

}  // namespace
