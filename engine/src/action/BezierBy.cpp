/*
 * Evaluates a cubic curve whose points are offsets from the start, giving the displacement for a
 * progress t.
 */
#include "engine/action/BezierBy.h"

namespace bb {

RefPtr<BezierBy> BezierBy::create(float duration, const BezierConfig& curve) {
    return createWithInit<BezierBy>(duration, curve);
}

bool BezierBy::init(float duration, const BezierConfig& curve) {
    curve_ = curve;
    return initWithDuration(duration);
}

Vec2 BezierBy::offsetAt(float t) const {
    // Cubic Bernstein form with the start point at the origin.
    const float u = 1.0f - t;
    // At t = 0.5 the weights are 0.375, 0.375 and 0.125; the origin's own 0.125 adds nothing.
    return curve_.control1 * (3.0f * u * u * t) + curve_.control2 * (3.0f * u * t * t) +
           curve_.end * (t * t * t);
}

RefPtr<Action> BezierBy::clone() const { return withTagOf(create(duration_, curve_)); }

}  // namespace bb
