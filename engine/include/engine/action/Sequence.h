#pragma once

#include <vector>

#include "engine/action/Action.h"

namespace bb {

// Runs actions one after another. Time left over when one ends goes to the next in the
// same frame, and each action starts (reads its start values) when the previous ends.
// Actions that a long frame skips over still run to their end, instant ones once.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    template <class... A>
    static RefPtr<Sequence> create(const RefPtr<A>&... actions) {
        return create(std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(actions)...});
    }
    // Null entries are skipped with a warning.
    bool init(std::vector<RefPtr<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;

    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return actions_; }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // when each action ends, from the start of the sequence
    size_t current_ = 0;        // the first action not yet finished
    bool currentStarted_ = false;
};

}  // namespace bb
