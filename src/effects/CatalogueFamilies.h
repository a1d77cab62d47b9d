// The catalogue rows of each effect family, one function per family, each defined
// beside its family's members.
#pragma once

#include <vector>

#include "effects/Catalogue.h"

namespace effect {

// Stripes, screens, fades and the two-colour tint (effects/colour/StripeFadeMembers.cpp).
std::vector<Entry> StripeAndFadeEntries();
// Halftone prints (effects/colour/PrintMembers.cpp).
std::vector<Entry> PrintEntries();
// The single-hue filter, hue gradations and hue rotation (effects/colour/HueMembers.cpp).
std::vector<Entry> HueEntries();
// Two-colour gradations (effects/colour/GradationMembers.cpp).
std::vector<Entry> GradationEntries();
// Convolutions, focus correction and the Gaussian (effects/filters/FilterMembers.cpp).
std::vector<Entry> FilterEntries();
// Noise (effects/filters/NoiseMembers.cpp).
std::vector<Entry> NoiseEntries();
// Brightness maximum and minimum (effects/filters/MaxMinMembers.cpp).
std::vector<Entry> MaxMinEntries();
// The rank filter and oil painting (effects/filters/RankMembers.cpp).
std::vector<Entry> RankEntries();
// The shift shake (effects/filters/ShakeMembers.cpp).
std::vector<Entry> ShakeEntries();
// Edge traces (effects/filters/EdgeMembers.cpp).
std::vector<Entry> EdgeEntries();

}  // namespace effect
