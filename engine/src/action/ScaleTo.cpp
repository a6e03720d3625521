/*
 * Interpolates each scale axis from its value at start to end_, so progress 1 lands on the
 * requested scale.
 */
#include "engine/action/ScaleTo.h"

#include "engine/scene/Node.h"

namespace bb {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return createWithInit<ScaleTo>(duration, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWithInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    end_ = {scaleX, scaleY};
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = {target->getScaleX(), target->getScaleY()};
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // From 1 to 3, t = 0.25 gives 1.5. The current scale is not read, so changes made by others
    // meanwhile are overwritten.
    target_->setScaleX(start_.x + (end_.x - start_.x) * t);
    target_->setScaleY(start_.y + (end_.y - start_.y) * t);
}

RefPtr<Action> ScaleTo::clone() const { return withTagOf(create(duration_, end_.x, end_.y)); }

}  // namespace bb
