#pragma once

#include "engine/action/Action.h"
#include "engine/action/StackedValue.h"
#include "engine/base/Math.h"

namespace bb {

// Moves its target along a path given as an offset from where it started. Moves
// stack: two running at once (a move and a jump, say) add up, in any order.
class RelativeMove : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // The offset from the start position at t (0 at t = 0).
    virtual Vec2 offsetAt(float t) const = 0;

private:
    StackedValue<Vec2> position_;
};

}  // namespace bb
