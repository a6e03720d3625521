/*
 * Reaches an absolute colour by giving TintBy the differences from the node's colour at start.
 */
#include "engine/action/TintTo.h"

#include "engine/scene/Node.h"

namespace bb {

RefPtr<TintTo> TintTo::create(float duration, Color3B color) {
    return createWithInit<TintTo>(duration, color);
}

bool TintTo::init(float duration, Color3B color) {
    end_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    const Color3B from = target->getColor();
    // Differences run from -255 to 255, hence the signed 16-bit type; 200 to 50 gives -150.
    delta_[0] = static_cast<int16_t>(end_.r - from.r);
    delta_[1] = static_cast<int16_t>(end_.g - from.g);
    delta_[2] = static_cast<int16_t>(end_.b - from.b);
    TintBy::startWithTarget(target);
}

RefPtr<Action> TintTo::clone() const { return withTagOf(create(duration_, end_)); }

}  // namespace bb
