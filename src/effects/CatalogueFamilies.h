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

}  // namespace effect
