/*
 * Produces the 48-bit linear congruential sequence of the C library's rand48 family: seed() starts
 * it and next() steps it, and once a seed is pinned, later seeds are ignored in its favour.
 */
#include "engine/services/Random.h"

namespace bb {

namespace {
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xBULL;
constexpr uint64_t kMask = (1ULL << 48) - 1;
}  // namespace

void Rand48::seed(int64_t seed) {
    if (pinned_) seed = pinnedSeed_;
    // srand48: high 32 bits from the seed, low 16 bits 0x330E.
    state_ = ((static_cast<uint64_t>(seed) & 0xffffffffULL) << 16 | 0x330EULL) & kMask;
}

void Rand48::pinSeed(int64_t seed) {
    pinned_ = true;
    pinnedSeed_ = seed;
    this->seed(seed);
}

int64_t Rand48::next() {
    state_ = (kMultiplier * state_ + kIncrement) & kMask;
    // Dropping 17 of the 48 bits leaves 31, so results run from 0 to 2147483647.
    return static_cast<int64_t>(state_ >> 17);
}

}  // namespace bb
