#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BackGroundSprite.h"

namespace bb {

// A stack of background layers, known by tag, moved together each at its own speed
// ratio (parallax). Layers are drawn in the order they were added.
class LayerManager : public Sprite {
public:
    static RefPtr<LayerManager> create();
    bool init() override;

    void addLayer(const RefPtr<BackGroundSprite>& layer, int tag, Vec2 position);
    // Moves every background layer by (dx, dy), in child order.
    void move(float dx, float dy);
};

}  // namespace bb
