#pragma once

#include "engine/action/Action.h"

namespace bb {

// Runs an action `times` times in a row. The action is restarted for each round (so a
// relative move goes on from where the last round ended) and gets the time left over.
class Repeat : public ActionInterval {
public:
    // Empty when action is null.
    static RefPtr<Repeat> create(const RefPtr<FiniteTimeAction>& action, unsigned times);
    bool init(const RefPtr<FiniteTimeAction>& action, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    // Ends the running round; starts the next one when there is one.
    bool finishRound();

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned rounds_ = 0;  // rounds finished
};

}  // namespace bb
