/*
 * Eases along a quarter cosine wave, slow at first: t = 0.5 gives 1 - cos(45°), about 0.29.
 */
#include "engine/action/EaseSineIn.h"

#include <cmath>

#include "engine/base/Math.h"

namespace bb {

RefPtr<EaseSineIn> EaseSineIn::create(const RefPtr<FiniteTimeAction>& action) {
    return createWithInit<EaseSineIn>(action);
}

float EaseSineIn::ease(float t) const { return 1.0f - std::cos(t * kPi * 0.5f); }

RefPtr<Action> EaseSineIn::clone() const { return withTagOf(create(inner_->cloneFinite())); }

}  // namespace bb
