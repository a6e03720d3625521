#pragma once

#include <cstdint>

#include "engine/services/Clock.h"

namespace bb {

// A wall clock that starts at a chosen second and moves only with the frames it is told
// about, so a scripted run reads the same times on every machine.
class SimulatedClock : public Clock {
public:
    explicit SimulatedClock(int64_t start) : start_(start) {}
    int64_t now() const override;
    // Negative or non-finite steps are ignored: the clock never runs backwards.
    void advance(double seconds);
    double elapsed() const { return elapsed_; }

private:
    int64_t start_;
    double elapsed_ = 0;
};

}  // namespace bb
