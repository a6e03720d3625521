/*
 * Builds two kinds of window-sized node, a scene that gets a camera child of its own and a plain
 * layer. Both read the window size once, in init().
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace bb {

RefPtr<Scene> Scene::create() { return createWithInit<Scene>(); }

RefPtr<Scene> Scene::createWith(const RefPtr<Node>& content) {
    auto scene = create();
    // The camera is already a child by now, so content comes after it; null content gives a scene
    // with just the camera.
    if (scene && content) scene->addChild(content);
    return scene;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    auto camera = Node::create();
    camera->setName("default camera");
    camera_ = camera.get();
    addChild(camera);
    return true;
}

RefPtr<Layer> Layer::create() { return createWithInit<Layer>(); }

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace bb
