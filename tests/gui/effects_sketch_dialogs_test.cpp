// The sketch and contour dialogs driven offscreen: the direction grid and the values
// after OK, the strength narrowed to the sensitivity when the mouse lets go of the
// sensitivity slider (and not after the keyboard), the previews against the commands'
// own pipelines run on the whole picture, the region drag, and flat pictures.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/DialogFactory.h"
#include "effects/sketch/ContourDlg.h"
#include "effects/sketch/SketchDlg.h"
#include "effects/sketch/SketchPipeline.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace {

using effects_gui::Bytes;
using effects_gui::Mouse;

constexpr int kGrid[9] = {1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195};
const char* const kGridCaptions[9] = {"左上", "上", "右上", "左", "中央", "右", "左下", "下", "右下"};

// Small enough to be the whole region in either dialog.
constexpr int kSmallW = 97, kSmallH = 61;

void ClickLater(ParameterDialog* dlg, int id) {
    QTimer::singleShot(0, dlg, [dlg, id] { qobject_cast<QPushButton*>(dlg->item(id))->click(); });
}

// A copy of the picture's current buffer as the commands find the photo.
std::unique_ptr<ZOvUrize> CopyOf(const ZOvUrize& photo) {
    auto copy = effects_gui::BlankPhoto(photo.width, photo.height);
    std::memcpy(copy->currentPixels, photo.currentPixels, photo.BufferSize());
    return copy;
}

// The current buffer, top row first, as a preview shows it.
std::vector<uint8_t> Shown(const ZOvUrize& im) { return effects_gui::Region(im, im.width, im.height); }

// The sketch command's picture of the whole photo.
std::vector<uint8_t> Sketched(const ZOvUrize& photo, int mode, const SketchValues& v) {
    auto copy = CopyOf(photo);
    sketch::RunSketch(*copy, mode, v);
    return Shown(*copy);
}

// The contour command's picture: the base from the current buffer, the filter into
// the current buffer.
std::vector<uint8_t> Contoured(const ZOvUrize& photo, const ContourValues& v) {
    auto copy = CopyOf(photo);
    copy->CopyToBase();
    sketch::DrawContour(*copy, v);
    return Shown(*copy);
}

// The pixels of a w x h top-first picture within `border` of an edge are white, the
// others are those of `expected`.
void ExpectInsideAndWhiteBorder(const std::vector<uint8_t>& shown, const std::vector<uint8_t>& expected, int w, int h,
                                int border) {
    ASSERT_EQ(shown.size(), size_t(w) * h * 3);
    ASSERT_EQ(expected.size(), shown.size());
    int wrongInside = 0, wrongBorder = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x < border || y < border || x >= w - border || y >= h - border;
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * w + x) * 3 + c;
                if (edge)
                    wrongBorder += shown[i] != 255;
                else
                    wrongInside += shown[i] != expected[i];
            }
        }
    EXPECT_EQ(wrongInside, 0);
    EXPECT_EQ(wrongBorder, 0);
}

// The thumb of slider `s` dragged by the mouse past one end and let go there.
void DragThumbPast(QSlider& s, bool right) {
    QStyleOptionSlider opt = static_cast<TrackBar&>(s).PaintOption();
    const QRect handle = s.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &s);
    const QPoint to(right ? s.width() + 30 : -30, handle.center().y());
    Mouse(s, QEvent::MouseButtonPress, handle.center(), Qt::LeftButton);
    Mouse(s, QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(s, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// A click on the groove of slider `s` beside the thumb: a page step that way.
void ClickGroove(QSlider& s, bool right) {
    QStyleOptionSlider opt = static_cast<TrackBar&>(s).PaintOption();
    const QRect handle = s.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &s);
    const QPoint at(right ? handle.right() + 6 : handle.left() - 6, handle.center().y());
    Mouse(s, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(s, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void Key(QWidget& w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &release);
}

std::unique_ptr<ParameterDialog> Open(int templateId, int mode, ZOvUrize* photo) {
    std::unique_ptr<ParameterDialog> dlg = CreateParameterDialog(templateId, photo);
    dlg->Mode = mode;
    dlg->EnsureInitialized();
    return dlg;
}

// The values each sketch mode opens with: sensitivity 3, strength 2, "左上", then the
// mode's own three sliders (a hidden one stays at 0).
SketchValues SketchStart(int mode) {
    struct Own {
        int vagueness, density, sharpness;
    };
    static constexpr Own kOwn[10] = {{2, 30, 50}, {2, 30, 50},  {2, 30, 128}, {0, 0, 0},   {5, 200, 0},
                                     {5, 200, 0}, {5, 250, 0}, {5, 200, 0},  {5, 200, 0}, {5, 250, 0}};
    return {0, 3, 2, kOwn[mode].vagueness, kOwn[mode].density, kOwn[mode].sharpness};
}

// ---------------------------------------------------------------------------------
// The direction grid and the values.

TEST(EdgeDirectionDialogs, GridShowsEightButtonsRowByRowWithTopLeftChecked) {
    auto photo = effects_gui::PhotoLike(kSmallW, kSmallH, 1);
    for (int templateId : {162, 178}) {
        SCOPED_TRACE(templateId);
        auto dlg = Open(templateId, 0, photo.get());
        const std::vector<QRadioButton*> group = dlg->RadioGroup(1059);
        ASSERT_EQ(group.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(group[i], dlg->item(kGrid[i]));
            EXPECT_EQ(group[i]->text(), QString::fromUtf8(kGridCaptions[i]));
            EXPECT_EQ(group[i]->isHidden(), i == 4);
            EXPECT_EQ(group[i]->isChecked(), i == 0);
            // Three rows of three: the index's row shares a line, its column a side.
            const QRect at = group[i]->geometry(), rowStart = group[i / 3 * 3]->geometry();
            EXPECT_EQ(at.y(), rowStart.y());
            if (i % 3) {
                EXPECT_GT(at.x(), group[i - 1]->geometry().right());
            }
            if (i >= 3) {
                EXPECT_EQ(at.x(), group[i - 3]->geometry().x());
                EXPECT_GT(at.y(), group[i - 3]->geometry().bottom());
            }
        }
    }
}

// Each visible button, clicked, is the direction OK gives: its index in the grid.
TEST(EdgeDirectionDialogs, OkGivesTheClickedButtonsIndexAndTheSliders) {
    auto photo = effects_gui::PhotoLike(kSmallW, kSmallH, 2);
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) {
        SCOPED_TRACE(i);
        CSketchDlg sketchDlg(photo.get());
        sketchDlg.Mode = 7;
        sketchDlg.EnsureInitialized();
        sketchDlg.control<QAbstractButton>(kGrid[i])->click();
        sketchDlg.control<QSlider>(1068)->setValue(9);
        sketchDlg.control<QSlider>(1069)->setValue(77);
        ClickLater(&sketchDlg, IDOK);
        ASSERT_EQ(sketchDlg.DoModal(), IDOK);
        const SketchValues s = FindParameterDialog(178)->read(sketchDlg).As<SketchValues>();
        EXPECT_EQ(s.direction, i);
        EXPECT_EQ(s.sensitivity, 3);
        EXPECT_EQ(s.strength, 2);
        EXPECT_EQ(s.vagueness, 9);
        EXPECT_EQ(s.density, 77);
        EXPECT_EQ(s.sharpness, 0);  // hidden in the spray modes, at the control's 0

        CContourDlg contourDlg(photo.get());
        contourDlg.EnsureInitialized();
        contourDlg.control<QAbstractButton>(kGrid[i])->click();
        contourDlg.control<QSlider>(1066)->setValue(5);
        contourDlg.control<QSlider>(1067)->setValue(1);
        ClickLater(&contourDlg, IDOK);
        ASSERT_EQ(contourDlg.DoModal(), IDOK);
        const ContourValues c = FindParameterDialog(162)->read(contourDlg).As<ContourValues>();
        EXPECT_EQ(c.direction, i);
        EXPECT_EQ(c.sensitivity, 5);
        EXPECT_EQ(c.strength, 1);
    }
}

TEST(EdgeDirectionDialogs, CancelKeepsTheConstructorsValues) {
    auto photo = effects_gui::PhotoLike(kSmallW, kSmallH, 3);
    CSketchDlg sketchDlg(photo.get());
    sketchDlg.EnsureInitialized();
    sketchDlg.control<QAbstractButton>(1195)->click();
    ClickLater(&sketchDlg, IDCANCEL);
    ASSERT_EQ(sketchDlg.DoModal(), IDCANCEL);
    const SketchValues s = sketchDlg.Values();
    EXPECT_EQ(s.direction, -1);
    EXPECT_EQ(s.sensitivity + s.strength + s.vagueness + s.density + s.sharpness, 0);

    CContourDlg contourDlg(photo.get());
    contourDlg.EnsureInitialized();
    ClickLater(&contourDlg, IDCANCEL);
    ASSERT_EQ(contourDlg.DoModal(), IDCANCEL);
    EXPECT_EQ(contourDlg.Values().direction, -1);
    EXPECT_EQ(contourDlg.Values().sensitivity, 0);
    EXPECT_EQ(contourDlg.Values().strength, 0);
}

// ---------------------------------------------------------------------------------
// The strength follows the sensitivity when the mouse lets go of it.

struct Release {
    const char* what;
    std::function<void(QSlider&)> act;
    int sensitivity;  // where the slider ends
    int strengthHigh, strength;
};

TEST(EdgeDirectionDialogs, MouseReleaseOnSensitivityNarrowsTheStrengthToIt) {
    auto photo = effects_gui::PhotoLike(kSmallW, kSmallH, 4);
    // From sensitivity 3 and strength 2 of 1..3; each step starts where the last ended.
    const Release steps[] = {
        {"thumb dragged to the low end", [](QSlider& s) { DragThumbPast(s, false); }, 1, 1, 1},
        {"thumb dragged to the high end", [](QSlider& s) { DragThumbPast(s, true); }, 5, 5, 1},
        {"groove clicked below", [](QSlider& s) { ClickGroove(s, false); }, 1, 1, 1},
        {"groove clicked above", [](QSlider& s) { ClickGroove(s, true); }, 5, 5, 1},
    };
    for (int templateId : {162, 178}) {
        SCOPED_TRACE(templateId);
        auto dlg = Open(templateId, 0, photo.get());
        auto* sensitivity = dlg->control<QSlider>(1066);
        auto* strength = dlg->control<QSlider>(1067);
        for (const Release& step : steps) {
            SCOPED_TRACE(step.what);
            step.act(*sensitivity);
            EXPECT_EQ(sensitivity->value(), step.sensitivity);
            EXPECT_EQ(strength->minimum(), 1);
            EXPECT_EQ(strength->maximum(), step.strengthHigh);
            EXPECT_EQ(strength->value(), step.strength);
        }
        // Within the wider range the strength moves freely again, and the preview
        // follows: "左上" at sensitivity 5, strength 4.
        strength->setValue(4);
        EXPECT_EQ(strength->value(), 4);
        const std::vector<uint8_t> shown = Bytes(dlg->PreviewPicture());
        if (templateId == 178)
            ExpectInsideAndWhiteBorder(shown, Sketched(*photo, 0, {0, 5, 4, 2, 30, 50}), kSmallW, kSmallH, 10);
        else
            ExpectInsideAndWhiteBorder(shown, Contoured(*photo, {0, 5, 4}), kSmallW, kSmallH, 5);
    }
}

// The keyboard moves the sensitivity below the strength without narrowing it; the
// preview then has no edge step, as the command makes no filter for those values.
TEST(EdgeDirectionDialogs, KeyboardSensitivityBelowTheStrengthLeavesTheEdgeStepOut) {
    auto photo = effects_gui::PhotoLike(kSmallW, kSmallH, 5);
    for (int templateId : {162, 178}) {
        SCOPED_TRACE(templateId);
        auto dlg = Open(templateId, 0, photo.get());
        auto* sensitivity = dlg->control<QSlider>(1066);
        auto* strength = dlg->control<QSlider>(1067);
        Key(*sensitivity, Qt::Key_Left);
        Key(*sensitivity, Qt::Key_Left);
        ASSERT_EQ(sensitivity->value(), 1);
        EXPECT_EQ(strength->maximum(), 3);
        EXPECT_EQ(strength->value(), 2);
        const std::vector<uint8_t> shown = Bytes(dlg->PreviewPicture());
        if (templateId == 178) {
            const std::vector<uint8_t> withoutEdges = Sketched(*photo, 0, {-1, 1, 2, 2, 30, 50});
            ExpectInsideAndWhiteBorder(shown, Sketched(*photo, 0, {0, 1, 2, 2, 30, 50}), kSmallW, kSmallH, 10);
            ExpectInsideAndWhiteBorder(shown, withoutEdges, kSmallW, kSmallH, 10);
            // A strength the sensitivity allows would have drawn edges.
            EXPECT_NE(Sketched(*photo, 0, {0, 1, 1, 2, 30, 50}), withoutEdges);
        } else {
            // No filter: the region unprocessed, no border either.
            EXPECT_EQ(shown, Shown(*photo));
        }
    }
}

// ---------------------------------------------------------------------------------
// The previews against the commands.

// On a picture smaller than the pane the region is the whole picture, so inside the
// white border the preview is exactly the command's picture, first with the values the
// mode opens with, then with every control moved.
TEST(SketchDialog, EachModesPreviewIsTheCommandsPictureInsideAWhiteBorder) {
    auto photo = effects_gui::PhotoLike(kSmallW, kSmallH, 6);
    struct Moved {
        int vagueness, density, sharpness;
    };
    // Within each mode's ranges; hidden sliders stay at 0.
    const Moved moved[10] = {{4, 55, 30},  {1, 62, 80},  {5, 40, 90}, {0, 0, 0},  {2, 120, 0},
                             {1, 90, 0},   {3, 180, 0},  {11, 120, 0}, {2, 60, 0}, {15, 200, 0}};
    for (int mode = 0; mode < 10; ++mode) {
        SCOPED_TRACE(mode);
        CSketchDlg dlg(photo.get());
        dlg.Mode = mode;
        dlg.EnsureInitialized();
        const QImage& start = dlg.PreviewPicture();
        ASSERT_EQ(start.size(), QSize(kSmallW, kSmallH));
        const std::vector<uint8_t> expected = Sketched(*photo, mode, SketchStart(mode));
        ExpectInsideAndWhiteBorder(Bytes(start), expected, kSmallW, kSmallH, 10);
        // The effect shows: the picture is not the photo, nor a blank.
        EXPECT_NE(expected, Shown(*photo));
        EXPECT_NE(expected, std::vector<uint8_t>(expected.size(), 255));

        dlg.control<QAbstractButton>(1194)->click();  // "下"
        dlg.control<QSlider>(1066)->setValue(4);
        dlg.control<QSlider>(1067)->setValue(3);
        if (mode != 3) {
            dlg.control<QSlider>(1068)->setValue(moved[mode].vagueness);
            dlg.control<QSlider>(1069)->setValue(moved[mode].density);
        }
        if (mode <= 2) dlg.control<QSlider>(1070)->setValue(moved[mode].sharpness);
        const SketchValues v{7, 4, 3, moved[mode].vagueness, moved[mode].density, moved[mode].sharpness};
        ExpectInsideAndWhiteBorder(Bytes(dlg.PreviewPicture()), Sketched(*photo, mode, v), kSmallW, kSmallH, 10);
    }
}

TEST(SketchDialog, AModeWithoutARowPreviewsTheRegionUnprocessed) {
    auto photo = effects_gui::PhotoLike(kSmallW, kSmallH, 7);
    for (int mode : {10, -1}) {
        SCOPED_TRACE(mode);
        auto dlg = Open(178, mode, photo.get());
        dlg->control<QSlider>(1066)->setValue(3);
        dlg->control<QSlider>(1067)->setValue(2);
        EXPECT_EQ(Bytes(dlg->PreviewPicture()), Shown(*photo));
    }
}

TEST(ContourDialog, PreviewIsTheContourCommandsPictureInsideTheKernelsReach) {
    auto photo = effects_gui::PhotoLike(kSmallW, kSmallH, 8);
    CContourDlg dlg(photo.get());
    dlg.EnsureInitialized();
    const QImage& start = dlg.PreviewPicture();
    ASSERT_EQ(start.size(), QSize(kSmallW, kSmallH));
    const std::vector<uint8_t> expected = Contoured(*photo, {0, 3, 2});
    ExpectInsideAndWhiteBorder(Bytes(start), expected, kSmallW, kSmallH, 3);
    EXPECT_NE(expected, Shown(*photo));

    struct Choice {
        int button, direction, sensitivity, strength;
    };
    for (const Choice c : {Choice{1188, 5, 1, 1}, Choice{1061, 2, 2, 2}, Choice{1193, 6, 5, 3}, Choice{1060, 1, 4, 1}}) {
        SCOPED_TRACE(c.direction);
        dlg.control<QAbstractButton>(c.button)->click();
        dlg.control<QSlider>(1066)->setValue(c.sensitivity);
        dlg.control<QSlider>(1067)->setValue(c.strength);
        ExpectInsideAndWhiteBorder(Bytes(dlg.PreviewPicture()),
                                   Contoured(*photo, {c.direction, c.sensitivity, c.strength}), kSmallW, kSmallH,
                                   c.sensitivity);
    }
}

// A flat picture has no edges: the sketches are white all over in every mode, the
// contour black inside the kernel's reach.
TEST(EdgeDirectionDialogs, SingleColourPictureSketchesWhiteAndContoursBlack) {
    auto flat = effects_gui::BlankPhoto(kSmallW, kSmallH);
    for (int row = 0; row < kSmallH; ++row)
        for (int x = 0; x < kSmallW; ++x) {
            uint8_t* p = flat->currentPixels + size_t(row) * flat->Stride() + size_t(x) * 3;
            p[0] = 40, p[1] = 120, p[2] = 200;
        }
    const std::vector<uint8_t> white(size_t(kSmallW) * kSmallH * 3, 255);
    for (int mode = 0; mode < 10; ++mode) {
        SCOPED_TRACE(mode);
        auto dlg = Open(178, mode, flat.get());
        EXPECT_EQ(Bytes(dlg->PreviewPicture()), white);
    }
    auto contour = Open(162, 0, flat.get());
    ExpectInsideAndWhiteBorder(Bytes(contour->PreviewPicture()), std::vector<uint8_t>(white.size(), 0), kSmallW,
                               kSmallH, 3);
}

// ---------------------------------------------------------------------------------
// The region and its drag.

// Beyond a picture smaller than the pane the pane is white, not the dialog's face.
TEST(EdgeDirectionDialogs, PaneIsWhiteAroundASmallPicture) {
    auto photo = effects_gui::PhotoLike(kSmallW, kSmallH, 9);
    for (int templateId : {162, 178}) {
        SCOPED_TRACE(templateId);
        auto dlg = Open(templateId, 3, photo.get());
        QWidget* pane = dlg->item(kPreviewControl);
        ASSERT_GT(pane->width(), kSmallW + 10);
        ASSERT_GT(pane->height(), kSmallH + 10);
        const QImage shot = pane->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), pane->size());
        const QImage& preview = dlg->PreviewPicture();
        int notWhite = 0, notPreview = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                if (x < kSmallW && y < kSmallH)
                    notPreview += shot.pixel(x, y) != preview.pixel(x, y);
                else
                    notWhite += shot.pixel(x, y) != qRgb(255, 255, 255);
            }
        EXPECT_EQ(notPreview, 0);
        EXPECT_EQ(notWhite, 0);
    }
}

// The region at (x, y) of the photo, top row first.
std::vector<uint8_t> RegionAt(const ZOvUrize& im, int x0, int y0, int w, int h) {
    std::vector<uint8_t> bytes;
    for (int row = 0; row < h; ++row) {
        const uint8_t* p = im.currentPixels + size_t(y0 + h - 1 - row) * im.Stride() + size_t(x0) * 3;
        bytes.insert(bytes.end(), p, p + size_t(w) * 3);
    }
    return bytes;
}

TEST(EdgeDirectionDialogs, DragKeepsTheRegionInsideALargePicture) {
    auto photo = effects_gui::PhotoLike(640, 480, 10);
    for (int templateId : {162, 178}) {
        SCOPED_TRACE(templateId);
        auto dlg = Open(templateId, 5, photo.get());
        const QSize pane = dlg->item(kPreviewControl)->size();
        ASSERT_LT(pane.width(), 640);
        ASSERT_LT(pane.height(), 480);
        const int maxX = 640 - pane.width(), maxY = 480 - pane.height();
        const QRect thumb = dlg->item(kThumbnailControl)->geometry();
        Mouse(*dlg, QEvent::MouseButtonPress, thumb.center(), Qt::LeftButton);
        ASSERT_TRUE(dlg->Dragging());
        struct Corner {
            QPoint at;
            int x, y;
        };
        // Far past each corner of the thumbnail: the region pinned to that corner.
        for (const Corner c : {Corner{thumb.topLeft() - QPoint(80, 80), 0, maxY},
                               Corner{QPoint(thumb.right() + 80, thumb.top() - 80), maxX, maxY},
                               Corner{thumb.bottomRight() + QPoint(80, 80), maxX, 0},
                               Corner{QPoint(thumb.left() - 80, thumb.bottom() + 80), 0, 0}}) {
            Mouse(*dlg, QEvent::MouseMove, c.at, Qt::LeftButton);
            EXPECT_EQ(dlg->PreviewX, c.x);
            EXPECT_EQ(dlg->PreviewY, c.y);
            // While the mouse is held the region shows unprocessed.
            EXPECT_EQ(Bytes(dlg->PreviewPicture()), RegionAt(*photo, c.x, c.y, pane.width(), pane.height()));
        }
        Mouse(*dlg, QEvent::MouseMove, thumb.center(), Qt::LeftButton);
        Mouse(*dlg, QEvent::MouseButtonRelease, thumb.center(), Qt::NoButton);
        EXPECT_FALSE(dlg->Dragging());
        const int x = dlg->PreviewX, y = dlg->PreviewY;
        EXPECT_GT(x, 0);
        EXPECT_LT(x, maxX);
        EXPECT_GT(y, 0);
        EXPECT_LT(y, maxY);
        // Let go, the region shows the effect: the pipeline run on that region.
        std::vector<uint8_t> expected = RegionAt(*photo, x, y, pane.width(), pane.height());
        const ImageView view{expected.data(), pane.width(), pane.height(), ptrdiff_t(pane.width()) * 3, false};
        if (templateId == 178)
            sketch::PreviewSketch(view, 5, SketchStart(5));
        else
            sketch::PreviewContour(view, {0, 3, 2});
        EXPECT_EQ(Bytes(dlg->PreviewPicture()), expected);
    }
}

TEST(EdgeDirectionDialogs, DragOverASmallPictureChangesNothing) {
    auto photo = effects_gui::PhotoLike(kSmallW, kSmallH, 11);
    for (int templateId : {162, 178}) {
        SCOPED_TRACE(templateId);
        auto dlg = Open(templateId, 0, photo.get());
        const std::vector<uint8_t> before = Bytes(dlg->PreviewPicture());
        const QRect thumb = dlg->item(kThumbnailControl)->geometry();
        Mouse(*dlg, QEvent::MouseButtonPress, thumb.center(), Qt::LeftButton);
        for (const QPoint at : {thumb.topLeft(), thumb.bottomRight() + QPoint(40, 40), QPoint(0, 0),
                                QPoint(thumb.right() + 40, thumb.top() - 40)}) {
            Mouse(*dlg, QEvent::MouseMove, at, Qt::LeftButton);
            EXPECT_EQ(dlg->PreviewX, 0);
            EXPECT_EQ(dlg->PreviewY, 0);
            EXPECT_EQ(Bytes(dlg->PreviewPicture()), Shown(*photo));
        }
        Mouse(*dlg, QEvent::MouseButtonRelease, thumb.topLeft() + QPoint(3, 3), Qt::NoButton);
        EXPECT_EQ(dlg->PreviewX, 0);
        EXPECT_EQ(dlg->PreviewY, 0);
        EXPECT_EQ(Bytes(dlg->PreviewPicture()), before);
    }
}

// ---------------------------------------------------------------------------------
// A look by eye: the dialogs over a photo, saved when SORVANE_SHOT_DIR names a folder.

TEST(EdgeDirectionDialogs, ShotsForALookByEye) {
    const QString folder = qEnvironmentVariable("SORVANE_SHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "SORVANE_SHOT_DIR not set";
    QDir().mkpath(folder);
    auto photo = effects_gui::PhotoLike(640, 480, 12);
    struct Shot {
        int templateId, mode;
        const char* name;
    };
    for (const Shot s : {Shot{178, 0, "sketch-mode0.png"}, Shot{178, 5, "sketch-mode5.png"},
                         Shot{162, 0, "contour.png"}}) {
        auto dlg = Open(s.templateId, s.mode, photo.get());
        // The region over both discs, where the edges are.
        dlg->PreviewX = 180;
        dlg->PreviewY = 170;
        dlg->RequestRepaint();
        dlg->show();
        QApplication::processEvents();
        EXPECT_TRUE(dlg->grab().save(folder + "/" + s.name));
        dlg->hide();
    }
}

}  // namespace
