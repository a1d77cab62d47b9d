// The pixel arithmetic every effect shares: integer sums clamped to a byte, floating
// results truncated toward zero (never rounded), and no conversion of a double to an
// integer that C++ leaves undefined (NaN or out of range).
#pragma once

#include <cstdint>
#include <limits>

namespace pixel {

inline constexpr uint8_t ClampByte(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The same rule for a sum that may pass the int range (a byte plus an amount near the
// int's ends): narrowed first, it would wrap and clamp to the wrong end.
inline constexpr uint8_t ClampByte(int64_t v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// A sum taken in 16-bit signed arithmetic (as the effects' short amounts are), then
// clamped to a byte. The wrap-around is that of a 16-bit register.
inline constexpr uint8_t ClampByte16(int sum) { return ClampByte(static_cast<int16_t>(sum)); }

// Clamped to 0..255 and truncated toward zero; NaN gives 0.
inline constexpr uint8_t ByteFromDouble(double v) {
    if (!(v > 0.0)) return 0;
    if (v >= 255.0) return 255;
    return static_cast<uint8_t>(static_cast<int>(v));
}

// Truncated toward zero and held to the int range; NaN gives 0.
inline constexpr int TruncToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace pixel
