#pragma once

#include "engine/action/Action.h"

namespace bb {

// Turns the target to an angle the short way round (at most half a turn) and ends
// exactly on it.
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    float end_ = 0;
    float start_ = 0;
    float turn_ = 0;
};

}  // namespace bb
