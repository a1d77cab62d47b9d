// Halftone prints: the ZOvUrize members and their catalogue rows.
#include "effects/CatalogueFamilies.h"

namespace effect {

std::vector<Entry> PrintEntries() { return {}; }

}  // namespace effect
