// The glass and pyramid dialogs driven offscreen: the values after OK and Cancel, the
// apex ranges that follow the block sliders, the preview (the kernels with the
// dialogs' arguments on the region copy), and both commands through the frame: the
// values reach the members, the caption, the progress total, undo and redo, Cancel.
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "effects/mosaic/GlassDlg.h"
#include "effects/mosaic/GlassKernels.h"
#include "effects/mosaic/PyramidDlg.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

// A photo larger than the preview pane, seeded pixels in the current buffer.
std::unique_ptr<ZOvUrize> SeededPhoto() { return effects_gui::SeededPhoto(420, 380, 42); }

// The bytes the preview must show: `rule` applied through effects_gui::RegionThrough to a w x h
// region of `im`, with w and h taken from the dialog's own preview so both sides cover the same
// pixels.
template <class Rule>
std::vector<uint8_t> Expected(const ZOvUrize& im, int w, int h, Rule rule) {
    return effects_gui::RegionThrough(im, w, h, rule);
}

// Queues the button click on a zero-delay timer so that it runs inside DoModal's event loop, once
// the dialog is up; a plain click before DoModal would land before that loop starts. The dialog is
// the timer's context, so the click is dropped if the dialog is destroyed first.
void ClickLater(ParameterDialog* dlg, int id) {
    QTimer::singleShot(0, dlg, [dlg, id] { qobject_cast<QPushButton*>(dlg->item(id))->click(); });
}

TEST(GlassDialog, OkGivesWidthLengthAndShape) {
    auto photo = SeededPhoto();
    // Before it is shown, the dialog's members hold their constructed values (Shape -1), and
    // Cancel must leave them that way.
    CGlassDlg fresh(photo.get());
    EXPECT_EQ(fresh.Width, 0);
    EXPECT_EQ(fresh.Length, 0);
    EXPECT_EQ(fresh.Shape, -1);

    CGlassDlg untouched(photo.get());
    // With nothing touched, OK returns the dialog's start positions: 10, 10 and the first shape.
    ClickLater(&untouched, IDOK);
    ASSERT_EQ(untouched.DoModal(), IDOK);
    EXPECT_EQ(untouched.Width, 10);
    EXPECT_EQ(untouched.Length, 10);
    EXPECT_EQ(untouched.Shape, 0);

    // Radios 1060 and 1061 come back as shapes 1 and 2 (the id less 1059), so 1059 is shape 0; the
    // slider positions 3 and 30 come back unchanged.
    for (int radio : {1060, 1061}) {
        CGlassDlg changed(photo.get());
        changed.EnsureInitialized();
        changed.control<QSlider>(1066)->setValue(3);
        changed.control<QSlider>(1067)->setValue(30);
        changed.control<QRadioButton>(radio)->click();
        ClickLater(&changed, IDOK);
        ASSERT_EQ(changed.DoModal(), IDOK);
        EXPECT_EQ(changed.Width, 3);
        EXPECT_EQ(changed.Length, 30);
        EXPECT_EQ(changed.Shape, radio - 1059);
    }

    CGlassDlg cancelled(photo.get());
    cancelled.EnsureInitialized();
    // A slider moved before Cancel must not reach Width.
    cancelled.control<QSlider>(1066)->setValue(5);
    ClickLater(&cancelled, IDCANCEL);
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.Width, 0);
    EXPECT_EQ(cancelled.Shape, -1);
}

// The selected button picks the kernel; a click or a slider move recomputes.
TEST(GlassDialog, PreviewIsTheShapesKernelOnTheRegion) {
    auto photo = SeededPhoto();
    CGlassDlg dlg(photo.get());
    dlg.EnsureInitialized();
    dlg.control<QSlider>(1066)->setValue(7);
    dlg.control<QSlider>(1067)->setValue(11);
    // The region size comes from the dialog's first preview; the size checks keep the comparison
    // from passing on a near-empty region.
    const QImage& first = dlg.PreviewPicture();
    const int w = first.width(), h = first.height();
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);
    auto glass = [&](mosaic::GlassShape shape, int a, int b) {
        return Expected(*photo, w, h, [=](ConstImageView in, ImageView out) { mosaic::Glass(in, out, shape, a, b); });
    };
    // No radio has been clicked yet, so the preview uses the triangles with the two slider
    // positions as they stand.
    EXPECT_EQ(effects_gui::Bytes(first), glass(mosaic::GlassShape::Triangles, 7, 11));
    dlg.control<QRadioButton>(1060)->click();
    EXPECT_EQ(effects_gui::Bytes(dlg.PreviewPicture()), glass(mosaic::GlassShape::Diamonds, 7, 11));
    dlg.control<QRadioButton>(1061)->click();
    EXPECT_EQ(effects_gui::Bytes(dlg.PreviewPicture()), glass(mosaic::GlassShape::Hexagons, 7, 11));
    // A slider move keeps the selected hexagons and recomputes with the new width.
    dlg.control<QSlider>(1066)->setValue(30);
    EXPECT_EQ(effects_gui::Bytes(dlg.PreviewPicture()), glass(mosaic::GlassShape::Hexagons, 30, 11));
}

TEST(PyramidDialog, OkGivesBlockAndApex) {
    auto photo = SeededPhoto();
    CPyramidDlg fresh(photo.get());
    EXPECT_EQ(fresh.BlockWidth, 0);
    EXPECT_EQ(fresh.CenterY, 0);

    // The start positions are blocks of 10 with the apex at 20, which lies inside (10, 30).
    CPyramidDlg untouched(photo.get());
    ClickLater(&untouched, IDOK);
    ASSERT_EQ(untouched.DoModal(), IDOK);
    EXPECT_EQ(untouched.BlockWidth, 10);
    EXPECT_EQ(untouched.BlockLength, 10);
    EXPECT_EQ(untouched.CenterX, 20);
    EXPECT_EQ(untouched.CenterY, 20);

    CPyramidDlg changed(photo.get());
    changed.EnsureInitialized();
    // Each block slider is set before its apex slider: a block move resets the apex range to (p,
    // 3p), so 150 fits only after width 50, and 3 only after length 1.
    changed.control<QSlider>(1066)->setValue(50);
    changed.control<QSlider>(1067)->setValue(1);
    changed.control<QSlider>(1068)->setValue(150);
    changed.control<QSlider>(1069)->setValue(3);
    ClickLater(&changed, IDOK);
    ASSERT_EQ(changed.DoModal(), IDOK);
    EXPECT_EQ(changed.BlockWidth, 50);
    EXPECT_EQ(changed.BlockLength, 1);
    EXPECT_EQ(changed.CenterX, 150);
    EXPECT_EQ(changed.CenterY, 3);

    CPyramidDlg cancelled(photo.get());
    cancelled.EnsureInitialized();
    ClickLater(&cancelled, IDCANCEL);
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.BlockWidth, 0);
    EXPECT_EQ(cancelled.CenterX, 0);
}

// Any change of a block slider, the keyboard's included, moves its apex slider's range
// to (p, 3p) and pulls the apex inside; the apex ends are the block's quarter points.
TEST(PyramidDialog, ApexRangesFollowTheBlockSliders) {
    auto photo = SeededPhoto();
    CPyramidDlg dlg(photo.get());
    dlg.EnsureInitialized();
    auto* width = dlg.control<QSlider>(1066);
    auto* length = dlg.control<QSlider>(1067);
    auto* apexX = dlg.control<QSlider>(1068);
    auto* apexY = dlg.control<QSlider>(1069);
    ASSERT_TRUE(width && length && apexX && apexY);

    // Width 4 gives the range 4 to 12, and the apex at 20 is pulled down to 12.
    width->setValue(4);  // 20 lies above 3 x 4
    EXPECT_EQ(apexX->minimum(), 4);
    EXPECT_EQ(apexX->maximum(), 12);
    EXPECT_EQ(apexX->value(), 12);
    EXPECT_EQ(apexY->minimum(), 10);  // the other pair is left alone

    width->setFocus();
    // triggerAction goes through the slider's action path as a key press does, so 4 becomes 5 and
    // the maximum becomes 15.
    width->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // as an arrow key does
    EXPECT_EQ(width->value(), 5);
    EXPECT_EQ(apexX->maximum(), 15);

    // Length goes to its slider's end, 50 here, so the apex range becomes 50 to 150 and the apex
    // at 10 is lifted to 50.
    length->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(apexY->minimum(), 50);
    EXPECT_EQ(apexY->maximum(), 150);
    EXPECT_EQ(apexY->value(), 50);

    // Length 1 shrinks the range to 1 to 3, pulling the apex from 50 down to 3.
    length->setValue(1);
    EXPECT_EQ(apexY->minimum(), 1);
    EXPECT_EQ(apexY->maximum(), 3);
    EXPECT_EQ(apexY->value(), 3);
}

// OK never gives an apex outside the block's middle half, whatever the sliders hold.
TEST(PyramidDialog, OkHoldsTheApexInsideTheBlock) {
    auto photo = SeededPhoto();
    CPyramidDlg dlg(photo.get());
    dlg.EnsureInitialized();
    dlg.control<QSlider>(1066)->setValue(2);
    // Bypass the resync, as a stale range would.
    dlg.control<QSlider>(1068)->blockSignals(true);
    dlg.control<QSlider>(1068)->setRange(0, 200);
    // With signals blocked, the range and value change without the resync, leaving 100 far beyond
    // 3 x 2; OK still returns 6.
    dlg.control<QSlider>(1068)->setValue(100);
    dlg.control<QSlider>(1068)->blockSignals(false);
    ClickLater(&dlg, IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.BlockWidth, 2);
    EXPECT_EQ(dlg.CenterX, 6);
}

// The preview runs the pyramids with four times the block sliders and the apex
// sliders; it disables the controls while computing.
TEST(PyramidDialog, PreviewIsTheKernelOnTheRegion) {
    auto photo = SeededPhoto();
    CPyramidDlg dlg(photo.get());
    dlg.EnsureInitialized();
    EXPECT_TRUE(dlg.Table().disableWhileComputing);
    const QImage& first = dlg.PreviewPicture();
    const int w = first.width(), h = first.height();
    ASSERT_GT(w, 100);
    auto pyramids = [&](int a, int b, int c, int d) {
        return Expected(*photo, w, h, [=](ConstImageView in, ImageView out) { mosaic::Pyramids(in, out, a, b, c, d); });
    };
    // The start positions 10 and 10 reach the kernel as 40 and 40, and the apex positions 20 and
    // 20 pass unscaled.
    EXPECT_EQ(effects_gui::Bytes(first), pyramids(40, 40, 20, 20));
    // Each block is set before its apex, whose range it moves: width 3 allows 3 to 9 and length 7
    // allows 7 to 21, so 3 and 21 are kept; the kernel then gets 12, 28, 3, 21.
    dlg.control<QSlider>(1066)->setValue(3);
    dlg.control<QSlider>(1067)->setValue(7);
    dlg.control<QSlider>(1068)->setValue(3);
    dlg.control<QSlider>(1069)->setValue(21);
    EXPECT_EQ(effects_gui::Bytes(dlg.PreviewPicture()), pyramids(12, 28, 3, 21));
}

}  // namespace

// ---- the commands ----

using namespace editor_test;
using GlassCommandsTest = EditorCommandTest;

namespace {

// A small picture with odd sides; the progress total expected below is twice its height.
constexpr int kW = 41;
constexpr int kH = 29;

// One command run: `id` is the command, `caption` the progress text and the history entry it
// leaves, `dialog` the dialog class the fixture records, `radio` the shape button clicked in
// `prepare`, `sliders` the (control, position) pairs the fixture sets, and `member` the direct
// call whose result the command must match.
struct CommandCase {
    const char* what;
    int id;
    const char* caption;
    const char* dialog;
    int radio;  // 0: none clicked
    std::vector<std::pair<int, int>> sliders;
    std::function<void(ZOvUrize&)> member;
};

const std::vector<CommandCase>& CommandCases() {
    // For the pyramids, the block positions 3 and 2 are quadrupled to 12 and 8, while the apex
    // positions 8 and 3 pass as they are; 8 lies within 3 to 9 and 3 within 2 to 6.
    static const std::vector<CommandCase> cases = {
        {"glass triangles", 32867, "ガラス効果", "CGlassDlg", 1059, {{1066, 5}, {1067, 7}},
         [](ZOvUrize& im) { im.GlassTriangles(5, 7); }},
        {"glass diamonds", 32867, "ガラス効果", "CGlassDlg", 1060, {{1066, 6}, {1067, 4}},
         [](ZOvUrize& im) { im.GlassDiamonds(6, 4); }},
        {"glass hexagons", 32867, "ガラス効果", "CGlassDlg", 1061, {{1066, 9}, {1067, 11}},
         [](ZOvUrize& im) { im.GlassHexagons(9, 11); }},
        {"pyramids", 32872, "四角錘", "CPyramidDlg", 0, {{1066, 3}, {1067, 2}, {1068, 8}, {1069, 3}},
         [](ZOvUrize& im) { im.GlassPyramids(12, 8, 8, 3); }},
    };
    return cases;
}

}  // namespace

TEST_F(GlassCommandsTest, DialogValuesReachTheMembersAndEachRunIsOneUndoableState) {
    for (const CommandCase& c : CommandCases()) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh patterned photo, so `start` and the direct result share
        // the same input.
        SetPhoto(Patterned(kW, kH));
        const Bytes start = Current();
        sliders = c.sliders;
        // The hook clicks the case's radio on the dialog the command opens; the pyramids case has
        // no radio and skips it.
        prepare = [&](TemplateDialog& d) {
            if (c.radio)
                if (auto* b = d.control<QRadioButton>(c.radio)) b->click();
        };
        ASSERT_TRUE(Run(c.id));
        ExpectIdle();
        EXPECT_EQ(dialogsSeen, std::vector<std::string>{c.dialog});
        EXPECT_EQ(Current(), Direct(kW, kH, c.member));
        EXPECT_NE(Current(), start);
        // Each run reports one progress range, 2 x kH rows.
        EXPECT_EQ(recorder->ranges, std::vector<int>{2 * kH});
        EXPECT_EQ(recorder->texts, std::vector<std::string>{c.caption});
        EXPECT_EQ(doc->CurrentState, 0);
        EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), c.caption);
        // Once the command has finished, the base buffer is empty again.
        EXPECT_TRUE(Photo().IsBaseEmpty());

        ExpectSecondRunUndoesAndRedoes(c.id);
    }
    // Cleared so that no later Run clicks the last case's radio.
    prepare = {};
}

// With no slider or radio touched, the commands run at the dialogs' start values: triangles at 10
// and 10, and pyramids at 4 x 10 with the apex at 20.
TEST_F(GlassCommandsTest, TheDialogsStartValuesRunTheTrianglesAndTheCentredPyramids) {
    SetPhoto(Patterned(kW, kH));
    ASSERT_TRUE(Run(32867));
    EXPECT_EQ(Current(), Direct(kW, kH, [](ZOvUrize& im) { im.GlassTriangles(10, 10); }));
    SetPhoto(Patterned(kW, kH));
    ASSERT_TRUE(Run(32872));
    EXPECT_EQ(Current(), Direct(kW, kH, [](ZOvUrize& im) { im.GlassPyramids(40, 40, 20, 20); }));
}

TEST_F(GlassCommandsTest, CancelChangesNothing) {
    for (int id : {32867, 32872}) {
        SCOPED_TRACE(id);
        ExpectCancelChangesNothing(id, kW, kH);
    }
}
