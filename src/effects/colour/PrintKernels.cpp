// The halftone prints. Error diffusion keeps the strict bottom-up, left-to-right order:
// every pixel's value depends on the pixels printed before it. What it does not redo is
// the neighbours' errors: an error is fixed once its pixel is printed (or, in the
// border, from the start), so each is computed once into a three-row ring instead of
// twelve times from the buffers. The sums keep the order of the gathered weights, so
// the doubles are those of the plain recomputation.
#include "effects/colour/PrintKernels.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "effects/Parallel.h"

namespace colour {

namespace {

// The luma the thresholds see, and the luma the errors are made of: the same weights
// summed in two different orders, kept apart because the doubles can differ.
inline double ThresholdLuma(const uint8_t* px) { return (0.11 * px[0] + 0.59 * px[1]) + 0.3 * px[2]; }
inline double ErrorLuma(const uint8_t* px) { return (0.3 * px[2] + 0.59 * px[1]) + 0.11 * px[0]; }
inline double ErrorLuma(Bgr c) {
    const uint8_t px[3] = {c.b, c.g, c.r};
    return ErrorLuma(px);
}

constexpr double kOneIn48 = 0.020833333333333332;  // 1 / the sum of the weights

template <class Byte>
Byte* PictureRow(BasicImageView<Byte> v, int32_t fromBottom) {
    return v.Row(v.bottomUp ? fromBottom : v.height - 1 - fromBottom);
}

inline void Put(uint8_t* px, Bgr c) {
    px[0] = c.b;
    px[1] = c.g;
    px[2] = c.r;
}

// Which of the three outputs trunc(v) selects: 0 dark, 1 mid, 2 light.
inline int Level(double v, bool threeLevels) {
    const int t = static_cast<int>(v);
    if (!threeLevels) return t >= 128 ? 2 : 0;
    return t >= 171 ? 2 : (t >= 86 ? 1 : 0);
}

// The border copies of `bytes` bytes from byte `first` of each pixel.
void CopyBorder(ImageView dst, int first, int bytes) {
    const int32_t w = dst.width, h = dst.height;
    const auto inside = [](int32_t a, int32_t b, int32_t size) { return a >= 0 && a < size && b >= 0 && b < size; };
    const int32_t rowPairs[4][2] = {{0, 2}, {1, 3}, {h - 2, h - 4}, {h - 1, h - 3}};
    for (const auto& [to, from] : rowPairs) {
        if (!inside(to, from, h)) continue;
        uint8_t* d = PictureRow(dst, to);
        const uint8_t* s = PictureRow(dst, from);
        if (bytes == 3) {
            std::memcpy(d, s, static_cast<size_t>(w) * 3);
        } else {
            for (int32_t x = 0; x < w; ++x) d[3 * x + first] = s[3 * x + first];
        }
    }
    const int32_t columnPairs[4][2] = {{0, 2}, {1, 3}, {w - 2, w - 4}, {w - 1, w - 3}};
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = dst.Row(y);
        for (const auto& [to, from] : columnPairs) {
            if (!inside(to, from, w)) continue;
            std::memcpy(row + 3 * to + first, row + 3 * from + first, static_cast<size_t>(bytes));
        }
    }
}

// The gathered sum of the twelve neighbours' errors of column x, in the order of the
// weights: row y (x - 1, x - 2), then y - 1 and y - 2 from x - 2 to x + 2.
template <class E>
inline E Gather(const E* e0, const E* e1, const E* e2, int32_t x) {
    return e0[x - 1] * 7 + e0[x - 2] * 5 + e1[x - 2] * 3 + e1[x - 1] * 5 + e1[x] * 7 + e1[x + 1] * 5 +
           e1[x + 2] * 3 + e2[x - 2] * 1 + e2[x - 1] * 3 + e2[x] * 5 + e2[x + 1] * 3 + e2[x + 2] * 1;
}

bool HasInterior(ConstImageView v) { return v.width > 4 && v.height > 4; }

}  // namespace

Bgr Halfway(Bgr a, Bgr b) {
    return {static_cast<uint8_t>((a.b + b.b) / 2), static_cast<uint8_t>((a.g + b.g) / 2),
            static_cast<uint8_t>((a.r + b.r) / 2)};
}

void OrderedLuma(ConstImageView src, ImageView dst, const int* matrix, int n, Bgr dark, Bgr light,
                 RowProgress progress) {
    if (!matrix || n < 1) return;
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const int* thresholds = matrix + static_cast<ptrdiff_t>(dst.RowFromBottom(y) % n) * n;
            const uint8_t* s = src.Row(y);
            uint8_t* d = dst.Row(y);
            for (int32_t x = 0; x < dst.width; ++x, s += 3, d += 3)
                Put(d, static_cast<int>(ThresholdLuma(s)) > thresholds[x % n] ? light : dark);
        }
    });
}

void OrderedChannels(ConstImageView src, ImageView dst, const int* matrix, int n, RowProgress progress) {
    if (!matrix || n < 1) return;
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const int* thresholds = matrix + static_cast<ptrdiff_t>(dst.RowFromBottom(y) % n) * n;
            const uint8_t* s = src.Row(y);
            uint8_t* d = dst.Row(y);
            for (int32_t x = 0; x < 3 * dst.width; ++x) d[x] = s[x] > thresholds[(x / 3) % n] ? 255 : 0;
        }
    });
}

void DiffuseLuma(ConstImageView src, ImageView dst, const Inks& inks, bool threeLevels, RowProgress progress) {
    const int32_t w = dst.width, h = dst.height;
    if (HasInterior(dst)) {
        const Bgr out[3] = {inks.dark, inks.mid, inks.light};
        const double printed[3] = {ErrorLuma(inks.dark), ErrorLuma(inks.mid), ErrorLuma(inks.light)};
        // Picture row y's errors live in ring row y mod 3.
        std::vector<double> ring(static_cast<size_t>(w) * 3);
        const auto errors = [&](int32_t y) { return ring.data() + static_cast<size_t>(y % 3) * w; };
        // Errors of pixels not printed yet: what the buffer held at the start.
        const auto unprinted = [&](int32_t y, int32_t x) {
            return ErrorLuma(PictureRow(src, y) + 3 * x) - ErrorLuma(PictureRow(ConstImageView(dst), y) + 3 * x);
        };
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < w; ++x) errors(y)[x] = unprinted(y, x);
        for (int32_t y = 2; y < h - 2; ++y) {
            progress(1);
            double* e0 = errors(y);
            const double* e1 = errors(y - 1);
            const double* e2 = errors(y - 2);
            for (int32_t x : {0, 1, w - 2, w - 1}) e0[x] = unprinted(y, x);
            const uint8_t* s = PictureRow(src, y);
            uint8_t* d = PictureRow(dst, y);
            for (int32_t x = 2; x < w - 2; ++x) {
                const double v = ThresholdLuma(s + 3 * x) + Gather(e0, e1, e2, x) * kOneIn48;
                const int level = Level(v, threeLevels);
                Put(d + 3 * x, out[level]);
                e0[x] = ErrorLuma(s + 3 * x) - printed[level];
            }
        }
    }
    CopyBorder(dst, 0, 3);
}

namespace {

// One channel's whole pass, rowDone() after each interior row. The printed bytes of a
// row are gathered on the side and stored together, so passes of the other channels
// running at the same time over the same rows meet their cache lines once a row rather
// than at every pixel.
template <class RowDone>
void DiffuseChannel(ConstImageView src, ImageView dst, int c, bool threeLevels, RowDone rowDone) {
    const int32_t w = dst.width, h = dst.height;
    static constexpr uint8_t kOut[3] = {0, 128, 255};
    if (HasInterior(dst)) {
        std::vector<int> ring(static_cast<size_t>(w) * 3);
        std::vector<uint8_t> printed(static_cast<size_t>(w));
        const auto errors = [&](int32_t y) { return ring.data() + static_cast<size_t>(y % 3) * w; };
        const auto unprinted = [&](int32_t y, int32_t x) {
            return PictureRow(src, y)[3 * x + c] - PictureRow(dst, y)[3 * x + c];
        };
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < w; ++x) errors(y)[x] = unprinted(y, x);
        for (int32_t y = 2; y < h - 2; ++y) {
            int* e0 = errors(y);
            const int* e1 = errors(y - 1);
            const int* e2 = errors(y - 2);
            for (int32_t x : {0, 1, w - 2, w - 1}) e0[x] = unprinted(y, x);
            const uint8_t* s = PictureRow(src, y) + c;
            for (int32_t x = 2; x < w - 2; ++x) {
                // The integer sum is exact, so it equals the sum of the errors as doubles.
                const double v = s[3 * x] + Gather(e0, e1, e2, x) * kOneIn48;
                const uint8_t out = kOut[threeLevels ? Level(v, true) : Level(v, false)];
                printed[x] = out;
                e0[x] = s[3 * x] - out;
            }
            uint8_t* d = PictureRow(dst, y) + c;
            for (int32_t x = 2; x < w - 2; ++x) d[3 * x] = printed[x];
            rowDone();
        }
    }
    CopyBorder(dst, c, 1);
}

}  // namespace

void DiffuseChannels(ConstImageView src, ImageView dst, bool threeLevels, RowProgress progress) {
    // The passes share no byte, so they run side by side, a channel to a band of the
    // row-band runner. The progress hears every pass's rows on the calling thread: the
    // pass that runs there reports them between its own rows, and whatever is left
    // when the runner returns follows then.
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int32_t> finishedRows{0};
    int32_t reported = 0;
    const auto report = [&] {
        for (const int32_t n = finishedRows.load(std::memory_order_relaxed); reported < n; ++reported) progress(1);
    };
    effect::ForEachRowBand(3, {}, [&](int32_t first, int32_t end) {
        const bool onCaller = std::this_thread::get_id() == caller;
        for (int c = first; c < end; ++c)
            DiffuseChannel(src, dst, c, threeLevels, [&] {
                finishedRows.fetch_add(1, std::memory_order_relaxed);
                if (onCaller) report();
            });
    });
    report();
}

}  // namespace colour
