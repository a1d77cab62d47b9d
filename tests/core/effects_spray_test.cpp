// The sprays, sand pictures, glass, noises and sheens against plain rules written
// here from their definitions: one generator walked pixel by pixel from srand(0),
// the candidates tried in each effect's own order, the in-place blur block by block.
// The members run at 1, 3 and 8 threads and must give the same bytes every time.
// Then the properties the definitions promise (uniform pictures, unshifted rows, the
// noise's running sign, the white spray's pattern) and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "effects/Catalogue.h"
#include "effects/Parallel.h"
#include "effects/filters/LinearFilters.h"
#include "effects_images.h"
#include "image/Random.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

using Bytes = std::vector<uint8_t>;

// ---- plain rules -----------------------------------------------------------------

// srand(0) / rand() as the effects define them.
struct Rand {
    uint32_t state = 0;
    int operator()() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

// A buffer of an image's layout, padding included.
struct Buf {
    int w, h, stride;
    Bytes bytes;
    uint8_t* At(int x, int y) { return &bytes[size_t(y) * stride + 3 * x]; }
    const uint8_t* At(int x, int y) const { return &bytes[size_t(y) * stride + 3 * x]; }
    bool Inside(int x, int y) const { return x >= 0 && x < w && y >= 0 && y < h; }
};

Buf BufOf(const uint8_t* p, const ZOvUrize& im) {
    return {im.width, im.height, im.Stride(), Bytes(p, p + im.BufferSize())};
}

double Y(const uint8_t* p) { return 0.11 * p[0] + 0.59 * p[1] + 0.3 * p[2]; }

void Put(uint8_t* p, int b, int g, int r) {
    p[0] = uint8_t(b);
    p[1] = uint8_t(g);
    p[2] = uint8_t(r);
}
void Copy(const uint8_t* from, uint8_t* to) { Put(to, from[0], from[1], from[2]); }

// The first of the (column, row) candidates inside the picture.
const uint8_t* FirstInside(const Buf& b, std::initializer_list<std::pair<int, int>> candidates) {
    for (auto [x, y] : candidates)
        if (b.Inside(x, y)) return b.At(x, y);
    return nullptr;
}

enum class M {
    Evenly,
    Horizontal,
    Vertical,
    Rising,
    Falling,
    Angle,
    White,
    Outline,
    Sand,
    SandOnWhite,
    SandOnBlack,
    CutGrid,
    CutHorizontal,
    CutVertical,
    Block,
    NoiseColor,
    NoiseGray,
    Pearl,
    Haze,
    Dullness,
    SoftGlow,
};

// One spray or sand picture: base is the picture, cur the current buffer as the
// effect finds it.
Buf RefSpray(M m, const Buf& base, Buf cur, int s, int p2) {
    Rand rnd;
    const auto off = [&] { return rnd() % s - s / 2; };
    const double theta = p2 * 3.14159265358979 * 0.005555555555555556;
    const double t = std::tan(theta);
    for (int y = 0; y < base.h; ++y)
        for (int x = 0; x < base.w; ++x) {
            uint8_t* out = cur.At(x, y);
            const uint8_t* src = nullptr;
            switch (m) {
            case M::Evenly: {
                const int dy = off(), dx = off();
                src = FirstInside(base, {{x + dx, y + dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}});
                break;
            }
            case M::Horizontal: {
                const int d = off();
                src = FirstInside(base, {{x + d, y}, {x - d, y}});
                break;
            }
            case M::Vertical: {
                const int d = off();
                src = FirstInside(base, {{x, y + d}, {x, y - d}});
                break;
            }
            case M::Rising: {
                const int d = off();
                src = FirstInside(base, {{x + d, y + d}, {x + d, y - d}, {x - d, y + d}, {x - d, y - d}});
                break;
            }
            case M::Falling: {
                const int d = off();
                src = FirstInside(base, {{x - d, y + d}, {x - d, y - d}, {x + d, y + d}, {x + d, y - d}});
                break;
            }
            case M::Angle: {
                const int o = off();
                int dx, dy;
                if (std::fabs(t) >= 1) {
                    const double inv = 1 / t;
                    dy = o;
                    dx = static_cast<int>(std::trunc(o * inv));
                } else {
                    dx = o;
                    dy = static_cast<int>(std::trunc(o * t));
                }
                src = FirstInside(base, {{x + dx, y + dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}});
                break;
            }
            case M::White: {
                const int dy = off(), dx = off(), r3 = rnd();
                if (r3 % 2 == 0) {
                    Put(out, 255, 255, 255);
                    continue;
                }
                src = FirstInside(base, {{x + dx, y + dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}});
                break;
            }
            case M::Outline: {
                const int dy = off(), dx = off();
                if (!base.Inside(x + dx, y + dy)) {
                    Put(out, 255, 255, 255);
                } else {
                    const uint8_t* c = base.At(x + dx, y + dy);
                    if (Y(out) > Y(c) + p2)
                        Copy(c, out);
                    else
                        Put(out, 255, 255, 255);
                }
                continue;
            }
            case M::Sand:
            case M::SandOnWhite:
            case M::SandOnBlack: {
                const int dy = off(), dx = off();
                const uint8_t* c =
                    FirstInside(base, {{x + dx, y + dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}});
                const bool brighter = c && Y(c) > Y(out);
                const int cb = (uint32_t(p2) >> 16) & 255, cg = (uint32_t(p2) >> 8) & 255, cr = uint32_t(p2) & 255;
                if (m == M::Sand) {
                    if (!c) continue;
                    if (brighter)
                        Copy(c, out);
                    else
                        Put(out, 255, 255, 255);
                } else if (m == M::SandOnWhite) {
                    if (brighter)
                        Put(out, cb, cg, cr);
                    else
                        Put(out, 255, 255, 255);
                } else {
                    if (!c || brighter)
                        Put(out, 0, 0, 0);
                    else
                        Put(out, cb, cg, cr);
                }
                continue;
            }
            default: ADD_FAILURE();
            }
            if (src) Copy(src, out);
        }
    return cur;
}

Buf RefGlass(M m, const Buf& base, Buf cur, int a) {
    Rand rnd;
    for (int r = 0; r < base.h; ++r) {
        const int t = static_cast<int>(a * std::sin(double(r)));
        const int k = ((r + 1) % a) + 1;
        for (int x = 0; x < base.w; ++x) {
            const int u = static_cast<int>(a * std::sin(double(x)));
            const uint8_t* src = nullptr;
            if (m == M::CutGrid)
                src = FirstInside(base, {{x + u, r + t}, {x + u, r - t}, {x - u, r + t}, {x - u, r - t}});
            else if (m == M::CutHorizontal)
                src = FirstInside(base, {{x, r + t}, {x, r - t}});
            else if (m == M::CutVertical)
                src = FirstInside(base, {{x + u, r}, {x - u, r}});
            else {
                const int p = rnd() % k;
                const int dr = p - p / 2;
                const int c = ((x + 1) % a) + 1;
                const int q = rnd() % c;
                const int dc = q - q / 2;
                src = FirstInside(base, {{x + dc, r + dr}, {x + dc, r - dr}, {x - dc, r + dr}, {x - dc, r - dr}});
            }
            if (src) Copy(src, cur.At(x, r));
        }
    }
    return cur;
}

Buf RefNoise(bool grey, const Buf& base, Buf cur, int a) {
    Rand rnd;
    int v = a;
    const auto add = [](int byte, int v) { return std::clamp(byte + v, 0, 255); };
    for (int y = 0; y < base.h; ++y)
        for (int x = 0; x < base.w; ++x) {
            const uint8_t* in = base.At(x, y);
            uint8_t* out = cur.At(x, y);
            if (grey) {
                if ((rnd() % v) % 2 != 0) v = -v;
                for (int c = 0; c < 3; ++c) out[c] = uint8_t(add(in[c], v));
            } else {
                for (int c = 0; c < 3; ++c) {
                    if ((rnd() % v) % 2 != 0) v = -v;
                    out[c] = uint8_t(add(in[c], v));
                }
            }
        }
    return cur;
}

// The cone of 11 x 11 as tabulated, rows 0..5 (6..10 mirror them).
constexpr int kCone[6][11] = {
    {1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1}, {2, 2, 3, 4, 4, 4, 4, 4, 3, 2, 2}, {2, 3, 4, 4, 5, 5, 5, 4, 4, 3, 2},
    {3, 4, 4, 5, 6, 6, 6, 5, 4, 4, 3}, {3, 4, 5, 6, 7, 7, 7, 6, 5, 4, 3}, {3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3},
};
int Cone(int i, int j) { return kCone[i <= 5 ? i : 10 - i][j]; }

// Reflection about the edge pixel, repeated until inside.
int Mirror(int i, int n) {
    if (n == 1) return 0;
    const int period = 2 * (n - 1);
    i %= period;
    if (i < 0) i += period;
    return i < n ? i : period - i;
}

// ConvolveOver with the cone: interior rows upward, then the border blocks in their
// order; each pixel reads the buffer as it stands. On a picture narrower or lower than
// the window the bands are cut so that no pixel is done twice.
void RefConeInPlace(Buf& p) {
    const int g = 5;
    const auto bands = [g](int n) {
        const int low = std::min(g, n);
        return std::array<std::pair<int, int>, 3>{{{0, low}, {g, std::max(g, n - g)}, {std::max(n - g, low), n}}};
    };
    const auto rows = bands(p.h), cols = bands(p.w);
    enum { L, Mid, H };
    // interior, top-right corner, right strip, top strip, bottom-left corner, left
    // strip, bottom strip, bottom-right corner, top-left corner
    constexpr int order[9][2] = {{Mid, Mid}, {H, H}, {Mid, H}, {H, Mid}, {L, L}, {Mid, L}, {L, Mid}, {L, H}, {H, L}};
    for (const auto& [rb, cb] : order)
        for (int y = rows[rb].first; y < rows[rb].second; ++y)
            for (int x = cols[cb].first; x < cols[cb].second; ++x) {
                int sum[3] = {0, 0, 0};
                for (int i = 0; i < 11; ++i)
                    for (int j = 0; j < 11; ++j) {
                        const uint8_t* q = p.At(Mirror(x - g + j, p.w), Mirror(y - g + i, p.h));
                        for (int c = 0; c < 3; ++c) sum[c] += Cone(i, j) * q[c];
                    }
                for (int c = 0; c < 3; ++c) p.At(x, y)[c] = uint8_t(std::clamp(sum[c] / 472, 0, 255));
            }
}

// The sheen of the picture `cur` (the current buffer as the command leaves it).
Buf RefSheen(M m, Buf cur, int s) {
    const Buf picture = cur;
    const Buf sprayed = RefSpray(M::Evenly, picture, cur, s, 0);
    Buf over = sprayed;
    for (int pass = 0; pass < 6; ++pass) RefConeInPlace(over);
    Buf out = over;
    for (int y = 0; y < cur.h; ++y)
        for (int x = 0; x < cur.w; ++x) {
            const uint8_t* p = picture.At(x, y);
            const uint8_t* q = over.At(x, y);
            uint8_t* o = out.At(x, y);
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(p[c] - q[c]);
                if (m == M::Pearl) o[c] = uint8_t(255 - d);
                if (m == M::SoftGlow) o[c] = uint8_t(d);
            }
            if (m == M::Haze) Copy(Y(p) > Y(q) ? p : q, o);
            if (m == M::Dullness) Copy(Y(p) < Y(q) ? p : q, o);
        }
    return out;
}

Buf Reference(M m, const Buf& base, const Buf& cur, int p1, int p2) {
    switch (m) {
    case M::CutGrid:
    case M::CutHorizontal:
    case M::CutVertical:
    case M::Block: return RefGlass(m, base, cur, p1);
    case M::NoiseColor:
    case M::NoiseGray: return RefNoise(m == M::NoiseGray, base, cur, p1);
    case M::Pearl:
    case M::Haze:
    case M::Dullness:
    case M::SoftGlow: return RefSheen(m, cur, p1);
    default: return RefSpray(m, base, cur, p1, p2);
    }
}

// ---- the members -----------------------------------------------------------------

void RunMember(M m, ZOvUrize& im, int p1, int p2) {
    switch (m) {
    case M::Evenly: return im.SprayEvenly(p1);
    case M::Horizontal: return im.SprayHorizontal(p1);
    case M::Vertical: return im.SprayVertical(p1);
    case M::Rising: return im.SprayRisingDiagonal(p1);
    case M::Falling: return im.SprayFallingDiagonal(p1);
    case M::Angle: return im.SprayAtAngle(p1, p2);
    case M::White: return im.SprayWhite(p1);
    case M::Outline: return im.SprayOutline(p1, p2);
    case M::Sand: return im.PaintSand(p1);
    case M::SandOnWhite: return im.PaintSandOnWhite(p1, uint32_t(p2));
    case M::SandOnBlack: return im.PaintSandOnBlack(p1, uint32_t(p2));
    case M::CutGrid: return im.CutGlassGrid(p1);
    case M::CutHorizontal: return im.CutGlassHorizontal(p1);
    case M::CutVertical: return im.CutGlassVertical(p1);
    case M::Block: return im.BlockGlass(p1);
    case M::NoiseColor: return im.AddNoiseColor(p1);
    case M::NoiseGray: return im.AddNoiseGray(p1);
    case M::Pearl: return im.AddPearlSheen(p1);
    case M::Haze: return im.AddHaze(p1);
    case M::Dullness: return im.AddDullness(p1);
    case M::SoftGlow: return im.AddSoftGlow(p1);
    }
}

struct Case {
    const char* name;
    M method;
    int p1, p2 = 0;
};

// Sizes against the largest offsets, angles either side of the diagonal, colours
// with distinct bytes.
const Case kCases[] = {
    {"SprayEvenly 2", M::Evenly, 2},
    {"SprayEvenly 10", M::Evenly, 10},
    {"SprayEvenly 11", M::Evenly, 11},
    {"SprayEvenly 300", M::Evenly, 300},
    {"SprayHorizontal 7", M::Horizontal, 7},
    {"SprayVertical 7", M::Vertical, 7},
    {"SprayRisingDiagonal 9", M::Rising, 9},
    {"SprayFallingDiagonal 9", M::Falling, 9},
    {"SprayAtAngle 10 0", M::Angle, 10, 0},
    {"SprayAtAngle 10 30", M::Angle, 10, 30},
    {"SprayAtAngle 10 45", M::Angle, 10, 45},
    {"SprayAtAngle 10 -45", M::Angle, 10, -45},
    {"SprayAtAngle 13 -70", M::Angle, 13, -70},
    {"SprayAtAngle 10 90", M::Angle, 10, 90},
    {"SprayAtAngle 10 -90", M::Angle, 10, -90},
    {"SprayWhite 6", M::White, 6},
    {"SprayOutline 8 0", M::Outline, 8, 0},
    {"SprayOutline 8 10", M::Outline, 8, 10},
    {"SprayOutline 300 50", M::Outline, 300, 50},
    {"PaintSand 5", M::Sand, 5},
    {"PaintSand 100", M::Sand, 100},
    {"PaintSandOnWhite 6", M::SandOnWhite, 6, 0x123456},
    {"PaintSandOnBlack 6", M::SandOnBlack, 6, 0x89ABCD},
    {"PaintSandOnBlack 300", M::SandOnBlack, 300, 0x89ABCD},
    {"CutGlassGrid 10", M::CutGrid, 10},
    {"CutGlassGrid 300", M::CutGrid, 300},
    {"CutGlassHorizontal 4", M::CutHorizontal, 4},
    {"CutGlassVertical 4", M::CutVertical, 4},
    {"BlockGlass 2", M::Block, 2},
    {"BlockGlass 7", M::Block, 7},
    {"BlockGlass 300", M::Block, 300},
    {"AddNoiseColor 1", M::NoiseColor, 1},
    {"AddNoiseColor 2", M::NoiseColor, 2},
    {"AddNoiseColor 50", M::NoiseColor, 50},
    {"AddNoiseGray 3", M::NoiseGray, 3},
    {"AddNoiseGray 255", M::NoiseGray, 255},
    {"AddPearlSheen 10", M::Pearl, 10},
    {"AddHaze 4", M::Haze, 4},
    {"AddDullness 10", M::Dullness, 10},
    {"AddSoftGlow 30", M::SoftGlow, 30},
};

struct Size {
    int w, h;
};

// A base and a current of different seeded bytes (padding kPadding), so that a pixel
// left alone, or compared with its own current value, shows. A sheen's picture is its
// current buffer.
std::unique_ptr<ZOvUrize> Prepared(Size s, uint32_t seed) {
    auto im = SeededImage(s.w, s.h, seed);
    im->currentPixels = NewSeededBuffer(*im, seed + 50);
    return im;
}

std::string FirstDifference(const Bytes& got, const Bytes& want, const ZOvUrize& im) {
    if (got.size() != want.size()) return "sizes differ";
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            return "byte " + std::to_string(i) + " (row " + std::to_string(i / im.Stride()) + ", column " +
                   std::to_string(i % im.Stride() / 3) + "): " + std::to_string(got[i]) + " not " +
                   std::to_string(want[i]);
    return "";
}

class SprayThreads : public ::testing::Test {
protected:
    void TearDown() override { effect::SetParallelThreads(0); }
};

TEST_F(SprayThreads, EveryMethodMatchesItsPlainRuleAtEveryThreadCount) {
    // Tiny pictures, pictures around the blur window, one tall enough for many bands.
    const Size sizes[] = {{1, 1}, {3, 2}, {2, 5}, {10, 10}, {11, 12}, {23, 17}, {31, 64}};
    for (const Case& c : kCases)
        for (const Size s : sizes) {
            auto start = Prepared(s, 7);
            const Buf want = Reference(c.method, BufOf(start->basePixels, *start), BufOf(start->currentPixels, *start),
                                       c.p1, c.p2);
            for (int threads : {1, 3, 8}) {
                effect::SetParallelThreads(threads);
                RecordingHost host;
                auto im = Prepared(s, 7);
                RunMember(c.method, *im, c.p1, c.p2);
                ASSERT_NE(im->currentPixels, nullptr);
                EXPECT_EQ(FirstDifference(BufOf(im->currentPixels, *im).bytes, want.bytes, *im), "")
                    << c.name << " on " << s.w << "x" << s.h << " at " << threads << " thread(s)";
            }
        }
}

// The blur's row wavefront and the bands only split pictures wider than a few spans.
TEST_F(SprayThreads, SheensOnAWidePictureMatchTheirRuleAtEveryThreadCount) {
    const Size s{530, 24};
    auto start = Prepared(s, 3);
    for (M m : {M::Pearl, M::Haze}) {
        const Buf want = RefSheen(m, BufOf(start->currentPixels, *start), 10);
        for (int threads : {1, 3, 8}) {
            effect::SetParallelThreads(threads);
            RecordingHost host;
            auto im = Prepared(s, 3);
            RunMember(m, *im, 10, 0);
            EXPECT_EQ(FirstDifference(BufOf(im->currentPixels, *im).bytes, want.bytes, *im), "")
                << int(m) << " at " << threads << " thread(s)";
        }
    }
}

TEST(SprayRandom, DiscardLeavesTheStateOfThatManyDraws) {
    for (uint64_t n : {0ull, 1ull, 2ull, 3ull, 1000ull, 123457ull, 4000000ull}) {
        EffectRandom walked(0), jumped(0);
        for (uint64_t i = 0; i < n; ++i) walked.Next();
        jumped.Discard(n);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(jumped.Next(), walked.Next()) << n;
    }
    // The period is 2^32: a whole turn comes back to the start.
    EffectRandom turned(12345), start(12345);
    turned.Discard(uint64_t(1) << 32);
    EXPECT_EQ(turned.Next(), start.Next());
}

// ---- properties --------------------------------------------------------------------

std::unique_ptr<ZOvUrize> Uniform(Size s, Rgb c) {
    auto im = SeededImage(s.w, s.h, 1);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) SetPixel(im->basePixels, *im, x, y, c);
    im->currentPixels = CopyOf(im->basePixels, *im);
    return im;
}

bool AllAre(const uint8_t* buffer, const ZOvUrize& im, Rgb c) {
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            if (!(PixelAt(buffer, im, x, y) == c)) return false;
    return true;
}

// On a uniform picture large enough that every pixel has a source (s = 10 reaches 5
// either way on a 23 x 17 picture).
TEST(SprayProperties, UniformPicturesGiveThePictureWhiteBlackOrTheColour) {
    const Rgb grey{90, 140, 200}, white{255, 255, 255}, black{0, 0, 0}, colour{0x56, 0x34, 0x12};
    struct Want {
        M method;
        int p2;
        Rgb result;
    };
    const Want wants[] = {
        {M::Evenly, 0, grey},        {M::Horizontal, 0, grey},   {M::Vertical, 0, grey},
        {M::Rising, 0, grey},        {M::Falling, 0, grey},      {M::Angle, 0, grey},
        {M::Angle, 33, grey},        {M::Angle, -80, grey},      {M::Outline, 0, white},
        {M::Sand, 0, white},         {M::SandOnWhite, 0x123456, white},
        {M::SandOnBlack, 0x123456, colour},
        {M::Pearl, 0, white},        {M::SoftGlow, 0, black},    {M::Haze, 0, grey},
        {M::Dullness, 0, grey},
    };
    for (const Want& w : wants) {
        RecordingHost host;
        auto im = Uniform({23, 17}, grey);
        RunMember(w.method, *im, 10, w.p2);
        EXPECT_TRUE(AllAre(im->currentPixels, *im, w.result)) << int(w.method);
    }
}

TEST(SprayProperties, PicturesSmallerThanTheOffsetsLeaveWhiteOrBlackWhereNoSourceIs) {
    // 3 x 3 at s = 300: offsets up to 150, so most pixels have no source.
    const Rgb grey{90, 140, 200};
    for (M m : {M::Evenly, M::Sand, M::SandOnWhite, M::SandOnBlack}) {
        auto im = Uniform({3, 3}, grey);
        const Buf want = RefSpray(m, BufOf(im->basePixels, *im), BufOf(im->currentPixels, *im), 300, 0x123456);
        int none = 0;
        {
            // Count the pixels without a source from the draws themselves.
            Rand rnd;
            for (int i = 0; i < 9; ++i) {
                const int dy = rnd() % 300 - 150, dx = rnd() % 300 - 150;
                const int x = i % 3, y = i / 3;
                none += !((x + dx >= 0 && x + dx < 3) || (x - dx >= 0 && x - dx < 3)) ||
                        !((y + dy >= 0 && y + dy < 3) || (y - dy >= 0 && y - dy < 3));
            }
        }
        ASSERT_GT(none, 4);
        RecordingHost host;
        RunMember(m, *im, 300, 0x123456);
        EXPECT_EQ(BufOf(im->currentPixels, *im).bytes, want.bytes) << int(m);
        int white = 0, black = 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                white += PixelAt(im->currentPixels, *im, x, y) == Rgb{255, 255, 255};
                black += PixelAt(im->currentPixels, *im, x, y) == Rgb{0, 0, 0};
            }
        if (m == M::SandOnWhite) {
            EXPECT_EQ(white, 9);
        } else if (m == M::SandOnBlack) {
            EXPECT_EQ(black, none);
        } else if (m == M::Evenly) {
            EXPECT_TRUE(AllAre(im->currentPixels, *im, grey));
        }
    }
}

// Which pixels the white spray paints depends only on the picture's size.
TEST(SprayProperties, TheWhiteSprayPaintsTheSamePixelsWhateverThePictureAndSize) {
    const Size s{29, 21};
    std::vector<bool> first;
    for (auto [seed, size] : {std::pair{1u, 2}, std::pair{9u, 300}, std::pair{4u, 17}}) {
        auto im = Prepared(s, seed);
        for (int y = 0; y < s.h; ++y)  // no white pixel of its own
            for (int x = 0; x < s.w; ++x) SetPixel(im->basePixels, *im, x, y, {x, y, 100});
        RecordingHost host;
        im->SprayWhite(size);
        std::vector<bool> white;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) white.push_back(PixelAt(im->currentPixels, *im, x, y) == Rgb{255, 255, 255});
        if (first.empty()) {
            first = white;
            const auto n = std::count(white.begin(), white.end(), true);
            EXPECT_GT(n, s.w * s.h / 3);
            EXPECT_LT(n, 2 * s.w * s.h / 3);
        }
        EXPECT_EQ(white, first) << size;
    }
}

// A base whose pixels tell where they came from: red the column, green the row.
std::unique_ptr<ZOvUrize> Positions(Size s) {
    auto im = Prepared(s, 5);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) SetPixel(im->basePixels, *im, x, y, {x, y, 77});
    return im;
}

// sin 0 = 0: row 0 never moves up or down and column 0 never sideways. The grid still
// shifts row 0's pixels along it and column 0's along that; the single-direction cuts
// leave the whole row (horizontal) or column (vertical) as it was.
TEST(GlassProperties, CutGlassLeavesRowZeroAndColumnZero) {
    const Size s{40, 30};
    for (M m : {M::CutGrid, M::CutHorizontal, M::CutVertical})
        for (int amplitude : {2, 10, 300}) {
            auto im = Positions(s);
            // As the command leaves it: a pixel without a source keeps its own bytes.
            std::copy_n(im->basePixels, im->BufferSize(), im->currentPixels);
            RecordingHost host;
            RunMember(m, *im, amplitude, 0);
            const std::string what = std::to_string(int(m)) + " " + std::to_string(amplitude);
            for (int x = 0; x < s.w; ++x) {
                const Rgb p = PixelAt(im->currentPixels, *im, x, 0);
                EXPECT_EQ(p.g, 0) << what << " at column " << x;
                if (m == M::CutHorizontal) {
                    EXPECT_EQ(p.r, x) << what << " at column " << x;
                }
            }
            for (int y = 0; y < s.h; ++y) {
                const Rgb p = PixelAt(im->currentPixels, *im, 0, y);
                EXPECT_EQ(p.r, 0) << what << " at row " << y;
                if (m == M::CutVertical) {
                    EXPECT_EQ(p.g, y) << what << " at row " << y;
                }
            }
            EXPECT_EQ(PixelAt(im->currentPixels, *im, 0, 0), (Rgb{0, 0, 77}));
        }
}

TEST(GlassProperties, BlockGlassLeavesTheLastRowAndColumnOfEachBlockUnshifted) {
    const Size s{60, 45};
    for (int a : {2, 3, 7, 16}) {
        auto im = Positions(s);
        RecordingHost host;
        im->BlockGlass(a);
        const int most = (a - 1) - (a - 1) / 2;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                const Rgb p = PixelAt(im->currentPixels, *im, x, y);
                if (y % a == a - 1) {
                    EXPECT_EQ(p.g, y) << a << " at " << x << "," << y;
                }
                if (x % a == a - 1) {
                    EXPECT_EQ(p.r, x) << a << " at " << x << "," << y;
                }
                EXPECT_LE(std::abs(p.g - y), most);
                EXPECT_LE(std::abs(p.r - x), most);
            }
    }
}

// The noise's sign runs on through the whole raster: each byte is the base's moved
// by a, with the direction of the byte before it flipped exactly at the odd draws,
// also from the last byte of a row to the first of the next. At the int's top the
// byte plus the amount passes the int range and must still clamp to 255.
TEST(NoiseProperties, TheSignCarriesFromByteToByteAndAcrossRows) {
    const Size s{7, 9};
    for (const int a : {50, INT_MAX})
        for (bool grey : {false, true}) {
            auto im = Uniform(s, {128, 128, 128});
            RecordingHost host;
            effect::SetParallelThreads(8);
            grey ? im->AddNoiseGray(a) : im->AddNoiseColor(a);
            effect::SetParallelThreads(0);
            Rand rnd;
            int sign = 1;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x)
                    for (int c = 0; c < 3; ++c) {
                        if ((!grey || c == 0) && rnd() % a % 2 == 1) sign = -sign;
                        EXPECT_EQ(im->currentPixels[size_t(y) * im->Stride() + 3 * x + c],
                                  std::clamp<int64_t>(128 + sign * int64_t{a}, 0, 255))
                            << a << (grey ? " grey " : " colour ") << x << "," << y << "," << c;
                    }
        }
}

TEST(NoiseProperties, AmountOneAddsOneEverywhereAndStopsAt255) {
    for (bool grey : {false, true}) {
        auto im = Prepared({13, 11}, 2);
        SetPixel(im->basePixels, *im, 3, 4, {255, 255, 0});
        const Bytes base = BufOf(im->basePixels, *im).bytes;
        RecordingHost host;
        grey ? im->AddNoiseGray(1) : im->AddNoiseColor(1);
        for (int y = 0; y < im->height; ++y)
            for (int i = 0; i < 3 * im->width; ++i) {
                const size_t at = size_t(y) * im->Stride() + i;
                EXPECT_EQ(im->currentPixels[at], std::min(base[at] + 1, 255));
            }
    }
}

TEST(NoiseProperties, GreyNoiseKeepsGreyPixelsGrey) {
    auto im = Prepared({16, 16}, 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) SetPixel(im->basePixels, *im, x, y, {x * 16, x * 16, x * 16});
    RecordingHost host;
    im->AddNoiseGray(37);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const Rgb p = PixelAt(im->currentPixels, *im, x, y);
            EXPECT_TRUE(p.r == p.g && p.g == p.b) << x << "," << y;
        }
}

// The sheens make their own base and over layer and release both; the progress
// stays within the 9 x height the command sets. Tiny pictures are smaller than the
// blur's window: every read stays inside (the sanitizer builds watch that).
TEST(SheenProperties, NoHelperBuffersAreLeftAndTheProgressFitsItsRange) {
    for (M m : {M::Pearl, M::Haze, M::Dullness, M::SoftGlow})
        for (Size s : {Size{1, 1}, Size{3, 2}, Size{10, 10}, Size{11, 11}, Size{12, 40}}) {
            RecordingHost host;
            auto im = Prepared(s, 8);
            im->overPixels = NewSeededBuffer(*im, 9);
            const Buf want = RefSheen(m, BufOf(im->currentPixels, *im), 10);
            RunMember(m, *im, 10, 0);
            EXPECT_EQ(im->basePixels, nullptr);
            EXPECT_EQ(im->overPixels, nullptr);
            EXPECT_EQ(BufOf(im->currentPixels, *im).bytes, want.bytes) << int(m) << " " << s.w << "x" << s.h;
            EXPECT_EQ(host.pos, 2 * s.h + 6 * std::max(0, s.h - 10));
            EXPECT_LE(host.pos, 9 * s.h);
        }
}

// Sizes that would divide by zero do nothing at all; the cut glass has no size and
// takes any amplitude.
TEST(SprayRefusals, SizesBelowOneChangeNothing) {
    for (M m : {M::Evenly, M::Horizontal, M::Vertical, M::Rising, M::Falling, M::Angle, M::White, M::Outline,
                M::Sand, M::SandOnWhite, M::SandOnBlack, M::Block, M::NoiseColor, M::NoiseGray, M::Pearl, M::Haze,
                M::Dullness, M::SoftGlow})
        for (int size : {0, -1, -300}) {
            RecordingHost host;
            auto im = Prepared({9, 7}, 6);
            const Bytes base = BufOf(im->basePixels, *im).bytes, current = BufOf(im->currentPixels, *im).bytes;
            RunMember(m, *im, size, 0);
            ASSERT_NE(im->basePixels, nullptr);
            EXPECT_EQ(BufOf(im->basePixels, *im).bytes, base) << int(m) << " " << size;
            EXPECT_EQ(BufOf(im->currentPixels, *im).bytes, current) << int(m) << " " << size;
            EXPECT_EQ(im->overPixels, nullptr);
            EXPECT_EQ(host.pos, 0);
        }
    auto im = Positions({20, 15});
    const Buf want = RefGlass(M::CutGrid, BufOf(im->basePixels, *im), BufOf(im->currentPixels, *im), -7);
    RecordingHost host;
    im->CutGlassGrid(-7);
    EXPECT_EQ(BufOf(im->currentPixels, *im).bytes, want.bytes);
}

// Without a current buffer the effects make one, zero-filled, and write into it; the
// sprays leave the pixels without a source at 0.
TEST(SprayRefusals, AMissingCurrentIsMadeZeroFilled) {
    auto im = SeededImage(5, 4, 3);
    RecordingHost host;
    const Buf zero{5, 4, im->Stride(), Bytes(im->BufferSize(), 0)};
    const Buf want = RefSpray(M::Evenly, BufOf(im->basePixels, *im), zero, 300, 0);
    im->SprayEvenly(300);
    ASSERT_NE(im->currentPixels, nullptr);
    EXPECT_EQ(BufOf(im->currentPixels, *im).bytes, want.bytes);
}

// The even spray's range also holds what the sketches (from 1) and Japanese paper (up to
// a tenth of the longer side) pass it.
TEST(SprayCatalogue, EveryMemberHasItsRowWithTheDialogsRanges) {
    struct Row {
        const char* name;
        double min, max, start;
    };
    const Row rows[] = {
        {"SprayEvenly", 1, 3000, 10},        {"SprayHorizontal", 2, 300, 10},   {"SprayVertical", 2, 300, 10},
        {"SprayRisingDiagonal", 2, 300, 10}, {"SprayFallingDiagonal", 2, 300, 10}, {"SprayAtAngle", 2, 300, 10},
        {"SprayWhite", 2, 300, 10},          {"SprayOutline", 2, 300, 10},      {"PaintSand", 2, 300, 100},
        {"PaintSandOnWhite", 2, 300, 100},   {"PaintSandOnBlack", 2, 300, 100}, {"CutGlassGrid", 2, 300, 10},
        {"CutGlassHorizontal", 2, 300, 10},  {"CutGlassVertical", 2, 300, 10}, {"BlockGlass", 2, 300, 10},
        {"AddNoiseColor", 1, 255, 50},       {"AddNoiseGray", 1, 255, 50},      {"AddPearlSheen", 2, 300, 10},
        {"AddHaze", 2, 300, 10},             {"AddDullness", 2, 300, 10},       {"AddSoftGlow", 2, 300, 10},
    };
    for (const Row& r : rows) {
        const effect::Entry* e = effect::FindEffect(r.name);
        ASSERT_NE(e, nullptr) << r.name;
        ASSERT_FALSE(e->params.empty());
        EXPECT_EQ(e->params[0].min, r.min) << r.name;
        EXPECT_EQ(e->params[0].max, r.max) << r.name;
        EXPECT_EQ(e->params[0].defaultValue, r.start) << r.name;
    }
    EXPECT_EQ(effect::FindEffect("SprayAtAngle")->params.at(1).min, -90);
    EXPECT_EQ(effect::FindEffect("SprayAtAngle")->params.at(1).max, 90);
    EXPECT_EQ(effect::FindEffect("SprayOutline")->params.at(1).max, 50);
    EXPECT_EQ(effect::FindEffect("AddHaze")->frees, unsigned(effect::kBase | effect::kOver));
}

}  // namespace
