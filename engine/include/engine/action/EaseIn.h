#pragma once

#include "engine/action/EaseRate.h"

namespace bb {

// Starts slowly: t^rate.
class EaseIn : public EaseRate {
public:
    // Empty when action is null.
    static RefPtr<EaseIn> create(const RefPtr<FiniteTimeAction>& action, float rate);
    RefPtr<Action> clone() const override;

protected:
    float ease(float t) const override;
};

}  // namespace bb
