// The Japanese paper dialog: its roughness range from the photo (never below 2), the
// hidden rank that always sits on the median of the radius's window, the values OK
// gives, and a preview that is the spray and then the rank filter on the region.
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects_pictures.h"
#include "effects/filters/RankKernels.h"
#include "effects/spray/SprayKernels.h"
#include "effects/spray/WashiDlg.h"

namespace {

using effects_gui::Bytes;
using effects_gui::RegionThrough;
using effects_gui::SeededPhoto;

std::unique_ptr<CWashiDlg> Open(ZOvUrize* photo) {
    auto dlg = std::make_unique<CWashiDlg>(photo);
    dlg->EnsureInitialized();
    return dlg;
}

// OK pressed once the dialog runs.
int Accept(CWashiDlg& dlg) {
    QTimer::singleShot(0, &dlg, [&dlg] { qobject_cast<QPushButton*>(dlg.item(IDOK))->click(); });
    return dlg.DoModal();
}

TEST(WashiDialog, RoughnessRangeFollowsThePhotoAndNeverFallsBelowTwo) {
    struct Case {
        int w, h, high, start;
    };
    // Under 20 pixels the tenth of the larger side is below 2: the range is 2..2.
    for (const Case c : {Case{10, 8, 2, 2}, Case{19, 30, 3, 2}, Case{64, 48, 6, 2}, Case{300, 200, 30, 3},
                         Case{50, 1000, 100, 10}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto photo = SeededPhoto(c.w, c.h, 5);
        auto dlg = Open(photo.get());
        auto* roughness = dlg->control<QSlider>(1068);
        ASSERT_NE(roughness, nullptr);
        EXPECT_EQ(roughness->minimum(), 2);
        EXPECT_EQ(roughness->maximum(), c.high);
        EXPECT_EQ(roughness->value(), c.start);
        ASSERT_EQ(Accept(*dlg), IDOK);
        EXPECT_EQ(dlg->Roughness, c.start);
        EXPECT_EQ(dlg->Radius, 3);
        EXPECT_EQ(dlg->Rank, 24);
    }
}

// Every radius change, the keyboard's too, resets the rank to the new window's median,
// so the rank never lies beyond the window (where the filter would do nothing).
TEST(WashiDialog, RankResetsToTheMedianOnEveryRadiusChange) {
    auto photo = SeededPhoto(120, 90, 7);
    auto dlg = Open(photo.get());
    auto* radius = dlg->control<QSlider>(1066);
    auto* rank = dlg->control<QSlider>(1067);
    ASSERT_TRUE(radius && rank);
    EXPECT_TRUE(rank->isHidden());
    struct Step {
        int radius, high, median;
    };
    for (const Step s : {Step{1, 8, 4}, Step{7, 224, 112}, Step{2, 24, 12}}) {
        rank->setValue(0);
        radius->setValue(s.radius);
        EXPECT_EQ(rank->maximum(), s.high) << s.radius;
        EXPECT_EQ(rank->value(), s.median) << s.radius;
    }
    // The keyboard moves the slider without a mouse release; the rank follows all the same.
    radius->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(radius->value(), 1);
    EXPECT_EQ(rank->value(), 4);
    ASSERT_EQ(Accept(*dlg), IDOK);
    EXPECT_EQ(dlg->Radius, 1);
    EXPECT_EQ(dlg->Rank, 4);
}

// The preview sprays the region, then takes the rank of each window of the spray.
// The second case's region is smaller than the window: entries with no mirror inside
// are clamped into the region.
TEST(WashiDialog, PreviewIsTheSprayThenTheRankFilterOnTheRegion) {
    struct Case {
        int w, h, radius, roughness;
    };
    for (const Case c : {Case{260, 180, 2, 9}, Case{5, 3, 7, 2}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto photo = SeededPhoto(c.w, c.h, 11);
        auto dlg = Open(photo.get());
        dlg->control<QSlider>(1066)->setValue(c.radius);
        dlg->control<QSlider>(1068)->setValue(c.roughness);
        const int roughness = dlg->SliderPos(1068);
        const int rank = dlg->SliderPos(1067);
        EXPECT_EQ(rank, (2 * c.radius + 1) * (2 * c.radius + 1) / 2);
        const QImage& shown = dlg->PreviewPicture();
        const int w = shown.width(), h = shown.height();
        ASSERT_GT(w, 0);
        const std::vector<uint8_t> sprayed =
            RegionThrough(*photo, w, h, [&](ConstImageView in, ImageView out) { spray::SprayEvenly(in, out, roughness); });
        std::vector<uint8_t> expected = sprayed;
        filters::RankFilter(ConstImageView{sprayed.data(), w, h, ptrdiff_t(w) * 3, false},
                            ImageView{expected.data(), w, h, ptrdiff_t(w) * 3, false}, c.radius, rank, false);
        EXPECT_EQ(Bytes(shown), expected);
        EXPECT_NE(expected, sprayed);
    }
}

}  // namespace
