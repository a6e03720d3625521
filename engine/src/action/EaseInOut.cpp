/*
 * Joins two mirrored power curves at the midpoint.
 */
#include "engine/action/EaseInOut.h"

#include <cmath>

namespace bb {

RefPtr<EaseInOut> EaseInOut::create(const RefPtr<FiniteTimeAction>& action, float rate) {
    return createWithInit<EaseInOut>(action, rate);
}

float EaseInOut::ease(float t) const {
    const float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * std::pow(u, rate_);
    // At rate 2, t = 0.75 gives u = 1.5 and 1 - 0.5 * 0.25 = 0.875.
    return 1.0f - 0.5f * std::pow(2.0f - u, rate_);
}

RefPtr<Action> EaseInOut::clone() const { return withTagOf(create(inner_->cloneFinite(), rate_)); }

}  // namespace bb
