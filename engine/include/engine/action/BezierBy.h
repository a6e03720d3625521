#pragma once

#include "engine/action/RelativeMove.h"

namespace bb {

// A cubic curve from the start through two control points to an end point.
struct BezierConfig {
    Vec2 control1;
    Vec2 control2;
    Vec2 end;
};

// Moves along a cubic Bézier whose points are offsets from the start position.
class BezierBy : public RelativeMove {
public:
    static RefPtr<BezierBy> create(float duration, const BezierConfig& curve);
    bool init(float duration, const BezierConfig& curve);
    RefPtr<Action> clone() const override;

protected:
    Vec2 offsetAt(float t) const override;
    BezierConfig curve_;  // relative to the start position
};

}  // namespace bb
