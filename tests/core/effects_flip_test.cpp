// Mirrors, half mirrors and turns against plain per-pixel rules written here from the
// effects' definitions (rows counted from the picture's bottom), byte for byte and
// padding included: tiny and odd sizes, both row orders, one and several threads.
// Then what a user relies on: which operations undo themselves, four quarter turns,
// where the corners go on the screen, and destinations of the wrong size.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "effects/Parallel.h"
#include "effects/geometry/FlipKernels.h"

using namespace effects_test;

namespace {

// Pixel (x, r) with r counted from the picture's bottom, whichever way the rows run.
uint8_t& PictureAt(Pic& p, int x, int r, int c) { return p.At(x, p.bottomUp ? r : p.h - 1 - r, c); }
uint8_t PictureAt(const Pic& p, int x, int r, int c) { return p.At(x, p.bottomUp ? r : p.h - 1 - r, c); }

struct Source {
    int x, r;
};
using Rule = std::function<Source(int x, int r, int w, int h)>;
using Kernel = void (*)(ConstImageView, ImageView, RowProgress);

struct Op {
    const char* name;
    Kernel kernel;
    Rule rule;
    bool turn = false;  // a quarter turn: the result is h x w
};

const std::vector<Op>& Ops() {
    static const std::vector<Op> ops = {
        {"FlipHorizontal", geometry::FlipHorizontal, [](int x, int r, int w, int) { return Source{w - 1 - x, r}; }},
        {"FlipVertical", geometry::FlipVertical, [](int x, int r, int, int h) { return Source{x, h - 1 - r}; }},
        {"FlipBoth", geometry::FlipBoth, [](int x, int r, int w, int h) { return Source{w - 1 - x, h - 1 - r}; }},
        {"Rotate180", geometry::Rotate180, [](int x, int r, int w, int h) { return Source{w - 1 - x, h - 1 - r}; }},
        {"FlipHalfHorizontal", geometry::FlipHalfHorizontal,
         [](int x, int r, int w, int) { return (x + r) % 2 == 0 ? Source{x, r} : Source{w - 1 - x, r}; }},
        {"FlipHalfVertical", geometry::FlipHalfVertical,
         [](int x, int r, int, int h) { return (x + r) % 2 == 0 ? Source{x, r} : Source{x, h - 1 - r}; }},
        {"FlipHalfBoth", geometry::FlipHalfBoth,
         [](int x, int r, int w, int h) { return (x + r) % 2 == 0 ? Source{x, r} : Source{w - 1 - x, h - 1 - r}; }},
        // (x', r') of the h x w result, w and h being the source's size.
        {"Rotate90Clockwise", geometry::Rotate90Clockwise,
         [](int x, int r, int w, int) { return Source{w - 1 - r, x}; }, true},
        {"Rotate90CounterClockwise", geometry::Rotate90CounterClockwise,
         [](int x, int r, int, int h) { return Source{r, h - 1 - x}; }, true},
    };
    return ops;
}

const Op& OpNamed(const std::string& name) {
    for (const Op& op : Ops())
        if (name == op.name) return op;
    throw std::invalid_argument(name);
}

Pic Reference(const Op& op, const Pic& src) {
    Pic want = op.turn ? Pic(src.h, src.w, src.bottomUp) : Pic(src.w, src.h, src.bottomUp);
    for (int r = 0; r < want.h; ++r)
        for (int x = 0; x < want.w; ++x) {
            const Source s = op.rule(x, r, src.w, src.h);
            for (int c = 0; c < 3; ++c) PictureAt(want, x, r, c) = PictureAt(src, s.x, s.r, c);
        }
    return want;
}

// The kernel's result on a destination filled with the padding sentinel, and its steps.
Pic Apply(const Op& op, const Pic& src, int* steps = nullptr) {
    Pic dst = op.turn ? Pic(src.h, src.w, src.bottomUp) : Pic(src.w, src.h, src.bottomUp);
    int count = 0;
    auto step = [&count](int n) { count += n; };
    op.kernel(src.In(), dst.Out(), RowProgress(step));
    if (steps) *steps = count;
    return dst;
}

struct Dim {
    int w, h;
};
// Single pixels and lines, odd and even sides, and rows whose padding is 0 to 3 bytes.
constexpr Dim kSizes[] = {{1, 1}, {1, 5}, {6, 1}, {2, 2}, {3, 2}, {2, 3}, {5, 4}, {4, 7}, {7, 7}, {8, 6}, {33, 17}};

TEST(GeometryFlip, EveryOperationMatchesItsPixelRule) {
    for (const Op& op : Ops())
        for (const Dim& d : kSizes)
            for (bool up : {true, false}) {
                const Pic src = Seeded(d.w, d.h, 11u * d.w + d.h, up);
                int steps = 0;
                const Pic got = Apply(op, src, &steps);
                EXPECT_EQ(FirstDifference(Reference(op, src), got), "")
                    << op.name << " " << d.w << "x" << d.h << (up ? " bottom-up" : " top-down");
                EXPECT_EQ(steps, got.h) << op.name << " " << d.w << "x" << d.h;
            }
}

TEST(GeometryFlip, SameBytesAtEveryThreadCount) {
    const Pic src = Seeded(211, 157, 5);
    for (const Op& op : Ops()) {
        const Pic want = Reference(op, src);
        for (int threads : kThreads) {
            ThreadScope scope(threads);
            int steps = 0;
            EXPECT_EQ(FirstDifference(want, Apply(op, src, &steps)), "") << op.name << " at " << threads;
            EXPECT_EQ(steps, want.h) << op.name << " at " << threads;
        }
    }
}

// The mirrors undo themselves. A half mirror does only where the mirrored pixel lies on
// the same checkerboard colour (odd width across, odd height up and down, even width +
// height for both); elsewhere the mirrored pixels are all kept ones, so a second half
// mirror changes nothing more.
TEST(GeometryFlip, TwiceRestoresOrRepeatsTheFirst) {
    struct Case {
        const char* op;
        bool involution;  // else idempotent
    };
    for (const Dim& d : kSizes)
        for (bool up : {true, false}) {
            const Pic src = Seeded(d.w, d.h, 3u * d.w + 7u * d.h, up);
            const Case cases[] = {
                {"FlipHorizontal", true},
                {"FlipVertical", true},
                {"FlipBoth", true},
                {"Rotate180", true},
                {"FlipHalfHorizontal", d.w % 2 == 1},
                {"FlipHalfVertical", d.h % 2 == 1},
                {"FlipHalfBoth", (d.w + d.h) % 2 == 0},
            };
            for (const Case& c : cases) {
                const Op& op = OpNamed(c.op);
                const Pic once = Apply(op, src);
                const Pic twice = Apply(op, once);
                EXPECT_EQ(FirstDifference(c.involution ? src : once, twice), "")
                    << c.op << " " << d.w << "x" << d.h << (c.involution ? " not restored" : " not repeated");
            }
        }
}

// On an even-width picture the half mirror really is not its own inverse.
TEST(GeometryFlip, HalfMirrorOnEvenWidthLosesTheOtherSquares) {
    const Pic src = Seeded(4, 3, 9);
    const Pic twice = Apply(OpNamed("FlipHalfHorizontal"), Apply(OpNamed("FlipHalfHorizontal"), src));
    EXPECT_NE(FirstDifference(src, twice), "");
}

TEST(GeometryFlip, FourQuarterTurnsRestoreThePictureAndItsSize) {
    const Op& cw = OpNamed("Rotate90Clockwise");
    const Op& ccw = OpNamed("Rotate90CounterClockwise");
    for (const Dim& d : kSizes) {
        const Pic src = Seeded(d.w, d.h, 17u * d.w + d.h);
        Pic p = src;
        for (int turn = 0; turn < 4; ++turn) {
            p = Apply(cw, p);
            EXPECT_EQ(geometry::Size({p.w, p.h}),
                      turn % 2 ? geometry::Size({d.w, d.h}) : geometry::QuarterTurnSize(d.w, d.h));
        }
        EXPECT_EQ(FirstDifference(src, p), "") << d.w << "x" << d.h;
        EXPECT_EQ(FirstDifference(src, Apply(ccw, Apply(cw, src))), "") << d.w << "x" << d.h;
        EXPECT_EQ(FirstDifference(Apply(OpNamed("Rotate180"), src), Apply(ccw, Apply(ccw, src))), "") << d.w << "x" << d.h;
    }
}

// Seen with rows from the top: clockwise takes the top-left pixel to the top-right
// corner, counter-clockwise to the bottom-left one.
TEST(GeometryFlip, QuarterTurnsMoveTheTopLeftCornerAsSeen) {
    for (bool up : {true, false}) {
        Pic src(3, 2, up, 0);
        const int topRow = up ? 1 : 0;
        src.At(0, topRow, 0) = src.At(0, topRow, 1) = src.At(0, topRow, 2) = 200;
        const Pic cw = Apply(OpNamed("Rotate90Clockwise"), src);
        const Pic ccw = Apply(OpNamed("Rotate90CounterClockwise"), src);
        const int newTop = up ? cw.h - 1 : 0, newBottom = up ? 0 : cw.h - 1;
        EXPECT_EQ(cw.At(cw.w - 1, newTop, 2), 200) << (up ? "bottom-up" : "top-down");
        EXPECT_EQ(ccw.At(0, newBottom, 2), 200) << (up ? "bottom-up" : "top-down");
    }
}

TEST(GeometryFlip, WrongDestinationWritesNothing) {
    const Pic src = Seeded(5, 3, 1);
    for (const Op& op : Ops()) {
        // Same size for a turn, turned size for the others; and an empty source.
        Pic dst = op.turn ? Pic(5, 3) : Pic(3, 5);
        const Pic untouched = dst;
        op.kernel(src.In(), dst.Out(), {});
        EXPECT_EQ(FirstDifference(untouched, dst), "") << op.name;
        Pic same = op.turn ? Pic(3, 5) : Pic(5, 3);
        const Pic blank = same;
        op.kernel(ConstImageView{}, same.Out(), {});
        EXPECT_EQ(FirstDifference(blank, same), "") << op.name << " from nothing";
    }
}

}  // namespace
