// The regular polygon dialog driven offscreen (the side after OK and Cancel, the
// caption by mode, the preview as the kernel of the mode on the region copy), then the
// three commands through the command frame: the side reaches the member of the
// command's mode, each run is one undoable state, and Cancel does nothing.
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "effects/mosaic/PolygonKernels.h"
#include "effects/mosaic/PolygonMosaicDlg.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

// A photo larger than the preview pane, seeded pixels in the current buffer.
std::unique_ptr<ZOvUrize> SeededPhoto() { return effects_gui::SeededPhoto(420, 380, 42); }

using effects_gui::Region;

// The mosaic run on the region copy with rows from the top, as the preview must.
std::vector<uint8_t> Expected(const ZOvUrize& im, int w, int h, mosaic::PolygonShape shape, int side) {
    std::vector<uint8_t> out = Region(im, w, h);
    const std::vector<uint8_t> in = out;
    mosaic::PolygonMosaic(ConstImageView{in.data(), w, h, ptrdiff_t(w) * 3, false},
                          ImageView{out.data(), w, h, ptrdiff_t(w) * 3, false}, shape, side);
    return out;
}

TEST(PolygonMosaicDialog, OkGivesTheSideAndCancelKeepsZero) {
    auto photo = SeededPhoto();
    CPolygonMosaicDlg fresh(photo.get());
    EXPECT_EQ(fresh.SideLength, 0);

    CPolygonMosaicDlg untouched(photo.get());
    untouched.Mode = 1;
    QTimer::singleShot(0, &untouched, [&] { qobject_cast<QPushButton*>(untouched.item(IDOK))->click(); });
    ASSERT_EQ(untouched.DoModal(), IDOK);
    EXPECT_EQ(untouched.SideLength, 20);

    for (int mode : {0, 2, 7}) {
        SCOPED_TRACE(mode);
        CPolygonMosaicDlg changed(photo.get());
        changed.Mode = mode;
        changed.EnsureInitialized();
        changed.control<QSlider>(1066)->setValue(mode == 7 ? 100 : 5);
        QTimer::singleShot(0, &changed, [&] { qobject_cast<QPushButton*>(changed.item(IDOK))->click(); });
        ASSERT_EQ(changed.DoModal(), IDOK);
        EXPECT_EQ(changed.SideLength, mode == 7 ? 100 : 5);
    }

    CPolygonMosaicDlg cancelled(photo.get());
    cancelled.EnsureInitialized();
    cancelled.control<QSlider>(1066)->setValue(33);
    QTimer::singleShot(0, &cancelled, [&] { qobject_cast<QPushButton*>(cancelled.item(IDCANCEL))->click(); });
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.SideLength, 0);
}

// Each mode previews its own shape with the slider's side, recomputed when the slider
// moves; a mode without a shape shows the region as it is.
TEST(PolygonMosaicDialog, PreviewIsTheModesKernelOnTheRegion) {
    auto photo = SeededPhoto();
    const mosaic::PolygonShape shapes[] = {mosaic::PolygonShape::Triangles, mosaic::PolygonShape::Diamonds,
                                           mosaic::PolygonShape::Hexagons};
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        CPolygonMosaicDlg dlg(photo.get());
        dlg.Mode = mode;
        dlg.EnsureInitialized();
        const QImage& first = dlg.PreviewPicture();
        const int w = first.width(), h = first.height();
        ASSERT_GT(w, 100);
        ASSERT_GT(h, 100);
        EXPECT_EQ(effects_gui::Bytes(first), Expected(*photo, w, h, shapes[mode], 20));
        dlg.control<QSlider>(1066)->setValue(9);
        EXPECT_EQ(effects_gui::Bytes(dlg.PreviewPicture()), Expected(*photo, w, h, shapes[mode], 9));
        EXPECT_NE(effects_gui::Bytes(dlg.PreviewPicture()), Region(*photo, w, h));
    }
    CPolygonMosaicDlg other(photo.get());
    other.Mode = 3;
    other.EnsureInitialized();
    const QImage& plain = other.PreviewPicture();
    EXPECT_EQ(effects_gui::Bytes(plain), Region(*photo, plain.width(), plain.height()));
}

}  // namespace

// ---- the commands ----

using namespace editor_test;

using PolygonCommandsTest = EditorCommandTest;

namespace {

constexpr int kW = 47;
constexpr int kH = 31;

struct CommandCase {
    int id;
    const char* caption;
    int mode;
    int side;
    void (ZOvUrize::*member)(int);
};

const CommandCase kCommands[] = {
    {32957, "正三角形", 0, 7, &ZOvUrize::MosaicTriangles},
    {32958, "ひし形", 1, 5, &ZOvUrize::MosaicDiamonds},
    {32959, "正六角形", 2, 9, &ZOvUrize::MosaicHexagons},
};

}  // namespace

TEST_F(PolygonCommandsTest, TheSideReachesTheModesMemberAndEachRunIsOneUndoableState) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.caption);
        SetPhoto(Patterned(kW, kH));
        const Bytes start = Current();
        sliders = {{1066, c.side}};
        std::string title;
        prepare = [&](TemplateDialog& d) { title = d.windowTitle().toStdString(); };
        ASSERT_TRUE(Run(c.id));
        prepare = {};
        ExpectIdle();
        EXPECT_EQ(dialogsSeen, std::vector<std::string>{"CPolygonMosaicDlg"});
        EXPECT_EQ(dialogModes, std::vector<int>{c.mode});
        EXPECT_EQ(title, c.caption);
        EXPECT_EQ(Current(), Direct(kW, kH, [&](ZOvUrize& im) { (im.*c.member)(c.side); }));
        EXPECT_NE(Current(), start);
        EXPECT_EQ(recorder->ranges, std::vector<int>{2 * kH});
        EXPECT_EQ(recorder->texts, std::vector<std::string>{c.caption});
        EXPECT_EQ(doc->CurrentState, 0);
        EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), c.caption);
        EXPECT_TRUE(Photo().IsBaseEmpty());

        // A mosaic of its own cells changes nothing, so the second run takes another
        // side: undo gives the first back, redo the second.
        const Bytes first = Current();
        sliders = {{1066, c.side + 4}};
        ASSERT_TRUE(Run(c.id));
        const Bytes second = Current();
        EXPECT_NE(second, first);
        doc->OnEditUndo();
        EXPECT_EQ(Current(), first);
        doc->OnEditRedo();
        EXPECT_EQ(Current(), second);
    }
    sliders = {};
}

TEST_F(PolygonCommandsTest, CancelChangesNothing) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.caption);
        ExpectCancelChangesNothing(c.id, kW, kH);
    }
}
