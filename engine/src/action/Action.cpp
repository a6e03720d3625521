/*
 * Base life cycle of actions and the timing of interval and instant ones. Starting sets the
 * target, stopping clears it, and both change runId_, so a saved value shows whether the run is
 * still the same.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace bb {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
    ++runId_;
}

void Action::stop() {
    target_ = nullptr;
    ++runId_;
}

RefPtr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const { return refCast<FiniteTimeAction>(clone()); }

bool ActionInterval::initWithDuration(float d) {
    // A zero (or negative) duration behaves as "finish on the first step".
    duration_ = std::max(d, 0.0f);
    elapsed_ = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // Asking isDone() first avoids dividing by a zero duration; 0.5 s into 2 s gives 0.25.
    const float t = isDone() ? 1.0f : static_cast<float>(elapsed_ / duration_);
    update(std::clamp(t, 0.0f, 1.0f));
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace bb
