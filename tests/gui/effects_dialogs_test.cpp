// The colour and tone parameter dialogs driven offscreen over a generated photo: their
// modes, the frame's region, drag and repaint requests, the previews against the
// effects, the histogram plot and the preview check box of the long previews.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/TavrelDoc.h"
#include "effects/FrameGeometry.h"
#include "effects/ParameterDialog.h"
#include "effects/colour/ColorAdjustDlg.h"
#include "effects/colour/HistogramDlg.h"
#include "effects/colour/ToneDlg.h"
#include "effects_pictures.h"
#include "image/Random.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "shell_fixture.h"

namespace {

// The mode table's captions and labels are UTF-8 literals, so they pass through this before being
// compared with the dialogs' QString texts.
QString U(const char* s) { return QString::fromUtf8(s); }

// A photo-like picture: gradients with seeded noise, in the current buffer only.
std::unique_ptr<ZOvUrize> Photo(int w = 400, int h = 300) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    // The base buffer is released and nulled so the picture has only a current buffer; the
    // average-colour check asserts that basePixels is null before opening its dialog.
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    // The trailing () zero-fills the buffer, so any stride padding past 3 * w bytes in a row stays
    // 0.
    im->currentPixels = new uint8_t[im->BufferSize()]();
    EffectRandom random;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are addressed through Stride(), and each pixel takes three bytes from there.
            uint8_t* p = im->currentPixels + size_t(y) * im->Stride() + 3 * x;
            // The first byte ramps with the column from 0 to 255. For w = 400, x = 399 gives 399 *
            // 255 / 399 = 255 and x = 200 gives 127. The max(1, ...) keeps a one-pixel-wide
            // picture from dividing by zero.
            p[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
            // The third byte mixes both coordinates with 0..31 of noise, and & 255 wraps the sum
            // instead of clamping it.
            p[2] = static_cast<uint8_t>((x + y + (random.Next() & 31)) & 255);
        }
    return im;
}

// What an effect writes into the region (x0, y0, w, h): the command's run on a copy
// of the picture (base := current, effect, result in current or over), top row first.
std::vector<uint8_t> EffectRegion(const ZOvUrize& photo, const std::function<void(ZOvUrize&)>& effect, bool over,
                                  int x0, int y0, int w, int h) {
    // The copy's base buffer receives the photo's current pixels, which matches the "base :=
    // current" step that the dialogs' effects expect before they run.
    ZOvUrize copy(photo.width, photo.height, 0, 0, 0);
    std::memcpy(copy.basePixels, photo.currentPixels, photo.BufferSize());
    // The copy needs its own current buffer, so running the effect never touches the photo the
    // dialog is showing.
    copy.currentPixels = new uint8_t[photo.BufferSize()];
    std::memcpy(copy.currentPixels, photo.currentPixels, photo.BufferSize());
    effect(copy);
    // Effects such as ColorAverage leave their result in the over buffer, and the average-colour
    // check passes true to read it from there.
    const uint8_t* out = over ? copy.overPixels : copy.currentPixels;
    std::vector<uint8_t> bytes;
    for (int row = 0; row < h; ++row) {
        // Buffer rows run bottom-up, so output row 0 comes from buffer row y0 + h - 1. With y0 = 0
        // and h = 3, the output rows come from buffer rows 2, 1, 0. A region at y0 = 0 is
        // therefore the bottom of the picture.
        const uint8_t* p = out + size_t(y0 + h - 1 - row) * copy.Stride() + 3 * x0;
        bytes.insert(bytes.end(), p, p + 3 * w);
    }
    return bytes;
}

using effects_gui::Bytes;

using effects_gui::Mouse;

// The preview control's size is the region size the dialogs compute at origin (0, 0), as long as
// the image is at least that large.
QSize PaneSize(ParameterDialog& dlg) { return dlg.item(kPreviewControl)->size(); }

// --- Modes ---------------------------------------------------------------------------

struct SliderExpectation {
    // id names the slider, low/high its range and start its initial value. visible is checked on
    // both the slider and its label, and the label's text is compared only when visible is true.
    int id, low, high, start;
    bool visible;
    int labelId;
    const char* label;
};

// A dialog kind plus mode, the window caption it must set, and the sliders to check in that mode.
struct ModeRow {
    const char* dialog;  // "adjust", "tone" or "histogram"
    int mode;
    const char* caption;
    std::vector<SliderExpectation> sliders;
};

// Rows with visible false still check their ranges and starts, because the hidden sliders in modes
// 6 and 7 keep their own limits.
const ModeRow kModeRows[] = {
    {"adjust", 1, "カラーバランス",
     {{1066, -255, 255, 0, true, 1069, "シアン～赤"},
      {1067, -255, 255, 0, true, 1070, "マゼンダ～緑"},
      {1068, -255, 255, 0, true, 1071, "黄色～青"}}},
    {"adjust", 2, "シアン・マゼンダ・イエロー　カラー調整",
     {{1066, -100, 100, 0, true, 1069, "   C"}, {1067, -100, 100, 0, true, 1070, "   M"},
      {1068, -100, 100, 0, true, 1071, "   Y"}}},
    {"adjust", 3, "色相・彩度・輝度",
     {{1066, -180, 180, 0, true, 1069, "色相"}, {1067, -255, 255, 0, true, 1070, "彩度"},
      {1068, -255, 255, 0, true, 1071, "輝度"}}},
    {"adjust", 4, "平均色調整",
     {{1066, 0, 255, 128, true, 1069, "   R"}, {1067, 0, 255, 128, true, 1070, "   G"},
      {1068, 0, 255, 128, true, 1071, "   B"}}},
    {"adjust", 5, "ガンマ補正",
     {{1066, 5, 50, 10, true, 1069, "   R"}, {1067, 5, 50, 10, true, 1070, "   G"},
      {1068, 5, 50, 10, true, 1071, "   B"}}},
    {"adjust", 6, "明るさ",
     {{1066, -180, 180, 0, false, 1069, ""}, {1067, -255, 255, 0, false, 1070, ""},
      {1068, -50, 50, 0, true, 1071, "効果"}}},
    {"adjust", 7, "鮮やかさ",
     {{1066, -180, 180, 0, false, 1069, ""}, {1067, -25, 25, 0, true, 1070, "効果"},
      {1068, -25, 25, 0, false, 1071, ""}}},
    {"adjust", 9, "ﾀﾞｲｱﾛｸﾞ", {{1066, 0, 100, 0, true, 1069, ""}}},
    {"tone", 1, "コントラスト", {{1066, -100, 100, 0, true, 1190, ""}}},
    {"tone", 2, "明るさ", {{1066, -100, 100, 0, true, 1190, ""}}},
    {"tone", 3, "ポスタリゼーション", {{1066, 2, 10, 4, true, 1190, "階調数"}}},
    {"tone", 4, "二階調", {{1066, 0, 255, 128, true, 1190, "閾値"}}},
    {"tone", 0, "W", {{1066, 0, 100, 0, true, 1190, ""}}},
    {"histogram", 0, "ヒストグラム補正",
     {{1066, 0, 255, 0, true, 1185, "最小値"}, {1067, 0, 255, 255, true, 1184, "最大値"}}},
};

// Any kind other than "adjust" or "tone" opens the histogram dialog, and mode is then ignored.
std::unique_ptr<ParameterDialog> Open(const char* kind, int mode, ZOvUrize* photo) {
    std::unique_ptr<ParameterDialog> dlg;
    if (std::string(kind) == "adjust") {
        auto d = std::make_unique<CColorAdjustDlg>(photo);
        // Mode is assigned before EnsureInitialized, and the caption and slider ranges are checked
        // afterwards against that mode.
        d->Mode = mode;
        dlg = std::move(d);
    } else if (std::string(kind) == "tone") {
        auto d = std::make_unique<CToneDlg>(photo);
        d->Mode = mode;
        dlg = std::move(d);
    } else {
        dlg = std::make_unique<CHistogramDlg>(photo);
    }
    // The caller inspects controls right away without showing the dialog, so initialisation is
    // forced here.
    dlg->EnsureInitialized();
    return dlg;
}

TEST(EffectDialogs, ModesSetCaptionRangesStartsLabelsAndVisibleRows) {
    auto photo = Photo();
    for (const ModeRow& row : kModeRows) {
        // Each failure is tagged with the dialog kind and mode, because the loop runs through
        // every row of the table.
        SCOPED_TRACE(std::string(row.dialog) + " mode " + std::to_string(row.mode));
        auto dlg = Open(row.dialog, row.mode, photo.get());
        EXPECT_EQ(dlg->windowTitle(), U(row.caption));
        // Every freshly opened dialog starts with its region at the origin.
        EXPECT_EQ(dlg->PreviewX, 0);
        EXPECT_EQ(dlg->PreviewY, 0);
        for (const SliderExpectation& s : row.sliders) {
            auto* slider = dlg->control<QSlider>(s.id);
            ASSERT_NE(slider, nullptr) << s.id;
            EXPECT_EQ(slider->minimum(), s.low) << s.id;
            EXPECT_EQ(slider->maximum(), s.high) << s.id;
            EXPECT_EQ(slider->value(), s.start) << s.id;
            // isHidden is used rather than isVisible, because the dialog is never shown and
            // isVisible would then be false for every child.
            EXPECT_EQ(!slider->isHidden(), s.visible) << s.id;
            auto* label = dlg->control<QLabel>(s.labelId);
            ASSERT_NE(label, nullptr) << s.labelId;
            EXPECT_EQ(!label->isHidden(), s.visible) << s.labelId;
            if (s.visible) {
                EXPECT_EQ(label->text(), U(s.label)) << s.labelId;
            }
        }
    }
}

TEST(EffectDialogs, OkReturnsTheSliderPositions) {
    auto photo = Photo();
    CColorAdjustDlg adjust(photo.get());
    adjust.Mode = 3;
    adjust.show();
    // In mode 3, slider 1066 spans -180..180 and 1068 spans -255..255, so -40 and 77 are kept as
    // set. Value2 stays at its start of 0.
    adjust.control<QSlider>(1066)->setValue(-40);
    adjust.control<QSlider>(1068)->setValue(77);
    adjust.control<QPushButton>(IDOK)->click();
    EXPECT_EQ(adjust.result(), QDialog::Accepted);
    EXPECT_EQ(adjust.Value1, -40);
    EXPECT_EQ(adjust.Value2, 0);
    EXPECT_EQ(adjust.Value3, 77);

    CHistogramDlg histogram(photo.get());
    // Channel holds -1 until OK reads the radio buttons.
    EXPECT_EQ(histogram.Channel, -1);
    histogram.show();
    // Radios map to channels as id - 1059, so 1061 gives channel 2, which is what OK must store.
    histogram.control<QRadioButton>(1061)->click();
    histogram.control<QSlider>(1066)->setValue(30);
    histogram.control<QPushButton>(IDOK)->click();
    EXPECT_EQ(histogram.Min, 30);
    EXPECT_EQ(histogram.Max, 255);
    EXPECT_EQ(histogram.Channel, 2);
}

TEST(EffectDialogs, GammaMirrorsShowTenthsAndValueTextTheVisibleSlider) {
    auto photo = Photo();
    CColorAdjustDlg gamma(photo.get());
    gamma.Mode = 5;
    gamma.EnsureInitialized();
    // Sliders 1066..1068 mirror into edits 1055..1057. The gamma start of 10 shows as tenths,
    // "1.0".
    for (int id : {1055, 1056, 1057}) EXPECT_EQ(gamma.control<QLineEdit>(id)->text(), "1.0");
    const std::pair<int, const char*> shown[] = {{5, "0.5"}, {9, "0.9"}, {25, "2.5"}, {50, "5.0"}};
    // The edit shows the value in tenths with one decimal (25 gives "2.5"), while ValueText keeps
    // the raw integer "25".
    for (const auto& [v, text] : shown) {
        gamma.control<QSlider>(1067)->setValue(v);
        EXPECT_EQ(gamma.control<QLineEdit>(1056)->text(), text);
        EXPECT_EQ(gamma.ValueText, QString::number(v));
    }
    // Mode 6 shows only slider 1068 and mode 7 only 1067; the pairs name the single visible
    // slider.
    const std::pair<int, int> retouch[] = {{6, 1068}, {7, 1067}};
    for (const auto& [mode, visible] : retouch) {
        CColorAdjustDlg dlg(photo.get());
        dlg.Mode = mode;
        dlg.EnsureInitialized();
        dlg.control<QSlider>(visible)->setValue(-7);
        // 12 is inside the hidden slider's -180..180 range, so it really changes the value.
        // ValueText must still show the visible slider's -7.
        dlg.control<QSlider>(1066)->setValue(12);  // hidden: never shown, never recorded
        EXPECT_EQ(dlg.ValueText, "-7") << mode;
        // The edit is the one paired with the visible slider: 1068 with 1057 and 1067 with 1056.
        EXPECT_EQ(dlg.control<QLineEdit>(visible == 1068 ? 1057 : 1056)->text(), "-7");
    }
}

// --- The frame ------------------------------------------------------------------------

TEST(ParameterDialogFrame, OpensOnTheBottomLeftPieceAndDragsTheRegion) {
    // The 800 x 600 image is larger than the pane, so the region can move in both directions.
    auto photo = Photo(800, 600);
    CToneDlg dlg(photo.get());
    dlg.Mode = 2;
    dlg.show();
    dlg.control<QSlider>(1066)->setValue(40);
    // At origin (0, 0) the region is the pane-sized piece at the start of the buffer, which is the
    // picture's bottom-left.
    const QSize pane = PaneSize(dlg);
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), EffectRegion(*photo, [](ZOvUrize& im) { im.ChangeBrightness(40); },
                                                         false, 0, 0, pane.width(), pane.height()));

    // Thumbnail geometry is in dialog coordinates, the same coordinates the synthetic mouse events
    // use.
    const QRect thumb = dlg.item(kThumbnailControl)->geometry();
    // The image-to-thumbnail scale computed here is passed to DragOrigin, so the expected origin
    // uses the same arithmetic as the dialog.
    const float s = frame::ThumbnailScale(thumb.width(), thumb.height(), 800, 600);
    // A move without a press, and a press outside the thumbnail, start nothing.
    Mouse(dlg, QEvent::MouseMove, thumb.center(), Qt::NoButton);
    // The press lands 3 pixels above and left of the thumbnail, so the move that follows must not
    // start a drag.
    Mouse(dlg, QEvent::MouseButtonPress, thumb.topLeft() - QPoint(3, 3), Qt::LeftButton);
    Mouse(dlg, QEvent::MouseMove, thumb.center(), Qt::LeftButton);
    EXPECT_FALSE(dlg.Dragging());
    EXPECT_EQ(dlg.PreviewX, 0);
    // This release clears the pressed state before the real drag begins.
    Mouse(dlg, QEvent::MouseButtonRelease, thumb.center(), Qt::NoButton);

    const QPoint at = thumb.topLeft() + QPoint(20, 40);
    // A press just inside the thumbnail's corner, followed by a move, starts the drag. The region
    // origin then follows the pointer position.
    Mouse(dlg, QEvent::MouseButtonPress, thumb.topLeft() + QPoint(1, 1), Qt::LeftButton);
    Mouse(dlg, QEvent::MouseMove, at, Qt::LeftButton);
    ASSERT_TRUE(dlg.Dragging());
    const CPoint origin = frame::DragOrigin({at.x(), at.y()}, {thumb.x(), thumb.y()}, s, 800, 600, pane.width(),
                                            pane.height());
    EXPECT_EQ(dlg.PreviewX, origin.x);
    EXPECT_EQ(dlg.PreviewY, origin.y);
    // Region clips the origin and pane size to the image, and gives the bytes the preview should
    // show.
    const CRect r = frame::Region(origin.x, origin.y, pane.width(), pane.height(), 800, 600);
    // During the drag the preview shows the region as it is.
    EXPECT_EQ(Bytes(dlg.PreviewPicture()),
              EffectRegion(*photo, [](ZOvUrize&) {}, false, r.left, r.top, r.Width(), r.Height()));
    Mouse(dlg, QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_FALSE(dlg.Dragging());
    // On release the effect is computed again over the dragged region.
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), EffectRegion(*photo, [](ZOvUrize& im) { im.ChangeBrightness(40); },
                                                         false, r.left, r.top, r.Width(), r.Height()));

    // Beyond the right and top edges the region stays inside the image.
    Mouse(dlg, QEvent::MouseButtonPress, thumb.topLeft() + QPoint(1, 1), Qt::LeftButton);
    // A release with no move still sets the origin. Past the right and top edges, it clamps so
    // that the region's far corner meets the image's: x = 800 - pane width, and y = 600 - pane
    // height, because y grows toward the picture's top.
    Mouse(dlg, QEvent::MouseButtonRelease, thumb.topRight() + QPoint(50, -50), Qt::NoButton);
    EXPECT_EQ(dlg.PreviewX, 800 - pane.width());
    EXPECT_EQ(dlg.PreviewY, 600 - pane.height());
}

TEST(ParameterDialogFrame, SliderChangesRecomputeOnReleaseGrooveAndKeyboard) {
    auto photo = Photo();
    CColorAdjustDlg dlg(photo.get());
    dlg.Mode = 1;
    dlg.show();
    const QSize pane = PaneSize(dlg);
    auto* slider = dlg.control<QSlider>(1066);
    // Builds the expected bytes for the colour-balance effect at origin (0, 0), with only the red
    // value changed.
    const auto expect = [&](short red) {
        return EffectRegion(*photo, [red](ZOvUrize& im) { im.ChangeRGB(red, 0, 0); }, false, 0, 0, pane.width(),
                            pane.height());
    };
    ASSERT_EQ(Bytes(dlg.PreviewPicture()), expect(0));
    // Holding the thumb: the preview waits for the release.
    slider->setSliderDown(true);
    slider->setValue(60);
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), expect(0));
    // Letting go of the thumb triggers the recomputation with the value it was left at.
    slider->setSliderDown(false);
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), expect(60));
    // A click on the groove (a page step) and a key press recompute at once.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), expect(static_cast<short>(slider->value())));
    slider->setFocus();
    // Key_Left moves the slider by one single step, and the preview must follow without any
    // release.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(slider, &key);
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), expect(static_cast<short>(slider->value())));
    // In mode 1 the edit shows the plain integer, unlike the tenths that gamma mode shows.
    EXPECT_EQ(dlg.control<QLineEdit>(1055)->text(), QString::number(slider->value()));
}

TEST(ParameterDialogFrame, ImageSmallerThanThePreviewGivesTheClippedRegion) {
    // A 9 x 5 image is smaller than the pane on both axes.
    auto photo = Photo(9, 5);
    CToneDlg dlg(photo.get());
    dlg.Mode = 3;
    dlg.show();
    // The preview shrinks to the whole image instead of keeping the pane size.
    const QImage& picture = dlg.PreviewPicture();
    EXPECT_EQ(picture.size(), QSize(9, 5));
    // Posterization with the mode's start value of 4 levels.
    EXPECT_EQ(Bytes(picture), EffectRegion(*photo, [](ZOvUrize& im) { im.PosterizeColors(4); }, false, 0, 0, 9, 5));
    const QRect thumb = dlg.item(kThumbnailControl)->geometry();
    // Wherever the drag ends, the origin stays (0, 0), because the whole image already fits.
    Mouse(dlg, QEvent::MouseButtonPress, thumb.topLeft() + QPoint(2, 2), Qt::LeftButton);
    Mouse(dlg, QEvent::MouseButtonRelease, thumb.bottomRight(), Qt::NoButton);
    EXPECT_EQ(dlg.PreviewX, 0);
    EXPECT_EQ(dlg.PreviewY, 0);
}

TEST(ParameterDialogFrame, PreviewsTheDocumentsPhotoByDefault) {
    ShellEnvironment env;
    CTavrelDoc doc;
    // release() gives up the unique_ptr's ownership and hands the raw pointer to the document's
    // PhotoImage.
    doc.PhotoImage = Photo(50, 40).release();
    // Built without an image, the dialog takes the document's photo.
    CToneDlg dlg;
    dlg.Mode = 4;
    dlg.show();
    EXPECT_EQ(dlg.Image(), doc.PhotoImage);
    // Two-tone conversion at the start threshold of 128.
    EXPECT_EQ(Bytes(dlg.PreviewPicture()),
              EffectRegion(*doc.PhotoImage, [](ZOvUrize& im) { im.ConvertToTwoTone(128); }, false, 0, 0, 50, 40));
}

// --- Previews against the effects ----------------------------------------------------------

TEST(EffectDialogs, AverageColourPreviewTakesTheMeanOfTheFullPictureWithoutABase) {
    auto photo = Photo();
    // The photo has no base buffer, so the preview cannot rely on one.
    ASSERT_EQ(photo->basePixels, nullptr);
    CColorAdjustDlg dlg(photo.get());
    dlg.Mode = 4;
    dlg.show();
    // Only G moves, to 30; R and B keep their start of 128.
    dlg.control<QSlider>(1067)->setValue(30);
    const QSize pane = PaneSize(dlg);
    // The effect runs on the whole copy and is read from the over buffer, so the mean is taken
    // over the full picture rather than over the pane-sized region.
    EXPECT_EQ(Bytes(dlg.PreviewPicture()),
              EffectRegion(*photo, [](ZOvUrize& im) { im.ColorAverage(128, 30, 128); }, true, 0, 0, pane.width(),
                           pane.height()));
}

TEST(EffectDialogs, HistogramCountsThePictureAndStretchesLikeTheEffect) {
    auto photo = Photo();
    CHistogramDlg dlg(photo.get());
    dlg.show();
    int red[256], green[256], blue[256];
    // Fills 256 bins for each channel from the photo. The dialog's own counts must equal them
    // exactly.
    photo->GetHistogram(red, green, blue);
    EXPECT_EQ(dlg.HistogramRed, std::vector<int>(red, red + 256));
    EXPECT_EQ(dlg.HistogramBlue, std::vector<int>(blue, blue + 256));
    // Radio 1059 (channel 0) is the initial choice, and the edits start at the full 0..255 range.
    EXPECT_TRUE(dlg.control<QRadioButton>(1059)->isChecked());
    EXPECT_EQ(dlg.control<QLineEdit>(1055)->text(), "0");
    EXPECT_EQ(dlg.control<QLineEdit>(1056)->text(), "255");

    const QSize pane = PaneSize(dlg);
    // Equal levels (255 too) follow the effect's rule; a blue-only stretch leaves the
    // other channels.
    const std::tuple<int, int, int> cases[] = {{1062, 40, 200}, {1059, 255, 255}, {1060, 90, 90}};
    for (const auto& [radio, min, max] : cases) {
        dlg.control<QRadioButton>(radio)->click();
        dlg.control<QSlider>(1066)->setValue(min);
        dlg.control<QSlider>(1067)->setValue(max);
        const std::vector<uint8_t> preview = Bytes(dlg.PreviewPicture());
        const std::vector<uint8_t> effect =
            EffectRegion(*photo, [&, channel = radio - 1059](ZOvUrize& im) {
                im.ChangeLevel(0, 255, static_cast<float>(min), static_cast<float>(max), channel);
            }, false, 0, 0, pane.width(), pane.height());
        ASSERT_EQ(preview.size(), effect.size());
        // Each preview byte may differ from the effect's byte by at most 1.
        for (size_t i = 0; i < preview.size(); ++i)
            ASSERT_LE(std::abs(preview[i] - effect[i]), 1) << "radio " << radio << " byte " << i;
    }
}

TEST(EffectDialogs, HistogramOfOnlyBlackAndWhitePlotsNoBars) {
    auto photo = Photo(20, 10);
    // Every byte is set to 0 or 255, so only the two end bins of each channel are non-empty.
    for (size_t i = 0; i < photo->BufferSize(); ++i) photo->currentPixels[i] = (i / 3) % 2 ? 255 : 0;
    CHistogramDlg dlg(photo.get());
    // Sizing to sizeHint gives the plot pane its laid-out size before painting.
    dlg.resize(dlg.sizeHint());
    dlg.show();
    dlg.grab();  // paints the plot
    const QImage plot = dlg.PlotPicture();
    ASSERT_FALSE(plot.isNull());
    int black = 0;
    // Pure black pixels are counted inside the plot, skipping the one-pixel border; none may
    // appear.
    for (int y = 1; y < plot.height() - 1; ++y)
        for (int x = 1; x < plot.width() - 1; ++x) black += plot.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_EQ(black, 0);
}

TEST(EffectDialogs, HistogramMaximumSliderPointsUpAtThePlotAndTheMinimumDown) {
    auto photo = Photo(20, 10);
    CHistogramDlg dlg(photo.get());
    dlg.EnsureInitialized();
    // The styles shape the thumb after the tick side; neither bar draws tick marks.
    const std::pair<int, QSlider::TickPosition> sliders[] = {{1066, QSlider::TicksBelow}, {1067, QSlider::TicksAbove}};
    for (const auto& [id, side] : sliders) {
        // PaintOption returns the style option the bar paints with, so tick side and sub-controls
        // can be checked without painting.
        auto* bar = dlg.control<TrackBar>(id);
        ASSERT_NE(bar, nullptr) << id;
        const QStyleOptionSlider opt = bar->PaintOption();
        EXPECT_EQ(opt.tickPosition, side) << id;
        // tickPosition is set, but the tick-mark sub-control is left out, so only the thumb's
        // shape follows the side.
        EXPECT_FALSE(opt.subControls & QStyle::SC_SliderTickmarks) << id;
        EXPECT_TRUE(opt.subControls & QStyle::SC_SliderHandle) << id;
    }
    // The colour dialog's sliders keep ticks on both sides and a plain thumb.
    CColorAdjustDlg adjust(photo.get());
    const QStyleOptionSlider opt = adjust.control<TrackBar>(1066)->PaintOption();
    EXPECT_EQ(opt.tickPosition, QSlider::TicksBothSides);
    EXPECT_TRUE(opt.subControls & QStyle::SC_SliderTickmarks);
}

// The dotted level lines run from the baseline up to the row below the frame's top
// edge. Plots of several heights, so that a dot of the pattern falls on the top row in
// one of them whatever the pattern's phase.
TEST(EffectDialogs, HistogramLevelLinesStopBelowThePlotsTopRow) {
    // The picture content is irrelevant here; only the plot's level lines are examined.
    auto photo = Photo(40, 30);
    CHistogramDlg dlg(photo.get());
    dlg.show();
    dlg.control<QSlider>(1066)->setValue(40);
    dlg.control<QSlider>(1067)->setValue(200);
    // Control 1188 is the plot pane, and resizing it changes the height of the painted plot.
    QWidget* plotPane = dlg.item(1188);
    const QRgb grey = qRgb(128, 128, 128);
    for (int extra = 0; extra < 6; ++extra) {
        // Heights 60 to 65 shift the dotted pattern's phase against the top row.
        plotPane->resize(plotPane->width(), 60 + extra);
        dlg.grab();
        const QImage plot = dlg.PlotPicture().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(plot.height(), 60 + extra);
        const int h = plot.height();
        // The 256 levels are centred in the plot. With a width of 275 the offset is 10, so level
        // 40 sits at column 50.
        const int offset = (plot.width() - 255) / 2;
        for (int level : {40, 200}) {
            const int x = offset + level;
            // The top row must stay the frame's black at both level columns.
            EXPECT_EQ(plot.pixel(x, 0), qRgb(0, 0, 0)) << "height " << h << " level " << level;
            // Row h - 2, just above the bottom row, must be grey at both level columns.
            EXPECT_EQ(plot.pixel(x, h - 2), grey) << "height " << h << " level " << level;
            int greys = 0;
            for (int y = 1; y <= h - 2; ++y) greys += plot.pixel(x, y) == grey;
            // More than a quarter of the column must be grey, which is enough for a dotted line
            // but not for a missing one.
            EXPECT_GT(greys, (h - 2) / 4) << "height " << h << " level " << level;
        }
    }
}

// --- The preview check box and progress control of the long previews -----------------

const DialogTemplate& CheckedPreviewTemplate() {
    // A minimal template holding the thumbnail, the preview, one slider, the preview check box and
    // the progress bar, plus OK and Cancel. These are the controls the check-box behaviour needs.
    static const DialogTemplate t{
        900,
        "T",
        300,
        200,
        {
            {ControlKind::Picture, kThumbnailControl, {}, 5, 5, 100, 80, BlackFrame},
            {ControlKind::Picture, kPreviewControl, {}, 110, 5, 100, 80, BlackFrame},
            {ControlKind::Slider, 1066, {}, 5, 100, 150, 15, 0},
            {ControlKind::CheckBox, kPreviewCheck, "プレビュー", 5, 120, 80, 10, 0},
            {ControlKind::Progress, kPreviewProgress, {}, 5, 135, 150, 10, Smooth},
            {ControlKind::DefPushButton, IDOK, "OK", 200, 180, 40, 14, 0},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 250, 180, 40, 14, 0},
        }};
    return t;
}

// A ParameterDialog whose preview inverts every byte of the region, and which records how often
// and under what state it ran.
class InvertingDlg : public ParameterDialog {
public:
    explicit InvertingDlg(ZOvUrize* image) : ParameterDialog(CheckedPreviewTemplate(), image) {}
    // Counts ApplyPreview calls, so it shows whether checking the box alone runs the effect.
    int runs = 0;
    // Starts true, so a run made with the dialog and OK both disabled must set it false.
    bool enabledWhileRunning = true;

protected:
    void ApplyPreview(ImageView region, RowProgress progress) override {
        ++runs;
        // Records whether the dialog or OK was still enabled while the preview was being computed.
        enabledWhileRunning = isEnabled() || item(IDOK)->isEnabled();
        for (int y = 0; y < region.height; ++y) {
            // One progress step per row, so a full run leaves the bar at the region's height.
            progress(1);
            // A row holds width * 3 bytes, and each byte becomes 255 minus itself.
            for (int i = 0; i < region.width * 3; ++i) region.Row(y)[i] = 255 - region.Row(y)[i];
        }
    }
};

TEST(ParameterDialogFrame, PreviewCheckBoxGatesTheComputationAndShowsProgress) {
    auto photo = Photo();
    InvertingDlg dlg(photo.get());
    dlg.show();
    auto* bar = dlg.control<QProgressBar>(kPreviewProgress);
    ASSERT_NE(dlg.PreviewCheck, nullptr);
    // The box starts clear and the progress bar hidden, so the preview shows the raw region.
    EXPECT_FALSE(dlg.PreviewCheck->isChecked());
    EXPECT_TRUE(bar->isHidden());
    const QSize pane = PaneSize(dlg);
    const std::vector<uint8_t> raw =
        EffectRegion(*photo, [](ZOvUrize&) {}, false, 0, 0, pane.width(), pane.height());
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), raw);
    EXPECT_EQ(dlg.runs, 0);

    dlg.PreviewCheck->click();
    EXPECT_FALSE(bar->isHidden());
    // The bar's maximum equals the pane height, matching the one step per row that ApplyPreview
    // reports.
    EXPECT_EQ(bar->maximum(), pane.height());
    EXPECT_EQ(dlg.runs, 0) << "checking shows the effect only from the next repaint request";
    // The explicit repaint request is what runs the effect after the box is checked.
    dlg.RequestRepaint();
    const std::vector<uint8_t> inverted = Bytes(dlg.PreviewPicture());
    EXPECT_EQ(dlg.runs, 1);
    // During the run the dialog and OK were disabled, and afterwards both are enabled again.
    EXPECT_FALSE(dlg.enabledWhileRunning);
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_TRUE(dlg.item(IDOK)->isEnabled());
    EXPECT_EQ(bar->value(), pane.height());
    // Every preview byte must be the inverse of the raw byte at the same position.
    for (size_t i = 0; i < raw.size(); ++i) ASSERT_EQ(inverted[i], 255 - raw[i]);

    dlg.PreviewCheck->click();
    EXPECT_TRUE(bar->isHidden());
}

// --- A look at the dialogs ---------------------------------------------------------------

// Each dialog over a 640 x 480 photo: the red frame's left edge runs down the
// thumbnail. With SORVANE_SCREENSHOT_DIR set, the pictures are saved there.
TEST(EffectDialogs, DialogsShowThumbnailFrameAndPreview) {
    // 640 x 480 is larger than the panes, so the red frame covers only part of the thumbnail.
    auto photo = Photo(640, 480);
    const std::pair<const char*, int> dialogs[] = {{"adjust", 3}, {"tone", 1}, {"histogram", 0}};
    for (const auto& [kind, mode] : dialogs) {
        auto dlg = Open(kind, mode, photo.get());
        dlg->show();
        // Moves the first slider so the shot shows a changed preview. From the minimum / 2 + 40
        // rule, -180 gives -50, -100 gives -10, and 0 gives 40. Dialogs without slider 1066 keep
        // their start values.
        if (auto* slider = dlg->control<QSlider>(1066)) slider->setValue(slider->minimum() / 2 + 40);
        const QImage shot = dlg->grab().toImage();
        if (const QByteArray dir = qgetenv("SORVANE_SCREENSHOT_DIR"); !dir.isEmpty()) {
            // Screenshots of the adjust dialog are named "colour"; the other kinds use their own
            // names.
            const QString name = std::string(kind) == "adjust" ? QStringLiteral("colour") : QString::fromUtf8(kind);
            shot.save(QString::fromLocal8Bit(dir) + "/" + name + "_dialog.png");
        }
        const QRect thumb = dlg->item(kThumbnailControl)->geometry();
        const QSize pane = PaneSize(*dlg);
        const float s = frame::ThumbnailScale(thumb.width(), thumb.height(), 640, 480);
        // The red frame for the region at origin (0, 0), in thumbnail coordinates.
        const CRect f = frame::RedFrame(0, 0, pane.width(), pane.height(), 640, 480, s);
        // The grab may be in device pixels, so logical coordinates are scaled by the device pixel
        // ratio before sampling.
        const qreal dpr = shot.devicePixelRatio();
        // Every fifth row down the frame's left edge must be pure red.
        for (int y = f.top; y <= f.bottom; y += 5)
            EXPECT_EQ(shot.pixelColor(int((thumb.x() + f.left) * dpr), int((thumb.y() + y) * dpr)),
                      QColor(255, 0, 0))
                << kind << " at " << y;
    }
}

}  // namespace
