// The six blinds, the button bevel and the picture frame against plain rules written
// here from their definitions, at 1, 3 and 8 threads; then the worked numbers of the
// definitions (stripe offsets, the clamp between the two passes, the bevel's bands
// and corners, the frame's bands), and kernels on top-down views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "effects/Parallel.h"
#include "effects/frame/FrameKernels.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

// ---- plain rules -----------------------------------------------------------------
// (x, r): column and buffer row, r = 0 at the bottom; W x H the picture.

int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

enum class Dir { Vertical, Horizontal, Left, Right };

// Gives the stripe position of pixel (x, r) before the modulo. Vertical counts columns from the
// left. Horizontal counts rows down from the top, so r = H - 1 gives 0. Left counts from the
// bottom-left pixel. Right counts from the bottom-right pixel, so on a 25 x 3 picture (24, 0) is 0
// and (0, 0) is 24.
int K(Dir d, int x, int r, int W, int H) {
    switch (d) {
    case Dir::Vertical: return x;
    case Dir::Horizontal: return H - 1 - r;
    case Dir::Left: return x + r;
    case Dir::Right: return (W - 1 - x) + r;
    }
    return 0;
}

// Each colour byte of `to` = rule(x, r, channel, byte of `from`).
using PixelRule = std::function<int(int x, int r, int c, int v)>;
// Applies `rule` to the three colour bytes of every pixel in a from-sized area, reading from
// `from` and writing into `to`. Because `to` is taken by value, the caller's picture is untouched
// and any byte outside the colour channels keeps what `to` held. Passing the same picture as both
// gives a processed copy of it, which Reference uses as the middle picture of the two-pass blinds.
Pic Apply(const Pic& from, Pic to, const PixelRule& rule) {
    for (int r = 0; r < from.h; ++r)
        for (int x = 0; x < from.w; ++x)
            for (int c = 0; c < 3; ++c) to.At(x, r, c) = static_cast<uint8_t>(rule(x, r, c, from.At(x, r, c)));
    return to;
}

// Each byte gains (K mod a - a/2) x ratio, truncated toward zero by the cast and then clamped to
// 0..255. With a = 10 and ratio 0.5, position 0 gives -5 x 0.5 = -2.5, which becomes -2. Position
// 6 gives 0.5, which becomes 0. For odd a = 11, a/2 is 5, so positions 0..10 give -5..5.
PixelRule BlindRule(Dir d, int a, double ratio, int W, int H) {
    return [=](int x, int r, int, int v) {
        const int p = K(d, x, r, W, H) % a - a / 2;
        return Clamp(v + static_cast<int>(p * ratio));
    };
}

// L and Bt count from 0 at the left and bottom edges, while Rt and T count from 1 at the right and
// top, so the right and top bands are one pixel narrower. In each corner the nearer edge wins, and
// a tie goes to the top or bottom band, except the origin pixel, which takes A. With h = 3 on 10 x
// 10: (2, 2) ties and gives -B; (9, 9) has Rt = T = 1 and gives B. With h = 0 every offset is 0.
int Bevel(int x, int r, int W, int H, int h, int A, int B) {
    const int L = x, Rt = W - x, Bt = r, T = H - r;
    if (L < h && Bt < h) return (L == 0 && Bt == 0) || L < Bt ? A : -B;
    if (Rt < h && T < h) return Rt < T ? -A : B;
    if (L < h && T < h) return L < T ? A : B;
    if (Rt < h && Bt < h) return Rt < Bt ? -A : -B;
    // Outside the corners the bands are tested left, top, bottom, right. The order only decides
    // when the picture is narrower or shorter than two bands, so that a pixel lies in both
    // opposite bands.
    if (L < h) return A;
    if (T < h) return B;
    if (Bt < h) return -B;
    if (Rt < h) return -A;
    return 0;
}

// Uses the same counting as the bevel. With c = 3 and W = 10, x < 3 paints columns 0..2 and W - x
// < 3 paints columns 8 and 9. With c = 1 only the left column and bottom row are painted, and with
// c = 0 nothing is.
bool InFrame(int x, int r, int W, int H, int c) { return x < c || W - x < c || r < c || H - r < c; }

// ---- the members -----------------------------------------------------------------

enum class M { Vertical, Horizontal, Left, Right, Grid, Both, Button, Frame };

// Field a is the stripe width, the bevel height or the frame width, depending on m.
struct Case {
    const char* name;
    M m;
    int a;
    double p1, p2;  // ratios; or the bevel's A and B; or the frame's colour (p1)
};

// Builds the expected current picture: every rule reads base, and the result is written into a
// copy of current.
Pic Reference(const Case& c, const Pic& base, const Pic& current) {
    const int W = base.w, H = base.h;
    switch (c.m) {
    case M::Vertical: return Apply(base, current, BlindRule(Dir::Vertical, c.a, c.p1, W, H));
    case M::Horizontal: return Apply(base, current, BlindRule(Dir::Horizontal, c.a, c.p1, W, H));
    case M::Left: return Apply(base, current, BlindRule(Dir::Left, c.a, c.p1, W, H));
    case M::Right: return Apply(base, current, BlindRule(Dir::Right, c.a, c.p1, W, H));
    // The first pass runs from base into a copy of base, so its clamp happens before the second
    // pass reads it. The second pass writes into the copy of current.
    case M::Grid:
        return Apply(Apply(base, base, BlindRule(Dir::Vertical, c.a, c.p1, W, H)), current,
                     BlindRule(Dir::Horizontal, c.a, c.p2, W, H));
    case M::Both:
        return Apply(Apply(base, base, BlindRule(Dir::Left, c.a, c.p1, W, H)), current,
                     BlindRule(Dir::Right, c.a, c.p2, W, H));
    case M::Button:
        return Apply(base, current, [&](int x, int r, int, int v) {
            return Clamp(v + Bevel(x, r, W, H, c.a, int(c.p1), int(c.p2)));
        });
    case M::Frame: {
        // Channel ch takes byte ch of the colour counting from the low byte, so channel 0 (blue)
        // gets the lowest byte and channel 2 (red) the highest of the three.
        const int colour = int(c.p1);  // 0xRRGGBB; bytes blue, green, red
        return Apply(base, current, [&](int x, int r, int ch, int v) {
            return InFrame(x, r, W, H, c.a) ? (colour >> (8 * ch)) & 0xFF : v;
        });
    }
    }
    return current;
}

// Runs the member under test for the same case. The packed frame colour is passed as red, green,
// blue in that order, the reverse of the byte order Reference paints.
void RunMember(const Case& c, ZOvUrize& im) {
    switch (c.m) {
    case M::Vertical: im.AddBlindsVertical(c.a, c.p1); break;
    case M::Horizontal: im.AddBlindsHorizontal(c.a, c.p1); break;
    case M::Left: im.AddBlindsLeftDiagonal(c.a, c.p1); break;
    case M::Right: im.AddBlindsRightDiagonal(c.a, c.p1); break;
    case M::Grid: im.AddBlindsGrid(c.a, c.p1, c.p2); break;
    case M::Both: im.AddBlindsBothDiagonals(c.a, c.p1, c.p2); break;
    case M::Button: im.AddButtonBevel(c.a, int(c.p1), int(c.p2)); break;
    case M::Frame: {
        const int colour = int(c.p1);
        im.AddPictureFrame(c.a, uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour));
        break;
    }
    }
}

// Each pass reports one progress step per row, so the two-pass members step twice per row.
int Passes(M m) { return m == M::Grid || m == M::Both ? 2 : 1; }

// Covers stripe and frame widths larger than most sizes below (150, 40), a bevel height of 0, and
// ratios and bevel amounts large enough to reach the clamp.
const Case kCases[] = {
    {"vertical 30 3.0", M::Vertical, 30, 3.0, 0},
    {"vertical 10 -0.5", M::Vertical, 10, -0.5, 0},
    {"horizontal 10 2.5", M::Horizontal, 10, 2.5, 0},
    {"horizontal 11 25.5", M::Horizontal, 11, 25.5, 0},
    {"left 10 -3.3", M::Left, 10, -3.3, 0},
    {"left 150 1.7", M::Left, 150, 1.7, 0},
    {"right 13 4.4", M::Right, 13, 4.4, 0},
    {"right 10 -25.5", M::Right, 10, -25.5, 0},
    {"grid 10 5 5", M::Grid, 10, 5.0, 5.0},
    {"grid 12 -7.1 2.2", M::Grid, 12, -7.1, 2.2},
    {"both 10 5 -5", M::Both, 10, 5.0, -5.0},
    {"both 17 25.5 25.5", M::Both, 17, 25.5, 25.5},
    {"button 3 40 -70", M::Button, 3, 40, -70},
    {"button 9 255 255", M::Button, 9, 255, 255},
    {"button 0 128 128", M::Button, 0, 128, 128},
    {"frame 3", M::Frame, 3, 0x123456, 0},
    {"frame 1", M::Frame, 1, 0xFFFFFF, 0},
    {"frame 40", M::Frame, 40, 0x00FF80, 0},
};

struct Size {
    int w, h;
};

// Every call uses the same seeds, so the expectation built on one image is compared with results
// from fresh images of the same size.
std::unique_ptr<ZOvUrize> Prepared(Size s) {
    return SeededImageWithCurrent(s.w, s.h, 9, 99);
}

using BlindThreads = ParallelThreadsTest;

// The expectation is built once per case and size, then each thread count runs on a fresh image.
// The test checks that current matches byte for byte, that base is unchanged, and that the
// progress position equals rows times passes.
TEST_F(BlindThreads, EveryMemberMatchesItsPlainRuleAndKeepsTheBase) {
    const Size sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {10, 10}, {23, 41}, {160, 70}};
    for (const Case& c : kCases)
        for (const Size s : sizes) {
            auto start = Prepared(s);
            const Pic base = Pic::Of(start->basePixels, *start);
            const Pic want = Reference(c, base, Pic::Of(start->currentPixels, *start));
            for (int threads : {1, 3, 8}) {
                effect::SetParallelThreads(threads);
                // The host is created before the run and collects the progress the member reports;
                // pos is read after the run.
                RecordingHost host;
                auto im = Prepared(s);
                RunMember(c, *im);
                const std::string what = std::string(c.name) + " on " + std::to_string(s.w) + "x" +
                                         std::to_string(s.h) + " at " + std::to_string(threads) + " thread(s)";
                EXPECT_EQ(FirstDifference(want, im->currentPixels), "") << what;
                // The two-pass blinds keep their first pass to themselves.
                EXPECT_EQ(FirstDifference(base, im->basePixels), "") << what;
                EXPECT_EQ(host.pos, Passes(c.m) * s.h) << what;
            }
        }
}

// ---- the worked numbers ------------------------------------------------------------

// A uniform grey picture through a member: the offset each pixel received.
struct Offsets {
    std::unique_ptr<ZOvUrize> im;
    // Reads the offset from green minus the grey 128. It is exact only while the offset stays
    // within -128..127, so the clamp never hides it.
    int At(int x, int r) const { return PixelAt(im->currentPixels, *im, x, r).g - 128; }
};
// Base is filled with grey 128 before the run, and the host stays alive for the whole run.
Offsets OnGrey(int w, int h, const std::function<void(ZOvUrize&)>& run) {
    RecordingHost host;
    Offsets o{SeededImage(w, h)};
    o.im->FillBase(128, 128, 128);
    run(*o.im);
    return o;
}

TEST(BlindNumbers, StripeOffsetsTruncateTowardZero) {
    struct Row {
        int a;
        double ratio;
        std::vector<int> offsets;
    };
    std::vector<int> start;
    // Thirty offsets from -45 to 42 in steps of 3. With a = 30 and ratio 3, (position - 15) x 3 is
    // exact, so no truncation applies.
    for (int v = -45; v <= 42; v += 3) start.push_back(v);
    const Row rows[] = {
        {30, 3.0, start},
        {10, 0.5, {-2, -2, -1, -1, 0, 0, 0, 1, 1, 2}},
        {10, -0.5, {2, 2, 1, 1, 0, 0, 0, -1, -1, -2}},
        {11, 1.0, {-5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5}},
    };
    for (const Row& row : rows) {
        // Guards the table so that it holds exactly one offset per stripe position.
        ASSERT_EQ(row.offsets.size(), size_t(row.a));
        // Two stripes across, so the second repeats the first.
        const Offsets o = OnGrey(2 * row.a, 1, [&](ZOvUrize& im) { im.AddBlindsVertical(row.a, row.ratio); });
        // x % a maps each column of the second stripe onto the same column of the first.
        for (int x = 0; x < 2 * row.a; ++x)
            EXPECT_EQ(o.At(x, 0), row.offsets[size_t(x % row.a)]) << row.a << " " << row.ratio << " column " << x;
    }
}

// With ratio 0 every offset truncates to 0, so each direction, including both two-pass members,
// leaves current equal to base.
TEST(BlindNumbers, RatioZeroCopiesThePictureInEveryDirection) {
    for (M m : {M::Vertical, M::Horizontal, M::Left, M::Right, M::Grid, M::Both}) {
        RecordingHost host;
        auto im = Prepared({23, 17});
        RunMember({"", m, 10, 0.0, 0.0}, *im);
        EXPECT_EQ(FirstDifference(Pic::Of(im->basePixels, *im), im->currentPixels, true), "") << int(m);
    }
}

TEST(BlindNumbers, StripesStartAtTheTopRowAndTheBottomRightPixel) {
    // a = 10, ratio 1: position 0 has offset -5.
    const Offsets horizontal = OnGrey(3, 25, [](ZOvUrize& im) { im.AddBlindsHorizontal(10, 1.0); });
    EXPECT_EQ(horizontal.At(0, 24), -5);  // top row
    // (2, 14) lies 10 rows below the top, and 10 mod 10 = 0, so it gets -5. (2, 15) lies 9 rows
    // down, giving position 9 and offset 4.
    EXPECT_EQ(horizontal.At(2, 14), -5);
    EXPECT_EQ(horizontal.At(2, 15), 4);
    EXPECT_EQ(horizontal.At(1, 0), -1);  // 24 rows down: position 4
    const Offsets right = OnGrey(25, 3, [](ZOvUrize& im) { im.AddBlindsRightDiagonal(10, 1.0); });
    EXPECT_EQ(right.At(24, 0), -5);  // bottom-right
    EXPECT_EQ(right.At(23, 0), -4);
    EXPECT_EQ(right.At(24, 1), -4);
    // (0, 0) is 24 from the bottom-right pixel, and 24 mod 10 = 4, so it gets -1.
    EXPECT_EQ(right.At(0, 0), -1);
    const Offsets left = OnGrey(25, 3, [](ZOvUrize& im) { im.AddBlindsLeftDiagonal(10, 1.0); });
    EXPECT_EQ(left.At(0, 0), -5);
    // (9, 1) is at position 10, and 10 mod 10 = 0, so it gets -5.
    EXPECT_EQ(left.At(9, 1), -5);
}

TEST(BlindNumbers, TheFirstPassClampsBeforeTheSecondAdds) {
    // a = 10, ratio 5: position 9 adds +20, position 1 adds -20. Pixel (9, 8) of a
    // 10 x 10 picture is at vertical position 9 and horizontal position 10 - 1 - 8 = 1;
    // pixel (9, 0) of the diagonals at left position 9 and right position 0 + 0 = 0.
    struct Row {
        M m;
        int x, r;
        double ratio2;
        int want;
    };
    // For the grid, 250 + 20 = 270 clamps to 255 in the first pass, then 255 - 20 gives 235 rather
    // than 250. For both diagonals, ratio 8 at position 0 gives -5 x 8 = -40, so 255 - 40 gives
    // 215.
    for (const Row& row : {Row{M::Grid, 9, 8, 5.0, 235}, Row{M::Both, 9, 0, 8.0, 215}}) {
        RecordingHost host;
        auto im = SeededImage(10, 10);
        im->FillBase(250, 250, 250);
        RunMember({"", row.m, 10, 5.0, row.ratio2}, *im);
        EXPECT_EQ(PixelAt(im->currentPixels, *im, row.x, row.r).g, row.want) << int(row.m);
        // Base stays at 250 because the first pass is kept out of base.
        EXPECT_EQ(PixelAt(im->basePixels, *im, row.x, row.r).g, 250) << int(row.m);
    }
}

TEST(ButtonNumbers, BandsAndCornersOfATenByTenPicture) {
    // h = 3, A = 40, B = 20.
    const Offsets o = OnGrey(10, 10, [](ZOvUrize& im) { im.AddButtonBevel(3, 40, 20); });
    struct Row {
        int x, r, offset;
    };
    const Row rows[] = {
        {0, 0, 40},  {2, 2, -20}, {1, 8, 40},  {1, 2, 40},  {2, 1, -20}, {1, 0, -20},  // bottom-left
        {9, 9, 20},  {8, 9, 20},  {9, 8, -40},                                          // top-right: T counts from 1
        {0, 9, 40},  {2, 8, 20},                                                       // top-left
        {9, 0, -20}, {8, 2, -20}, {9, 2, -40},                                         // bottom-right
        {0, 5, 40},  {2, 5, 40},  {3, 5, 0},   {7, 5, 0},   {8, 5, -40}, {9, 5, -40},   // left and right bands
        {5, 0, -20}, {5, 2, -20}, {5, 3, 0},   {5, 7, 0},   {5, 8, 20},  {5, 9, 20},    // bottom and top bands
    };
    for (const Row& row : rows) EXPECT_EQ(o.At(row.x, row.r), row.offset) << row.x << "," << row.r;
}

// Height 0 first leaves current equal to base. Then (0, 3) of a 12 x 7 picture lies only in the
// left band (Bt = 3, T = 4) and gets +100: blue 250 clamps to 255, green becomes 105, red becomes
// 228. (11, 3) has Rt = 1 and gets -100: blue 150, green clamps to 0, red 28. Rgb lists red,
// green, blue.
TEST(ButtonNumbers, HeightZeroCopiesAndOffsetsClamp) {
    RecordingHost host;
    auto im = Prepared({12, 7});
    im->AddButtonBevel(0, 255, 255);
    EXPECT_EQ(FirstDifference(Pic::Of(im->basePixels, *im), im->currentPixels, true), "");
    im->FillBase(250, 5, 128);  // blue, green, red
    im->AddButtonBevel(3, 100, 0);
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 0, 3), (Rgb{228, 105, 255}));
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 11, 3), (Rgb{28, 0, 150}));
}

TEST(FrameNumbers, FrameBandsOfTheWorkedSizes) {
    struct Row {
        int w, h, c;
        std::vector<int> columns, rows;  // the columns and rows painted whole
    };
    // Each row lists the whole columns and rows that are painted; every other pixel must equal
    // base. For 6 x 4 with c = 2, columns 0, 1 and 5 and rows 0, 1 and 3 are painted.
    const Row table[] = {
        {10, 10, 3, {0, 1, 2, 8, 9}, {0, 1, 2, 8, 9}},
        {10, 10, 1, {0}, {0}},
        {10, 10, 0, {}, {}},
        {6, 4, 2, {0, 1, 5}, {0, 1, 3}},
    };
    for (const Row& t : table) {
        RecordingHost host;
        auto im = Prepared({t.w, t.h});
        // Red 1, green 2, blue 3, expected back as Rgb{1, 2, 3}.
        im->AddPictureFrame(t.c, 1, 2, 3);
        const auto contains = [](const std::vector<int>& v, int i) {
            return std::find(v.begin(), v.end(), i) != v.end();
        };
        for (int r = 0; r < t.h; ++r)
            for (int x = 0; x < t.w; ++x) {
                const bool painted = contains(t.columns, x) || contains(t.rows, r);
                EXPECT_EQ(PixelAt(im->currentPixels, *im, x, r),
                          (painted ? Rgb{1, 2, 3} : PixelAt(im->basePixels, *im, x, r)))
                    << t.c << " on " << t.w << "x" << t.h << " at " << x << "," << r;
            }
    }
}

// ---- kernels on top-down views ---------------------------------------------------

// A dialog's region copy runs top row first: the kernels must find picture rows
// through the view, so the same picture stored either way gives the same picture.
TEST(FrameKernels, TopDownViewsGiveTheSamePicture) {
    const int w = 13, h = 11;
    const Pic up = Seeded(w, h, 4);
    // down is filled so that its row h - 1 - y holds up's row y. Each kernel then runs on both,
    // and the outputs are compared under the same mapping.
    Pic down(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) down.At(x, h - 1 - y, c) = up.At(x, y, c);
    using Run2 = std::function<void(ConstImageView, ImageView)>;
    const Run2 runs[] = {
        [](ConstImageView s, ImageView d) { frame::AddBlinds(s, d, 10, 2.0, frame::BlindDirection::Horizontal); },
        [](ConstImageView s, ImageView d) { frame::AddBlinds(s, d, 10, 2.0, frame::BlindDirection::RightDiagonal); },
        [](ConstImageView s, ImageView d) {
            frame::AddBlindsTwice(s, d, 10, 2.0, frame::BlindDirection::LeftDiagonal, -3.0,
                                  frame::BlindDirection::Horizontal);
        },
        [](ConstImageView s, ImageView d) { frame::AddButtonBevel(s, d, 4, 30, 60); },
        [](ConstImageView s, ImageView d) { frame::AddPictureFrame(s, d, 3, 9, 8, 7); },
    };
    for (size_t i = 0; i < std::size(runs); ++i) {
        Pic outUp(w, h), outDown(w, h, false);
        runs[i](up.In(), outUp.Out());
        runs[i](down.In(), outDown.Out());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(outUp.At(x, y, c), outDown.At(x, h - 1 - y, c)) << i << " at " << x << "," << y;
    }
}

TEST(FrameKernels, StripesNarrowerThanOneRefuseAndWiderThanThePictureHoldOneRamp) {
    // A width of 0 or -4 must leave dst exactly as it started; the two-pass kernel is refused even
    // though its second ratio is valid. With one stripe of 1000, positions x + r run 0..7, so the
    // products run from -5.00 to -4.93 and truncate to -5 or -4. Only the green channel is
    // checked.
    Pic src = Seeded(5, 4, 2), dst(5, 4);
    const Pic untouched = dst;
    frame::AddBlinds(src.In(), dst.Out(), 0, 3.0, frame::BlindDirection::Vertical);
    frame::AddBlindsTwice(src.In(), dst.Out(), -4, 3.0, frame::BlindDirection::Vertical, 1.0,
                          frame::BlindDirection::Horizontal);
    EXPECT_EQ(FirstDifference(untouched, dst), "");
    // One stripe of 1000: positions 0..7 of a 5 x 4 diagonal, offsets (p - 500) x 0.01.
    frame::AddBlinds(src.In(), dst.Out(), 1000, 0.01, frame::BlindDirection::LeftDiagonal);
    for (int r = 0; r < 4; ++r)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(dst.At(x, r, 1), Clamp(src.At(x, r, 1) + static_cast<int>((x + r - 500) * 0.01)));
}

}  // namespace
