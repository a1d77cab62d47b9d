// The random polygon dialog driven offscreen (the range and start from the opener's
// presets, the values after OK and Cancel, the preview: the kernel of the mode on the
// region copy with the pane's own grid), then the two commands through the frame: the
// presets from the photo, the fineness and the rows reaching the members, captions,
// progress totals, undo and redo, Cancel, and the counts of 0 on small and wide photos.
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "effects/mosaic/RandomPolygonDlg.h"
#include "effects/mosaic/RandomPolygonKernels.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

// A photo larger than the preview pane, seeded pixels in the current buffer.
std::unique_ptr<ZOvUrize> SeededPhoto() { return effects_gui::SeededPhoto(420, 380, 17); }

template <class Rule>
std::vector<uint8_t> Expected(const ZOvUrize& im, int w, int h, Rule rule) {
    return effects_gui::RegionThrough(im, w, h, rule);
}

void Preset(CRandomPolygonDlg& d, const ZOvUrize& photo, int low, int high) {
    d.ImageWidth = photo.width;
    d.ImageHeight = photo.height;
    d.RangeMin = low;
    d.RangeMax = high;
}

QString EditText(CRandomPolygonDlg& d) { return d.control<QLineEdit>(1055)->text(); }

}  // namespace

TEST(RandomPolygonDialog, RangeAndStartComeFromThePresetsAndOkGivesTheFineness) {
    auto photo = SeededPhoto();
    CRandomPolygonDlg fresh(photo.get());
    EXPECT_EQ(fresh.Fineness, 0);

    for (const auto& [mode, caption] : {std::pair{0, "ランダムな三角形"}, std::pair{1, "ランダムな四角形"}}) {
        CRandomPolygonDlg d(photo.get());
        d.Mode = mode;
        Preset(d, *photo, 15, 190);
        d.EnsureInitialized();
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(caption));
        auto* slider = d.control<QSlider>(1066);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->minimum(), 15);
        EXPECT_EQ(slider->maximum(), 190);
        EXPECT_EQ(slider->value(), 102);  // (15 + 190) / 2, truncated
        EXPECT_EQ(EditText(d), "102");
        slider->setValue(190);
        EXPECT_EQ(EditText(d), "190");
        slider->setValue(40);
        QTimer::singleShot(0, &d, [&d] { qobject_cast<QPushButton*>(d.item(IDOK))->click(); });
        ASSERT_EQ(d.DoModal(), IDOK);
        EXPECT_EQ(d.Fineness, 40);
    }

    // A range of one position still shows it.
    CRandomPolygonDlg narrow(photo.get());
    Preset(narrow, *photo, 3, 3);
    narrow.EnsureInitialized();
    EXPECT_EQ(EditText(narrow), "3");

    CRandomPolygonDlg cancelled(photo.get());
    Preset(cancelled, *photo, 15, 190);
    cancelled.EnsureInitialized();
    QTimer::singleShot(0, &cancelled, [&] { qobject_cast<QPushButton*>(cancelled.item(IDCANCEL))->click(); });
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.Fineness, 0);
}

// The preview's grid: columns F x pane width / W, rows columns x H / W, on the
// region's own size; triangles in mode 0, quadrilaterals in mode 1; a slider move
// recomputes it.
TEST(RandomPolygonDialog, PreviewIsTheModesKernelWithThePanesGrid) {
    auto photo = SeededPhoto();
    for (int mode : {0, 1}) {
        CRandomPolygonDlg d(photo.get());
        d.Mode = mode;
        Preset(d, *photo, 15, 190);
        d.EnsureInitialized();
        const int pane = d.item(1063)->width();
        ASSERT_GT(pane, 50);
        for (int fineness : {15, 77, 190}) {
            d.control<QSlider>(1066)->setValue(fineness);
            const QImage& shown = d.PreviewPicture();
            const int w = shown.width(), h = shown.height();
            ASSERT_GT(w, 50);
            const int columns = fineness * pane / photo->width;
            const int rows = columns * photo->height / photo->width;
            EXPECT_EQ(effects_gui::Bytes(shown), Expected(*photo, w, h, [&](ConstImageView in, ImageView out) {
                          (mode == 0 ? mosaic::RandomTriangles : mosaic::RandomRects)(in, out, columns, rows, {});
                      })) << "mode " << mode << " fineness " << fineness;
        }
    }
}

TEST(RandomPolygonDialog, PreviewGridOfASmallFinenessIsZeroAndNeverDivides) {
    EXPECT_EQ(CRandomPolygonDlg::PreviewColumns(1, 200, 420), 0);
    EXPECT_EQ(CRandomPolygonDlg::PreviewColumns(77, 200, 420), 36);
    EXPECT_EQ(CRandomPolygonDlg::PreviewRows(36, 420, 380), 32);
    EXPECT_EQ(CRandomPolygonDlg::PreviewColumns(5, 200, 0), 0);
    EXPECT_EQ(CRandomPolygonDlg::PreviewRows(5, 0, 10), 0);
}

// ---- the commands ----

using namespace editor_test;
using RandomPolygonCommandsTest = EditorCommandTest;

namespace {

struct CommandCase {
    const char* what;
    int id;
    int w, h;
    int fineness;
    int mode;
    const char* caption;
    int columns, rows;  // what the member gets
    int progressTotal;
    int rangeMin, rangeMax;
};

const CommandCase kCommandCases[] = {
    {"triangles", 32940, 60, 45, 10, 0, "ランダムな三角形", 10, 7, 45 + 10 * 7, 1, 22},
    {"rects", 32941, 60, 45, 19, 1, "ランダムな四角形", 19, 14, 45 + 19 * 14, 1, 22},
    {"rects on a tall photo", 32941, 45, 60, 11, 1, "ランダムな四角形", 11, 14, 60 + 11 * 14, 1, 22},
    // Far wider than high: Fineness 20 gives 20 x 50 / 1000 = 1 row and the total
    // 50 + 20 x 1.
    {"wide triangles", 32940, 1000, 50, 20, 0, "ランダムな三角形", 20, 1, 70, 2, 25},
    // Wider still: 0 rows, which the member takes as 1; the total is the height.
    {"rows of 0", 32941, 1000, 30, 15, 1, "ランダムな四角形", 15, 0, 30, 1, 15},
    // A side under 25 pixels: the fineness can be 0.
    {"fineness 0", 32940, 20, 10, 0, 0, "ランダムな三角形", 0, 0, 10, 0, 5},
};

}  // namespace

TEST_F(RandomPolygonCommandsTest, PresetsAndFinenessReachTheMembersAndEachRunIsOneUndoableState) {
    for (const CommandCase& c : kCommandCases) {
        SCOPED_TRACE(c.what);
        SetPhoto(Patterned(c.w, c.h));
        const Bytes start = Current();
        sliders = {{1066, c.fineness}};
        int shownMin = -1, shownMax = -1, width = -1, height = -1;
        prepare = [&](TemplateDialog& d) {
            auto& dlg = static_cast<CRandomPolygonDlg&>(d);
            shownMin = dlg.control<QSlider>(1066)->minimum();
            shownMax = dlg.control<QSlider>(1066)->maximum();
            width = dlg.ImageWidth;
            height = dlg.ImageHeight;
        };
        ASSERT_TRUE(Run(c.id));
        ExpectIdle();
        EXPECT_EQ(dialogsSeen, std::vector<std::string>{"CRandomPolygonDlg"});
        EXPECT_EQ(dialogModes, std::vector<int>{c.mode});
        EXPECT_EQ(shownMin, c.rangeMin);
        EXPECT_EQ(shownMax, c.rangeMax);
        EXPECT_EQ(width, c.w);
        EXPECT_EQ(height, c.h);
        const bool triangles = c.id == 32940;
        EXPECT_EQ(Current(), Direct(c.w, c.h, [&](ZOvUrize& im) {
                      if (triangles)
                          im.MosaicRandomTriangles(c.columns, c.rows);
                      else
                          im.MosaicRandomRects(c.columns, c.rows);
                  }));
        EXPECT_NE(Current(), start);
        EXPECT_EQ(recorder->ranges, std::vector<int>{c.progressTotal});
        EXPECT_EQ(recorder->texts, std::vector<std::string>{c.caption});
        EXPECT_EQ(doc->CurrentState, 0);
        EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), c.caption);

        ExpectSecondRunUndoesAndRedoes(c.id);
    }
    prepare = {};
    sliders = {};
}

// Untouched, the slider gives the middle of its range: (60 / 25 + 60 / 2) / 2 = 16
// on a 90 x 60 photo, so 16 columns and 16 x 60 / 90 = 10 rows.
TEST_F(RandomPolygonCommandsTest, TheStartPositionIsTheMiddleOfTheRange) {
    SetPhoto(Patterned(90, 60));
    sliders = {};
    ASSERT_TRUE(Run(32941));
    EXPECT_EQ(Current(), Direct(90, 60, [](ZOvUrize& im) { im.MosaicRandomRects(16, 10); }));
    EXPECT_EQ(recorder->ranges, std::vector<int>{60 + 16 * 10});
}

TEST_F(RandomPolygonCommandsTest, CancelChangesNothing) {
    for (int id : {32940, 32941}) {
        SCOPED_TRACE(id);
        ExpectCancelChangesNothing(id, 60, 45);
    }
}
