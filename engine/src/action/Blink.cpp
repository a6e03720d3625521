/*
 * Blinks the target times_ times over the duration and puts back the visibility seen at start, on
 * completion as on an early stop.
 */
#include "engine/action/Blink.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace bb {

RefPtr<Blink> Blink::create(float duration, int times) { return createWithInit<Blink>(duration, times); }

bool Blink::init(float duration, int times) {
    // Zero or fewer blinks become 0, which update handles before dividing by it.
    times_ = std::max(times, 0);
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1.0f || times_ == 0) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Hidden for the first half of each blink, shown for the second.
    const float slice = 1.0f / static_cast<float>(times_);
    // With 2 blinks a slice is 0.5: t = 0.6 leaves 0.1, hidden; t = 0.8 leaves 0.3, shown.
    target_->setVisible(std::fmod(t, slice) > slice * 0.5f);
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

RefPtr<Action> Blink::clone() const { return withTagOf(create(duration_, times_)); }

}  // namespace bb
