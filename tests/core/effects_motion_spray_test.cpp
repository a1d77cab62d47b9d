// The six sprays with motion against a plain rule written here from their
// definitions: one generator walked pixel by pixel from srand(0), one draw per pixel
// whether it is written or not, the shift computed in double and truncated. The
// members run at 1, 3 and 8 threads and must give the same bytes every time. Then
// what the definitions promise, read off a picture whose pixels carry their own
// column and row: the unmoved edge, the unwritten centre, the shifts along the
// centre's row and column, and a radius too small to draw from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "effect_pictures.h"
#include "effects/Parallel.h"
#include "effects/spray/MotionSprayKernels.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

enum class Dir { RightToLeft, LeftToRight, TopToBottom, BottomToTop, FromCenter, FromPoint };

const char* Name(Dir d) {
    switch (d) {
    case Dir::RightToLeft: return "RightToLeft";
    case Dir::LeftToRight: return "LeftToRight";
    case Dir::TopToBottom: return "TopToBottom";
    case Dir::BottomToTop: return "BottomToTop";
    case Dir::FromCenter: return "FromCenter";
    case Dir::FromPoint: return "FromPoint";
    }
    return "";
}

struct Rand {
    uint32_t state = 0;
    int operator()() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

long long Root(long long dx, long long dy) { return (long long)std::sqrt(double(dx * dx + dy * dy)); }

// cur is the current buffer as the effect finds it; rows r count from the bottom, as
// an image buffer stores them.
Pic Reference(Dir dir, const Pic& base, Pic cur, int a, long long cx, long long cy) {
    const int W = base.w, H = base.h;
    long long M = 0;
    if (dir == Dir::FromCenter) {
        cx = W / 2, cy = H / 2;
        M = Root(H / 2, W / 2);
    } else if (dir == Dir::FromPoint) {
        M = std::max({Root(cx, cy), Root(W - cx, cy), Root(cx, H - cy), Root(W - cx, H - cy)});
    }
    Rand rnd;
    const auto copy = [&](int x, int r, long long sx, long long sr) {
        for (int c = 0; c < 3; ++c) cur.At(x, r, c) = base.At(int(sx), int(sr), c);
    };
    for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) {
            const int P = rnd() % a - a / 2;
            if (dir == Dir::LeftToRight || dir == Dir::RightToLeft) {
                const int s = int(std::trunc(P * double(dir == Dir::LeftToRight ? x : W - x) / double(W)));
                if (base.Inside(x + s, r))
                    copy(x, r, x + s, r);
                else if (base.Inside(x - s, r))
                    copy(x, r, x - s, r);
            } else if (dir == Dir::TopToBottom || dir == Dir::BottomToTop) {
                const int s = int(std::trunc(P * double(dir == Dir::TopToBottom ? H - r : r) / double(H)));
                if (base.Inside(x, r + s))
                    copy(x, r, x, r + s);
                else if (base.Inside(x, r - s))
                    copy(x, r, x, r - s);
            } else {
                const long long dy = cy - r, dx = cx - x;
                if (dx == 0 && dy == 0) continue;  // the centre: its draw is made, nothing written
                const long long d = Root(dx, dy);
                long long t, u;
                if (dx == 0) {  // q infinite: 1 / q = 0
                    t = (long long)std::trunc(P * double(d) / double(M));
                    u = 0;
                } else {
                    const double q = double(dy) / double(dx);
                    if (std::fabs(q) >= 1) {
                        t = (long long)std::trunc(P * double(d) / double(M));
                        u = (long long)std::trunc(t * (1 / q));
                    } else {
                        u = (long long)std::trunc(P * double(d) / double(M));
                        t = (long long)std::trunc(u * q);
                    }
                }
                if (base.Inside(x + u, r + t))
                    copy(x, r, x + u, r + t);
                else if (base.Inside(x + u, r - t))
                    copy(x, r, x + u, r - t);
                else if (base.Inside(x - u, r + t))
                    copy(x, r, x - u, r + t);
                else if (base.Inside(x - u, r - t))
                    copy(x, r, x - u, r - t);
            }
        }
    return cur;
}

void Spray(Dir dir, ZOvUrize& im, int a, int cx = 0, int cy = 0) {
    switch (dir) {
    case Dir::RightToLeft: im.SprayMoveRightToLeft(a); break;
    case Dir::LeftToRight: im.SprayMoveLeftToRight(a); break;
    case Dir::TopToBottom: im.SprayMoveTopToBottom(a); break;
    case Dir::BottomToTop: im.SprayMoveBottomToTop(a); break;
    case Dir::FromCenter: im.SprayMoveFromCenter(a); break;
    case Dir::FromPoint: im.SprayMoveFromPoint(a, cx, cy); break;
    }
}

// A base and a current of different seeded bytes, so that a pixel left unwritten
// shows.
std::unique_ptr<ZOvUrize> Prepared(int w, int h) {
    return SeededImageWithCurrent(w, h, 9, 90);
}

using MotionSprayThreads = ParallelThreadsTest;

struct Case {
    Dir dir;
    int a, cx, cy;
};

const Case kCases[] = {
    {Dir::RightToLeft, 2, 0, 0},   {Dir::RightToLeft, 300, 0, 0}, {Dir::LeftToRight, 10, 0, 0},
    {Dir::LeftToRight, 301, 0, 0}, {Dir::TopToBottom, 7, 0, 0},   {Dir::TopToBottom, 300, 0, 0},
    {Dir::BottomToTop, 10, 0, 0},  {Dir::BottomToTop, 299, 0, 0}, {Dir::FromCenter, 2, 0, 0},
    {Dir::FromCenter, 10, 0, 0},   {Dir::FromCenter, 300, 0, 0},  {Dir::FromPoint, 10, 0, 0},
    {Dir::FromPoint, 300, 5, 3},   {Dir::FromPoint, 33, 12, 0},   {Dir::FromPoint, 300, -9, 70},
    // Far outside: the corner distances' squares pass 32 bits.
    {Dir::FromPoint, 300, -60000, -45000}, {Dir::FromPoint, 120, 3, 2000000000},
};

TEST_F(MotionSprayThreads, EveryDirectionMatchesItsPlainRuleAtEveryThreadCount) {
    struct Size {
        int w, h;
    };
    // 49 and 46 are lengths where P x / W and P (x / W) truncate apart.
    const Size sizes[] = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {13, 9}, {40, 33}, {64, 3}, {49, 46}, {46, 49}};
    for (const Case& c : kCases)
        for (const Size s : sizes) {
            auto start = Prepared(s.w, s.h);
            const Pic want = Reference(c.dir, Pic::Of(start->basePixels, *start), Pic::Of(start->currentPixels, *start),
                                       c.a, c.cx, c.cy);
            for (int threads : {1, 3, 8}) {
                effect::SetParallelThreads(threads);
                RecordingHost host;
                auto im = Prepared(s.w, s.h);
                Spray(c.dir, *im, c.a, c.cx, c.cy);
                EXPECT_EQ(FirstDifference(want, im->currentPixels), "")
                    << Name(c.dir) << " a=" << c.a << " (" << c.cx << "," << c.cy << ") on " << s.w << "x" << s.h
                    << " at " << threads << " thread(s)";
                EXPECT_EQ(host.pos, s.h);
            }
        }
}

// ---- what the definitions promise --------------------------------------------------

// Base pixel (x, r) holds blue x, green r, red 7; the current starts all 255, which no
// base pixel holds in red.
struct Addressed {
    std::unique_ptr<ZOvUrize> im;
    explicit Addressed(int w, int h) : im(SeededImage(w, h)) {
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x) SetPixel(im->basePixels, *im, x, r, {7, r, x});
        im->currentPixels = NewSeededBuffer(*im, 1);
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x) SetPixel(im->currentPixels, *im, x, r, {255, 255, 255});
    }
    bool Written(int x, int r) const { return PixelAt(im->currentPixels, *im, x, r).r == 7; }
    int SourceColumn(int x, int r) const { return PixelAt(im->currentPixels, *im, x, r).b; }
    int SourceRow(int x, int r) const { return PixelAt(im->currentPixels, *im, x, r).g; }
};

// Column 0 is multiplied by 0: every pixel there is written with its own base pixel,
// whatever the radius. Likewise the top row of a picture taller than the largest
// shift (150 at a = 300), and the bottom row from bottom to top.
TEST(MotionSprayRules, TheEdgeWhereTheReachStartsNeverMoves) {
    for (int a : {2, 11, 300}) {
        Addressed p(200, 160);
        p.im->SprayMoveLeftToRight(a);
        for (int r = 0; r < 160; ++r) {
            ASSERT_TRUE(p.Written(0, r)) << a << " row " << r;
            ASSERT_EQ(p.SourceColumn(0, r), 0) << a << " row " << r;
            ASSERT_EQ(p.SourceRow(0, r), r) << a << " row " << r;
        }
        Addressed q(160, 200);
        q.im->SprayMoveTopToBottom(a);
        Addressed b(160, 200);
        b.im->SprayMoveBottomToTop(a);
        for (int x = 0; x < 160; ++x) {
            ASSERT_EQ(q.SourceRow(x, 199), 199) << a << " column " << x;
            ASSERT_EQ(b.SourceRow(x, 0), 0) << a << " column " << x;
            ASSERT_EQ(q.SourceColumn(x, 199), x);
        }
    }
}

// The centre pixel keeps what the current held, and it still makes its draw (the
// pixels after it match the rule, checked above); pixels of its row take pixels of
// that row, those of its column pixels of that column. Odd and even sizes, a thin
// picture, and a point on the picture's edge.
TEST(MotionSprayRules, TheCentreIsNotWrittenAndItsRowAndColumnMoveAlongThemselves) {
    struct Shape {
        int w, h, cx, cy;  // cx < 0: the picture's centre
    };
    for (const Shape s : {Shape{31, 21, -1, 0}, Shape{40, 50, -1, 0}, Shape{1, 9, -1, 0}, Shape{9, 1, -1, 0},
                          Shape{30, 20, 0, 0}, Shape{30, 20, 29, 7}, Shape{30, 20, 11, 19}})
        for (int a : {5, 300}) {
            Addressed p(s.w, s.h);
            const bool centre = s.cx < 0;
            const int cx = centre ? s.w / 2 : s.cx, cy = centre ? s.h / 2 : s.cy;
            if (centre)
                p.im->SprayMoveFromCenter(a);
            else
                p.im->SprayMoveFromPoint(a, cx, cy);
            const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + " centre " +
                                     std::to_string(cx) + "," + std::to_string(cy) + " a " + std::to_string(a);
            EXPECT_FALSE(p.Written(cx, cy)) << what;
            for (int x = 0; x < s.w; ++x)
                if (x != cx && p.Written(x, cy)) {
                    EXPECT_EQ(p.SourceRow(x, cy), cy) << what << " column " << x;
                }
            for (int r = 0; r < s.h; ++r)
                if (r != cy && p.Written(cx, r)) {
                    EXPECT_EQ(p.SourceColumn(cx, r), cx) << what << " row " << r;
                }
        }
}

// A preview scales the radius down to 0 or below: it counts as 1, the draw remainder
// is 0, and every pixel but the centre is its own base pixel.
TEST(MotionSprayRules, ARadiusBelowOneMovesNothing) {
    const Pic base = Seeded(12, 7, 4);
    using Kernel = void (*)(ConstImageView, ImageView, int, RowProgress);
    struct Row {
        Kernel kernel;
        int cx, cy;  // the unwritten centre, or -1
    };
    const auto fromPoint = [](ConstImageView src, ImageView dst, int a, RowProgress progress) {
        spray::SprayMoveFromPoint(src, dst, a, 3, 4, progress);
    };
    const Row rows[] = {{spray::SprayMoveRightToLeft, -1, -1}, {spray::SprayMoveLeftToRight, -1, -1},
                        {spray::SprayMoveTopToBottom, -1, -1}, {spray::SprayMoveBottomToTop, -1, -1},
                        {spray::SprayMoveFromCenter, 6, 3},    {fromPoint, 3, 4}};
    for (int a : {1, 0, -3})
        for (const Row& row : rows) {
            Pic out(12, 7);
            row.kernel(base.In(), out.Out(), a, {});
            if (row.cx >= 0) {
                for (int c = 0; c < 3; ++c) {
                    EXPECT_EQ(out.At(row.cx, row.cy, c), kPadding) << a;
                    out.At(row.cx, row.cy, c) = base.At(row.cx, row.cy, c);
                }
            }
            EXPECT_EQ(FirstDifference(base, out), "") << a << " centre " << row.cx;
        }
}

// On a view whose rows run top down (a preview's copy) the draws and the directions
// still follow the picture rows from the bottom.
TEST(MotionSprayRules, TopDownViewsGiveTheRowsOfTheBottomUpResult) {
    const int w = 17, h = 12;
    const Pic up = Seeded(w, h, 6, true);
    Pic down(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) down.At(x, h - 1 - y, c) = up.At(x, y, c);
    for (int k = 0; k < 3; ++k) {
        Pic upOut(w, h, true), downOut(w, h, false);
        if (k == 0) {
            spray::SprayMoveTopToBottom(up.In(), upOut.Out(), 9, {});
            spray::SprayMoveTopToBottom(down.In(), downOut.Out(), 9, {});
        } else if (k == 1) {
            spray::SprayMoveLeftToRight(up.In(), upOut.Out(), 9, {});
            spray::SprayMoveLeftToRight(down.In(), downOut.Out(), 9, {});
        } else {
            spray::SprayMoveFromPoint(up.In(), upOut.Out(), 30, 5, 2, {});
            spray::SprayMoveFromPoint(down.In(), downOut.Out(), 30, 5, 2, {});
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(downOut.At(x, h - 1 - y, c), upOut.At(x, y, c)) << k << " at " << x << "," << y;
    }
}

}  // namespace
