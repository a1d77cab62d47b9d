// The hue gradations' trigonometry tables against the direct computation, bit for bit:
// every whole hue the commands' values can give on the largest picture, every offset a
// hexagon cell can hold, and the cases where a call's values make no table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "effects/colour/HueKernels.h"

namespace {

constexpr double kPi = 3.14159265358979;

// The hue's sine and cosine as a pixel takes them without a table.
luma::HueDirection Direct(int hue) {
    const double a = hue * kPi * 0.005555555555555556;
    return {std::sin(a), std::cos(a)};
}

bool SameBits(luma::HueDirection a, luma::HueDirection b) {
    return std::memcmp(&a.s, &b.s, sizeof(double)) == 0 && std::memcmp(&a.k, &b.k, sizeof(double)) == 0;
}

int GradedHue(double u, int step, int base) { return static_cast<int>(std::trunc(u * step * 0.1 + base)); }

TEST(HueTables, EveryHueOfTheGradationsOnTheLargestPictureIsTheDirectSineAndCosine) {
    // The widest reach of a gradation's positions: the two diagonals of a 2^16-pixel
    // square at the largest interval, from the lowest base to the highest.
    constexpr double kReach = 2 * 65535.0;
    constexpr size_t kUnlimited = std::numeric_limits<size_t>::max();
    for (const int step : {-30, 1, 30})
        for (const int base : {-180, 0, 180}) {
            const colour::HueDirections table =
                colour::HueDirections::ForPositions(-kReach, kReach, step, base, kUnlimited);
            ASSERT_TRUE(table.Has());
            EXPECT_EQ(table.First(), std::min(GradedHue(-kReach, step, base), GradedHue(kReach, step, base)));
            EXPECT_EQ(table.Last(), std::max(GradedHue(-kReach, step, base), GradedHue(kReach, step, base)));
            for (int hue = table.First(); hue <= table.Last(); ++hue)
                ASSERT_TRUE(SameBits(table.At(hue), Direct(hue))) << "hue " << hue;
        }
}

TEST(HueTables, NoHueTableWhenTheHuesAreTooManyOrLeaveAnInt) {
    EXPECT_TRUE(colour::HueDirections(-10, 10, 21).Has());
    EXPECT_FALSE(colour::HueDirections(-10, 10, 20).Has());
    EXPECT_FALSE(colour::HueDirections(0, 3e9, std::numeric_limits<size_t>::max()).Has());
    EXPECT_FALSE(colour::HueDirections(-3e9, 0, std::numeric_limits<size_t>::max()).Has());
    EXPECT_FALSE(colour::HueDirections(std::nan(""), 0, 100).Has());
    // Either order of the ends.
    const colour::HueDirections backwards(7, -3, 100);
    ASSERT_TRUE(backwards.Has());
    EXPECT_EQ(backwards.First(), -3);
    EXPECT_EQ(backwards.Last(), 7);
}

TEST(HueTables, EveryOffsetOfAHexagonCellIsTheDirectTurnedHue) {
    // The largest side the dialog gives is 100: a cell's box reaches about 1.5 sides
    // across and 1.8 up and down from its centre; the offsets below hold that with room.
    constexpr int kReach = 200;
    for (const int step : {5, 30})
        for (const int base : {-180, 0, 37}) {
            const colour::CellTurns turns(-kReach, kReach, -kReach, kReach, step, base, size_t(1) << 20);
            ASSERT_TRUE(turns.Has());
            // The angle is that of a pixel (x, y) around a centre (cx, cy): any centre.
            for (const auto& [cx, cy] : {std::pair{0, 0}, std::pair{5001, -17}})
                for (int dy = -kReach; dy <= kReach; ++dy)
                    for (int dx = -kReach; dx <= kReach; ++dx) {
                        const double turn =
                            std::atan2(double(cx) - double(cx + dx), double(cy) - double(cy + dy)) * 360.0 / kPi;
                        ASSERT_TRUE(SameBits(turns.At(dx, dy), Direct(GradedHue(turn, step, base))))
                            << dx << ", " << dy << " step " << step << " base " << base;
                    }
        }
}

TEST(HueTables, NoCellTableWhenTheOffsetsAreTooMany) {
    EXPECT_TRUE(colour::CellTurns(-2, 2, -3, 3, 5, 0, 35).Has());
    EXPECT_FALSE(colour::CellTurns(-2, 2, -3, 3, 5, 0, 34).Has());
    EXPECT_FALSE(colour::CellTurns(0, (1 << 24), 0, (1 << 24), 5, 0, size_t(1) << 18).Has());
    EXPECT_FALSE(colour::CellTurns(3, 2, 0, 0, 5, 0, 100).Has());
    // No limit at all still makes a table of a cell's offsets.
    EXPECT_TRUE(colour::CellTurns(-2, 2, -3, 3, 5, 0, std::numeric_limits<size_t>::max()).Has());
}

}  // namespace
