#pragma once

#include <vector>

#include "engine/action/Action.h"

namespace bb {

// Runs actions together; lasts as long as the longest. All start at once, and each
// one is stopped as soon as it ends.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    template <class... A>
    static RefPtr<Spawn> create(const RefPtr<A>&... actions) {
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
    std::vector<bool> finished_;
};

}  // namespace bb
