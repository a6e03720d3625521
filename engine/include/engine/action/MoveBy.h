#pragma once

#include "engine/action/RelativeMove.h"

namespace bb {

// Moves the target by delta over duration.
class MoveBy : public RelativeMove {
public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta);
    bool init(float duration, Vec2 delta);
    RefPtr<Action> clone() const override;

protected:
    Vec2 offsetAt(float t) const override { return delta_ * t; }
    Vec2 delta_;
};

}  // namespace bb
