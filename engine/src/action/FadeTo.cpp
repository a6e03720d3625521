/*
 * Fades opacity linearly from the value read at start to end_.
 */
#include "engine/action/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace bb {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return createWithInit<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Computed in float, so fading down works: 200 to 100 at t = 0.25 gives 175.
    const float value =
        static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    // Rounds to nearest, as a bare cast would cut 254.9 to 254.
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

RefPtr<Action> FadeTo::clone() const { return withTagOf(create(duration_, end_)); }

}  // namespace bb
