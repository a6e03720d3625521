#include "engine/action/RotateTo.h"

#include "engine/scene/Node.h"

namespace bb {

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return createWithInit<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Straight from the angle the node has to the one asked for, whole turns included: a
    // target more than half a turn away is reached by spinning all the way there.
    start_ = target->getRotation();
    turn_ = end_ - start_;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + turn_ * t);
}

RefPtr<Action> RotateTo::clone() const { return withTagOf(create(duration_, end_)); }

}  // namespace bb
