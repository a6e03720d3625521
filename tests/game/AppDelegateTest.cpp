/*
 * Drives the app delegate through launch, going to the background and coming back, with recording
 * fakes for ads and audio. Launch is a headless run that must pass from the splash to the scene
 * registered as "SC_Ma". The other tests put up a scene holding one named layer and call the
 * background and foreground handlers directly. Coming back restarts the loop, asks for topics,
 * updates the money tree if the layer is "SC_Home", then resumes the music. The order shows in
 * what the callbacks see of the director and the audio fake at the moment they are called.
 */
#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "game/core/AppDelegate.h"
#include "support/FakeAdPlugin.h"
#include "support/RecordingAudioEngine.h"

using namespace bb;

namespace {

class AppDelegateTest : public bb::test::GameManagerTest {
protected:
    void SetUp() override {
        // The base fixture goes first, so the fakes set after it are the services the test body
        // meets.
        GameManagerTest::SetUp();
        Services::setAds(ads);
        Services::setAudio(audio);
    }

    // 40 frames: past the half second of the splash.
    int launchHeadless(AppDelegate& app) { return app.run(LaunchOptions::headlessRun(40)); }

    // The running scene: its camera, then one layer with that name.
    Node* showLayer(const std::string& name) {
        auto scene = Scene::create();
        auto layer = Layer::create();
        layer->setName(name);
        scene->addChild(layer);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->step(kFrameInterval);
        // A plain pointer: the running scene keeps the layer alive, so it is good until another
        // scene takes over.
        return layer.get();
    }

    static constexpr float kFrameInterval = 1.0f / 60.0f;
    // Shared with Services, so a test can read the calls the game made on the very same object.
    std::shared_ptr<bb::test::FakeAdPlugin> ads = std::make_shared<bb::test::FakeAdPlugin>();
    std::shared_ptr<bb::test::RecordingAudioEngine> audio =
        std::make_shared<bb::test::RecordingAudioEngine>();
};

}  // namespace

TEST_F(AppDelegateTest, LaunchSetsUpTheViewLoadsTheGameAndTheSplashHandsOverToTheLogo) {
    struct Seen {
        int built = 0;
        bool splashFirst = false;
        Size design;
        float interval = 0;
        bool loaded = false;
        std::vector<std::string> adCalls;
    } seen;
    // Registered before the launch, as the builder runs during it. The values are noted inside the
    // builder because that is the moment of the handover, with the splash still the running scene.
    SceneRegistry::add("SC_Ma", [&](const SceneArgs&) {
        ++seen.built;
        // Child 0 is the scene's camera, so the named layer is child 1.
        seen.splashFirst =
            Director::getInstance()->getRunningScene()->getChildren().at(1)->getName() == "SC_Splash";
        seen.design = Director::getInstance()->getWinSize();
        seen.interval = Director::getInstance()->getAnimationInterval();
        seen.loaded = GameManager::getInstance()->getRefPlayerChara() != nullptr;
        seen.adCalls = ads->calls();
        return Scene::create();
    });
    AppDelegate app;
    EXPECT_EQ(launchHeadless(app), 0);

    EXPECT_EQ(seen.built, 1);
    EXPECT_TRUE(seen.splashFirst);
    EXPECT_EQ(seen.design, Size(640, 1136));
    EXPECT_FLOAT_EQ(seen.interval, 1.0f / 60.0f);
    EXPECT_TRUE(seen.loaded) << "the game is loaded before any scene exists";
    EXPECT_EQ(seen.adCalls, std::vector<std::string>{"initialise"});
    // The fallback is empty, so the name can match only if it is really in the store.
    EXPECT_EQ(store->getString("chara_kuma_img_id", ""), "chara_kuma.png");
    const GLContextAttrs attrs = Application::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
    EXPECT_EQ(app.getTitle(), "BearBrawl");
}

TEST_F(AppDelegateTest, BackgroundStopsTheLoopPausesTheMusicAndWritesNothing) {
    AppDelegate app;
    showLayer("SC_Battle");
    // Counted after the scene is up, so a write made while showing it is not blamed on entering
    // the background.
    const size_t writes = store->writeCount();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_EQ(audio->calls(), std::vector<std::string>{"pauseBackgroundMusic"});
    EXPECT_EQ(store->writeCount(), writes);
}

TEST_F(AppDelegateTest, ReturningRestartsTheLoopAsksForTopicsCatchesUpHomeAndResumesSound) {
    const struct {
        const char* layer;
        bool home;
    } kCases[] = {{"SC_Home", true}, {"SC_Menu", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.layer);
        AppDelegate app;
        std::vector<std::string> order;
        Node* tree = nullptr;
        int money = -1;
        app.setTopicRequest([&] {
            // Notes the loop's state at the time of the call, which proves the loop was restarted
            // before the topics were asked for.
            order.push_back(Director::getInstance()->isAnimating() ? "topics while running"
                                                                   : "topics stopped");
        });
        app.setMoneyTreeUpdate([&](Node* home, int m) {
            // One audio call so far means just the pause from entering the background; a second
            // would mean the music had already resumed.
            order.push_back(audio->calls().size() == 1 ? "tree before sound" : "tree after sound");
            tree = home;
            money = m;
        });
        Node* layer = showLayer(c.layer);
        // Puts the last collection 95 seconds before the test clock, which gives the 9 money
        // expected below.
        store->setInt(GameManager::APP_SAVE_TIME, static_cast<int>(kNow - 95));

        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();

        EXPECT_TRUE(Director::getInstance()->isAnimating());
        if (c.home) {
            EXPECT_EQ(order, (std::vector<std::string>{"topics while running", "tree before sound"}));
            EXPECT_EQ(tree, layer);
            EXPECT_EQ(money, 9);
        } else {
            // On another layer the tree callback must not run at all, so the topics entry stands
            // alone.
            EXPECT_EQ(order, std::vector<std::string>{"topics while running"});
        }
        EXPECT_EQ(audio->calls(),
                  (std::vector<std::string>{"pauseBackgroundMusic", "resumeBackgroundMusic"}));
        EXPECT_EQ(store->getInt(GameManager::APP_SAVE_TIME, 0), kNow - 95) << "only collecting resets it";
        // A new fake for the next case: the old one already holds a pause and a resume, which
        // would upset both the size check and the final comparison.
        audio = std::make_shared<bb::test::RecordingAudioEngine>();
        Services::setAudio(audio);
    }
}

TEST_F(AppDelegateTest, RepeatedReturnsShowEverythingGrownSinceTheLastCollection) {
    AppDelegate app;
    std::vector<int> amounts;
    app.setMoneyTreeUpdate([&](Node*, int m) { amounts.push_back(m); });
    showLayer("SC_Home");
    GameManager::getInstance()->saveAppTime();
    // Offsets from kNow, not steps from one another. The second return gives 30 for the full 300
    // seconds, not 20 for the 205 since the first, so returning does not move the starting point.
    // With the clock set back by 50 the amount is 0, not negative.
    for (int64_t later : {95, 300, -50}) {
        clock->set(kNow + later);
        app.applicationWillEnterForeground();
    }
    EXPECT_EQ(amounts, (std::vector<int>{9, 30, 0}));
}
