/*
 * Feeds the target's current position and the displacement from offsetAt to position_, which works
 * out the position to set.
 */
#include "engine/action/RelativeMove.h"

#include "engine/scene/Node.h"

namespace bb {

void RelativeMove::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    position_.start(target->getPosition());
}

void RelativeMove::update(float t) {
    if (!target_) return;
    target_->setPosition(position_.next(target_->getPosition(), offsetAt(t)));
}

}  // namespace bb
