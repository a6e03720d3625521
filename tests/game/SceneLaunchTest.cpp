/*
 * Starts the real application headless and checks which layers appear, in what order, and what the
 * game manager, the store and the audio hold afterwards. A hook called per frame copies what is on
 * screen into a record, because the scenes are judged only after the run has ended. Clears saved
 * before a launch decide whether it ends in the story or at the title. The logo is also stepped by
 * hand on the fixture's clock, which shows moments inside its animation that the record does not
 * keep.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFlowFixture.h"
#include "engine/platform/Application.h"
#include "game/core/AppDelegate.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SC_Ma.h"
#include "game/scenes/SC_Story.h"
#include "support/FakeAdPlugin.h"

namespace bb {
namespace {

class Launch : public test::SceneFlowTest {
protected:
    void SetUp() override {
        // The launch loads the game itself, on a fresh manager.
        GameManagerTest::SetUp();
        Services::setAudio(audio);
        Services::setAds(ads);
        GameScenes::registerAll();
        standIn({"SC_Home"});
    }

    struct Seen {
        std::vector<std::string> chain;  // the running layer per frame, repeats folded
        int framesOnLogo = 0;
        int topicRequests = 0;
        // The -1 doubles as a latch: the hook fills the story fields on the first frame with a
        // story layer and leaves them alone afterwards.
        int storyScenes = -1;
        std::string mission, stage;
        // Starts on a value other than the expected Opening, so a launch that never reaches the
        // story cannot pass.
        MissionStatus state = MissionStatus::Lost;
    };

    // The real launch, headless, for `frames` frames; what was on screen is sampled per frame.
    Seen launch(int frames) {
        Seen seen;
        AppDelegate app;
        app.setTopicRequest([&seen] { ++seen.topicRequests; });
        app.setFrameHook([&seen](float) {
            const std::string now = showing();
            // The empty check keeps back() from being called on an empty vector in the first
            // frame.
            if (seen.chain.empty() || seen.chain.back() != now) seen.chain.push_back(now);
            seen.framesOnLogo += now == "SC_Ma";
            if (auto* story = layer<SC_Story>(); story && seen.storyScenes < 0) {
                seen.storyScenes = static_cast<int>(story->getRefStory()->getSceneList().size());
                const GameManager& m = *GameManager::getInstance();
                seen.mission = m.getMission()->getId();
                seen.stage = m.getStage()->getId();
                seen.state = m.getMissionState();
            }
        });
        // EXPECT rather than ASSERT, since ASSERT can only be used in a function that returns
        // void.
        EXPECT_EQ(app.run(LaunchOptions::headlessRun(frames)), 0);
        return seen;
    }

    std::shared_ptr<test::FakeAdPlugin> ads = std::make_shared<test::FakeAdPlugin>();
};

TEST_F(Launch, AFreshSaveGoesFromSplashThroughTheLogoToTheOpeningStory) {
    const Seen seen = launch(200);
    EXPECT_EQ(seen.chain, (std::vector<std::string>{"", "SC_Splash", "SC_Ma", "SC_Story"}));
    // 0.3 s wait, 0.5 s fade, 1 s hold.
    EXPECT_NEAR(seen.framesOnLogo, 108, 2);
    EXPECT_EQ(seen.topicRequests, 1) << "the logo asks for the news";
    EXPECT_EQ(seen.mission, "mission01");
    EXPECT_EQ(seen.stage, "stage01");
    EXPECT_EQ(seen.state, MissionStatus::Opening);
    EXPECT_EQ(seen.storyScenes, 6) << "op_op2_story";
    EXPECT_EQ(store->getInt(GameManager::APP_SAVE_TIME, 0), kNow);
    EXPECT_EQ(store->getInt(GameManager::APP_REWARD_TIME, 0), kNow);
    EXPECT_EQ(audio->effectFiles(), std::vector<std::string>{SC_Ma::kSound});
}

TEST_F(Launch, TheTitleOpensOnlyOnceTheSecondStageOfTheOpeningIsCleared) {
    const struct {
        const char* what;
        std::vector<const char*> cleared;
        const char* first;
    } kCases[] = {
        {"nothing cleared", {}, "SC_Story"},
        {"only the first stage", {"stage01"}, "SC_Story"},
        {"the opening done", {"stage01", "stage02"}, "SC_Title"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        for (const char* stage : c.cleared) clearStage("mission01", stage);
        // Dropping the manager makes the launch build a new one, which can know the clears only
        // from the store. The store itself is kept, so clears add up from case to case.
        GameManager::destroyInstance();
        const Seen seen = launch(180);
        ASSERT_FALSE(seen.chain.empty());
        EXPECT_EQ(seen.chain.back(), c.first);
    }
}

TEST(GameScenes, EverySceneTheGameOpensByNameIsRegistered) {
    // The registry is shared by the whole process; emptying it first keeps names left by another
    // test from counting.
    SceneRegistry::clear();
    GameScenes::registerAll();
    for (const char* name : {"SC_Splash", "SC_Ma", "SC_Story", "SC_Main", "SC_Title", "SC_Home", "SC_Menu",
                             "SC_Present", "SC_Store"}) {
        EXPECT_TRUE(SceneRegistry::has(name)) << name;
    }
    SceneRegistry::clear();
}

TEST_F(Launch, TheLogoTurnsRedWithItsSoundBeforeHandingOver) {
    standIn({"SC_Story"});
    gm().load();
    show(SC_Ma::createScene());
    SC_Ma* logo = layer<SC_Ma>();
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->getRedLogo()->getOpacity(), 0);
    EXPECT_EQ(logo->getRedLogo()->getPosition(), Vec2(320, 568));

    // The checks fall at 0.25, 0.35, 0.85, 1.75 and 1.85 s, on both sides of the 0.3 s start,
    // after the 0.8 s end of the fade and around the 1.8 s handover.
    run(0.25f);
    EXPECT_TRUE(audio->effectFiles().empty());
    run(0.1f);
    EXPECT_EQ(audio->effectFiles(), std::vector<std::string>{"ma.mp3"});
    EXPECT_LT(logo->getRedLogo()->getOpacity(), 255);
    run(0.5f);
    EXPECT_EQ(logo->getRedLogo()->getOpacity(), 255);
    run(0.9f);
    EXPECT_EQ(showing(), "SC_Ma");
    run(0.1f);
    EXPECT_EQ(showing(), "SC_Story");
}

}  // namespace
}  // namespace bb
