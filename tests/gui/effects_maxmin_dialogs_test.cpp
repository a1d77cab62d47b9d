// The brightness maximum and minimum dialog driven offscreen: its caption by mode, the
// values after OK, and its preview: the shapes the right way up on screen, the
// minimum, the region seen as the whole picture, and the repaint on a shape click.
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/filters/BrightMaxMinDlg.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kShapeRadios[9] = {1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195};

// A black w x h picture in the current buffer with white pixels at the given columns
// and buffer rows.
std::unique_ptr<ZOvUrize> Dots(int w, int h, const std::vector<std::pair<int, int>>& white) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    im->currentPixels = NewZeroedBuffer(im->BufferSize());
    ReleaseBuffer(im->basePixels);
    for (const auto& [x, y] : white) std::memset(im->currentPixels + size_t(y) * im->Stride() + 3 * x, 255, 3);
    return im;
}

std::unique_ptr<CBrightMaxMinDlg> Open(ZOvUrize* photo, int mode, int radius, int shape) {
    auto dlg = std::make_unique<CBrightMaxMinDlg>(photo);
    dlg->Mode = mode;
    dlg->EnsureInitialized();
    dlg->control<QSlider>(1066)->setValue(radius);
    dlg->control<QRadioButton>(kShapeRadios[shape])->click();
    return dlg;
}

// The white pixels of the preview as (column, screen row), top row first.
std::vector<std::pair<int, int>> WhiteIn(const QImage& preview) {
    std::vector<std::pair<int, int>> white;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) {
            const uint8_t* p = preview.constScanLine(y) + 3 * x;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) white.push_back({x, y});
        }
    return white;
}

TEST(BrightMaxMinDialog, CaptionFollowsTheModeAndOkGivesRadiusAndShape) {
    auto photo = Dots(300, 200, {});
    CBrightMaxMinDlg fresh(photo.get());
    EXPECT_EQ(fresh.Radius, 0);
    EXPECT_EQ(fresh.Shape, -1);
    const std::pair<int, const char*> captions[] = {{0, "明るさの最大値"}, {1, "明るさの最小値"}, {5, "ﾀﾞｲｱﾛｸﾞ"}};
    for (const auto& [mode, caption] : captions) {
        auto dlg = Open(photo.get(), mode, 10, 0);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(caption));
    }
    for (int shape : {0, 4, 8}) {
        SCOPED_TRACE(shape);
        auto dlg = Open(photo.get(), 0, 3 + shape, shape);
        QTimer::singleShot(0, dlg.get(), [&] { qobject_cast<QPushButton*>(dlg->item(IDOK))->click(); });
        ASSERT_EQ(dlg->DoModal(), IDOK);
        EXPECT_EQ(dlg->Radius, 3 + shape);
        EXPECT_EQ(dlg->Shape, shape);
    }
}

// One white pixel in the region grows on screen as the effect grows it in the picture:
// "右斜め" from lower left to upper right, "左斜め" from upper left to lower right;
// under the minimum it vanishes. A click on a shape button recomputes the preview.
TEST(BrightMaxMinDialog, PreviewGrowsAPixelIntoTheShapeTheRightWayUp) {
    // Buffer row 30 of a region that starts at the picture's bottom row.
    auto photo = Dots(300, 200, {{40, 30}});
    auto dlg = Open(photo.get(), 0, 4, 5);
    const QImage& rising = dlg->PreviewPicture();
    const int regionHeight = rising.height();
    const int screenRow = regionHeight - 1 - 30;
    std::vector<std::pair<int, int>> want;
    for (int t = 4; t >= -4; --t) want.push_back({40 + t, screenRow - t});  // top row first
    EXPECT_EQ(WhiteIn(rising), want);

    dlg->control<QRadioButton>(kShapeRadios[6])->click();
    want.clear();
    for (int t = -4; t <= 4; ++t) want.push_back({40 + t, screenRow + t});
    EXPECT_EQ(WhiteIn(dlg->PreviewPicture()), want);

    dlg->control<QRadioButton>(kShapeRadios[3])->click();
    want.clear();
    for (int t = -4; t <= 4; ++t) want.push_back({40 + t, screenRow});
    EXPECT_EQ(WhiteIn(dlg->PreviewPicture()), want);

    auto minimum = Open(photo.get(), 1, 4, 1);
    EXPECT_TRUE(WhiteIn(minimum->PreviewPicture()).empty());
}

// The preview treats the region as the whole picture: a white pixel just beyond its
// right edge, which the effect would spread into it, is not seen.
TEST(BrightMaxMinDialog, PreviewDoesNotSeeBeyondTheRegion) {
    auto probe = Dots(300, 200, {});
    const int regionWidth = Open(probe.get(), 0, 1, 0)->PreviewPicture().width();
    ASSERT_LT(regionWidth + 5, 300);
    auto photo = Dots(300, 200, {{regionWidth, 10}, {regionWidth - 1, 50}});
    auto dlg = Open(photo.get(), 0, 3, 3);
    const std::vector<std::pair<int, int>> white = WhiteIn(dlg->PreviewPicture());
    const int height = dlg->PreviewPicture().height();
    // Only the pixel inside grows, and only leftwards of the edge.
    std::vector<std::pair<int, int>> want;
    for (int x = regionWidth - 4; x < regionWidth; ++x) want.push_back({x, height - 1 - 50});
    EXPECT_EQ(white, want);
}

}  // namespace
