#include "game/battle/LayerManager.h"

namespace bb {

RefPtr<LayerManager> LayerManager::create() { return createWithInit<LayerManager>(); }

bool LayerManager::init() {
    if (!Sprite::init()) return false;
    setAnchorPoint({0, 0});
    return true;
}

void LayerManager::addLayer(const RefPtr<BackGroundSprite>& layer, int tag, Vec2 position) {
    if (!layer) return;
    layer->setTag(tag);
    layer->setPosition(position);
    addChild(layer);
}

void LayerManager::move(float dx, float dy) {
    // A copy of the list: a layer's move may not change the children, but a scene might.
    const auto children = getChildren();
    for (const auto& child : children) {
        if (auto* layer = dynamic_cast<BackGroundSprite*>(child.get())) layer->move(dx, dy);
    }
}

}  // namespace bb
