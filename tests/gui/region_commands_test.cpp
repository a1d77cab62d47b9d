// The region tools' commands on a real document and frame: every row through its
// frame with its dialog accepted and cancelled, against its member run directly on the
// photo; a stop part-way; the history row, the edit state and the right pane; the
// enabling rule; a photo and work image of different sizes; outlines beyond the image.
#include <QDir>
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/Catalogue.h"
#include "image/PixelBuffers.h"
#include "photo_tool_fixture.h"
#include "platform/Profile.h"
#include "platform/Region.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "tools/PhotoToolTable.h"

namespace {

constexpr int kW = 96;
constexpr int kH = 72;

// Slider ids of the tile, spray and blur dialogs.
constexpr int kTileWidth = 1066, kTileLength = 1067, kValue3 = 1068, kValue4 = 1069;
constexpr int kSize = 1066;

using Member = std::function<bool(ZOvUrize&, const Region&, CRect&)>;

struct RegionCase {
    int id;
    const char* caption;
    // The parameter dialog's class and mode; nullptr for the colour dialog or none.
    const char* dialogClass;
    int mode;
    std::vector<std::pair<int, int>> sliders;
    std::vector<ProfileSetting> profile;
    Member member;
};

// The colour the colour dialog answers, and its profile value (0x00BBGGRR).
constexpr RgbBytes kChosen{30, 144, 255};
constexpr int kChosenRef = 0xFF901E;

std::vector<RegionCase> Cases() {
    return {
        {ID_REGION_MOSAIC, "ノーマルモザイク", "CTileMosaicDlg", 1, {{kTileWidth, 7}, {kTileLength, 5}},
         {{"mosaic", "tile_width", 7}, {"mosaic", "tile_length", 5}},
         [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionMosaic(r, b, 7, 5); }},
        {ID_REGION_FILL_COLOR, "指定色で塗りつぶし", nullptr, 0, {}, {{"color", "nuritubushi", kChosenRef}},
         [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionFillColor(r, b, kChosenRef); }},
        {ID_REGION_INVERT, "反転", nullptr, 0, {}, {},
         [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionInvert(r, b); }},
        {ID_REGION_FILL_AVERAGE, "最適色で塗りつぶし", nullptr, 0, {}, {},
         [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionFillAverage(r, b); }},
        {ID_REGION_SHIFTED_MOSAIC, "横ずらしモザイク", "CTileMosaicDlg", 2, {{kTileWidth, 6}, {kTileLength, 4}},
         {{"mosaic", "tile_width", 6}, {"mosaic", "tile_length", 4}},
         [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionShiftedMosaic(r, b, 6, 4, 0, 0); }},
        {ID_REGION_GAPPED_MOSAIC, "見えそうで見えないモザイク", "CTileMosaicDlg", 3,
         {{kTileWidth, 6}, {kTileLength, 5}, {kValue3, 3}, {kValue4, 2}},
         {{"mosaic", "tile_width", 6}, {"mosaic", "tile_length", 5}, {"mosaic", "zurashi_width", 3},
          {"mosaic", "zurashi_length", 2}},
         [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionShiftedMosaic(r, b, 6, 5, 3, 2); }},
        {ID_REGION_CHOCOLATE_MOSAIC, "板チョコモザイク", "CTileMosaicDlg", 4,
         {{kTileWidth, 8}, {kTileLength, 6}, {kValue3, 2}, {kValue4, 30}},
         {{"mosaic", "tile_width", 8}, {"mosaic", "tile_length", 6}, {"mosaic", "tile_depth", 2},
          {"mosaic", "tile_noutan", 30}},
         [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionTileMosaic(r, b, 8, 6, 2, 30, 30, 1); }},
        {ID_REGION_BRICK_MOSAIC, "レンガモザイク", "CTileMosaicDlg", 5,
         {{kTileWidth, 9}, {kTileLength, 7}, {kValue3, 3}, {kValue4, 60}},
         {{"mosaic", "tile_width", 9}, {"mosaic", "tile_length", 7}, {"mosaic", "tile_depth", 3},
          {"mosaic", "tile_noutan", 60}},
         [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionTileMosaic(r, b, 9, 7, 3, 60, 60, 2); }},
        {ID_REGION_SPRAY, "スプレー", "CSprayDlg", 0, {{kSize, 7}}, {{"spray", "delta", 7}},
         [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionSpray(r, b, 7); }},
        {ID_REGION_BLUR_HORIZONTAL, "水平ぼかし", "CBlurDlg", 5, {{kSize, 4}}, {{"bokashi", "gauss_ar", 4}},
         [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionBlurHorizontal(r, b, 4.0); }},
        {ID_REGION_BLUR_VERTICAL, "垂直ぼかし", "CBlurDlg", 6, {{kSize, 6}}, {{"bokashi", "gauss_ar", 6}},
         [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionBlurVertical(r, b, 6.0); }},
        {ID_REGION_BLUR, "ぼかし", "CBlurDlg", 4, {{kSize, 3}}, {{"bokashi", "gauss_ar", 3}},
         [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionBlur(r, b, 3.0); }},
    };
}

bool AsksDialog(const RegionCase& c) { return c.dialogClass || c.id == ID_REGION_FILL_COLOR; }

// The table's rows that act inside the outline.
std::vector<const PhotoToolCommand*> RegionRows() {
    std::vector<const PhotoToolCommand*> rows;
    for (const PhotoToolCommand& c : PhotoToolCommands())
        if (c.inOutline) rows.push_back(&c);
    return rows;
}

}  // namespace

class RegionCommandsTest : public PhotoToolTest {
protected:
    void SetUp() override {
        SetUpWithPhoto(kW, kH);
        // Partly beyond the image's right edge.
        for (const CPoint& p : std::vector<CPoint>{{10, 8}, {80, 4}, {110, 40}, {70, 66}, {20, 60}, {4, 30}})
            doc->AddPoint(p.x, p.y, 255, 255, 255);
        setColorDialogHook([this](RgbBytes initial) -> std::optional<RgbBytes> {
            colourInitials.push_back(initial);
            if (cancel) return std::nullopt;
            return kChosen;
        });
    }

    // What the member gives on a copy of the photo, inside the document's outline.
    Bytes Expected(const Member& member) {
        const std::unique_ptr<ZOvUrize> image = PhotoAsWork();
        OutlineRegion shape = BuildOutlineRegionOnRows(doc->Points, kH);
        setProgressHost(nullptr);
        EXPECT_TRUE(member(*image, shape.region, shape.box));
        host.Install();
        return Of(*image, image->currentPixels);
    }

    // Starts a case afresh: its sliders, nothing recorded, the profile keys it writes
    // at -1, the edit state and the mosaic flag at values a run would change.
    void Prepare(const RegionCase& c) {
        sliders = c.sliders;
        shown.clear();
        captions.clear();
        colourInitials.clear();
        env.messages.clear();
        rightRepaints = QRegion();
        for (const ProfileSetting& s : c.profile)
            WriteProfileInt(QString::fromStdString(s.section), QString::fromStdString(s.key), -1);
        doc->RetouchState = -1;
        doc->MosaicBackShown = 1;
    }
    std::vector<int> StoredProfile(const RegionCase& c) {
        std::vector<int> values;
        for (const ProfileSetting& s : c.profile)
            values.push_back(GetProfileInt(QString::fromStdString(s.section), QString::fromStdString(s.key), -1));
        return values;
    }
    static std::vector<int> Values(const RegionCase& c) {
        std::vector<int> values;
        for (const ProfileSetting& s : c.profile) values.push_back(s.value);
        return values;
    }
    std::vector<RgbBytes> colourInitials;
};

TEST_F(RegionCommandsTest, TheTableHoldsTheTwelveRegionToolsWithTheirMembers) {
    std::vector<int> ids;
    for (const PhotoToolCommand* c : RegionRows()) {
        ids.push_back(c->id);
        const effect::Entry* e = effect::FindEffect(c->effect);
        ASSERT_NE(e, nullptr) << c->effect;
        EXPECT_TRUE(e->inOutline) << c->effect;
    }
    std::vector<int> expected;
    for (const RegionCase& c : Cases()) expected.push_back(c.id);
    EXPECT_EQ(ids, expected);
}

TEST_F(RegionCommandsTest, EveryRowWithItsDialogAcceptedGivesItsMembersResult) {
    for (const RegionCase& c : Cases()) {
        SCOPED_TRACE(c.caption);
        Prepare(c);
        const Bytes expected = Expected(c.member), photo = Photo(), centre = Centre();
        const int rows = HistoryRows();
        if (c.id == ID_REGION_FILL_COLOR) WriteProfileInt("color", "nuritubushi", 0x0000FF);
        const int pumps = host.pumps, pumpsWithWindow = host.pumpsWithWindow;

        ASSERT_TRUE(Run(c.id));

        // The processing window stood at every row the member polled at.
        EXPECT_GT(host.pumps, pumps);
        EXPECT_EQ(host.pumpsWithWindow - pumpsWithWindow, host.pumps - pumps);

        EXPECT_EQ(Right(), expected);
        EXPECT_NE(Right(), photo);
        EXPECT_EQ(Photo(), photo);
        EXPECT_EQ(Centre(), centre);
        // The dialog in its mode, captioned with the history text.
        if (c.dialogClass) {
            EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{{c.dialogClass, c.mode}}));
            EXPECT_EQ(captions, std::vector<std::string>{c.caption});
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // The colour dialog opens on the stored colour.
        const std::vector<RgbBytes> initials =
            c.id == ID_REGION_FILL_COLOR ? std::vector<RgbBytes>{{255, 0, 0}} : std::vector<RgbBytes>{};
        EXPECT_EQ(colourInitials, initials);
        EXPECT_EQ(StoredProfile(c), Values(c));
        // One history row, at the top; the right pane repainted; the edit state set.
        EXPECT_EQ(HistoryRows(), rows + 1);
        EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), c.caption);
        EXPECT_TRUE(RightPaneRepainted());
        EXPECT_EQ(doc->RetouchState, 1);
        EXPECT_EQ(doc->MosaicBackShown, 0);
        EXPECT_TRUE(env.messages.empty());
        ExpectIdle();
    }
}

TEST_F(RegionCommandsTest, CancelInAnyDialogChangesNothing) {
    cancel = true;
    for (const RegionCase& c : Cases()) {
        if (!AsksDialog(c)) continue;
        SCOPED_TRACE(c.caption);
        Prepare(c);
        const Bytes right = Right(), base = Of(Work(), Work().basePixels);
        const int rows = HistoryRows();
        // The colour dialog's Cancel gives back a main window that was left disabled.
        frame->setEnabled(c.dialogClass != nullptr);

        ASSERT_TRUE(Run(c.id));

        EXPECT_EQ(shown.size() + colourInitials.size(), 1u);
        EXPECT_EQ(Right(), right);
        EXPECT_EQ(Of(Work(), Work().basePixels), base);
        EXPECT_EQ(StoredProfile(c), std::vector<int>(c.profile.size(), -1));
        EXPECT_EQ(HistoryRows(), rows);
        EXPECT_EQ(doc->RetouchState, -1);
        EXPECT_EQ(doc->MosaicBackShown, 1);
        ExpectIdle();
    }
}

TEST_F(RegionCommandsTest, AStopPartWayPutsThePhotoBackInTheRightPaneAndAddsNoRow) {
    for (const RegionCase& c : Cases()) {
        SCOPED_TRACE(c.caption);
        // A whole run first: its result stays in the right pane, and it counts the rows
        // (and columns) the member polls at.
        Prepare(c);
        const int before = host.pumps;
        ASSERT_TRUE(Run(c.id));
        const int polls = host.pumps - before;
        ASSERT_GT(polls, 6);

        Prepare(c);
        const Bytes photo = Photo();
        const int rows = HistoryRows();
        bool stoppedMidway = false;
        setMessageBoxHook([&](const QString& text, MsgButtons) {
            env.messages.push_back(text);
            stoppedMidway = Right() != photo;
            return IDOK;
        });
        // "中止" half-way through.
        host.clickAt = host.pumps + polls / 2 + 2;

        ASSERT_TRUE(Run(c.id));
        host.clickAt = -1;

        EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgAborted)});
        EXPECT_TRUE(stoppedMidway);
        EXPECT_EQ(Right(), photo);
        EXPECT_TRUE(RightPaneRepainted());
        EXPECT_EQ(HistoryRows(), rows);
        EXPECT_EQ(doc->RetouchState, -1);
        EXPECT_EQ(doc->MosaicBackShown, 1);
        // What the dialog gave stays written.
        EXPECT_EQ(StoredProfile(c), Values(c));
        ExpectIdle();
    }
}

TEST_F(RegionCommandsTest, EnabledWithThreePointsAndAWorkImageWhateverTheBusyFlag) {
    for (const PhotoToolCommand* c : RegionRows()) EXPECT_TRUE(Enabled(c->id)) << c->id;
    doc->Busy = 1;
    for (const PhotoToolCommand* c : RegionRows()) EXPECT_TRUE(Enabled(c->id)) << c->id;
    doc->Busy = 0;
    while (doc->Points.size() > 2) doc->DeletePoint(0);
    for (const PhotoToolCommand* c : RegionRows()) EXPECT_FALSE(Enabled(c->id)) << c->id;
    doc->AddPoint(50, 50, 0, 0, 0);
    ZOvUrize* work = std::exchange(doc->WorkImage, nullptr);
    for (const PhotoToolCommand* c : RegionRows()) EXPECT_FALSE(Enabled(c->id)) << c->id;
    doc->WorkImage = work;
}

TEST_F(RegionCommandsTest, ACallTheRuleWouldRefuseDoesNothing) {
    const Bytes right = Right();
    const int rows = HistoryRows();
    const auto runAll = [&] {
        for (const PhotoToolCommand* c : RegionRows()) RunPhotoTool(*doc, *c);
    };
    doc->Busy = 1;
    runAll();
    EXPECT_EQ(doc->Busy, 1);
    doc->Busy = 0;
    while (doc->Points.size() > 2) doc->DeletePoint(0);
    runAll();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(colourInitials.empty());
    EXPECT_EQ(Right(), right);
    EXPECT_EQ(HistoryRows(), rows);
    EXPECT_EQ(doc->RetouchState, 0);
    EXPECT_TRUE(env.messages.empty());
}

TEST_F(RegionCommandsTest, WorkImageOfAnotherSizeIsRefusedWithAMessage) {
    // As the photo mosaic may leave it.
    delete doc->WorkImage;
    doc->WorkImage = MakePhoto(kW + 13, kH - 9, 77);
    doc->WorkImage->CopyToOver();
    const Bytes right = Right(), centre = Centre();
    const int rows = HistoryRows();
    for (int id : {ID_REGION_BLUR, ID_REGION_INVERT}) {
        env.messages.clear();
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgPhotoWorkSizeMismatch)});
    }
    EXPECT_EQ(Work().width, kW + 13);
    EXPECT_EQ(Work().height, kH - 9);
    EXPECT_EQ(Right(), right);
    EXPECT_EQ(Centre(), centre);
    EXPECT_TRUE(Work().IsBaseEmpty());
    EXPECT_EQ(doc->PhotoImage->width, kW);
    EXPECT_EQ(HistoryRows(), rows);
    EXPECT_EQ(doc->RetouchState, 0);
    ExpectIdle();
}

TEST_F(RegionCommandsTest, AnOutlineWhollyOutsideTheImageChangesNothingAndStillCompletes) {
    ASSERT_TRUE(Run(ID_REGION_INVERT));
    const Bytes photo = Photo();
    for (const std::vector<CPoint>& outline : {std::vector<CPoint>{{-40, 5}, {-10, 8}, {-20, 60}},
                                               std::vector<CPoint>{{10, kH + 5}, {90, kH + 9}, {50, kH + 40}},
                                               std::vector<CPoint>{{10, 10}, {40, 10}, {70, 10}}}) {
        doc->RemoveAllPoints();
        for (const CPoint& p : outline) doc->AddPoint(p.x, p.y, 0, 0, 0);
        for (int id : {ID_REGION_BLUR, ID_REGION_MOSAIC, ID_REGION_FILL_AVERAGE}) {
            doc->RetouchState = -1;
            const int rows = HistoryRows();
            ASSERT_TRUE(Run(id));
            EXPECT_EQ(Right(), photo) << id;
            EXPECT_EQ(HistoryRows(), rows + 1) << id;
            EXPECT_EQ(doc->RetouchState, 1) << id;
        }
    }
    EXPECT_TRUE(env.messages.empty());
    ExpectIdle();
}

// An outline past every edge of the image: the shifted rows' first grid points (one
// column left of the image with tiles of 3 x 2) lie inside the outline, and their
// tiles' column 0 takes the two pixels' mean, or in the brick mosaic its right band's
// colour (shading 25).
TEST_F(RegionCommandsTest, TilesWhoseGridPointLiesLeftOfTheImageChangeTheirPixelsInIt) {
    doc->RemoveAllPoints();
    for (const CPoint& p : std::vector<CPoint>{{-5, -5}, {kW + 5, -5}, {kW + 5, kH + 5}, {-5, kH + 5}})
        doc->AddPoint(p.x, p.y, 0, 0, 0);
    const Bytes photo = Photo();
    const size_t stride = static_cast<size_t>(Work().Stride());
    const auto at = [stride](const Bytes& b, int y, int c) { return int(b[size_t(y) * stride + size_t(c)]); };
    struct Shifted {
        int id;
        std::vector<std::pair<int, int>> sliders;
        int shade;
    };
    for (const Shifted& c : {Shifted{ID_REGION_SHIFTED_MOSAIC, {{kTileWidth, 3}, {kTileLength, 2}}, 0},
                             Shifted{ID_REGION_BRICK_MOSAIC, {{kTileWidth, 3}, {kTileLength, 2}, {kValue3, 1}, {kValue4, 25}}, 25}}) {
        SCOPED_TRACE(c.id);
        sliders = c.sliders;
        ASSERT_TRUE(Run(c.id));
        const Bytes right = Right();
        // Both mosaics shift the tile rows at buffer rows 2, 6, 10, ...; each tile covers
        // the row below its grid point and the grid point's own.
        for (int y = 2; y < kH; y += 4)
            for (int ch = 0; ch < 3; ++ch) {
                const int want = std::max((at(photo, y - 1, ch) + at(photo, y, ch)) / 2 - c.shade, 0);
                ASSERT_EQ(at(right, y - 1, ch), want) << "row " << y - 1;
                ASSERT_EQ(at(right, y, ch), want) << "row " << y;
            }
    }
    EXPECT_TRUE(env.messages.empty());
    ExpectIdle();
}

TEST_F(RegionCommandsTest, ASecondToolReplacesTheFirstOnesResult) {
    const RegionCase average = Cases()[3];
    ASSERT_EQ(average.id, ID_REGION_FILL_AVERAGE);
    ASSERT_TRUE(Run(ID_REGION_INVERT));
    ASSERT_TRUE(Run(ID_REGION_FILL_AVERAGE));
    EXPECT_EQ(Right(), Expected(average.member));
    EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), "最適色で塗りつぶし");
    EXPECT_EQ(frame->GetHistoryItemText(1).toStdString(), "反転");
}

TEST_F(RegionCommandsTest, TheRightPaneShowsTheRegionBlur) {
    // A photo the size of a pane, outlined around its dark disc.
    constexpr int w = 380, h = 420;
    ASSERT_TRUE(OpenGenerated("large.png", w, h));
    for (const CPoint& p : std::vector<CPoint>{{120, 30}, {280, 40}, {320, 150}, {250, 260}, {110, 250}, {70, 140}})
        doc->AddPoint(p.x, p.y, 255, 255, 255);
    sliders = {{kSize, 12}};
    ASSERT_TRUE(Run(ID_REGION_BLUR));
    ASSERT_EQ(frame->GetHistoryItemText(0).toStdString(), "ぼかし");
    QApplication::processEvents();

    ASSERT_NE(Right(), Photo());
    const int differing = DifferingPixels(frame->RightPane, Work());
    ASSERT_GE(differing, 0);
    // Only the outline drawn over the picture differs.
    EXPECT_LT(differing, w * h / 50);
    SaveShot("region_blur.png");
}
