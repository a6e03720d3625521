#include "engine/action/Action.h"

#include <algorithm>
#include <limits>

namespace bb {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
}

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float d) {
    // A zero duration would divide by zero; it behaves as "finish on the first step".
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
    const float t = duration_ > std::numeric_limits<float>::epsilon() ? elapsed_ / duration_ : 1.0f;
    if (duration_ <= std::numeric_limits<float>::epsilon()) elapsed_ = duration_;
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
