// The two-colour dialog: its colours come from the profile keys of its mode and go back
// there when picked, Base and Bias after OK, the preview pane shaped like the photo,
// and each family's preview equal to its effect's kernel on the scaled picture.
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/DialogFactory.h"
#include "effects/FrameGeometry.h"
#include "effects/colour/GradationKernels.h"
#include "effects/colour/StripeFadeKernels.h"
#include "effects/colour/TwoColorDlg.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Profile.h"
#include "views/CommonDialogs.h"

namespace {

void ClearProfile() {
    QSettings(QString::fromUtf8(kProfileOrganization), QString::fromUtf8(kProfileApplication)).clear();
}

// A photo whose current pixels vary in every channel, from a picture if one is given.
std::unique_ptr<ZOvUrize> Photo(int w, int h, const QImage& picture = QImage()) {
    const QImage src = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB888);
    if (!src.isNull()) {
        w = src.width();
        h = src.height();
    }
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    im->currentPixels = NewZeroedBuffer(im->BufferSize());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = im->currentPixels + size_t(y) * im->Stride() + 3 * size_t(x);
            if (!src.isNull()) {
                const uchar* s = src.constScanLine(h - 1 - y) + 3 * x;
                p[0] = s[2];
                p[1] = s[1];
                p[2] = s[0];
            } else {
                p[0] = static_cast<uint8_t>(x * 5);
                p[1] = static_cast<uint8_t>(y * 3 + 20);
                p[2] = static_cast<uint8_t>((x * y) ^ 0x5A);
            }
        }
    return im;
}

// The photo drawn into the pane as the dialog draws it, black around it.
QImage Scaled(ZOvUrize& im, QSize pane) {
    QImage drawn(pane, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    QPainter p(&drawn);
    im.Draw(p, frame::ThumbnailScale(pane.width(), pane.height(), im.width, im.height));
    p.end();
    return drawn.convertToFormat(QImage::Format_BGR888);
}

ImageView ViewOf(QImage& picture) {
    return {picture.bits(), picture.width(), picture.height(), picture.bytesPerLine(), false};
}

class TwoColourDialog : public ::testing::Test {
protected:
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(profileDir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profileDir_.path());
        ClearProfile();
        photo_ = Photo(120, 80);
    }
    void TearDown() override { setColorDialogHook({}); }

    std::unique_ptr<CTwoColorDlg> Open(int mode, ZOvUrize* photo = nullptr) {
        auto dlg = std::make_unique<CTwoColorDlg>(photo ? photo : photo_.get());
        dlg->Mode = mode;
        dlg->EnsureInitialized();
        return dlg;
    }

    QTemporaryDir profileDir_;
    std::unique_ptr<ZOvUrize> photo_;
};

void ExpectColours(const CTwoColorDlg& dlg, uint32_t c1, uint32_t c2) {
    EXPECT_EQ(dlg.Color1, c1);
    EXPECT_EQ(dlg.Color2, c2);
    EXPECT_EQ(MakeColorRef(dlg.Red1, dlg.Green1, dlg.Blue1), c1);
    EXPECT_EQ(MakeColorRef(dlg.Red2, dlg.Green2, dlg.Blue2), c2);
}

TEST_F(TwoColourDialog, ColoursComeFromTheModesKeysWithTheirDefaults) {
    struct Case {
        int mode;
        uint32_t fresh1, fresh2;    // on a fresh profile
        uint32_t stored1, stored2;  // after the four keys below were written
    };
    const Case cases[] = {
        {1, 0xFFFFFF, 0xFF0000, 0x112233, 0x445566},
        {2, 0xFFFFFF, 0xFFFFFF, 0x778899, 0xAABBCC},
        {15, 0xFFFFFF, 0xFFFFFF, 0x778899, 0xAABBCC},
        {17, 0xFFFFFF, 0xFFFFFF, 0x778899, 0xAABBCC},
        // A fade keeps its first colour hidden but still reads it.
        {21, 0xFFFFFF, 0xFFFFFF, 0x778899, 0xAABBCC},
        // A mode without a row uses the gradation keys.
        {0, 0xFFFFFF, 0xFFFFFF, 0x778899, 0xAABBCC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fresh, mode " + std::to_string(c.mode));
        ExpectColours(*Open(c.mode), c.fresh1, c.fresh2);
    }
    WriteProfileInt("color", "ColorFilter1", 0x112233);
    WriteProfileInt("color", "ColorFilter2", 0x445566);
    WriteProfileInt("color", "ColorGra1", 0x778899);
    WriteProfileInt("color", "ColorGra2", 0xAABBCC);
    for (const Case& c : cases) {
        SCOPED_TRACE("stored, mode " + std::to_string(c.mode));
        ExpectColours(*Open(c.mode), c.stored1, c.stored2);
    }
    // Red is the low byte.
    auto dlg = Open(1);
    EXPECT_EQ(dlg->Red1, 0x33);
    EXPECT_EQ(dlg->Green1, 0x22);
    EXPECT_EQ(dlg->Blue1, 0x11);
}

TEST_F(TwoColourDialog, ColourButtonsStoreAPickAtOnceAndKeepTheKeyOnCancel) {
    struct Case {
        int mode;
        int button;
        const char* key;
        int member;  // which colour the button sets: 1 or 2
    };
    const Case cases[] = {
        {1, 1057, "ColorFilter1", 1},
        {1, 1072, "ColorFilter2", 2},
        {3, 1057, "ColorGra1", 1},
        {20, 1072, "ColorGra2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + " key " + c.key);
        ClearProfile();
        auto dlg = Open(c.mode);
        auto* button = dlg->control<QPushButton>(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8("カラー設定"));
        auto member = [&] { return c.member == 1 ? dlg->Color1 : dlg->Color2; };

        // The colour dialog starts from the stored value, even one stored since opening.
        WriteProfileInt("color", c.key, 0x010203);
        std::optional<RgbBytes> seen;
        setColorDialogHook([&](RgbBytes initial) -> std::optional<RgbBytes> {
            seen = initial;
            return std::nullopt;
        });
        button->click();
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(MakeColorRef(*seen), 0x010203u);
        EXPECT_EQ(GetProfileInt("color", c.key, -1), 0x010203);
        EXPECT_EQ(member(), 0x010203u);

        // A pick goes to the member, its bytes and the key at once.
        setColorDialogHook([](RgbBytes) -> std::optional<RgbBytes> { return RgbBytes{0x10, 0x80, 0xF0}; });
        button->click();
        EXPECT_EQ(member(), 0xF08010u);
        EXPECT_EQ(GetProfileInt("color", c.key, -1), 0xF08010);
        const uint32_t bytes = c.member == 1 ? MakeColorRef(dlg->Red1, dlg->Green1, dlg->Blue1)
                                             : MakeColorRef(dlg->Red2, dlg->Green2, dlg->Blue2);
        EXPECT_EQ(bytes, 0xF08010u);

        // Cancelling the two-colour dialog keeps the pick.
        dlg->reject();
        EXPECT_EQ(GetProfileInt("color", c.key, -1), 0xF08010);
    }
    // The other mode family's keys stay untouched.
    ClearProfile();
    setColorDialogHook([](RgbBytes) -> std::optional<RgbBytes> { return RgbBytes{1, 2, 3}; });
    auto dlg = Open(2);
    dlg->control<QPushButton>(1072)->click();
    EXPECT_EQ(GetProfileInt("color", "ColorFilter2", -1), -1);
    EXPECT_EQ(GetProfileInt("color", "ColorGra1", -1), -1);
}

TEST_F(TwoColourDialog, OkGivesTheBaseRadioAndTheBiasOfTheSlider) {
    struct Case {
        int mode;
        int radio;  // clicked before OK, 0 for none
        int position;
        int base;
        double bias;
    };
    const Case cases[] = {
        {2, 0, 0, 0, 0.0},        // white base as opened; the straight shapes reach 0
        {4, 1060, 137, 1, 137 * 0.01},
        {15, 1059, 150, 0, 150 * 0.01},
        {21, 0, 63, 0, 63 * 0.01},
        {23, 0, 7, 0, 7 * 0.01},  // 0.07 exactly as position × 0.01 gives it
        // Tint and prints: no radio, and the hidden slider never sets Bias.
        {1, 0, 40, -1, 0.0},
        {18, 0, 40, -1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        auto dlg = Open(c.mode);
        dlg->show();
        if (c.radio) dlg->control<QRadioButton>(c.radio)->click();
        dlg->control<QSlider>(1066)->setValue(c.position);
        if (!dlg->item(1066)->isHidden()) {
            EXPECT_EQ(dlg->control<QLineEdit>(1055)->text(), QString::number(c.position));
        }
        dlg->control<QPushButton>(IDOK)->click();
        EXPECT_EQ(dlg->result(), IDOK);
        EXPECT_EQ(dlg->Base, c.base);
        EXPECT_EQ(dlg->Bias, c.bias);  // exact: the same product
        EXPECT_EQ(dlg->SliderPos, c.position);
    }
}

TEST_F(TwoColourDialog, PreviewPaneIsMovedAndShapedLikeThePhoto) {
    struct Case {
        int w, h;
        bool keepsWidth;
    };
    // The pane is taller than wide: a square photo keeps its width, so the pane stays
    // inside its box instead of spreading over the colour boxes.
    for (const Case& c : {Case{120, 80, true}, Case{80, 120, false}, Case{90, 90, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto photo = Photo(c.w, c.h);
        // The template's pane, before any photo shapes it.
        CTwoColorDlg plain(photo.get());
        const QSize templ = plain.item(kThumbnailControl)->size();
        auto dlg = Open(2, photo.get());
        const QRect pane = dlg->item(kThumbnailControl)->geometry();
        EXPECT_EQ(pane.topLeft(), QPoint(24, 24));
        if (c.keepsWidth) {
            EXPECT_EQ(pane.size(), QSize(templ.width(), templ.width() * c.h / c.w));
        } else {
            EXPECT_EQ(pane.size(), QSize(templ.height() * c.w / c.h, templ.height()));
        }
        EXPECT_LE(pane.width(), templ.width());
    }
}

// The preview of each family against its kernel, run on the same scaled picture with
// the arguments the dialog's description gives: points on screen (y downward) turned
// into picture rows from the bottom, the second colour as the gradations' end colour.
TEST_F(TwoColourDialog, PreviewEqualsTheEffectsKernelOnTheScaledPicture) {
    WriteProfileInt("color", "ColorFilter1", 0x40E0F0);
    WriteProfileInt("color", "ColorFilter2", 0x802010);
    WriteProfileInt("color", "ColorGra1", 0x3366CC);
    WriteProfileInt("color", "ColorGra2", 0x20A0F0);
    const colour::Rgb8 filterLight{0xF0, 0xE0, 0x40}, filterDark{0x10, 0x20, 0x80};
    const uint32_t start = 0x3366CC, end = 0x20A0F0;

    using Kernel = std::function<void(ConstImageView, ImageView, int cw, int ch)>;
    using colour::GradationBase;
    using colour::GradationShape;
    auto gradate = [&](GradationShape shape, GradationBase base, int sx, int sy, double bias) -> Kernel {
        return [=](ConstImageView s, ImageView d, int cw, int ch) {
            const int x = sx == -1 ? cw / 2 : sx == -2 ? cw : sx;
            const int y = sy == -1 ? ch / 2 : sy == -2 ? ch : sy;
            // The preview sums the luminance blue first, as its own rule says.
            colour::Gradate(s, d, shape, base, end, start, x, ch - 1 - y, bias, {}, colour::GradationLuma::Preview);
        };
    };
    constexpr int kHalf = -1, kFar = -2;  // cw / 2 or ch / 2; cw or ch
    struct Case {
        int mode;
        int radio;     // clicked before the preview, 0 for none
        int position;  // slider, -1 to keep the start
        Kernel kernel;
    };
    const Case cases[] = {
        {1, 0, -1,
         [&](ConstImageView s, ImageView d, int, int) { colour::TintTwoColors(s, d, filterLight, filterDark); }},
        {16, 0, -1,
         [&](ConstImageView s, ImageView d, int, int) {
             colour::TintTwoColors(s, d, colour::FromColorRef(start), colour::FromColorRef(end));
         }},
        {2, 0, -1, gradate(GradationShape::LeftToRight, GradationBase::White, 0, 0, 0.5)},
        {3, 1060, 30, gradate(GradationShape::TopToBottom, GradationBase::Black, 0, 0, 0.3)},
        {5, 1060, -1, gradate(GradationShape::Circle, GradationBase::Black, kFar, kFar, 1.0)},
        {9, 0, 120, gradate(GradationShape::Circle, GradationBase::White, kFar, 0, 1.2)},
        {8, 1060, 70, gradate(GradationShape::CenterToTopBottom, GradationBase::Black, kHalf, kHalf, 0.7)},
        {13, 1060, -1, gradate(GradationShape::FromPoint, GradationBase::Black, 0, kFar, 1.0)},
        {15, 0, -1, gradate(GradationShape::FromPoint, GradationBase::White, kHalf, kHalf, 1.0)},
        {20, 0, 25,
         [&](ConstImageView s, ImageView d, int, int) {
             colour::FadeStraight(s, d, colour::FadeSide::Down, colour::FromColorRef(end), 0.25);
         }},
        {21, 0, -1,
         [&](ConstImageView s, ImageView d, int cw, int ch) {
             colour::FadeCircle(s, d, colour::FromColorRef(end), cw / 2, ch - 1 - ch / 2, 1.0);
         }},
        {22, 0, 80,
         [&](ConstImageView s, ImageView d, int, int) {
             colour::FadeStraight(s, d, colour::FadeSide::Left, colour::FromColorRef(end), 0.8);
         }},
    };
    // An odd pane height tells a centre row counted from the top from one counted
    // from the bottom.
    auto photo = Photo(120, 81);
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        auto dlg = Open(c.mode, photo.get());
        dlg->show();
        if (c.radio) dlg->control<QRadioButton>(c.radio)->click();
        if (c.position >= 0) dlg->control<QSlider>(1066)->setValue(c.position);
        const QSize pane = dlg->item(kThumbnailControl)->size();
        const QImage raw = Scaled(*photo, pane);
        QImage expected = raw.copy();
        QImage source = raw.copy();
        c.kernel(ViewOf(source), ViewOf(expected), pane.width(), pane.height());
        const QImage& shown = dlg->PreviewPicture();
        ASSERT_EQ(shown.size(), pane);
        ASSERT_EQ(shown.format(), expected.format());
        EXPECT_TRUE(shown == expected);
        EXPECT_FALSE(shown == raw);
    }
}

TEST_F(TwoColourDialog, WhiteColoursOnAWhiteBaseGiveAWhitePreviewAndTheBlackBaseTheGreys) {
    auto dlg = Open(4);
    dlg->show();
    const QImage white = dlg->PreviewPicture();
    for (int y = 0; y < white.height(); ++y)
        for (int x = 0; x < white.width(); ++x) ASSERT_EQ(white.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    dlg->control<QRadioButton>(1060)->click();
    const QImage grey = dlg->PreviewPicture();
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QColor c = grey.pixelColor(x, y);
            ASSERT_TRUE(c.red() == c.green() && c.green() == c.blue()) << x << "," << y;
        }
}

// Only the prints say that the result is coarser than their preview, at the dialog's
// top-left corner above the pane.
TEST_F(TwoColourDialog, PrintModesWarnAboveThePreview) {
    for (const int mode : {1, 16, 17, 18, 19}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        auto dlg = Open(mode);
        dlg->show();
        const QImage strip = dlg->grab(QRect(0, 0, 200, 20)).toImage();
        bool marked = false;
        for (int y = 0; y < strip.height() && !marked; ++y)
            for (int x = 0; x < strip.width() && !marked; ++x) marked = strip.pixel(x, y) != strip.pixel(199, 0);
        EXPECT_EQ(marked, mode >= 16 && mode <= 18);
    }
}

// The dialog on screen over a photo (SORVANE_DIALOG_PHOTO names one; a made-up
// picture otherwise): the boxes show the colours and the pane the preview. With
// SORVANE_DIALOG_SHOT set, the grab is saved there.
TEST_F(TwoColourDialog, OpensOverAPhotoWithItsBoxesAndPreview) {
    const char* photoPath = std::getenv("SORVANE_DIALOG_PHOTO");
    auto photo = photoPath ? Photo(0, 0, QImage(QString::fromLocal8Bit(photoPath))) : Photo(300, 200);
    ASSERT_GT(photo->width, 0);
    WriteProfileInt("color", "ColorGra1", 0x2060E0);
    WriteProfileInt("color", "ColorGra2", 0xC04010);
    auto dlg = Open(4, photo.get());
    dlg->show();
    const QImage preview = dlg->PreviewPicture();
    const QImage shot = dlg->grab().toImage();
    const QRect box1 = dlg->item(1048)->geometry();
    const QRect box2 = dlg->item(1063)->geometry();
    EXPECT_EQ(shot.pixelColor(box1.center()), QColor(0xE0, 0x60, 0x20));
    EXPECT_EQ(shot.pixelColor(box2.center()), QColor(0x10, 0x40, 0xC0));
    EXPECT_EQ(shot.pixelColor(box1.topLeft()), QColor(Qt::black));
    const QRect pane = dlg->item(kThumbnailControl)->geometry();
    EXPECT_EQ(shot.pixelColor(pane.center()), preview.pixelColor(pane.center() - pane.topLeft()));
    if (const char* out = std::getenv("SORVANE_DIALOG_SHOT")) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out)));
    }
}

}  // namespace
