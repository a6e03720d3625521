#pragma once

#include "engine/action/JumpBy.h"

namespace bb {

// Jumps that end at a position, taken relative to where the node is when it starts.
class JumpTo : public JumpBy {
public:
    static RefPtr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
    bool init(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;

private:
    Vec2 end_;
};

}  // namespace bb
