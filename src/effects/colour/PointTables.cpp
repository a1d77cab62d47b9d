// Point operations as 256-entry tables: a table costs 256 evaluations of the exact
// formula, after which an image of any size costs one lookup per byte. Where the
// processor has 64-byte byte permutes (AVX-512 VBMI), 64 lookups take a few
// instructions and a table pass runs about as fast as a copy of the bytes; elsewhere
// the plain loop runs, with the same result.
#include <algorithm>
#include <cmath>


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

#ifdef SORVANE_VBMI
// 64 lookups at once: two 128-entry byte permutes, chosen by each index's top bit.
struct VectorTable {
    __m512i q0, q1, q2, q3;
};

VBMI_TARGET inline VectorTable LoadTable(const ChannelTable& t) {
    return {_mm512_loadu_si512(t.data()), _mm512_loadu_si512(t.data() + 64), _mm512_loadu_si512(t.data() + 128),
            _mm512_loadu_si512(t.data() + 192)};
}

VBMI_TARGET inline __m512i Lookup(const VectorTable& t, __m512i x) {
    const __m512i low = _mm512_permutex2var_epi8(t.q0, x, t.q1);
    const __m512i high = _mm512_permutex2var_epi8(t.q2, x, t.q3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high);
}

// Rows in blocks of 64 pixels (three vectors, each starting at another channel); the
// rest of each row goes the plain way.
VBMI_TARGET void ApplyVbmi(ConstImageView src, ImageView dst, int32_t w, int32_t h, const ChannelTable* red,
                           const ChannelTable* green, const ChannelTable* blue, RowProgress progress) {
    const ChannelTable* any = blue ? blue : green ? green : red;
    const VectorTable tables[3] = {LoadTable(blue ? *blue : *any), LoadTable(green ? *green : *any),
                                   LoadTable(red ? *red : *any)};
    const bool written[3] = {blue != nullptr, green != nullptr, red != nullptr};
    // channelMask[v][c]: the bytes of vector v (of a block) that belong to channel c.
    __mmask64 channelMask[3][3] = {};
    __mmask64 writeMask[3] = {};
    for (int v = 0; v < 3; ++v)
        for (int j = 0; j < 64; ++j) {
            const int c = (64 * v + j) % 3;
            channelMask[v][c] |= __mmask64{1} << j;
            if (written[c]) writeMask[v] |= __mmask64{1} << j;
        }
    const int32_t blocks = w / 64;
    for (int32_t y = 0; y < h; ++y) {
        progress(1);
        const uint8_t* s = src.Row(y);
        uint8_t* d = dst.Row(y);
        for (int32_t b = 0; b < blocks; ++b, s += 192, d += 192) {
            for (int v = 0; v < 3; ++v) {
                const __m512i x = _mm512_loadu_si512(s + 64 * v);
                __m512i r = Lookup(tables[0], x);
                r = _mm512_mask_blend_epi8(channelMask[v][1], r, Lookup(tables[1], x));
                r = _mm512_mask_blend_epi8(channelMask[v][2], r, Lookup(tables[2], x));
                _mm512_mask_storeu_epi8(d + 64 * v, writeMask[v], r);
            }
        }
        ApplyRowPlain(s, d, w - blocks * 64, red, green, blue);
    }
}
#endif

}  // namespace

void ApplyTables(ConstImageView src, ImageView dst, const ChannelTable* red, const ChannelTable* green,
                 const ChannelTable* blue, RowProgress progress) {
    const int32_t w = std::min(src.width, dst.width);
    const int32_t h = std::min(src.height, dst.height);
    if (!red && !green && !blue) {
        for (int32_t y = 0; y < h; ++y) progress(1);
        return;
    }
#ifdef SORVANE_VBMI
    if (w >= 64 && effect::HasVbmi()) return ApplyVbmi(src, dst, w, h, red, green, blue, progress);
#endif
    for (int32_t y = 0; y < h; ++y) {
        progress(1);
        ApplyRowPlain(src.Row(y), dst.Row(y), w, red, green, blue);
    }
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
