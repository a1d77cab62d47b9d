// The roll dialog: values on OK, the pane shaped like the photo, and the whole-picture
// preview rolled with the command's conversions taken to the pane's scale, upright in
// both directions, on the pane's background.
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "effects/FrameGeometry.h"
#include "effects/geometry/RollDlg.h"
#include "effects/geometry/RollKernels.h"
#include "effects_pictures.h"
#include "image/ZOvUrize.h"

namespace {

using effects_gui::Bytes;

// The click is queued on a zero-delay single-shot timer owned by the dialog, so it runs only when
// events are next processed, inside DoModal's loop; a direct click before DoModal would land
// before the dialog runs modally.
void ClickLater(ParameterDialog* dlg, int id) {
    QTimer::singleShot(0, dlg, [dlg, id] { qobject_cast<QPushButton*>(dlg->item(id))->click(); });
}

// The pane's background is the Window colour of the dialog's palette; Expected fills every pane
// pixel the rolled picture leaves uncovered with it.
QColor Background(const CRollDlg& dlg) { return dlg.palette().color(QPalette::Window); }

// What the pane must show, worked the way the image itself is rolled: the scaled
// picture turned bottom row first, rolled there, and turned back to the pane's top
// row first at its top-left corner, the rest of the pane its background.
std::vector<uint8_t> Expected(ZOvUrize& photo, QSize pane, int mode, int shade, int angle, QColor background) {
    // z fits the whole photo into the pane, and Scaled draws it top row first into a pane-sized
    // buffer whose rows are pane.width() * 3 bytes apart, the picture in its top-left corner.
    const float z = frame::ThumbnailScale(pane.width(), pane.height(), photo.width, photo.height);
    const std::vector<uint8_t> drawn = effects_gui::Scaled(photo, pane, z);
    // The scaled size truncates toward zero, e.g. a 420-wide photo at z = 0.5 gives w = 210.
    const int w = static_cast<int>(static_cast<float>(photo.width) * z);
    const int h = static_cast<int>(static_cast<float>(photo.height) * z);
    // Only the picture's w * 3 bytes of each pane row are taken, and the rows are reversed into a
    // tightly packed bottom-first buffer, the order the roll kernels are given here.
    std::vector<uint8_t> up(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        std::memcpy(&up[size_t(h - 1 - y) * w * 3], &drawn[size_t(y) * pane.width() * 3], size_t(w) * 3);

    // Mode 2 rolls top to bottom; every other mode value rolls left to right.
    const bool vertical = mode == 2;
    // The length is the photo's own, not the scaled one: shade and shift are worked for the full
    // image, then taken to pane scale by dividing the shade by z and multiplying the shift by z,
    // truncated. If RollShift gave 100 at z = 0.5, the shift here would be 50.
    const int length = vertical ? photo.height : photo.width;
    // Only the side along the roll shrinks to RolledLength; the side across it keeps the scaled
    // size.
    const int rw = vertical ? w : geometry::RolledLength(w);
    const int rh = vertical ? geometry::RolledLength(h) : h;
    std::vector<uint8_t> rolled(size_t(rw) * rh * 3);
    const ConstImageView src{up.data(), w, h, ptrdiff_t(w) * 3, true};
    const ImageView dst{rolled.data(), rw, rh, ptrdiff_t(rw) * 3, true};
    const double s = geometry::RollShade(shade, length) / z;
    const int shift = static_cast<int>(geometry::RollShift(angle, length) * double(z));
    // A picture too short along the roll has a zero RolledLength, so the kernel is skipped and the
    // pane stays background only, which the too-short test relies on.
    if (rw > 0 && rh > 0) {
        EXPECT_TRUE(vertical ? geometry::RollVertical(src, dst, s, shift)
                             : geometry::RollHorizontal(src, dst, s, shift));
    }

    std::vector<uint8_t> out;
    // One blue, green, red triple per pane pixel, the byte order Bytes gives for the shown
    // picture.
    for (int i = 0; i < pane.width() * pane.height(); ++i)
        out.insert(out.end(), {uint8_t(background.blue()), uint8_t(background.green()), uint8_t(background.red())});
    // The rolled rows are turned back top first and written from the pane's top-left corner; pane
    // columns past rw and rows past rh keep the background.
    for (int y = 0; y < rh; ++y)
        std::memcpy(&out[size_t(y) * pane.width() * 3], &rolled[size_t(rh - 1 - y) * rw * 3], size_t(rw) * 3);
    return out;
}

// The sliders with ids 1066 and 1067 feed Shade and Angle; a fresh dialog gives zeros on OK, and
// cancel keeps the constructor's zeros even after both sliders moved.
TEST(RollDialog, OkGivesTheSlidersCancelKeepsZero) {
    auto photo = effects_gui::SeededPhoto(300, 200, 3);
    CRollDlg fresh(photo.get());
    EXPECT_EQ(fresh.Shade, 0);
    EXPECT_EQ(fresh.Angle, 0);
    fresh.Mode = 1;
    ClickLater(&fresh, IDOK);
    ASSERT_EQ(fresh.DoModal(), IDOK);
    EXPECT_EQ(fresh.Shade, 0);
    EXPECT_EQ(fresh.Angle, 0);

    CRollDlg changed(photo.get());
    changed.Mode = 2;
    // The controls are built ahead of DoModal so the sliders can be set before the modal run;
    // their values must last into it for OK to read them.
    changed.EnsureInitialized();
    changed.control<QSlider>(1066)->setValue(-73);
    changed.control<QSlider>(1067)->setValue(360);
    ClickLater(&changed, IDOK);
    ASSERT_EQ(changed.DoModal(), IDOK);
    EXPECT_EQ(changed.Shade, -73);
    EXPECT_EQ(changed.Angle, 360);

    CRollDlg cancelled(photo.get());
    cancelled.Mode = 1;
    cancelled.EnsureInitialized();
    cancelled.control<QSlider>(1066)->setValue(40);
    cancelled.control<QSlider>(1067)->setValue(90);
    ClickLater(&cancelled, IDCANCEL);
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.Shade, 0);
    EXPECT_EQ(cancelled.Angle, 0);
}

TEST(RollDialog, PaneIsShapedLikeThePhoto) {
    // A wide, a tall and a 5 x 5 photo; the square one takes the else branch because its width is
    // not greater than its height.
    for (const QSize size : {QSize(420, 250), QSize(180, 400), QSize(5, 5)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        auto photo = effects_gui::SeededPhoto(size.width(), size.height(), 4);
        CRollDlg dlg(photo.get());
        dlg.Mode = 1;
        dlg.show();
        const QWidget* pane = dlg.item(kThumbnailControl);
        EXPECT_EQ(pane->pos(), QPoint(12, 12));
        const QSize fitted = pane->size();
        // The short side is checked with integer division, e.g. a 420 x 250 photo in a pane 400
        // wide expects a height of 400 * 250 / 420 = 238.
        if (size.width() > size.height())
            EXPECT_EQ(fitted.height(), fitted.width() * size.height() / size.width());
        else
            EXPECT_EQ(fitted.width(), fitted.height() * size.width() / size.height());
    }
}

struct PreviewCase {
    int mode;
    QSize photo;
    int shade;
    int angle;
};

TEST(RollDialog, PreviewIsTheKernelOnThePanePictureWithTheConvertedArguments) {
    // Each mode gets zero values, both shade extremes, angles across the turn, a tall photo and a
    // 5 x 5 photo.
    const PreviewCase cases[] = {
        {1, {420, 260}, 0, 0},    {1, {420, 260}, 100, 45},  {1, {420, 260}, -100, 300}, {1, {170, 390}, -37, 181},
        {2, {420, 260}, 0, 0},    {2, {420, 260}, 100, 45},  {2, {420, 260}, -100, 300}, {2, {170, 390}, 64, 359},
        {1, {5, 5}, 50, 90},      {2, {5, 5}, -50, 200},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " " + std::to_string(c.photo.width()) + "x" +
                     std::to_string(c.photo.height()) + " shade " + std::to_string(c.shade) + " angle " +
                     std::to_string(c.angle));
        auto photo = effects_gui::SeededPhoto(c.photo.width(), c.photo.height(), 21);
        CRollDlg dlg(photo.get());
        dlg.Mode = c.mode;
        dlg.show();
        dlg.control<QSlider>(1066)->setValue(c.shade);
        dlg.control<QSlider>(1067)->setValue(c.angle);
        const QImage& shown = dlg.PreviewPicture();
        const QSize pane = dlg.item(kThumbnailControl)->size();
        // The shown picture must be exactly the pane's size, since Expected builds a pane-sized
        // buffer.
        ASSERT_EQ(shown.size(), pane);
        EXPECT_EQ(Bytes(shown), Expected(*photo, pane, c.mode, c.shade, c.angle, Background(dlg)));
    }
}

// With shade 30 held, angle 360 must give the same bytes as angle 0, and 180 must differ so the
// equality cannot come from an angle that does nothing.
TEST(RollDialog, FullTurnShowsWhatNoTurnShows) {
    auto photo = effects_gui::SeededPhoto(400, 330, 8);
    for (int mode : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        CRollDlg dlg(photo.get());
        dlg.Mode = mode;
        dlg.show();
        dlg.control<QSlider>(1066)->setValue(30);
        const std::vector<uint8_t> none = Bytes(dlg.PreviewPicture());
        dlg.control<QSlider>(1067)->setValue(360);
        EXPECT_EQ(Bytes(dlg.PreviewPicture()), none);
        dlg.control<QSlider>(1067)->setValue(180);
        EXPECT_NE(Bytes(dlg.PreviewPicture()), none);
    }
}

// A photo whose grey level grows along the roll: from the left (mode 1) or from the
// top (mode 2).
std::unique_ptr<ZOvUrize> Ramp(int w, int h, bool down) {
    // The seeded picture only supplies a buffer of the right size; every pixel is overwritten
    // below.
    auto photo = effects_gui::SeededPhoto(w, h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The buffer is bottom row first, so y = 0 is the picture's bottom row and fromTop is
            // its distance from the top. At h = 300 the bottom row gets 299 * 250 / 299 = 250 and
            // the top row 0.
            const int fromTop = h - 1 - y;
            const int v = down ? fromTop * 250 / (h - 1) : x * 250 / (w - 1);
            // All three bytes get the same value, so the pixel is grey and any one channel can be
            // read back.
            std::memset(photo->currentPixels + size_t(y) * photo->Stride() + size_t(x) * 3, v, 3);
        }
    return photo;
}

// At no turn the visible half starts at the picture's left or top edge and runs to
// its middle, so the rolled pane grows brighter from its first column or top row on.
TEST(RollDialog, RollKeepsThePictureUpright) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        auto photo = Ramp(360, 300, mode == 2);
        CRollDlg dlg(photo.get());
        dlg.Mode = mode;
        dlg.show();
        const QImage& shown = dlg.PreviewPicture();
        const float z = frame::ThumbnailScale(shown.width(), shown.height(), 360, 300);
        // along is the visible length in pane pixels, worked from the fitted scale the same way
        // Expected does it.
        const int along = geometry::RolledLength(static_cast<int>((mode == 2 ? 300.0f : 360.0f) * z));
        // At least five samples are needed for the dark start, the bright end and the rising run
        // between them to mean something.
        ASSERT_GT(along, 4);
        auto grey = [&](int i) {
            const QPoint at = mode == 2 ? QPoint(shown.width() / 2, i) : QPoint(i, shown.height() / 2);
            // Only the first byte of the pixel is read; the ramp is grey, so it stands for all
            // three.
            return int(shown.constScanLine(at.y())[3 * at.x()]);
        };
        EXPECT_LT(grey(0), 10);
        EXPECT_GT(grey(along - 2), 100);
        // The last visible sample, along - 1, is left out of both the bright check and the
        // non-decreasing run.
        for (int i = 1; i < along - 1; ++i) EXPECT_LE(grey(i - 1), grey(i)) << i;
    }
}

// A positive shade lightens the silhouettes, a negative one darkens them; the middle
// of the cylinder faces the eye and keeps its grey.
TEST(RollDialog, ShadeSignLightensOrDarkensTheSilhouettes) {
    struct Case {
        int mode, shade;
        bool lighter;
    };
    for (const Case c : {Case{1, 100, true}, Case{1, -100, false}, Case{2, 60, true}, Case{2, -60, false}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " shade " + std::to_string(c.shade));
        auto grey = effects_gui::SeededPhoto(300, 240, 2);
        // Every byte set to 128 makes the photo one flat grey, so any change in the preview comes
        // from the shading alone.
        std::memset(grey->currentPixels, 128, grey->BufferSize());
        CRollDlg dlg(grey.get());
        dlg.Mode = c.mode;
        dlg.show();
        dlg.control<QSlider>(1066)->setValue(c.shade);
        const QImage& shown = dlg.PreviewPicture();
        const float z = frame::ThumbnailScale(shown.width(), shown.height(), 300, 240);
        const int along = geometry::RolledLength(static_cast<int>((c.mode == 2 ? 240.0f : 300.0f) * z));
        auto at = [&](int i) {
            // Samples run along row 5 for mode 1 and down column 5 for mode 2.
            return int(c.mode == 2 ? shown.constScanLine(i)[3 * 5] : shown.constScanLine(5)[3 * i]);
        };
        EXPECT_EQ(at(along / 2), 128);
        EXPECT_EQ(at(0) > 128, c.lighter);
        EXPECT_EQ(at(along - 1) > 128, c.lighter);
        // The end sample must actually move off 128, so a zero effect cannot pass the darker
        // cases.
        EXPECT_NE(at(0), 128);
    }
}

// A scaled picture under 7 pixels along the roll has no visible half: the pane shows
// only its background.
TEST(RollDialog, TooShortAlongTheRollShowsOnlyTheBackground) {
    // The strip is 4 rows high, so in mode 2 its scaled length along the roll falls under 7 pixels
    // and none of the picture is expected to show.
    auto strip = effects_gui::SeededPhoto(600, 4, 6);
    CRollDlg dlg(strip.get());
    dlg.Mode = 2;
    dlg.show();
    dlg.control<QSlider>(1066)->setValue(20);
    const QImage& shown = dlg.PreviewPicture();
    ASSERT_FALSE(shown.isNull());
    const QColor bg = Background(dlg);
    const std::vector<uint8_t> bytes = Bytes(shown);
    // Each pixel is checked as a blue, green, red triple; the failure message gives the pixel's
    // index, i / 3.
    for (size_t i = 0; i < bytes.size(); i += 3)
        ASSERT_EQ((std::vector<int>{bytes[i], bytes[i + 1], bytes[i + 2]}),
                  (std::vector<int>{bg.blue(), bg.green(), bg.red()}))
            << i / 3;
    // The same strip rolled along its width does show.
    CRollDlg wide(strip.get());
    wide.Mode = 1;
    wide.show();
    const QSize pane = wide.item(kThumbnailControl)->size();
    // Rolled across its 600-pixel width at shade 0 and angle 0, the same strip must match the
    // worked expectation.
    EXPECT_EQ(Bytes(wide.PreviewPicture()), Expected(*strip, pane, 1, 0, 0, Background(wide)));
}

}  // namespace
