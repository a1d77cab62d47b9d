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

}  // namespace colour::detail
