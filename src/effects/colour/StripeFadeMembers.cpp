// Stripes, screens, fades and the two-colour tint: the ZOvUrize members and their catalogue rows.
#include "effects/CatalogueFamilies.h"

namespace effect {

std::vector<Entry> StripeAndFadeEntries() { return {}; }

}  // namespace effect
