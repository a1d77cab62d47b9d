// Point operations as 256-entry tables: a table costs 256 evaluations of the exact
// formula, after which an image of any size costs one lookup per byte. Where the
// processor has 64-byte byte permutes (AVX-512 VBMI), 64 lookups take a few
// instructions and a table pass runs about as fast as a copy of the bytes; with AVX2
// alone, sixteen 16-entry shuffles and a tree of blends on the index's top four bits
// do 32 lookups; elsewhere the plain loop runs. All three give the same bytes, and
// rows are spread over threads by the row-band runner.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "effects/Parallel.h"
#include "effects/PixelMath.h"
#include "effects/Vbmi.h"
#include "effects/colour/ColourKernels.h"

namespace colour {

namespace {

// One row, a table per channel (null: the channel is not written).
void ApplyRowPlain(const uint8_t* s, uint8_t* d, int32_t pixels, const ChannelTable* red, const ChannelTable* green,
                   const ChannelTable* blue) {
    for (int32_t x = 0; x < pixels; ++x, s += 3, d += 3) {
        if (blue) d[0] = (*blue)[s[0]];
        if (green) d[1] = (*green)[s[1]];
        if (red) d[2] = (*red)[s[2]];
    }
}

std::atomic<TablePath> forcedPath{TablePath::Automatic};

#ifdef SORVANE_VBMI
#define AVX2_TARGET __attribute__((target("avx2")))

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// What the vector paths need of one call, in plain memory: each channel's table (a
// missing one replaced by another, its bytes then put back), in blue, green, red
// order, and which bytes of a block are written.
struct TablePlan {
    alignas(64) uint8_t tables[3][256];
    bool written[3];
    bool allWritten;
    bool oneTable;  // the three tables are equal: no need to sort the bytes by channel
    // AVX2: in-lane shuffles from three vectors of 16 pixels to one vector per
    // channel (gather[v][c]) and back (scatter[c][v]); -128 selects nothing.
    alignas(16) int8_t gather[3][3][16];
    alignas(16) int8_t scatter[3][3][16];
    alignas(16) uint8_t keep[3][16];  // 0xFF where the byte's channel is not written
    // VBMI: the bytes of vector v (of 64 pixels) that belong to channel c, and those
    // written.
    uint64_t channelMask[3][3];
    uint64_t writeMask[3];

    TablePlan(const ChannelTable* red, const ChannelTable* green, const ChannelTable* blue) {
        const ChannelTable* byChannel[3] = {blue, green, red};
        const ChannelTable* any = blue ? blue : green ? green : red;
        for (int c = 0; c < 3; ++c) {
            written[c] = byChannel[c] != nullptr;
            std::memcpy(tables[c], (byChannel[c] ? byChannel[c] : any)->data(), 256);
        }
        allWritten = written[0] && written[1] && written[2];
        oneTable = allWritten && std::memcmp(tables[0], tables[1], 256) == 0 &&
                   std::memcmp(tables[0], tables[2], 256) == 0;
        std::memset(gather, -128, sizeof gather);
        std::memset(scatter, -128, sizeof scatter);
        for (int i = 0; i < 48; ++i) {
            const int v = i / 16, j = i % 16, c = i % 3, p = i / 3;
            gather[v][c][p] = static_cast<int8_t>(j);
            scatter[c][v][j] = static_cast<int8_t>(p);
            keep[v][j] = written[c] ? 0 : 0xFF;
        }
        std::memset(channelMask, 0, sizeof channelMask);
        std::memset(writeMask, 0, sizeof writeMask);
        for (int v = 0; v < 3; ++v)
            for (int j = 0; j < 64; ++j) {
                const int c = (64 * v + j) % 3;
                channelMask[v][c] |= uint64_t{1} << j;
                if (written[c]) writeMask[v] |= uint64_t{1} << j;
            }
    }
};

// 32 lookups: each sixteenth of the table is shuffled by the low four bits of the
// index, and bits 4 to 7 pick among the sixteen candidates, one bit per level of
// blends (a 16-bit shift brings bit k of every byte to the byte's top bit, which
// is what the blend reads).
AVX2_TARGET inline __m256i LookupAvx2(const uint8_t* table, __m256i x) {
    const __m256i low = _mm256_and_si256(x, _mm256_set1_epi8(0x0F));
    __m256i c[16];
    for (int k = 0; k < 16; ++k)
        c[k] = _mm256_shuffle_epi8(
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table + 16 * k))), low);
    const __m256i bit4 = _mm256_slli_epi16(x, 3), bit5 = _mm256_slli_epi16(x, 2), bit6 = _mm256_slli_epi16(x, 1);
    for (int k = 0; k < 8; ++k) c[k] = _mm256_blendv_epi8(c[2 * k], c[2 * k + 1], bit4);
    for (int k = 0; k < 4; ++k) c[k] = _mm256_blendv_epi8(c[2 * k], c[2 * k + 1], bit5);
    for (int k = 0; k < 2; ++k) c[k] = _mm256_blendv_epi8(c[2 * k], c[2 * k + 1], bit6);
    return _mm256_blendv_epi8(c[0], c[1], x);
}

AVX2_TARGET inline __m256i Broadcast16(const void* p) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(static_cast<const __m128i*>(p)));
}

AVX2_TARGET inline __m256i LoadPair(const uint8_t* low, const uint8_t* high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

AVX2_TARGET inline void StorePair(uint8_t* low, uint8_t* high, __m256i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(low), _mm256_castsi256_si128(v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(high), _mm256_extracti128_si256(v, 1));
}

AVX2_TARGET void ApplyRowAvx2(const TablePlan& plan, const uint8_t* s, uint8_t* d, int32_t w,
                              const ChannelTable* red, const ChannelTable* green, const ChannelTable* blue) {
    int32_t done = 0;
    if (plan.oneTable) {
        // Every byte takes the same table: 32 bytes at a time, channels ignored.
        const int32_t bytes = 3 * w, vectors = bytes / 32;
        for (int32_t k = 0; k < vectors; ++k) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32 * k));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32 * k), LookupAvx2(plan.tables[0], x));
        }
        done = vectors * 32 / 3;
    } else {
        // 32 pixels at a time: 16 in each 128-bit lane, which the shuffles keep apart.
        const int32_t blocks = w / 32;
        for (int32_t b = 0; b < blocks; ++b) {
            const uint8_t* sb = s + 96 * b;
            uint8_t* db = d + 96 * b;
            __m256i in[3], channel[3];
            for (int v = 0; v < 3; ++v) in[v] = LoadPair(sb + 16 * v, sb + 48 + 16 * v);
            for (int c = 0; c < 3; ++c) {
                __m256i x = _mm256_shuffle_epi8(in[0], Broadcast16(plan.gather[0][c]));
                x = _mm256_or_si256(x, _mm256_shuffle_epi8(in[1], Broadcast16(plan.gather[1][c])));
                x = _mm256_or_si256(x, _mm256_shuffle_epi8(in[2], Broadcast16(plan.gather[2][c])));
                channel[c] = LookupAvx2(plan.tables[c], x);
            }
            for (int v = 0; v < 3; ++v) {
                __m256i out = _mm256_shuffle_epi8(channel[0], Broadcast16(plan.scatter[0][v]));
                out = _mm256_or_si256(out, _mm256_shuffle_epi8(channel[1], Broadcast16(plan.scatter[1][v])));
                out = _mm256_or_si256(out, _mm256_shuffle_epi8(channel[2], Broadcast16(plan.scatter[2][v])));
                if (!plan.allWritten)
                    out = _mm256_blendv_epi8(out, LoadPair(db + 16 * v, db + 48 + 16 * v), Broadcast16(plan.keep[v]));
                StorePair(db + 16 * v, db + 48 + 16 * v, out);
            }
        }
        done = blocks * 32;
    }
    ApplyRowPlain(s + 3 * done, d + 3 * done, w - done, red, green, blue);
}

// Blocks of 64 pixels (three vectors, each starting at another channel); the rest
// of the row goes the plain way.
VBMI_TARGET void ApplyRowVbmi(const TablePlan& plan, const uint8_t* s, uint8_t* d, int32_t w,
                              const ChannelTable* red, const ChannelTable* green, const ChannelTable* blue) {
    using effect::Lookup;
    const effect::VectorTable tables[3] = {effect::LoadTable(plan.tables[0]), effect::LoadTable(plan.tables[1]),
                                           effect::LoadTable(plan.tables[2])};
    const int32_t blocks = w / 64;
    for (int32_t b = 0; b < blocks; ++b, s += 192, d += 192) {
        for (int v = 0; v < 3; ++v) {
            const __m512i x = _mm512_loadu_si512(s + 64 * v);
            __m512i r = Lookup(tables[0], x);
            r = _mm512_mask_blend_epi8(plan.channelMask[v][1], r, Lookup(tables[1], x));
            r = _mm512_mask_blend_epi8(plan.channelMask[v][2], r, Lookup(tables[2], x));
            _mm512_mask_storeu_epi8(d + 64 * v, plan.writeMask[v], r);
        }
    }
    ApplyRowPlain(s, d, w - blocks * 64, red, green, blue);
}
#endif

}  // namespace

bool TablePathAvailable(TablePath path) {
    switch (path) {
    case TablePath::Automatic:
    case TablePath::Plain:
        return true;
#ifdef SORVANE_VBMI
    case TablePath::Avx2:
        return HasAvx2();
    case TablePath::Vbmi:
        return effect::HasVbmi();
#endif
    default:
        return false;
    }
}

bool SetTablePath(TablePath path) {
    if (!TablePathAvailable(path)) return false;
    forcedPath.store(path);
    return true;
}

void ApplyTables(ConstImageView src, ImageView dst, const ChannelTable* red, const ChannelTable* green,
                 const ChannelTable* blue, RowProgress progress) {
    const int32_t w = std::min(src.width, dst.width);
    const int32_t h = std::min(src.height, dst.height);
    if (!red && !green && !blue) {
        for (int32_t y = 0; y < h; ++y) progress(1);
        return;
    }
    TablePath path = forcedPath.load();
#ifdef SORVANE_VBMI
    if (path == TablePath::Automatic)
        path = effect::HasVbmi() ? TablePath::Vbmi : HasAvx2() ? TablePath::Avx2 : TablePath::Plain;
    if (path != TablePath::Plain) {
        const TablePlan plan(red, green, blue);
        const auto row = path == TablePath::Vbmi ? &ApplyRowVbmi : &ApplyRowAvx2;
        effect::ForEachRowBand(h, progress, [&](int32_t first, int32_t end) {
            for (int32_t y = first; y < end; ++y) row(plan, src.Row(y), dst.Row(y), w, red, green, blue);
        });
        return;
    }
#endif
    effect::ForEachRowBand(h, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) ApplyRowPlain(src.Row(y), dst.Row(y), w, red, green, blue);
    });
}

ChannelTable ShiftTable(int amount) {
    ChannelTable t{};
    for (int v = 0; v < 256; ++v) t[v] = pixel::ClampByte16(v + amount);
    return t;
}

ChannelTable GammaTable(double gamma) {
    ChannelTable t{};
    const double exponent = 1.0 / gamma;
    for (int v = 0; v < 256; ++v) t[v] = pixel::ByteFromDouble(255.0 * std::pow(v * 0.00392156862745098, exponent));
    return t;
}

ChannelTable LevelTable(float outLow, float outHigh, float inLow, float inHigh, bool singlePrecision) {
    if (inHigh == inLow) {
        if (inLow == 255.0f)
            inLow = 254.0f;
        else
            inHigh = inLow + 1.0f;
    }
    const double slope = (static_cast<double>(outHigh) - outLow) / (static_cast<double>(inHigh) - inLow);
    ChannelTable t{};
    for (int v = 0; v < 256; ++v) {
        double out = (v - static_cast<double>(inLow)) * slope + outLow;
        if (singlePrecision) {
            // Anything beyond -1..256 clamps alike; holding it there keeps the
            // conversion to float defined.
            if (out > 256.0) out = 256.0;
            if (out < -1.0) out = -1.0;
            out = static_cast<float>(out);
        }
        t[v] = pixel::ByteFromDouble(out);
    }
    return t;
}

ChannelTable PosterizeTable(int levels) {
    ChannelTable t{};
    const int q = levels > 0 ? 255 / levels : 0;
    for (int v = 0; v < 256; ++v) {
        const int bin = q > 0 ? v / q : levels - 1;
        t[v] = bin >= levels - 1 ? 255 : pixel::ClampByte((bin + 1) * q);
    }
    return t;
}

ChannelTable InvertTable() {
    ChannelTable t{};
    for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(255 - v);
    return t;
}

ChannelAmounts CmyAmounts(int cyan, int magenta, int yellow) {
    return {magenta + yellow - 3 * cyan, cyan + yellow - 3 * magenta, cyan + magenta - 3 * yellow};
}

}  // namespace colour
