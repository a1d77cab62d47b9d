// The rolls against plain per-pixel loops written here from the effects' definitions
// (arccos, depth, nearest source, trunc then clamp), byte for byte and padding
// included: lengths where the radius starts (7) and grows, shades that clamp both
// ways, turns past the length, both row orders, one and several threads. Then the
// sizes and the command's conversions, what a user sees, and the refusals.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "effect_pictures.h"
#include "effects/Parallel.h"
#include "effects/geometry/RollKernels.h"

using namespace effects_test;

namespace {

constexpr double kTwoPi = 6.28318530717958;

uint8_t& PictureAt(Pic& p, int x, int r, int c) { return p.At(x, p.bottomUp ? r : p.h - 1 - r, c); }
uint8_t PictureAt(const Pic& p, int x, int r, int c) { return p.At(x, p.bottomUp ? r : p.h - 1 - r, c); }

int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Position j of the visible half: the source along the length and the depth.
void Slice(int j, int d, int length, int shift, int& source, double& depth) {
    const double theta = std::acos(1 - double(j) / d);
    depth = d - d * std::sin(theta);
    source = int((static_cast<long long>(theta * length / kTwoPi + 0.5) + shift) % length);
}

Pic ReferenceHorizontal(const Pic& src, double shade, int shift) {
    const int d = int(src.w / kTwoPi);
    Pic want(2 * d, src.h, src.bottomUp);
    for (int r = 0; r < src.h; ++r)
        for (int j = 0; j < 2 * d; ++j) {
            int s;
            double depth;
            Slice(j, d, src.w, shift, s, depth);
            for (int c = 0; c < 3; ++c)
                PictureAt(want, j, r, c) = uint8_t(Clamp(int(PictureAt(src, s, r, c) - depth * shade)));
        }
    return want;
}

// Rows from the picture's top.
Pic ReferenceVertical(const Pic& src, double shade, int shift) {
    const int d = int(src.h / kTwoPi);
    Pic want(src.w, 2 * d, src.bottomUp);
    for (int j = 0; j < 2 * d; ++j) {
        int s;
        double depth;
        Slice(j, d, src.h, shift, s, depth);
        for (int x = 0; x < src.w; ++x)
            for (int c = 0; c < 3; ++c)
                PictureAt(want, x, 2 * d - 1 - j, c) =
                    uint8_t(Clamp(int(PictureAt(src, x, src.h - 1 - s, c) - depth * shade)));
    }
    return want;
}

enum class Axis { Horizontal, Vertical };

Pic Apply(Axis axis, const Pic& src, double shade, int shift, int* steps = nullptr) {
    Pic dst = axis == Axis::Horizontal ? Pic(geometry::RolledLength(src.w), src.h, src.bottomUp)
                                       : Pic(src.w, geometry::RolledLength(src.h), src.bottomUp);
    int count = 0;
    auto step = [&count](int n) { count += n; };
    const bool done = axis == Axis::Horizontal ? geometry::RollHorizontal(src.In(), dst.Out(), shade, shift, step)
                                               : geometry::RollVertical(src.In(), dst.Out(), shade, shift, step);
    EXPECT_TRUE(done);
    if (steps) *steps = count;
    return dst;
}

Pic Reference(Axis axis, const Pic& src, double shade, int shift) {
    return axis == Axis::Horizontal ? ReferenceHorizontal(src, shade, shift) : ReferenceVertical(src, shade, shift);
}

TEST(GeometryRoll, SizesAndTheCommandsConversions) {
    struct Case {
        int length, rolled;
    };
    for (const Case& c : {Case{628, 198}, Case{100, 30}, Case{7, 2}, Case{6, 0}, Case{1, 0}, Case{0, 0},
                          Case{13, 4}, Case{6000, 1908}})
        EXPECT_EQ(geometry::RolledLength(c.length), c.rolled) << c.length;
    EXPECT_EQ(geometry::RollShift(90, 400), 100);
    EXPECT_EQ(geometry::RollShift(0, 400), 0);
    EXPECT_EQ(geometry::RollShift(180, 401), 200);
    EXPECT_DOUBLE_EQ(geometry::RollShade(50, 400), -3.75);
    EXPECT_DOUBLE_EQ(geometry::RollShade(-100, 100), 30.0);
    EXPECT_EQ(geometry::RollShade(0, 100), 0.0);
    // Dialog values no slider gives: the shade's negation and the turn stay defined,
    // the turn held at the int's ends.
    EXPECT_DOUBLE_EQ(geometry::RollShade(INT_MIN, 30), 2147483648.0);
    EXPECT_EQ(geometry::RollShift(INT_MAX, 400), INT_MAX);
    EXPECT_EQ(geometry::RollShift(INT_MIN, 6000), INT_MIN);
    EXPECT_EQ(geometry::RollShift(360 * 2000, 6000), 12000000);
    // A full turn is the whole length, which the roll takes modulo the length.
    for (int length = 7; length < 5000; ++length) ASSERT_EQ(geometry::RollShift(360, length), length) << length;
}

TEST(GeometryRoll, MatchesThePixelRule) {
    struct Dim {
        int w, h;
    };
    const Dim sizes[] = {{7, 7}, {8, 1}, {13, 9}, {1, 13}, {40, 21}, {101, 64}};
    const double shades[] = {0.0, -3.75, 1.5, 30.0, -400.0};
    for (Axis axis : {Axis::Horizontal, Axis::Vertical})
        for (const Dim& d : sizes) {
            const int length = axis == Axis::Horizontal ? d.w : d.h;
            if (length < 7) continue;
            for (bool up : {true, false}) {
                const Pic src = Seeded(d.w, d.h, 31u * d.w + d.h, up);
                for (double shade : shades)
                    for (int shift : {0, 1, length / 2, length - 1, 3 * length + 5}) {
                        int steps = 0;
                        const Pic got = Apply(axis, src, shade, shift, &steps);
                        EXPECT_EQ(FirstDifference(Reference(axis, src, shade, shift), got), "")
                            << (axis == Axis::Horizontal ? "horizontal " : "vertical ") << d.w << "x" << d.h
                            << (up ? " bottom-up" : " top-down") << " shade " << shade << " shift " << shift;
                        EXPECT_EQ(steps, got.h);
                    }
            }
        }
}

TEST(GeometryRoll, SameBytesAtEveryThreadCount) {
    const Pic src = Seeded(157, 211, 8);
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        const Pic want = Reference(axis, src, -3.75, 40);
        for (int threads : {1, 3, 8}) {
            ThreadScope scope(threads);
            int steps = 0;
            EXPECT_EQ(FirstDifference(want, Apply(axis, src, -3.75, 40, &steps)), "") << threads;
            EXPECT_EQ(steps, want.h) << threads;
        }
    }
}

TEST(GeometryRoll, FullTurnEqualsNoTurnAndHalfTurnShowsTheOtherHalf) {
    const Pic src = Seeded(64, 50, 2);
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        const int length = axis == Axis::Horizontal ? src.w : src.h;
        const double shade = geometry::RollShade(40, length);
        EXPECT_EQ(FirstDifference(Apply(axis, src, shade, geometry::RollShift(0, length)),
                                  Apply(axis, src, shade, geometry::RollShift(360, length))),
                  "");
        EXPECT_NE(FirstDifference(Apply(axis, src, shade, 0), Apply(axis, src, shade, geometry::RollShift(180, length))),
                  "");
    }
    // Negative turns, which the dialog never passes, go the other way round.
    EXPECT_EQ(FirstDifference(Apply(Axis::Horizontal, src, 0, -5), Apply(Axis::Horizontal, src, 0, src.w - 5)), "");
}

// Each picture row (column) on its own, picture rows 0, 1, 2 ... from the top; with no
// shade the vertical roll's top row is the picture's row `shift` from the top, and
// the horizontal roll's left column is the picture's column `shift`.
TEST(GeometryRoll, UnshadedSilhouettesShowTheTurnedEdge) {
    for (bool up : {true, false}) {
        const Pic src = Seeded(30, 40, 4, up);
        const Pic v = Apply(Axis::Vertical, src, 0, 9);
        const Pic h = Apply(Axis::Horizontal, src, 0, 9);
        for (int x = 0; x < src.w; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(PictureAt(v, x, v.h - 1, c), PictureAt(src, x, src.h - 1 - 9, c)) << x;
        for (int r = 0; r < src.h; ++r)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(PictureAt(h, 0, r, c), PictureAt(src, 9, r, c)) << r;
    }
}

// The dialog's positive "陰影" passes a negative shade: the silhouettes come out
// lighter than the middle; a negative one darker.
TEST(GeometryRoll, ShadeLightensOrDarkensTheSilhouettes) {
    Pic grey(100, 4);
    for (int y = 0; y < grey.h; ++y)
        for (int x = 0; x < grey.w; ++x)
            for (int c = 0; c < 3; ++c) grey.At(x, y, c) = 128;
    const Pic lighter = Apply(Axis::Horizontal, grey, geometry::RollShade(50, grey.w), 0);
    const Pic darker = Apply(Axis::Horizontal, grey, geometry::RollShade(-50, grey.w), 0);
    const int middle = lighter.w / 2, edge = lighter.w - 1;
    EXPECT_GT(lighter.At(0, 0, 1), lighter.At(middle, 0, 1));
    EXPECT_GT(lighter.At(edge, 0, 1), lighter.At(middle, 0, 1));
    EXPECT_LT(darker.At(0, 0, 1), darker.At(middle, 0, 1));
    EXPECT_LT(darker.At(edge, 0, 1), darker.At(middle, 0, 1));
    EXPECT_EQ(lighter.At(middle, 0, 1), 128);
}

TEST(GeometryRoll, RefusedWithoutWritingAnything) {
    const Pic small = Seeded(6, 6, 1);
    const Pic src = Seeded(20, 20, 1);
    // The right sizes are 6 x 20 and 20 x 6.
    Pic wide(6, 20), high(20, 6), empty(1, 1);
    const Pic untouchedWide = wide, untouchedHigh = high, untouchedEmpty = empty;
    // Under 7 pixels along the wrap: a roll would leave nothing.
    EXPECT_FALSE(geometry::RollHorizontal(small.In(), empty.Out(), 0, 0));
    EXPECT_FALSE(geometry::RollVertical(small.In(), empty.Out(), 0, 0));
    // The wrong destination size.
    EXPECT_FALSE(geometry::RollHorizontal(src.In(), high.Out(), 0, 0));
    EXPECT_FALSE(geometry::RollVertical(src.In(), wide.Out(), 0, 0));
    // A shade that is not a number.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(geometry::RollHorizontal(src.In(), wide.Out(), nan, 0));
    EXPECT_FALSE(geometry::RollVertical(src.In(), high.Out(), inf, 0));
    EXPECT_EQ(FirstDifference(untouchedWide, wide), "");
    EXPECT_EQ(FirstDifference(untouchedHigh, high), "");
    EXPECT_EQ(FirstDifference(untouchedEmpty, empty), "");
    // A huge shade clamps instead of overflowing the conversion.
    EXPECT_TRUE(geometry::RollHorizontal(src.In(), wide.Out(), 1e300, 0));
    EXPECT_TRUE(geometry::RollVertical(src.In(), high.Out(), -1e300, 0));
    EXPECT_EQ(wide.At(0, 0, 0), 0);
    EXPECT_EQ(high.At(0, 0, 0), 255);
}

}  // namespace
