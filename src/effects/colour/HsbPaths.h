// The vector path of the hue, saturation and brightness shift (HsbAvx512.cpp), chosen
// at run time where the processor has it; it gives the bytes of the exact rule.
#pragma once

#include <cstdint>

namespace colour::detail {

// The shift as the vector path takes it: delta is the hue in radians as the rule forms
// them (hue x pi x 1/180 with the rule's pi).
struct HsbVectorShift {
    double brightness;
    double saturation;
    double sinDelta;
    double cosDelta;
};

// Writes the exact rule's three bytes of the pixel (blue, green, red) to out.
using ExactPixel = void (*)(const void* context, const uint8_t* pixel, uint8_t* out);

bool HasHsbAvx512();
// The w pixels of a row, s to d (which may be the same row); the pixels the vector
// sums cannot decide go through `exact`. Only where HasHsbAvx512.
void HsbRowAvx512(const uint8_t* s, uint8_t* d, int32_t w, const HsbVectorShift& shift, ExactPixel exact,
                  const void* context);
// A colour key (red << 16 | green << 8 | blue) rearranged so that near colours lie
// near: the three high nibbles above the three low ones.
inline uint32_t NearKey(uint32_t key) {
    const auto pack = [](uint32_t nibbles) { return (nibbles & 0xF) | (nibbles >> 4 & 0xF0) | (nibbles >> 8 & 0xF00); };
    return pack(key >> 4 & 0x0F0F0F) << 12 | pack(key & 0x0F0F0F);
}

// Brightness alone, sixteen pixels at a time: marks holds a nibble per NearKey k of a
// colour (nibble k & 1, low bits first, of byte k >> 1), readable four bytes on from
// any byte, with bit 3 and bits 0..2 (blue, green, red) telling which channels come
// out as byte + brightness - 1 rather than byte + brightness (both clamped to 0..255).
// Pixels whose mark lacks bit 3, and the last w % 16, go through `pixel`, which also
// fills the marks.
void BrightnessRowAvx512(const uint8_t* s, uint8_t* d, int32_t w, const uint8_t* marks, int brightness,
                         ExactPixel pixel, const void* context);

}  // namespace colour::detail
