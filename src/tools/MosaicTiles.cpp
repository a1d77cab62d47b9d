// The photo mosaic's resizers, means and colour pulls. The column mapping is the same
// for every row, so each resizer works it out once into a table; a row then looks up
// its source rows and walks the table. The colour pulls depend on the byte alone, so
// each is a 256-entry table made once per call.
//
// The bilinear blend takes eight target pixels at a time where the processor has
// AVX-512 with byte permutes: one 64-byte load per source row and a permute fetch the
// neighbours where the eight pixels' sources lie that close (always when enlarging),
// gathers where they do not. Each channel's four terms are then multiplied and added
// in eight double lanes in the scalar order, operation for operation (no fused
// multiply-adds), so the bytes do not depend on the path. The columns whose right
// neighbour is the source's last pixel are left to the scalar loop, as a gather reads
// a whole 4-byte word.
#include "tools/MosaicTiles.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "effects/Intrinsics.h"
#include "effects/Parallel.h"
#include "effects/Vbmi.h"
#include "effects/geometry/ResizeKernels.h"

namespace tools {

namespace {

bool Usable(ConstImageView src, ImageView dst) { return !src.IsEmpty() && !dst.IsEmpty(); }

// The mosaic calls these once per frame and once per cell on pictures of a few
// hundred kilobytes, which take less time than waking the runner's threads: work
// below this many bytes is walked on the calling thread, progress before each row as
// the runner does it.
constexpr int64_t kParallelBytes = int64_t{4} << 20;

template <class Band>
void ForEachRow(int32_t rows, int64_t bytes, RowProgress progress, Band&& band) {
    if (bytes >= kParallelBytes) {
        effect::ForEachRowBand(rows, progress, band);
        return;
    }
    for (int32_t y = 0; y < rows; ++y) {
        progress(1);
        band(y, y + 1);
    }
}

int64_t BytesOf(ConstImageView v) { return int64_t{3} * v.width * v.height; }
uint64_t PixelsOf(ConstImageView v) { return static_cast<uint64_t>(v.width) * static_cast<uint64_t>(v.height); }

// Where target index t starts in the source, and how many source indices its box
// takes, for a target of `target` over a source of `source`.
struct Span {
    int32_t first, count;
};

// The factor's boxes, at least one index long and kept inside the source (the clamps
// only guard: the factor never reaches the last index). A one-pixel source maps
// everything onto its pixel.
std::vector<Span> AreaSpans(int32_t target, int32_t source) {
    std::vector<Span> spans;
    for (const geometry::FactorBox b : geometry::FactorBoxes(target, source)) {
        const int32_t first = std::min(b.first, source - 1);
        spans.push_back({first, std::min(std::max(b.side, 1), source - first)});
    }
    return spans;
}

// The bilinear position of target index t: the source index it truncates to, its
// neighbour (the index itself on a one-pixel side, where the fraction is 0) and the
// fraction.
struct Tap {
    int32_t low, high;
    double fraction;
};

Tap BilinearTap(int32_t t, int32_t target, int32_t source) {
    if (source <= 1) return {0, 0, 0.0};
    const double s = static_cast<double>(target) / (source - 1);
    const double f = t / s;
    const auto low = std::min(static_cast<int32_t>(f), source - 1);
    return {low, std::min(low + 1, source - 1), f - low};
}

// The channel sums of one row: 48 lanes (16 pixels) summed apart so the loop runs
// wide, then folded by channel.
void AddRow(const uint8_t* row, int32_t width, uint64_t sums[3]) {
    constexpr int kLanes = 48;
    const int32_t bytes = 3 * width;
    uint32_t lanes[kLanes] = {};
    int32_t i = 0;
    for (; i + kLanes <= bytes; i += kLanes)
        for (int j = 0; j < kLanes; ++j) lanes[j] += row[i + j];
    for (int j = 0; j < kLanes; ++j) sums[j % 3] += lanes[j];
    for (; i < bytes; i += 3)
        for (int k = 0; k < 3; ++k) sums[k] += row[i + k];
}

// trunc(x) held to 0..255; a value that is no number gives 0.
uint8_t ToByte(double x) {
    if (x > 255) return 255;
    if (!(x >= 0)) return 0;
    return static_cast<uint8_t>(x);
}

// dst := src with each byte k of a pixel looked up in tables[k]; a null table copies.
void MapBytes(ConstImageView src, ImageView dst, const uint8_t* const tables[3], RowProgress progress) {
    ForEachRow(src.height, BytesOf(src), progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* in = src.Row(y);
            uint8_t* out = dst.Row(y);
            if (out != in) std::memcpy(out, in, 3 * static_cast<size_t>(src.width));
            for (int k = 0; k < 3; ++k) {
                const uint8_t* table = tables[k];
                if (!table) continue;
                for (int32_t x = 0; x < src.width; ++x) out[3 * x + k] = table[in[3 * x + k]];
            }
        }
    });
}

// The bilinear column table: byte offsets of each target column's left and right
// source pixels, 1 - dx and dx.
struct BilinearColumns {
    std::vector<int32_t> left, right;
    std::vector<double> keep, take;
    // The wide path's blocks of eight (span 0: gather instead).
    geometry::NeighbourBlocks near8;
};

// One target pixel, each channel's four terms in the documented order.
inline void BilinearPixel(const uint8_t* low, const uint8_t* high, const BilinearColumns& c, int32_t x, double dy,
                          double keepY, uint8_t* out) {
    const double keep = c.keep[x], take = c.take[x];
    const double w00 = keep * keepY;
    const uint8_t* p00 = low + c.left[x];
    const uint8_t* p10 = low + c.right[x];
    const uint8_t* p01 = high + c.left[x];
    const uint8_t* p11 = high + c.right[x];
    for (int k = 0; k < 3; ++k) {
        const double v = keep * p01[k] * dy + keepY * p10[k] * take + p11[k] * dy * take + w00 * p00[k];
        out[k] = static_cast<uint8_t>(static_cast<int>(v));
    }
}

#ifdef SORVANE_VBMI
// Eight bytes as eight doubles.
VBMI_TARGET inline __m512d Doubles(__m128i bytes) { return _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(bytes)); }

// Channel `Shift / 8` of eight gathered pixels as doubles.
template <int Shift>
VBMI_TARGET inline __m512d ChannelOf(__m256i words) {
    return _mm512_cvtepi32_pd(_mm256_and_si256(_mm256_srli_epi32(words, Shift), _mm256_set1_epi32(0xFF)));
}

// The weights of eight target pixels of one row.
struct Weights8 {
    __m512d keep, take, w00, dy, keepY;
};

// One channel of eight pixels from its four neighbours, shifted to its byte of the
// packed words: the scalar sum, operation for operation.
template <int Shift>
VBMI_TARGET inline __m256i Blend(const Weights8& w, __m512d p00, __m512d p10, __m512d p01, __m512d p11) {
    const __m512d t1 = _mm512_mul_pd(_mm512_mul_pd(w.keep, p01), w.dy);
    const __m512d t2 = _mm512_mul_pd(_mm512_mul_pd(w.keepY, p10), w.take);
    const __m512d t3 = _mm512_mul_pd(_mm512_mul_pd(p11, w.dy), w.take);
    const __m512d t4 = _mm512_mul_pd(w.w00, p00);
    const __m512d v = _mm512_add_pd(_mm512_add_pd(_mm512_add_pd(t1, t2), t3), t4);
    return _mm256_slli_epi32(_mm512_cvttpd_epi32(v), Shift);
}

// Channel K from the permuted rows: lane K of each holds the left pixels' bytes, then
// the right neighbours'.
template <int K>
VBMI_TARGET inline __m256i BlendPicked(const Weights8& w, __m512i low, __m512i high) {
    const __m128i l = _mm512_extracti32x4_epi32(low, K), h = _mm512_extracti32x4_epi32(high, K);
    return Blend<8 * K>(w, Doubles(l), Doubles(_mm_unpackhi_epi64(l, l)), Doubles(h),
                        Doubles(_mm_unpackhi_epi64(h, h)));
}

// Target columns 0 .. count - 1 (count a multiple of 8) of one row.
VBMI_TARGET void BilinearRowWide(const uint8_t* low, const uint8_t* high, const BilinearColumns& c, int32_t count,
                                 double dy, double keepY, uint8_t* out) {
    // Pixel j's blue, green and red (bytes 4j .. 4j + 2 of the packed words) to 3j .. 3j + 2.
    alignas(64) uint8_t order[64] = {};
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 3; ++k) order[3 * j + k] = static_cast<uint8_t>(4 * j + k);
    const __m512i pack = _mm512_load_si512(order);
    const __m512d vdy = _mm512_set1_pd(dy), vkeepY = _mm512_set1_pd(keepY);
    for (int32_t x = 0, b = 0; x < count; x += 8, ++b) {
        const __m512d keep = _mm512_loadu_pd(c.keep.data() + x);
        const Weights8 w{keep, _mm512_loadu_pd(c.take.data() + x), _mm512_mul_pd(keep, vkeepY), vdy, vkeepY};
        __m256i words;
        if (const int32_t span = c.near8.span[b]) {
            const __mmask64 bytes = span == 64 ? ~__mmask64{0} : (__mmask64{1} << span) - 1;
            const __m512i picks = _mm512_loadu_si512(c.near8.picks[b].data());
            const __m512i l = _mm512_permutexvar_epi8(picks, _mm512_maskz_loadu_epi8(bytes, low + c.near8.base[b]));
            const __m512i h = _mm512_permutexvar_epi8(picks, _mm512_maskz_loadu_epi8(bytes, high + c.near8.base[b]));
            words = _mm256_or_si256(_mm256_or_si256(BlendPicked<0>(w, l, h), BlendPicked<1>(w, l, h)),
                                    BlendPicked<2>(w, l, h));
        } else {
            const int* lowWords = reinterpret_cast<const int*>(low);
            const int* highWords = reinterpret_cast<const int*>(high);
            const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.left.data() + x));
            const __m256i right = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.right.data() + x));
            const __m256i g00 = _mm256_i32gather_epi32(lowWords, left, 1);
            const __m256i g10 = _mm256_i32gather_epi32(lowWords, right, 1);
            const __m256i g01 = _mm256_i32gather_epi32(highWords, left, 1);
            const __m256i g11 = _mm256_i32gather_epi32(highWords, right, 1);
            words = _mm256_or_si256(
                _mm256_or_si256(
                    Blend<0>(w, ChannelOf<0>(g00), ChannelOf<0>(g10), ChannelOf<0>(g01), ChannelOf<0>(g11)),
                    Blend<8>(w, ChannelOf<8>(g00), ChannelOf<8>(g10), ChannelOf<8>(g01), ChannelOf<8>(g11))),
                Blend<16>(w, ChannelOf<16>(g00), ChannelOf<16>(g10), ChannelOf<16>(g01), ChannelOf<16>(g11)));
        }
        const __m512i bytes = _mm512_permutexvar_epi8(pack, _mm512_zextsi256_si512(words));
        _mm512_mask_storeu_epi8(out + 3 * static_cast<ptrdiff_t>(x), 0x00FFFFFF, bytes);
    }
}
#endif

}  // namespace

ChannelSums SumChannels(ConstImageView src, RowProgress progress) {
    if (src.IsEmpty()) return {};
    std::atomic<uint64_t> total[3] = {0, 0, 0};
    ForEachRow(src.height, BytesOf(src), progress, [&](int32_t first, int32_t end) {
        uint64_t sums[3] = {0, 0, 0};
        for (int32_t y = first; y < end; ++y) AddRow(src.Row(y), src.width, sums);
        for (int k = 0; k < 3; ++k) total[k].fetch_add(sums[k], std::memory_order_relaxed);
    });
    return {total[0].load(), total[1].load(), total[2].load()};
}

MeanColour MeanColourOf(ConstImageView src, RowProgress progress) {
    if (src.IsEmpty()) return {};
    const ChannelSums sums = SumChannels(src, progress);
    // The sums of bytes are exact in double, so this is a running double sum's mean too.
    const double pixels = static_cast<double>(static_cast<int64_t>(src.width) * src.height);
    return {static_cast<double>(sums.red) / pixels, static_cast<double>(sums.green) / pixels,
            static_cast<double>(sums.blue) / pixels};
}

void ResizeAreaAverage(ConstImageView src, ImageView dst, RowProgress progress) {
    if (!Usable(src, dst)) return;
    const std::vector<Span> columns = AreaSpans(dst.width, src.width);
    const std::vector<Span> rows = AreaSpans(dst.height, src.height);
    const int64_t read = int64_t{3} * src.width * rows[0].count * dst.height;
    ForEachRow(dst.height, read, progress, [&](int32_t first, int32_t end) {
        // Each source column summed down the box's rows first (at most 30000 rows of
        // 255 each, well inside 32 bits), then the boxes along the row from those.
        std::vector<uint32_t> down(3 * static_cast<size_t>(src.width));
        for (int32_t y = first; y < end; ++y) {
            const Span r = rows[y];
            std::fill(down.begin(), down.end(), 0u);
            for (int32_t sy = r.first; sy < r.first + r.count; ++sy) {
                const uint8_t* in = src.Row(sy);
                for (size_t i = 0; i < down.size(); ++i) down[i] += in[i];
            }
            uint8_t* out = dst.Row(y);
            for (int32_t x = 0; x < dst.width; ++x, out += 3) {
                const Span c = columns[x];
                uint64_t sum[3] = {0, 0, 0};
                for (const uint32_t* p = &down[3 * static_cast<size_t>(c.first)], *e = p + 3 * c.count; p < e; p += 3)
                    for (int k = 0; k < 3; ++k) sum[k] += p[k];
                const uint64_t pixels = static_cast<uint64_t>(c.count) * static_cast<uint64_t>(r.count);
                for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(sum[k] / pixels);
            }
        }
    });
}

void ResizeBilinearTile(ConstImageView src, ImageView dst, RowProgress progress) {
    if (!Usable(src, dst)) return;
    BilinearColumns columns;
    for (int32_t x = 0; x < dst.width; ++x) {
        const Tap t = BilinearTap(x, dst.width, src.width);
        columns.left.push_back(3 * t.low);
        columns.right.push_back(3 * t.high);
        columns.keep.push_back(1 - t.fraction);
        columns.take.push_back(t.fraction);
    }
    int32_t wide = 0;
#ifdef SORVANE_VBMI
    // The offsets never decrease: the wide columns are those whose right pixel's word
    // ends inside the row, rounded down to blocks of eight.
    if (effect::HasVbmi()) {
        while (wide < dst.width && columns.right[wide] + 4 <= 3 * src.width) ++wide;
        wide = wide / 8 * 8;
        columns.near8 = geometry::PlanNeighbourBlocks(columns.left, columns.right, wide);
    }
#endif
    ForEachRow(dst.height, BytesOf(dst), progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const Tap r = BilinearTap(y, dst.height, src.height);
            const double dy = r.fraction, keepY = 1 - dy;
            const uint8_t* low = src.Row(r.low);
            const uint8_t* high = src.Row(r.high);
            uint8_t* out = dst.Row(y);
#ifdef SORVANE_VBMI
            if (wide > 0) BilinearRowWide(low, high, columns, wide, dy, keepY, out);
#endif
            for (int32_t x = wide; x < dst.width; ++x) BilinearPixel(low, high, columns, x, dy, keepY, out + 3 * x);
        }
    });
}

// The tables ShiftTowardColor looks each byte up in, blue, green and red, for a
// picture of `pixels` pixels with these channel sums.
static void ShiftTables(const ChannelSums& sums, uint64_t pixels, uint32_t target, int percent,
                        uint8_t tables[3][256]) {
    // Byte order in a pixel: blue, green, red; the target's low byte is red.
    const int64_t means[3] = {static_cast<int64_t>(sums.blue / pixels), static_cast<int64_t>(sums.green / pixels),
                              static_cast<int64_t>(sums.red / pixels)};
    const int64_t wanted[3] = {(target >> 16) & 0xFF, (target >> 8) & 0xFF, target & 0xFF};
    for (int k = 0; k < 3; ++k) {
        const int64_t d = wanted[k] - means[k];
        for (int64_t v = 0; v < 256; ++v) {
            // The bracket is an integer (100 v + percent d); 64 bits hold it for any percent.
            const int64_t bracket = percent * (d + v) + (100 - static_cast<int64_t>(percent)) * v;
            tables[k][v] = ToByte(0.01 * static_cast<double>(bracket));
        }
    }
}

void ShiftTowardColor(ConstImageView src, ImageView dst, uint32_t target, int percent, RowProgress progress) {
    if (!Usable(src, dst)) return;
    const ChannelSums sums = SumChannels(src, progress);
    uint8_t tables[3][256];
    ShiftTables(sums, PixelsOf(src), target, percent, tables);
    const uint8_t* const lookup[3] = {tables[0], tables[1], tables[2]};
    MapBytes(src, dst, lookup, progress);
}

void LevelsTable(float outLow, float outHigh, float inLow, float inHigh, int percent, uint8_t table[256]) {
    if (inHigh == inLow) {
        if (inLow == 255.0f)
            inLow = inHigh - 1.0f;
        else
            inHigh = inLow + 1.0f;
    }
    const double slope = (static_cast<double>(outHigh) - outLow) / (static_cast<double>(inHigh) - inLow);
    for (int v = 0; v < 256; ++v) {
        const double x =
            0.01 * (((v - static_cast<double>(inLow)) * slope + outLow) * percent + v * (100.0 - percent));
        table[v] = ToByte(x);
    }
}

void MapChannelLevels(ConstImageView src, ImageView dst, float outLow, float outHigh, float inLow, float inHigh,
                      int channel, int percent, RowProgress progress) {
    if (!Usable(src, dst) || channel < 1 || channel > 3) return;
    uint8_t table[256];
    LevelsTable(outLow, outHigh, inLow, inHigh, percent, table);
    // Channel 1 is red, byte 2 of a pixel; 3 is blue, byte 0.
    const uint8_t* lookup[3] = {nullptr, nullptr, nullptr};
    lookup[3 - channel] = table;
    MapBytes(src, dst, lookup, progress);
}

void CorrectColours(ConstImageView src, ImageView dst, const uint8_t levels[3][256], uint32_t target, int percent,
                    RowProgress progress) {
    if (!Usable(src, dst)) return;
    // The levelled picture's sums, without the levelled picture: the same integers its
    // bytes would add up to.
    std::atomic<uint64_t> total[3] = {0, 0, 0};
    ForEachRow(src.height, BytesOf(src), progress, [&](int32_t first, int32_t end) {
        uint64_t sums[3] = {0, 0, 0};
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* row = src.Row(y);
            for (int32_t x = 0; x < src.width; ++x)
                for (int k = 0; k < 3; ++k) sums[k] += levels[k][row[3 * x + k]];
        }
        for (int k = 0; k < 3; ++k) total[k].fetch_add(sums[k], std::memory_order_relaxed);
    });
    uint8_t shift[3][256], tables[3][256];
    ShiftTables({total[0].load(), total[1].load(), total[2].load()}, PixelsOf(src), target, percent, shift);
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < 256; ++v) tables[k][v] = shift[k][levels[k][v]];
    const uint8_t* const lookup[3] = {tables[0], tables[1], tables[2]};
    MapBytes(src, dst, lookup, progress);
}

double MeanOfEnabled(std::span<const double> means, std::span<const int32_t> enabled) {
    double sum = 0;
    int64_t count = 0;
    for (size_t i = 0; i < means.size() && i < enabled.size(); ++i)
        if (enabled[i]) {
            sum += means[i];
            ++count;
        }
    return count ? sum / static_cast<double>(count) : 0.0;
}

double LargestOfEnabled(std::span<const double> means, std::span<const int32_t> enabled) {
    double largest = 0.0;
    for (size_t i = 0; i < means.size() && i < enabled.size(); ++i)
        if (enabled[i] && means[i] > largest) largest = means[i];
    return largest;
}

double SmallestOfEnabled(std::span<const double> means, std::span<const int32_t> enabled) {
    double smallest = 255.0;
    for (size_t i = 0; i < means.size() && i < enabled.size(); ++i)
        if (enabled[i] && means[i] < smallest) smallest = means[i];
    return smallest;
}

}  // namespace tools
