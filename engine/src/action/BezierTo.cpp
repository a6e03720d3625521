/*
 * Turns absolute curve points into offsets from the node's position at start, then runs as a
 * BezierBy.
 */
#include "engine/action/BezierTo.h"

#include "engine/scene/Node.h"

namespace bb {

RefPtr<BezierTo> BezierTo::create(float duration, const BezierConfig& curve) {
    return createWithInit<BezierTo>(duration, curve);
}

bool BezierTo::init(float duration, const BezierConfig& curve) {
    absolute_ = curve;
    return BezierBy::init(duration, curve);
}

void BezierTo::startWithTarget(Node* target) {
    const Vec2 from = target->getPosition();
    // Recomputed from absolute_ at each start, so a rerun from another position still heads for
    // the same end.
    curve_ = {absolute_.control1 - from, absolute_.control2 - from, absolute_.end - from};
    BezierBy::startWithTarget(target);
}

RefPtr<Action> BezierTo::clone() const { return withTagOf(create(duration_, absolute_)); }

}  // namespace bb
