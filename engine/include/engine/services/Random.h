#pragma once

#include <cstdint>

namespace bb {

// The seedable 48-bit generator (classic rand48 constants: a = 0x5DEECE66D, c = 0xB),
// as lrand48/srand48 behave.
class Rand48 {
public:
    void seed(int64_t seed);          // srand48
    int64_t next();                   // lrand48: non-negative, 31 bits
private:
    uint64_t state_ = 0x1234ABCD330EULL;
};

// The unseeded uniform 32-bit source (arc4random on the phone).
class UniformSource {
public:
    virtual ~UniformSource() = default;
    virtual uint32_t next() = 0;
};

}  // namespace bb
