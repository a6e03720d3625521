#pragma once

#include <cstdint>

#include "engine/services/Random.h"

namespace bb {

// A uniform 32-bit source that repeats for a given seed (SplitMix64), for simulations and
// tests that must give the same result for the same arguments.
class SeededUniformSource : public UniformSource {
public:
    explicit SeededUniformSource(uint64_t seed) : state_(seed) {}
    uint32_t next() override {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }

private:
    uint64_t state_;
};

}  // namespace bb
