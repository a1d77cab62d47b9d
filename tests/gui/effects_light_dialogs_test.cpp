// The four glow dialogs driven offscreen: the preview stays the unprocessed region
// until the box "プレビュー" is ticked and a refresh follows, then shows the kernel on
// the region copy with the negated angles; the controls and the dialog are disabled
// while it computes, the progress control runs to the region's height; OK gives the
// slider positions and Cancel nothing.
#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/light/CloudDlg.h"
#include "effects/light/CrossGlowDlg.h"
#include "effects/light/GlowKernels.h"
#include "effects/light/LineGlowDlg.h"
#include "effects/light/SnowGlowDlg.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

using effects_gui::Bytes;

double Radians(int degrees) { return degrees * 3.14159265358979 * 0.005555555555555556; }

// A dark photo larger than the preview pane with a bright pixel here and there.
std::unique_ptr<ZOvUrize> Photo() {
    auto im = std::make_unique<ZOvUrize>(300, 260, 0, 0, 0);
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    im->currentPixels = NewZeroedBuffer(im->BufferSize());
    EffectRandom random(7);
    for (int y = 0; y < im->height; ++y)
        for (int x = 0; x < im->width * 3; ++x)
            im->currentPixels[size_t(y) * im->Stride() + x] = static_cast<uint8_t>(random.Next() % 120);
    for (int n = 0; n < 60; ++n) {
        uint8_t* p = im->currentPixels + size_t(random.Next() % im->height) * im->Stride() + 3 * (random.Next() % im->width);
        p[0] = 255;
        p[1] = 250;
        p[2] = 240;
    }
    return im;
}

using effects_gui::Region;

using Rule = std::function<void(ConstImageView, ImageView)>;

std::vector<uint8_t> Expected(const ZOvUrize& im, int w, int h, const Rule& rule) {
    return effects_gui::RegionThrough(im, w, h, rule);
}

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<ParameterDialog>(ZOvUrize*)> make;
    std::vector<std::pair<int, int>> sliders;  // set in this order
    Rule preview;                              // what the preview must show
};

std::vector<DialogCase> Cases() {
    return {
        {"cloud", [](ZOvUrize* im) { return std::make_unique<CCloudDlg>(im); }, {{1066, 9}, {1067, 250}},
         [](ConstImageView in, ImageView out) { light::GlowCloud(in, out, 9, 250); }},
        {"line", [](ZOvUrize* im) { return std::make_unique<CLineGlowDlg>(im); }, {{1066, 14}, {1067, 30}, {1068, 250}},
         [](ConstImageView in, ImageView out) { light::GlowLine(in, out, 14, Radians(-30), 250); }},
        {"cross", [](ZOvUrize* im) { return std::make_unique<CCrossGlowDlg>(im); },
         {{1066, 12}, {1067, 20}, {1068, -60}, {1069, 245}},
         [](ConstImageView in, ImageView out) { light::GlowCross(in, out, 12, Radians(-20), Radians(60), 245); }},
        {"snow", [](ZOvUrize* im) { return std::make_unique<CSnowGlowDlg>(im); },
         {{1066, 11}, {1067, -30}, {1068, 35}, {1069, 80}, {1070, 250}},
         [](ConstImageView in, ImageView out) {
             light::GlowSnow(in, out, 11, Radians(30), Radians(-35), Radians(-80), 250);
         }},
    };
}

TEST(LightDialogs, PreviewWaitsForTheBoxThenShowsTheGlowWithTheControlsDisabled) {
    auto photo = Photo();
    for (const DialogCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ParameterDialog> dlg = c.make(photo.get());
        dlg->EnsureInitialized();
        auto* box = dlg->control<QCheckBox>(kPreviewCheck);
        auto* bar = dlg->control<QProgressBar>(kPreviewProgress);
        ASSERT_TRUE(box && bar);
        EXPECT_EQ(dlg->PreviewCheck, box);
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(bar->isHidden());
        for (const auto& [id, value] : c.sliders) dlg->control<QSlider>(id)->setValue(value);

        const QImage& plain = dlg->PreviewPicture();
        const int w = plain.width(), h = plain.height();
        ASSERT_GT(w, 100);
        ASSERT_GT(h, 100);
        EXPECT_EQ(Bytes(plain), Region(*photo, w, h));

        // Ticking shows the bar and leaves the preview as it is until a refresh.
        box->click();
        EXPECT_FALSE(bar->isHidden());
        EXPECT_EQ(Bytes(dlg->PreviewPicture()), Region(*photo, w, h));

        // What the controls are while the bar moves.
        std::vector<QWidget*> controls = {dlg.get(), dlg->item(IDOK), dlg->item(IDCANCEL), box, bar};
        for (const auto& [id, value] : c.sliders) controls.push_back(dlg->item(id));
        int steps = 0, enabledWhileComputing = 0;
        QObject::connect(bar, &QProgressBar::valueChanged, [&] {
            ++steps;
            for (QWidget* w : controls) enabledWhileComputing += w->isEnabled();
        });
        dlg->RequestRepaint();
        const std::vector<uint8_t> glow = Expected(*photo, w, h, c.preview);
        // A preview done within the window thread's wait keeps the controls disabled
        // while the bar moves; a slower one finishes in the background with the dialog
        // taking input, its bar brought up to date as it goes.
        dlg->ShownPreview();
        const bool background = dlg->PreviewComputing();
        EXPECT_EQ(Bytes(dlg->PreviewPicture()), glow);
        EXPECT_NE(glow, Region(*photo, w, h));
        EXPECT_GE(steps, 1);
        if (!background) {
            EXPECT_EQ(enabledWhileComputing, 0);
        }
        EXPECT_EQ(bar->value(), h);
        for (QWidget* w : controls) EXPECT_TRUE(w->isEnabled());

        // Unticked again: the bar hides and the next refresh is the plain region.
        box->click();
        EXPECT_TRUE(bar->isHidden());
        dlg->RequestRepaint();
        EXPECT_EQ(Bytes(dlg->PreviewPicture()), Region(*photo, w, h));
    }
}

// A 30 degree streak rises to the right on the screen in the preview as in the
// effect: one bright pixel on black, seen in the preview's top-down rows and in the
// effect's bottom-up buffer.
TEST(LightDialogs, ThePreviewStreakHasTheEffectsDirectionOnTheScreen) {
    auto photo = std::make_unique<ZOvUrize>(200, 200, 0, 0, 0);
    ReleaseBuffer(photo->basePixels);
    photo->basePixels = nullptr;
    photo->currentPixels = NewZeroedBuffer(photo->BufferSize());
    const int sx = 40, sy = 60;  // buffer row, from the bottom
    std::memset(photo->currentPixels + size_t(sy) * photo->Stride() + 3 * sx, 255, 3);

    CLineGlowDlg dlg(photo.get());
    dlg.EnsureInitialized();
    dlg.control<QSlider>(1066)->setValue(20);
    dlg.control<QSlider>(1067)->setValue(30);
    dlg.PreviewCheck->click();
    dlg.RequestRepaint();
    const QImage& preview = dlg.PreviewPicture();
    const int screenRow = preview.height() - 1 - sy;
    const auto lit = [&](int x, int row) { return preview.constScanLine(row)[3 * x] > 0; };
    // (4, 2) is on the 30 degree line: up and to the right on the screen.
    EXPECT_TRUE(lit(sx + 4, screenRow - 2));
    EXPECT_TRUE(lit(sx - 4, screenRow + 2));
    EXPECT_FALSE(lit(sx + 4, screenRow + 2));

    photo->CopyToBase();
    photo->DiffuseLightLine(20, Radians(30), 255);
    const auto litBuffer = [&](int x, int y) { return photo->currentPixels[size_t(y) * photo->Stride() + 3 * x] > 0; };
    EXPECT_TRUE(litBuffer(sx + 4, sy + 2));  // buffer rows count upward
    EXPECT_TRUE(litBuffer(sx - 4, sy - 2));
    EXPECT_FALSE(litBuffer(sx + 4, sy - 2));
}

void Answer(ParameterDialog& dlg, int button) {
    QTimer::singleShot(0, &dlg, [&dlg, button] { qobject_cast<QPushButton*>(dlg.item(button))->click(); });
}

TEST(LightDialogs, OkGivesTheSliderPositionsAndCancelNothing) {
    auto photo = Photo();
    {
        CCloudDlg start(photo.get());
        EXPECT_EQ(start.Radius, 0);
        Answer(start, IDOK);
        ASSERT_EQ(start.DoModal(), IDOK);
        EXPECT_EQ(start.Radius, 20);
        EXPECT_EQ(start.Threshold, 255);
    }
    {
        CLineGlowDlg start(photo.get());
        Answer(start, IDOK);
        ASSERT_EQ(start.DoModal(), IDOK);
        EXPECT_EQ(start.Radius, 20);
        EXPECT_EQ(start.Angle, 0);
        EXPECT_EQ(start.Threshold, 255);
    }
    {
        CCrossGlowDlg changed(photo.get());
        changed.EnsureInitialized();
        changed.control<QSlider>(1066)->setValue(150);
        changed.control<QSlider>(1067)->setValue(-90);
        changed.control<QSlider>(1068)->setValue(17);
        changed.control<QSlider>(1069)->setValue(0);
        Answer(changed, IDOK);
        ASSERT_EQ(changed.DoModal(), IDOK);
        EXPECT_EQ(changed.Radius, 150);
        EXPECT_EQ(changed.Angle1, -90);
        EXPECT_EQ(changed.Angle2, 17);
        EXPECT_EQ(changed.Threshold, 0);
    }
    {
        CSnowGlowDlg start(photo.get());
        Answer(start, IDOK);
        ASSERT_EQ(start.DoModal(), IDOK);
        EXPECT_EQ(start.Radius, 20);
        EXPECT_EQ(start.Angle1, -30);
        EXPECT_EQ(start.Angle2, 30);
        EXPECT_EQ(start.Angle3, 90);
        EXPECT_EQ(start.Threshold, 255);
    }
    {
        CSnowGlowDlg cancelled(photo.get());
        cancelled.EnsureInitialized();
        cancelled.control<QSlider>(1066)->setValue(3);
        Answer(cancelled, IDCANCEL);
        ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
        EXPECT_EQ(cancelled.Radius, 0);
        EXPECT_EQ(cancelled.Threshold, 0);
    }
}

}  // namespace
