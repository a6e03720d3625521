#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Sprite.h"

namespace bb {

class BackGroundSprite;

// A stack of background layers known by tag, moved together, each at its own speed ratio.
class LayerManager : public Sprite {
public:
    static RefPtr<LayerManager> create();
    bool init() override;

    // The layer becomes the last child (drawn in front of the others) with that tag and position.
    void addLayer(const RefPtr<BackGroundSprite>& layer, int tag, Vec2 position);
    // Moves every background layer, in child order.
    void move(float dx, float dy);
};

}  // namespace bb
