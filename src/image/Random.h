// The one random generator of every effect and preview. Each effect and each preview
// makes its own, seeded with 0 at its start, so a command gives the same result every
// time and a preview repeats itself while the user changes nothing.
#pragma once

#include <cstdint>

class EffectRandom {
public:
    static constexpr int kMax = 32767;

    explicit EffectRandom(uint32_t seed = 0) : state_(seed) {}

    // The next draw, 0..kMax: bits 16 to 30 of the advanced state.
    int Next() {
        state_ = state_ * 214013u + 2531011u;  // modulo 2^32 by unsigned wrap-around
        return static_cast<int>((state_ >> 16) & 0x7fffu);
    }

    // Jumps over n draws at once, leaving the state n calls of Next would leave, so
    // a band of rows can start where the walk from the seed reaches it. The step is
    // affine modulo 2^32 and composes by squaring: log2 n steps.
    void Discard(uint64_t n) {
        uint32_t mul = 1, add = 0, stepMul = 214013u, stepAdd = 2531011u;
        for (; n != 0; n >>= 1) {
            if (n & 1) {
                mul *= stepMul;
                add = add * stepMul + stepAdd;
            }
            stepAdd *= stepMul + 1;
            stepMul *= stepMul;
        }
        state_ = state_ * mul + add;
    }

private:
    uint32_t state_;
};
