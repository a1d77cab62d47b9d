// The cell walker every mosaic shares: its shapes, its band builders, and the walk
// itself against a plain one (every cell's mean, then its painting, strictly in
// order) with overlapping cells, bands in both directions and along columns, more
// bands than one group, at several thread counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects/mosaic/CellWalker.h"
#include "effects_images.h"

using namespace effects_test;

namespace {

bool InShape(const mosaic::Shape& s, int dx, int dy) {
    if (dy < s.dyFirst || dy > s.DyLast()) return false;
    const auto [lo, hi] = s.runs[size_t(dy - s.dyFirst)];
    return dx >= lo && dx <= hi;
}

TEST(CellWalker, ShapesHoldExactlyTheirOffsets) {
    struct Case {
        const char* name;
        mosaic::Shape shape;
        int reach;
        bool (*holds)(int dx, int dy);
    } cases[] = {
        {"disc r=5, limit 25", mosaic::Disc(5, 25), 5, [](int dx, int dy) { return dx * dx + dy * dy < 25; }},
        {"disc r=4, limit 81 (whole square)", mosaic::Disc(4, 81), 4,
         [](int dx, int dy) { return dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4; }},
        {"disc r=3, limit 1 (centre only)", mosaic::Disc(3, 1), 3, [](int dx, int dy) { return dx == 0 && dy == 0; }},
        {"disc r=6, limit 0 (empty)", mosaic::Disc(6, 0), 6, [](int, int) { return false; }},
        {"diamond r=4", mosaic::Diamond(4), 4, [](int dx, int dy) { return std::abs(dx) + std::abs(dy) <= 4; }},
        {"rectangle 3x2 from (0,0)", mosaic::Rectangle(0, 0, 3, 2), 4,
         [](int dx, int dy) { return dx >= 0 && dx < 3 && dy >= 0 && dy < 2; }},
    };
    for (const Case& c : cases)
        for (int dy = -c.reach - 1; dy <= c.reach + 1; ++dy)
            for (int dx = -c.reach - 1; dx <= c.reach + 1; ++dx)
                EXPECT_EQ(InShape(c.shape, dx, dy), c.holds(dx, dy)) << c.name << " at " << dx << "," << dy;
}

TEST(CellWalker, BandsFollowTheirPhaseRuleAndLimits) {
    // Rows from -3 by 6 below 20, cells from the phase below 17 every 6.
    const auto rows = mosaic::RowBands(-3, 6, 20, 6, 17, 6, [](int64_t y) { return (y / 6) % 2 * 3; });
    ASSERT_EQ(rows.size(), 4u);  // -3, 3, 9, 15
    const int firstX[] = {0, 0, 3, 0};
    const int counts[] = {3, 3, 3, 3};  // 0,6,12 / 3,9,15
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].y, -3 + 6 * int(i));
        EXPECT_EQ(rows[i].x, firstX[i]);
        EXPECT_EQ(rows[i].count, counts[i]);
        EXPECT_EQ(rows[i].number, int(i) + 1);
        EXPECT_EQ(rows[i].stepX, 6);
        EXPECT_EQ(rows[i].stepY, 0);
    }
    // Descending: from 10 by -4 while at least -2.
    const auto down = mosaic::RowBands(10, -4, -2, 5, 5, 4, [](int64_t) { return -1; });
    ASSERT_EQ(down.size(), 4u);  // 10, 6, 2, -2
    EXPECT_EQ(down.back().y, -2);
    EXPECT_EQ(down[0].count, 2);  // -1, 4
    EXPECT_EQ(mosaic::ProgressOf(down), 16);
    // Columns, and the empty cases that would never end.
    const auto columns = mosaic::ColumnBands(0, 4, 9, 5, 7, 2, [](int64_t x) { return -x / 4; });
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[2].y, -2);
    EXPECT_EQ(columns[2].count, 2);  // -2, 3
    EXPECT_EQ(columns[2].stepY, 5);
    EXPECT_TRUE(mosaic::RowBands(0, 0, 10, 3, 10, 1, [](int64_t) { return 0; }).empty());
    EXPECT_TRUE(mosaic::RowBands(0, 3, 10, 0, 10, 1, [](int64_t) { return 0; }).empty());
    EXPECT_TRUE(mosaic::ColumnBands(0, 0, 10, 3, 10, 1, [](int64_t) { return 0; }).empty());
}

// A painter whose colour depends on the cell, its mean and the offset, over a disc
// that reaches into the neighbours, so that any change of write order shows.
struct Marks {
    const mosaic::Shape& shape;
    std::pair<int32_t, int32_t> Reach() const { return {shape.dyFirst, shape.DyLast()}; }
    void operator()(ImageView dst, const mosaic::Cell& c, const mosaic::Mean& m, int32_t rowFirst,
                    int32_t rowEnd) const {
        mosaic::PaintShape(shape, [](const mosaic::Cell& cell, const mosaic::Mean& mean, int32_t dy, int32_t dx0,
                                     int32_t dx1, uint8_t* out) {
            for (int32_t dx = dx0; dx <= dx1; ++dx, out += 3) {
                out[0] = uint8_t(cell.band * 31 + cell.index * 7);
                out[1] = uint8_t(int(mean.g) + dx);
                out[2] = uint8_t(int(mean.r) + dy + int(mean.n));
            }
        })(dst, c, m, rowFirst, rowEnd);
    }
};

// The plain walk: for each band, for each cell, the mean over the sample inside the
// picture, and the painted offsets written one by one.
std::vector<uint8_t> PlainWalk(const ZOvUrize& im, const std::vector<mosaic::Band>& bands, const mosaic::Shape& sample,
                               const mosaic::Shape& paint) {
    std::vector<uint8_t> out(im.currentPixels, im.currentPixels + im.BufferSize());
    for (const mosaic::Band& b : bands)
        for (int k = 0; k < b.count; ++k) {
            const int cx = b.x + k * b.stepX, cy = b.y + k * b.stepY;
            int64_t sb = 0, sg = 0, sr = 0, n = 0;
            for (int dy = sample.dyFirst; dy <= sample.DyLast(); ++dy)
                for (int dx = -200; dx <= 200; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    if (!InShape(sample, dx, dy) || x < 0 || y < 0 || x >= im.width || y >= im.height) continue;
                    const Rgb p = PixelAt(im.basePixels, im, x, y);
                    sb += p.b, sg += p.g, sr += p.r, ++n;
                }
            if (n == 0) continue;
            const double g = double(sg) / double(n), r = double(sr) / double(n);
            for (int dy = paint.dyFirst; dy <= paint.DyLast(); ++dy)
                for (int dx = -200; dx <= 200; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    if (!InShape(paint, dx, dy) || x < 0 || y < 0 || x >= im.width || y >= im.height) continue;
                    uint8_t* p = out.data() + size_t(y) * im.Stride() + 3 * x;
                    p[0] = uint8_t(b.number * 31 + (k + 1) * 7);
                    p[1] = uint8_t(int(g) + dx);
                    p[2] = uint8_t(int(r) + dy + int(n));
                }
        }
    return out;
}

TEST(CellWalker, WalkGivesThePlainWalksBytesAndProgressAtAnyThreadCount) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<mosaic::Band> bands;
        mosaic::Shape sample, paint;
    };
    const std::vector<Case> cases = {
        // Staggered rows of overlapping discs, more bands than one group holds.
        {"rows up", 61, 97, mosaic::RowBands(-2, 2, 99, 4, 65, 2, [](int64_t y) { return (y / 4) % 2 * 2; }),
         mosaic::Disc(2, 4), mosaic::Disc(2, 9)},
        // Rows walked downward, each covering half of the one before.
        {"rows down", 53, 70, mosaic::RowBands(74, -3, -6, 6, 59, 3, [](int64_t y) { return -3 * ((y / 6) % 2); }),
         mosaic::Square(6), mosaic::Diamond(6)},
        // Columns of tiles with a paint that reaches past the tile.
        {"columns", 47, 38, mosaic::ColumnBands(0, 5, 47, 4, 42, 1, [](int64_t x) { return -(x / 5 % 3); }),
         mosaic::Rectangle(0, 0, 5, 4), mosaic::Rectangle(-2, -3, 9, 10)},
        // Cells wholly outside the picture: no sample, no paint.
        {"outside", 9, 7, mosaic::RowBands(-20, 5, 30, 5, 30, 5, [](int64_t) { return -12; }), mosaic::Square(1),
         mosaic::Square(4)},
    };
    for (const Case& c : cases) {
        auto im = SeededImage(c.w, c.h, 5);
        im->currentPixels = NewSeededBuffer(*im, 6);
        const std::vector<uint8_t> expected = PlainWalk(*im, c.bands, c.sample, c.paint);
        std::vector<int> expectedSteps;
        for (const mosaic::Band& b : c.bands) expectedSteps.push_back(b.progress);
        for (int threads : {1, 3, 8}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " thread(s)");
            effect::SetParallelThreads(threads);
            auto run = SeededImage(c.w, c.h, 5);
            run->currentPixels = NewSeededBuffer(*run, 6);
            std::vector<int> steps;
            auto record = [&](int step) { steps.push_back(step); };
            const ConstImageView src{run->basePixels, run->width, run->height, run->Stride(), true};
            const ImageView dst{run->currentPixels, run->width, run->height, run->Stride(), true};
            mosaic::WalkCells(src, dst, c.bands, c.sample, Marks{c.paint}, RowProgress(record));
            EXPECT_EQ(std::vector<uint8_t>(run->currentPixels, run->currentPixels + run->BufferSize()), expected);
            EXPECT_EQ(steps, expectedSteps);
        }
        effect::SetParallelThreads(0);
    }
}

TEST(CellWalker, ShadedValuesTruncateThenClamp) {
    struct Case {
        double v;
        uint8_t plain, through16;
    } cases[] = {
        {-0.9, 0, 0}, {0.99, 0, 0}, {254.99, 254, 254}, {255.5, 255, 255}, {-300.0, 0, 0},
        // 65536 + 100 wraps to 100 in 16 bits.
        {65636.7, 255, 100},
        {std::nan(""), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mosaic::ByteOf(c.v), c.plain) << c.v;
        EXPECT_EQ(mosaic::ByteOf16(c.v), c.through16) << c.v;
    }
}

}  // namespace
