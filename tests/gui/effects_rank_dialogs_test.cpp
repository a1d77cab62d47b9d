// The painting dialog driven offscreen: the rank slider re-ranged by every change of
// the radius (release, keyboard), the preview showing the plain rank value of the
// region, and the values read after OK or kept on Cancel.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/filters/PaintingDlg.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace {

// A flat picture of `v` with one dark pixel of 50 at (10, 10), in the current buffer.
std::unique_ptr<ZOvUrize> SpeckPicture(int w, int h, uint8_t v) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    im->currentPixels = NewCopyOf(im->basePixels, im->BufferSize());
    ReleaseBuffer(im->basePixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = im->currentPixels + size_t(y) * im->Stride() + 3 * x;
            p[0] = p[1] = p[2] = x == 10 && y == 10 ? 50 : v;
        }
    return im;
}

void PressKey(QWidget* w, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

struct RankShown {
    int high, position;
};

RankShown Rank(CPaintingDlg& dlg) {
    auto* rank = dlg.control<QSlider>(1067);
    EXPECT_EQ(rank->minimum(), 0);
    EXPECT_EQ(dlg.control<QLineEdit>(1056)->text(), QString::number(rank->value()));
    return {rank->maximum(), rank->value()};
}

bool operator==(RankShown a, RankShown b) { return a.high == b.high && a.position == b.position; }
std::ostream& operator<<(std::ostream& o, RankShown r) { return o << "0.." << r.high << " at " << r.position; }

TEST(PaintingDialog, EveryRadiusChangePutsTheRankOnTheNewMedian) {
    auto photo = SpeckPicture(64, 48, 200);
    CPaintingDlg dlg(photo.get());
    dlg.show();
    auto* radius = dlg.control<QSlider>(1066);
    EXPECT_EQ(Rank(dlg), (RankShown{48, 24}));

    // A drag let go at 1, then at 7.
    for (auto [r, want] : {std::pair{1, RankShown{8, 4}}, std::pair{7, RankShown{224, 112}}}) {
        radius->setSliderDown(true);
        radius->setValue(r);
        radius->setSliderDown(false);
        EXPECT_EQ(dlg.control<QLineEdit>(1055)->text(), QString::number(r));
        EXPECT_EQ(Rank(dlg), want) << r;
    }
    // The keyboard too: a rank left at 0..224 would lie beyond the 3 x 3 window.
    dlg.control<QSlider>(1067)->setValue(200);
    radius->setFocus();
    for (int i = 0; i < 6; ++i) PressKey(radius, Qt::Key_Left);
    EXPECT_EQ(radius->value(), 1);
    EXPECT_EQ(Rank(dlg), (RankShown{8, 4}));
    PressKey(radius, Qt::Key_Right);
    EXPECT_EQ(Rank(dlg), (RankShown{24, 12}));

    dlg.control<QSlider>(1067)->setValue(20);
    dlg.control<QPushButton>(IDOK)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Radius, 2);
    EXPECT_EQ(dlg.Rank, 20);
}

TEST(PaintingDialog, CancelKeepsTheValuesAtZero) {
    auto photo = SpeckPicture(64, 48, 200);
    CPaintingDlg dlg(photo.get());
    EXPECT_EQ(dlg.Radius, 0);
    EXPECT_EQ(dlg.Rank, 0);
    dlg.show();
    dlg.control<QSlider>(1066)->setValue(5);
    dlg.control<QPushButton>(IDCANCEL)->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.Radius, 0);
    EXPECT_EQ(dlg.Rank, 0);
}

// The preview shows the ranked value without the blend: the median hides the speck
// (the command would turn it black), the minimum spreads it over the window.
TEST(PaintingDialog, PreviewShowsThePlainRankValue) {
    struct Case {
        int radius, rank;
        int dark;  // preview pixels of 50
    } cases[] = {{1, 4, 0}, {1, 0, 9}, {2, 0, 25}, {3, 48, 0}, {1, 8, 0}};
    auto photo = SpeckPicture(64, 48, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.radius) + " " + std::to_string(c.rank));
        CPaintingDlg dlg(photo.get());
        dlg.EnsureInitialized();
        dlg.control<QSlider>(1066)->setValue(c.radius);
        dlg.control<QSlider>(1067)->setValue(c.rank);
        const QImage& preview = dlg.PreviewPicture();
        ASSERT_EQ(preview.size(), QSize(64, 48));
        int dark = 0, other = 0;
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x) {
                const uint8_t* p = preview.constScanLine(y) + 3 * x;
                const bool isDark = p[0] == 50 && p[1] == 50 && p[2] == 50;
                dark += isDark;
                other += !isDark && !(p[0] == 200 && p[1] == 200 && p[2] == 200);
                // The speck at buffer row 10 is preview row 37, top-down.
                if (isDark) {
                    EXPECT_LE(std::abs(x - 10), c.radius);
                    EXPECT_LE(std::abs(y - 37), c.radius);
                }
            }
        EXPECT_EQ(dark, c.dark);
        EXPECT_EQ(other, 0);
    }
}

}  // namespace
