// The stripes, screens, fades and two-colour tint. Each output row depends only on its
// own source row, so rows run in bands on the row-band runner; every pixel is computed
// by the same expression whatever band it falls in, so the bytes do not depend on the
// number of threads.
#include "effects/colour/StripeFadeKernels.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "effects/Parallel.h"
#include "effects/PixelMath.h"

namespace colour {

namespace {

struct Area {
    int32_t width;
    int32_t height;
};

Area Common(ConstImageView src, ImageView dst) {
    if (src.IsEmpty() || dst.IsEmpty()) return {0, 0};
    return {std::min(src.width, dst.width), std::min(src.height, dst.height)};
}

// Calls pixel(x, pictureRow, s, d) for every pixel, rows in memory order.
template <class Pixel>
void ForEachPlacedPixel(ConstImageView src, ImageView dst, RowProgress progress, Pixel pixel) {
    const Area a = Common(src, dst);
    if (a.height <= 0 || a.width <= 0) return;
    effect::ForEachRowBand(a.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const int32_t row = dst.RowFromBottom(y);
            const uint8_t* s = src.Row(y);
            uint8_t* d = dst.Row(y);
            for (int32_t x = 0; x < a.width; ++x, s += 3, d += 3) pixel(x, row, s, d);
        }
    });
}

void Put(uint8_t* d, Rgb8 c) {
    d[0] = c.blue;
    d[1] = c.green;
    d[2] = c.red;
}

void Copy(const uint8_t* s, uint8_t* d) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

void Blend(const uint8_t* s, Rgb8 c, double b, double w, double divisor, uint8_t* d) {
    d[0] = pixel::ByteFromDouble((s[0] * b + c.blue * w) / divisor);
    d[1] = pixel::ByteFromDouble((s[1] * b + c.green * w) / divisor);
    d[2] = pixel::ByteFromDouble((s[2] * b + c.red * w) / divisor);
}

bool Painted(StripePattern pattern, int32_t x, int32_t row) {
    const bool oddColumn = x & 1;
    const bool oddRow = row & 1;
    switch (pattern) {
    case StripePattern::OddRows: return oddRow;
    case StripePattern::OddColumns: return oddColumn;
    case StripePattern::OddRowOrColumn: return oddRow || oddColumn;
    case StripePattern::OddRowAndColumn: return oddRow && oddColumn;
    case StripePattern::SameParity: return oddRow == oddColumn;
    }
    return false;
}

}  // namespace

void Stripe(ConstImageView src, ImageView dst, StripePattern pattern, Rgb8 colour, RowProgress progress) {
    ForEachPlacedPixel(src, dst, progress, [=](int32_t x, int32_t row, const uint8_t* s, uint8_t* d) {
        if (Painted(pattern, x, row))
            Put(d, colour);
        else
            Copy(s, d);
    });
}

void FadeStraight(ConstImageView src, ImageView dst, FadeSide side, Rgb8 colour, double p, RowProgress progress) {
    const Area a = Common(src, dst);
    const bool across = side == FadeSide::Right || side == FadeSide::Left;
    const int32_t last = (across ? a.width : a.height) - 1;
    // What p multiplies is the base's weight for right and down, the colour's for
    // left and up.
    const double baseFactor = side == FadeSide::Right || side == FadeSide::Down ? p : 1 - p;
    ForEachPlacedPixel(src, dst, progress, [=](int32_t x, int32_t row, const uint8_t* s, uint8_t* d) {
        const double near = across ? x : row;
        const double far = last - near;
        double b = 0, c = 0;
        switch (side) {
        case FadeSide::Right: b = far * p, c = near * (1 - p); break;
        case FadeSide::Left: b = near * (1 - p), c = far * p; break;
        case FadeSide::Down: b = near * p, c = far * (1 - p); break;
        case FadeSide::Up: b = far * (1 - p), c = near * p; break;
        }
        const int divisor = pixel::TruncToInt(b + c);
        if (divisor != 0) return Blend(s, colour, b, c, divisor, d);
        // The blend's limit: the heavier side; with both weights 0 the colour only
        // where the base weighs nothing across the whole picture (p at that end).
        if (c > b || (c == b && baseFactor == 0.0))
            Put(d, colour);
        else
            Copy(s, d);
    });
}

void FadeCircle(ConstImageView src, ImageView dst, Rgb8 colour, int cx, int cy, double p, RowProgress progress) {
    const Area a = Common(src, dst);
    if (a.width <= 0 || a.height <= 0) return;
    const auto distance = [=](int32_t x, int32_t y) {
        const double dx = double(cx) - x;
        const double dy = double(cy) - y;
        return std::sqrt(dx * dx + dy * dy);
    };
    // Truncated one corner at a time, the first one included.
    int radius = pixel::TruncToInt(distance(0, 0));
    for (const auto& [x, y] : {std::pair{a.width - 1, 0}, std::pair{0, a.height - 1},
                              std::pair{a.width - 1, a.height - 1}})
        radius = std::max(radius, pixel::TruncToInt(distance(x, y)));
    const double r = radius;
    ForEachPlacedPixel(src, dst, progress, [=](int32_t x, int32_t row, const uint8_t* s, uint8_t* d) {
        const double dist = distance(x, row);
        // R = 0 leaves one pixel, the centre itself; p = 0 puts every other pixel
        // infinitely far out, so each channel goes all the way toward the colour.
        if (radius == 0 || dist == 0.0) return Copy(s, d);
        if (p == 0.0) {
            const uint8_t c[3] = {colour.blue, colour.green, colour.red};
            for (int k = 0; k < 3; ++k) d[k] = c[k] > s[k] ? 255 : (c[k] < s[k] ? 0 : s[k]);
            return;
        }
        const double t = dist / p;
        Blend(s, colour, r - t, t, r, d);
    });
}

void TintTwoColors(ConstImageView src, ImageView dst, Rgb8 light, Rgb8 dark, RowProgress progress) {
    const Area a = Common(src, dst);
    if (a.width <= 0 || a.height <= 0) return;
    effect::ForEachRowBand(a.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const double lb = light.blue, lg = light.green, lr = light.red;
            const double db = dark.blue, dg = dark.green, dr = dark.red;
            const uint8_t* s = src.Row(y);
            uint8_t* d = dst.Row(y);
            for (int32_t x = 0; x < a.width; ++x, s += 3, d += 3) {
                const double lum = (0.11 * s[0] + 0.59 * s[1]) + 0.3 * s[2];
                const double rest = 255 - lum;
                constexpr double kInv255 = 1.0 / 255;
                d[0] = pixel::ByteFromDouble((lb * lum + db * rest) * kInv255);
                d[1] = pixel::ByteFromDouble((lg * lum + dg * rest) * kInv255);
                d[2] = pixel::ByteFromDouble((lr * lum + dr * rest) * kInv255);
            }
        }
    });
}

}  // namespace colour
