// The beads and circle mosaic dialogs driven offscreen: the values after OK and
// Cancel, and the preview: the kernels with the dialogs' arguments on the region copy
// (the shade slider in tenths, the layering radio, the circles on the region's grid),
// recomputed when a radio or slider changes.
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "effects/mosaic/BeadKernels.h"
#include "effects/mosaic/BeadsDlg.h"
#include "effects/mosaic/CircleMosaicDlg.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

using effects_gui::Bytes;

// A photo larger than the preview pane, seeded pixels in the current buffer.
std::unique_ptr<ZOvUrize> Photo() {
    // The picture is 420 by 380 so that it is larger than the preview pane, which makes the
    // preview show only a region of it.
    auto im = std::make_unique<ZOvUrize>(420, 380, 0, 0, 0);
    // The base buffer is released and its pointer nulled, so the current buffer is the only one
    // left holding pixels.
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    // The buffer starts zeroed, so any bytes past 3 x width in a row stay zero: the loop below
    // fills only the pixel bytes of each row.
    im->currentPixels = NewZeroedBuffer(im->BufferSize());
    // A fixed seed gives the same pixels on every run, so a failing byte comparison can be
    // repeated.
    EffectRandom random(42);
    for (int y = 0; y < im->height; ++y)
        for (int x = 0; x < im->width * 3; ++x)
            im->currentPixels[size_t(y) * im->Stride() + x] = static_cast<uint8_t>(random.Next() & 255);
    return im;
}

using effects_gui::Region;

// Every expected preview is built through RegionThrough at the preview's own width and height,
// with the rule given a read view and a write view, as the lambdas below use them.
template <class Rule>
std::vector<uint8_t> Expected(const ZOvUrize& im, int w, int h, Rule rule) {
    return effects_gui::RegionThrough(im, w, h, rule);
}

void ClickOk(ParameterDialog* dlg) {
    // The click is queued on a zero-delay timer so that it fires only once DoModal's event loop is
    // running; a click made before DoModal would have no modal loop to end. The timer is parented
    // to the dialog, so it is dropped if the dialog goes first.
    QTimer::singleShot(0, dlg, [dlg] { qobject_cast<QPushButton*>(dlg->item(IDOK))->click(); });
}

TEST(BeadsDialog, OkGivesTheSliderPositionsAndTheLayering) {
    auto photo = Photo();
    CBeadsDlg fresh(photo.get());
    // A dialog that is never run keeps zero values and Type -1: the members are filled in only
    // when OK closes it.
    EXPECT_EQ(fresh.Radius, 0);
    EXPECT_EQ(fresh.Light, 0);
    EXPECT_EQ(fresh.Shade, 0);
    EXPECT_EQ(fresh.Squareness, 0);
    EXPECT_EQ(fresh.Type, -1);

    CBeadsDlg untouched(photo.get());
    // No EnsureInitialized here, so DoModal sets the controls up itself; OK then gives the opening
    // positions: radius 10, light 100, shade 100, squareness 0 and the first radio as Type 0.
    ClickOk(&untouched);
    ASSERT_EQ(untouched.DoModal(), IDOK);
    EXPECT_EQ(untouched.Radius, 10);
    EXPECT_EQ(untouched.Light, 100);
    EXPECT_EQ(untouched.Shade, 100);
    EXPECT_EQ(untouched.Squareness, 0);
    EXPECT_EQ(untouched.Type, 0);

    CBeadsDlg changed(photo.get());
    // The controls must exist before they can be set, so initialization comes first.
    changed.EnsureInitialized();
    changed.control<QSlider>(1066)->setValue(7);
    changed.control<QSlider>(1067)->setValue(30);
    changed.control<QSlider>(1068)->setValue(255);
    changed.control<QSlider>(1069)->setValue(50);
    changed.control<QRadioButton>(1060)->click();
    ClickOk(&changed);
    ASSERT_EQ(changed.DoModal(), IDOK);
    EXPECT_EQ(changed.Radius, 7);
    EXPECT_EQ(changed.Light, 30);
    // Shade comes out as the raw slider position 255, not the tenths that the preview passes on.
    EXPECT_EQ(changed.Shade, 255);
    EXPECT_EQ(changed.Squareness, 50);
    EXPECT_EQ(changed.Type, 1);

    CBeadsDlg cancelled(photo.get());
    cancelled.EnsureInitialized();
    QTimer::singleShot(0, &cancelled,
                       [&] { qobject_cast<QPushButton*>(cancelled.item(IDCANCEL))->click(); });
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    // Cancel leaves the values as constructed even after initialization.
    EXPECT_EQ(cancelled.Radius, 0);
    EXPECT_EQ(cancelled.Type, -1);
}

// The preview is the single layer, then, once "ダブル" is clicked, the double
// method, with the shade slider in tenths; a slider move recomputes it.
TEST(BeadsDialog, PreviewIsTheKernelOnTheRegionAndFollowsTheRadioAndSliders) {
    auto photo = Photo();
    CBeadsDlg dlg(photo.get());
    dlg.EnsureInitialized();
    // The sliders are set before the first preview is asked for, so that preview already uses
    // these values.
    dlg.control<QSlider>(1066)->setValue(6);
    dlg.control<QSlider>(1067)->setValue(40);
    dlg.control<QSlider>(1068)->setValue(37);
    dlg.control<QSlider>(1069)->setValue(2);

    const QImage& single = dlg.PreviewPicture();
    // The expected region is copied at the preview's own size, and the size checks keep that
    // region from being trivially small.
    const int w = single.width(), h = single.height();
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);
    EXPECT_EQ(Bytes(single), Expected(*photo, w, h, [](ConstImageView in, ImageView out) {
                  // The shade slider's 37 reaches the kernel as 3.7.
                  mosaic::BeadsSingle(in, out, 6, 40, 37 * 0.1, 2);
              }));

    // Only the radio changes here, so this checks that a radio click by itself recomputes the
    // preview.
    dlg.control<QRadioButton>(1060)->click();
    const std::vector<uint8_t> layered = Expected(*photo, w, h, [](ConstImageView in, ImageView out) {
        mosaic::BeadsDouble(in, out, 6, 40, 37 * 0.1, 2);
    });
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), layered);

    // Moving the squareness slider under the double method must give a new preview as well.
    dlg.control<QSlider>(1069)->setValue(9);
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), Expected(*photo, w, h, [](ConstImageView in, ImageView out) {
                  mosaic::BeadsDouble(in, out, 6, 40, 37 * 0.1, 9);
              }));

    // Going back to the single layer keeps the latest squareness of 9.
    dlg.control<QRadioButton>(1059)->click();
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), Expected(*photo, w, h, [](ConstImageView in, ImageView out) {
                  mosaic::BeadsSingle(in, out, 6, 40, 37 * 0.1, 9);
              }));
}

TEST(CircleMosaicDialog, OkGivesRadiusAndSquareness) {
    auto photo = Photo();
    CCircleMosaicDlg fresh(photo.get());
    EXPECT_EQ(fresh.Radius, 0);
    EXPECT_EQ(fresh.Squareness, 0);

    CCircleMosaicDlg untouched(photo.get());
    ClickOk(&untouched);
    ASSERT_EQ(untouched.DoModal(), IDOK);
    // An untouched dialog gives radius 10 and squareness 0 on OK.
    EXPECT_EQ(untouched.Radius, 10);
    EXPECT_EQ(untouched.Squareness, 0);

    CCircleMosaicDlg changed(photo.get());
    changed.EnsureInitialized();
    changed.control<QSlider>(1066)->setValue(3);
    changed.control<QSlider>(1067)->setValue(50);
    ClickOk(&changed);
    ASSERT_EQ(changed.DoModal(), IDOK);
    EXPECT_EQ(changed.Radius, 3);
    EXPECT_EQ(changed.Squareness, 50);
}

// The preview lays the circles on the region's grid (squares from its top row, discs
// half a pitch lower), not the picture's; a slider move recomputes it.
TEST(CircleMosaicDialog, PreviewIsTheKernelOnTheRegionGrid) {
    auto photo = Photo();
    CCircleMosaicDlg dlg(photo.get());
    dlg.EnsureInitialized();
    dlg.control<QSlider>(1066)->setValue(7);
    dlg.control<QSlider>(1067)->setValue(1);
    const QImage& first = dlg.PreviewPicture();
    const int w = first.width(), h = first.height();
    ASSERT_GT(w, 100);
    const std::vector<uint8_t> onRegion = Expected(*photo, w, h, [](ConstImageView in, ImageView out) {
        mosaic::Circles(in, out, 7, 1, mosaic::CircleGrid::Region);
    });
    const std::vector<uint8_t> onPicture = Expected(*photo, w, h, [](ConstImageView in, ImageView out) {
        mosaic::Circles(in, out, 7, 1, mosaic::CircleGrid::Picture);
    });
    // The two grids must give different bytes for this picture, or the equality below could not
    // tell the region's grid from the picture's.
    EXPECT_NE(onRegion, onPicture);
    EXPECT_EQ(Bytes(first), onRegion);

    // Both sliders are moved before the preview is read again, and the expectation uses both new
    // values.
    dlg.control<QSlider>(1066)->setValue(12);
    dlg.control<QSlider>(1067)->setValue(6);
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), Expected(*photo, w, h, [](ConstImageView in, ImageView out) {
                  mosaic::Circles(in, out, 12, 6, mosaic::CircleGrid::Region);
              }));
}

}  // namespace
