// A new player's first minutes, on the real launch and the real scenes: splash, logo, the
// opening story, the first battle lost (as the opening wants), the second stage's story, its
// battle with the bear's revival and the wins, the prologue's ending, the title and home.
//
// The battles are decided through the battle's own damage operation, the way a hit would be
// dealt: the walk is about where each scene hands over, not about how the fight is fought.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Services.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
#include "game/battle/SeededUniformSource.h"
#include "game/core/AppDelegate.h"
#include "game/core/GameManager.h"
#include "game/core/SceneRegistry.h"
#include "game/core/SoundUtil.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SC_Story.h"
#include "game/scenes/SC_Title.h"
#include "support/FakeAdPlugin.h"
#include "support/RecordingAudioEngine.h"

namespace bb {
namespace {

constexpr int64_t kStart = 1'700'000'000;
constexpr int kFramesPerStep = 60 * 120;  // two minutes of game time before a step counts as stuck

class StoppedClock : public Clock {
public:
    int64_t now() const override { return kStart; }
};

std::string showing() {
    const Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildrenCount() < 2) return "";
    return scene->getChildren()[1]->getName();
}

template <class T>
T* running() {
    const Scene* scene = Director::getInstance()->getRunningScene();
    return scene && scene->getChildrenCount() >= 2 ? dynamic_cast<T*>(scene->getChildren()[1].get())
                                                   : nullptr;
}

void postTap(const Node* node) {
    const Size size = node->getContentSize();
    const Vec2 p = node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    d->postTouch(TouchPhase::Began, p);
    d->postTouch(TouchPhase::Ended, p);
}

std::string where() {
    const GameManager& gm = *GameManager::getInstance();
    if (!gm.getMission() || !gm.getStage()) return "";
    return gm.getMission()->getId() + "/" + gm.getStage()->getId() + " state " +
           std::to_string(static_cast<int>(gm.getMissionState()));
}

// A walk is a list of steps; before every frame the current one looks at the screen, may act
// (a tap, a blow) and says whether it is done. A step that never finishes ends the run.
struct Step {
    std::string name;
    std::function<bool()> act;
};

class FirstLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::destroyInstance();
        SoundUtil::destroyInstance();
        SceneRegistry::clear();
        Services::setPreferences(store);
        Services::setClock(std::make_shared<StoppedClock>());
        Services::setUniform(std::make_shared<SeededUniformSource>(7));
        Services::setAudio(audio);
        Services::setAds(std::make_shared<test::FakeAdPlugin>());
        GameScenes::registerAll();
        // Home may not be built yet: a stand-in shows where the title leads.
        if (!SceneRegistry::has("SC_Home")) {
            SceneRegistry::add("SC_Home", [](Ref*) {
                auto scene = Scene::create();
                auto layer = Layer::create();
                layer->setName("SC_Home");
                scene->addChild(layer);
                return scene;
            });
        }
    }
    void TearDown() override {
        GameManager::destroyInstance();
        SoundUtil::destroyInstance();
        SceneRegistry::clear();
    }

    // Runs the launch headless with the walk driving it; returns the steps that finished.
    std::vector<std::string> walk(std::vector<Step> steps) {
        std::vector<std::string> done;
        size_t current = 0;
        int framesInStep = 0;
        AppDelegate app;
        app.setFrameHook([&](float) {
            const std::string now = showing();
            if (trail.empty() || trail.back() != now) trail.push_back(now);
            if (current >= steps.size()) {
                Director::getInstance()->end();
                return;
            }
            if (steps[current].act()) {
                done.push_back(steps[current].name);
                ++current;
                framesInStep = 0;
            } else if (++framesInStep > kFramesPerStep) {
                ADD_FAILURE() << "stuck at \"" << steps[current].name << "\" on " << now << ", " << where();
                Director::getInstance()->end();
            }
        });
        const char* args[] = {"bearbrawl", "--headless", "--frames", "0"};
        LaunchOptions options = LaunchOptions::parse(2, args);
        options.frames = 0;
        EXPECT_EQ(app.run(options), 0);
        return done;
    }

    // Taps the next button of the story on screen once per frame until the story hands over.
    static Step readStory(const std::string& name, const std::string& then) {
        return {name, [then] {
                    if (auto* story = running<SC_Story>(); story && story->getBtnNext()->isVisible()) {
                        postTap(story->getBtnNext());
                        return false;
                    }
                    return showing() == then;
                }};
    }
    // Waits for the battle to run, then deals the blow.
    static Step strike(const std::string& name, bool atBear) {
        return {name, [atBear] {
                    SC_Main* battle = running<SC_Main>();
                    if (!battle || battle->getLockFlag() || !battle->getEnemyGo()) return false;
                    GO_Chara* bear = battle->getPlayerGo();
                    GO_Chara* ma = battle->getEnemyGo();
                    GO_Chara* target = atBear ? bear : ma;
                    battle->damageToChara(target, atBear ? ma : bear, 10000, true, false);
                    return true;
                }};
    }
    static Step until(const std::string& name, std::function<bool()> check) {
        return {name, std::move(check)};
    }

    GameManager& gm() { return *GameManager::getInstance(); }

    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<test::RecordingAudioEngine> audio = std::make_shared<test::RecordingAudioEngine>();
    std::vector<std::string> trail;  // the running layer, repeats folded
};

TEST_F(FirstLaunch, FromTheOpeningStoryThroughBothOpeningStagesToTheTitleAndHome) {
    std::string afterFirstLoss, bearHpAfterRevival;
    int battlesOfStage2 = 0;
    std::vector<Step> steps = {
        until("the opening story of stage 1", [] { return showing() == "SC_Story"; }),
        until("it is the opening's first stage", [] { return where() == "mission01/stage01 state 0"; }),
        readStory("read it, into the first battle", "SC_Main"),
        strike("the bear falls in the first battle", true),
        until("losing it opens the second stage's story",
              [&] {
                  if (showing() != "SC_Story") return false;
                  afterFirstLoss = where();
                  return true;
              }),
        readStory("read it, into the second battle", "SC_Main"),
        strike("the bear falls again", true),
        until("and gets up with full hp",
              [&] {
                  SC_Main* battle = running<SC_Main>();
                  if (!battle || battle->getLockFlag()) return false;
                  const RefStatus* hp = battle->getRefPlayerChara()->getHp();
                  bearHpAfterRevival = std::to_string(hp->getValue()) + "/" + std::to_string(hp->getMax());
                  return true;
              }),
    };
    // Four Ma in the second stage: each one beaten, then the ending story.
    for (int i = 0; i < 4; ++i) {
        steps.push_back(strike("beat Ma " + std::to_string(i + 1), false));
        steps.push_back(until("its defeat is over", [&battlesOfStage2] {
            SC_Main* battle = running<SC_Main>();
            if (battle && battle->getLockFlag()) return false;
            ++battlesOfStage2;
            return true;
        }));
    }
    steps.push_back(until("the last win opens the ending story", [] { return showing() == "SC_Story"; }));
    steps.push_back(readStory("read the prologue's ending, onto the title", "SC_Title"));
    steps.push_back(until("tap the title once it listens", [] {
        SC_Title* title = running<SC_Title>();
        if (title && title->isWaitingForTouch()) postTap(title->getRoot());
        return showing() == "SC_Home";
    }));

    const std::vector<std::string> done = walk(steps);
    ASSERT_EQ(done.size(), steps.size())
        << "the walk stopped after \"" << (done.empty() ? "" : done.back()) << "\"";

    EXPECT_EQ(trail, (std::vector<std::string>{"", "SC_Splash", "SC_Ma", "SC_Story", "SC_Main", "SC_Story",
                                               "SC_Main", "SC_Story", "SC_Title", "SC_Home"}));
    EXPECT_EQ(afterFirstLoss, "mission01/stage02 state 0");
    EXPECT_EQ(bearHpAfterRevival, "30/30");
    EXPECT_EQ(battlesOfStage2, 4);
    EXPECT_TRUE(store->getBool("mission_mission01_stage_stage01_clear", false)) << "losing stage 1 clears it";
    EXPECT_TRUE(store->getBool("mission_mission01_stage_stage02_clear", false));
    EXPECT_TRUE(gm().getFromTitle());
    EXPECT_GT(gm().getMoney(), 0) << "the beaten Ma paid";

    // The next launch skips the opening.
    trail.clear();
    GameManager::destroyInstance();
    walk({until("the title", [] { return showing() == "SC_Title"; })});
    EXPECT_EQ(trail, (std::vector<std::string>{"", "SC_Splash", "SC_Ma", "SC_Title"}));
}

}  // namespace
}  // namespace bb
