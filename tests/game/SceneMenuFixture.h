#pragma once

#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Texture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scene.h"
#include "game/scenes/SC_Menu.h"
#include "support/TouchDriver.h"

namespace bb::test {

// A loaded game over an in-memory store with the menu running on a fixed clock. The story player
// and home are stand-ins that count how often they are opened and note what the game manager
// handed over at that moment.
class SceneMenuTest : public GameManagerTest {
protected:
    struct HandOver {
        std::string mission, stage, storyOp;
        MissionStatus state;
    };

    void SetUp() override {
        GameManagerTest::SetUp();
        gm().load();
        registerScenes();
    }

    void registerScenes() {
        SC_Menu::registerScene();
        SceneRegistry::add("SC_Story", [this](const SceneArgs&) {
            const GameManager& g = gm();
            handOvers.push_back({g.getMission() ? g.getMission()->getId() : "",
                                 g.getStage() ? g.getStage()->getId() : "",
                                 g.getStage() ? g.getStage()->getStoryOp() : "", g.getMissionState()});
            return Scene::create();
        });
        SceneRegistry::add("SC_Home", [this](const SceneArgs&) {
            ++homesOpened;
            return Scene::create();
        });
    }

    // Runs a new menu and lets the story window slide in.
    void open() {
        Director::getInstance()->runWithScene(SceneRegistry::create("SC_Menu"));
        step(0);
        step(SC_Menu::kSlideTime + 0.1f);
    }
    // A later visit: the game starts again from the store, so only saved clears count.
    void reopen() {
        GameManager::destroyInstance();
        gm().load();
        open();
    }

    // Forgets every save, as a new installation would.
    void freshStore() {
        store = std::make_shared<MemoryPreferenceStore>();
        Services::setPreferences(store);
    }

    static void step(float dt) { Director::getInstance()->step(dt); }

    // The menu layer of the running scene, or null once it was replaced.
    static SC_Menu* menu() {
        const Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildrenCount() < 2) return nullptr;
        return dynamic_cast<SC_Menu*>(scene->getChildren()[1].get());
    }

    // Saves the first `count` stages of the mission at `index` of the game's list as cleared.
    void clearStages(size_t index, size_t count) {
        const RefPtr<RefMission> mission = gm().getMissionList().at(index);
        const StageList stages = mission->getStageList();
        for (size_t j = 0; j < count && j < stages.size(); ++j)
            gm().setStageClear(*mission, *stages[j], true);
    }
    void clearEverything() {
        for (size_t i = 0; i < gm().getMissionList().size(); ++i) clearStages(i, 99);
    }

    static ListView* missionList() { return menu()->getListViewMission(); }
    // The chapter boxes (the coming-soon row is a plain node, not a box).
    static std::vector<Node*> chapters() {
        std::vector<Node*> out;
        for (const auto& item : missionList()->getItems())
            if (dynamic_cast<Sprite*>(item.get())) out.push_back(item.get());
        return out;
    }
    static std::vector<Button*> buttonsOf(const Node* item) {
        std::vector<Button*> out;
        for (const auto& child : item->getChildren())
            if (auto* b = dynamic_cast<Button*>(child.get())) out.push_back(b);
        return out;
    }
    static std::vector<Button*> stageButtons(size_t chapter) { return buttonsOf(chapters().at(chapter)); }
    static std::vector<size_t> stagesShown() {
        std::vector<size_t> out;
        for (const Node* chapter : chapters()) out.push_back(buttonsOf(chapter).size());
        return out;
    }
    static Label* chapterTitle(size_t chapter) {
        for (const auto& child : chapters().at(chapter)->getChildren())
            if (auto* l = dynamic_cast<Label*>(child.get())) return l;
        return nullptr;
    }

    // The stage's own picture inside the round clip on the button.
    static Sprite* stageIcon(const Button* button) {
        for (const auto& child : button->getRendererNode()->getChildren()) {
            if (auto* clip = dynamic_cast<ClippingNode*>(child.get()))
                return clip->getChildrenCount() ? dynamic_cast<Sprite*>(clip->getChildren()[0].get())
                                                : nullptr;
        }
        return nullptr;
    }
    static std::string fileName(const Sprite* sprite) {
        if (!sprite || !sprite->getTexture()) return "";
        const std::string& path = sprite->getTexture()->getSourcePath();
        return path.substr(path.find_last_of('/') + 1);
    }
    static std::string pictureOf(const Button* button) { return fileName(button->getNormalSprite()); }
    static bool blinking(const Node* node) { return node->getNumberOfRunningActions() > 0; }

    static Vec2 centreOf(const Node* node) {
        const Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // The node's box in design coordinates.
    static Rect worldBox(const Node* node) {
        const Size s = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({s.width, s.height});
        return Rect(Vec2(std::min(a.x, b.x), std::min(a.y, b.y)),
                    Size(std::abs(b.x - a.x), std::abs(b.y - a.y)));
    }
    // Scrolls the chapter into view, as a drag would, and taps the stage button.
    static void tapStage(size_t chapter, size_t stage) {
        missionList()->jumpToItem(size_t(missionList()->getIndex(chapters().at(chapter))));
        tap(centreOf(stageButtons(chapter).at(stage)));
    }

    std::vector<HandOver> handOvers;
    int homesOpened = 0;
};

}  // namespace bb::test
