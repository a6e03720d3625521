#pragma once

#include "engine/action/Action.h"

namespace bb {

// Sets or clears a sprite's mirroring along one axis at once. On a node that is not a
// sprite it does nothing but log.
class SpriteFlip : public ActionInstant {
public:
    enum class Axis { X, Y };
    bool init(Axis axis, bool flipped);
    void update(float t) override;

protected:
    Axis axis_ = Axis::X;
    bool flipped_ = true;
};

}  // namespace bb
