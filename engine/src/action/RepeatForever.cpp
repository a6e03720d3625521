/*
 * Runs an inner action over and over until it is stopped. It works from frame time in step rather
 * than from a progress value: elapsed_ holds the time within the current round, and finishRound
 * ends that round and starts the next.
 */
#include "engine/action/RepeatForever.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace bb {

RefPtr<RepeatForever> RepeatForever::create(const RefPtr<FiniteTimeAction>& action) {
    return createWithInit<RepeatForever>(action);
}

bool RepeatForever::init(const RefPtr<FiniteTimeAction>& action) {
    if (!action) {
        logWarn("RepeatForever: no action to repeat");
        return false;
    }
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    inner_->startWithTarget(target);
}

bool RepeatForever::finishRound() {
    const uint32_t id = runId();
    inner_->update(1.0f);
    if (!stillRunning(id)) return false;
    inner_->stop();
    if (!stillRunning(id)) return false;
    inner_->startWithTarget(target_);
    return true;
}

void RepeatForever::step(float dt) {
    const double round = inner_->getDuration();
    if (round <= ActionInterval::kTimeEpsilon) {
        finishRound();  // once per frame, never a busy loop
        return;
    }
    elapsed_ += dt;
    // A 2.5 s step over 1 s rounds finishes two of them and leaves 0.5.
    while (elapsed_ >= round - ActionInterval::kTimeEpsilon) {
        if (!finishRound()) return;
        // The tolerance can end a round slightly early, which would leave a negative remainder.
        elapsed_ = std::max(0.0, elapsed_ - round);
    }
    inner_->update(static_cast<float>(elapsed_ / round));
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

RefPtr<Action> RepeatForever::clone() const { return withTagOf(create(inner_->cloneFinite())); }

}  // namespace bb
