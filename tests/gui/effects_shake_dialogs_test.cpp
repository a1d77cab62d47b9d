// The two shake dialogs offscreen: the shift dialog's ranges from the photo's size and
// the values it returns; the direction dialog's start, its preview against the effect
// itself (the same diagonals), and its region moved by a release alone.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/FrameGeometry.h"
#include "effects/filters/ShakeDlg.h"
#include "effects/filters/ShakeKernels.h"
#include "effects/filters/ShiftShakeDlg.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

// A seeded w x h picture in the current buffer only.
std::unique_ptr<ZOvUrize> Seeded(int w, int h) {
    // The current buffer becomes a copy of the base buffer and the base is released, so the
    // picture lives in currentPixels alone.
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    im->currentPixels = NewCopyOf(im->basePixels, im->BufferSize());
    ReleaseBuffer(im->basePixels);
    // A fixed seed of 5 gives the same picture on every run; only the 3 * w pixel bytes of each
    // row are filled, not any stride padding.
    EffectRandom random(5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x) im->currentPixels[size_t(y) * im->Stride() + x] = uint8_t(random.Next());
    return im;
}

using effects_gui::Mouse;

TEST(ShiftShakeDialog, RangesFollowThePhotoAndOkReturnsTheSliders) {
    // Each row gives a photo size and the expected slider ends and starts: the ends are plus and
    // minus half of each side in integer division, the start a tenth. For example, 99 x 1001 gives
    // ±49 and 9 across, ±500 and 100 down, and 1 x 1 collapses everything to 0.
    const struct {
        int w, h;
        int xLow, xHigh, xStart, yLow, yHigh, yStart;
    } cases[] = {
        {640, 480, -320, 320, 64, -240, 240, 48},
        {7, 5, -3, 3, 0, -2, 2, 0},
        {1, 1, 0, 0, 0, 0, 0, 0},
        {99, 1001, -49, 49, 9, -500, 500, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto photo = Seeded(c.w, c.h);
        CShiftShakeDlg dlg(photo.get());
        EXPECT_EQ(dlg.ShiftX, 0);
        EXPECT_EQ(dlg.ShiftY, 0);
        // The sliders are only checked after showing; before it, ShiftX and ShiftY read 0.
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("ぶれ"));
        auto* x = dlg.control<QSlider>(1066);
        auto* y = dlg.control<QSlider>(1067);
        ASSERT_TRUE(x && y);
        EXPECT_EQ(x->minimum(), c.xLow);
        EXPECT_EQ(x->maximum(), c.xHigh);
        EXPECT_EQ(x->value(), c.xStart);
        EXPECT_EQ(y->minimum(), c.yLow);
        EXPECT_EQ(y->maximum(), c.yHigh);
        EXPECT_EQ(y->value(), c.yStart);
        EXPECT_EQ(dlg.control<QLineEdit>(1055)->text(), QString::number(c.xStart));
        EXPECT_EQ(dlg.control<QLineEdit>(1056)->text(), QString::number(c.yStart));
        // No preview and no thumbnail.
        EXPECT_EQ(dlg.item(1063), nullptr);
        EXPECT_EQ(dlg.item(1064), nullptr);
        // Moving x to its low end and y to its high end checks that both ends reach OK, and the
        // edit with id 1055 follows the x slider.
        x->setValue(c.xLow);
        y->setValue(c.yHigh);
        EXPECT_EQ(dlg.control<QLineEdit>(1055)->text(), QString::number(c.xLow));
        dlg.control<QPushButton>(IDOK)->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.ShiftX, c.xLow);
        EXPECT_EQ(dlg.ShiftY, c.yHigh);
    }
}

// Direction is -1 from the constructor and 0 once shown, with the first of the six buttons
// checked; OK gives the index of the clicked button in the buttons array.
TEST(ShakeDialog, StartsHorizontalAndOkReturnsTheCheckedDirection) {
    auto photo = Seeded(64, 48);
    const int buttons[] = {1059, 1060, 1061, 1062, 1187, 1188};
    const char* captions[] = {"水平", "垂直", "右斜め", "左斜め", "縦横四方", "斜め四方"};
    for (int d = 0; d < 6; ++d) {
        SCOPED_TRACE(d);
        CShakeDlg dlg(photo.get());
        EXPECT_EQ(dlg.Direction, -1);
        dlg.show();
        EXPECT_EQ(dlg.Direction, 0);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("ぶれ"));
        for (int i = 0; i < 6; ++i) {
            auto* b = dlg.control<QRadioButton>(buttons[i]);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->text(), QString::fromUtf8(captions[i]));
            EXPECT_EQ(b->isChecked(), i == 0);
        }
        dlg.control<QRadioButton>(buttons[d])->click();
        dlg.control<QPushButton>(IDOK)->click();
        EXPECT_EQ(dlg.Direction, d);
    }
}

// The preview inside its five-pixel margin is the effect's own result on the region:
// the diagonals lie where the command puts them. The margin is white.
TEST(ShakeDialog, PreviewShowsWhatTheEffectGivesInsideAWhiteMargin) {
    auto photo = Seeded(300, 260);
    const int buttons[] = {1059, 1060, 1061, 1062, 1187, 1188};
    for (int d = 0; d < 6; ++d) {
        SCOPED_TRACE(d);
        // The expected picture is the photo copied into a fresh image's base buffer and convolved
        // with the echo kernel of the same direction index; the result is read from its current
        // buffer below.
        ZOvUrize effect(photo->width, photo->height, 0, 0, 0);
        std::copy(photo->currentPixels, photo->currentPixels + photo->BufferSize(), effect.basePixels);
        const filters::Kernel k = filters::EchoKernel(d);
        effect.Convolve(k.cells.data(), k.size, k.divisor);

        CShakeDlg dlg(photo.get());
        dlg.EnsureInitialized();
        dlg.control<QRadioButton>(buttons[d])->click();
        const QImage& preview = dlg.PreviewPicture();
        ASSERT_EQ(preview.size(), dlg.item(1063)->size());
        // The comparison takes the region to start at the photo's origin: preview column x is
        // checked against effect column x.
        const int w = preview.width(), h = preview.height();
        ASSERT_GT(w, 10);
        ASSERT_GT(h, 10);
        int wrong = 0;
        for (int j = 0; j < h; ++j)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = preview.constScanLine(j) + 3 * x;
                // Five pixels on each side must be pure white; inside them, each byte must equal
                // the effect's.
                const bool margin = x < 5 || j < 5 || x >= w - 5 || j >= h - 5;
                // The region starts at the bottom-left: screen row j is buffer row h - 1 - j.
                const uint8_t* e = effect.currentPixels + size_t(h - 1 - j) * effect.Stride() + 3 * x;
                // wrong counts mismatched channel bytes, not pixels, and must end at 0.
                for (int c = 0; c < 3; ++c) wrong += margin ? p[c] != 255 : p[c] != e[c];
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Presses and moves leave the region; a release inside the thumbnail puts its
// bottom-left corner there at once, a release outside changes nothing.
TEST(ShakeDialog, OnlyAReleaseInTheThumbnailMovesTheRegion) {
    auto photo = Seeded(400, 300);
    CShakeDlg dlg(photo.get());
    dlg.show();
    const QRect thumb = dlg.item(1064)->geometry();
    const QSize pane = dlg.item(1063)->size();
    // Two distinct points inside the thumbnail, a third and a quarter of the way in, so a press or
    // move that took effect would show.
    const QPoint first = thumb.topLeft() + QPoint(thumb.width() / 3, thumb.height() / 2);
    const QPoint second = thumb.topLeft() + QPoint(thumb.width() / 4, thumb.height() / 4);

    Mouse(dlg, QEvent::MouseButtonPress, first, Qt::LeftButton);
    Mouse(dlg, QEvent::MouseMove, second, Qt::LeftButton);
    // A press and a move alone must leave the region at 0, 0.
    EXPECT_EQ(dlg.PreviewX, 0);
    EXPECT_EQ(dlg.PreviewY, 0);

    Mouse(dlg, QEvent::MouseButtonRelease, first, Qt::NoButton);
    // The expected origin comes from the release point through the same fitted scale and the
    // DragOrigin helper, with the photo's 400 x 300 size and the pane's size.
    const float s = frame::ThumbnailScale(thumb.width(), thumb.height(), 400, 300);
    const CPoint want = frame::DragOrigin({first.x(), first.y()}, {thumb.left(), thumb.top()}, s, 400, 300,
                                          pane.width(), pane.height());
    // A positive x proves the release moved the region rather than leaving it at 0.
    EXPECT_GT(want.x, 0);
    EXPECT_EQ(dlg.PreviewX, want.x);
    EXPECT_EQ(dlg.PreviewY, want.y);

    // Ten pixels past the thumbnail's bottom-right corner lies outside it, so the region must stay
    // where the first release put it.
    Mouse(dlg, QEvent::MouseButtonRelease, thumb.bottomRight() + QPoint(10, 10), Qt::NoButton);
    EXPECT_EQ(dlg.PreviewX, want.x);
    EXPECT_EQ(dlg.PreviewY, want.y);
}

}  // namespace
