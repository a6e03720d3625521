/*
 * Follows the money tree from hanging coins to paid money. Two kinds of time are kept apart: the
 * clock decides how many coins hang, while run() moves the animations. A harvest passes through
 * the bear's charge, the shake, the drop and the flight to the money icon, and the tests stop
 * between these to look. The drop saves the new money and restarts the idle time; the money in
 * memory grows only as coins land, or when the player leaves home for the bear screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneHomeFixture.h"
#include "engine/scene/Label.h"
#include "game/core/AppDelegate.h"
#include "game/scenes/GameHeader.h"

namespace bb {
namespace {

using test::HomeScene;
using test::tap;

// The coins are the full tens of seconds, cut at the capacity: 95 s gives 9, an hour would give
// 360 but hangs 10. The capacity follows the missions cleared in a row from the first, so clearing
// 0 and 2 gives the same 20 as clearing 0 alone.
TEST_F(HomeScene, IdleIncomeHangsOneCoinPerFullTenSecondsUpToTheCapacityOfTheClearedMissions) {
    struct Case {
        const char* what;
        int64_t away;  // seconds since the last collection; 0 leaves the save without one
        std::initializer_list<int> cleared;
        int capacity, coins;
    };
    const Case kCases[] = {
        {"first start", 0, {}, 10, 0},
        {"9 s", 9, {}, 10, 0},
        {"10 s", 10, {}, 10, 1},
        {"95 s", 95, {}, 10, 9},
        {"an hour", 3600, {}, 10, 10},
        {"an hour, first mission cleared", 3600, {0}, 20, 20},
        {"an hour, two missions cleared", 3600, {0, 1}, 30, 30},
        {"95 s, two missions cleared", 95, {0, 1}, 30, 9},
        {"an hour, a gap after the first mission", 3600, {0, 2}, 20, 20},
        {"a day, every mission cleared", 86400, {0, 1, 2, 3, 4}, 90, 90},
        {"the clock went back", -100, {}, 10, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Cleared missions would otherwise carry over and raise the next case's capacity.
        freshSave();
        if (c.away != 0) awayFor(c.away);
        clearMissions(c.cleared);
        SC_Home* h = enterHome();
        EXPECT_EQ(h->getTreeCapacity(), c.capacity);
        EXPECT_EQ(h->getSpTreeCoin()->getChildrenCount(), size_t(c.coins));
        EXPECT_EQ(h->getHangingCoinCount(), c.coins);
    }
}

TEST_F(HomeScene, OnlyAMissionWithItsLastStageClearedRaisesTheCapacity) {
    const MissionList missions = gm().getMissionList();
    const StageList first = missions[0]->getStageList();
    gm().setStageClear(*missions[0], *first[0], true);
    enterHome();
    EXPECT_EQ(home()->getTreeCapacity(), 10) << "the first stage alone is not the mission";
    // Home is not entered again, so the capacity must be worked out when it is asked for. The
    // mission needs at least two stages for this to differ from the step before.
    gm().setStageClear(*missions[0], *first.back(), true);
    EXPECT_EQ(home()->getTreeCapacity(), missions[0]->getTreeMoney());
}

TEST_F(HomeScene, CoinsHangOverTheCrownWhereTheUniformDrawsSay) {
    awayFor(30);
    // Two draws place a coin, x within 300 from 300 and y within 100 from 800, and larger draws
    // wrap: 1000 and 1050 leave 100 and 50, which gives (400, 850). The coins are then ordered by
    // height, so the second pair comes first.
    uniform->queue = {0, 0, 299, 99, 1000, 1050};
    SC_Home* h = enterHome();
    const auto& coins = h->getSpTreeCoin()->getChildren();
    ASSERT_EQ(coins.size(), 3u);
    // Drawn from the back of the crop to the front: a lower coin hangs over a higher one, and
    // the higher it hangs the darker its shade, so a full tree still shows single coins.
    const Vec2 kExpected[] = {{599, 899}, {400, 850}, {300, 800}};
    // Below any shade, so the first coin passes even if it is black.
    int lastShade = -1;
    for (size_t i = 0; i < coins.size(); ++i) {
        SCOPED_TRACE(i);
        auto* coin = dynamic_cast<Sprite*>(coins[i].get());
        EXPECT_TRUE(showsPicture(coin, "ui_money_doll.png"));
        EXPECT_EQ(coin->getPosition(), kExpected[i]);
        EXPECT_NEAR(coin->getScale(), 0.3f, 0.03f);
        EXPECT_LE(std::abs(coin->getRotation()), 20.0f);
        EXPECT_GT(coin->getColor().r, lastShade);
        lastShade = coin->getColor().r;
        EXPECT_NE(coin->getTag(), SC_Home::kTagFallingCoin);
    }
    // The coins sit between the back and the front leaves.
    const auto& layers = h->getSpBase()->getChildren();
    // Children are drawn in list order, so a smaller index lies further back.
    auto indexOf = [&layers](const Node* n) {
        return std::find_if(layers.begin(), layers.end(),
                            [n](const RefPtr<Node>& c) { return c.get() == n; }) -
               layers.begin();
    };
    EXPECT_LT(indexOf(h->getSpTree()), indexOf(h->getSpTreeLeaf01()));
    EXPECT_LT(indexOf(h->getSpTreeLeaf01()), indexOf(h->getSpTreeCoin()));
    EXPECT_LT(indexOf(h->getSpTreeCoin()), indexOf(h->getSpTreeLeaf02()));
    EXPECT_LT(indexOf(h->getSpTreeLeaf02()), indexOf(h->getSpKuma()));
}

TEST_F(HomeScene, HarvestPaysEachHangingCoinOnceEvenWhenTheTreeIsTappedAgainWhileTheyFall) {
    awayFor(95);
    SC_Home* h = enterHome();
    ASSERT_EQ(h->getHangingCoinCount(), 9);
    const Vec2 bearHome = h->getSpKuma()->getPosition();

    tap(kTreeButton);
    run(0.2f);
    EXPECT_NEAR(h->getSpKuma()->getPositionX(), bearHome.x + 300, 1.0f) << "the bear charges";
    EXPECT_EQ(effectsPlayed("se_sonorail_battle02.mp3"), 1);
    run(1.1f);  // the shake is over and the coins are falling
    EXPECT_EQ(h->getHangingCoinCount(), 0);
    EXPECT_EQ(h->getSpTreeCoin()->getChildrenCount(), 9u);
    EXPECT_EQ(store->getInt(GameManager::APP_SAVE_TIME, 0), kNow) << "idle income restarts at the drop";
    EXPECT_EQ(gm().getMoney(), 0) << "a coin pays when it reaches the money icon";
    EXPECT_EQ(store->getInt(GameManager::GAME_STATUS_MONEY, -1), 9) << "but it is saved as it falls";
    // Counted once the drop has saved, so the difference below covers only the landings and the
    // second harvest.
    const size_t writes = store->writeCount();

    tap(kTreeButton);
    run(4.0f);
    // Paying the falling coins again on the second tap would make this 18.
    EXPECT_EQ(gm().getMoney(), 9);
    EXPECT_EQ(store->getInt(GameManager::GAME_STATUS_MONEY, -1), 9);
    EXPECT_EQ(store->writeCount() - writes, 2u) << "landing coins write nothing; the bare second harvest "
                                                   "saves its idle clock and the money once";
    EXPECT_EQ(h->getSpHeader()->getTxMoney()->getString(), "9");
    EXPECT_EQ(h->getSpTreeCoin()->getChildrenCount(), 0u) << "landed coins are gone";
    EXPECT_EQ(effectsPlayed("se_sonorail_onepoint12.mp3"), 9);
    EXPECT_EQ(effectsPlayed("se_sonorail_battle02.mp3"), 2);
    EXPECT_EQ(h->getSpKuma()->getPosition(), bearHome);
    EXPECT_EQ(h->getSpTree()->getPosition(), Vec2(550, 800)) << "every shake comes back";
}

TEST_F(HomeScene, CoinsStillFallingWhenTheBearScreenOpensAreThePlayersThere) {
    awayFor(95);
    enterHome();
    tap(kTreeButton);
    run(1.3f);  // falling, none landed
    ASSERT_EQ(home()->getHangingCoinCount(), 0);
    ASSERT_EQ(gm().getMoney(), 0);
    tap(kKumaButton);
    // Changes the scene without letting time pass, so no coin can land: the nine coins are paid by
    // leaving home.
    step(0);
    ASSERT_EQ(runningLayerName(), "SC_Bear");
    EXPECT_EQ(gm().getMoney(), 9);
    EXPECT_EQ(store->getInt(GameManager::GAME_STATUS_MONEY, -1), 9);
}

// Players tap the tree itself, not only its sign: anywhere on the crown harvests; the sky does not.
TEST_F(HomeScene, ATapOnTheCrownHarvestsLikeTheSign) {
    const struct {
        Vec2 at;
        bool harvests;
    } kTaps[] = {{{450, 900}, true}, {{600, 700}, true}, {{330, 960}, true}, {{100, 800}, false}};
    for (const auto& t : kTaps) {
        SCOPED_TRACE(testing::Message() << t.at.x << "," << t.at.y);
        // Hangs nine coins again, since the harvest before has restarted the idle time.
        awayFor(95);
        SC_Home* h = enterHome();
        ASSERT_EQ(h->getHangingCoinCount(), 9);
        // The sounds add up over all the taps, so each one is judged by the difference.
        const int charges = effectsPlayed("se_sonorail_battle02.mp3");
        tap(t.at);
        run(1.5f);
        EXPECT_EQ(effectsPlayed("se_sonorail_battle02.mp3") - charges, t.harvests ? 1 : 0);
        EXPECT_EQ(h->getHangingCoinCount(), t.harvests ? 0 : 9);
    }
}

TEST_F(HomeScene, CoinsFallToTheLawnHopAndFlyToTheMoneyIcon) {
    awayFor(10);
    SC_Home* h = enterHome();
    Node* coin = h->getSpTreeCoin()->getChildren().at(0).get();
    // The coin removes itself when it lands; this reference keeps it alive for the checks after
    // that.
    RefPtr<Node> keep(coin);
    h->attackBear();
    // 1.2 s for the charge and the shake, then 0.5 s for the fall to the lawn.
    run(1.2f + 0.5f);
    EXPECT_NEAR(coin->getPositionY(), 250, 0.01f);
    EXPECT_GE(coin->getPositionX(), 150 - 50);
    EXPECT_LT(coin->getPositionX(), 550);
    run(0.3f + 0.2f);
    EXPECT_NEAR(coin->getPositionY(), 250, 0.01f) << "after one hop it rests on the lawn";
    // The flight to the icon is the last 0.1 s, 2.3 s after the harvest began.
    run(0.1f);
    EXPECT_EQ(coin->getPosition(), Vec2(100, 1000));
    EXPECT_EQ(gm().getMoney(), 1);
    EXPECT_EQ(coin->getParent(), nullptr);
}

TEST_F(HomeScene, EvenABareTreeShakesAndPaysTheBonusCoinOnAnEvenDraw) {
    const struct {
        uint32_t draw;
        int money, bonusSounds;
    } kCases[] = {{98, 1, 1}, {99, 0, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.draw);
        freshSave();
        // A new recorder for each case, so the sound counts start from zero.
        audio = std::make_shared<test::RecordingAudioEngine>();
        Services::setAudio(audio);
        gm().setMoney(0);
        // Answers the draws that no queue covers: 98 is even and pays the bonus, 99 is odd and
        // does not.
        uniform->fallback = c.draw;
        SC_Home* h = enterHome();
        ASSERT_EQ(h->getHangingCoinCount(), 0);
        tap(kTreeButton);
        // Stops in the middle of a shake, where the front leaves swing against the trunk and the
        // back leaves.
        run(0.25f);
        EXPECT_GT(h->getSpTree()->getPositionX(), 550) << "the trunk shakes";
        EXPECT_GT(h->getSpTreeLeaf01()->getPositionX(), 550);
        EXPECT_LT(h->getSpTreeLeaf02()->getPositionX(), 550);
        run(3.0f);
        EXPECT_EQ(gm().getMoney(), c.money);
        EXPECT_EQ(effectsPlayed("se_sonorail_system47.mp3"), c.bonusSounds);
        EXPECT_EQ(effectsPlayed("se_sonorail_battle02.mp3"), 1);
        for (Sprite* s : baseChildren<Sprite>()) {
            EXPECT_FALSE(showsPicture(s, "ui_money_doll.png")) << "the bonus coin removed itself";
        }
    }
}

TEST_F(HomeScene, ReturningToTheForegroundTopsTheTreeUpOnlyWhileHomeRuns) {
    AppDelegate app;
    app.setMoneyTreeUpdate(SC_Home::catchUpMoneyTree);
    auto comeBackAt = [&](int64_t later) {
        // Counted from kNow, not from the last return: the second call means 400 s since the
        // collection, which is 40 coins cut to 10, so one joins the nine.
        clock->set(kNow + later);
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
    };
    awayFor(0);
    // Holds on to this home after the menu replaces it, so its tree can still be read at the end.
    RefPtr<SC_Home> first(enterHome());
    ASSERT_EQ(first->getHangingCoinCount(), 0);

    comeBackAt(95);
    EXPECT_EQ(first->getHangingCoinCount(), 9);
    comeBackAt(400);
    EXPECT_EQ(first->getHangingCoinCount(), 10) << "the coins hung before count toward the capacity";

    tap(kMenuButton);
    step(0);
    ASSERT_EQ(runningLayerName(), "SC_Menu");
    comeBackAt(4000);
    EXPECT_EQ(first->getSpTreeCoin()->getChildrenCount(), 10u) << "no home is showing";
    EXPECT_EQ(store->getInt(GameManager::APP_SAVE_TIME, 0), kNow) << "only collecting resets the time";
}

}  // namespace
}  // namespace bb
