// The colour and tone rules that look at a whole pixel rather than one byte.
#include <algorithm>
#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "effects/PixelLoop.h"
#include "effects/PixelMath.h"
#include "effects/colour/ColourKernels.h"

namespace colour {

namespace {

// The three products of the greyscale luma, tabled: (tb[b] + tg[g]) + tr[r] is the
// same double as (0.11 B + 0.59 G) + 0.3 R computed in place.
struct GreyProducts {
    std::array<double, 256> blue{}, green{}, red{};
    GreyProducts() {
        for (int v = 0; v < 256; ++v) {
            blue[v] = 0.11 * v;
            green[v] = 0.59 * v;
            red[v] = 0.3 * v;
        }
    }
    double Luma(const uint8_t* px) const { return (blue[px[0]] + green[px[1]]) + red[px[2]]; }
};

const GreyProducts& Products() {
    static const GreyProducts products;
    return products;
}

}  // namespace

ChannelAmounts ChannelMeans(ConstImageView src) {
    if (src.IsEmpty()) return {0, 0, 0};
    uint64_t sums[3] = {0, 0, 0};  // blue, green, red
#ifdef __SSE2__
    // Blocks of 16 pixels (48 bytes) are added position by position into 16-bit
    // lanes, which hold 257 blocks of 255 before they could overflow; byte position j
    // of a block belongs to channel j % 3.
    const __m128i zero = _mm_setzero_si128();
    const int32_t blocks = src.width / 16;
    const auto flush = [&sums](__m128i (&acc)[6]) {
        alignas(16) uint16_t lanes[48];
        for (int k = 0; k < 6; ++k) {
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 8 * k), acc[k]);
            acc[k] = _mm_setzero_si128();
        }
        for (int j = 0; j < 48; ++j) sums[j % 3] += lanes[j];
    };
#else
    const int32_t blocks = 0;
#endif
    for (int32_t y = 0; y < src.height; ++y) {
        const uint8_t* p = src.Row(y);
#ifdef __SSE2__
        __m128i acc[6] = {zero, zero, zero, zero, zero, zero};
        for (int32_t b = 0; b < blocks; ++b, p += 48) {
            for (int v = 0; v < 3; ++v) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * v));
                acc[2 * v] = _mm_add_epi16(acc[2 * v], _mm_unpacklo_epi8(x, zero));
                acc[2 * v + 1] = _mm_add_epi16(acc[2 * v + 1], _mm_unpackhi_epi8(x, zero));
            }
            if (b % 256 == 255) flush(acc);
        }
        flush(acc);
#endif
        for (int32_t x = blocks * 16; x < src.width; ++x, p += 3) {
            sums[0] += p[0];
            sums[1] += p[1];
            sums[2] += p[2];
        }
    }
    const uint64_t n = static_cast<uint64_t>(src.width) * static_cast<uint64_t>(src.height);
    return {static_cast<int>(sums[2] / n), static_cast<int>(sums[1] / n), static_cast<int>(sums[0] / n)};
}

void ShiftHueSatBri(ConstImageView src, ImageView dst, int hueShift, int satShift, int briShift, double pi,
                    RowProgress progress) {
    effect::ForEachPixel(src, dst, progress, [=](const uint8_t* s, uint8_t* d) {
        const int b = s[0], g = s[1], r = s[2];
        const double luma = luma::ClampUnit(luma::LumaSum(r, g, b) + briShift);
        const double cr = luma::RedDifference(r, g, b);
        const double cb = luma::BlueDifference(r, g, b);
        double chroma = luma::ChromaOf(cr, cb) + satShift;
        if (chroma <= 0.0) chroma = 0.0;
        if (chroma > 255.0) chroma = 255.0;
        double angle = luma::HueAngleOf(cr, cb, pi) + hueShift;
        if (angle < 0.0) angle += 360.0;
        if (angle > 360.0) angle -= 360.0;
        const luma::Rgb8 out = luma::RgbFromLumaChroma(luma, chroma, angle, pi);
        d[0] = out.b;
        d[1] = out.g;
        d[2] = out.r;
    });
}

void Greyscale(ConstImageView src, ImageView dst, RowProgress progress) {
    const GreyProducts& t = Products();
    effect::ForEachPixel(src, dst, progress,
                         [&t](const uint8_t* s, uint8_t* d) { d[0] = d[1] = d[2] = pixel::ByteFromDouble(t.Luma(s)); });
}

void TwoTone(ConstImageView src, ImageView dst, int threshold, RowProgress progress) {
    const GreyProducts& t = Products();
    effect::ForEachPixel(src, dst, progress, [&t, threshold](const uint8_t* s, uint8_t* d) {
        d[0] = d[1] = d[2] = t.Luma(s) > threshold ? 255 : 0;
    });
}

void Fill(ImageView dst, uint8_t red, uint8_t green, uint8_t blue, RowProgress progress) {
    effect::ForEachPixel(dst, dst, progress, [=](const uint8_t*, uint8_t* d) {
        d[0] = blue;
        d[1] = green;
        d[2] = red;
    });
}

void Lighten(ConstImageView base, ImageView over, RowProgress progress) {
    effect::ForEachPixel(base, over, progress, [](const uint8_t* s, uint8_t* d) {
        for (int c = 0; c < 3; ++c) d[c] = std::max(d[c], s[c]);
    });
}

void CountLevels(ConstImageView src, int red[256], int green[256], int blue[256]) {
    std::fill(red, red + 256, 0);
    std::fill(green, green + 256, 0);
    std::fill(blue, blue + 256, 0);
    if (src.IsEmpty()) return;
    for (int32_t y = 0; y < src.height; ++y) {
        const uint8_t* p = src.Row(y);
        for (int32_t x = 0; x < src.width; ++x, p += 3) {
            ++blue[p[0]];
            ++green[p[1]];
            ++red[p[2]];
        }
    }
}

}  // namespace colour
