/*
 * Sets the flip flag of a sprite on one axis; the target may be another kind of node, which gets a
 * warning and is left unchanged.
 */
#include "engine/action/SpriteFlip.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace bb {

bool SpriteFlip::init(Axis axis, bool flipped) {
    axis_ = axis;
    flipped_ = flipped;
    return true;
}

void SpriteFlip::update(float) {
    if (!target_) return;
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) {
        logWarn("flip: the target is not a sprite");
        return;
    }
    if (axis_ == Axis::X) {
        sprite->setFlippedX(flipped_);
    } else {
        sprite->setFlippedY(flipped_);
    }
}

}  // namespace bb
