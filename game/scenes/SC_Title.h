#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/core/SceneNames.h"

namespace bb {

// The animated title: the bear jumps in against the Ma, the start button drops in with a bang,
// and from then on a touch anywhere leads home.
class SC_Title : public Layer {
public:
    // When the start button has landed and touches begin to count.
    static constexpr float kButtonDelay = 1.0f;
    static constexpr float kButtonDrop = 0.2f;
    static constexpr const char* kBgm = "game_sonorail_7_rock16.mp3";
    static constexpr const char* kButtonSound = "se_sonorail_explosion05.mp3";
    static constexpr const char* kNextScene = scenenames::kHome;

    // The name is not used.
    static RefPtr<Scene> createScene(const std::string& name = "");
    // Registers createScene as "SC_Title".
    static void registerScene();
    static RefPtr<SC_Title> create();

    bool init() override;

    // The window-sized node that holds the title and takes the touch.
    Node* getRoot() const { return root_.get(); }
    bool isWaitingForTouch() const { return listening_; }

private:
    void buildRoot();
    void buildBackground();
    void buildRays();
    void buildMa();
    void buildKuma();
    void buildVs();
    void buildStartButton();
    void listenForTouch();

    WeakPtr<Node> root_;
    bool listening_ = false;
    bool leaving_ = false;
};

}  // namespace bb
