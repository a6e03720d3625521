#pragma once

#include "engine/action/SpriteFlip.h"

namespace bb {

// Shows a sprite mirrored left to right (true) or as drawn (false).
class FlipX : public SpriteFlip {
public:
    static RefPtr<FlipX> create(bool flipped);
    bool init(bool flipped) { return SpriteFlip::init(Axis::X, flipped); }
    RefPtr<Action> clone() const override;
};

}  // namespace bb
