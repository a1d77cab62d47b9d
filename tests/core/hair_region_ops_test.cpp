// The flat fill and the cut-out, against the plain loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hair_photos.h"
#include "core/hair_reference.h"
#include "hair/HairSimulation.h"
#include "resources/Strings.h"
#include "support/RecordingHost.h"

using hairtest::Photo;

namespace {

// Five outlines in picture coordinates: a four-sided shape inside the 41 x 29 photo, a
// self-crossing star, one that runs past all four edges, and two that enclose no area (three
// collinear points and two points). The function-local static builds them once, on first use.
const std::vector<std::pair<std::string, std::vector<CPoint>>>& Outlines() {
    static const std::vector<std::pair<std::string, std::vector<CPoint>>> outlines{
        {"inside", {{4, 3}, {30, 6}, {25, 20}, {8, 18}}},
        {"star", {{20, 0}, {32, 24}, {1, 9}, {39, 9}, {8, 24}}},
        {"partly off", {{-9, -4}, {25, 2}, {52, 14}, {10, 37}}},
        {"collinear", {{2, 2}, {8, 8}, {20, 20}}},
        {"two points", {{2, 2}, {20, 20}}},
    };
    return outlines;
}

}  // namespace

// Both paths start from clones of one noise photo. The fast path gets a region built from the
// outline; the plain loop gets the flipped points. The two images must then agree byte for byte.
TEST(HairRegionOps, FlatFillMatchesThePlainLoops) {
    auto photo = hairtest::MakePhoto(Photo::Noise, 41, 29, 3);
    for (const auto& [name, pts] : Outlines()) {
        auto fast = hairtest::CloneImage(*photo);
        auto plain = hairtest::CloneImage(*photo);
        // The fast path receives the raw points plus the picture height, while the plain loop
        // receives points already flipped by reference::Flip. The comparison relies on both
        // landing on the same buffer rows.
        const OutlineRegion o = BuildOutlineRegion(pts, fast->height, fast->GetRect());
        EXPECT_EQ(fast->RegionPaintFlat(o.region, o.box, 200, 100, 50), HairResult::Done) << name;
        EXPECT_EQ(reference::PaintFlat(*plain, reference::Flip(pts, plain->height), 200, 100, 50), HairResult::Done);
        EXPECT_TRUE(hairtest::SameImage(*fast, *plain)) << name;
    }
    // The over layer is the colour everywhere outside, padding left zero.
    auto img = hairtest::CloneImage(*photo);
    // Pixel (40, 0) is the last pixel of row 0 and lies outside the empty region. Its first byte
    // must be 50, the third colour argument, because pixels are stored blue first.
    img->RegionPaintFlat(Region(), CRect(), 200, 100, 50);
    EXPECT_EQ(hairtest::PixelOf(*img, img->overPixels, 40, 0)[0], 50);
    EXPECT_EQ(img->overPixels[123], 0);  // 41 pixels = 123 bytes, then 1 byte of padding
}

// The result codes must match as well, so outlines that enclose no area are refused the same way
// by both paths. The false passed to SameImage leaves the base out, because a cut-out leaves the
// old-size source there.
TEST(HairRegionOps, CutOutMatchesThePlainLoops) {
    auto photo = hairtest::MakePhoto(Photo::Portrait, 41, 29, 5);
    for (const auto& [name, pts] : Outlines()) {
        auto fast = hairtest::CloneImage(*photo);
        auto plain = hairtest::CloneImage(*photo);
        const OutlineRegion o = BuildOutlineRegion(pts, fast->height, fast->GetRect());
        const HairResult got = fast->CutOutRegion(o.region, o.box, 10, 20, 30);
        const HairResult want = reference::CutOut(*plain, reference::Flip(pts, plain->height), 10, 20, 30);
        EXPECT_EQ(got, want) << name;
        EXPECT_TRUE(hairtest::SameImage(*fast, *plain, false)) << name;
    }
}

TEST(HairRegionOps, CutOutTakesTheBoxSizeAndFillsOutsideThePhotoWithTheColour) {
    // Points over columns 10 to 50 and picture rows 20 to 60: a 40 x 40 cut-out.
    auto photo = hairtest::MakePhoto(Photo::Noise, 45, 70, 8);
    const std::vector<CPoint> pts{{10, 20}, {50, 20}, {50, 60}, {10, 60}};
    auto img = hairtest::CloneImage(*photo);
    const OutlineRegion o = BuildOutlineRegion(pts, img->height, img->GetRect());
    ASSERT_EQ(img->CutOutRegion(o.region, o.box, 1, 2, 3), HairResult::Done);
    EXPECT_EQ(img->width, 40);
    EXPECT_EQ(img->height, 40);
    EXPECT_TRUE(img->IsOverEmpty());
    // New row i is source buffer row box.top + i = 9 + i; column j is source 10 + j.
    EXPECT_EQ(0, std::memcmp(hairtest::PixelOf(*img, img->currentPixels, 0, 0),
                             hairtest::PixelOf(*photo, photo->basePixels, 10, 9), 3));
    // This checks the last row and the last on-photo column: new pixel (34, 39) comes from source
    // (44, 48), and column 44 is the last column of the 45-wide photo.
    EXPECT_EQ(0, std::memcmp(hairtest::PixelOf(*img, img->currentPixels, 34, 39),
                             hairtest::PixelOf(*photo, photo->basePixels, 44, 48), 3));
    // Columns 45 to 49 of the source lie off the photo: the colour (blue first).
    const uint8_t* off = hairtest::PixelOf(*img, img->currentPixels, 36, 5);
    EXPECT_EQ(std::vector<int>({off[0], off[1], off[2]}), std::vector<int>({3, 2, 1}));
    // The base keeps the source at its old size for the caller to release.
    EXPECT_TRUE(hairtest::SameBuffer("base", *photo, img->basePixels, *photo, photo->basePixels));
}

// Each box must be refused with NoArea and leave the image unchanged, even though the region
// covers the whole 20 x 20 photo. The "too wide" box spans 40000 columns; the last box spans 2^32
// - 1, more than int32 holds.
TEST(HairRegionOps, CutOutRefusesEmptyAndOversizedBoxes) {
    auto photo = hairtest::MakePhoto(Photo::Noise, 20, 20, 2);
    const struct {
        std::string name;
        CRect box;
    } cases[] = {
        {"empty", CRect()},
        {"zero width", CRect(5, 5, 5, 15)},
        {"too wide", CRect(-20000, 0, 20000, 10)},
        {"beyond the int32 range", CRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX)},
    };
    for (const auto& c : cases) {
        auto img = hairtest::CloneImage(*photo);
        EXPECT_EQ(img->CutOutRegion(Region::FromRect(CRect(0, 0, 20, 20)), c.box, 1, 2, 3), HairResult::NoArea)
            << c.name;
        EXPECT_TRUE(hairtest::SameImage(*img, *photo)) << c.name;
    }
    // A default-constructed image has no pixels, so both operations answer NoArea even for a
    // non-empty box.
    ZOvUrize empty;
    EXPECT_EQ(empty.CutOutRegion(Region(), CRect(0, 0, 4, 4), 1, 2, 3), HairResult::NoArea);
    EXPECT_EQ(empty.RegionPaintFlat(Region(), CRect(0, 0, 4, 4), 1, 2, 3), HairResult::NoArea);
}

TEST(HairRegionOps, AbortStopsBeforeTheRowLikeThePlainLoops) {
    auto photo = hairtest::MakePhoto(Photo::Noise, 41, 29, 6);
    const std::vector<CPoint> pts{{4, 3}, {30, 6}, {25, 20}, {8, 18}};
    const reference::Flipped flipped = reference::Flip(pts, photo->height);
    const OutlineRegion o = BuildOutlineRegion(pts, photo->height, photo->GetRect());
    // Each operation aborted at the same poll, fast and plain: the same bytes.
    const auto abortBoth = [&](int n, auto&& fast, auto&& plain, bool withBase, const char* what) {
        // The host clears its busy state after n pumps, and each operation answers Aborted at that
        // poll. Both runs inside one call share this host.
        RecordingHost host;
        host.clearBusyAfterPumps = n;
        auto a = hairtest::CloneImage(*photo);
        auto b = hairtest::CloneImage(*photo);
        ASSERT_EQ(fast(*a), HairResult::Aborted);
        // Resetting the pump count and the busy flag lets the plain loop see the same sequence of
        // polls the fast run saw.
        host.pumps = 0;
        host.busy = true;
        ASSERT_EQ(plain(*b), HairResult::Aborted);
        EXPECT_TRUE(hairtest::SameImage(*a, *b, withBase)) << what << ", poll " << n;
        // Each aborted run reports the abort message once, so the two runs leave exactly two.
        EXPECT_EQ(host.messages, std::vector<std::string>(2, kMsgAborted));
    };
    // n takes the values 1, 4, 7, ... up to the box height, so aborts fall at the first row and at
    // rows spread through the box.
    for (int n = 1; n <= o.box.Height(); n += 3) {
        abortBoth(
            n, [&](ZOvUrize& img) { return img.RegionPaintFlat(o.region, o.box, 9, 8, 7); },
            [&](ZOvUrize& img) { return reference::PaintFlat(img, flipped, 9, 8, 7); }, true, "flat fill");
        abortBoth(
            n, [&](ZOvUrize& img) { return img.CutOutRegion(o.region, o.box, 9, 8, 7); },
            [&](ZOvUrize& img) { return reference::CutOut(img, flipped, 9, 8, 7); }, false, "cut-out");
    }
}
