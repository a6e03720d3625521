#pragma once

#include "engine/action/SpriteFlip.h"

namespace bb {

// Shows a sprite upside down (true) or as drawn (false).
class FlipY : public SpriteFlip {
public:
    static RefPtr<FlipY> create(bool flipped);
    bool init(bool flipped) { return SpriteFlip::init(Axis::Y, flipped); }
    RefPtr<Action> clone() const override;
};

}  // namespace bb
