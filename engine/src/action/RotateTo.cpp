#include "engine/action/RotateTo.h"

#include <cmath>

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
    // The short way, in [-180, 180]; the start is shifted by whole turns (which looks the
    // same) so that the action ends exactly on the angle asked for.
    turn_ = std::remainder(end_ - target->getRotation(), 360.0f);
    start_ = end_ - turn_;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + turn_ * t);
}

RefPtr<Action> RotateTo::clone() const { return withTagOf(create(duration_, end_)); }

}  // namespace bb
