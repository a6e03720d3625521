#pragma once

#include "engine/scene/Node.h"

namespace bb {

// Root of a running screen. Like on the phone engine, a new scene's first child is
// its default camera, so game layers start at child index 1.
class Scene : public Node {
public:
    static RefPtr<Scene> create();
    // A scene holding one content layer; a layer that failed to build leaves the scene empty.
    static RefPtr<Scene> createWith(const RefPtr<Node>& content);
    bool init() override;
    Node* getDefaultCamera() const { return camera_; }

protected:
    Node* camera_ = nullptr;
};

// A full-screen container node for a scene's content.
class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;
};

}  // namespace bb
