#pragma once

#include "engine/action/Action.h"
#include "engine/base/Math.h"

namespace bb {

// Changes the target's scale to a value, from the scale it has when the action starts.
class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    Vec2 end_{1, 1};
    Vec2 start_{1, 1};
};

}  // namespace bb
