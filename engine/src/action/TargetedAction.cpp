/*
 * Runs an inner action on a fixed node, forced_, whichever node this action itself is started on.
 * Here target_ just tells whether the action is running, and progress passes through unchanged.
 */
#include "engine/action/TargetedAction.h"

#include "engine/base/Log.h"

namespace bb {

RefPtr<TargetedAction> TargetedAction::create(const RefPtr<Node>& target,
                                              const RefPtr<FiniteTimeAction>& action) {
    return createWithInit<TargetedAction>(target, action);
}

bool TargetedAction::init(const RefPtr<Node>& target, const RefPtr<FiniteTimeAction>& action) {
    if (!target || !action) {
        logWarn("TargetedAction: needs a node and an action");
        return false;
    }
    forced_ = target;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(forced_.get());
}

void TargetedAction::update(float t) {
    if (target_) inner_->update(t);
}

void TargetedAction::stop() {
    if (target_) inner_->stop();
    ActionInterval::stop();
}

// The clone acts on the same node but gets its own copy of the inner action.
RefPtr<Action> TargetedAction::clone() const { return withTagOf(create(forced_, inner_->cloneFinite())); }

}  // namespace bb
