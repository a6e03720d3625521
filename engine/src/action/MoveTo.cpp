/*
 * Reaches an absolute position by turning it into a MoveBy displacement at start.
 */
#include "engine/action/MoveTo.h"

#include "engine/scene/Node.h"

namespace bb {

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return createWithInit<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, Vec2 position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    // Recomputed at each start, so end_ stays the goal wherever the node then stands.
    delta_ = end_ - target->getPosition();
    MoveBy::startWithTarget(target);
}

RefPtr<Action> MoveTo::clone() const { return withTagOf(create(duration_, end_)); }

}  // namespace bb
