/*
 * Builds and copies an action whose sole parameter is its duration.
 */
#include "engine/action/DelayTime.h"

namespace bb {

RefPtr<DelayTime> DelayTime::create(float duration) { return createWithInit<DelayTime>(duration); }

RefPtr<Action> DelayTime::clone() const { return withTagOf(create(duration_)); }

}  // namespace bb
