#pragma once

#include "engine/action/ActionEase.h"

namespace bb {

// An easing curve shaped by a rate (the power of t).
class EaseRate : public ActionEase {
public:
    // Rates must be positive; anything else runs linearly (rate 1), with a log line.
    bool init(const RefPtr<FiniteTimeAction>& action, float rate);
    float getRate() const { return rate_; }

protected:
    float rate_ = 1;
};

}  // namespace bb
