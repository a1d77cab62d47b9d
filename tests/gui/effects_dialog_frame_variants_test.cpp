// The variants of the parameter-dialog frame, each on a small probe dialog: the whole
// picture in one pane with a click that places a point, panes on other control ids,
// and controls disabled while a preview computes without a preview check box.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/FrameGeometry.h"
#include "effects/ParameterDialog.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Profile.h"

namespace {

// Builds a w x h image with a known pattern. The base buffer is released and nulled, and a zeroed
// current buffer of BufferSize bytes takes its place. Each pixel gets three bytes at Stride() per
// row: x*3, y*5 and x^y, wrapping through the uint8_t cast (x = 100 gives 300, stored as 44).
// Bytes past 3*w in a row stay zero.
std::unique_ptr<ZOvUrize> Photo(int w, int h) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    im->currentPixels = new uint8_t[im->BufferSize()]();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = im->currentPixels + size_t(y) * im->Stride() + 3 * x;
            p[0] = static_cast<uint8_t>(x * 3);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>(x ^ y);
        }
    return im;
}

using effects_gui::Bytes;

// Takes the bytes by value and returns each as 255 minus itself. It mirrors the probe's rule, so
// an expectation built from raw bytes compares directly with the preview.
std::vector<uint8_t> Inverted(std::vector<uint8_t> bytes) {
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(255 - b);
    return bytes;
}

using effects_gui::Mouse;

// The probe: inverts its preview, records the points placed and whether anything
// could take input while the preview ran.
class ProbeDlg : public ParameterDialog {
public:
    ProbeDlg(const DialogTemplate& t, const DialogTable& table, ZOvUrize* image) : ParameterDialog(t, table, image) {}

    std::vector<CPoint> placed;
    int runs = 0;
    bool inputWhileRunning = false;

    using ParameterDialog::FitPaneToPicture;

protected:
    // Counts each run, then notes whether the dialog or any listed control could take input at
    // that moment. The pane ids come from the table, so the check still works when the panes sit
    // on other ids. Each byte of the region's rows, three per pixel across the width, becomes 255
    // minus itself; Inverted gives the same result on expected bytes.
    void ApplyPreview(ImageView region, RowProgress) override {
        ++runs;
        // Starts from the dialog's own enabled state and ORs in each control that item() finds;
        // ids with no control are skipped.
        inputWhileRunning = isEnabled();
        for (int id : {IDOK, IDCANCEL, 1066, Table().thumbnailPane, Table().previewPane})
            if (QWidget* w = item(id)) inputWhileRunning = inputWhileRunning || w->isEnabled();
        for (int y = 0; y < region.height; ++y)
            for (int i = 0; i < region.width * 3; ++i) region.Row(y)[i] = static_cast<uint8_t>(255 - region.Row(y)[i]);
    }
    // Records every placed point in order, so the tests can check both the count and the
    // coordinates.
    void OnPlace(CPoint p) override { placed.push_back(p); }
};

// A picture pane on thumbnailId, slider 1066, OK and Cancel. A previewId of 0 leaves out the
// second pane, as the whole-picture tests need.
DialogTemplate ProbeTemplate(int thumbnailId, int previewId) {
    std::vector<ControlTemplate> controls = {
        {ControlKind::Picture, thumbnailId, {}, 5, 5, 120, 90, BlackFrame},
        {ControlKind::Slider, 1066, {}, 5, 140, 150, 15, 0},
        {ControlKind::DefPushButton, IDOK, "OK", 200, 180, 40, 14, 0},
        {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 250, 180, 40, 14, 0},
    };
    if (previewId) controls.push_back({ControlKind::Picture, previewId, {}, 140, 5, 60, 50, BlackFrame});
    return DialogTemplate{900, "T", 300, 200, controls};
}

// The picture as the pane shows it before the rule: the image at the pane's scale over
// black.
QImage Scaled(ZOvUrize& im, QSize pane, float scale) {
    // The pane is filled black first, so whatever the scaled image does not cover stays black; the
    // result is converted to three-byte BGR888 before it is compared.
    QImage drawn(pane, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    QPainter p(&drawn);
    im.Draw(p, scale);
    p.end();
    return drawn.convertToFormat(QImage::Format_BGR888);
}

// --- The whole picture with click-to-place ------------------------------------------

TEST(ParameterDialogVariants, WholePicturePreviewsTheScaledImageAndAClickPlacesAPoint) {
    auto photo = Photo(90, 40);
    const DialogTemplate t = ProbeTemplate(kThumbnailControl, 0);
    const DialogTable table{.layout = PreviewLayout::WholePicture, .clickToPlace = true, .followMouse = true};
    ProbeDlg dlg(t, table, photo.get());
    dlg.show();

    const QRect pane = dlg.item(kThumbnailControl)->geometry();
    const float z = frame::ThumbnailScale(pane.width(), pane.height(), 90, 40);
    // The 90 x 40 image is smaller than the pane and so is drawn enlarged; the margin check and
    // the division of click offsets by z below rely on this.
    ASSERT_GT(z, 1.0f);
    const QImage raw = Scaled(*photo, pane.size(), z);
    EXPECT_EQ(dlg.PreviewPicture().size(), pane.size());
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), Inverted(Bytes(raw)));
    // The top-left pixel is the image's top row, first column; below the picture the
    // black margin goes through the rule too.
    const uint8_t* topLeft = photo->currentPixels + size_t(39) * photo->Stride();
    EXPECT_EQ(dlg.PreviewPicture().pixelColor(0, 0), QColor(255 - topLeft[2], 255 - topLeft[1], 255 - topLeft[0]));
    // At least one row of black margin must lie below the scaled picture; black through the
    // inverting rule becomes white.
    ASSERT_LT(int(40 * z), pane.height() - 1);
    EXPECT_EQ(dlg.PreviewPicture().pixelColor(0, pane.height() - 1), QColor(255, 255, 255));

    // A press outside the pane places nothing.
    Mouse(dlg, QEvent::MouseButtonPress, pane.bottomRight() + QPoint(5, 5), Qt::LeftButton);
    // The press fell outside the pane, so a release inside it places nothing.
    Mouse(dlg, QEvent::MouseButtonRelease, pane.center(), Qt::NoButton);
    EXPECT_TRUE(dlg.placed.empty());

    // While the button is held the pane shows the picture as it is.
    const QPoint at = pane.topLeft() + QPoint(37, 21);
    // A press inside the pane followed by a move with the button held starts a drag. During the
    // drag the pane shows the raw picture and no point is placed yet.
    Mouse(dlg, QEvent::MouseButtonPress, pane.topLeft() + QPoint(2, 2), Qt::LeftButton);
    Mouse(dlg, QEvent::MouseMove, at, Qt::LeftButton);
    EXPECT_TRUE(dlg.Dragging());
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), Bytes(raw));
    EXPECT_TRUE(dlg.placed.empty());
    Mouse(dlg, QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_EQ(dlg.placed.size(), 1u);
    // The release offset (37, 21) divided by z gives image coordinates, with y counted up from the
    // bottom row: for z = 2 this would be (18, 40 - 10 = 30).
    EXPECT_EQ(dlg.placed[0].x, int(37 / double(z)));
    EXPECT_EQ(dlg.placed[0].y, 40 - int(21 / double(z)));  // counted from the bottom row
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), Inverted(Bytes(raw)));
    // One run for the first preview and one after the release; showing the raw picture during the
    // drag took no run.
    EXPECT_EQ(dlg.runs, 2);

    // A release beyond the picture places the point outside the image, unclamped.
    Mouse(dlg, QEvent::MouseButtonPress, pane.center(), Qt::LeftButton);
    // Released 30 pixels past the pane's corner, the point lands beyond the last column (89) and
    // below row 0; nothing clamps it.
    Mouse(dlg, QEvent::MouseButtonRelease, pane.bottomRight() + QPoint(30, 30), Qt::NoButton);
    ASSERT_EQ(dlg.placed.size(), 2u);
    EXPECT_GT(dlg.placed[1].x, 89);
    EXPECT_LT(dlg.placed[1].y, 0);
    // The region's origin belongs to the other layout and stays put.
    EXPECT_EQ(dlg.PreviewX, 0);
    EXPECT_EQ(dlg.PreviewY, 0);
}

// Without clickToPlace, a press inside the pane starts no drag and the release places nothing.
TEST(ParameterDialogVariants, WholePictureWithoutPlacingIgnoresPresses) {
    auto photo = Photo(90, 40);
    const DialogTemplate t = ProbeTemplate(kThumbnailControl, 0);
    ProbeDlg dlg(t, DialogTable{.layout = PreviewLayout::WholePicture}, photo.get());
    dlg.show();
    const QRect pane = dlg.item(kThumbnailControl)->geometry();
    Mouse(dlg, QEvent::MouseButtonPress, pane.center(), Qt::LeftButton);
    EXPECT_FALSE(dlg.Dragging());
    Mouse(dlg, QEvent::MouseButtonRelease, pane.center(), Qt::NoButton);
    EXPECT_TRUE(dlg.placed.empty());
}

// FitPaneToPicture keeps the pane's longer side and derives the other from the image's ratio. The
// 300 x 100 image keeps the width W and gets height W/3; the tall and square images keep the
// height H and get width H*w/h. The pane also moves to the given top-left corner, and the preview
// picture follows its new size.
TEST(ParameterDialogVariants, WholePicturePaneTakesTheImagesShape) {
    const DialogTemplate t = ProbeTemplate(kThumbnailControl, 0);
    struct Case {
        int w, h;
        bool keepsWidth;
    };
    for (const Case c : {Case{300, 100, true}, Case{100, 300, false}, Case{100, 100, false}}) {
        auto photo = Photo(c.w, c.h);
        ProbeDlg dlg(t, DialogTable{.layout = PreviewLayout::WholePicture}, photo.get());
        dlg.EnsureInitialized();
        const QSize before = dlg.item(kThumbnailControl)->size();
        dlg.FitPaneToPicture(QPoint(30, 30));
        const QRect after = dlg.item(kThumbnailControl)->geometry();
        EXPECT_EQ(after.topLeft(), QPoint(30, 30));
        if (c.keepsWidth) {
            EXPECT_EQ(after.size(), QSize(before.width(), before.width() * c.h / c.w)) << c.w << "x" << c.h;
        } else {
            EXPECT_EQ(after.size(), QSize(before.height() * c.w / c.h, before.height())) << c.w << "x" << c.h;
        }
        EXPECT_EQ(dlg.PreviewPicture().size(), after.size());
    }
}

// --- Panes on other control ids ------------------------------------------------------

TEST(ParameterDialogVariants, PanesOnOtherIdsServeThumbnailRegionAndDrag) {
    auto photo = Photo(400, 300);
    const DialogTemplate t = ProbeTemplate(1177, 1178);
    ProbeDlg dlg(t, DialogTable{.thumbnailPane = 1177, .previewPane = 1178}, photo.get());
    dlg.show();
    ASSERT_EQ(dlg.item(kThumbnailControl), nullptr);
    ASSERT_EQ(dlg.item(kPreviewControl), nullptr);
    const QRect thumb = dlg.item(1177)->geometry();
    const QSize region = dlg.item(1178)->size();

    // The bottom-left piece of the image, top row first, through the rule.
    std::vector<uint8_t> expected;
    // The region starts at origin (0, 0), the image's bottom-left, so its rows are buffer rows
    // region.height-1 down to 0. The preview lists them top row first, 3*width bytes each.
    for (int row = region.height() - 1; row >= 0; --row) {
        const uint8_t* p = photo->currentPixels + size_t(row) * photo->Stride();
        expected.insert(expected.end(), p, p + 3 * region.width());
    }
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), Inverted(expected));

    // The red frame is drawn into 1177.
    const QImage shot = dlg.grab().toImage();
    const float s = frame::ThumbnailScale(thumb.width(), thumb.height(), 400, 300);
    const CRect f = frame::RedFrame(0, 0, region.width(), region.height(), 400, 300, s);
    // The grab may be at a higher pixel density, so the frame's left-bottom corner in widget units
    // is scaled by the device pixel ratio before sampling.
    const qreal dpr = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(int((thumb.x() + f.left) * dpr), int((thumb.y() + f.bottom) * dpr)), QColor(255, 0, 0));

    // A drag in 1177 moves the region by 1178's size.
    const QPoint at = thumb.topLeft() + QPoint(30, 25);
    Mouse(dlg, QEvent::MouseButtonPress, thumb.topLeft() + QPoint(1, 1), Qt::LeftButton);
    Mouse(dlg, QEvent::MouseButtonRelease, at, Qt::NoButton);
    // The expected origin comes from frame::DragOrigin with the same scale and region size the
    // dialog uses.
    const CPoint origin =
        frame::DragOrigin({at.x(), at.y()}, {thumb.x(), thumb.y()}, s, 400, 300, region.width(), region.height());
    EXPECT_EQ(dlg.PreviewX, origin.x);
    EXPECT_EQ(dlg.PreviewY, origin.y);
    // The drag must move the origin away from (0, 0), or the two checks above would pass on the
    // starting values alone.
    EXPECT_NE(origin, CPoint{});

    // Disabling the preview controls reaches the panes on the custom ids; they are enabled again
    // afterwards.
    dlg.EnablePreviewControls(false);
    EXPECT_FALSE(dlg.item(1177)->isEnabled());
    EXPECT_FALSE(dlg.item(1178)->isEnabled());
    dlg.EnablePreviewControls(true);
}

// --- Controls disabled while the preview computes -------------------------------------

TEST(ParameterDialogVariants, ControlsAreDisabledWhileThePreviewComputesOnlyWhenAsked) {
    auto photo = Photo(200, 150);
    const DialogTemplate t = ProbeTemplate(kThumbnailControl, kPreviewControl);
    // For both settings the table has no preview check box. The first PreviewPicture runs the
    // probe once, and input is possible during that run exactly when disabling was not asked for.
    // Afterwards every control and the dialog are enabled again.
    for (const bool disable : {true, false}) {
        ProbeDlg dlg(t, DialogTable{.disableWhileComputing = disable}, photo.get());
        dlg.show();
        ASSERT_EQ(dlg.PreviewCheck, nullptr);
        dlg.PreviewPicture();
        ASSERT_EQ(dlg.runs, 1);
        EXPECT_EQ(dlg.inputWhileRunning, !disable) << disable;
        for (int id : {IDOK, IDCANCEL, 1066, kThumbnailControl, kPreviewControl})
            EXPECT_TRUE(dlg.item(id)->isEnabled()) << id;
        EXPECT_TRUE(dlg.isEnabled());
    }
}

// --- Mode rows beyond sliders ---------------------------------------------------------

// The parts of a mode row the colour dialogs do not use yet: radios, check boxes,
// hidden controls, echo suffixes and profile keys.
TEST(ParameterDialogVariants, ModeRowsSetRadiosCheckBoxesHiddenControlsAndReadTheProfile) {
    // The test mode and the user-scope settings path point at a fresh temporary directory, so the
    // profile starts empty and WriteProfileInt below cannot touch real settings.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir profileDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profileDir.path());

    auto photo = Photo(60, 40);
    DialogTemplate t = ProbeTemplate(kThumbnailControl, kPreviewControl);
    // Radios 1059 and 1060 form one group; GroupStart on check box 1200 begins another. The
    // read-only edit 1055 is the echo of slider 1066.
    t.controls.push_back({ControlKind::RadioButton, 1059, "a", 5, 160, 30, 10, GroupStart});
    t.controls.push_back({ControlKind::RadioButton, 1060, "b", 40, 160, 30, 10, 0});
    t.controls.push_back({ControlKind::CheckBox, 1200, "c", 80, 160, 30, 10, GroupStart});
    t.controls.push_back({ControlKind::Edit, 1055, {}, 160, 140, 30, 12, ReadOnly});
    const DialogTable table{
        .modes = {
            .sliders = {{1066, 1055, 0}},
            .modes = {
                {1, "one", {{1066, -90, 90, 45, nullptr, "°"}}, {}, {1059}},
                {2, "two", {{1066, 0, 10, 3}}, {1059}, {1060}, {{1200, true}},
                 {{"color", "ColorGra1", 0xFFFFFF}}},
            },
        },
        .optionButtons = {1059, 1060, 1200},
    };
    {
        ProbeDlg dlg(t, table, photo.get());
        // Mode is set before EnsureInitialized, where the mode's row is applied: the caption, the
        // slider's range -90..90 with start 45, the "°" echo suffix and the checked radio 1059.
        dlg.Mode = 1;
        dlg.EnsureInitialized();
        EXPECT_EQ(dlg.windowTitle(), "one");
        EXPECT_TRUE(dlg.control<QRadioButton>(1059)->isChecked());
        EXPECT_FALSE(dlg.control<QRadioButton>(1060)->isChecked());
        EXPECT_FALSE(dlg.control<QCheckBox>(1200)->isChecked());
        EXPECT_EQ(dlg.control<QLineEdit>(1055)->text(), QString::fromUtf8("45°"));
        dlg.control<QSlider>(1066)->setValue(-90);
        EXPECT_EQ(dlg.control<QLineEdit>(1055)->text(), QString::fromUtf8("-90°"));
        // An option click asks for a repaint.
        dlg.PreviewPicture();
        const int runs = dlg.runs;
        // Clicking an option button asks for a repaint, so the next PreviewPicture runs the probe
        // once more.
        dlg.control<QRadioButton>(1060)->click();
        dlg.PreviewPicture();
        EXPECT_EQ(dlg.runs, runs + 1);
    }
    ProbeDlg dlg(t, table, photo.get());
    dlg.Mode = 2;
    // Mode 2 hides 1059, checks 1060 and the check box, and echoes the start value 3 with no
    // suffix.
    dlg.EnsureInitialized();
    EXPECT_TRUE(dlg.item(1059)->isHidden());
    EXPECT_TRUE(dlg.control<QRadioButton>(1060)->isChecked());
    EXPECT_TRUE(dlg.control<QCheckBox>(1200)->isChecked());
    EXPECT_EQ(dlg.control<QLineEdit>(1055)->text(), "3");
    ASSERT_NE(dlg.AppliedMode(), nullptr);
    // Until the key is written, ProfileValue returns the row's fallback. It reads the profile on
    // each call, so the value written next shows up at once. Index 1 is past the row's single key
    // and gives 0.
    EXPECT_EQ(dlg.AppliedMode()->ProfileValue(0), 0xFFFFFF);
    WriteProfileInt("color", "ColorGra1", 0x123456);
    EXPECT_EQ(dlg.AppliedMode()->ProfileValue(0), 0x123456);
    EXPECT_EQ(dlg.AppliedMode()->ProfileValue(1), 0);
}

}  // namespace
