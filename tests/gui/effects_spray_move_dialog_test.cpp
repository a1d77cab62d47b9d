// The moving-spray dialog: its controls laid out inside the dialog whatever the
// desktop, the picture shown whole and never enlarged, the preview of each direction
// on the pane's picture read once, the hint and the click that places the centre only
// in the direction "from a point".
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects_pictures.h"
#include "effects/FrameGeometry.h"
#include "effects/spray/MotionSprayKernels.h"
#include "effects/spray/SprayMoveDlg.h"

namespace {

using effects_gui::Bytes;
using effects_gui::SeededPhoto;

using effects_gui::Mouse;

using effects_gui::Scaled;

// Direction `d` of the kernels on the pane's picture with the radius and centre at
// the pane's scale.
std::vector<uint8_t> Expected(ZOvUrize& im, const CSprayMoveDlg& dlg, QSize pane, float z) {
    std::vector<uint8_t> in = Scaled(im, pane, z);
    std::vector<uint8_t> out = in;
    const int w = pane.width(), h = pane.height();
    const ConstImageView src{in.data(), w, h, ptrdiff_t(w) * 3, false};
    const ImageView dst{out.data(), w, h, ptrdiff_t(w) * 3, false};
    const int a = int(z * dlg.SliderPos(1066));
    switch (dlg.Direction) {
    case 0: spray::SprayMoveRightToLeft(src, dst, a); break;
    case 1: spray::SprayMoveLeftToRight(src, dst, a); break;
    case 2: spray::SprayMoveTopToBottom(src, dst, a); break;
    case 3: spray::SprayMoveBottomToTop(src, dst, a); break;
    case 4: spray::SprayMoveFromCenter(src, dst, a); break;
    default: spray::SprayMoveFromPoint(src, dst, a, int(dlg.CenterX * z), int(z * dlg.CenterY)); break;
    }
    return out;
}

// Every control lies inside the dialog, the row below the pane; a small picture is
// shown at 1:1, a large one scaled down to fit with its shape kept.
TEST(SprayMoveDialog, ControlsStayInsideAndThePictureIsNeverEnlarged) {
    struct Case {
        int w, h;
        bool oneToOne;
    };
    for (const Case c : {Case{90, 60, true}, Case{4000, 1000, false}, Case{600, 3000, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto photo = SeededPhoto(c.w, c.h, 3);
        CSprayMoveDlg dlg(photo.get());
        dlg.show();
        const QRect inside = dlg.rect();
        const QRect pane = dlg.item(1064)->geometry();
        for (int id : {1064, 1215, 1214, 1213, 1066, 1055, IDOK, IDCANCEL}) {
            const QRect g = dlg.item(id)->geometry();
            EXPECT_TRUE(inside.contains(g)) << id;
            if (id != 1064) {
                EXPECT_GE(g.top(), pane.bottom()) << id;
            }
        }
        if (c.oneToOne) {
            EXPECT_EQ(pane.size(), QSize(c.w, c.h));
        } else {
            EXPECT_LT(pane.width(), c.w);
            EXPECT_NEAR(double(pane.width()) / pane.height(), double(c.w) / c.h, 0.02);
        }
    }
}

TEST(SprayMoveDialog, EachDirectionPreviewsItsKernelOnThePicture) {
    auto photo = SeededPhoto(120, 80, 9);
    CSprayMoveDlg dlg(photo.get());
    dlg.show();
    const QSize pane = dlg.item(1064)->size();
    const float z = frame::ThumbnailScale(pane.width(), pane.height(), 120, 80);
    auto* list = dlg.control<QComboBox>(1214);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->itemText(5), QString::fromUtf8("指定ポイントから周辺へ"));
    dlg.control<QSlider>(1066)->setValue(25);
    const std::vector<uint8_t> picture = Scaled(*photo, pane, z);
    for (int d = 0; d < 6; ++d) {
        SCOPED_TRACE(d);
        list->setCurrentIndex(d);
        EXPECT_EQ(dlg.Direction, d);
        const std::vector<uint8_t> shown = Bytes(dlg.PreviewPicture());
        EXPECT_EQ(shown, Expected(*photo, dlg, pane, z));
        EXPECT_NE(shown, picture);
    }
    // The picture was read once and kept as the first preview read it.
    ASSERT_NE(dlg.SourceCache, nullptr);
    EXPECT_EQ(dlg.SourceCache->bytes, picture);
}

TEST(SprayMoveDialog, OnlyTheDirectionFromAPointTakesClicksAndShowsTheHint) {
    auto photo = SeededPhoto(100, 70, 13);
    CSprayMoveDlg dlg(photo.get());
    dlg.show();
    const QRect pane = dlg.item(1064)->geometry();
    const float z = frame::ThumbnailScale(pane.width(), pane.height(), 100, 70);
    auto* hint = dlg.item(1064)->findChild<QLabel*>();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isHidden());

    const QPoint at = pane.topLeft() + QPoint(30, 20);
    Mouse(dlg, QEvent::MouseButtonPress, at, Qt::LeftButton);
    EXPECT_FALSE(dlg.Dragging());
    Mouse(dlg, QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(dlg.CenterX, 0);
    EXPECT_EQ(dlg.CenterY, 0);

    dlg.control<QComboBox>(1214)->setCurrentIndex(kSprayMoveFromPoint);
    EXPECT_FALSE(hint->isHidden());
    EXPECT_EQ(hint->text(), QString::fromUtf8("画像をクリックして中心を指定してください。"));
    // Without a click the centre is the bottom-left corner.
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), Expected(*photo, dlg, pane.size(), z));
    Mouse(dlg, QEvent::MouseButtonPress, at, Qt::LeftButton);
    EXPECT_TRUE(dlg.Dragging());
    Mouse(dlg, QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(dlg.CenterX, int(30 / double(z)));
    EXPECT_EQ(dlg.CenterY, 70 - int(20 / double(z)));
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), Expected(*photo, dlg, pane.size(), z));
}

}  // namespace
