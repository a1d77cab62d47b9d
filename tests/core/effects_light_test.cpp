// The glows against the plain source-by-source loops written here from their
// definition (every source, every channel, every offset of the square tested against
// the disc or the lines), on both ways of visiting the pairs and at 1, 3 and 8
// threads: dense and sparse sources, radii past the picture, a current buffer that
// starts below the picture. Then the lines' offsets, the bound the skipping rests on,
// and the members' frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects/light/GlowKernels.h"
#include "effects_images.h"

using namespace effects_test;
using light::GlowPath;
using light::Offset;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr double kPi = 3.14159265358979;
double Radians(int degrees) { return degrees * kPi * 0.005555555555555556; }

// ---- the plain loops ---------------------------------------------------------------

// Whether (dx, dy) lies on the line of angle a, by the rule its angle picks.
bool OnLine(int dx, int dy, double a) {
    if (std::fabs(a) <= kPi * 0.25) return dy == std::trunc(dx * std::tan(a));
    return dx == std::trunc(dy * std::tan(kPi * 0.5 - a));
}

// angles empty: the cloud (the whole disc).
void PlainGlow(ConstImageView base, ImageView cur, int radius, const std::vector<double>& angles, uint8_t threshold) {
    const auto byte = [](auto view, int x, int y, int k) -> auto& { return view.Row(y)[3 * x + k]; };
    for (int r = 0; r < base.height; ++r)
        for (int c = 0; c < base.width; ++c) {
            if (byte(base, c, r, 0) < threshold && byte(base, c, r, 1) < threshold && byte(base, c, r, 2) < threshold)
                continue;
            for (int k = 0; k < 3; ++k)
                for (int dy = -radius; dy <= radius; ++dy)
                    for (int dx = -radius; dx <= radius; ++dx) {
                        bool member = angles.empty();
                        for (double a : angles) member = member || OnLine(dx, dy, a);
                        if (!member) continue;
                        const int tx = c + dx, ty = r + dy;
                        if (tx < 0 || tx >= base.width || ty < 0 || ty >= base.height) continue;
                        const int q = dx * dx + dy * dy;
                        if (!(q < radius * radius)) continue;
                        const double d = std::sqrt(double(q)), s = byte(base, c, r, k), t = byte(base, tx, ty, k),
                                     R = radius;
                        const double v = (s / R) * (R - d) + d * (t / R);
                        const int iv = std::clamp(static_cast<int>(v), 0, 255);
                        if (byte(cur, tx, ty, k) < iv) byte(cur, tx, ty, k) = static_cast<uint8_t>(iv);
                    }
        }
}

// ---- pictures ------------------------------------------------------------------------

enum class Look {
    Seeded,  // random bytes: sources wherever a byte reaches the threshold
    Sparse,  // dark bytes (below 100) with a few bright pixels
};

std::unique_ptr<ZOvUrize> Picture(int w, int h, Look look, uint32_t seed) {
    auto im = SeededImage(w, h, seed);
    if (look == Look::Sparse) {
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < 3 * w; ++i) im->basePixels[size_t(y) * im->Stride() + i] %= 100;
        EffectRandom random(seed + 7);
        for (int n = 0; n < std::max(2, w * h / 60); ++n) {
            const int x = random.Next() % w, y = random.Next() % h;
            SetPixel(im->basePixels, *im, x, y, {random.Next() & 255, 255, 150 + random.Next() % 106});
        }
    }
    return im;
}

struct Glow {
    int radius;
    std::vector<double> angles;  // empty: the cloud
    uint8_t threshold;
};

void RunKernel(ConstImageView base, ImageView cur, const Glow& g) {
    switch (g.angles.size()) {
    case 0:
        light::GlowCloud(base, cur, g.radius, g.threshold);
        break;
    case 1:
        light::GlowLine(base, cur, g.radius, g.angles[0], g.threshold);
        break;
    case 2:
        light::GlowCross(base, cur, g.radius, g.angles[0], g.angles[1], g.threshold);
        break;
    default:
        light::GlowSnow(base, cur, g.radius, g.angles[0], g.angles[1], g.angles[2], g.threshold);
        break;
    }
}

std::string Name(const Glow& g) {
    std::string s = g.angles.empty() ? "cloud" : std::to_string(g.angles.size()) + " lines";
    return s + " r" + std::to_string(g.radius) + " threshold " + std::to_string(g.threshold);
}

class LightGlow : public ::testing::Test {
protected:
    void TearDown() override {
        effect::SetParallelThreads(0);
        light::SetGlowPath(GlowPath::Automatic);
    }

    // The kernel on every path and thread count against the plain loops, with the
    // current buffer starting as `start` (the base's copy unless given).
    static void ExpectPlain(const ZOvUrize& im, const Glow& g, std::optional<Bytes> start = std::nullopt) {
        SCOPED_TRACE(Name(g));
        const ConstImageView base = BufferView(im.basePixels, im);
        const Bytes initial = start ? *start : Bytes(im.basePixels, im.basePixels + im.BufferSize());
        Bytes expected = initial;
        PlainGlow(base, {expected.data(), im.width, im.height, im.Stride(), true}, g.radius, g.angles, g.threshold);
        for (GlowPath path : {GlowPath::Automatic, GlowPath::Gather, GlowPath::Scatter})
            for (int threads : {1, 3, 8}) {
                SCOPED_TRACE("path " + std::to_string(int(path)) + ", threads " + std::to_string(threads));
                light::SetGlowPath(path);
                effect::SetParallelThreads(threads);
                Bytes got = initial;
                RunKernel(base, {got.data(), im.width, im.height, im.Stride(), true}, g);
                ASSERT_EQ(got, expected);
            }
    }
};

TEST_F(LightGlow, EveryGlowMatchesThePlainLoopsOnEveryPathAndThreadCount) {
    const std::vector<double> snowDefaults = {Radians(-30), Radians(30), Radians(90)};
    struct Case {
        int w, h;
        Look look;
        Glow glow;
    };
    const Case cases[] = {
        // Dense sources of every strength.
        {23, 17, Look::Seeded, {6, {}, 200}},
        {23, 17, Look::Seeded, {11, {}, 240}},
        {31, 9, Look::Seeded, {3, {}, 0}},
        {23, 17, Look::Seeded, {9, {Radians(30)}, 230}},
        {23, 17, Look::Seeded, {12, {Radians(-60)}, 200}},
        {23, 17, Look::Seeded, {10, {Radians(45), Radians(-45)}, 220}},
        {23, 17, Look::Seeded, {10, snowDefaults, 240}},
        // Few bright pixels in a dark picture.
        {37, 29, Look::Sparse, {14, {}, 255}},
        {37, 29, Look::Sparse, {20, {}, 200}},
        {37, 29, Look::Sparse, {18, {Radians(0)}, 255}},
        {37, 29, Look::Sparse, {25, snowDefaults, 250}},
        // Radii past the picture's diagonal, and the dialogs' largest.
        {23, 17, Look::Seeded, {40, {}, 245}},
        {23, 17, Look::Seeded, {40, {Radians(-90), Radians(75)}, 230}},
        {9, 7, Look::Sparse, {150, {}, 255}},
        {9, 7, Look::Seeded, {150, snowDefaults, 250}},
        // Radius 1, and strips one pixel wide.
        {13, 11, Look::Seeded, {1, {}, 0}},
        {1, 19, Look::Seeded, {7, {}, 200}},
        {19, 1, Look::Seeded, {7, {Radians(20)}, 200}},
        {1, 1, Look::Seeded, {5, {}, 0}},
    };
    uint32_t seed = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const auto im = Picture(c.w, c.h, c.look, seed++);
        ExpectPlain(*im, c.glow);
    }
}

// A current buffer below the picture (the zero-filled one a member makes when there is
// none, or leftover bytes) is raised only where glow arrives: the targets the bound
// cannot cut short.
TEST_F(LightGlow, ACurrentBufferBelowThePictureMatchesThePlainLoops) {
    const auto im = Picture(29, 21, Look::Sparse, 11);
    const Bytes zeros(im->BufferSize(), 0);
    Bytes leftovers(im->BufferSize());
    for (size_t i = 0; i < leftovers.size(); ++i) leftovers[i] = uint8_t((i * 53) & 255);
    for (const Bytes& start : {zeros, leftovers}) {
        ExpectPlain(*im, {9, {}, 250}, start);
        ExpectPlain(*im, {13, {Radians(45), Radians(-45)}, 250}, start);
    }
}

// A source's own offset gives back its own bytes, so a lone source keeps its colour
// while its neighbours take the glow; at radius 1 that offset is all there is.
TEST_F(LightGlow, ALoneSourceKeepsItsColourAndRadiusOneChangesNothing) {
    auto im = SeededImage(31, 25, 4);
    for (int y = 0; y < im->height; ++y)
        for (int i = 0; i < 3 * im->width; ++i) im->basePixels[size_t(y) * im->Stride() + i] %= 60;
    SetPixel(im->basePixels, *im, 15, 12, {30, 255, 200});
    const ConstImageView base = BufferView(im->basePixels, *im);
    for (const Glow& g : {Glow{9, {}, 250}, Glow{9, {Radians(60), Radians(-10), Radians(90)}, 250}}) {
        SCOPED_TRACE(Name(g));
        Bytes cur(im->basePixels, im->basePixels + im->BufferSize());
        RunKernel(base, {cur.data(), im->width, im->height, im->Stride(), true}, g);
        EXPECT_EQ(PixelAt(cur.data(), *im, 15, 12), (Rgb{30, 255, 200}));
        EXPECT_NE(PixelAt(cur.data(), *im, 15, 13), PixelAt(im->basePixels, *im, 15, 13));
    }
    const auto seeded = Picture(23, 19, Look::Seeded, 5);
    for (const Glow& g : {Glow{1, {}, 0}, Glow{1, {Radians(45)}, 0}}) {
        Bytes cur(seeded->basePixels, seeded->basePixels + seeded->BufferSize());
        RunKernel(BufferView(seeded->basePixels, *seeded), {cur.data(), seeded->width, seeded->height, seeded->Stride(), true},
                  g);
        EXPECT_EQ(cur, Bytes(seeded->basePixels, seeded->basePixels + seeded->BufferSize())) << Name(g);
    }
}

// The Part's own figures for the lines' rules at the limits of the two rules.
TEST(LightLines, OffsetsOfTheListedAngles) {
    const auto has = [](const std::vector<Offset>& line, Offset o) {
        return std::find(line.begin(), line.end(), o) != line.end();
    };
    struct Case {
        int degrees;
        std::vector<Offset> on;
        std::vector<Offset> off;
    };
    const Case cases[] = {
        {0, {{-3, 0}, {0, 0}, {1, 0}, {5, 0}}, {{0, 1}, {1, 1}}},
        {30, {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {-2, -1}}, {{2, 0}, {1, 1}}},
        // tan(pi/4) with this pi is just below 1: one row beside the diagonal.
        {45, {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {-1, 0}, {-2, -1}, {-3, -2}}, {{1, 1}, {2, 2}, {-1, -1}}},
        {-45, {{1, 0}, {2, -1}, {-2, 1}, {-1, 0}}, {{1, -1}, {-1, 1}}},
        {60, {{0, 1}, {1, 2}, {1, 3}, {2, 4}, {-1, -2}}, {{1, 1}, {2, 3}}},
        // At -90 degrees the cotangent is about -3.2e-15 and truncates to 0.
        {90, {{0, -5}, {0, 0}, {0, 1}, {0, 5}}, {{1, 5}, {-1, -5}}},
        {-90, {{0, -5}, {0, 0}, {0, 1}, {0, 5}}, {{1, 5}, {-1, -5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const std::vector<Offset> line = light::LineOffsets(5, Radians(c.degrees));
        EXPECT_EQ(line.size(), 11u);
        for (const Offset& o : c.on) EXPECT_TRUE(has(line, o)) << o.dx << "," << o.dy;
        for (const Offset& o : c.off) EXPECT_FALSE(has(line, o)) << o.dx << "," << o.dy;
        for (const Offset& o : line) EXPECT_TRUE(OnLine(o.dx, o.dy, Radians(c.degrees))) << o.dx << "," << o.dy;
    }
}

// Equal angles make a cross the line itself, and +-90 degrees the same stroke.
TEST_F(LightGlow, CoincidingLinesGiveTheSingleLine) {
    const auto im = Picture(33, 27, Look::Seeded, 9);
    const ConstImageView base = BufferView(im->basePixels, *im);
    const auto run = [&](const Glow& g) {
        Bytes cur(im->basePixels, im->basePixels + im->BufferSize());
        RunKernel(base, {cur.data(), im->width, im->height, im->Stride(), true}, g);
        return cur;
    };
    for (int degrees : {0, 30, 45, -70}) {
        const double a = Radians(degrees);
        EXPECT_EQ(run({15, {a, a}, 235}), run({15, {a}, 235})) << degrees;
        EXPECT_EQ(run({15, {a, a, a}, 235}), run({15, {a}, 235})) << degrees;
    }
    EXPECT_EQ(run({15, {Radians(90), Radians(-90)}, 235}), run({15, {Radians(90)}, 235}));
}

// The skip rests on v <= max(s, t) holding after rounding and truncation: every byte
// pair at every distance of small radii, and a spread of distances at the largest.
TEST(LightBound, TheGlowNeverExceedsTheBrighterOfItsTwoBytes) {
    for (int radius : {1, 2, 3, 7, 20, 150}) {
        const int step = radius > 20 ? 97 : 1;
        const double R = radius;
        for (int q = 0; q < radius * radius; q += step) {
            const double d = std::sqrt(double(q));
            for (int s = 0; s < 256; ++s)
                for (int t = 0; t < 256; ++t) {
                    const double v = (s / R) * (R - d) + d * (t / R);
                    if (static_cast<int>(v) > std::max(s, t)) FAIL() << radius << " " << q << " " << s << " " << t;
                }
        }
    }
}

// The members: base to current, a missing current made zero-filled, one progress step
// per row, nothing without a base.
TEST(LightMembers, MembersRunTheKernelsOnTheBuffers) {
    const auto im = Picture(21, 15, Look::Seeded, 13);
    const ConstImageView base = BufferView(im->basePixels, *im);
    const auto plain = [&](const std::vector<double>& angles, bool fromZero) {
        Bytes cur = fromZero ? Bytes(im->BufferSize(), 0) : Bytes(im->basePixels, im->basePixels + im->BufferSize());
        PlainGlow(base, {cur.data(), im->width, im->height, im->Stride(), true}, 7, angles, 235);
        return cur;
    };
    const auto current = [&] { return Bytes(im->currentPixels, im->currentPixels + im->BufferSize()); };
    const double a = Radians(30), b = Radians(-45), c = Radians(90);

    ReleaseBuffer(im->currentPixels);
    im->currentPixels = nullptr;
    im->DiffuseLightCloud(7, 235);
    EXPECT_EQ(current(), plain({}, true));

    const std::vector<std::pair<std::vector<double>, std::function<void()>>> members = {
        {{}, [&] { im->DiffuseLightCloud(7, 235); }},
        {{a}, [&] { im->DiffuseLightLine(7, a, 235); }},
        {{a, b}, [&] { im->DiffuseLightCross(7, a, b, 235); }},
        {{a, b, c}, [&] { im->DiffuseLightSnow(7, a, b, c, 235); }},
    };
    for (const auto& [angles, run] : members) {
        std::memcpy(im->currentPixels, im->basePixels, im->BufferSize());
        run();
        EXPECT_EQ(current(), plain(angles, false)) << angles.size();
    }

    const auto empty = std::make_unique<ZOvUrize>();
    empty->DiffuseLightCloud(7, 0);
    EXPECT_EQ(empty->currentPixels, nullptr);
}

TEST(LightKernels, OneProgressStepPerRow) {
    const auto im = Picture(17, 13, Look::Seeded, 2);
    const ConstImageView base = BufferView(im->basePixels, *im);
    for (int threads : {1, 8}) {
        effect::SetParallelThreads(threads);
        for (const Glow& g : {Glow{5, {}, 200}, Glow{5, {Radians(10), Radians(80)}, 200}, Glow{0, {}, 200}}) {
            Bytes cur(im->basePixels, im->basePixels + im->BufferSize());
            int steps = 0;
            auto count = [&](int n) { steps += n; };
            const ImageView view{cur.data(), im->width, im->height, im->Stride(), true};
            if (g.angles.empty())
                light::GlowCloud(base, view, g.radius, g.threshold, count);
            else
                light::GlowCross(base, view, g.radius, g.angles[0], g.angles[1], g.threshold, count);
            EXPECT_EQ(steps, im->height) << Name(g) << " threads " << threads;
        }
    }
    effect::SetParallelThreads(0);
}

}  // namespace
