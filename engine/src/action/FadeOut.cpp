/*
 * Creates and copies a fade whose sole parameter is its duration.
 */
#include "engine/action/FadeOut.h"

namespace bb {

RefPtr<FadeOut> FadeOut::create(float duration) { return createWithInit<FadeOut>(duration); }

RefPtr<Action> FadeOut::clone() const { return withTagOf(create(duration_)); }

}  // namespace bb
