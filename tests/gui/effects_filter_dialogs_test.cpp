// The blur dialog and the sharpen-and-soften dialog driven offscreen: their previews on
// flat, striped and dotted pictures (margins, orientation, slider mappings), the
// profile start of the Gaussian modes, the values read after OK and the factor and
// label texts the openers take.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "effects/filters/BlurDlg.h"
#include "effects/filters/UnsharpMaskDlg.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Profile.h"

namespace {

// A profile of the test's own, empty at the start.
struct OwnProfile {
    QTemporaryDir dir;
    OwnProfile() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path()); }
};

// A w x h picture in the current buffer only, each pixel (blue, green, red) given by
// colour(column, buffer row).
using Colour = std::function<void(int x, int y, uint8_t* bgr)>;
std::unique_ptr<ZOvUrize> Picture(int w, int h, const Colour& colour) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    im->currentPixels = NewCopyOf(im->basePixels, im->BufferSize());
    ReleaseBuffer(im->basePixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) colour(x, y, im->currentPixels + size_t(y) * im->Stride() + 3 * x);
    return im;
}

std::unique_ptr<ZOvUrize> Flat(int w, int h, uint8_t v) {
    return Picture(w, h, [v](int, int, uint8_t* p) { p[0] = p[1] = p[2] = v; });
}

const uint8_t* At(const QImage& preview, int x, int y) { return preview.constScanLine(y) + 3 * x; }

bool IsWhite(const uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

// Opens `Dialog` in `mode` with the sliders at the given positions (0: left as opened).
template <class Dialog>
std::unique_ptr<Dialog> Open(ZOvUrize* photo, int mode, int pos1 = 0, int pos2 = 0) {
    auto dlg = std::make_unique<Dialog>(photo);
    dlg->Mode = mode;
    dlg->EnsureInitialized();
    if (pos1) dlg->template control<QSlider>(1066)->setValue(pos1);
    if (pos2) dlg->template control<QSlider>(1067)->setValue(pos2);
    return dlg;
}

std::unique_ptr<ParameterDialog> OpenEither(int templateId, ZOvUrize* photo, int mode, int pos1, int pos2) {
    if (templateId == 137) return Open<CBlurDlg>(photo, mode, pos1);
    return Open<CUnsharpMaskDlg>(photo, mode, pos1, pos2);
}

// --- Previews --------------------------------------------------------------------

struct FlatCase {
    int templateId, mode, pos1, pos2;
    int margin;  // white border the preview shows
};

TEST(FilterDialogPreviews, FlatRegionStaysFlatInsideTheWhiteMargin) {
    // 128: a divisor other than the kernel's sum shows (the strength-4 cone over 372
    // would give 129), and the detail mode's Gaussian averages it exactly (a power of
    // two), where other values may lose a unit in each pass.
    const FlatCase cases[] = {
        {137, 1, 1, 0, 1}, {137, 1, 4, 0, 4}, {137, 1, 5, 0, 5}, {137, 2, 1, 0, 1},
        {137, 2, 5, 0, 1}, {137, 3, 1, 0, 5},                     // blur, sharpen, strong blur
        {138, 4, 0, 0, 1}, {138, 4, 5, 40, 5}, {138, 5, 0, 0, 5}, {138, 5, 3, 5, 5},  // focus, flow
        {138, 6, 0, 0, 0}, {138, 7, 0, 0, 0},  {138, 8, 13, 1, 0}, {138, 9, 0, 0, 0},
    };
    auto photo = Flat(400, 300, 128);
    for (const FlatCase& c : cases) {
        SCOPED_TRACE("template " + std::to_string(c.templateId) + " mode " + std::to_string(c.mode) + " at " +
                     std::to_string(c.pos1) + "/" + std::to_string(c.pos2));
        auto dlg = OpenEither(c.templateId, photo.get(), c.mode, c.pos1, c.pos2);
        const QImage& preview = dlg->PreviewPicture();
        ASSERT_EQ(preview.size(), dlg->item(1063)->size());
        int wrong = 0;
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x) {
                const bool margin = x < c.margin || y < c.margin || x >= preview.width() - c.margin ||
                                    y >= preview.height() - c.margin;
                const uint8_t* p = At(preview, x, y);
                wrong += margin ? !IsWhite(p) : !(p[0] == 128 && p[1] == 128 && p[2] == 128);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(FilterDialogPreviews, RegionNoLargerThanTheKernelIsAllWhite) {
    // Strength 5 has radius 5: 10 x 10 leaves no pixel to compute, 11 x 11 the centre.
    struct Case {
        int size, computed;
    } cases[] = {{1, 0}, {10, 0}, {11, 1}, {12, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        auto photo = Flat(c.size, c.size, 90);
        auto dlg = Open<CBlurDlg>(photo.get(), 1, 5);
        const QImage& preview = dlg->PreviewPicture();
        ASSERT_EQ(preview.size(), QSize(c.size, c.size));
        int computed = 0;
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x) computed += !IsWhite(At(preview, x, y));
        EXPECT_EQ(computed, c.computed);
    }
}

TEST(FilterDialogPreviews, DirectionalGaussiansBlurAlongTheirAxisOnly) {
    // Stripes four pixels wide across the rows (horizontal) or the columns (vertical).
    auto horizontal = Picture(400, 300, [](int, int y, uint8_t* p) { p[0] = p[1] = p[2] = (y / 4) % 2 ? 255 : 0; });
    auto vertical = Picture(400, 300, [](int x, int, uint8_t* p) { p[0] = p[1] = p[2] = (x / 4) % 2 ? 255 : 0; });
    struct Case {
        ZOvUrize* photo;
        int mode;
        bool blurs;
    } cases[] = {{horizontal.get(), 5, false}, {horizontal.get(), 6, true}, {horizontal.get(), 4, true},
                 {vertical.get(), 5, true},    {vertical.get(), 6, false},  {vertical.get(), 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.photo == horizontal.get() ? " horizontal" : " vertical"));
        auto dlg = Open<CBlurDlg>(c.photo, c.mode, 3);
        const QImage& preview = dlg->PreviewPicture();
        const int h = preview.height();
        int largest = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < preview.width(); ++x) {
                // Preview row y shows buffer row h - 1 - y of the bottom-left region.
                const uint8_t source = c.photo->currentPixels[size_t(h - 1 - y) * c.photo->Stride() + 3 * x];
                largest = std::max(largest, std::abs(int(At(preview, x, y)[0]) - int(source)));
            }
        // Along the stripes the renormalised mean of equal values may lose its last unit.
        if (c.blurs)
            EXPECT_GT(largest, 50);
        else
            EXPECT_LE(largest, 1);
    }
}

// A black picture with one white dot at (x, y) of the preview, which shows the
// bottom-left region of h rows.
std::unique_ptr<ZOvUrize> Dot(int x, int y, int h) {
    return Picture(400, 300, [x, row = h - 1 - y](int cx, int cy, uint8_t* p) {
        p[0] = p[1] = p[2] = cx == x && cy == row ? 255 : 0;
    });
}

TEST(FilterDialogPreviews, FlowingLineRunsAtItsAngleOnScreen) {
    auto probe = Flat(400, 300, 0);
    const QSize pane = Open<CUnsharpMaskDlg>(probe.get(), 5)->item(1063)->size();
    const int cx = pane.width() / 2, cy = pane.height() / 2;
    auto photo = Dot(cx, cy, pane.height());

    // 45 degrees: the streak goes up to the right and down to the left on screen only.
    auto diagonal = Open<CUnsharpMaskDlg>(photo.get(), 5, 3, 1);
    const QImage& streak = diagonal->PreviewPicture();
    EXPECT_GT(At(streak, cx + 2, cy - 2)[0], 0);
    EXPECT_GT(At(streak, cx - 2, cy + 2)[0], 0);
    EXPECT_EQ(At(streak, cx + 2, cy + 2)[0], 0);
    EXPECT_EQ(At(streak, cx - 2, cy - 2)[0], 0);

    // 0 and 180 degrees are the same horizontal line.
    auto at0 = Open<CUnsharpMaskDlg>(photo.get(), 5, 1, 2);
    auto at180 = Open<CUnsharpMaskDlg>(photo.get(), 5, 9, 2);
    const QImage& flat = at0->PreviewPicture();
    EXPECT_EQ(flat, at180->PreviewPicture());
    EXPECT_GT(At(flat, cx + 3, cy)[0], 0);
    EXPECT_EQ(At(flat, cx, cy - 1)[0], 0);
    EXPECT_EQ(At(flat, cx, cy + 1)[0], 0);
}

TEST(FilterDialogPreviews, SoftenModesReadTheirSlidersAsWindowAndThreshold) {
    // A grey picture with one pixel lifted in blue by `lift` at the preview's centre.
    struct Case {
        int mode, pos1, pos2, lift, expected;
    } cases[] = {
        {7, 0, 0, 16, 102},    // threshold 128: 100 + 16 x 16 / 128 = 102
        {8, 0, 0, 16, 102},    // radius 6, the same blend
        {7, 0, 255, 16, 101},  // threshold 255: one above the median
        {9, 0, 0, 2, 100},     // limit 1: a difference of 2 takes the median
        {9, 0, 0, 1, 101},     // a difference of 1 stays
        {9, 0, 1, 150, 250},   // limit 255: nothing changes
        {9, 0, 106, 150, 250}, // limit 150: a difference of 150 is not above it
        {9, 0, 107, 150, 100}, // limit 149: it is
    };
    auto probe = Flat(400, 300, 0);
    const QSize pane = Open<CUnsharpMaskDlg>(probe.get(), 7)->item(1063)->size();
    const int cx = pane.width() / 2, cy = pane.height() / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " lift " + std::to_string(c.lift));
        auto photo = Picture(400, 300, [&](int x, int y, uint8_t* p) {
            p[0] = p[1] = p[2] = 100;
            if (x == cx && y == pane.height() - 1 - cy) p[0] = uint8_t(100 + c.lift);
        });
        auto dlg = Open<CUnsharpMaskDlg>(photo.get(), c.mode, c.pos1, c.pos2);
        const uint8_t* p = At(dlg->PreviewPicture(), cx, cy);
        EXPECT_EQ(p[0], c.expected);
        EXPECT_EQ(p[1], 100);
        EXPECT_EQ(p[2], 100);
    }
}

TEST(FilterDialogPreviews, ConvolutionModesRunTheHiddenProgressOverAllPasses) {
    auto photo = Flat(400, 300, 50);
    struct Case {
        int templateId, mode, pos1, pos2, passes;
    } cases[] = {{137, 1, 3, 0, 1}, {137, 2, 2, 0, 1}, {137, 3, 1, 0, 2}, {137, 3, 5, 0, 6},
                 {138, 4, 2, 0, 1}, {138, 5, 1, 1, 2}, {138, 5, 4, 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE("template " + std::to_string(c.templateId) + " mode " + std::to_string(c.mode));
        auto dlg = OpenEither(c.templateId, photo.get(), c.mode, c.pos1, c.pos2);
        const int h = dlg->PreviewPicture().height();
        auto* bar = dlg->control<QProgressBar>(1186);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isHidden());
        EXPECT_EQ(bar->maximum(), c.passes * h);
        EXPECT_EQ(bar->value(), c.passes * h);
    }
}

// --- Values ----------------------------------------------------------------------

TEST(FilterDialogValues, GaussianModesStartFromTheProfileAndOkReturnsTheStart) {
    struct Case {
        int mode;
        int stored;  // -1: none
        int start;
    } cases[] = {{1, 50, 1}, {2, -1, 1}, {3, 12, 1}, {4, -1, 5}, {4, 50, 30},
                 {5, 12, 12}, {6, 1, 3},  {6, 30, 30}};
    auto photo = Flat(64, 48, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " stored " + std::to_string(c.stored));
        OwnProfile profile;
        if (c.stored >= 0) WriteProfileInt("bokashi", "gauss_ar", c.stored);
        CBlurDlg dlg(photo.get());
        dlg.Mode = c.mode;
        EXPECT_EQ(dlg.Strength, 0);
        dlg.show();
        EXPECT_EQ(dlg.control<QSlider>(1066)->value(), c.start);
        EXPECT_EQ(dlg.control<QLineEdit>(1055)->text(), QString::number(c.start));
        dlg.control<QPushButton>(IDOK)->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Strength, c.start);
        // The dialog reads the key and never writes it.
        EXPECT_EQ(GetProfileInt("bokashi", "gauss_ar", -1), c.stored);
    }
}

void PressKey(QWidget* w, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST(FilterDialogValues, FactorFollowsTheEffectSliderAndIsReadAtOk) {
    auto photo = Flat(64, 48, 10);
    // Set at opening in the focus and detail modes only.
    const std::pair<int, float> atOpening[] = {{4, 0.1f}, {5, 0.0f}, {6, 0.5f}, {7, 0.0f}, {9, 0.0f}};
    for (const auto& [mode, factor] : atOpening) {
        CUnsharpMaskDlg dlg(photo.get());
        dlg.Mode = mode;
        dlg.EnsureInitialized();
        EXPECT_FLOAT_EQ(dlg.Factor, factor) << mode;
    }

    {  // The keyboard moves the slider; OK takes its position.
        CUnsharpMaskDlg dlg(photo.get());
        dlg.Mode = 4;
        dlg.show();
        auto* effect = dlg.control<QSlider>(1067);
        effect->setFocus();
        for (int i = 0; i < 4; ++i) PressKey(effect, Qt::Key_Right);
        EXPECT_EQ(effect->value(), 5);
        EXPECT_EQ(dlg.control<QLineEdit>(1056)->text(), "50%");
        dlg.control<QPushButton>(IDOK)->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Value1, 1);
        EXPECT_EQ(dlg.Value2, 5);
        EXPECT_FLOAT_EQ(dlg.Factor, 0.5f);
    }

    {  // Dragging the thumb changes the factor when it is let go, in any mode.
        CUnsharpMaskDlg dlg(photo.get());
        dlg.Mode = 7;
        dlg.EnsureInitialized();
        auto* effect = dlg.control<QSlider>(1067);
        effect->setSliderDown(true);
        effect->setValue(30);
        EXPECT_FLOAT_EQ(dlg.Factor, 0.0f);
        effect->setSliderDown(false);
        EXPECT_FLOAT_EQ(dlg.Factor, 3.0f);
    }

    {  // Cancel leaves the values as they were.
        CUnsharpMaskDlg dlg(photo.get());
        dlg.Mode = 9;
        dlg.show();
        dlg.control<QSlider>(1066)->setValue(3);
        dlg.control<QPushButton>(IDCANCEL)->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(dlg.Value1, 0);
        EXPECT_EQ(dlg.Value2, 0);
    }
}

TEST(FilterDialogValues, LabelsKeepTheShownTexts) {
    struct Case {
        int mode, pos1, pos2;  // 0: as opened
        const char* label1;
        const char* label2;
    } cases[] = {
        {4, 0, 0, "1", "10%"},    {4, 5, 40, "5", "400%"},  {5, 9, 3, "", "3"},
        {6, 0, 0, "1", "50%"},    {6, 29, 10, "25", "100%"}, {7, 2, 1, "2", "0%"},
        {8, 0, 0, "3", "50%"},    {8, 13, 255, "10", "100%"}, {9, 3, 200, "3", "78%"},
    };
    auto photo = Flat(64, 48, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + std::to_string(c.pos1) + "/" +
                     std::to_string(c.pos2));
        auto dlg = Open<CUnsharpMaskDlg>(photo.get(), c.mode, c.pos1, c.pos2);
        EXPECT_EQ(dlg->Label1, QString::fromUtf8(c.label1));
        EXPECT_EQ(dlg->Label2, QString::fromUtf8(c.label2));
    }
}

}  // namespace
