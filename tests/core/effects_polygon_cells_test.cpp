// Polygon cell membership: the row runs agree with the per-pixel test, and cells that
// share edges partition the pixels they cover, with none claimed twice and none left
// in a gap, whatever the slope of the shared edges.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "effects/mosaic/PolygonCells.h"
#include "image/Random.h"

using mosaic::Point;

namespace {

TEST(PolygonCells, RowRunsAgreeWithThePixelTest) {
    EffectRandom random(7);
    std::vector<std::pair<int64_t, int64_t>> runs;
    for (int shape = 0; shape < 200; ++shape) {
        std::vector<Point> polygon;
        const int corners = 3 + int(random.Next() % 6);
        for (int i = 0; i < corners; ++i)
            polygon.push_back({int32_t(random.Next() % 41) - 20, int32_t(random.Next() % 41) - 20});
        for (int y = -22; y <= 22; ++y) {
            mosaic::PolygonRowRuns(polygon, y, runs);
            for (int x = -22; x <= 22; ++x) {
                bool inRun = false;
                for (const auto& [a, b] : runs) inRun = inRun || (x >= a && x <= b);
                ASSERT_EQ(inRun, mosaic::InPolygon(polygon, x, y)) << "shape " << shape << " at " << x << "," << y;
            }
        }
    }
}

TEST(PolygonCells, CellsSharingEdgesPartitionThePlane) {
    // A fan of triangles around a centre, each sharing its sides with its neighbours,
    // and a strip of slanted quadrilaterals; every pixel of their union belongs to
    // exactly one cell.
    struct Case {
        const char* name;
        std::vector<std::vector<Point>> cells;
        Point probeFirst, probeLast;
    };
    std::vector<Case> cases;
    {
        const std::vector<Point> ring = {{30, 0}, {21, 21}, {0, 29}, {-22, 20}, {-31, 1}, {-19, -23}, {3, -30}, {24, -17}};
        Case fan{"fan", {}, {-32, -31}, {31, 30}};
        for (size_t i = 0; i < ring.size(); ++i) fan.cells.push_back({{0, 0}, ring[i], ring[(i + 1) % ring.size()]});
        cases.push_back(fan);
    }
    {
        Case strip{"strip", {}, {-10, -1}, {60, 12}};
        for (int i = 0; i < 6; ++i)
            strip.cells.push_back({{7 * i, 0}, {7 * (i + 1), 0}, {7 * (i + 1) + 3, 11}, {7 * i + 3, 11}});
        cases.push_back(strip);
    }
    for (const Case& c : cases) {
        for (int y = c.probeFirst.y; y <= c.probeLast.y; ++y)
            for (int x = c.probeFirst.x; x <= c.probeLast.x; ++x) {
                int owners = 0;
                for (const auto& cell : c.cells) owners += mosaic::InPolygon(cell, x, y);
                EXPECT_LE(owners, 1) << c.name << " at " << x << "," << y;
            }
        // Inside the union (away from its outline) every pixel has an owner.
        if (std::string(c.name) == "fan")
            for (int y = -15; y <= 15; ++y)
                for (int x = -15; x <= 15; ++x) {
                    int owners = 0;
                    for (const auto& cell : c.cells) owners += mosaic::InPolygon(cell, x, y);
                    EXPECT_EQ(owners, 1) << "fan at " << x << "," << y;
                }
        if (std::string(c.name) == "strip")
            for (int y = 0; y < 11; ++y)
                for (int x = 3 + y; x < 40; ++x) {
                    int owners = 0;
                    for (const auto& cell : c.cells) owners += mosaic::InPolygon(cell, x, y);
                    EXPECT_EQ(owners, 1) << "strip at " << x << "," << y;
                }
    }
}

TEST(PolygonCells, DegenerateOutlinesHoldNothing) {
    std::vector<std::pair<int64_t, int64_t>> runs;
    const std::vector<Point> line = {{0, 0}, {10, 10}};
    const std::vector<Point> flat = {{0, 3}, {5, 3}, {9, 3}};
    for (const auto* p : {&line, &flat})
        for (int y = -1; y <= 11; ++y) {
            mosaic::PolygonRowRuns(*p, y, runs);
            EXPECT_TRUE(runs.empty());
            for (int x = -1; x <= 11; ++x) EXPECT_FALSE(mosaic::InPolygon(*p, x, y));
        }
}

}  // namespace
