/*
 * Wraps a finite action and reshapes its progress, starting and stopping it along with the
 * wrapper, which takes over its duration.
 */
#include "engine/action/ActionEase.h"

#include "engine/base/Log.h"

namespace bb {

bool ActionEase::initWithAction(const RefPtr<FiniteTimeAction>& action) {
    if (!action) {
        logWarn("ease: no action to ease");
        return false;
    }
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    // The end skips ease(), so the inner action finishes at exactly 1.
    if (target_) inner_->update(t >= 1.0f ? 1.0f : ease(t));
}

void ActionEase::stop() {
    if (target_) inner_->stop();
    ActionInterval::stop();
}

}  // namespace bb
