#include "engine/services/SimulatedClock.h"

#include <cmath>

namespace bb {

// Frames of 1/60 s in float add up a hair under a whole second now and then; the small
// allowance keeps 60 frames reading as one second.
int64_t SimulatedClock::now() const { return start_ + static_cast<int64_t>(std::floor(elapsed_ + 1e-6)); }

void SimulatedClock::advance(double seconds) {
    if (std::isfinite(seconds) && seconds > 0) elapsed_ += seconds;
}

}  // namespace bb
