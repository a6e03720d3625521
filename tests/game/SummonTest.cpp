/*
 * Drives ally summons in a running battle: the charge gauge, the summon button, the ally's stats
 * and entrance, and the ways it is ended. A test gives a fighter an ally from allyCosting, gets
 * past the entrance with readyBattle, then sets the gauge and calls SC_Main directly or lets
 * frames run. The bear's list is set before readyBattle, the enemy's after it, because readyBattle
 * clears that one. Allies arrive with a delay, so the tests run some time before they read
 * playerAlly().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/GameObject.h"
#include "game/battle/LayerManager.h"
#include "game/battle/SC_Main.h"
#include "game/core/GameManager.h"
#include "game/data/StampFactory.h"
#include "support/BattleFixture.h"
#include "support/LineViewLog.h"

using namespace bb;
using namespace bb::test;

namespace {

// An ally record for the bear's list with a given summon cost.
RefPtr<RefChara> allyCosting(const std::string& id, float cost) {
    RefPtr<RefChara> ally = StampFactory::getInstance()->createChara(id);
    // The cost is the limit of the record's own summon timer, and the gauge time is measured
    // against it.
    ally->setTimerSummons(std::make_unique<GameTimer>(cost));
    return ally;
}

// A small projectile at a place, aimed at dest's side.
RefPtr<GameObject> shotAt(Vec2 position, GO_Chara* dest) {
    auto shot = GameObject::create();
    shot->setHitWidth(50);
    shot->setHitHeight(50);
    // The destination decides how the bear's ally meets the shot: aimed at ma() it passes through,
    // aimed at bear() it knocks the ally out.
    shot->setDestChara(dest);
    shot->setPosition(position);
    return shot;
}

class Summon : public BattleFixture {
protected:
    void giveBearAllies(CharaList allies) {
        GameManager::getInstance()->getRefPlayerChara()->setNakamaCharaList(std::move(allies));
    }
    // Past the entrance, the enemy kept still and its own summons out of the way.
    SC_Main* readyBattle() {
        SC_Main* main = startBattle({"madani"});
        // EXPECT and not ASSERT, because gtest's fatal macros work only in functions that return
        // void.
        EXPECT_TRUE(runUntilUnlocked());
        quietEnemy();
        main->getRefEnemyChara()->getNakamaCharaList().clear();
        return main;
    }
    GameTimer& gauge() const { return *bear()->getRefChara()->getSummonPower(); }
    Button& button() const { return *battle()->getBtnNakama1(); }
    // Looked up anew on each call: null until the ally has arrived and again once it is gone.
    GO_Chara* playerAlly() const { return battle()->getNakamaGo(SC_Main::kNakamaPlayer); }
    // Runs until the bear's ally has started its stamp; false when it never does.
    bool runUntilActing(float limit = 3.0f) {
        for (float t = 0; t < limit; t += kFrame) {
            if (playerAlly() && playerAlly()->getRefChara()->getNakamaState() == NAKAMA_ACTION) return true;
            run(kFrame);
        }
        return false;
    }
};

}  // namespace

TEST_F(Summon, GaugeOfSixtyFiveLightsTheButtonAndCallsTheCheaperAlly) {
    giveBearAllies({allyCosting("madani", 30), allyCosting("malion", 90)});
    SC_Main* main = readyBattle();
    main->lockBattle();
    // 65 covers the cost of 30 but not that of 90, so just one ally can be called. The step of 0
    // below adds no time and still runs the button check.
    gauge().setTime(65);
    main->chargePlayerSummon(0);
    // Tag 1 covers both a lit button and one whose ally is out; it goes back to 0 when the ally
    // ends.
    EXPECT_EQ(button().getTag(), 1);
    EXPECT_EQ(button().getOpacity(), 255);
    run(0.31f);
    EXPECT_NEAR(button().getScale(), 0.6f, 1e-4);

    main->pressNakamaButton();
    // The whole gauge is spent and not just the cost, which would leave 65 - 30 = 35.
    EXPECT_FLOAT_EQ(gauge().getTime(), 0.0f);
    run(0.3f);
    EXPECT_NEAR(button().getScale(), 0.0f, 1e-4) << "the button shrinks away";
    ASSERT_TRUE(playerAlly()) << "the ally arrives after a short wait";
    EXPECT_EQ(playerAlly()->getRefChara()->getCharaId(), "madani");
    EXPECT_EQ(button().getTag(), 1) << "taken while the ally is out";
}

TEST_F(Summon, TheGaugeMustPassTheCostNotJustReachIt) {
    giveBearAllies({allyCosting("madani", 30)});
    SC_Main* main = readyBattle();
    main->lockBattle();
    // At exactly 30 the check must not light the button; one frame of charge then takes the gauge
    // past the cost.
    gauge().setTime(30.0f);
    main->chargePlayerSummon(0);
    EXPECT_NE(button().getTag(), 1);
    EXPECT_FLOAT_EQ(button().getScale(), 0.0f);
    main->chargePlayerSummon(kFrame);
    EXPECT_EQ(button().getTag(), 1);
}

TEST_F(Summon, AnOddCostLightsTheButtonButIsNeverCalled) {
    giveBearAllies({allyCosting("madani", 45)});
    SC_Main* main = readyBattle();
    main->lockBattle();
    gauge().setTime(89.5f);
    // 89.5 is past the cost of 45, which is enough to light the button, yet the press below finds
    // nobody to call.
    main->chargePlayerSummon(0);
    EXPECT_EQ(button().getTag(), 1);
    main->pressNakamaButton();
    run(0.5f);
    EXPECT_FALSE(playerAlly());
    EXPECT_FLOAT_EQ(gauge().getTime(), 89.5f) << "nothing called: the gauge keeps its time";
    EXPECT_EQ(button().getTag(), 1) << "and the button stays hidden";
}

TEST_F(Summon, TheGaugeBarsAndLevelFollowTheTime) {
    giveBearAllies({allyCosting("madani", 30)});
    SC_Main* main = readyBattle();
    struct Case {
        float time;
        float w1, w2, w3;
        const char* level;
    };
    // Each bar stands for 30 units and is 620 wide when full: at 75 the first two are full and the
    // third shows 15 / 30 * 620 = 310. The level is the number of full bars, here 2.
    const Case kCases[] = {{0, 0, 0, 0, "LV0"},      {15, 310, 0, 0, "LV0"},     {30, 620, 0, 0, "LV1"},
                           {45, 620, 310, 0, "LV1"}, {75, 620, 620, 310, "LV2"}, {90, 620, 620, 620, "LV3"}};
    for (const Case& c : kCases) {
        gauge().setTime(c.time);
        main->updateSummonPower();
        Sprite* bg = main->getSpSummonPowerBg();
        EXPECT_NEAR(bg->getChildByTag<Sprite>(1)->getTextureRect().size.width, c.w1, 0.01f) << c.time;
        EXPECT_NEAR(bg->getChildByTag<Sprite>(2)->getTextureRect().size.width, c.w2, 0.01f) << c.time;
        EXPECT_NEAR(bg->getChildByTag<Sprite>(3)->getTextureRect().size.width, c.w3, 0.01f) << c.time;
        EXPECT_EQ(main->getSpStampMenu()->getChildByTag<Label>(1)->getString(), c.level) << c.time;
    }
}

TEST_F(Summon, AnAllysAttackAndDefenceGrowWithEveryTenCalls) {
    struct Case {
        int earlierCalls;
        int bonus;
    };
    // The bonus is (earlierCalls + 1) / 10 in whole numbers, capped at 30, because the current
    // call counts too: 8 earlier calls give 9 / 10 = 0, 9 give 10 / 10 = 1, and 1000 would give
    // 100 but stays at 30.
    const Case kCases[] = {{0, 0}, {8, 0}, {9, 1}, {298, 29}, {299, 30}, {1000, 30}};
    giveBearAllies({allyCosting("madani", 30)});
    SC_Main* main = readyBattle();
    main->lockBattle();
    GameManager* gm = GameManager::getInstance();
    // A separate record with the same id as the ally: the count is kept per kind of character and
    // not per object.
    RefPtr<RefChara> probe = StampFactory::getInstance()->createChara("madani");
    const int callerMa = bear()->getRefChara()->getMa()->getValue();
    for (const Case& c : kCases) {
        // The count carries over between cases, so the difference is added: the first case leaves
        // it at 1, and the second adds 8 - 1 = 7.
        gm->addEnemySummonCnt(*probe, c.earlierCalls - gm->getEnemySummonCnt(*probe));
        main->summonsNakama(bear(), bear()->getRefChara()->getNakamaCharaList()[0].get());
        run(0.2f);
        ASSERT_TRUE(playerAlly()) << c.earlierCalls;
        RefChara* chara = playerAlly()->getRefChara();
        EXPECT_EQ(gm->getEnemySummonCnt(*probe), c.earlierCalls + 1);
        EXPECT_EQ(chara->getAtk()->getValue(), callerMa + c.bonus) << "after " << c.earlierCalls << " calls";
        EXPECT_EQ(chara->getDef()->getMax(), callerMa + c.bonus);
        EXPECT_EQ(chara->getSummonOwnerChara(), bear()->getRefChara());
        EXPECT_EQ(playerAlly()->getHitWidth(), 150);
        EXPECT_EQ(playerAlly()->getDestChara(), ma());
        EXPECT_EQ(playerAlly()->getOwnChara(), bear());
        // Without this the next case's playerAlly() could still return this ally.
        playerAlly()->removeFromParent();
    }
}

TEST_F(Summon, TheAllyWalksInSaysItsLineAndActs) {
    giveBearAllies({allyCosting("madani", 30)});
    SC_Main* main = readyBattle();
    // Called directly, so neither the gauge nor the button takes part.
    main->summonsNakama(bear(), bear()->getRefChara()->getNakamaCharaList()[0].get());
    EXPECT_FALSE(playerAlly()) << "the caller speaks first";
    ASSERT_TRUE(runUntilActing());
    EXPECT_EQ(countLines(main, "マダニ\nまいれクマー！！"), 1);
    GO_Chara* ally = playerAlly();
    EXPECT_NEAR(ally->getPositionX(), bear()->getFirstPosi().x + 100, 1.0f) << "home - 300 + 400";
    EXPECT_TRUE(ally->getRefChara()->getCmdStampList()[0]->getPlaying());
    EXPECT_FALSE(ally->getSpPower()->isVisible()) << "allies show no hp bar";
}

TEST_F(Summon, AHostileProjectileEndsAnActingAllyInThatFrame) {
    giveBearAllies({allyCosting("madani", 30)});
    SC_Main* main = readyBattle();
    main->summonsNakama(bear(), bear()->getRefChara()->getNakamaCharaList()[0].get());
    ASSERT_TRUE(runUntilActing());
    GO_Chara* ally = playerAlly();
    RefChara* chara = ally->getRefChara();
    chara->getCmdStampList()[0]->setPlaying(true);  // however short its own skill is
    const int hp = chara->getHp()->getValue();
    Node* shots = main->getLayerManager()->getChildByTag(SC_Main::kLayerProjectile);

    // The bear's own shot passes through its ally.
    auto friendly = shotAt(ally->getPosition(), ma());
    shots->addChild(friendly);
    run(kFrame);
    EXPECT_EQ(chara->getNakamaState(), NAKAMA_ACTION);
    // Marked for removal so that the next frame tests the hostile shot alone.
    friendly->setFlagDelete(true);

    // The enemy's shot aimed at the bear's side knocks it out, and it starts leaving at once.
    shots->addChild(shotAt(ally->getPosition(), bear()));
    run(kFrame);
    EXPECT_FALSE(chara->getCmdStampList()[0]->getPlaying());
    EXPECT_EQ(chara->getNakamaState(), NAKAMA_END);
    EXPECT_EQ(chara->getHp()->getValue(), hp) << "allies lose no hp";
    EXPECT_EQ(button().getTag(), 0) << "the button may light again";

    run(1.0f);
    EXPECT_FALSE(playerAlly()) << "gone once it has faded";
}

TEST_F(Summon, TheEnemyCallsAnAllyWhenItsGaugePassesTheCostAndOnlyOneAtATime) {
    SC_Main* main = readyBattle();
    main->lockBattle();
    RefChara* enemy = main->getRefEnemyChara();
    enemy->setNakamaCharaList({allyCosting("magamo", 30)});
    enemy->getSummonPower()->setTime(29.9f);
    main->chargeEnemySummon(0.05f, nullptr);
    EXPECT_FALSE(main->getNakamaGo(SC_Main::kNakamaEnemy) || enemy->getSummonPower()->getTime() == 0.0f)
        << "29.95 has not passed 30";
    // 29.95 + 0.1 = 30.05 passes the cost. The gauge empties within this call, while the ally
    // needs some frames to arrive.
    main->chargeEnemySummon(0.1f, nullptr);
    EXPECT_FLOAT_EQ(enemy->getSummonPower()->getTime(), 0.0f);
    run(0.2f);
    GO_Chara* ally = main->getNakamaGo(SC_Main::kNakamaEnemy);
    ASSERT_TRUE(ally);
    EXPECT_FALSE(main->isPlayer(ally));
    EXPECT_EQ(ally->getDestChara(), bear());

    enemy->getSummonPower()->setTime(60);
    // The second argument is the ally that is already out, null when there is none. With one
    // given, time still builds up but is not spent.
    main->chargeEnemySummon(kFrame, ally);
    EXPECT_GT(enemy->getSummonPower()->getTime(), 60.0f) << "no second ally while one is out";
}

TEST_F(Summon, AnAttackingFighterThatRunsIntoTheAllyTakesItsHitAndEndsIt) {
    SC_Main* main = readyBattle();
    main->lockBattle();
    RefChara* enemy = main->getRefEnemyChara();
    enemy->setNakamaCharaList({allyCosting("magamo", 30)});
    main->summonsNakama(ma(), enemy->getNakamaCharaList()[0].get());
    run(0.5f);
    GO_Chara* ally = main->getNakamaGo(SC_Main::kNakamaEnemy);
    ASSERT_TRUE(ally);
    // Set by hand so that the false below is the work of playerVsNakama.
    ally->getRefChara()->getCmdStampList()[0]->setPlaying(true);
    ally->setAttackPoint(3);
    const int hp = bear()->getRefChara()->getHp()->getValue();

    bear()->setPosition(ally->getPosition());
    bear()->setState(GO_STATE_ATTACK);
    // No frame runs from here on, so the two steps are called by hand and in order: the collision
    // hurts the bear and stops the ally's stamp, then isRemoveNakama finds the ally finished and
    // moves it to NAKAMA_END.
    main->playerVsNakama(bear(), ally);
    EXPECT_LT(bear()->getRefChara()->getHp()->getValue(), hp);
    EXPECT_EQ(ally->getState(), GO_STATE_DAMAGE);
    EXPECT_FALSE(ally->getRefChara()->getCmdStampList()[0]->getPlaying());
    main->isRemoveNakama(ally);
    EXPECT_EQ(ally->getRefChara()->getNakamaState(), NAKAMA_END);
}
