#pragma once

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace bb {

// Runs an action on another node while it runs on its own. The other node is held
// until the action is released, so it cannot vanish mid-way.
class TargetedAction : public ActionInterval {
public:
    // Empty when either is null.
    static RefPtr<TargetedAction> create(const RefPtr<Node>& target, const RefPtr<FiniteTimeAction>& action);
    bool init(const RefPtr<Node>& target, const RefPtr<FiniteTimeAction>& action);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;

    Node* getForcedTarget() const { return forced_.get(); }

private:
    RefPtr<Node> forced_;
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace bb
