/*
 * Plays battles step by step and reads hp, money, allies, clock and outcome back to pin down the
 * rules of the battle loop. A test brings up a battle, usually through startQuiet, then writes
 * positions, states, timers or an hp of 0 straight into the actors instead of playing its way
 * there. Those writes show their effect once run has let the loop see them, so setup, run and
 * checks must keep that order. Sounds and money add up over time and are therefore compared with a
 * value taken beforehand.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/LayerManager.h"
#include "game/battle/StampLineView.h"
#include "game/core/GameManager.h"
#include "game/core/SceneRegistry.h"
#include "game/data/RefDrop.h"
#include "game/data/StampFactory.h"
#include "support/BattleFixture.h"
#include "support/TouchDriver.h"

namespace bb::test {
namespace {

constexpr const char* kClashSe = "se_sonorail_battle02.mp3";
constexpr const char* kCoinSe = "se_sonorail_system47.mp3";

// Statuses that make the damage rule easy to follow: with max hp 900 the bonus is 10 and the
// spread for an amount of 0 is 99 % 2 = 1 under the fixture's fallback draws, so a hit of p
// (after defence) takes p + 10 + (99 % ((p + 10) / 10 + 1)).
void setFighter(GO_Chara* go, int def) {
    RefChara* c = go->getRefChara();
    c->setHp(RefStatus::create(900));
    c->setDef(RefStatus::create(def));
}

int hpOf(GO_Chara* go) { return go->getRefChara()->getHp()->getValue(); }

// The ASSERT inside startQuiet leaves just that helper, not the calling test. If no battle came
// up, the test body still goes on to use bear() and ma().
class BattleLoopTest : public BattleFixture {
protected:
    // A running battle against one magamo that has walked in and keeps its stamps uncharged.
    void startQuiet(int timeLimit = -1, const std::string& stageId = "stage09") {
        startBattle({"magamo"}, timeLimit, "mission01", stageId);
        ASSERT_TRUE(battle());
        // The second lets the enemy finish walking in before it is quieted and both fighters get
        // their known hp and a defence of 0.
        run(1.0f);
        quietEnemy();
        setFighter(bear(), 0);
        setFighter(ma(), 0);
    }
    // Both actors side by side, idle.
    void faceOff(float gap = 50) {
        // The default gap of 50 is well inside the reach of 130 that BodiesOnlyClashWithinReach
        // measures, so bodies placed this way touch.
        bear()->setPosition(300, 300);
        ma()->setPosition(300 + gap, 300);
    }
    Node* projectileLayer() { return battle()->getLayerManager()->getChildByTag(SC_Main::kLayerProjectile); }
    // The returned RefPtr keeps the shot alive after the battle has taken it off the layer, so a
    // test can still ask it for its parent.
    RefPtr<GameObject> shoot(GO_Chara* aimedAt, Vec2 at, int attack) {
        auto shot = GameObject::create();
        shot->setPosition(at);
        shot->setHitWidth(100);
        shot->setHitHeight(100);
        shot->setAttackPoint(attack);
        shot->setDestChara(aimedAt);
        projectileLayer()->addChild(shot);
        return shot;
    }
    Node* resultDialog() { return battle() ? battle()->getChildByName("resultDialog") : nullptr; }
    // Gives an empty string when the battle, the dialog or the title label is absent, so a missing
    // dialog shows up as a failed comparison of titles instead of a null access.
    std::string resultTitle() {
        Node* dialog = resultDialog();
        auto* title = dialog ? dynamic_cast<Label*>(dialog->getChildByName("resultTitle")) : nullptr;
        return title ? title->getString() : std::string();
    }
};

TEST_F(BattleLoopTest, EqualAttackPointsHurtBothFromZeroWithOneClashSound) {
    startQuiet();
    faceOff();
    for (GO_Chara* go : {bear(), ma()}) {
        go->setState(GO_STATE_ATTACK);
        go->setAttackPoint(7);
    }
    // The sound counter keeps running, so the clash is measured as a difference. Two bodies hit
    // each other here, yet one sound is expected and not one per body.
    const int before = effectCount(kClashSe);
    run(kFrame);
    // Amount 0: 0 + 10 + 99 % 2.
    EXPECT_EQ(hpOf(bear()), 900 - 11);
    EXPECT_EQ(hpOf(ma()), 900 - 11);
    EXPECT_EQ(effectCount(kClashSe) - before, 1);
    EXPECT_EQ(bear()->getState(), GO_STATE_DAMAGE);
    EXPECT_EQ(ma()->getState(), GO_STATE_DAMAGE);
}

TEST_F(BattleLoopTest, StrongerBodyWinsTheDifferenceAndKeepsItNegative) {
    struct Case {
        int bearAp, maAp;
        // The side with more points keeps the negated difference and the other side keeps what it
        // had. With 30 against 10 the bear goes to -(30 - 10) = -20 and the enemy stays at 10;
        // with 5 against 10 the enemy goes to -5 and the bear stays at 5.
        int bearLoss, maLoss, bearApAfter, maApAfter;
    };
    // d = 20: 20 + 10 + 99 % 4 = 33. d = -5: 5 + 10 + 99 % 2 = 16.
    const Case cases[] = {{30, 10, 0, 33, -20, 10}, {5, 10, 16, 0, 5, -5}};
    for (const Case& c : cases) {
        // A new battle per case puts both back to 900 hp, so the losses of the first case do not
        // add to those of the second.
        startQuiet();
        faceOff();
        bear()->setState(GO_STATE_ATTACK);
        bear()->setAttackPoint(c.bearAp);
        ma()->setState(GO_STATE_ATTACK);
        ma()->setAttackPoint(c.maAp);
        run(kFrame);
        EXPECT_EQ(900 - hpOf(bear()), c.bearLoss) << c.bearAp << " vs " << c.maAp;
        EXPECT_EQ(900 - hpOf(ma()), c.maLoss) << c.bearAp << " vs " << c.maAp;
        EXPECT_EQ(bear()->getAttackPoint(), c.bearApAfter);
        EXPECT_EQ(ma()->getAttackPoint(), c.maApAfter);
    }
}

TEST_F(BattleLoopTest, BodiesOnlyClashWithinReach) {
    startQuiet();
    // Pins the edge of the reach as a strict limit: at 130 apart nothing happens, at 129 the same
    // attack lands. The bear's state and its 50 points are set once and have to last through the
    // missed frame.
    faceOff(130);
    bear()->setState(GO_STATE_ATTACK);
    bear()->setAttackPoint(50);
    run(kFrame);
    EXPECT_EQ(hpOf(ma()), 900);
    faceOff(129);
    run(kFrame);
    EXPECT_LT(hpOf(ma()), 900);
}

TEST_F(BattleLoopTest, ProjectileHurtsOnlyTheSideItIsAimedAt) {
    startQuiet();
    // Both actors stand on the shot: only the enemy, the side it is aimed at, is hurt.
    bear()->setPosition(300, 300);
    ma()->setPosition(300, 300);
    shoot(ma(), {300, 300}, 20);
    run(kFrame);
    EXPECT_EQ(hpOf(bear()), 900);
    // With a defence of 0 the whole 20 counts: 20 + 10 = 30, the spread is 99 % (30 / 10 + 1) = 3,
    // so the loss is 33.
    EXPECT_EQ(900 - hpOf(ma()), 20 + 10 + 99 % 4);
}

TEST_F(BattleLoopTest, ProjectileSkipsAnActorStillBlinkingAndHitsAgainAfterwards) {
    startQuiet();
    bear()->setPosition(300, 300);
    // Starts the blink without any hp loss, so the 900 expected below can be compared directly.
    bear()->effectDamage(false);
    auto shot = shoot(bear(), {300, 300}, 20);
    run(kFrame);
    EXPECT_EQ(hpOf(bear()), 900);
    // The shot is not used up: once the blink is over it hits the bear that still stands on it.
    run(0.6f);
    // The bear is put back on the shot because it may have moved during the 0.6 s, and a miss by
    // distance would look like a shot that was used up.
    bear()->setPosition(300, 300);
    run(kFrame);
    EXPECT_LT(hpOf(bear()), 900);
    // The flag does not remove the shot by itself; the next frame of the loop takes it off its
    // layer.
    shot->setFlagDelete(true);
    run(kFrame);
    EXPECT_EQ(shot->getParent(), nullptr);
}

TEST_F(BattleLoopTest, CoinsFlyPerFiftyButTheMoneyIsPaidOnce) {
    startQuiet();
    ma()->getRefChara()->setDrop(RefDrop::create(120));
    const int money = GameManager::getInstance()->getMoney();
    const int coinsBefore = effectCount(kCoinSe);
    // An hp of 0 written directly is enough: the loop notices the fallen enemy itself, with no hit
    // needed to start the defeat sequence.
    ma()->getRefChara()->getHp()->setValue(0);
    run(4.0f);
    // A drop of 120 flies as 50 + 50 + 20, a started fifty counting as a coin, hence three sounds.
    // The money is still 120 in total and not an amount per coin.
    EXPECT_EQ(effectCount(kCoinSe) - coinsBefore, 3);
    EXPECT_EQ(GameManager::getInstance()->getMoney(), money + 120);
    EXPECT_EQ(battle()->getStats().moneyEarned, 120);
    EXPECT_EQ(battle()->getStats().battlesWon, 1);
}

TEST_F(BattleLoopTest, TheKillThatReachesTheLimitAnnouncesTheAllyAndTheMadaniJoins) {
    // Two madani are needed: the first kill reaches the limit, and the second enemy shows what a
    // kill beyond it does.
    startBattle({"madani", "madani"});
    run(1.0f);
    quietEnemy();
    GameManager* gm = GameManager::getInstance();
    RefChara* first = ma()->getRefChara();
    // Leaves the kill count one short of the limit, so the next defeat is the one that reaches it.
    gm->addEnemyInfo(*first, first->getLimitKill() - 1);
    const size_t allies = battle()->getRefPlayerChara()->getNakamaCharaList().size();
    const std::string message = "マダニを\n仲マにしたクマ！！";

    first->getHp()->setValue(0);
    // One frame has to pass first so that the loop sees the defeat and locks the battle; a wait
    // for the unlocked state could otherwise end before anything has happened.
    run(kFrame);
    ASSERT_TRUE(runUntilUnlocked());
    EXPECT_EQ(countLabels(battle()->getStampLineView(), message), 1);
    EXPECT_EQ(battle()->getRefPlayerChara()->getNakamaCharaList().size(), allies + 1);

    // Beating it once more goes past the limit: no second message, no second madani.
    run(1.0f);
    quietEnemy();
    // The enemy is asked for anew through ma(), since the pointer in first belongs to the madani
    // that has already been beaten.
    ma()->getRefChara()->getHp()->setValue(0);
    run(3.0f);
    EXPECT_EQ(countLabels(battle()->getStampLineView(), message), 1);
    EXPECT_EQ(battle()->getRefPlayerChara()->getNakamaCharaList().size(), allies + 1);
}

TEST_F(BattleLoopTest, OpeningComebackRevivesTheBearAndTheBattleGoesOn) {
    startQuiet(-1, "stage02");
    bear()->getRefChara()->getHp()->setValue(0);
    // One frame is enough for the fall to be noticed. The lock holds the battle while the comeback
    // plays, and its release marks the end of it.
    run(kFrame);
    EXPECT_TRUE(battle()->getLockFlag());
    ASSERT_TRUE(runUntilUnlocked(5));
    EXPECT_EQ(hpOf(bear()), bear()->getRefChara()->getHp()->getMax());
    EXPECT_EQ(battle()->getOutcome(), SC_Main::Outcome::None);
    EXPECT_EQ(GameManager::getInstance()->getMissionState(), MissionStatus::Opening);
}

TEST_F(BattleLoopTest, LosingTheFirstStageCountsAsClearingItAndOpensTheSecondStory) {
    bool storyOpened = false;
    // Stands in for the story with an empty scene, so the test sees that the story was opened
    // without playing it. It has to be registered before the bear falls.
    SceneRegistry::add("SC_Story", [&storyOpened](const SceneArgs&) {
        storyOpened = true;
        return Scene::create();
    });
    startQuiet(-1, "stage01");
    bear()->getRefChara()->getHp()->setValue(0);
    run(2.0f);
    GameManager* gm = GameManager::getInstance();
    const auto first = gm->getMissionList().front();
    EXPECT_TRUE(storyOpened);
    EXPECT_TRUE(gm->isStageClear(*first, *first->getStageList()[0]));
    // The current stage has moved on from entry 0 of the first mission, the one just lost, to
    // entry 1, while the mission state is still Opening.
    EXPECT_EQ(gm->getStage(), first->getStageList()[1].get());
    EXPECT_EQ(gm->getMissionState(), MissionStatus::Opening);
}

TEST_F(BattleLoopTest, ResultTitleTellsTimeOutFromDefeat) {
    struct Case {
        int timeLimit;
        bool bearFalls;
        const char* title;
        SC_Main::Outcome outcome;
    };
    const Case cases[] = {
        {2, false, "TIME OUT!!", SC_Main::Outcome::TimeOut},
        {100, true, "GAME OVER!!", SC_Main::Outcome::GameOver},
        // Without a time limit the stage clock is never full, so a defeat is never a time-out.
        {-1, true, "GAME OVER!!", SC_Main::Outcome::GameOver},
    };
    for (const Case& c : cases) {
        // With the opening cleared a fall is an ordinary defeat, without the comeback or the
        // forced clear that the two tests above expect.
        clearOpening();
        startQuiet(c.timeLimit);
        if (c.bearFalls) bear()->getRefChara()->getHp()->setValue(0);
        // Long enough for the limit of 2 s to run out and for the dialog to come up after it. The
        // limit of 100 s stays far off, so that case can end by the fall alone.
        run(3.5f);
        EXPECT_EQ(battle()->getOutcome(), c.outcome) << c.timeLimit;
        EXPECT_EQ(resultTitle(), c.title) << c.timeLimit;
        EXPECT_EQ(GameManager::getInstance()->getMissionState(), MissionStatus::Lost);
    }
}

TEST_F(BattleLoopTest, WinningTheLastBattleShowsClear) {
    clearOpening();
    // The battle list holds a single magamo, so beating it leaves no further enemy and ends the
    // stage.
    startQuiet();
    ma()->getRefChara()->getHp()->setValue(0);
    run(4.0f);
    EXPECT_EQ(battle()->getOutcome(), SC_Main::Outcome::Clear);
    EXPECT_EQ(resultTitle(), "CLEAR!!");
    EXPECT_EQ(GameManager::getInstance()->getMissionState(), MissionStatus::Cleared);
}

TEST_F(BattleLoopTest, OnlyTheFirstEndOfAFrameCounts) {
    clearOpening();
    startQuiet();
    // Both fall in the same frame: the defeat is checked first and locks the battle, so the
    // enemy's defeat sequence never starts.
    bear()->getRefChara()->getHp()->setValue(0);
    ma()->getRefChara()->getHp()->setValue(0);
    // Serves as a trace of the defeat sequence, which would change the enemy's scale. The same
    // value after 3 s shows that the sequence did not run.
    const float scale = ma()->getScale();
    run(3.0f);
    EXPECT_EQ(battle()->getOutcome(), SC_Main::Outcome::GameOver);
    EXPECT_EQ(battle()->getStats().battlesWon, 0);
    EXPECT_FLOAT_EQ(ma()->getScale(), scale);
    EXPECT_EQ(resultTitle(), "GAME OVER!!");
}

TEST_F(BattleLoopTest, ClockShowsRemainingWholeSecondsOncePerSecond) {
    startQuiet(100);
    auto clock = [this] { return battle()->getTxTime()->getString(); };
    // 100 - 5 leaves 95 s, shown as 01:35. Calling updateGameTime directly refreshes the text
    // without waiting for the ticker.
    battle()->getGameTimer()->setTime(5.0f);
    battle()->updateGameTime();
    EXPECT_EQ(clock(), "01:35");
    // The one-second ticker drops what a frame carries past its limit, so a tick takes 61
    // frames of 1/60 s: three ticks, three changes.
    int changes = 0;
    std::string shown = clock();
    // 183 frames are 3 * 61. Counting changes of the text and not calls shows that the clock moves
    // once per tick and stays still in between.
    for (int i = 0; i < 183; ++i) {
        run(kFrame);
        if (clock() != shown) ++changes;
        shown = clock();
    }
    EXPECT_EQ(changes, 3);

    startQuiet(-1);
    run(3.0f);
    EXPECT_EQ(clock(), "--:--");
    EXPECT_FALSE(battle()->getLockFlag());
}

TEST_F(BattleLoopTest, ALaunchSkippedWhileTheEnemyBlinksDropsItsPlayingMark) {
    startQuiet();
    RefStamp& stamp = *ma()->getRefChara()->getCmdStampList().front();
    // A time equal to the limit makes the gauge full, so the enemy can pick this stamp without a
    // long wait.
    stamp.getTimer()->setLimitTimer(1.0f);
    stamp.getTimer()->setTime(1.0f);
    // Waits for the enemy's own choice, at most 600 frames or about 10 s, so a stamp that is never
    // picked fails the ASSERT instead of hanging the test.
    for (int i = 0; i < 600 && !stamp.getPlaying(); ++i) run(kFrame);
    ASSERT_TRUE(stamp.getPlaying());
    EXPECT_GT(ma()->getStampIndex(), 0);
    // A hit without knock-back while the launch waits, blinking past the 0.6 s: the skill is
    // not started.
    run(0.2f);
    // The hit comes 0.2 s into the wait, so the blink is about 0.4 s old when the launch falls due
    // at 0.6 s. The run of 0.7 s then carries the test to 0.9 s, past that moment.
    ma()->effectDamage(false);
    run(0.7f);
    EXPECT_FALSE(stamp.getPlaying());
    EXPECT_FALSE(ma()->getRefChara()->isPlayingStamp());
}

TEST_F(BattleLoopTest, SleepingEnemyLaunchesNothing) {
    startQuiet();
    RefChara* enemy = ma()->getRefChara();
    auto sleep = RefBuff::create();
    sleep->setup(100.0f, 5, BUFF_SLEEP);
    enemy->addBuff(sleep);
    // Every stamp is made ready, which leaves the sleep as the one thing holding the enemy back.
    // An index still at -1 shows that none was even picked.
    for (auto& stamp : enemy->getCmdStampList()) {
        stamp->getTimer()->setLimitTimer(1.0f);
        stamp->getTimer()->setTime(1.0f);
    }
    run(2.0f);
    EXPECT_FALSE(enemy->isPlayingStamp());
    EXPECT_EQ(ma()->getStampIndex(), -1);
}

TEST_F(BattleLoopTest, AnActorWhoseActionsEndedGoesHomeAndBobsAgain) {
    startQuiet();
    // Also stops the idle bob, so the loop finds the bear without any action and has to restore
    // position, rotation and scale in one frame. Exactly one idle action may run afterwards; a
    // second would stack on the first.
    bear()->stopAllActions();
    bear()->setPosition(400, 500);
    bear()->setRotation(30);
    bear()->setScale(2);
    run(kFrame);
    EXPECT_EQ(bear()->getNumberOfRunningActionsByTag(GO_Chara::kIdleTag), 1u);
    EXPECT_FLOAT_EQ(bear()->getRotation(), 0);
    EXPECT_FLOAT_EQ(bear()->getScale(), bear()->getRefChara()->getBaseScale());
    EXPECT_NEAR(bear()->getPositionX(), 106, 0.01);
}

}  // namespace
}  // namespace bb::test

namespace bb::test {
namespace {

// Keys 1-4 are covered with the stamp panel; the space key goes to the summon button.
TEST_F(BattleLoopTest, SpacePressesTheSummonButtonOnlyWhileItIsLit) {
    startQuiet();
    RefChara* bearChara = bear()->getRefChara();
    // A lit summon button answers the space key: the gauge is spent on the ally.
    bearChara->getNakamaCharaList().push_back(StampFactory::getInstance()->createChara("madani"));
    bearChara->getSummonPower()->setTime(40);
    // The light follows the gauge when the battle runs, not when the value is written. No frame
    // has passed yet, so the button is dark and the key press leaves all 40 in place.
    EXPECT_FALSE(battle()->isNakamaButtonLit());
    dispatcher()->dispatchKey("Space", true);
    EXPECT_FLOAT_EQ(bearChara->getSummonPower()->getTime(), 40);
    run(0.5f);
    ASSERT_TRUE(battle()->isNakamaButtonLit());
    dispatcher()->dispatchKey("Space", true);
    EXPECT_LT(bearChara->getSummonPower()->getTime(), 1.0f);
}

}  // namespace
}  // namespace bb::test
