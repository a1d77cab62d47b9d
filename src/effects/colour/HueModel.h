// The luma-chroma hue model of every hue routine: a pixel is a luma Y plus the colour
// differences Cr = R - Y and Cb = B - Y; the pair's length is the chroma, its direction
// the hue angle.
//
// Every result is truncated to a byte, so the order of the floating-point operations
// decides the last unit: each function evaluates in exactly the order written, and the
// routines that associate the luma sum differently, or take another value of pi, say so
// through the arguments.
#pragma once

#include <cmath>
#include <cstdint>

#include "effects/PixelMath.h"

namespace luma {

// Fifteen significant digits, not the full double pi: results depend on it.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kOne180th = 0.005555555555555556;
inline constexpr double kGreenFactor = 1.6949152542372883;  // 1 / 0.59

// How a routine adds the three luma products.
enum class LumaOrder {
    RedGreenFirst,  // (0.3 R + 0.59 G) + 0.11 B: the effects
    GreenBlueFirst  // 0.3 R + (0.59 G + 0.11 B): some previews
};

// The luma sum before any clamp.
inline double LumaSum(int r, int g, int b, LumaOrder order = LumaOrder::RedGreenFirst) {
    return order == LumaOrder::RedGreenFirst ? (0.3 * r + 0.59 * g) + 0.11 * b
                                             : 0.3 * r + (0.59 * g + 0.11 * b);
}

// 0..255; NaN gives 0. Luma and chroma are clamped, not truncated.
inline double ClampUnit(double v) {
    if (!(v > 0.0)) return 0.0;
    return v > 255.0 ? 255.0 : v;
}

inline double RedDifference(int r, int g, int b) { return (0.7 * r - 0.59 * g) - 0.11 * b; }
inline double BlueDifference(int r, int g, int b) { return 0.89 * b - (0.3 * r + 0.59 * g); }
inline double ChromaOf(double cr, double cb) { return std::sqrt(cb * cb + cr * cr); }

struct LumaChroma {
    double y;
    double cr;
    double cb;
    double c;
};

inline LumaChroma LumaChromaFromRgb(int r, int g, int b, LumaOrder order = LumaOrder::RedGreenFirst) {
    const double cr = RedDifference(r, g, b);
    const double cb = BlueDifference(r, g, b);
    return {ClampUnit(LumaSum(r, g, b, order)), cr, cb, ClampUnit(ChromaOf(cr, cb))};
}

// Degrees, -180..180; multiplied by 180 first, then divided by pi.
inline double HueAngleOf(double cr, double cb, double pi = kPi) { return std::atan2(cr, cb) * 180.0 / pi; }

struct Rgb8 {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// The sine and cosine of a hue in degrees, as the recombination takes them.
struct HueDirection {
    double s;
    double k;
};

inline HueDirection DirectionOf(double hueDegrees, double pi = kPi) {
    const double a = hueDegrees * pi * kOne180th;
    return {std::sin(a), std::cos(a)};
}

// Recombines a luma, a chroma and a hue direction; each channel is truncated, then
// clamped to 0..255.
inline Rgb8 RgbFromLumaChroma(double y, double c, HueDirection d) {
    const double s = d.s;
    const double k = d.k;
    const double r = y + c * s;
    const double g = y + c * ((-0.3 * s) - 0.11 * k) * kGreenFactor;
    const double b = y + c * k;
    return {pixel::ByteFromDouble(r), pixel::ByteFromDouble(g), pixel::ByteFromDouble(b)};
}

// The same at a hue in degrees.
inline Rgb8 RgbFromLumaChroma(double y, double c, double hueDegrees, double pi = kPi) {
    return RgbFromLumaChroma(y, c, DirectionOf(hueDegrees, pi));
}

// The position angle of the rotation gradations: a full turn spans -360..360 (twice
// the degrees). x is a column, y a buffer row counted from the bottom.
inline double TurnAngle(double cx, double cy, double x, double y, double pi = kPi) {
    return std::atan2(cx - x, cy - y) * 360.0 / pi;
}

}  // namespace luma
