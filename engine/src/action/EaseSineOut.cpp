/*
 * Eases along a quarter sine wave, fast first and slow at the end: t = 0.5 gives about 0.71.
 */
#include "engine/action/EaseSineOut.h"

#include <cmath>

#include "engine/base/Math.h"

namespace bb {

RefPtr<EaseSineOut> EaseSineOut::create(const RefPtr<FiniteTimeAction>& action) {
    return createWithInit<EaseSineOut>(action);
}

float EaseSineOut::ease(float t) const { return std::sin(t * kPi * 0.5f); }

RefPtr<Action> EaseSineOut::clone() const { return withTagOf(create(inner_->cloneFinite())); }

}  // namespace bb
