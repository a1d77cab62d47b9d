// Streaks and piles. The runs of a band depend only on the generator, so one cheap
// sequential pass first walks every band's draws (no pixels) and keeps the generator
// as each band finds it; the bands are then painted in parallel, each from its own
// copy, and give the bytes of the one sequential walk at any thread count.
//
// Horizontal bands paint along memory rows. Vertical bands would paint down columns,
// one cache line per pixel, so a group of neighbouring column bands is walked row by
// row instead, each band keeping its run state; the runs and draws are the same.
#include "effects/texture/PileKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/Parallel.h"
#include "image/Random.h"

namespace texture {

namespace {

enum class Paint { Streak, Pile, Brightness };

// rand() % length without a division: a draw is below 2^15, and for such numerators
// and divisors below 2^15 the product with ceil(2^32 / d) shifted down by 32 is the
// exact quotient. A length of 2^15 or more leaves every draw as it is.
class ModLength {
public:
    explicit ModLength(int length)
        : d_(length >= 32768 ? 0u : static_cast<uint32_t>(length)),
          magic_(d_ ? ((uint64_t{1} << 32) + d_ - 1) / d_ : 0) {}
    int operator()(int x) const {
        if (!d_) return x;
        const auto q = static_cast<uint32_t>((static_cast<uint64_t>(x) * magic_) >> 32);
        return x - static_cast<int>(q * d_);
    }

private:
    uint32_t d_;
    uint64_t magic_;
};

struct Job {
    ConstImageView src;
    ImageView dst;
    int length = 2;
    int thickness = 1;
    Paint paint = Paint::Streak;
    bool vertical = false;
    // The ramp counter is 0 at the run's last position (else at its first).
    bool countFromEnd = false;
    double shade = 0;
    bool lighten = false;

    int Extent() const { return vertical ? src.height : src.width; }
    int Lines() const { return vertical ? src.width : src.height; }
    int Bands() const { return static_cast<int>((static_cast<int64_t>(Lines()) + thickness - 1) / thickness); }

    // The band's first run's second number.
    int FirstOffset(EffectRandom& random, int m) const {
        return random.Next() % (paint == Paint::Streak ? m + 1 : m / 2 + 1);
    }

    // Every (counter, byte) result when the counters are few: lut[counter * 256 + byte].
    std::vector<uint8_t> lut;

    uint8_t Computed(uint8_t byte, int counter) const {
        const double v = lighten ? byte + counter * shade : byte - counter * shade;
        if (v >= 255) return 255;
        if (v <= 0) return 0;
        return static_cast<uint8_t>(v);
    }
    uint8_t Shaded(uint8_t byte, int counter) const {
        return lut.empty() ? Computed(byte, counter) : lut[(static_cast<size_t>(counter) << 8) | byte];
    }

    // A run is at most 32767 positions (one draw), and a first run's counter starts at
    // most at half its length.
    void MakeTable() {
        if (paint == Paint::Streak) return;
        const int longest = std::min(length - 1, 32767);
        const int counters = longest / 2 + longest;
        if (counters > kMostTableCounters) return;
        lut.resize(static_cast<size_t>(counters) << 8);
        for (int c = 0; c < counters; ++c)
            for (int b = 0; b < 256; ++b) lut[(static_cast<size_t>(c) << 8) | b] = Computed(static_cast<uint8_t>(b), c);
    }
    static constexpr int kMostTableCounters = 1024;
};

// The generator as each band finds it in the sequential walk.
std::vector<EffectRandom> BandStarts(const Job& job) {
    const int bands = job.Bands();
    const int64_t extent = job.Extent();
    const ModLength mod(job.length);
    std::vector<EffectRandom> starts;
    starts.reserve(static_cast<size_t>(bands));
    EffectRandom random(0);
    for (int b = 0; b < bands; ++b) {
        starts.push_back(random);
        for (int64_t p = 0; p < extent;) {
            const int m = mod(random.Next());
            if (p == 0) random.Next();
            p += m;
        }
    }
    return starts;
}

// ---- horizontal bands: runs along memory rows ------------------------------------

void PaintRowRun(const Job& job, int y0, int y1, int64_t p, int m, bool first, int r) {
    const int width = job.src.width;
    if (first && r >= width) return;
    const int64_t end = std::min<int64_t>(p + m, width);
    if (p >= end) return;
    const int c0 = first ? r : 0;
    const int64_t last = p + m - 1;
    const auto counter = [&](int64_t q) { return c0 + static_cast<int>(job.countFromEnd ? last - q : q - p); };
    if (job.paint == Paint::Brightness) {
        for (int y = y0; y < y1; ++y) {
            const uint8_t* s = job.src.Row(y) + 3 * p;
            uint8_t* o = job.dst.Row(y) + 3 * p;
            for (int64_t q = p; q < end; ++q, s += 3, o += 3) {
                const int c = counter(q);
                o[0] = job.Shaded(s[0], c);
                o[1] = job.Shaded(s[1], c);
                o[2] = job.Shaded(s[2], c);
            }
        }
        return;
    }
    // The band's other lines repeat its first line.
    const uint8_t* source = job.src.Row(y0) + 3 * static_cast<ptrdiff_t>(first ? r : p);
    uint8_t* line = job.dst.Row(y0) + 3 * p;
    uint8_t* o = line;
    if (job.paint == Paint::Streak) {
        for (int64_t q = p; q < end; ++q, o += 3) {
            o[0] = source[0];
            o[1] = source[1];
            o[2] = source[2];
        }
    } else {
        for (int64_t q = p; q < end; ++q, o += 3) {
            const int c = counter(q);
            o[0] = job.Shaded(source[0], c);
            o[1] = job.Shaded(source[1], c);
            o[2] = job.Shaded(source[2], c);
        }
    }
    for (int y = y0 + 1; y < y1; ++y) std::memcpy(job.dst.Row(y) + 3 * p, line, static_cast<size_t>(3 * (end - p)));
}

void PaintRowBand(const Job& job, int band, EffectRandom random) {
    const ModLength mod(job.length);
    const int y0 = band * job.thickness;
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{y0} + job.thickness, job.src.height));
    int r = 0;
    for (int64_t p = 0; p < job.src.width;) {
        const int m = mod(random.Next());
        if (p == 0) r = job.FirstOffset(random, m);
        PaintRowRun(job, y0, y1, p, m, p == 0, r);
        p += m;
    }
}

// ---- vertical bands: a group of column bands walked row by row --------------------

struct ColumnWalker {
    EffectRandom random;
    int x0 = 0, x1 = 0;  // the band's columns inside the picture
    int64_t p = 0;       // the current run: rows p .. p + m - 1
    int m = 0;
    int r = 0;
    int c0 = 0;
    bool skip = false;  // a first run whose r is past the top: paints nothing
    const uint8_t* source = nullptr;

    // The next non-empty run: the one covering the row just after the current run.
    void Advance(const Job& job, const ModLength& mod) {
        p += m;
        do {
            m = mod(random.Next());
            if (p == 0) r = job.FirstOffset(random, m);
        } while (m == 0);
        const bool first = p == 0;
        skip = first && r >= job.src.height;
        c0 = first ? r : 0;
        if (!skip) source = job.src.Row(first ? r : static_cast<int>(p)) + 3 * static_cast<ptrdiff_t>(x0);
    }
};

// Bands [b0, b1): each band's runs cover every row, so at row y every band is in the
// run that the sequential walk paints there.
void PaintColumnBands(const Job& job, const std::vector<EffectRandom>& starts, int b0, int b1) {
    const ModLength mod(job.length);
    const int width = job.src.width;
    std::vector<ColumnWalker> walkers(static_cast<size_t>(b1 - b0));
    for (int b = b0; b < b1; ++b) {
        ColumnWalker& w = walkers[static_cast<size_t>(b - b0)];
        w.random = starts[static_cast<size_t>(b)];
        w.x0 = b * job.thickness;
        w.x1 = static_cast<int>(std::min<int64_t>(int64_t{w.x0} + job.thickness, width));
    }
    for (int y = 0; y < job.src.height; ++y) {
        uint8_t* out = job.dst.Row(y);
        const uint8_t* own = job.src.Row(y);
        for (ColumnWalker& w : walkers) {
            if (y >= w.p + w.m) w.Advance(job, mod);
            if (w.skip) continue;
            if (job.paint == Paint::Streak) {
                for (int x = w.x0; x < w.x1; ++x) {
                    uint8_t* o = out + 3 * x;
                    o[0] = w.source[0];
                    o[1] = w.source[1];
                    o[2] = w.source[2];
                }
                continue;
            }
            const int c = w.c0 + static_cast<int>(job.countFromEnd ? w.p + w.m - 1 - y : y - w.p);
            if (job.paint == Paint::Pile) {
                const uint8_t v0 = job.Shaded(w.source[0], c), v1 = job.Shaded(w.source[1], c),
                              v2 = job.Shaded(w.source[2], c);
                for (int x = w.x0; x < w.x1; ++x) {
                    uint8_t* o = out + 3 * x;
                    o[0] = v0;
                    o[1] = v1;
                    o[2] = v2;
                }
            } else {
                for (int x = w.x0; x < w.x1; ++x) {
                    uint8_t* o = out + 3 * x;
                    const uint8_t* s = own + 3 * x;
                    o[0] = job.Shaded(s[0], c);
                    o[1] = job.Shaded(s[1], c);
                    o[2] = job.Shaded(s[2], c);
                }
            }
        }
    }
}

// About this many columns per group of vertical bands: a few cache lines of a row.
constexpr int kGroupColumns = 64;

void Run(Job job, RowProgress progress) {
    if (job.length < 2 || job.thickness < 1 || !std::isfinite(job.shade)) return;
    if (job.src.IsEmpty()) return;
    job.MakeTable();
    const int bands = job.Bands();
    const std::vector<EffectRandom> starts = BandStarts(job);

    // The runner's rows are groups of bands; each band still gets its own step.
    const int group = job.vertical ? std::max(1, kGroupColumns / job.thickness) : 1;
    const int groups = (bands + group - 1) / group;
    int reported = 0;
    auto steps = [&](int) {
        const int count = std::min(group, bands - reported * group);
        bool goOn = true;
        for (int i = 0; i < count; ++i) goOn = progress(job.thickness) && goOn;
        ++reported;
        return goOn;
    };
    RowProgress groupProgress;
    if (progress) groupProgress = RowProgress(steps);

    effect::ForEachRowBand(groups, groupProgress, [&](int32_t g0, int32_t g1) {
        const int b0 = g0 * group, b1 = std::min(bands, g1 * group);
        if (job.vertical)
            PaintColumnBands(job, starts, b0, b1);
        else
            for (int b = b0; b < b1; ++b) PaintRowBand(job, b, starts[static_cast<size_t>(b)]);
    });
}

Job Streak(ConstImageView src, ImageView dst, int length, int band, bool vertical) {
    Job job;
    job.src = src;
    job.dst = dst;
    job.length = length;
    job.thickness = band;
    job.vertical = vertical;
    return job;
}

Job Pile(ConstImageView src, ImageView dst, int length, double shade, int thickness, int lighten, Paint paint,
         bool vertical, bool countFromEnd) {
    Job job = Streak(src, dst, length, thickness, vertical);
    job.paint = paint;
    job.countFromEnd = countFromEnd;
    job.shade = shade;
    job.lighten = lighten != 0;
    return job;
}

}  // namespace

void StreakHorizontal(ConstImageView src, ImageView dst, int length, int band, RowProgress progress) {
    Run(Streak(src, dst, length, band, false), progress);
}

void StreakVertical(ConstImageView src, ImageView dst, int length, int band, RowProgress progress) {
    Run(Streak(src, dst, length, band, true), progress);
}

void PileLeftToRight(ConstImageView src, ImageView dst, int length, double shade, int thickness, int lighten,
                     RowProgress progress) {
    Run(Pile(src, dst, length, shade, thickness, lighten, Paint::Pile, false, true), progress);
}

void PileRightToLeft(ConstImageView src, ImageView dst, int length, double shade, int thickness, int lighten,
                     RowProgress progress) {
    Run(Pile(src, dst, length, shade, thickness, lighten, Paint::Pile, false, false), progress);
}

void PileTopToBottom(ConstImageView src, ImageView dst, int length, double shade, int thickness, int lighten,
                     RowProgress progress) {
    Run(Pile(src, dst, length, shade, thickness, lighten, Paint::Pile, true, false), progress);
}

void PileBottomToTop(ConstImageView src, ImageView dst, int length, double shade, int thickness, int lighten,
                     RowProgress progress) {
    Run(Pile(src, dst, length, shade, thickness, lighten, Paint::Pile, true, true), progress);
}

void PileBrightnessLeftToRight(ConstImageView src, ImageView dst, int length, double shade, int thickness,
                               int lighten, RowProgress progress) {
    Run(Pile(src, dst, length, shade, thickness, lighten, Paint::Brightness, false, true), progress);
}

void PileBrightnessRightToLeft(ConstImageView src, ImageView dst, int length, double shade, int thickness,
                               int lighten, RowProgress progress) {
    Run(Pile(src, dst, length, shade, thickness, lighten, Paint::Brightness, false, false), progress);
}

void PileBrightnessTopToBottom(ConstImageView src, ImageView dst, int length, double shade, int thickness,
                               int lighten, RowProgress progress) {
    Run(Pile(src, dst, length, shade, thickness, lighten, Paint::Brightness, true, false), progress);
}

void PileBrightnessBottomToTop(ConstImageView src, ImageView dst, int length, double shade, int thickness,
                               int lighten, RowProgress progress) {
    Run(Pile(src, dst, length, shade, thickness, lighten, Paint::Brightness, true, true), progress);
}

}  // namespace texture
