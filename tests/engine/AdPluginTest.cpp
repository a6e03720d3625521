/*
 * Checks the desktop ad plugin inside a running scene: what the player sees as an AdOverlay node,
 * which touches and keys reach it, and which events the listener gets. The tests cache and show
 * ads through the plugin, then step the director so that loading, the countdown and the overlay
 * move on. Touches and key presses go through the real dispatcher. An ad has to be loaded before
 * it is shown, which the load helper takes care of.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "services/simulated/DesktopAdPlugin.h"
#include "support/RecordingAdListener.h"
#include "support/TouchDriver.h"
#include "ui/AdOverlay.h"

using namespace bb;
using test::RecordingAdListener;

namespace {

const std::map<std::string, AdKind> kKinds = {
    {"rewarded", AdKind::Rewarded}, {"next_level", AdKind::Interstitial}, {"home", AdKind::Banner}};

Vec2 centreOf(const Rect& r) { return {r.getMidX(), r.getMidY()}; }

class DesktopAdPluginTest : public ::testing::Test {
protected:
    // The listener is set before initialise and before an ad is cached, so it is in place for the
    // first event.
    void SetUp() override {
        scene = test::runFreshScene();
        ads.setListener(&listener);
        ads.initialise();
    }
    // Steps the director in frames of 1/60 second without real waiting. Whole frames are run, so
    // slightly more than the requested time may pass; the tests leave a margin of about 0.1 second
    // for this.
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) Director::getInstance()->step(1.0f / 60);
    }
    // Caches the ad and waits until it has loaded.
    void load(const std::string& name) {
        ads.cache(name);
        run(SimulatedAdNetwork::kLoadSeconds + 0.1f);
        // A failed ASSERT returns from this helper only, and the calling test goes on. The clear
        // after it drops the "received" event, so tests compare just what showing the ad raises.
        ASSERT_TRUE(ads.isAvailable(name));
        listener.events.clear();
    }
    // Gives null when the scene has no overlay, as dynamic_cast passes a null pointer through. The
    // tests use that to tell that the ad is gone.
    AdOverlay* overlayIn(Scene* s) const { return dynamic_cast<AdOverlay*>(s->getChildByName("AdOverlay")); }

    Scene* scene = nullptr;
    DesktopAdPlugin ads{true, kKinds};
    RecordingAdListener listener;
};

}  // namespace

TEST_F(DesktopAdPluginTest, RewardedVideoCountsDownOnTopOfTheGameThenPaysAndCloses) {
    auto game = Node::create();
    // The high z-order makes the check below meaningful: the overlay must still come last among
    // the children, which is drawn on top.
    scene->addChild(game, 1000);
    load("rewarded");
    ads.show("rewarded");
    run(0.1f);
    AdOverlay* overlay = overlayIn(scene);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(scene->getChildren().back().get(), overlay) << "the ad must be drawn above everything";
    EXPECT_EQ(listener.events, std::vector<std::string>{"willPresent rewarded"});

    // With the 0.1 second already run, about 0.9 second of the countdown is left here. The 1.1
    // seconds run afterwards go past the end.
    run(SimulatedAdNetwork::kRewardedSeconds - 1);
    EXPECT_LT(overlay->getRewardLeft(), 1.0f);
    EXPECT_EQ(listener.events.size(), 1u) << "no reward before the countdown ends";
    run(1.1f);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"willPresent rewarded", "reward rewarded coin 1",
                                                         "willDismiss rewarded", "didDismiss rewarded"}));
    EXPECT_EQ(overlayIn(scene), nullptr);
}

TEST_F(DesktopAdPluginTest, TheOverlayTakesEveryTouchAndItsCloseButtonOrEscapeEndsTheAd) {
    struct Case {
        const char* ad;
        bool byEscape;
        std::vector<std::string> events;
    };
    // willLeave comes from the tap on the card. Neither list has a reward, since the rewarded
    // video is closed after little more than a second.
    const std::vector<std::string> interstitial{"willPresent next_level", "willLeave next_level",
                                                "willDismiss next_level", "didDismiss next_level"};
    const std::vector<std::string> rewarded{"willPresent rewarded", "willLeave rewarded",
                                            "willDismiss rewarded", "didDismiss rewarded"};
    const Case cases[] = {
        {"next_level", false, interstitial},
        {"rewarded", false, rewarded},
        {"next_level", true, interstitial},
        {"rewarded", true, rewarded},
    };
    int gameTouches = 0;
    auto game = Node::create();
    game->setContentSize({640, 1136});
    auto gameListener = EventListenerTouchOneByOne::create();
    // The counter is raised before the comparison, so this is true for each touch: the game would
    // claim every one that reached it.
    gameListener->onTouchBegan = [&](Touch*) { return ++gameTouches > 0; };
    test::dispatcher()->addEventListenerWithSceneGraphPriority(gameListener, game.get());
    scene->addChild(game);

    // All cases share one plugin and one game node, so each round also shows that an ad can be
    // loaded and shown again after the previous one was closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ad);
        load(c.ad);
        ads.show(c.ad);
        run(0.1f);
        test::tap({10, 10});                         // outside the card: swallowed
        test::tap(centreOf(AdOverlay::cardRect()));  // the ad itself
        run(1);
        EXPECT_NE(overlayIn(scene), nullptr);
        test::dispatcher()->postKey("Return", true);  // any other key leaves the ad up
        run(0.1f);
        EXPECT_NE(overlayIn(scene), nullptr);
        if (c.byEscape) {
            test::dispatcher()->postKey("Escape", true);
        } else {
            test::tap(centreOf(AdOverlay::closeButtonRect()));  // close, early for the rewarded video
        }
        run(0.1f);
        EXPECT_EQ(listener.events, c.events);
        EXPECT_EQ(overlayIn(scene), nullptr);
        // Runs for the full length of a rewarded video, so a countdown that outlived the close
        // would show up as a late reward.
        run(SimulatedAdNetwork::kRewardedSeconds);
        EXPECT_EQ(listener.events, c.events) << "nothing more after the close";
    }
    EXPECT_EQ(gameTouches, 0);
    test::tap({10, 10});
    EXPECT_EQ(gameTouches, 1) << "the game gets its touches back";
}

TEST_F(DesktopAdPluginTest, AnAdShownAsTheSceneChangesMovesToTheNewScene) {
    load("next_level");
    auto story = Scene::create();
    // No step runs between replacing the scene and showing the ad, so the overlay has to end up in
    // the new scene and not in the one being left.
    Director::getInstance()->replaceScene(story);
    ads.show("next_level");
    run(0.1f);
    ASSERT_NE(overlayIn(story.get()), nullptr);
    test::tap(centreOf(AdOverlay::closeButtonRect()));
    run(0.1f);
    EXPECT_EQ(listener.events.back(), "didDismiss next_level");
}

TEST_F(DesktopAdPluginTest, WhenNothingIsAvailableShowDrawsNothing) {
    // Both plugins report to the same listener, so the final list covers the two of them in order:
    // the failure of the one switched off, then the load of the other.
    DesktopAdPlugin off(false, kKinds);
    off.setListener(&listener);
    off.initialise();
    off.cache("rewarded");
    ads.cache("next_level");  // on, but not loaded yet
    ads.show("next_level");
    // Long enough for next_level to load. The show call that came too early is not remembered, so
    // no overlay appears once the ad is ready.
    run(SimulatedAdNetwork::kLoadSeconds * 3);
    off.show("rewarded");
    run(0.1f);
    EXPECT_FALSE(off.isAvailable("rewarded"));
    EXPECT_EQ(overlayIn(scene), nullptr);
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"failed rewarded: ads are switched off", "received next_level"}));
}

TEST_F(DesktopAdPluginTest, EventsGoOnlyToTheCurrentListener) {
    // A node that is also the listener, as a game scene would be, so its lifetime is governed by
    // references to it.
    struct SceneListener : Layer, RecordingAdListener {};
    auto home = makeRef<SceneListener>();
    ads.setListener(home.get());
    ads.cache("next_level");
    run(SimulatedAdNetwork::kLoadSeconds + 0.1f);
    EXPECT_EQ(home->events, std::vector<std::string>{"received next_level"});

    ads.cache("rewarded");
    // Dropping the last reference destroys the listener while an ad is still loading, so the load
    // finishes with nobody to tell.
    home.reset();  // gone without removeListener: forgotten, never called
    run(SimulatedAdNetwork::kLoadSeconds + 0.1f);
    EXPECT_EQ(ads.getListener(), nullptr);

    ads.setListener(&listener);
    ads.removeListener();
    // The ad did load while no listener was set. Showing it now must not reach the listener that
    // was just removed.
    ads.show("rewarded");
    run(0.1f);
    EXPECT_TRUE(listener.events.empty());
}

// Without a plugin the calls are accepted and do nothing. Not even a "failed" event is raised,
// unlike with a plugin that is switched off. No plugin may be installed when this runs.
TEST(Services, AdsWithoutAnInstalledPluginAreNeverAvailable) {
    RecordingAdListener listener;
    Services::ads().setListener(&listener);
    Services::ads().cache("rewarded");
    Services::ads().show("rewarded");
    EXPECT_FALSE(Services::ads().isAvailable("rewarded"));
    EXPECT_TRUE(listener.events.empty());
}
