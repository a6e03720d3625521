/*
 * Eases along half a cosine wave, slow at both ends: t = 0.25 gives about 0.15, t = 0.5 gives 0.5.
 */
#include "engine/action/EaseSineInOut.h"

#include <cmath>

#include "engine/base/Math.h"

namespace bb {

RefPtr<EaseSineInOut> EaseSineInOut::create(const RefPtr<FiniteTimeAction>& action) {
    return createWithInit<EaseSineInOut>(action);
}

float EaseSineInOut::ease(float t) const { return 0.5f * (1.0f - std::cos(t * kPi)); }

RefPtr<Action> EaseSineInOut::clone() const { return withTagOf(create(inner_->cloneFinite())); }

}  // namespace bb
