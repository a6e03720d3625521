/*
 * Creates and copies a fade whose sole parameter is its duration.
 */
#include "engine/action/FadeIn.h"

namespace bb {

RefPtr<FadeIn> FadeIn::create(float duration) { return createWithInit<FadeIn>(duration); }

RefPtr<Action> FadeIn::clone() const { return withTagOf(create(duration_)); }

}  // namespace bb
