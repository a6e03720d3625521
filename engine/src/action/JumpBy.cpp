#include "engine/action/JumpBy.h"

#include <algorithm>
#include <cmath>

namespace bb {

RefPtr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return createWithInit<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, Vec2 delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    jumps_ = std::max(jumps, 0);  // 0 jumps: a plain straight move
    return initWithDuration(duration);
}

Vec2 JumpBy::offsetAt(float t) const {
    // Each hop is the parabola 4h·f·(1−f) over its share f of the time.
    const float f = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    const float lift = height_ * 4.0f * f * (1.0f - f);
    return {delta_.x * t, delta_.y * t + lift};
}

RefPtr<Action> JumpBy::clone() const { return withTagOf(create(duration_, delta_, height_, jumps_)); }

}  // namespace bb
