#pragma once

#include "engine/action/Action.h"

namespace bb {

// Runs an action with its time bent by an easing curve (0 → 0, 1 → 1).
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    bool initWithAction(const RefPtr<FiniteTimeAction>& action);
    virtual float ease(float t) const = 0;

    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace bb
