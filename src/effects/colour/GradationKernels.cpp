// The two-colour gradations. Each output row depends only on its own source row and
// its position, so rows run in bands on the row-band runner; every pixel is computed
// by the same expression whatever band it falls in, so the bytes do not depend on the
// number of threads.
#include "effects/colour/GradationKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/Parallel.h"
#include "effects/PixelMath.h"

namespace colour {

namespace {

// The mix per channel, in byte order (blue, green, red).
struct Mix {
    double c[3];
};

// The channels the weights act on: the colour itself for the black base, its
// complement for the white base (where the mix darkens from white).
struct Inks {
    double end[3];
    double start[3];
};

Inks InksOf(GradationBase base, uint32_t endColour, uint32_t startColour) {
    Inks inks{};
    for (int k = 0; k < 3; ++k) {
        // COLORREF keeps red in the low byte; pixels keep blue first.
        const int shift = 8 * (2 - k);
        const int e = static_cast<int>((endColour >> shift) & 0xFF);
        const int s = static_cast<int>((startColour >> shift) & 0xFF);
        inks.end[k] = base == GradationBase::Black ? e : 255 - e;
        inks.start[k] = base == GradationBase::Black ? s : 255 - s;
    }
    return inks;
}

Mix Pure(const double (&ink)[3]) { return {{ink[0], ink[1], ink[2]}}; }

Mix Weighted(const Inks& inks, double we, double ws, double divisor) {
    Mix m{};
    for (int k = 0; k < 3; ++k) m.c[k] = (we * inks.end[k] + ws * inks.start[k]) / divisor;
    return m;
}

// The straight shapes: t counts from the start line, last is the far line's t.
Mix StraightMix(const Inks& inks, int32_t t, int32_t last, double bias) {
    const double we = t * (1 - bias);
    const double ws = (last - t) * bias;
    const int divisor = pixel::TruncToInt(we + ws);
    if (divisor != 0) return Weighted(inks, we, ws, divisor);
    // A truncated divisor of 0 leaves one weight at 0 (or both): the pure colour of
    // the other. With both at 0, the colour the whole line shows at this bias: the end
    // colour where the start weighs nothing anywhere (bias 0), otherwise the start
    // colour (bias 1, or a single column or row, which is its own first line).
    if (we > ws) return Pure(inks.end);
    if (ws > we) return Pure(inks.start);
    return bias == 0.0 ? Pure(inks.end) : Pure(inks.start);
}

// The point shapes: d is the distance, already divided by the bias.
Mix PointMix(const Inks& inks, double d, int64_t radius) {
    // R = 0 leaves every pixel at the point itself, which takes the start colour.
    if (radius == 0) return Pure(inks.start);
    const double r = static_cast<double>(radius);
    return Weighted(inks, d, r - d, r);
}

// The farthest corner's distance, truncated: Euclidean for the circle, the larger
// coordinate distance for the squares; the centre lines use one coordinate only.
int64_t Radius(GradationShape shape, int32_t width, int32_t height, int px, int py) {
    const int64_t corners[4][2] = {{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}};
    int64_t radius = 0;
    for (const auto& corner : corners) {
        const int64_t dx = std::llabs(corner[0] - px);
        const int64_t dy = std::llabs(corner[1] - py);
        int64_t r = 0;
        switch (shape) {
        case GradationShape::Circle:
            r = pixel::TruncToInt(std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)));
            break;
        case GradationShape::CenterToSides: r = dx; break;
        case GradationShape::CenterToTopBottom: r = dy; break;
        case GradationShape::FromPoint: r = std::max(dx, dy); break;
        default: break;
        }
        radius = std::max(radius, r);
    }
    return radius;
}

// Whether the mix depends on the picture row alone.
bool RowOnly(GradationShape shape) {
    return shape == GradationShape::TopToBottom || shape == GradationShape::CenterToTopBottom;
}

}  // namespace

void Gradate(ConstImageView src, ImageView dst, GradationShape shape, GradationBase base, uint32_t endColour,
             uint32_t startColour, int px, int py, double bias, RowProgress progress, GradationLuma order) {
    if (src.IsEmpty() || dst.IsEmpty()) return;
    const int32_t width = std::min(src.width, dst.width);
    const int32_t height = std::min(src.height, dst.height);
    const Inks inks = InksOf(base, endColour, startColour);
    const int64_t radius = Radius(shape, width, height, px, py);

    const auto mixAt = [&](int32_t x, int32_t row) -> Mix {
        const double dx = double(x) - px;
        const double dy = double(row) - py;
        switch (shape) {
        case GradationShape::LeftToRight: return StraightMix(inks, x, width - 1, bias);
        case GradationShape::TopToBottom: return StraightMix(inks, height - 1 - row, height - 1, bias);
        case GradationShape::Circle: return PointMix(inks, std::sqrt(dx * dx + dy * dy) / bias, radius);
        case GradationShape::CenterToSides: return PointMix(inks, std::abs(dx) / bias, radius);
        case GradationShape::CenterToTopBottom: return PointMix(inks, std::abs(dy) / bias, radius);
        case GradationShape::FromPoint: return PointMix(inks, std::max(std::abs(dx), std::abs(dy)) / bias, radius);
        }
        return Pure(inks.start);
    };

    constexpr double kInv255 = 1.0 / 255;
    const bool black = base == GradationBase::Black;
    const bool rowOnly = RowOnly(shape);
    effect::ForEachRowBand(height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const int32_t row = dst.RowFromBottom(y);
            const Mix rowMix = rowOnly ? mixAt(0, row) : Mix{};
            const uint8_t* s = src.Row(y);
            uint8_t* d = dst.Row(y);
            for (int32_t x = 0; x < width; ++x, s += 3, d += 3) {
                // The order of the sum moves some truncated results.
                const double lum = order == GradationLuma::Effect ? (0.59 * s[1] + 0.30 * s[2]) + 0.11 * s[0]
                                                                    : (0.11 * s[0] + 0.59 * s[1]) + 0.30 * s[2];
                const Mix m = rowOnly ? rowMix : mixAt(x, row);
                for (int k = 0; k < 3; ++k) {
                    const double v = black ? m.c[k] * lum * kInv255 : 255 - m.c[k] * (255 - lum) * kInv255;
                    d[k] = pixel::ByteFromDouble(v);
                }
            }
        }
    });
}

}  // namespace colour
