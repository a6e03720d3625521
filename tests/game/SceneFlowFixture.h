#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Settings.h"
#include "game/data/RefGacha.h"
#include "game/scenes/GameScenes.h"
#include "support/FakeAdPlugin.h"
#include "support/RecordingAudioEngine.h"
#include "support/RecordingHostBridge.h"
#include "support/TouchDriver.h"

namespace bb::test {

// A loaded game over an in-memory save with a clock that moves only when told, recording
// audio and host. Scenes that are not under test are stand-ins: a scene whose layer carries
// the registered name, so a test sees where a hand-over went (and what it was given).
class SceneFlowTest : public GameManagerTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        GameManagerTest::SetUp();
        Services::setAudio(audio);
        Services::setHost(host);
        Services::setSettings(settings);
        gm().load();
    }

    // Registers a stand-in under each name; the argument each one was built with is kept.
    void standIn(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            SceneRegistry::add(name, [this, n = std::string(name)](const SceneArgs& args) {
                built.push_back({n, RefPtr<RefGacha>(args.gacha)});
                auto scene = Scene::create();
                auto layer = Layer::create();
                layer->setName(n);
                scene->addChild(layer);
                return scene;
            });
        }
    }

    // Runs scene and its first frame (it enters then).
    static void show(const RefPtr<Scene>& scene) {
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->step(kFrame);
    }
    // Whole 1/60 s frames for that long (at least one).
    static void run(float seconds) {
        const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5f));
        for (int i = 0; i < frames; ++i) Director::getInstance()->step(kFrame);
    }
    // The name of the running scene's layer (child 1, after the camera), or "".
    static std::string showing() {
        const Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildrenCount() < 2) return "";
        return scene->getChildren()[1]->getName();
    }
    template <class T>
    static T* layer() {
        const Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildrenCount() < 2) return nullptr;
        return dynamic_cast<T*>(scene->getChildren()[1].get());
    }
    // A tap on the middle of a node, wherever it is on screen.
    static void tapNode(const Node* node) {
        const Size size = node->getContentSize();
        tap(node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
    }
    static void pressKey(const std::string& key) {
        dispatcher()->dispatchKey(key, true);
        dispatcher()->dispatchKey(key, false);
    }

    // Makes mission and stage the current ones with that state, as the menus would.
    void select(const std::string& missionId, const std::string& stageId, MissionStatus state) {
        for (const auto& mission : gm().getMissionList()) {
            if (mission->getId() != missionId) continue;
            for (const auto& stage : mission->getStageList()) {
                if (stage->getId() != stageId) continue;
                gm().setMission(mission);
                gm().setStage(stage);
                gm().setMissionState(state);
                return;
            }
        }
        ADD_FAILURE() << "no stage " << missionId << "/" << stageId;
    }
    // A throw-away mission and stage with the opening story, as home and the menu build them.
    void selectStoryOnly(const std::string& missionId, const std::string& storyId) {
        auto mission = RefMission::create();
        mission->setId(missionId);
        auto stage = RefStage::create();
        stage->setId("01");
        stage->setStoryOp(storyId);
        gm().setMission(mission);
        gm().setStage(stage);
        gm().setMissionState(MissionStatus::StoryOnly);
    }
    void clearStage(const std::string& missionId, const std::string& stageId) {
        store->setBool("mission_" + missionId + "_stage_" + stageId + "_clear", true);
    }

    struct Built {
        std::string name;
        RefPtr<RefGacha> gacha;
    };
    std::vector<Built> built;
    std::shared_ptr<RecordingAudioEngine> audio = std::make_shared<RecordingAudioEngine>();
    std::shared_ptr<RecordingHostBridge> host = std::make_shared<RecordingHostBridge>();
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
};

// The whole game: every real scene registered, ads faked, and the first mission's two stages
// cleared, so the menus have played stages to list.
class WholeGameTest : public SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        Services::setAds(std::make_shared<FakeAdPlugin>());
        GameScenes::registerAll();
        clearStage("mission01", "stage01");
        clearStage("mission01", "stage02");
    }
};

}  // namespace bb::test
