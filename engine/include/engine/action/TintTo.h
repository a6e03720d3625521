#pragma once

#include "engine/action/TintBy.h"

namespace bb {

// Changes the target's colour to a value, from the one it has at the start.
class TintTo : public TintBy {
public:
    static RefPtr<TintTo> create(float duration, Color3B color);
    bool init(float duration, Color3B color);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;

private:
    Color3B end_;
};

}  // namespace bb
