#pragma once

#include <cstdint>

namespace bb {

// Wall-clock time in whole seconds since the Unix epoch.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t now() const = 0;
};

}  // namespace bb
