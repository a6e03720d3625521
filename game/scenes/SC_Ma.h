#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace bb {

// The logo after the splash: the white logo turns red with its sound, then the first real
// scene opens (GameManager::goDefaultStart). Building it sends the first news request, so
// the topics are usually in by the time home is shown.
class SC_Ma : public Layer {
public:
    static constexpr float kSoundDelay = 0.3f;
    static constexpr float kRedFadeIn = 0.5f;
    static constexpr float kHold = 1.0f;
    static constexpr const char* kSound = "ma.mp3";

    static RefPtr<Scene> createScene();
    // Registers createScene as "SC_Ma".
    static void registerScene();
    static RefPtr<SC_Ma> create();

    bool init() override;

    Sprite* getRedLogo() const { return redLogo_.get(); }

private:
    void buildBackground();
    void buildLogos();
    void runLogo();

    WeakPtr<Sprite> redLogo_;
};

}  // namespace bb
