#pragma once

#include "engine/action/EaseRate.h"

namespace bb {

// Ends slowly: t^(1/rate).
class EaseOut : public EaseRate {
public:
    // Empty when action is null.
    static RefPtr<EaseOut> create(const RefPtr<FiniteTimeAction>& action, float rate);
    RefPtr<Action> clone() const override;

protected:
    float ease(float t) const override;
};

}  // namespace bb
