#pragma once

#include <cstdint>

namespace bb {

// The seedable 48-bit generator (classic rand48 constants: a = 0x5DEECE66D, c = 0xB),
// as lrand48/srand48 behave.
class Rand48 {
public:
    void seed(int64_t seed);  // srand48
    int64_t next();           // lrand48: non-negative, 31 bits
    // From now on every seed() call seeds with this value instead of its argument, and the
    // generator is seeded with it at once. The game reseeds from the wall clock; a pinned
    // seed makes a run repeat whatever the clock says.
    void pinSeed(int64_t seed);
    bool isPinned() const { return pinned_; }

private:
    uint64_t state_ = 0x1234ABCD330EULL;
    bool pinned_ = false;
    int64_t pinnedSeed_ = 0;
};

// The unseeded uniform 32-bit source (arc4random on the phone).
class UniformSource {
public:
    virtual ~UniformSource() = default;
    virtual uint32_t next() = 0;
};

}  // namespace bb
