#pragma once

#include "engine/action/Action.h"
#include "engine/action/StackedValue.h"
#include "engine/base/Math.h"

namespace bb {

// Multiplies the target's scale by a factor over time. What other code changes
// meanwhile is kept (added), like the other relative actions.
class ScaleBy : public ActionInterval {
public:
    static RefPtr<ScaleBy> create(float duration, float factor);
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    Vec2 factor_{1, 1};
    Vec2 startScale_{1, 1};
    StackedValue<Vec2> scale_;
};

}  // namespace bb
