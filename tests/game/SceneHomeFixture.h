#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Settings.h"
#include "engine/ui/Button.h"
#include "game/battle/LayerManager.h"
#include "game/data/RefGacha.h"
#include "game/scenes/GameHeader.h"
#include "game/scenes/SC_Home.h"
#include "support/BattleFixture.h"
#include "support/FakeAdPlugin.h"
#include "support/RecordingAudioEngine.h"
#include "support/RecordingHostBridge.h"
#include "support/TouchDriver.h"

namespace bb::test {

// A loaded new game over an in-memory save and a stopped clock, with recording ads, host and
// audio, a scripted uniform source, and stand-ins registered for every scene home can open.
// enterHome builds the real home scene and runs its first frame.
class HomeScene : public GameManagerTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* kBlog = "https://blog.example.org/bruno";
    // Screen points of home's buttons.
    static constexpr Vec2 kTreeButton{570, 600};
    static constexpr Vec2 kMenuButton{100, 200};
    static constexpr Vec2 kKumaButton{265, 180};
    static constexpr Vec2 kGachaButton{410, 180};
    static constexpr Vec2 kMailButton{555, 180};
    static constexpr Vec2 kBanner{320, 62};  // its bottom clear of the screen edge
    static constexpr Vec2 kHeaderMoney{40, 1026};
    static constexpr Vec2 kConfirmNo{200, 400};
    static constexpr Vec2 kConfirmOk{440, 400};

    // A scene one of home's buttons opened, with the argument it was built for and whether
    // home was still the ad listener at that moment.
    struct Opened {
        std::string name;
        RefPtr<RefGacha> gacha;
        bool homeListening;
    };

    void SetUp() override {
        GameManagerTest::SetUp();
        Services::setAudio(audio);
        Services::setAds(ads);
        Services::setHost(host);
        settings->links.blog = kBlog;
        Services::setSettings(settings);
        Services::setUniform(uniform);
        gm().load();
        for (const char* name :
             {"SC_Menu", "SC_Bear", "SC_GachaGirl", "SC_Gacha", "SC_Story", "SC_Present", "SC_Store"}) {
            standIn(name);
        }
    }
    void TearDown() override {
        SC_Home::setTopicSource({});
        GameManagerTest::TearDown();
    }

    // Registers a stand-in that records each time the scene is built.
    void standIn(const std::string& name) {
        SceneRegistry::add(name, [this, name](const SceneArgs& args) {
            opened.push_back({name, RefPtr<RefGacha>(args.gacha), ads->getListener() != nullptr});
            auto scene = Scene::create();
            auto layer = Layer::create();
            layer->setName(name);
            scene->addChild(layer);
            return scene;
        });
    }

    // An empty save, as on a fresh install (the loaded catalogue stays).
    void freshSave() {
        store = std::make_shared<MemoryPreferenceStore>();
        Services::setPreferences(store);
    }
    // The last money collection (or first start) was this many seconds ago.
    void awayFor(int64_t seconds) {
        store->setInt(GameManager::APP_SAVE_TIME, static_cast<int>(kNow - seconds));
    }

    // Marks every stage of the missions at these indices cleared.
    void clearMissions(std::initializer_list<int> indices) {
        const MissionList missions = gm().getMissionList();
        for (int i : indices) {
            for (const auto& stage : missions.at(i)->getStageList())
                gm().setStageClear(*missions[i], *stage, true);
        }
    }
    void clearGachaOpening() {
        auto mission = RefMission::create();
        mission->setId("mission_gacha_opening");
        auto stage = RefStage::create();
        stage->setId("01");
        gm().setStageClear(*mission, *stage, true);
    }

    SC_Home* enterHome() {
        auto scene = SC_Home::createScene("");
        Director::getInstance()->runWithScene(scene);
        step(0);
        return home();
    }
    // The running home layer, or null once another scene runs.
    static SC_Home* home() {
        const Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildrenCount() < 2) return nullptr;
        return dynamic_cast<SC_Home*>(scene->getChildren()[1].get());
    }
    static std::string runningLayerName() {
        const Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildrenCount() < 2) return "";
        return scene->getChildren()[1]->getName();
    }

    static void step(float dt) { Director::getInstance()->step(dt); }
    static void run(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) step(kFrame);
    }

    int effectsPlayed(const std::string& file) const {
        int n = 0;
        for (const auto& f : audio->effectFiles()) n += f == file;
        return n;
    }
    // The children of home's base of one type, in drawing order.
    template <class T>
    static std::vector<T*> baseChildren() {
        std::vector<T*> out;
        for (const auto& child : home()->getSpBase()->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
        }
        return out;
    }
    static bool showsPicture(const Sprite* sprite, const std::string& file) {
        const Texture* texture = sprite ? sprite->getTexture() : nullptr;
        if (!texture) return false;
        const std::string& path = texture->getSourcePath();
        return path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0;
    }

    std::shared_ptr<RecordingAudioEngine> audio = std::make_shared<RecordingAudioEngine>();
    std::shared_ptr<FakeAdPlugin> ads = std::make_shared<FakeAdPlugin>();
    std::shared_ptr<RecordingHostBridge> host = std::make_shared<RecordingHostBridge>();
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    // Odd by default: no bonus coin, banner 1 of 2.
    std::shared_ptr<ScriptedUniform> uniform = std::make_shared<ScriptedUniform>();
    std::vector<Opened> opened;
};

}  // namespace bb::test
