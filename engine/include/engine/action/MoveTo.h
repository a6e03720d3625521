#pragma once

#include "engine/action/MoveBy.h"

namespace bb {

// Moves the target to a position. The distance is taken when the action starts; like
// every move it stacks with other moves running on the node.
class MoveTo : public MoveBy {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 position);
    bool init(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;

private:
    Vec2 end_;
};

}  // namespace bb
