/*
 * Bends progress with t to the power rate_: at rate 2, t = 0.5 gives 0.25.
 */
#include "engine/action/EaseIn.h"

#include <cmath>

namespace bb {

RefPtr<EaseIn> EaseIn::create(const RefPtr<FiniteTimeAction>& action, float rate) {
    return createWithInit<EaseIn>(action, rate);
}

float EaseIn::ease(float t) const { return std::pow(t, rate_); }

RefPtr<Action> EaseIn::clone() const { return withTagOf(create(inner_->cloneFinite(), rate_)); }

}  // namespace bb
