/*
 * Plays the rewarded-ad offer on the real home scene against a fake ad plugin, a stopped clock and
 * an in-memory save. A test sets the save and the ad's availability, builds home, steps frames and
 * taps screen points, and emits the ad events by hand in the order a video would send them.
 * Results are read from the assistant's sprite, the saved reward time, the plugin's call log and
 * the record of opened scenes. These outlive a round within one test, so the loops reset what they
 * rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneHomeFixture.h"
#include "engine/scene/Label.h"
#include "game/data/RefGacha.h"
#include "support/LogCapture.h"

namespace bb {
namespace {

using test::HomeScene;
using test::tap;

// Home with the gacha introduction seen and the last reward taken long ago; the rewarded ad
// loads when the test says so.
class HomeReward : public HomeScene {
protected:
    void SetUp() override {
        HomeScene::SetUp();
        clearGachaOpening();
        rewardTakenAgo(3600);
    }
    // Counts back from the test clock, so call it after clock->set and before enterHome: home
    // fixes the elapsed time when it is built.
    void rewardTakenAgo(int64_t seconds) {
        store->setInt(GameManager::APP_REWARD_TIME, static_cast<int>(clock->now() - seconds));
    }
    // Finds the assistant by the end of its texture path among the direct children of home's base.
    // Null means the offer is not up. Home must be the running scene, since baseChildren
    // dereferences home().
    static Sprite* assistant() {
        for (Sprite* s : baseChildren<Sprite>()) {
            if (showsPicture(s, "bisukuat_normal.png")) return s;
        }
        return nullptr;
    }
    // Searches depth first for a label with exactly this string; visibility is not looked at, so a
    // hidden label counts too.
    static bool showsText(const Node* node, const std::string& text) {
        if (auto* label = dynamic_cast<const Label*>(node); label && label->getString() == text) return true;
        const auto& children = node->getChildren();
        return std::any_of(children.begin(), children.end(),
                           [&text](const RefPtr<Node>& c) { return showsText(c.get(), text); });
    }
    // Puts the offer up and lets the assistant arrive.
    Sprite* offerArrived() {
        ads->setAvailable("rewarded", true);
        enterHome();
        // 36 frames outlast the 0.5 s flight, so a tap at the sprite's position lands on the
        // screen and not left of it.
        run(0.6f);
        return assistant();
    }
    void emit(AdEvent::Type type, double amount = 0) { ads->emit({type, "rewarded", "coin", amount}); }
    size_t gachaDraws() const {
        return static_cast<size_t>(std::count_if(opened.begin(), opened.end(),
                                                 [](const Opened& o) { return o.name == "SC_Gacha"; }));
    }
    // The plugin's log grows through the whole test, so callers compare with a count taken just
    // before the action.
    size_t calls(const std::string& call) const {
        return static_cast<size_t>(std::count(ads->calls().begin(), ads->calls().end(), call));
    }
};

TEST_F(HomeReward, TheOfferComesOnlyAfterTheGachaIntroductionAndThreeMinutesAfterTheLastReward) {
    struct Case {
        const char* what;
        bool gachaSeen, loaded;
        int64_t sinceReward;  // -1: no reward time saved yet
        bool offer;
    };
    const Case kCases[] = {
        {"three minutes after", true, true, 180, true},
        {"one second short", true, true, 179, false},
        {"before the gacha introduction", false, true, 3600, false},
        {"no rewarded ad loaded", true, false, 3600, false},
        {"nothing saved counts as just now", true, true, -1, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new store drops the introduction and the reward time left by SetUp or the previous
        // case, so each row starts from nothing.
        freshSave();
        if (c.gachaSeen) clearGachaOpening();
        if (c.sinceReward >= 0) rewardTakenAgo(c.sinceReward);
        ads->setAvailable("rewarded", c.loaded);
        SC_Home* h = enterHome();
        // With -1 no time is written and home reports max(-1, 0) = 0 s, which is short of the 180
        // s wait.
        EXPECT_EQ(h->getAdRewardTime(), std::max<int64_t>(c.sinceReward, 0));
        run(1.0f);
        EXPECT_EQ(h->isRewardOfferShown(), c.offer);
        EXPECT_EQ(assistant() != nullptr, c.offer);
    }
}

TEST_F(HomeReward, TheOfferWaitsForTheAdToLoadAndComesOncePerVisit) {
    SC_Home* h = enterHome();
    run(2.0f);
    EXPECT_EQ(assistant(), nullptr);
    ads->setAvailable("rewarded", true);
    step(kFrame);
    ASSERT_NE(assistant(), nullptr) << "the check repeats every frame";

    run(0.6f);
    tap(assistant()->getPosition());
    tap(kConfirmNo);
    EXPECT_EQ(assistant(), nullptr);
    // The ad is still loaded and home still holds 3600 s, so it is the once-per-visit rule that
    // keeps the offer away here.
    run(5.0f);
    EXPECT_EQ(assistant(), nullptr) << "not twice in one visit";
    EXPECT_EQ(h->getAdRewardTime(), 3600) << "fixed when home was built";

    // Tapping it restarted the wait: the next visit has no offer until three minutes have passed.
    enterHome();
    run(1.0f);
    EXPECT_EQ(assistant(), nullptr);
    // Stepping frames does not move the test clock, so the wait passes through this call alone;
    // home must then be built again to read it.
    clock->set(kNow + 180);
    enterHome();
    run(1.0f);
    EXPECT_NE(assistant(), nullptr);
}

TEST_F(HomeReward, TheAssistantFliesInFromTheLeftAndBobs) {
    ads->setAvailable("rewarded", true);
    enterHome();
    Sprite* a = assistant();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPosition(), Vec2(-500, 800));
    EXPECT_FLOAT_EQ(a->getScale(), 0.3f);
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0.5f));
    run(0.5f);
    EXPECT_NEAR(a->getPositionX(), 300, 0.5f);
    EXPECT_NEAR(a->getPositionY(), 600, 0.5f);
    // Both extremes start outside the range of the movement, so the first frame replaces them. The
    // 120 frames watch two seconds of bobbing between 600 and 650.
    float top = 0, bottom = 10000;
    for (int i = 0; i < 120; ++i) {
        step(kFrame);
        top = std::max(top, a->getPositionY());
        bottom = std::min(bottom, a->getPositionY());
    }
    EXPECT_NEAR(top, 650, 1.0f);
    EXPECT_NEAR(bottom, 600, 1.0f);
    EXPECT_NEAR(a->getPositionX(), 300, 0.5f);
}

TEST_F(HomeReward, WatchingTheVideoToTheEndGivesOneFreeNormalDrawWhicheverDismissComesFirst) {
    const AdEvent::Type kFirstDismiss[] = {AdEvent::Type::WillDismiss, AdEvent::Type::DidDismiss};
    for (AdEvent::Type first : kFirstDismiss) {
        SCOPED_TRACE(static_cast<int>(first));
        opened.clear();
        clock->set(kNow + 10000);
        // The first round's tap saved the current time, so without this the second round would get
        // no offer.
        rewardTakenAgo(3600);
        gm().setMoney(500);
        Sprite* a = offerArrived();
        ASSERT_NE(a, nullptr);
        // The reference keeps the layer alive while the test goes on calling it after the draw has
        // been opened.
        RefPtr<SC_Home> h(home());

        tap(a->getPosition());
        EXPECT_EQ(store->getInt(GameManager::APP_REWARD_TIME, 0), clock->now())
            << "the wait restarts at the tap";
        EXPECT_TRUE(showsText(h->getSpBase(), SC_Home::kRewardMessage));
        const size_t shown = calls("show rewarded");
        tap(kConfirmOk);
        EXPECT_EQ(assistant(), nullptr);
        EXPECT_FALSE(showsText(h->getSpBase(), SC_Home::kRewardMessage));
        EXPECT_EQ(calls("show rewarded"), shown + 1);

        const size_t hides = calls("hide home");
        emit(AdEvent::Type::WillPresent);
        emit(AdEvent::Type::Reward, 1);
        EXPECT_TRUE(h->isRewardEarned());
        // The reward event has set the flag; the first dismiss, of either kind, spends it on the
        // draw.
        emit(first);
        emit(first == AdEvent::Type::WillDismiss ? AdEvent::Type::DidDismiss : AdEvent::Type::WillDismiss);
        // Even if the other dismiss still reached home, the flag is cleared.
        h->adViewWillDismissScreen("rewarded");
        h->adViewDidDismissScreen("rewarded");

        ASSERT_EQ(gachaDraws(), 1u);
        RefGacha* gacha = opened.back().gacha.get();
        ASSERT_NE(gacha, nullptr);
        EXPECT_EQ(gacha->getGacha(), GACHA_NORMAL);
        EXPECT_FALSE(opened.back().homeListening);
        EXPECT_EQ(calls("hide home"), hides + 1);
        EXPECT_EQ(gm().getMoney(), 500) << "the reward draw costs nothing";
        step(0);
        EXPECT_EQ(runningLayerName(), "SC_Gacha");
    }
}

TEST_F(HomeReward, DecliningOrClosingTheVideoEarlyLeavesThePlayerHome) {
    Sprite* a = offerArrived();
    ASSERT_NE(a, nullptr);
    SC_Home* h = home();
    tap(a->getPosition());
    tap(kConfirmOk);
    emit(AdEvent::Type::WillPresent);
    // No reward event came before the dismissals, so the flag is unset and neither of them opens a
    // draw.
    emit(AdEvent::Type::WillDismiss);
    emit(AdEvent::Type::DidDismiss);
    step(0);
    EXPECT_EQ(gachaDraws(), 0u);
    EXPECT_EQ(home(), h);
    EXPECT_EQ(ads->getListener(), static_cast<AdListener*>(h));
    // The video is still loaded, but the offer does not come back in this visit, and the wait
    // counts from the tap.
    run(5.0f);
    EXPECT_EQ(assistant(), nullptr);
    EXPECT_EQ(store->getInt(GameManager::APP_REWARD_TIME, 0), clock->now());
    EXPECT_TRUE(ads->isAvailable("rewarded"));

    // The tap above saved the current time, which would hold back the next offer. The new store
    // clears that but also forgets the introduction, so both are prepared again.
    freshSave();
    clearGachaOpening();
    rewardTakenAgo(3600);
    a = offerArrived();
    ASSERT_NE(a, nullptr);
    const size_t shown = calls("show rewarded");
    tap(a->getPosition());
    tap(kConfirmNo);
    EXPECT_EQ(assistant(), nullptr);
    EXPECT_EQ(calls("show rewarded"), shown);
}

TEST_F(HomeReward, EveryAdEventIsLogged) {
    // Reward stands last on purpose: a dismiss after it would make home open the draw and stop
    // listening, and later events would no longer reach it.
    const struct {
        AdEvent event;
        const char* line;
    } kCases[] = {
        {{AdEvent::Type::Received, "rewarded", "", 0}, "admob adViewDidReceiveAd rewarded"},
        {{AdEvent::Type::Failed, "home", "no fill", 0},
         "admob adViewDidFailToReceiveAdWithError home no fill"},
        {{AdEvent::Type::WillPresent, "rewarded", "", 0}, "admob adViewWillPresentScreen"},
        {{AdEvent::Type::DidDismiss, "rewarded", "", 0}, "admob adViewDidDismissScreen"},
        {{AdEvent::Type::WillDismiss, "rewarded", "", 0}, "admob adViewWillDismissScreen"},
        {{AdEvent::Type::WillLeaveApplication, "home", "", 0}, "admob adViewWillLeaveApplication"},
        {{AdEvent::Type::Reward, "rewarded", "coin", 1}, "admob reward rewarded coin 1.000000"},
    };
    enterHome();
    for (const auto& c : kCases) {
        // A capture made anew for each event keeps lines logged by earlier events out of the
        // count.
        test::LogCapture log;
        ads->emit(c.event);
        EXPECT_EQ(log.count(c.line), 1u) << c.line;
    }
}

}  // namespace
}  // namespace bb
