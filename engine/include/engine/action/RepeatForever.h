#pragma once

#include "engine/action/Action.h"

namespace bb {

// Restarts an action each time it ends, until stopped; leftover time goes on into the
// next round. An action without duration runs once per frame.
class RepeatForever : public Action {
public:
    // Empty when action is null.
    static RefPtr<RepeatForever> create(const RefPtr<FiniteTimeAction>& action);
    bool init(const RefPtr<FiniteTimeAction>& action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    RefPtr<Action> clone() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    bool finishRound();

    RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0;  // into the current round
};

}  // namespace bb
