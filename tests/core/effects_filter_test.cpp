// The linear filters against plain rules written here from their definitions, byte for
// byte, on every compute path and at one and several threads: the kernel sum with the
// mirror border, the in-place pass in its nine-block order, unsharp masking and the
// two-pass Gaussian. Then the kernels' own tables and the edge cases: orientation,
// reflection, the in-place smear, uniform images, the focus edge and stop, the
// Gaussian's bell, progress counts and the refused calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "effects/filters/LinearFilters.h"
#include "effect_pictures.h"
#include "effects_images.h"
#include "filter_modes.h"
#include "support/RecordingHost.h"

using namespace effects_test;
using filters::FilterPath;
using filters::Kernel;

namespace {

// Compared whole with host.messages at 1212: a stopped CorrectFocus records exactly this message,
// and a finished one records none.
constexpr const char* kAborted = "処理を中止しました。";

// An image holding copies of the pictures; a null picture leaves that buffer absent.
std::unique_ptr<ZOvUrize> ImageOf(const Pic* base, const Pic* current = nullptr, const Pic* over = nullptr) {
    // The image takes its size from the first picture given, so the pictures passed together must
    // share one size. At least one of them must be non-null.
    const Pic& any = base ? *base : current ? *current : *over;
    auto im = std::make_unique<ZOvUrize>(any.w, any.h, 0, 0, 0);
    // Releasing the constructor's base here means `fill` alone decides which of the three buffers
    // exist. The refusal test relies on this when it checks for an absent base.
    ReleaseBuffer(im->basePixels);
    // Each given picture gets a fresh buffer of BufferSize bytes and a copy of its bytes, so a
    // filter writing into the buffer never touches the Pic it came from.
    const auto fill = [&](uint8_t*& field, const Pic* p) {
        if (!p) return;
        field = NewPixelBuffer(im->BufferSize());
        std::memcpy(field, p->bytes.data(), p->bytes.size());
    };
    fill(im->basePixels, base);
    fill(im->currentPixels, current);
    fill(im->overPixels, over);
    return im;
}

// Every channel of every pixel is v. The flat pictures built from it check that kernels summing to
// their divisors leave a picture unchanged.
Pic Uniform(int w, int h, int v) {
    Pic p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) p.At(x, y, c) = static_cast<uint8_t>(v);
    return p;
}

// ---------------------------------------------------------------------------------
// The plain rules.

// Reflection about the edge pixel, again and again until inside: a mirror of period
// 2 (n - 1). A single row or column reads itself.
int Mirror(int i, int n) {
    // With a single row or column the period would be 0 and `%` would divide by zero, so every
    // index reads pixel 0.
    if (n == 1) return 0;
    // Example with n = 4: the period is 6. Index -1 becomes 5, then 6 - 5 = 1. Index 4 gives 6 - 4
    // = 2, and index 7 gives 1, so the edge pixel itself is never repeated.
    const int period = 2 * (n - 1);
    i %= period;
    if (i < 0) i += period;
    return i < n ? i : period - i;
}

// The kernel's half width: size 1 gives 0, size 3 gives 1, size 11 gives 5. Odd sizes are assumed.
int Radius(const Kernel& k) { return (k.size - 1) / 2; }

// Cell (i, j) weighs the source pixel (x - r + j, y - r + i), with both coordinates mirrored, so
// stored row 0 meets buffer row y - r. The int32 sum is returned before any division or clamping.
int32_t KernelSum(const Pic& src, const Kernel& k, int x, int y, int c) {
    const int r = Radius(k), n = 2 * r + 1;
    int32_t s = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            s += k.cells[size_t(i) * n + j] * int32_t(src.At(Mirror(x - r + j, src.w), Mirror(y - r + i, src.h), c));
    return s;
}

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// A pixel counts as interior when its whole window lies inside the picture without mirroring. A
// picture 2r pixels wide or high has no interior pixels.
bool Interior(const Pic& p, int r, int x, int y) { return y >= r && y < p.h - r && x >= r && x < p.w - r; }

// `dst` arrives by value holding the old current bytes. In interior-only mode the border pixels
// keep those bytes, as the Skip edge mode must.
Pic RefConvolve(const Pic& src, Pic dst, const Kernel& k, bool inverted, bool interiorOnly) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            if (interiorOnly && !Interior(src, Radius(k), x, y)) continue;
            for (int c = 0; c < 3; ++c) {
                // Integer division truncates toward zero before the clamp. A 1x1 kernel of 5 / 3
                // turns 200 into 1000 / 3 = 333, which clamps to 255. A kernel of -2 / -1 gives
                // 2v, because the two signs cancel.
                const uint8_t v = Clamp(KernelSum(src, k, x, y, c) / k.divisor);
                // The inversion comes after the clamp, so an overflowing sum ends as 0 in the
                // inverted form, never as a wrapped value.
                dst.At(x, y, c) = inverted ? 255 - v : v;
            }
        }
    return dst;
}

// Bottom band, interior, top band of n rows (or columns), cut so that on a picture
// smaller than the kernel no index lands in two bands.
struct Span {
    int begin, end;
};
// Bands cover 0 .. n - 1 with no overlap, even when the kernel is wider than the picture. Example
// n = 10, r = 2: {0,2} {2,8} {8,10}. Example n = 3, r = 2: {0,2}, {2,2} (empty), {2,3}.
std::array<Span, 3> Bands(int n, int r) {
    const int low = std::min(r, n);
    // The max() calls keep each band's start at or past the previous band's end. With n = 1 and r
    // = 2, the middle and top bands come out empty.
    return {{{0, low}, {r, std::max(r, n - r)}, {std::max(n - r, low), n}}};
}

// Replaced in place, block after block in the fixed order; each pixel reads the
// buffer as it stands.
Pic RefInPlace(Pic p, const Kernel& k, bool interiorOnly) {
    // The enum values index the `Bands` arrays: rows come first in each `kOrder` pair, columns
    // second.
    enum { kLow, kMid, kHigh };
    // (row band, column band): interior, top-right, right, top, bottom-left, left,
    // bottom, bottom-right, top-left.
    constexpr int kOrder[9][2] = {{kMid, kMid}, {kHigh, kHigh}, {kMid, kHigh}, {kHigh, kMid}, {kLow, kLow},
                                  {kMid, kLow}, {kLow, kMid},   {kLow, kHigh}, {kHigh, kLow}};
    // Both the row bands and the column bands use the same radius, since the kernels are square.
    const int r = Radius(k);
    const auto rows = Bands(p.h, r), columns = Bands(p.w, r);
    // The interior-only pass runs only the first block, the interior itself. The full pass then
    // walks the eight border blocks in the listed order, and each block reads whatever the earlier
    // blocks left behind.
    for (int b = 0; b < (interiorOnly ? 1 : 9); ++b)
        for (int y = rows[kOrder[b][0]].begin; y < rows[kOrder[b][0]].end; ++y)
            for (int x = columns[kOrder[b][1]].begin; x < columns[kOrder[b][1]].end; ++x) {
                // All three channels are computed before any is stored, so a pixel reads its own
                // old value. Neighbours already replaced earlier in the walk are read as replaced.
                uint8_t v[3];
                for (int c = 0; c < 3; ++c) v[c] = Clamp(KernelSum(p, k, x, y, c) / k.divisor);
                for (int c = 0; c < 3; ++c) p.At(x, y, c) = v[c];
            }
    return p;
}

// The blur is given as an int and may be negative, since a negative kernel sum is not clamped. The
// amount widens from float to double before use.
uint8_t Sharpened(int p, int blur, float amount) {
    const double a = amount;
    const double gain = 1.0 + a;
    // The result is truncated toward zero, then clamped. Example at a 100 | 150 step with amount
    // 1: pixel 100 with blur 114 gives 200 - 114 = 86, and pixel 150 with blur 135 gives 300 - 135
    // = 165.
    return Clamp(static_cast<int>(gain * p - a * blur));
}

// Unsharp masking of every pixel, or (interiorRows set) only of the first that many
// interior rows, as a stopped call leaves them.
Pic RefFocus(const Pic& src, Pic dst, const Kernel& k, float amount, std::optional<int> interiorRows = {}) {
    // With `interiorRows` unset, every pixel is sharpened against mirrored borders. Passing h
    // covers every interior row and so gives the Skip edge result.
    const int r = Radius(k);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            // Only interior pixels in rows r .. r + interiorRows - 1 are written, which is what a
            // stop before the next interior row leaves.
            if (interiorRows && !(Interior(src, r, x, y) && y < r + *interiorRows)) continue;
            for (int c = 0; c < 3; ++c)
                dst.At(x, y, c) = Sharpened(src.At(x, y, c), KernelSum(src, k, x, y, c) / k.divisor, amount);
        }
    return dst;
}

Pic RefGaussPass(const Pic& src, Pic dst, double sigma, bool alongRows) {
    // The radius truncates 3 sigma: sigma 0.34 gives R = 1, and sigma 0.2 or 0.3333 gives R = 0, a
    // single weight, so the pass copies.
    const int R = static_cast<int>(3 * sigma);
    std::vector<double> weight(2 * R + 1);
    // The weights are the unnormalised bell exp(-i*i / (2 sigma^2)). Normalisation happens per
    // pixel through `total`.
    for (int i = -R; i <= R; ++i) weight[i + R] = std::exp(double(-(i * i)) / (2.0 * sigma * sigma));
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            double total = 0, sum[3] = {0, 0, 0};
            for (int i = -R; i <= R; ++i) {
                const int tx = alongRows ? x + i : x, ty = alongRows ? y : y + i;
                // Taps outside the picture are dropped rather than mirrored, and `total` sums only
                // the weights kept. At x = 0 with R = 1, the average runs over i = 0 and i = 1
                // alone.
                if (tx < 0 || tx >= src.w || ty < 0 || ty >= src.h) continue;
                total += weight[i + R];
                for (int c = 0; c < 3; ++c) sum[c] += weight[i + R] * src.At(tx, ty, c);
            }
            for (int c = 0; c < 3; ++c) {
                const double v = sum[c] / total;
                // Truncation, not rounding: an average a hair below v stores v - 1. The
                // uniform-image test therefore allows up to two levels lost over the two passes.
                dst.At(x, y, c) = v > 255 ? 255 : v < 0 ? 0 : static_cast<uint8_t>(v);
            }
        }
    return dst;
}

Pic RefGaussian(const Pic& src, Pic dst, double sigma) {
    // The row pass writes into a fresh picture and the column pass reads it into `dst`. Every
    // pixel of `dst` is overwritten, so its old bytes never show.
    return RefGaussPass(RefGaussPass(src, Pic(src.w, src.h), sigma, true), std::move(dst), sigma, false);
}

// ---------------------------------------------------------------------------------
// The kernels, from their tables.

Kernel Make(int size, int divisor, std::vector<int16_t> cells) { return Kernel{std::move(cells), size, divisor}; }

// One cell set, every other 0.
Kernel Single(int size, int row, int column, int16_t value = 1, int divisor = 1) {
    // Example: Single(3, 1, 1) is the 3x3 identity. Single(3, 0, 1) reads the pixel one buffer row
    // below.
    Kernel k = Make(size, divisor, std::vector<int16_t>(size_t(size) * size, 0));
    k.cells[size_t(row) * size + column] = value;
    return k;
}

Kernel Cone(int s) {
    const int n = 2 * s + 1;
    Kernel k = Make(n, 0, {});
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Each cell is lround(8 - distance from the centre). For s = 1 the centre is 8, the
            // four edges 7 and the corners lround(6.586) = 7, so the divisor totals 8 + 4*7 + 4*7
            // = 64.
            k.cells.push_back(static_cast<int16_t>(std::lround(8 - std::sqrt(double((i - s) * (i - s) + (j - s) * (j - s))))));
            k.divisor += k.cells.back();
        }
    return k;
}

Kernel Sharpen(int s) {
    // Every cell is -1 except the centre 14 - s, so the cells sum to 14 - s - 8 = 6 - s, which
    // equals the divisor. For s = 1 the centre is 13 and the divisor 5; for s = 5 the divisor is
    // 1.
    Kernel k = Make(3, 6 - s, std::vector<int16_t>(9, -1));
    k.cells[4] = static_cast<int16_t>(14 - s);
    return k;
}

Kernel Flow(int angle) {
    constexpr int kCells[8][11][2] = {
        {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 9}, {5, 10}},
        {{3, 0}, {3, 1}, {4, 2}, {4, 3}, {5, 4}, {5, 5}, {5, 6}, {6, 7}, {6, 8}, {7, 9}, {7, 10}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}},
        {{0, 3}, {1, 3}, {2, 4}, {3, 4}, {4, 5}, {5, 5}, {6, 5}, {7, 6}, {8, 6}, {9, 7}, {10, 7}},
        {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}},
        {{0, 7}, {1, 7}, {2, 6}, {3, 6}, {4, 5}, {5, 5}, {6, 5}, {7, 4}, {8, 4}, {9, 3}, {10, 3}},
        {{0, 10}, {1, 9}, {2, 8}, {3, 7}, {4, 6}, {5, 5}, {6, 4}, {7, 3}, {8, 2}, {9, 1}, {10, 0}},
        {{7, 0}, {7, 1}, {6, 2}, {6, 3}, {5, 4}, {5, 5}, {5, 6}, {4, 7}, {4, 8}, {3, 9}, {3, 10}},
    };
    // These are the weights along each line, from one end to the other, peaking at 8 on the centre
    // cell (5, 5). They sum to 58, the divisor set below.
    constexpr int16_t kWeights[11] = {3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3};
    Kernel k = Make(11, 58, std::vector<int16_t>(121, 0));
    const int a = angle == 9 ? 1 : angle;
    // Each table entry is a (row, column) pair. Each line's eleven cells are distinct, so every
    // weight lands in a cell of its own.
    for (int n = 0; n < 11; ++n) k.cells[kCells[a - 1][n][0] * 11 + kCells[a - 1][n][1]] = kWeights[n];
    return k;
}

Kernel Focus(int effect) {
    static const std::vector<std::vector<int16_t>> kRows[5] = {
        {{10, 14, 10}, {14, 20, 14}},
        {{0, 5, 10, 5, 0}, {5, 14, 20, 14, 5}, {10, 20, 40, 20, 10}},
        {{0, 2, 5, 7, 5, 2, 0}, {2, 7, 10, 15, 10, 7, 2}, {5, 10, 19, 25, 19, 10, 5}, {7, 15, 25, 45, 25, 15, 7}},
        {{0, 1, 3, 5, 7, 5, 3, 1, 0},
         {1, 5, 7, 10, 12, 10, 7, 5, 1},
         {3, 7, 12, 15, 20, 15, 12, 7, 3},
         {5, 10, 15, 24, 30, 24, 15, 10, 5},
         {7, 12, 20, 30, 50, 30, 20, 12, 7}},
        {{0, 1, 2, 4, 6, 7, 6, 4, 2, 1, 0},
         {1, 5, 6, 8, 10, 12, 10, 8, 6, 5, 1},
         {2, 6, 10, 12, 15, 17, 15, 12, 10, 6, 2},
         {4, 8, 12, 17, 20, 25, 20, 17, 12, 8, 4},
         {6, 10, 15, 20, 29, 35, 29, 20, 15, 10, 6},
         {7, 12, 17, 25, 35, 55, 35, 25, 17, 12, 7}},
    };
    // Each divisor is the full kernel's cell sum. For effect 1 the rows 34, 48 and 34 give 116.
    constexpr int kDivisors[5] = {116, 256, 473, 818, 1355};
    const auto& half = kRows[effect - 1];
    // Each table holds the rows from the top through the middle, so effect e has r = e and size 2e
    // + 1. Effect 1 stores 2 rows for a 3x3 kernel.
    const int r = int(half.size()) - 1, n = 2 * r + 1;
    Kernel k = Make(n, kDivisors[effect - 1], {});
    for (int i = 0; i < n; ++i) {
        // Rows past the middle repeat the upper rows in reverse, giving up-down symmetry.
        // Left-right symmetry comes from each stored row being a palindrome.
        const auto& row = half[i <= r ? i : 2 * r - i];
        k.cells.insert(k.cells.end(), row.begin(), row.end());
    }
    return k;
}

Kernel RandomKernel(int size, int divisor, uint32_t seed) {
    Kernel k = Make(size, divisor, {});
    EffectRandom random(seed);
    // Cells are spread over -40..40. The caller's divisor may be negative, which exercises
    // negative sums and sign-flipping division.
    for (int i = 0; i < size * size; ++i) k.cells.push_back(static_cast<int16_t>(random.Next() % 81 - 40));
    return k;
}

struct NamedKernel {
    std::string name;
    Kernel kernel;
};

// The built-in kernel families at every size, plus random kernels and 1x1 kernels that stress
// negative divisors and clamping.
std::vector<NamedKernel> ConvolutionKernels() {
    std::vector<NamedKernel> all;
    for (int s = 1; s <= 5; ++s) all.push_back({"cone " + std::to_string(s), Cone(s)});
    for (int s = 1; s <= 5; ++s) all.push_back({"sharpen " + std::to_string(s), Sharpen(s)});
    for (int a = 1; a <= 9; ++a) all.push_back({"flow " + std::to_string(a), Flow(a)});
    for (int e = 1; e <= 5; ++e) all.push_back({"focus " + std::to_string(e), Focus(e)});
    all.push_back({"random 5x5 / -37", RandomKernel(5, -37, 7)});
    all.push_back({"random 3x3 / 3", RandomKernel(3, 3, 8)});
    all.push_back({"size 1: 5 / 3", Make(1, 3, {5})});
    all.push_back({"size 1: -2 / -1", Make(1, -1, {-2})});
    return all;
}

// ---------------------------------------------------------------------------------
// Paths, threads and shapes.

using Mode = PathMode<FilterPath>;
using InMode = InPathMode<FilterPath>;
// The compute paths and thread counts that every member is run under.
std::vector<Mode> Modes() { return PathModes({FilterPath::Plain, FilterPath::Avx512}, {1, 4}); }

struct Shape {
    int w, h;
    bool smooth = false;
    std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
    // The smooth picture is used for the 97x61 crop, the seeded noise for all other shapes.
    Pic Make(uint32_t seed) const { return smooth ? Smooth(w, h, seed) : Seeded(w, h, seed); }
};

// Where the borders of a kernel of radius r meet, odd widths (padded rows), one-pixel
// strips, and a photo-like crop.
std::vector<Shape> ShapesFor(int r) {
    // Chosen shapes: exactly the kernel size, one past it, wider than high, one-pixel strips, and
    // a larger smooth crop. Each sits where the border bands touch or empty out.
    std::vector<Shape> shapes = {{1, 1},         {2 * r + 1, 2 * r + 1}, {2 * r + 2, 2 * r + 2}, {2 * r + 3, 2 * r + 1},
                                 {1, 2 * r + 2}, {2 * r + 3, 1},         {97, 61, true}};
    // 2r x 2r has no interior and only meets its own border blocks. For r = 0 it would be 0 x 0,
    // so it is left out.
    if (r > 0) shapes.push_back({2 * r, 2 * r});
    return shapes;
}

// Progress counts one step per row whose window fits vertically. Example: h = 5, r = 1 gives 3,
// and a 1x1 picture with r = 1 gives 0.
int InteriorRows(int h, int r) { return std::max(0, h - 2 * r); }

// ---------------------------------------------------------------------------------

TEST(FilterPaths, PlainAndAutomaticAlwaysRunAndTheOthersOnlyWhereAvailable) {
    // Plain and Automatic must always report as available. SetFilterPath's return value must agree
    // with that availability for every path.
    EXPECT_TRUE(filters::FilterPathAvailable(FilterPath::Plain));
    EXPECT_TRUE(filters::FilterPathAvailable(FilterPath::Automatic));
    for (FilterPath path : {FilterPath::Plain, FilterPath::Avx512, FilterPath::Automatic})
        EXPECT_EQ(filters::SetFilterPath(path), filters::FilterPathAvailable(path));
    // Put back the automatic path so that later tests start from it.
    filters::SetFilterPath(FilterPath::Automatic);
}

TEST(FilterKernels, ConesAndSharpenMatchTheirDefinitions) {
    // Expected divisors and first stored rows, found by evaluating `Cone` by hand.
    const int sums[5] = {64, 156, 264, 376, 472};
    const std::vector<int16_t> firstRows[5] = {{7, 7, 7},
                                               {5, 6, 6, 6, 5},
                                               {4, 4, 5, 5, 5, 4, 4},
                                               {2, 3, 4, 4, 4, 4, 4, 3, 2},
                                               {1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1}};
    for (int s = 1; s <= 5; ++s) {
        const Kernel cone = filters::ConeKernel(s);
        const int n = 2 * s + 1;
        EXPECT_EQ(cone.size, n) << s;
        EXPECT_EQ(cone.divisor, sums[s - 1]) << s;
        EXPECT_EQ(cone.cells, Cone(s).cells) << s;
        EXPECT_EQ(std::vector<int16_t>(cone.cells.begin(), cone.cells.begin() + n), firstRows[s - 1]) << s;
        // Centre cell 8, and the cell one row off the centre 7.
        EXPECT_EQ(cone.View().At(s, s), 8);
        EXPECT_EQ(cone.View().At(s - 1, s), 7);

        const Kernel sharpen = filters::SharpenKernel(s);
        EXPECT_EQ(sharpen.size, 3);
        EXPECT_EQ(sharpen.divisor, 6 - s);
        EXPECT_EQ(sharpen.cells, Sharpen(s).cells) << s;
    }
    // The cone-5 corner is lround(8 - 7.071) = 1.
    EXPECT_EQ(filters::ConeKernel(5).View().At(0, 0), 1);
    EXPECT_EQ(filters::SharpenKernel(1).cells[4], 13);
    EXPECT_EQ(filters::SharpenKernel(5).divisor, 1);

    for (int size : {1, 3, 5, 11}) {
        const Kernel id = filters::IdentityKernel(size);
        EXPECT_EQ(id.size, size);
        EXPECT_EQ(id.divisor, 1);
        // The identity has a single 1 at the centre and divisor 1, for each size tried.
        EXPECT_EQ(id.cells, Single(size, size / 2, size / 2).cells) << size;
    }
}

TEST(FilterKernels, EachFlowLineHasItsElevenCellsAndOneAndNineAgree) {
    for (int a = 1; a <= 9; ++a) {
        const Kernel k = filters::FlowKernel(a);
        EXPECT_EQ(k.size, 11);
        EXPECT_EQ(k.divisor, 58);
        EXPECT_EQ(k.cells, Flow(a).cells) << "angle " << a;
        std::vector<int16_t> nonzero;
        int sum = 0;
        for (int16_t c : k.cells) {
            if (c != 0) nonzero.push_back(c);
            sum += c;
        }
        std::sort(nonzero.begin(), nonzero.end());
        // The sorted non-zero cells must be exactly the eleven line weights. A line overwriting
        // one of its own cells would lose one of them.
        EXPECT_EQ(nonzero, (std::vector<int16_t>{3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8})) << "angle " << a;
        EXPECT_EQ(sum, 58);
    }
    EXPECT_EQ(filters::FlowKernel(1).cells, filters::FlowKernel(9).cells);
}

TEST(FilterKernels, FocusKernelsAreSymmetricAndSumToTheirDivisors) {
    const int divisors[5] = {116, 256, 473, 818, 1355};
    for (int e = 1; e <= 5; ++e) {
        const Kernel k = filters::FocusKernel(e);
        const int n = 2 * e + 1;
        EXPECT_EQ(k.size, n);
        EXPECT_EQ(k.divisor, divisors[e - 1]);
        EXPECT_EQ(k.cells, Focus(e).cells) << "effect " << e;
        int sum = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                sum += k.View().At(i, j);
                // Checked against both the up-down and the left-right mirror of each cell.
                EXPECT_EQ(k.View().At(i, j), k.View().At(n - 1 - i, j));
                EXPECT_EQ(k.View().At(i, j), k.View().At(i, n - 1 - j));
            }
        EXPECT_EQ(sum, divisors[e - 1]) << "effect " << e;
    }
}

// Convolve, ConvolveInverted and ConvolveOver, and the view functions with both edge
// modes, against the plain rules.
TEST(ConvolutionRules, MembersAndViewsMatchThePlainRules) {
    const std::vector<Mode> modes = Modes();
    // The seed is advanced before each picture, so no two pictures in the run repeat.
    uint32_t seed = 100;
    for (const NamedKernel& nk : ConvolutionKernels()) {
        const Kernel& k = nk.kernel;
        const int r = Radius(k);
        for (const Shape& shape : ShapesFor(r)) {
            const Pic base = shape.Make(++seed), current = Seeded(shape.w, shape.h, ++seed),
                      over = Seeded(shape.w, shape.h, ++seed), zeros(shape.w, shape.h, true, 0);
            const Pic plain = RefConvolve(base, current, k, false, false);
            const Pic inverted = RefConvolve(base, current, k, true, false);
            const Pic plainFromZeros = RefConvolve(base, zeros, k, false, false);
            const Pic interior = RefConvolve(base, current, k, false, true);
            const Pic inPlace = RefInPlace(over, k, false);
            const Pic inPlaceInterior = RefInPlace(over, k, true);
            // All the members and views are expected to report one progress step per interior row.
            const int steps = InteriorRows(shape.h, r);

            for (const Mode& mode : modes) {
                InMode in(mode);
                SCOPED_TRACE(nk.name + ", " + shape.Name() + ", " + mode.Name());

                struct MemberCase {
                    const char* name;
                    // A pointer to the member under test, and a pointer to the buffer field it
                    // writes, so that one loop checks all four members.
                    void (ZOvUrize::*call)(const short*, int, int);
                    uint8_t* ZOvUrize::*target;
                    bool withCurrent;
                    const Pic& want;
                };
                const MemberCase members[] = {
                    {"Convolve", &ZOvUrize::Convolve, &ZOvUrize::currentPixels, true, plain},
                    {"Convolve without a current buffer", &ZOvUrize::Convolve, &ZOvUrize::currentPixels, false,
                     plainFromZeros},
                    {"ConvolveInverted", &ZOvUrize::ConvolveInverted, &ZOvUrize::currentPixels, true, inverted},
                    {"ConvolveOver", &ZOvUrize::ConvolveOver, &ZOvUrize::overPixels, true, inPlace},
                };
                for (const MemberCase& m : members) {
                    RecordingHost host;
                    auto im = ImageOf(&base, m.withCurrent ? &current : nullptr, &over);
                    ((*im).*m.call)(k.cells.data(), k.size, k.divisor);
                    ASSERT_NE((*im).*m.target, nullptr) << m.name;
                    EXPECT_EQ(FirstDifference(m.want, (*im).*m.target), "") << m.name;
                    EXPECT_EQ(FirstDifference(base, im->basePixels), "") << m.name << ": base changed";
                    // `host.pos` counts the progress steps that reached the host.
                    EXPECT_EQ(host.pos, steps) << m.name << ": progress steps";
                    EXPECT_TRUE(host.messages.empty()) << m.name;
                }

                // Runs a view function with a counting progress callback, then compares both the
                // resulting picture and the summed steps.
                const auto run = [&](const char* name, const Pic& want, auto&& call) {
                    int counted = 0;
                    auto count = [&counted](int step) { counted += step; };
                    const Pic got = call(RowProgress(count));
                    EXPECT_EQ(FirstDifference(want, got), "") << name;
                    EXPECT_EQ(counted, steps) << name << ": progress steps";
                };
                using filters::Edges;
                run("filters::Convolve", plain, [&](RowProgress p) {
                    Pic out = current;
                    filters::Convolve(base.In(), out.Out(), k.View(), false, Edges::Reflect, p);
                    return out;
                });
                run("filters::Convolve inverted", inverted, [&](RowProgress p) {
                    Pic out = current;
                    filters::Convolve(base.In(), out.Out(), k.View(), true, Edges::Reflect, p);
                    return out;
                });
                run("filters::Convolve skipping the edges", interior, [&](RowProgress p) {
                    Pic out = current;
                    filters::Convolve(base.In(), out.Out(), k.View(), false, Edges::Skip, p);
                    return out;
                });
                run("filters::ConvolveInPlace", inPlace, [&](RowProgress p) {
                    Pic out = over;
                    filters::ConvolveInPlace(out.Out(), k.View(), Edges::Reflect, p);
                    return out;
                });
                run("filters::ConvolveInPlace skipping the edges", inPlaceInterior, [&](RowProgress p) {
                    Pic out = over;
                    filters::ConvolveInPlace(out.Out(), k.View(), Edges::Skip, p);
                    return out;
                });
            }
        }
    }
}

TEST(ConvolutionRules, FocusCorrectionMatchesThePlainRule) {
    std::vector<NamedKernel> kernels;
    for (int e = 1; e <= 5; ++e) kernels.push_back({"focus " + std::to_string(e), Focus(e)});
    // Negative sums give negative blurs, which are not clamped.
    kernels.push_back({"random 5x5 / -37", RandomKernel(5, -37, 9)});
    kernels.push_back({"random 3x3 / 7", RandomKernel(3, 7, 10)});
    const std::vector<Mode> modes = Modes();
    uint32_t seed = 500;
    for (const NamedKernel& nk : kernels)
        for (const Shape& shape : ShapesFor(Radius(nk.kernel)))
            for (float amount : {0.1f, 1.0f, 2.5f, 4.0f}) {
                const Kernel& k = nk.kernel;
                const Pic base = shape.Make(++seed), current = Seeded(shape.w, shape.h, ++seed);
                const Pic want = RefFocus(base, current, k, amount);
                // Passing shape.h covers every interior row, so this is the result of the Skip
                // edge mode.
                const Pic interior = RefFocus(base, current, k, amount, shape.h);
                const int rows = InteriorRows(shape.h, Radius(k));
                for (const Mode& mode : modes) {
                    InMode in(mode);
                    SCOPED_TRACE(nk.name + ", " + shape.Name() + ", amount " + std::to_string(amount) + ", " +
                                 mode.Name());
                    {
                        RecordingHost host;
                        auto im = ImageOf(&base, &current);
                        EXPECT_TRUE(im->CorrectFocus(k.cells.data(), k.size, k.divisor, amount));
                        EXPECT_EQ(FirstDifference(want, im->currentPixels), "");
                        EXPECT_EQ(FirstDifference(base, im->basePixels), "") << "base changed";
                        // CorrectFocus moves no progress bar. Instead the host is pumped once
                        // before each interior row, which is where a stop is noticed.
                        EXPECT_EQ(host.positionsSet, 0) << "no progress steps";
                        EXPECT_EQ(host.pumps, rows) << "one cancel check per interior row";
                    }
                    for (auto edges : {filters::Edges::Reflect, filters::Edges::Skip}) {
                        int polls = 0;
                        // A poll that always continues. It must be asked exactly once per interior
                        // row, under either edge mode.
                        auto poll = [&polls](int) {
                            ++polls;
                            return true;
                        };
                        Pic out = current;
                        EXPECT_TRUE(filters::CorrectFocus(base.In(), out.Out(), k.View(), amount, edges, poll));
                        EXPECT_EQ(FirstDifference(edges == filters::Edges::Reflect ? want : interior, out), "")
                            << (edges == filters::Edges::Reflect ? "reflect" : "skip");
                        EXPECT_EQ(polls, rows);
                    }
                }
            }
}

TEST(ConvolutionRules, GaussianMatchesThePlainRule) {
    const std::vector<Mode> modes = PathModes({FilterPath::Plain, FilterPath::Avx512}, {1, 3, 8});
    uint32_t seed = 900;
    for (double sigma : {0.2, 0.34, 1.0, 2.5, 7.5, 30.0}) {
        const int R = static_cast<int>(3 * sigma);
        // The third shape is narrower than the radius: for sigma 7.5, R = 22, giving 11 x 29.
        std::vector<Shape> shapes = {{1, 1}, {97, 61, true}, {std::max(1, R / 2), R + 7}};  // the last narrower than R
        // Shapes sized from R are skipped for sigma 30, where R = 90. Those with a zero side, as
        // sigma 0.2 gives (R = 0), are dropped.
        if (R <= 30)
            for (Shape s : std::initializer_list<Shape>{{R, R}, {2 * R + 1, 2 * R + 1}, {2 * R + 2, 3}, {3, 2 * R + 2}})
                if (s.w > 0 && s.h > 0) shapes.push_back(s);
        for (const Shape& shape : shapes) {
            const Pic base = shape.Make(++seed), current = Seeded(shape.w, shape.h, ++seed);
            const Pic want = RefGaussian(base, current, sigma);
            const Pic rowsOnly = RefGaussPass(base, current, sigma, true);
            const Pic columnsOnly = RefGaussPass(base, current, sigma, false);
            for (const Mode& mode : modes) {
                InMode in(mode);
                SCOPED_TRACE("sigma " + std::to_string(sigma) + ", " + shape.Name() + ", " + mode.Name());
                {
                    RecordingHost host;
                    auto im = ImageOf(&base, &current);
                    im->BlurGaussian(sigma);
                    EXPECT_EQ(FirstDifference(want, im->currentPixels), "");
                    // Both passes write the current buffer only: the base is left as it was.
                    EXPECT_EQ(FirstDifference(base, im->basePixels), "") << "base changed";
                    // The blur reports one step per row for the row pass and one per column for
                    // the column pass. For 97x61 that is 158.
                    EXPECT_EQ(host.pos, shape.h + shape.w);
                }
                struct ViewCase {
                    const char* name;
                    void (*call)(ConstImageView, ImageView, double, RowProgress);
                    const Pic& want;
                    int steps;
                };
                const ViewCase views[] = {
                    {"filters::BlurGaussian", &filters::BlurGaussian, want, shape.h + shape.w},
                    {"filters::GaussianRows", &filters::GaussianRows, rowsOnly, shape.h},
                    {"filters::GaussianColumns", &filters::GaussianColumns, columnsOnly, shape.w},
                };
                for (const ViewCase& v : views) {
                    int counted = 0;
                    auto count = [&counted](int step) { counted += step; };
                    Pic out = current;
                    v.call(base.In(), out.Out(), sigma, count);
                    EXPECT_EQ(FirstDifference(v.want, out), "") << v.name;
                    EXPECT_EQ(counted, v.steps) << v.name;
                }
                // The column pass in place, the view its own source, as the blur runs it
                // over its row pass.
                Pic inPlace = base;
                filters::GaussianColumns(inPlace.In(), inPlace.Out(), sigma);
                EXPECT_EQ(FirstDifference(RefGaussPass(base, base, sigma, false), inPlace), "") << "in place";
            }
        }
    }
}

// ---------------------------------------------------------------------------------
// Edge cases.

// Kernels whose result is known pixel by pixel from the source.
TEST(ConvolutionEdges, KnownKernelsMoveCopyInvertAndClampAsDefined) {
    using Expect = std::function<int(const Pic& src, int x, int y, int c)>;
    struct Case {
        const char* name;
        Kernel kernel;
        bool inverted;
        bool dot;  // a black pixel at (3, 2) on white instead of seeded pixels
        Expect want;
    };
    const Case cases[] = {
        {"identity", Single(3, 1, 1), false, false, [](const Pic& s, int x, int y, int c) { return s.At(x, y, c); }},
        {"identity inverted: the negative", Single(3, 1, 1), true, false,
         [](const Pic& s, int x, int y, int c) { return 255 - s.At(x, y, c); }},
        {"size 1, 7 / 7 copies", Make(1, 7, {7}), false, false,
         [](const Pic& s, int x, int y, int c) { return s.At(x, y, c); }},
        {"size 1, 5 / 3", Make(1, 3, {5}), false, false,
         [](const Pic& s, int x, int y, int c) { return std::min(255, 5 * s.At(x, y, c) / 3); }},
        {"size 1, -2 / -1", Make(1, -1, {-2}), false, false,
         [](const Pic& s, int x, int y, int c) { return std::min(255, 2 * s.At(x, y, c)); }},
        {"size 1, -3 / 2 clamps to 0", Make(1, 2, {-3}), false, false, [](const Pic&, int, int, int) { return 0; }},
        // Stored row 0 is the row below: the picture moves up, the bottom row takes row 1.
        {"stored row 0 moves the picture up", Single(3, 0, 1), false, false,
         [](const Pic& s, int x, int y, int c) { return s.At(x, y == 0 ? 1 : y - 1, c); }},
        {"stored row 2 moves the picture down", Single(3, 2, 1), false, false,
         [](const Pic& s, int x, int y, int c) { return s.At(x, y == s.h - 1 ? s.h - 2 : y + 1, c); }},
        // Row -2 reads row 2, row -1 reads row 1.
        {"5x5 stored row 0: two rows up", Single(5, 0, 2), false, false,
         [](const Pic& s, int x, int y, int c) { return s.At(x, y >= 2 ? y - 2 : (y == 1 ? 1 : 2), c); }},
        {"middle row, first column moves the picture right", Single(3, 1, 0), false, false,
         [](const Pic& s, int x, int y, int c) { return s.At(x == 0 ? 1 : x - 1, y, c); }},
        // Clamped before the inversion.
        {"sharpen on a black dot", Sharpen(5), false, true,
         [](const Pic&, int x, int y, int) { return x == 3 && y == 2 ? 0 : 255; }},
        {"sharpen on a black dot, inverted", Sharpen(5), true, true,
         [](const Pic&, int x, int y, int) { return x == 3 && y == 2 ? 255 : 0; }},
    };
    for (const Case& t : cases) {
        Pic src = t.dot ? Uniform(7, 6, 255) : Seeded(7, 6, 41);
        if (t.dot)
            for (int c = 0; c < 3; ++c) src.At(3, 2, c) = 0;
        // `want` starts from the same bytes as the current buffer. Every case writes every pixel,
        // so each byte is replaced below.
        Pic want = Seeded(7, 6, 42);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x)
                for (int c = 0; c < 3; ++c) want.At(x, y, c) = static_cast<uint8_t>(t.want(src, x, y, c));
        for (const Mode& mode : Modes()) {
            InMode in(mode);
            RecordingHost host;
            const Pic current = Seeded(7, 6, 42);
            auto im = ImageOf(&src, &current);
            if (t.inverted)
                im->ConvolveInverted(t.kernel.cells.data(), t.kernel.size, t.kernel.divisor);
            else
                im->Convolve(t.kernel.cells.data(), t.kernel.size, t.kernel.divisor);
            EXPECT_EQ(FirstDifference(want, im->currentPixels), "") << t.name << ", " << mode.Name();
        }
    }
}

TEST(ConvolutionEdges, InPlaceMiddleRowFirstColumnSmearsEachRowsFirstPixel) {
    // Each pixel reads its left neighbour. Done in place, a neighbour already replaced passes its
    // value on.
    const Kernel left = Single(3, 1, 0);
    for (const Mode& mode : Modes()) {
        InMode in(mode);
        const Pic base = Seeded(7, 6, 51), over = Seeded(7, 6, 52);
        RecordingHost host;
        auto im = ImageOf(&base, nullptr, &over);
        im->ConvolveOver(left.cells.data(), left.size, left.divisor);
        const Pic got = Pic::Of(im->overPixels, *im);
        // Rows 1..4: the interior block runs left to right from column 1, so column 0's value
        // travels the row. Column 6 then copies column 5, and column 0 copies column 1. The bottom
        // and top rows are replaced in a different order and are not checked.
        for (int y = 1; y <= 4; ++y)
            for (int x = 0; x < 7; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(got.At(x, y, c), over.At(0, y, c)) << mode.Name() << " (" << x << "," << y << ")";
        // A null current buffer must stay null, since only the over layer is written.
        EXPECT_EQ(im->currentPixels, nullptr) << "ConvolveOver touches only the over layer";
        EXPECT_EQ(FirstDifference(base, im->basePixels), "");
    }
}

// Rows wide enough for the in-place pass to run as a wavefront across threads: each
// pixel must still read the rows below replaced and the row above untouched.
TEST(ConvolutionRules, InPlaceOnWideRowsMatchesTheRowOrderAtEveryThreadCount) {
    // A 700-pixel width gives enough work per row for the several-thread runs.
    const Pic over = Smooth(700, 23, 61);
    for (const NamedKernel& nk : {NamedKernel{"cone 5", Cone(5)}, NamedKernel{"flow 2", Flow(2)},
                                  NamedKernel{"random 5x5 / -37", RandomKernel(5, -37, 7)}}) {
        const Pic want = RefInPlace(over, nk.kernel, false);
        for (FilterPath path : {FilterPath::Plain, FilterPath::Avx512}) {
            if (!filters::FilterPathAvailable(path)) continue;
            for (int threads : {1, 3, 8}) {
                InMode in({path, threads});
                RecordingHost host;
                Pic out = over;
                filters::ConvolveInPlace(out.Out(), nk.kernel.View(), filters::Edges::Reflect, &StepProgress);
                EXPECT_EQ(FirstDifference(want, out), "") << nk.name << ", " << Mode{path, threads}.Name();
                // Progress is counted once per interior row, whatever the thread count.
                EXPECT_EQ(host.pos, InteriorRows(over.h, Radius(nk.kernel))) << nk.name;
            }
        }
    }
}

// Every built-in kernel's cells sum to its divisor, so a flat value v gives v * divisor / divisor
// = v.
TEST(ConvolutionEdges, UniformImagesStayUniformUnderEveryBuiltInKernel) {
    std::vector<NamedKernel> kernels;
    for (int s = 1; s <= 5; ++s) {
        kernels.push_back({"cone " + std::to_string(s), filters::ConeKernel(s)});
        kernels.push_back({"sharpen " + std::to_string(s), filters::SharpenKernel(s)});
        kernels.push_back({"focus " + std::to_string(s), filters::FocusKernel(s)});
    }
    for (int a = 1; a <= 9; ++a) kernels.push_back({"flow " + std::to_string(a), filters::FlowKernel(a)});
    for (const NamedKernel& nk : kernels)
        for (const Shape shape : {Shape{1, 1}, Shape{2, 3}, Shape{5, 5}, Shape{13, 12}})
            for (int v : {0, 77, 255}) {
                SCOPED_TRACE(nk.name + ", " + shape.Name() + ", value " + std::to_string(v));
                const Kernel& k = nk.kernel;
                const Pic flat = Uniform(shape.w, shape.h, v), other = Seeded(shape.w, shape.h, 61);
                RecordingHost host;
                // The same flat picture serves as base and over layer, and the current buffer is
                // noise that Convolve has to overwrite.
                auto im = ImageOf(&flat, &other, &flat);
                im->Convolve(k.cells.data(), k.size, k.divisor);
                EXPECT_EQ(FirstDifference(flat, im->currentPixels), "") << "Convolve";
                im->ConvolveOver(k.cells.data(), k.size, k.divisor);
                EXPECT_EQ(FirstDifference(flat, im->overPixels), "") << "ConvolveOver";
                for (float amount : {0.5f, 4.0f}) {
                    auto fresh = ImageOf(&flat, &other);
                    EXPECT_TRUE(fresh->CorrectFocus(k.cells.data(), k.size, k.divisor, amount));
                    EXPECT_EQ(FirstDifference(flat, fresh->currentPixels), "") << "CorrectFocus " << amount;
                }
            }
}

TEST(FocusCorrection, AmountZeroCopiesAndAnEdgeIsPushedApart) {
    // Amount 0 copies whatever the kernel, even one whose blurs are negative.
    const Pic src = Seeded(9, 7, 71), current = Seeded(9, 7, 72);
    // With amount 0 the gain is 1 and the blur's weight 0, so even a negative blur leaves each
    // pixel as it was.
    for (const Kernel& k : {Focus(3), RandomKernel(5, -37, 9)}) {
        RecordingHost host;
        auto im = ImageOf(&src, &current);
        EXPECT_TRUE(im->CorrectFocus(k.cells.data(), k.size, k.divisor, 0.0f));
        EXPECT_EQ(FirstDifference(src, im->currentPixels), "");
    }

    // 100 | 150 with kernel 1 and amount 1: blurs 114 and 135 beside the edge.
    Pic edge = Uniform(8, 5, 100);
    for (int y = 0; y < 5; ++y)
        for (int x = 4; x < 8; ++x)
            for (int c = 0; c < 3; ++c) edge.At(x, y, c) = 150;
    const Kernel k = filters::FocusKernel(1);
    RecordingHost host;
    auto im = ImageOf(&edge);
    EXPECT_TRUE(im->CorrectFocus(k.cells.data(), k.size, k.divisor, 1.0f));
    const Pic got = Pic::Of(im->currentPixels, *im);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) {
            // 2*100 - 114 = 86 and 2*150 - 135 = 165. Columns whose window is flat keep their
            // value.
            const int want = x == 3 ? 86 : x == 4 ? 165 : edge.At(x, y, 0);
            for (int c = 0; c < 3; ++c) EXPECT_EQ(got.At(x, y, c), want) << "(" << x << "," << y << ")";
        }
}

// The processing window's abort: the busy flag is tested before each interior row.
TEST(FocusCorrection, AStopLeavesExactlyTheInteriorRowsDoneSoFar) {
    struct Case {
        const char* name;
        bool busyAtCall;
        // This counts host pumps, one before each interior row.
        int clearAtPump;  // -1: never
        int rowsWritten;  // -1: every pixel
    };
    const int w = 9, h = 8;
    const Case cases[] = {
        {"busy flag clear at the call", false, -1, 0},
        {"cleared before the fourth interior row", true, 4, 3},
        {"cleared only after the last interior row", true, h - 2 + 1, -1},
    };
    const Kernel k = Focus(1);
    const Pic base = Seeded(w, h, 81), current = Seeded(w, h, 82);
    for (const Case& t : cases) {
        const Pic want =
            t.rowsWritten < 0 ? RefFocus(base, current, k, 2.0f) : RefFocus(base, current, k, 2.0f, t.rowsWritten);
        for (const Mode& mode : Modes()) {
            InMode in(mode);
            SCOPED_TRACE(std::string(t.name) + ", " + mode.Name());
            RecordingHost host;
            host.busy = t.busyAtCall;
            host.clearBusyAfterPumps = t.clearAtPump;
            auto im = ImageOf(&base, &current);
            const bool finished = im->CorrectFocus(k.cells.data(), k.size, k.divisor, 2.0f);
            EXPECT_EQ(finished, t.rowsWritten < 0);
            EXPECT_EQ(FirstDifference(want, im->currentPixels), "");
            EXPECT_EQ(host.messages, finished ? std::vector<std::string>{} : std::vector<std::string>{kAborted});

            if (t.rowsWritten < 0) continue;
            int polls = 0;
            // The poll continues for the first `rowsWritten` rows and refuses the next one. The
            // view function must then report that it did not finish.
            auto poll = [&](int) { return ++polls <= t.rowsWritten; };
            Pic out = current;
            EXPECT_FALSE(filters::CorrectFocus(base.In(), out.Out(), k.View(), 2.0f, filters::Edges::Reflect, poll));
            EXPECT_EQ(FirstDifference(want, out), "") << "filters::CorrectFocus";
        }
    }
}

TEST(GaussianBlur, SmallSigmaCopiesAndUniformImagesLoseAtMostTwoLevels) {
    RecordingHost host;
    // 3 * 0.3333 = 0.9999, so R = 0 and the blur copies, just as for 0.2.
    for (double sigma : {0.2, 0.3333}) {
        const Pic src = Seeded(6, 5, 91), current = Seeded(6, 5, 92);
        auto im = ImageOf(&src, &current);
        im->BlurGaussian(sigma);
        EXPECT_EQ(FirstDifference(src, im->currentPixels), "") << sigma;
        EXPECT_EQ(FirstDifference(src, im->basePixels), "") << sigma;
    }
    for (double sigma : {0.5, 1.0, 3.0, 7.5, 30.0})
        for (const Shape shape : {Shape{1, 1}, Shape{6, 5}, Shape{40, 23}})
            for (int v : {1, 77, 128, 254, 255}) {
                const Pic flat = Uniform(shape.w, shape.h, v);
                auto im = ImageOf(&flat);
                im->BlurGaussian(sigma);
                const Pic got = Pic::Of(im->currentPixels, *im);
                EXPECT_EQ(FirstDifference(RefGaussian(flat, Pic(shape.w, shape.h, true, 0), sigma), got), "");
                for (int y = 0; y < shape.h; ++y)
                    for (int x = 0; x < shape.w; ++x)
                        for (int c = 0; c < 3; ++c)
                            ASSERT_TRUE(got.At(x, y, c) <= v && got.At(x, y, c) >= v - 2)
                                << "sigma " << sigma << " " << shape.Name() << " value " << v << " gave "
                                << int(got.At(x, y, c)) << " at (" << x << "," << y << ")";
            }
}

TEST(GaussianBlur, AWhiteDotSpreadsIntoASymmetricBell) {
    // The dot lies 15 columns from the left and right edges and 14 rows from the bottom and top.
    // The bell reaches no edge before its radius, except for sigma 2.5 and 4, whose radii of 7 and
    // 12 still fit.
    const int w = 31, h = 29, cx = 15, cy = 14;
    Pic dot = Uniform(w, h, 0);
    for (int c = 0; c < 3; ++c) dot.At(cx, cy, c) = 255;
    for (double sigma : {1.0, 2.5, 4.0}) {
        RecordingHost host;
        auto im = ImageOf(&dot);
        im->BlurGaussian(sigma);
        const Pic got = Pic::Of(im->currentPixels, *im);
        const int R = static_cast<int>(3 * sigma);
        EXPECT_GT(got.At(cx + 1, cy, 0), 0) << sigma;
        EXPECT_GT(got.At(cx, cy + 1, 0), 0) << sigma;
        for (int dy = 0; dy <= cy; ++dy)
            for (int dx = 0; dx <= cx; ++dx) {
                const uint8_t v = got.At(cx + dx, cy + dy, 1);
                EXPECT_EQ(v, got.At(cx - dx, cy + dy, 1)) << sigma << ": left-right " << dx << "," << dy;
                EXPECT_EQ(v, got.At(cx + dx, cy - dy, 1)) << sigma << ": up-down " << dx << "," << dy;
                // Each pass has radius R along its own axis, so any offset past R on either axis
                // must stay black.
                if (dx > R || dy > R) {
                    EXPECT_EQ(v, 0) << sigma << ": beyond the radius";
                }
                // Moving away from the centre along a row or a column, values never rise.
                if (dx > 0) {
                    EXPECT_LE(v, got.At(cx + dx - 1, cy + dy, 1)) << sigma;
                }
                if (dy > 0) {
                    EXPECT_LE(v, got.At(cx + dx, cy + dy - 1, 1)) << sigma;
                }
            }
    }
}

// Calls that must leave every buffer as it was, and the message some of them show.
TEST(LinearFilterRefusals, NothingChanges) {
    const Kernel k3 = filters::ConeKernel(1);
    struct Case {
        const char* name;
        bool base, current, over;
        std::function<void(ZOvUrize&)> call;
        // The expected end of the single message. The message must also name ConvolveOver.
        const char* messageEnd;  // or null: no message
    };
    const Case cases[] = {
        {"ConvolveOver without an over layer", true, true, false,
         [&](ZOvUrize& im) { im.ConvolveOver(k3.cells.data(), 3, 64); }, "overPixelsが存在しません。"},
        {"Convolve with divisor 0", true, true, true, [&](ZOvUrize& im) { im.Convolve(k3.cells.data(), 3, 0); },
         nullptr},
        {"ConvolveInverted with divisor 0", true, true, true,
         [&](ZOvUrize& im) { im.ConvolveInverted(k3.cells.data(), 3, 0); }, nullptr},
        {"ConvolveOver with divisor 0", true, true, true, [&](ZOvUrize& im) { im.ConvolveOver(k3.cells.data(), 3, 0); },
         nullptr},
        {"CorrectFocus with divisor 0", true, true, true,
         [&](ZOvUrize& im) { im.CorrectFocus(k3.cells.data(), 3, 0, 1.0f); }, nullptr},
        {"Convolve without a base", false, true, true, [&](ZOvUrize& im) { im.Convolve(k3.cells.data(), 3, 64); },
         nullptr},
        {"BlurGaussian sigma 0", true, true, true, [](ZOvUrize& im) { im.BlurGaussian(0.0); }, nullptr},
        {"BlurGaussian sigma -2", true, true, true, [](ZOvUrize& im) { im.BlurGaussian(-2.0); }, nullptr},
    };
    const Pic base = Seeded(7, 6, 11), current = Seeded(7, 6, 12), over = Seeded(7, 6, 13);
    for (const Case& t : cases) {
        RecordingHost host;
        auto im = ImageOf(t.base ? &base : nullptr, t.current ? &current : nullptr, t.over ? &over : nullptr);
        t.call(*im);
        EXPECT_EQ(im->basePixels != nullptr, t.base) << t.name;
        EXPECT_EQ(im->currentPixels != nullptr, t.current) << t.name;
        EXPECT_EQ(im->overPixels != nullptr, t.over) << t.name;
        // Every buffer that exists must still hold its original picture, and no progress may have
        // been set.
        for (auto [buffer, pic] : {std::pair{im->basePixels, &base}, {im->currentPixels, &current}, {im->overPixels, &over}})
            if (buffer) {
                EXPECT_EQ(FirstDifference(*pic, buffer), "") << t.name;
            }
        EXPECT_EQ(host.positionsSet, 0) << t.name;
        if (t.messageEnd) {
            ASSERT_EQ(host.messages.size(), 1u) << t.name;
            const std::string& m = host.messages[0];
            const std::string end = t.messageEnd;
            EXPECT_NE(m.find("ConvolveOver"), std::string::npos) << m;
            // The message must be strictly longer than the expected end and finish with it.
            EXPECT_TRUE(m.size() > end.size() && m.compare(m.size() - end.size(), end.size(), end) == 0) << m;
        } else {
            EXPECT_TRUE(host.messages.empty()) << t.name;
        }
    }

    // The view functions refuse a divisor of 0 as well.
    Pic out = current;
    // A divisor of 0 given through a view must leave `out` untouched, just as through the members.
    const filters::KernelView zero{k3.cells.data(), 3, 0};
    filters::Convolve(base.In(), out.Out(), zero);
    filters::ConvolveInPlace(out.Out(), zero);
    filters::CorrectFocus(base.In(), out.Out(), zero, 1.0f);
    filters::BlurGaussian(base.In(), out.Out(), 0.0);
    EXPECT_EQ(FirstDifference(current, out), "");
}

}  // namespace
