// A new player's first minutes, on the real launch and the real scenes, played with taps only:
// splash, logo, the opening story, the first battle lost by a player who taps nothing (as the
// opening wants), the second stage's story, its battle fought by tapping every stamp button as
// soon as it is charged (and the summon button when it lights), with the bear's revival, the
// prologue's ending, the title and home.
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
#include "engine/services/SeededUniformSource.h"
#include "engine/services/Services.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/SC_Main.h"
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
constexpr int kFramesPerStep = 60 * 240;  // four minutes of game time before a step counts as stuck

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
        EXPECT_EQ(app.run(LaunchOptions::headlessRun(0)), 0);  // until the walk ends it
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
    // What a player who taps every charged stamp sees of the second stage.
    struct Fight {
        bool bearDown = false;  // the bear's hp reached 0
        bool revived = false;   // and then it fought on with full hp
        int battlesWon = 0;
    };
    // Plays the running battle as a player would: the first charged stamp button and the lit
    // summon button get a tap; done once the battle has handed over to the next story.
    static Step fightWithTaps(const std::string& name, Fight& fight) {
        return {name, [&fight] {
                    SC_Main* battle = running<SC_Main>();
                    if (!battle) return showing() == "SC_Story";
                    fight.battlesWon = battle->getStats().battlesWon;
                    const RefStatus* hp = battle->getRefPlayerChara()->getHp();
                    if (hp->getValue() <= 0) fight.bearDown = true;
                    if (battle->getLockFlag()) return false;
                    if (fight.bearDown && hp->getValue() == hp->getMax()) fight.revived = true;
                    const StampList& stamps = battle->getRefPlayerChara()->getCmdStampList();
                    const auto& buttons = battle->getSpStampMenu()->getChildren();
                    for (size_t i = 0; i < stamps.size() && i < buttons.size(); ++i) {
                        if (!stamps[i]->doCmdStampPlay()) continue;
                        postTap(buttons[i].get());
                        break;
                    }
                    if (battle->isNakamaButtonLit()) postTap(battle->getBtnNakama1());
                    return false;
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
    std::string afterFirstLoss, afterSecondStage;
    Fight fight;
    std::vector<Step> steps = {
        until("the opening story of stage 1", [] { return showing() == "SC_Story"; }),
        until("it is the opening's first stage", [] { return where() == "mission01/stage01 state 0"; }),
        readStory("read it, into the first battle", "SC_Main"),
        until("tapping nothing, the bear loses; that opens the second stage's story",
              [&] {
                  if (showing() != "SC_Story") return false;
                  afterFirstLoss = where();
                  return true;
              }),
        readStory("read it, into the second battle", "SC_Main"),
        fightWithTaps("fight the second stage with the stamp buttons", fight),
        until("the last win opens the ending story",
              [&] {
                  afterSecondStage = where();
                  return showing() == "SC_Story";
              }),
    };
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
    EXPECT_TRUE(fight.bearDown && fight.revived) << "the opening's second stage revives the bear";
    EXPECT_EQ(fight.battlesWon, 4) << "four Ma in the second stage";
    EXPECT_EQ(afterSecondStage, "mission01/stage02 state 1");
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
