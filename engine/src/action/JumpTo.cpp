/*
 * Aims a JumpBy at an absolute position by working out the displacement when it starts.
 */
#include "engine/action/JumpTo.h"

#include "engine/scene/Node.h"

namespace bb {

RefPtr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return createWithInit<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, Vec2 position, float height, int jumps) {
    end_ = position;
    // The empty delta is a placeholder until startWithTarget knows where the node stands.
    return JumpBy::init(duration, {}, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    delta_ = end_ - target->getPosition();
    JumpBy::startWithTarget(target);
}

RefPtr<Action> JumpTo::clone() const { return withTagOf(create(duration_, end_, height_, jumps_)); }

}  // namespace bb
