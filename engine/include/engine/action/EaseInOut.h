#pragma once

#include "engine/action/EaseRate.h"

namespace bb {

// Slow at both ends: t^rate mirrored about the middle.
class EaseInOut : public EaseRate {
public:
    // Empty when action is null.
    static RefPtr<EaseInOut> create(const RefPtr<FiniteTimeAction>& action, float rate);
    RefPtr<Action> clone() const override;

protected:
    float ease(float t) const override;
};

}  // namespace bb
