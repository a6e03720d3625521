#pragma once

#include "engine/action/RelativeMove.h"

namespace bb {

// `jumps` parabolic hops of `height`, ending displaced by delta.
class JumpBy : public RelativeMove {
public:
    static RefPtr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    bool init(float duration, Vec2 delta, float height, int jumps);
    RefPtr<Action> clone() const override;

protected:
    Vec2 offsetAt(float t) const override;
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
};

}  // namespace bb
