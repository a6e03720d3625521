/*
 * Tests a fighter's scene object on its own, without a battle around it. SetUp puts one GO_Chara
 * in a fresh scene, backed by a RefChara that holds its hp, base scale and stamps. The tests
 * change one side and read the other: hp drives the bar, while damage and leaving change both the
 * actor and its chara. Timed effects advance through run(), which steps the director at 60 frames
 * a second.
 */
#include <gtest/gtest.h>

#include "engine/action/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/battle/GO_Chara.h"
#include "game/stamps/RefBuff.h"
#include "support/TouchDriver.h"

namespace bb::test {
namespace {

class BattleActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = runFreshScene();
        chara = createWithInit<RefChara>();
        // Hp, scale and stamp are set before setupChara(), which builds the actor's picture, bar
        // and scale from the chara.
        chara->setHp(RefStatus::create(30));
        chara->setBaseScale(0.7f);
        chara->addCmdStamp(makeStamp<RefStamp>());
        actor = GO_Chara::create();
        actor->setupChara(chara.get());
        // The first position and flip are the rest values that knock-back and initState() go back
        // to. They are stored apart from the current position, which is set to the same spot
        // below.
        actor->setFirstPosi({530, 300});
        actor->setFirstFlipX(true);
        actor->setPosition(530, 300);
        scene->addChild(actor);
    }
    void TearDown() override { Director::destroyInstance(); }
    static void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose a step. 0.55 s gives 33 steps.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) Director::getInstance()->step(1.0f / 60.0f);
    }

    RefPtr<RefChara> chara;
    RefPtr<GO_Chara> actor;
};

TEST_F(BattleActorTest, SetupGivesPictureBarAndRestState) {
    EXPECT_EQ(actor->getTag(), GameObject::kTag);
    EXPECT_EQ(actor->getState(), GO_STATE_NORMAL);
    EXPECT_EQ(actor->getStampIndex(), -1);
    EXPECT_FLOAT_EQ(actor->getScale(), 0.7f);
    ASSERT_TRUE(actor->getSpChara() && actor->getSpBack() && actor->getSpPower() && actor->getSpPowerMax());
    EXPECT_FLOAT_EQ(actor->getSpChara()->getContentSize().width, 370);
    EXPECT_FLOAT_EQ(actor->getSpPower()->getContentSize().width, 200);
    chara->getHp()->setValue(15);
    // 15 of 30 hp is half, so the 200 wide bar shrinks to 100. The bar follows when updateStatus()
    // runs, here with no time passing.
    actor->updateStatus(0);
    EXPECT_FLOAT_EQ(actor->getSpPower()->getContentSize().width, 100);
    EXPECT_FLOAT_EQ(actor->getSpPower()->getContentSize().height, 18);
}

TEST_F(BattleActorTest, AddPowerStaysBetweenZeroAndMax) {
    struct Case {
        int start, delta, expected;
        bool dead;
    };
    // Max hp is 30, so 10 + 50 stops at 30 and 10 - 50 stops at 0. The -9 and -10 rows mark the
    // edge between alive and dead. addPower() returns the new hp, not the change.
    const Case cases[] = {{10, 50, 30, false}, {10, -50, 0, true}, {10, -9, 1, false}, {10, -10, 0, true}};
    for (const Case& c : cases) {
        chara->getHp()->setValue(c.start);
        EXPECT_EQ(actor->addPower(c.delta), c.expected);
        EXPECT_EQ(chara->getHp()->getValue(), c.expected);
        EXPECT_EQ(actor->isDead(), c.dead);
    }
}

TEST_F(BattleActorTest, KnockBackStopsTheMotionGoesHomeAndClearsPlaying) {
    for (const bool knock : {true, false}) {
        RefStamp& stamp = *chara->getCmdStampList().front();
        stamp.setPlaying(true);
        actor->setPosition(300, 300);
        // Stands for a stamp's motion. It lasts 5 s, far longer than the 0.55 s run below, so if
        // it has gone, it was stopped and did not simply end.
        auto motion = DelayTime::create(5);
        motion->setTag(GO_Chara::kStampTag);
        actor->runAction(motion);
        actor->effectDamage(knock);
        EXPECT_EQ(actor->getState(), GO_STATE_DAMAGE);
        EXPECT_EQ(actor->getNumberOfRunningActionsByTag(GO_Chara::kStampTag), knock ? 0u : 1u);
        // The damage state is over by now either way. With knock-back the actor is home at 530 and
        // the stamp no longer counts as playing; without it, the actor stays at 300 and the stamp
        // goes on.
        run(0.55f);
        EXPECT_EQ(actor->getState(), GO_STATE_NORMAL) << knock;
        EXPECT_TRUE(actor->isVisible());
        EXPECT_EQ(stamp.getPlaying(), !knock) << knock;
        EXPECT_FLOAT_EQ(actor->getPositionX(), knock ? 530 : 300) << knock;
        actor->stopAllActions();
    }
}

TEST_F(BattleActorTest, InitStateUndoesWhatASkillLeftButNotTheState) {
    actor->setPosition(10, 20);
    actor->setRotation(45);
    actor->setScale(3);
    actor->setState(GO_STATE_ATTACK);
    actor->setGuardBreak(true);
    actor->setAbsorb(true);
    // The test holds its own reference, so the null checked later means the actor let go of the
    // buff, not that the buff was destroyed.
    auto carried = RefBuff::create();
    actor->setBuff(carried.get());
    actor->addChild(Node::create(), 0, GO_Chara::kEffectTag);
    actor->getSpChara()->setRotation(90);
    actor->getSpChara()->setFlippedX(false);
    actor->getSpChara()->addChild(Node::create());

    // Children are cleared in two ways: on the actor, the one with the effect tag goes, and on its
    // picture, the untagged one goes too. The flip returns to the stored first value, true, and
    // the scale to the chara's 0.7.
    actor->initState();
    EXPECT_EQ(actor->getPosition(), Vec2(530, 300));
    EXPECT_FLOAT_EQ(actor->getRotation(), 0);
    EXPECT_FLOAT_EQ(actor->getScale(), 0.7f);
    EXPECT_EQ(actor->getState(), GO_STATE_ATTACK);
    EXPECT_FALSE(actor->getGuardBreak());
    EXPECT_FALSE(actor->getAbsorb());
    EXPECT_EQ(actor->getBuff(), nullptr);
    EXPECT_EQ(actor->getChildByTag(GO_Chara::kEffectTag), nullptr);
    EXPECT_FLOAT_EQ(actor->getSpChara()->getRotation(), 0);
    EXPECT_TRUE(actor->getSpChara()->isFlippedX());
    EXPECT_EQ(actor->getSpChara()->getChildrenCount(), 0u);
}

TEST_F(BattleActorTest, AnAllyLeavesBlinkingAndFadingThenIsMarked) {
    actor->effectNakamaEnd();
    EXPECT_EQ(chara->getNakamaState(), NAKAMA_END);
    // The chara is marked NAKAMA_END at once, but the delete flag waits for the effect: still
    // unset after 0.7 s, set by 0.9 s.
    run(0.7f);
    EXPECT_FALSE(actor->getFlagDelete());
    run(0.2f);
    EXPECT_TRUE(actor->getFlagDelete());
}

TEST_F(BattleActorTest, StateActionsAndDeleteActionAreCallBacks) {
    // stateAttack() hands back an action, so the state changes when the director steps it. That is
    // why a frame runs before each check.
    actor->runAction(actor->stateAttack());
    run(1.0f / 60);
    EXPECT_EQ(actor->getState(), GO_STATE_ATTACK);
    actor->runAction(actor->stateNormal());
    run(1.0f / 60);
    EXPECT_EQ(actor->getState(), GO_STATE_NORMAL);
    auto shot = GameObject::create();
    EXPECT_EQ(shot->getTag(), GameObject::kTag);
    // The shot joins the running scene through the actor before its action starts, so the
    // director's next step reaches it.
    actor->addChild(shot);
    shot->runAction(shot->playDeleteCallFunc());
    run(1.0f / 60);
    EXPECT_TRUE(shot->getFlagDelete());
}

}  // namespace
}  // namespace bb::test
