/*
 * Turns the node by degrees_ over the duration. rotation_ is primed with the starting angle, then
 * combines the node's current angle with the offset due so far, counted from the start.
 */
#include "engine/action/RotateBy.h"

#include "engine/scene/Node.h"

namespace bb {

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) {
    return createWithInit<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    degrees_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    rotation_.start(target->getRotation());
}

void RotateBy::update(float t) {
    if (!target_) return;
    target_->setRotation(rotation_.next(target_->getRotation(), degrees_ * t));
}

RefPtr<Action> RotateBy::clone() const { return withTagOf(create(duration_, degrees_)); }

}  // namespace bb
