/*
 * Checks what a hit or a cure does in a running battle: hp, floating numbers, gauges, knock-back,
 * reaction lines and hit boxes. Random draws come from uniform->queue, which each damage test
 * fills in the order the rule takes them, so results are exact numbers. Most tests set fresh stats
 * with setStats(), call damageToChara() once and read the hp lost or the labels added. Tests that
 * hit several times call resetCase() in between, because buffs, actions and labels would otherwise
 * carry over.
 */
#include <gtest/gtest.h>

#include "engine/action/DelayTime.h"
#include "engine/scene/Label.h"
#include "game/battle/GO_Chara.h"
#include "game/battle/StampLineView.h"
#include "game/stamps/RefBuff.h"
#include "support/BattleFixture.h"

namespace bb::test {
namespace {

RefPtr<RefBuff> makeBuff(BuffType type) {
    auto b = RefBuff::create();
    b->setup(100.0f, 5, type);
    return b;
}

void setStats(GO_Chara* go, int maxHp, int def) {
    // A fresh status starts full, which lossOf() relies on: it counts the loss from the maximum,
    // so a hit in one case does not show up in the next.
    go->getRefChara()->setHp(RefStatus::create(maxHp));
    go->getRefChara()->setDef(RefStatus::create(def));
}

int lossOf(GO_Chara* go) {
    return go->getRefChara()->getHp()->getMax() - go->getRefChara()->getHp()->getValue();
}

class BattleDamageTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        startBattle({"magamo"});
        // The Ma walks in during the first second, so it stands at its place before quietEnemy()
        // and the tests begin.
        run(1.0f);
        quietEnemy();
    }
    // Between the cases of a table: no buffs, no floating numbers, the Ma at rest.
    void resetCase() {
        for (GO_Chara* go : {bear(), ma()}) {
            go->getRefChara()->setBuffList({});
            go->setState(GO_STATE_NORMAL);
            go->stopAllActions();
            // A copy of the list, because removeChild() changes the original while the loop is
            // running.
            const auto children = go->getChildren();
            for (const auto& child : children) {
                if (dynamic_cast<Label*>(child.get())) go->removeChild(child.get());
            }
        }
    }
};

// The rule's steps with the three draws chosen by the test: R1 spreads, R2 % 10 == 0 is a
// critical hit, R3 % 3 is added at the end.
TEST_F(BattleDamageTest, DamageRuleStepByStep) {
    // The rows work out as p + b + R1 % n, where p is the amount after buffs less defence, not
    // below 0. A critical hit multiplies that by 1.5 and truncates, then R3 % 3 is added. The
    // critical row with 20 against 5: 15 + 3 + 0 = 18, times 1.5 is 27, plus 5 % 3 = 2 makes 29.
    // In the rows, b is 1 for a max hp of 30 and 3 for 250.
    struct Case {
        const char* what;
        int amount, def, maxHp;
        bool defence;
        BuffType attackerBuff, targetBuff;  // 0 for none
        uint32_t r1, r2, r3;
        int expected;
    };
    const BuffType none = static_cast<BuffType>(0);
    const Case cases[] = {
        // p = 0, b = 1, n = 1: 1 stays 1 when critical, then 0-2 is added.
        {"defence above the amount", 5, 10, 30, true, none, none, 7, 1, 0, 1},
        {"defence above, critical and +2", 5, 10, 30, true, none, none, 7, 0, 2, 3},
        // p = 15, b = 3, n = 2.
        {"20 against 5, max hp 250", 20, 5, 250, true, none, none, 1, 1, 0, 19},
        {"the same, critical and +2", 20, 5, 250, true, none, none, 0, 10, 5, 29},
        // 20 x 1.5 = 30 - 5 = 25, b = 3, n = 3.
        {"attack up", 20, 5, 250, true, BUFF_ATK_UP, none, 2, 1, 0, 30},
        // 20 x 0.5 = 10 - 5 = 5, b = 3, n = 1.
        {"attack down", 20, 5, 250, true, BUFF_ATK_DOWN, none, 0, 1, 0, 8},
        // defence 5 x 1.5 = 7 (truncated): 13, b = 3, n = 2.
        {"defence up", 20, 5, 250, true, none, BUFF_DEF_UP, 0, 1, 0, 16},
        // 19 halved, truncated.
        {"shield", 20, 5, 250, true, none, BUFF_SHIELD, 1, 1, 0, 9},
        // No defence: 5 + 3, n = 1.
        {"defence off", 5, 99, 250, false, none, none, 0, 1, 0, 8},
        // Defence defence clamps a negative amount to 0 before the bonus.
        {"negative amount with defence", -40, 0, 30, true, none, none, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        // Several rows expect the same number, such as 8 for "attack down" and "defence off". A
        // label left from an earlier row would be counted again and break the check for exactly
        // one.
        resetCase();
        setStats(ma(), c.maxHp, c.def);
        if (c.attackerBuff != none) bear()->getRefChara()->addBuff(makeBuff(c.attackerBuff));
        if (c.targetBuff != none) ma()->getRefChara()->addBuff(makeBuff(c.targetBuff));
        uniform->queue = {c.r1, c.r2, c.r3};
        battle()->damageToChara(ma(), bear(), c.amount, false, c.defence);
        EXPECT_EQ(lossOf(ma()), c.expected) << c.what;
        EXPECT_EQ(countLabels(ma(), std::to_string(c.expected)), 1) << c.what;
    }
}

TEST_F(BattleDamageTest, KnockBackCutsTheStampShortButAShieldDoesNot) {
    for (const bool shielded : {false, true}) {
        resetCase();
        setStats(ma(), 250, 0);
        RefStamp& stamp = *ma()->getRefChara()->getCmdStampList().front();
        stamp.setPlaying(true);
        // Longer than the 0.6 s run below, so the motion can disappear only by being stopped.
        auto motion = DelayTime::create(10);
        motion->setTag(GO_Chara::kStampTag);
        ma()->runAction(motion);
        if (shielded) ma()->getRefChara()->addBuff(makeBuff(BUFF_SHIELD));
        // The second draw is 1 because a multiple of 10 would make the hit critical.
        uniform->queue = {0, 1, 0};
        battle()->damageToChara(ma(), bear(), 10, true);
        EXPECT_EQ(ma()->getNumberOfRunningActionsByTag(GO_Chara::kStampTag), shielded ? 1u : 0u) << shielded;
        EXPECT_EQ(ma()->getState(), GO_STATE_DAMAGE);
        run(0.6f);
        // The shield protects the stamp but not the state: the target goes through GO_STATE_DAMAGE
        // and back to normal in both cases, while the stamp still counts as playing under the
        // shield.
        EXPECT_EQ(stamp.getPlaying(), shielded) << shielded;
        EXPECT_EQ(ma()->getState(), GO_STATE_NORMAL);
    }
}

TEST_F(BattleDamageTest, AKnockBackMaySpeakButAShieldedHitNever) {
    const std::string line = bear()->getRefChara()->reActionMsg(REACTION_DAMAGE);
    ASSERT_FALSE(line.empty());
    setStats(bear(), 250, 0);
    // The fourth draw is the reaction chance: 0 is below 30.
    uniform->queue = {0, 1, 0, 0};
    battle()->damageToChara(bear(), ma(), 10, true);
    EXPECT_EQ(countLabels(battle()->getStampLineView(), line), 1);
    // Clears labels on the two fighters but not in the stamp line view. The first line is still
    // there, so a count of 1 after the second hit means no new line was added.
    resetCase();
    bear()->getRefChara()->addBuff(makeBuff(BUFF_SHIELD));
    uniform->queue = {0, 1, 0, 0};
    battle()->damageToChara(bear(), ma(), 10, true);
    EXPECT_EQ(countLabels(battle()->getStampLineView(), line), 1);
    EXPECT_EQ(uniform->queue.size(), 1u);  // no reaction draw at all
}

TEST_F(BattleDamageTest, LastHitStillShowsItsNumberAndFillsBothGauges) {
    setStats(ma(), 30, 0);
    // Two hp against a hit of 10 + 1 = 11: the label shows the full 11, not the 2 that were left
    // to lose.
    ma()->getRefChara()->getHp()->setValue(2);
    const float targetGauge = ma()->getRefChara()->getSummonPower()->getTime();
    const float attackerGauge = bear()->getRefChara()->getSummonPower()->getTime();
    uniform->queue = {0, 1, 0};
    battle()->damageToChara(ma(), bear(), 10, false);
    EXPECT_TRUE(ma()->isDead());
    EXPECT_EQ(countLabels(ma(), "11"), 1);
    // The one taking the hit gains 7 and the one dealing it gains 4, even though this hit is
    // fatal.
    EXPECT_FLOAT_EQ(ma()->getRefChara()->getSummonPower()->getTime(), targetGauge + 7.0f);
    EXPECT_FLOAT_EQ(bear()->getRefChara()->getSummonPower()->getTime(), attackerGauge + 4.0f);
}

TEST_F(BattleDamageTest, AbsorbHealsTheAttackerHalfThePlusOne) {
    setStats(ma(), 250, 5);
    setStats(bear(), 500, 0);
    // Well below the maximum of 500, so the heal has room and is not cut off at the top.
    bear()->getRefChara()->getHp()->setValue(100);
    bear()->setAbsorb(true);
    uniform->queue = {1, 1, 0};
    battle()->damageToChara(ma(), bear(), 20, false);
    EXPECT_EQ(lossOf(ma()), 19);
    // The hit is 15 + 3 + 1 = 19. Half of it in whole numbers is 9, and the extra 1 makes 10, so
    // the bear ends at 110.
    EXPECT_EQ(bear()->getRefChara()->getHp()->getValue(), 100 + 19 / 2 + 1);
}

TEST_F(BattleDamageTest, AnAllysCureHealsItsSummoner) {
    setStats(bear(), 500, 0);
    bear()->getRefChara()->getHp()->setValue(100);
    auto allyChara = createWithInit<RefChara>();
    // The link that sends the cure on: the ally is the target of cureToChara(), but the hp and the
    // green number go to the object of its owner.
    allyChara->setSummonOwnerChara(bear()->getRefChara());
    RefPtr<GO_Chara> ally = battle()->createChara(allyChara.get(), true);
    ally->setName(SC_Main::kNakamaPlayer);
    battle()->cureToChara(ally.get(), 30);
    EXPECT_EQ(bear()->getRefChara()->getHp()->getValue(), 130);
    EXPECT_EQ(countLabels(bear(), "30"), 1);
    EXPECT_EQ(countLabels(ally.get(), "30"), 0);
}

TEST_F(BattleDamageTest, NumbersAreRedForDamageAndZeroGreenForCure) {
    struct Case {
        int amount;
        Color4B colour;
    };
    // The sign picks the colour and the text drops it, so -12 and 12 both read "12". Zero counts
    // as damage and is red.
    const Case cases[] = {{0, {255, 0, 0, 255}}, {-12, {255, 0, 0, 255}}, {12, {0, 200, 0, 255}}};
    for (const Case& c : cases) {
        bear()->removeAllChildren();
        battle()->showDamage(bear(), c.amount);
        ASSERT_EQ(bear()->getChildrenCount(), 1u);
        auto* label = dynamic_cast<Label*>(bear()->getChildren().front().get());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getString(), std::to_string(std::abs(c.amount)));
        EXPECT_EQ(label->getTextColor(), c.colour) << c.amount;
        EXPECT_FLOAT_EQ(label->getFontSize(), 90);
    }
    // The label from the last row is still on the bear, so the new one is read from the back of
    // the list. The third argument marks a critical hit, drawn at 150 instead of 90.
    battle()->showDamage(bear(), -3, true);
    auto* critical = dynamic_cast<Label*>(bear()->getChildren().back().get());
    ASSERT_TRUE(critical);
    EXPECT_FLOAT_EQ(critical->getFontSize(), 150);
}

TEST_F(BattleDamageTest, SidesAndDirections) {
    SC_Main* main = battle();
    // Both allies share the chara of their side's main fighter, and their names mark them as
    // allies.
    RefPtr<GO_Chara> bearAlly = main->createChara(bear()->getRefChara(), true);
    bearAlly->setName(SC_Main::kNakamaPlayer);
    RefPtr<GO_Chara> maAlly = main->createChara(ma()->getRefChara(), false);
    maAlly->setName(SC_Main::kNakamaEnemy);
    struct Case {
        GO_Chara* go;
        bool player;
        GO_Chara* dest;
        int dir;
    };
    // Allies aim at the other side's main fighter, as their own main fighter does. A null object
    // is treated like the enemy side: not a player, aiming at the bear, direction -1.
    const Case cases[] = {{bear(), true, ma(), 1},
                          {bearAlly.get(), true, ma(), 1},
                          {ma(), false, bear(), -1},
                          {maAlly.get(), false, bear(), -1},
                          {nullptr, false, bear(), -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(main->isPlayer(c.go), c.player);
        EXPECT_EQ(main->getDestGo(c.go), c.dest);
        EXPECT_EQ(main->getCharaDirection(c.go), c.dir);
    }
    // Two objects now carry the same chara on each side, and the lookup must still return the main
    // fighter, not the ally.
    EXPECT_EQ(main->getGoFromChara(main->getRefPlayerChara()), bear());
    EXPECT_EQ(main->getGoFromChara(ma()->getRefChara()), ma());
}

TEST_F(BattleDamageTest, OnlyTheSecondObjectsHitBoxCounts) {
    auto a = GameObject::create();
    auto b = GameObject::create();
    a->setPosition(100, 100);
    // A distance of 49 is inside the width of 50. The full width counts as reach to either side of
    // the centre, not half of it.
    b->setPosition(149, 100);
    b->setHitWidth(50);
    b->setHitHeight(10);
    EXPECT_TRUE(battle()->isHitGameObject(a.get(), b.get()));
    EXPECT_FALSE(battle()->isHitGameObject(b.get(), a.get()));  // a's box is 0 x 0
    b->setPosition(150, 100);
    EXPECT_FALSE(battle()->isHitGameObject(a.get(), b.get()));  // strictly less than the box
    // Both axes have to be inside: 20 is less than 50 across, and 9.5 is less than 10 up.
    b->setPosition(120, 109.5f);
    EXPECT_TRUE(battle()->isHitGameObject(a.get(), b.get()));
}

}  // namespace
}  // namespace bb::test
