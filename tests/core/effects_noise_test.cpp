// The noise effects against plain rules written here from their definitions: the
// grid and random blocks over a copy of the base, and the 3 x 3 median, sorted the
// slow way, on every path and at several thread counts. Then the cases the rules
// single out (edges, refusals, tiny images) and the dialog's previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects/filters/NoiseKernels.h"
#include "effects_images.h"
#include "filter_modes.h"
#include "support/RecordingHost.h"

using namespace effects_test;
using noise::MedianPath;

namespace {

using Bytes = std::vector<uint8_t>;

// The whole buffer is copied, padding included, so the comparisons also catch bytes written past a
// row's pixels; a null buffer gives an empty vector, which is what a current buffer the effect
// never made compares against.
Bytes Snapshot(const uint8_t* p, const ZOvUrize& im) { return p ? Bytes(p, p + im.BufferSize()) : Bytes(); }

// A base of seeded bytes and a current buffer of other seeded bytes, so that a byte
// the effect should leave alone shows when it is written. `levels` keeps only the
// bytes 0, 1, 254 and 255, where ties decide the median.
std::unique_ptr<ZOvUrize> Prepared(int w, int h, uint32_t seed, bool levels = false) {
    // The current buffer is seeded with seed + 100, so it differs from the base and any byte the
    // effect copies or leaves alone can be told apart.
    auto im = SeededImage(w, h, seed);
    im->currentPixels = NewSeededBuffer(*im, seed + 100);
    if (levels)
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < 3 * w; ++i) {
                // Only the 3 * w colour bytes of each row are mapped; padding keeps its seeded
                // bytes.
                uint8_t& b = im->basePixels[size_t(y) * im->Stride() + i];
                // The low two bits pick the level: a byte 0x46 has low bits 2 and becomes 254, so
                // a 3 x 3 window often holds equal bytes around its middle.
                b = std::array<uint8_t, 4>{0, 1, 254, 255}[b & 3];
            }
    return im;
}

uint8_t& At(Bytes& b, const ZOvUrize& im, int x, int y, int channel) {
    // Channel 0 is blue, 1 green and 2 red, as PaintRule writes them; rows are stride apart, not 3
    // * width.
    return b[size_t(y) * im.Stride() + 3 * x + channel];
}

// ---- plain rules -----------------------------------------------------------------

Bytes MedianRule(const ZOvUrize& im, const Bytes& currentBefore) {
    // Starting from the current buffer leaves its one-pixel frame as it was, and an image narrower
    // or shorter than 3 pixels has no interior, so the rule returns it unchanged.
    Bytes out = currentBefore;
    for (int y = 1; y <= im.height - 2; ++y)
        for (int x = 1; x <= im.width - 2; ++x)
            for (int c = 0; c < 3; ++c) {
                std::array<uint8_t, 9> v;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        v[n++] = im.basePixels[size_t(y + dy) * im.Stride() + 3 * (x + dx) + c];
                // After sorting nine bytes, v[4] is the median: the four levels
                // {0,0,0,1,1,254,255,255,255} give 1.
                std::sort(v.begin(), v.end());
                At(out, im, x, y, c) = v[4];
            }
    return out;
}

// The base's colour bytes over the current buffer (its padding kept).
Bytes CopyRule(const ZOvUrize& im, const Bytes& currentBefore) {
    // Copies only 3 * width bytes a row, so the current buffer's padding survives, as it must for
    // the whole-buffer comparison.
    Bytes out = currentBefore;
    for (int y = 0; y < im.height; ++y)
        std::copy_n(im.basePixels + size_t(y) * im.Stride(), 3 * im.width, out.begin() + ptrdiff_t(y) * im.Stride());
    return out;
}

void PaintRule(Bytes& out, const ZOvUrize& im, int x, int y, Rgb c) {
    // Blocks reaching past the right or top edge are cut by skipping the pixels outside, not
    // moved.
    if (x < 0 || y < 0 || x >= im.width || y >= im.height) return;
    At(out, im, x, y, 0) = uint8_t(c.b);
    At(out, im, x, y, 1) = uint8_t(c.g);
    At(out, im, x, y, 2) = uint8_t(c.r);
}

// The step count is what the effect is expected to report: the image's height first, then sy for
// each band. A 7 x 5 image with steps of 100 has one band at y = 0 and reports 5 + 100 = 105.
Bytes EvenRule(const ZOvUrize& im, const Bytes& before, Rgb c, int sx, int sy, int bw, int bh, int* steps) {
    Bytes out = CopyRule(im, before);
    *steps = im.height;
    for (int y = 0; y < im.height; y += sy) {
        *steps += sy;
        // Block sides of 0 or below leave the inner loops empty, so those cases paint nothing but
        // still copy the base.
        for (int x = 0; x < im.width; x += sx)
            for (int j = 0; j < bh; ++j)
                for (int i = 0; i < bw; ++i) PaintRule(out, im, x + i, y + j, c);
    }
    return out;
}

// A fresh generator seeded with 0 on each call gives the same draws every time, which the repeat
// check below relies on.
Bytes RandomRule(const ZOvUrize& im, const Bytes& before, Rgb c, int bw, int bh, int divisor, int* steps) {
    Bytes out = CopyRule(im, before);
    *steps = im.height;
    EffectRandom random(0);
    // Positions stop bh rows and bw columns short of the far edges, so an image no larger than the
    // block draws nothing; each position takes one draw whether or not it paints, and each row
    // adds one step.
    for (int y = 0; y < im.height - bh; ++y) {
        ++*steps;
        for (int x = 0; x < im.width - bw; ++x)
            if (random.Next() % divisor == 0)
                for (int j = 0; j < bh; ++j)
                    for (int i = 0; i < bw; ++i) PaintRule(out, im, x + i, y + j, c);
    }
    return out;
}

// ---- paths and threads -----------------------------------------------------------

using Mode = PathMode<MedianPath>;
using InMode = InPathMode<MedianPath>;
// Every combination of the three median paths with 1, 3 and 8 threads, built by PathModes.
std::vector<Mode> Modes() { return PathModes({MedianPath::Plain, MedianPath::Sse2, MedianPath::Avx512}, {1, 3, 8}); }

// ---------------------------------------------------------------------------------

// Widths around the vector sizes: 3 (w - 2) bytes per row cross 16 and 64 there.
TEST(RemoveNoise, MatchesTheSortedMedianOnEveryPathAndThreadCount) {
    struct Shape {
        int w, h;
    };
    // Shapes of width or height below 3 have no interior pixel, so for them the expected bytes
    // equal the starting current buffer.
    const Shape shapes[] = {{1, 1}, {2, 2},  {3, 3},  {4, 3},  {3, 4},  {2, 5},   {5, 2},   {7, 6},    {8, 5},
                            {9, 4}, {22, 4}, {23, 5}, {24, 3}, {45, 7}, {46, 4},  {97, 61}, {700, 9},  {1, 9}};
    for (const Mode& m : Modes()) {
        InMode in(m);
        for (const Shape s : shapes)
            for (bool levels : {false, true}) {
                SCOPED_TRACE(m.Name() + ", " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                             (levels ? ", four levels" : ""));
                // The seed follows the width, so shapes of different widths start from different
                // bytes.
                auto im = Prepared(s.w, s.h, 7 + s.w, levels);
                const Bytes before = Snapshot(im->currentPixels, *im);
                const Bytes expected = MedianRule(*im, before);
                RecordingHost host;
                im->RemoveNoise();
                EXPECT_EQ(Snapshot(im->currentPixels, *im), expected);
                // One step per interior row: 61 rows report 59, and heights of 1 or 2 report 0
                // rather than a negative count.
                EXPECT_EQ(host.pos, std::max(0, s.h - 2));
            }
    }
}

TEST(MedianPaths, PlainSse2AndAutomaticRunWhereverTheProcessorAllows) {
    for (MedianPath path : {MedianPath::Automatic, MedianPath::Plain, MedianPath::Sse2, MedianPath::Avx512})
        EXPECT_EQ(noise::SetMedianPath(path), noise::MedianPathAvailable(path));
    EXPECT_TRUE(noise::MedianPathAvailable(MedianPath::Plain));
    // Automatic is put back so tests that follow are not pinned to the last path tried.
    noise::SetMedianPath(MedianPath::Automatic);
}

// A flat grey picture with a bright dot, a one-pixel line in each direction and, on
// the right, a dark half: the dot and the lines go, the edge stays where it was.
TEST(RemoveNoise, RemovesDotsAndThinLinesAndKeepsAnEdge) {
    const int w = 30, h = 20;
    auto im = SeededImage(w, h);
    const Rgb grey{100, 110, 120}, dark{10, 20, 30};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(im->basePixels, *im, x, y, x >= 20 ? dark : grey);
    SetPixel(im->basePixels, *im, 5, 5, {255, 255, 255});
    // A one-pixel line fills at most three of the nine places in a window, so the grey around it
    // holds the median in each channel.
    for (int x = 0; x < 18; ++x) SetPixel(im->basePixels, *im, x, 12, {0, 255, 0});
    for (int y = 0; y < h; ++y) SetPixel(im->basePixels, *im, 10, y, {255, 0, 255});
    im->RemoveNoise();
    // Only the interior is checked here; the frame is checked below.
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(PixelAt(im->currentPixels, *im, x, y), x >= 20 ? dark : grey);
        }
    // The frame of a new current buffer keeps its zeros.
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 0, 5), (Rgb{0, 0, 0}));
    // Row h - 1 is in the frame, like column 0, and is never written by the median.
    EXPECT_EQ(PixelAt(im->currentPixels, *im, 5, h - 1), (Rgb{0, 0, 0}));
}

TEST(AddNoiseEven, MatchesTheGridRule) {
    struct Case {
        const char* what;
        int w, h, sx, sy, bw, bh;
    };
    const Case cases[] = {
        {"step larger than the image: one block at the origin, cut", 7, 5, 100, 100, 10, 10},
        {"blocks larger than the steps overlap", 23, 17, 3, 4, 5, 6},
        {"blocks cut at the right and top edges", 23, 17, 10, 10, 4, 4},
        {"different steps across and up", 40, 9, 7, 2, 1, 1},
        {"every pixel", 9, 4, 1, 1, 1, 1},
        {"blocks of side 0 paint nothing", 9, 6, 2, 2, 0, 3},
        {"negative block sides paint nothing", 9, 6, 2, 2, 3, -1},
        {"one pixel", 1, 1, 10, 10, 1, 1},
    };
    const Rgb colour{250, 128, 3};
    for (int threads : {1, 8}) {
        // Each case runs on 1 and on 8 threads and must give the same bytes and the same steps.
        effect::SetParallelThreads(threads);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(threads) + " thread(s)");
            auto im = Prepared(c.w, c.h, 3);
            const Bytes before = Snapshot(im->currentPixels, *im);
            int steps = 0;
            const Bytes expected = EvenRule(*im, before, colour, c.sx, c.sy, c.bw, c.bh, &steps);
            RecordingHost host;
            im->AddNoiseEven(250, 128, 3, c.sx, c.sy, c.bw, c.bh);
            EXPECT_EQ(Snapshot(im->currentPixels, *im), expected);
            EXPECT_EQ(host.pos, steps);
        }
    }
    // 0 restores the default thread count for the tests that follow.
    effect::SetParallelThreads(0);
}

TEST(AddNoiseRandom, MatchesTheRandomRuleAndRepeats) {
    struct Case {
        const char* what;
        int w, h, bw, bh, divisor;
    };
    const Case cases[] = {
        {"the command's fixed noise", 61, 47, 3, 3, 100},
        {"divisor 1: a block at every position", 13, 9, 1, 1, 1},
        {"divisor 1 with larger blocks", 13, 9, 3, 2, 1},
        {"a negative divisor divides as its magnitude", 40, 30, 2, 2, -7},
        {"no wider than the block: nothing drawn", 3, 9, 3, 1, 1},
        {"no taller than the block: nothing drawn", 9, 2, 1, 4, 1},
        {"blocks of side 0", 9, 6, 0, 0, 2},
    };
    const Rgb colour{255, 255, 0};
    for (int threads : {1, 8}) {
        effect::SetParallelThreads(threads);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(threads) + " thread(s)");
            auto im = Prepared(c.w, c.h, 4);
            const Bytes before = Snapshot(im->currentPixels, *im);
            int steps = 0;
            const Bytes expected = RandomRule(*im, before, colour, c.bw, c.bh, c.divisor, &steps);
            RecordingHost host;
            im->AddNoiseRandom(255, 255, 0, c.bw, c.bh, c.divisor);
            EXPECT_EQ(Snapshot(im->currentPixels, *im), expected);
            EXPECT_EQ(host.pos, steps);
            // Again: the generator starts from the same seed.
            im->AddNoiseRandom(255, 255, 0, c.bw, c.bh, c.divisor);
            EXPECT_EQ(Snapshot(im->currentPixels, *im), expected);
        }
    }
    effect::SetParallelThreads(0);
}

TEST(AddNoiseRandom, DivisorOneColoursAllButTheRightColumnAndTopRow) {
    auto im = Prepared(6, 5, 9);
    // The colour arguments come in Rgb's order, so 1, 2, 3 are compared with Rgb{1, 2, 3}.
    im->AddNoiseRandom(1, 2, 3, 1, 1, 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // Positions run to x < 6 - 1 and y < 5 - 1, so with one-pixel blocks at every position
            // only column 5 and row 4 keep the base.
            const bool painted = x < 5 && y < 4;
            EXPECT_EQ(PixelAt(im->currentPixels, *im, x, y) == (Rgb{1, 2, 3}), painted) << x << "," << y;
        }
}

// Steps and divisors that would never end or divide by zero: nothing changes, not even
// a missing current buffer, and nothing is reported.
TEST(NoiseRefusals, StepZeroAndDivisorZeroChangeNothing) {
    struct Case {
        const char* what;
        void (*run)(ZOvUrize&);
    };
    const Case cases[] = {
        {"step across 0", [](ZOvUrize& im) { im.AddNoiseEven(1, 2, 3, 0, 5, 1, 1); }},
        {"step up 0", [](ZOvUrize& im) { im.AddNoiseEven(1, 2, 3, 5, 0, 1, 1); }},
        {"negative step", [](ZOvUrize& im) { im.AddNoiseEven(1, 2, 3, 5, -1, 1, 1); }},
        {"divisor 0", [](ZOvUrize& im) { im.AddNoiseRandom(1, 2, 3, 1, 1, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto kept = Prepared(8, 6, 5);
        const Bytes before = Snapshot(kept->currentPixels, *kept);
        // One host covers both runs, so a step reported by either one shows in pos.
        RecordingHost host;
        c.run(*kept);
        EXPECT_EQ(Snapshot(kept->currentPixels, *kept), before);
        // The same call on an image with no current buffer must not create one.
        auto missing = SeededImage(8, 6);
        c.run(*missing);
        EXPECT_EQ(missing->currentPixels, nullptr);
        EXPECT_EQ(host.pos, 0);
    }
    // Without a base there is nothing to read.
    ZOvUrize empty(4, 4, 0, 0, 0);
    // With the base released, neither effect has anything to read and both must leave the current
    // buffer unmade.
    ReleaseBuffer(empty.basePixels);
    empty.AddNoiseRandom(1, 2, 3, 1, 1, 1);
    empty.RemoveNoise();
    EXPECT_EQ(empty.currentPixels, nullptr);
}

// The previews anchor at the region's top-left corner and draw downward on screen,
// whichever way the view's rows run.
TEST(NoisePreviews, BlocksHangDownFromTheTopLeftCorner) {
    const int w = 11, h = 7, step = 4, size = 2;
    const noise::Colour colour{9, 8, 7};
    for (bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "rows bottom-up" : "rows top-down");
        std::vector<uint8_t> bytes(size_t(w) * 3 * h, 50);
        // Rows are w * 3 bytes with no padding, every byte 50 to start.
        const ImageView v{bytes.data(), w, h, w * 3, bottomUp};
        noise::PreviewEven(v, colour, step, size);
        for (int sy = 0; sy < h; ++sy)
            for (int x = 0; x < w; ++x) {
                // Screen row sy is view row h - 1 - sy when rows run bottom up, so the expected
                // blocks are placed from the screen's top either way.
                const uint8_t* p = v.Row(bottomUp ? h - 1 - sy : sy) + 3 * x;
                // Step 4 and size 2: column 5 (5 % 4 = 1) is painted, column 6 (6 % 4 = 2) is not;
                // rows likewise.
                const bool painted = x % step < size && sy % step < size;
                // The colour's first field lands in byte 2 and its last in byte 0, so {9, 8, 7}
                // reads back as 7, 8, 9.
                EXPECT_EQ(p[0] == 7 && p[1] == 8 && p[2] == 9, painted) << x << "," << sy;
                if (!painted) {
                    EXPECT_EQ(p[0], 50);
                }
            }
    }
}

TEST(NoisePreviews, RandomDrawsOncePerPixelTopDownAndRepeats) {
    const int w = 40, h = 30, divisor = 20, size = 3;
    // The expected picture is built in a top-down buffer with no padding, so row j sits at j * w *
    // 3.
    std::vector<uint8_t> expected(size_t(w) * 3 * h, 0);
    EffectRandom random(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (random.Next() % divisor == 0)
                for (int j = y; j < std::min(h, y + size); ++j)
                    for (int i = x; i < std::min(w, x + size); ++i)
                        for (int c = 0; c < 3; ++c) expected[size_t(j) * w * 3 + 3 * i + c] = 200;
    // Two runs into fresh buffers must match the same picture, so each call restarts the generator
    // from seed 0.
    for (int run = 0; run < 2; ++run) {
        std::vector<uint8_t> bytes(expected.size(), 0);
        noise::PreviewRandom({bytes.data(), w, h, w * 3, false}, {200, 200, 200}, divisor, size);
        EXPECT_EQ(bytes, expected);
    }
    // Nothing for a divisor of 0.
    std::vector<uint8_t> bytes(expected.size(), 0);
    // A divisor of 0 takes no draws and paints nothing, leaving every byte 0.
    noise::PreviewRandom({bytes.data(), w, h, w * 3, false}, {200, 200, 200}, 0, size);
    EXPECT_EQ(bytes, std::vector<uint8_t>(expected.size(), 0));
}

}  // namespace
