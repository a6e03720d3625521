#pragma once

#include <functional>

#include "engine/action/Action.h"

namespace bb {

// Calls a function once. The function may stop this action or the sequence holding
// it, run new actions (they first step next frame) or remove the target.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    std::function<void()> fn_;
};

}  // namespace bb
