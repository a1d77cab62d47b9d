// effect_run --command on the photo tools' rows against their frame: the start values
// (PhotoToolStartValues) and the member inside the document's outline
// (RunPhotoToolSteps), on a copy of the photo as the work image with the photo in its
// base, give the right pane's picture and the history row of a run whose dialog or
// colour dialog is answered OK at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "photo_tool_fixture.h"
#include "platform/Profile.h"
#include "tools/PhotoToolTable.h"

namespace {

constexpr int kW = 64, kH = 48;

}  // namespace

class PhotoToolRunTest : public PhotoToolTest {
protected:
    void SetUp() override {
        SetUpWithPhoto(kW, kH);
        // Partly beyond the right edge.
        for (const CPoint& p : std::vector<CPoint>{{6, 5}, {55, 3}, {75, 28}, {45, 44}, {12, 40}, {3, 20}})
            doc->AddPoint(p.x, p.y, 255, 255, 255);
        setColorDialogHook([](RgbBytes start) -> std::optional<RgbBytes> { return start; });
        for (const PhotoToolCommand& c : PhotoToolCommands())
            if (!c.colourKey.empty()) WriteProfileColor("color", QString::fromStdString(c.colourKey), {40, 160, 10});
    }
    void TearDown() override {
        setColorDialogHook({});
        PhotoToolTest::TearDown();
    }
};

TEST_F(PhotoToolRunTest, EveryRowGivesWhatTheFrameGivesWithItsDialogConfirmedAtOnce) {
    for (const PhotoToolCommand& c : PhotoToolCommands()) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(doc->RestoreWorkImage());
        const int rows = HistoryRows();
        ASSERT_TRUE(Run(c.id));
        ExpectIdle();

        const std::unique_ptr<ZOvUrize> work = PhotoAsWork();
        const DialogValues values = PhotoToolStartValues(c, work.get());
        if (!c.colourKey.empty()) {
            EXPECT_EQ(values.As<ColourValues>().color, MakeColorRef(40, 160, 10));
        }
        setProgressHost(nullptr);
        EXPECT_TRUE(RunPhotoToolSteps(*work, c, values, doc->Points));
        host.Install();

        EXPECT_EQ(Of(*work, work->currentPixels), Right());
        EXPECT_NE(Right(), Photo());
        ASSERT_EQ(HistoryRows(), rows + (c.addsHistory ? 1 : 0));
        if (c.addsHistory) {
            EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), c.caption + c.historyDetail(values));
        }
    }
}
