/*
 * Bends progress with the inverse power 1 / rate_: at rate 2, t = 0.25 already gives 0.5.
 */
#include "engine/action/EaseOut.h"

#include <cmath>

namespace bb {

RefPtr<EaseOut> EaseOut::create(const RefPtr<FiniteTimeAction>& action, float rate) {
    return createWithInit<EaseOut>(action, rate);
}

float EaseOut::ease(float t) const { return std::pow(t, 1.0f / rate_); }

RefPtr<Action> EaseOut::clone() const { return withTagOf(create(inner_->cloneFinite(), rate_)); }

}  // namespace bb
