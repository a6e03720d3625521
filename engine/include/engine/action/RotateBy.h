#pragma once

#include "engine/action/Action.h"
#include "engine/action/StackedValue.h"

namespace bb {

// Turns the target by an angle in degrees, clockwise. Stacks with other turns.
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    float degrees_ = 0;
    StackedValue<float> rotation_;
};

}  // namespace bb
