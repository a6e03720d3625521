#pragma once

#include "engine/scene/Scene.h"
#include "game/core/SceneNames.h"

namespace bb {

// The first scene at launch: shows nothing for half a second, then hands over to the logo scene.
class SC_Splash : public Layer {
public:
    static constexpr float kDuration = 0.5f;
    static constexpr const char* kNextScene = scenenames::kMa;

    // A new scene holding the splash layer.
    static RefPtr<Scene> createScene();
    // Registers createScene as "SC_Splash" in the scene registry.
    static void registerScene();
    static RefPtr<SC_Splash> create();

    bool init() override;
};

}  // namespace bb
