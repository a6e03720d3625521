/*
 * Holds a displacement and a duration for a relative move; a clone gets the same two values.
 */
#include "engine/action/MoveBy.h"

namespace bb {

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta) { return createWithInit<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, Vec2 delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

RefPtr<Action> MoveBy::clone() const { return withTagOf(create(duration_, delta_)); }

}  // namespace bb
