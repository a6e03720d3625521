#pragma once

#include <memory>
#include <string>

#include "GameManagerFixture.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Settings.h"
#include "engine/ui/Button.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/SettingsDialog.h"
#include "support/RecordingAudioEngine.h"
#include "support/RecordingHostBridge.h"
#include "support/TouchDriver.h"

namespace bb::test {

// A loaded game manager and a running scene whose layer holds a header bar (the layer is its
// BaseNode) and, behind everything, a button that counts the taps that reach it.
class HeaderScene : public GameManagerTest {
protected:
    static constexpr Vec2 kBehindButton{540, 150};  // clear of every dialog button
    // The header's corner buttons in window coordinates (bar origin at (0, 986)).
    static constexpr Vec2 kPauseButton{530, 1026};
    static constexpr Vec2 kHelpButton{590, 1026};

    void SetUp() override {
        GameManagerTest::SetUp();
        Services::setAudio(audio);
        Services::setHost(host);
        Services::setSettings(settings);
        gm().load();
        buildScene();
    }

    void buildScene() {
        scene = runFreshScene();
        auto l = Layer::create();
        scene->addChild(l);
        layer = l.get();
        auto behind = Button::create("btn_back.png");
        behind->setPosition(kBehindButton);
        behind->addClickEventListener([this](Button*) { ++behindClicks; });
        layer->addChild(behind);
        auto h = gm().setupHeader("テスト");
        h->setBaseNode(layer);
        layer->addChild(h);
        header = h.get();
    }

    static void step(float dt) { Director::getInstance()->step(dt); }
    static bool paused() { return Director::getInstance()->isPaused(); }

    // The open settings dialog, or null.
    SettingsDialog* dialog() const {
        for (const auto& child : layer->getChildren()) {
            if (auto* d = dynamic_cast<SettingsDialog*>(child.get())) return d;
        }
        return nullptr;
    }
    // A point of the settings panel in window coordinates.
    Vec2 onPanel(Vec2 local) const { return dialog()->getPanel()->convertToWorldSpace(local); }

    void openSettings() {
        header->getBtnPause()->setVisible(true);
        tap(kPauseButton);
    }

    std::shared_ptr<RecordingAudioEngine> audio = std::make_shared<RecordingAudioEngine>();
    std::shared_ptr<RecordingHostBridge> host = std::make_shared<RecordingHostBridge>();
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    Scene* scene = nullptr;
    Layer* layer = nullptr;
    GameHeader* header = nullptr;
    int behindClicks = 0;
};

}  // namespace bb::test
