// The light-source dialog: the light starts at the picture's centre and a click in the
// pane places it; the preview is the light (or the frame) on the whole picture as the
// pane shows it, at the pane's scale; the colour comes from the mode's profile key and
// a colour picked is stored at once.
#include <QApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "effects_pictures.h"
#include "effects/FrameGeometry.h"
#include "effects/frame/FrameKernels.h"
#include "effects/light/LightSourceDlg.h"
#include "effects/light/LightSourceKernels.h"
#include "platform/Profile.h"
#include "views/CommonDialogs.h"

namespace {

using effects_gui::Bytes;
using effects_gui::SeededPhoto;

struct EmptyProfile {
    QTemporaryDir dir;
    EmptyProfile() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path()); }
};

using effects_gui::Mouse;

using effects_gui::Scaled;

struct Opened {
    std::unique_ptr<ZOvUrize> photo;
    std::unique_ptr<CLightSourceDlg> dlg;
    QRect pane;
    float z = 0;
};

Opened Open(int mode, int w, int h) {
    Opened o;
    o.photo = SeededPhoto(w, h, 21);
    o.dlg = std::make_unique<CLightSourceDlg>(o.photo.get());
    o.dlg->Mode = mode;
    o.dlg->show();
    o.pane = o.dlg->item(1064)->geometry();
    o.z = frame::ThumbnailScale(o.pane.width(), o.pane.height(), w, h);
    return o;
}

// The kernel of `mode` over the pane's picture with the values the dialog shows.
std::vector<uint8_t> Expected(Opened& o, int mode) {
    std::vector<uint8_t> in = Scaled(*o.photo, o.pane.size(), o.z);
    std::vector<uint8_t> out = in;
    const int w = o.pane.width(), h = o.pane.height();
    const ConstImageView src{in.data(), w, h, ptrdiff_t(w) * 3, false};
    const ImageView dst{out.data(), w, h, ptrdiff_t(w) * 3, false};
    const CLightSourceDlg& d = *o.dlg;
    light::LightSource s;
    s.x0 = int(d.LightX * o.z);
    s.y0 = int(o.z * d.LightY);
    s.spread = int(o.z * d.SliderPos(1067));
    s.size = int(o.z * d.SliderPos(1066));
    s.red = d.ColorR;
    s.green = d.ColorG;
    s.blue = d.ColorB;
    if (mode == 0) light::AddLightBall(src, dst, s);
    if (mode == 1) light::AddLightCrossLaser(src, dst, s);
    if (mode == 2) frame::AddPictureFrame(src, dst, int(d.SliderPos(1066) * o.z), s.red, s.green, s.blue);
    return out;
}

TEST(LightSourceDialog, AClickPlacesTheLightAndThePreviewFollows) {
    EmptyProfile profile;
    WriteProfileColor("color", "Light1_kyu", RgbBytes{250, 200, 10});
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Opened o = Open(mode, 150, 100);
        CLightSourceDlg& d = *o.dlg;
        EXPECT_EQ(d.LightX, 75);
        EXPECT_EQ(d.LightY, 50);
        if (mode == 0) {
            EXPECT_EQ(MakeColorRef(d.ColorR, d.ColorG, d.ColorB), MakeColorRef(250, 200, 10));
        } else {
            EXPECT_EQ(d.Color, 0xFFFFFFu);  // the cross laser's key is unset
        }
        // The pane takes the picture's shape at (30, 30).
        EXPECT_EQ(o.pane.topLeft(), QPoint(30, 30));
        EXPECT_EQ(Bytes(d.PreviewPicture()), Expected(o, mode));

        const QPoint at(17, 9);
        Mouse(d, QEvent::MouseButtonPress, o.pane.topLeft() + QPoint(3, 3), Qt::LeftButton);
        Mouse(d, QEvent::MouseButtonRelease, o.pane.topLeft() + at, Qt::NoButton);
        EXPECT_EQ(d.LightX, int(at.x() / double(o.z)));
        EXPECT_EQ(d.LightY, 100 - int(at.y() / double(o.z)));  // counted from the bottom row
        d.control<QSlider>(1066)->setValue(3);
        d.control<QSlider>(1067)->setValue(40);
        const std::vector<uint8_t> placed = Bytes(d.PreviewPicture());
        EXPECT_EQ(placed, Expected(o, mode));
        EXPECT_NE(placed, Scaled(*o.photo, o.pane.size(), o.z));

        // A release outside the picture places the light outside it, unclamped.
        Mouse(d, QEvent::MouseButtonPress, o.pane.center(), Qt::LeftButton);
        Mouse(d, QEvent::MouseButtonRelease, o.pane.bottomRight() + QPoint(40, 40), Qt::NoButton);
        EXPECT_GT(d.LightX, 149);
        EXPECT_LT(d.LightY, 0);
        EXPECT_EQ(Bytes(d.PreviewPicture()), Expected(o, mode));
    }
}

TEST(LightSourceDialog, FrameModeShowsTheFrameInItsColour) {
    EmptyProfile profile;
    WriteProfileColor("color", "Light1_gaku", RgbBytes{0, 90, 180});
    Opened o = Open(2, 120, 160);
    CLightSourceDlg& d = *o.dlg;
    EXPECT_EQ(qobject_cast<QGroupBox*>(d.item(1204))->title(), QString::fromUtf8("額縁の色"));
    d.control<QSlider>(1066)->setValue(12);
    const std::vector<uint8_t> shown = Bytes(d.PreviewPicture());
    EXPECT_EQ(shown, Expected(o, 2));
    // The bottom-left pixel is in the band, in the frame colour (blue, green, red).
    const size_t bottomLeft = size_t(o.pane.height() - 1) * o.pane.width() * 3;
    EXPECT_EQ(shown[bottomLeft + 0], 180);
    EXPECT_EQ(shown[bottomLeft + 1], 90);
    EXPECT_EQ(shown[bottomLeft + 2], 0);
    // Width 0 leaves the picture as it is.
    d.control<QSlider>(1066)->setValue(0);
    EXPECT_EQ(Bytes(d.PreviewPicture()), Scaled(*o.photo, o.pane.size(), o.z));
}

// The button starts from the stored colour and stores a choice at once, under the
// mode's own key; Cancel in the colour dialog changes nothing.
TEST(LightSourceDialog, PickedColourIsStoredUnderTheModesKey) {
    EmptyProfile profile;
    std::optional<RgbBytes> answer = RgbBytes{12, 34, 56};
    std::optional<RgbBytes> seeded;
    setColorDialogHook([&](RgbBytes initial) {
        seeded = initial;
        return answer;
    });
    Opened o = Open(1, 80, 60);
    CLightSourceDlg& d = *o.dlg;
    qobject_cast<QPushButton*>(d.item(1057))->click();
    ASSERT_TRUE(seeded);
    EXPECT_EQ(MakeColorRef(*seeded), 0xFFFFFFu);
    EXPECT_EQ(d.ColorR, 12);
    EXPECT_EQ(d.ColorG, 34);
    EXPECT_EQ(d.ColorB, 56);
    EXPECT_EQ(MakeColorRef(GetProfileColor("color", "Light1_cross", 0)), MakeColorRef(12, 34, 56));
    EXPECT_EQ(MakeColorRef(GetProfileColor("color", "Light1_kyu", 0)), 0u);
    EXPECT_EQ(Bytes(d.PreviewPicture()), Expected(o, 1));

    answer = std::nullopt;
    qobject_cast<QPushButton*>(d.item(1057))->click();
    EXPECT_EQ(MakeColorRef(d.ColorR, d.ColorG, d.ColorB), MakeColorRef(12, 34, 56));
    setColorDialogHook({});
}

}  // namespace
