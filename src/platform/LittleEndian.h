// Little-endian fields of the binary formats (state files, BMP headers, packed
// bitmaps, point sets), read and written byte by byte whatever the host's order.
#pragma once

#include <cstdint>

inline uint32_t Uint32At(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t Int32At(const uint8_t* p) { return int32_t(Uint32At(p)); }
inline uint16_t Uint16At(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

inline void PutUint32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
