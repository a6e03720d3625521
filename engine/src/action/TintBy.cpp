/*
 * Shifts each colour channel by a signed amount, computed from the colour read at start, so
 * rounding and clamping do not build up between updates.
 */
#include "engine/action/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace bb {
namespace {
uint8_t shifted(uint8_t from, int16_t by, float t) {
    // 200 shifted by 100 at t = 0.8 is 280, stored as 255; without the clamp the cast would wrap
    // it to 24.
    const long v = std::lround(static_cast<float>(from) + static_cast<float>(by) * t);
    return static_cast<uint8_t>(std::clamp(v, 0L, 255L));
}
}  // namespace

RefPtr<TintBy> TintBy::create(float duration, int16_t red, int16_t green, int16_t blue) {
    return createWithInit<TintBy>(duration, red, green, blue);
}

bool TintBy::init(float duration, int16_t red, int16_t green, int16_t blue) {
    delta_[0] = red;
    delta_[1] = green;
    delta_[2] = blue;
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    target_->setColor(
        {shifted(start_.r, delta_[0], t), shifted(start_.g, delta_[1], t), shifted(start_.b, delta_[2], t)});
}

RefPtr<Action> TintBy::clone() const { return withTagOf(create(duration_, delta_[0], delta_[1], delta_[2])); }

}  // namespace bb
