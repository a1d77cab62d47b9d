/*
 * Checks that EffectRandom, freshly seeded with 0 and then with 1, returns the listed first draws
 * in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image/Random.h"

TEST(EffectRandom, DrawsTheFifteenBitsOfTheLinearSequence) {
    struct Case {
        uint32_t seed;
        std::vector<int> draws;
    };
    const Case cases[] = {{0, {38, 7719, 21238, 2437, 8855, 11797}}, {1, {41, 18467, 6334}}};
    for (const Case& c : cases) {
        // A new generator for each case, so each list starts from its own seed's first draw.
        EffectRandom random(c.seed);
        for (int expected : c.draws) EXPECT_EQ(random.Next(), expected) << "seed " << c.seed;
    }
}
