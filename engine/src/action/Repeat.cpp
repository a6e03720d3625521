/*
 * Runs an inner action times_ times within one duration. update turns overall progress into time,
 * finishes each round that time has passed, then gives the remainder to the round in progress. The
 * run id tells whether a call into the inner action stopped or restarted this one.
 */
#include "engine/action/Repeat.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace bb {

RefPtr<Repeat> Repeat::create(const RefPtr<FiniteTimeAction>& action, unsigned times) {
    return createWithInit<Repeat>(action, times);
}

bool Repeat::init(const RefPtr<FiniteTimeAction>& action, unsigned times) {
    if (!action) {
        logWarn("Repeat: no action to repeat");
        return false;
    }
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    rounds_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

bool Repeat::finishRound() {
    const uint32_t id = runId();
    inner_->update(1.0f);
    if (!stillRunning(id)) return false;
    inner_->stop();
    ++rounds_;
    if (!stillRunning(id)) return false;
    if (rounds_ < times_) inner_->startWithTarget(target_);
    return true;
}

void Repeat::update(float t) {
    const double round = inner_->getDuration();
    const double time = static_cast<double>(t) * duration_;
    while (rounds_ < times_) {
        // With 3 rounds of 2 s, t = 0.75 is 4.5 s: two rounds finish and the third gets 0.25.
        const bool roundEnds = t >= 1.0f || time >= (rounds_ + 1) * round - kTimeEpsilon;
        if (!roundEnds) {
            // A zero-length round has already ended above, so this does not divide by zero.
            const double local = (time - rounds_ * round) / round;
            inner_->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
            return;
        }
        if (!finishRound()) return;
    }
}

void Repeat::stop() {
    // Once all rounds are done the inner action has been stopped already.
    if (rounds_ < times_ && target_) inner_->stop();
    rounds_ = times_;
    ActionInterval::stop();
}

RefPtr<Action> Repeat::clone() const { return withTagOf(create(inner_->cloneFinite(), times_)); }

}  // namespace bb
