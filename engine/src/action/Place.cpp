/*
 * Sets the target's position in one step; update ignores progress, so each call writes the same
 * point.
 */
#include "engine/action/Place.h"

#include "engine/scene/Node.h"

namespace bb {

RefPtr<Place> Place::create(Vec2 position) { return createWithInit<Place>(position); }

bool Place::init(Vec2 position) {
    position_ = position;
    return true;
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RefPtr<Action> Place::clone() const { return withTagOf(create(position_)); }

}  // namespace bb
