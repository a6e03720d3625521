/*
 * Exercises stamp records and buffs without a battle scene: charge and play rules, the size
 * formulas, auto stamps, the end-of-play action and the timers. The tests build their own records
 * with makeStamp or RefBuff::create, so no record passes from one test to another. Time is set on
 * the charge timer by hand or stepped through a local ActionManager, which keeps the boundary
 * values exact. The formula tests go through actorWith, whose result owns a bear character with
 * the given attack and defence.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Node.h"
#include "game/data/RefCharaKind.h"
#include "game/stamps/RefBuff.h"
#include "game/stamps/RefStampLion.h"
#include "game/stamps/RefStampMadagascar.h"
#include "game/stamps/RefStampManjusaka.h"
#include "game/stamps/RefStampMarcchagall.h"
#include "game/stamps/RefStampMarimo.h"

using namespace bb;

namespace {

// Stands in for a battle actor: the size formulas only read its character.
struct TestActor {
    RefPtr<RefChara> chara;
    RefChara* getRefChara() const { return chara.get(); }
};

// Both statuses are set, so a test can vary one and hold the other at 1 to see which of them a
// formula reads.
TestActor actorWith(int atk, int def) {
    TestActor actor{RefCharaBear::create()};
    actor.chara->setAtk(RefStatus::create(atk));
    actor.chara->setDef(RefStatus::create(def));
    return actor;
}

}  // namespace

TEST(StampRecord, InitGivesAReadyStampWithAHundredSecondCharge) {
    auto stamp = makeStamp<RefStamp>();
    ASSERT_TRUE(stamp);
    EXPECT_FLOAT_EQ(stamp->getTimer()->getLimitTimer(), 100.0f);
    EXPECT_EQ(stamp->getTimer()->getTime(), 0.0f);
    EXPECT_EQ(stamp->getState(), STAMP_READY);
    EXPECT_FALSE(stamp->getPlaying());
    EXPECT_EQ(stamp->getBattleNum(), 0);
    EXPECT_EQ(stamp->getRank(), 0);
    EXPECT_EQ(stamp->getMoney(), 0);
    EXPECT_EQ(stamp->getName(), "");
    EXPECT_EQ(stamp->getStampId(), "");
}

TEST(StampRecord, SetupStoresEverythingButTheStampId) {
    auto stamp = makeStamp<RefStamp>();
    stamp->setup("name", "one\ntwo", "pic.png", STAMP_RANK_MAJI_RARE, 450, 4.5f);
    EXPECT_EQ(stamp->getName(), "name");
    EXPECT_EQ(stamp->getDetail(), "one\ntwo");
    EXPECT_EQ(stamp->getImgId(), "pic.png");
    EXPECT_EQ(stamp->getRank(), 30);
    EXPECT_EQ(stamp->getMoney(), 450);
    EXPECT_FLOAT_EQ(stamp->getTimer()->getLimitTimer(), 4.5f);
    // setup takes no id, so the id keeps the value it had after makeStamp.
    EXPECT_EQ(stamp->getStampId(), "");
}

TEST(StampRecord, PlayableOnlyWhenChargedAndReady) {
    struct Case {
        float time;
        StampState state;
        bool playable;
    };
    const float limit = 3.0f;
    // nextafter(3, 0) is the largest float below 3, so the first two rows show that a charge
    // counts from the limit itself on, with no tolerance below it. The other states block even a
    // full timer.
    const Case cases[] = {
        {std::nextafter(limit, 0.0f), STAMP_READY, false},
        {limit, STAMP_READY, true},
        {limit, STAMP_ASLEEP, false},
        {limit, STAMP_SEALED, false},
        {0.0f, STAMP_READY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " state " << c.state);
        auto stamp = makeStamp<RefStamp>();
        stamp->getTimer()->setLimitTimer(limit);
        stamp->getTimer()->setTime(c.time);
        stamp->setState(c.state);
        EXPECT_EQ(stamp->doCmdStampPlay(), c.playable);
    }
}

TEST(StampRecord, AttackPointTruncatesBeforeTheOwnedCopiesFactor) {
    struct Case {
        int base;
        float rate;
        float coef;
        int atk;
        int battleNum;
        int expected;
    };
    // The copies factor is 1 + battleNum / 9 and is applied to an already truncated size: one copy
    // gives 11 * 10/9 = 12.2, returned as 12, and nine give 11 * 2 = 22. With attack 0 and no
    // copies the base 8 comes back unchanged.
    const Case cases[] = {
        {10, 1.0f, 1.2f, 1, 0, 11},  // inner 11, not 11.2
        {10, 1.0f, 1.2f, 1, 1, 12},  // factor 10/9
        {10, 1.0f, 1.2f, 1, 9, 22},  // factor 2
        {20, 2.0f, 1.5f, 5, 3, 45}, {12, 0.75f, 1.25f, 1, 4, 17}, {8, 1.0f, 1.0f, 0, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.base << "/" << c.rate << "/" << c.coef << " copies " << c.battleNum);
        auto stamp = makeStamp<RefStamp>();
        stamp->setBattleNum(c.battleNum);
        const TestActor actor = actorWith(c.atk, 1);
        EXPECT_EQ(stamp->calcAttackPoint(c.base, c.rate, &actor, c.coef), c.expected);
    }
}

TEST(StampRecord, CurePointReadsDefenceNotAttack) {
    auto stamp = makeStamp<RefStamp>();
    stamp->setBattleNum(1);
    const TestActor strong = actorWith(9, 1);
    const TestActor weak = actorWith(1, 1);
    EXPECT_EQ(stamp->calcCurePoint(10, 1.0f, &strong, 1.2f), 12);
    EXPECT_EQ(stamp->calcCurePoint(10, 1.0f, &weak, 1.2f), 12);
    // The equal cures above could also come from actors that do not really differ; an attack of 9
    // must move the attack formula away from 12.
    EXPECT_NE(stamp->calcAttackPoint(10, 1.0f, &strong, 1.2f), stamp->calcCurePoint(10, 1.0f, &strong, 1.2f));
}

TEST(StampRecord, OncePerBattleAutoStampsFireOnTheirFirstAskWhateverTheTimer) {
    using Maker = RefPtr<RefStamp> (*)();
    const Maker makers[] = {makeStamp<RefStampLionSea>, makeStamp<RefStampMadagascarWorld>,
                            makeStamp<RefStampManjusakaChange>, makeStamp<RefStampMarcchagallChange>,
                            makeStamp<RefStampMarimoAkanco>};
    for (const Maker make : makers) {
        auto stamp = make();
        auto* once = dynamic_cast<RefStampOncePerBattle*>(stamp.get());
        ASSERT_NE(once, nullptr);
        EXPECT_FALSE(once->getPlayed());
        EXPECT_FALSE(stamp->getTimer()->isFull());
        // These rules decide without an actor, so null is enough here. The yes itself marks the
        // stamp as played, and that blocks the second ask even with a full timer.
        EXPECT_TRUE(stamp->doAutoStampPlay(nullptr, nullptr));
        EXPECT_TRUE(once->getPlayed());
        stamp->getTimer()->setTime(stamp->getTimer()->getLimitTimer());
        EXPECT_FALSE(stamp->doAutoStampPlay(nullptr, nullptr));
    }
    // A stamp without its own rule never fires by itself.
    auto plain = makeStamp<RefStampLionBeam>();
    plain->getTimer()->setTime(plain->getTimer()->getLimitTimer());
    EXPECT_FALSE(plain->doAutoStampPlay(nullptr, nullptr));
}

TEST(StampRecord, EndStepClearsPlayingWhenTheSequenceReachesIt) {
    auto stamp = makeStamp<RefStamp>();
    stamp->setPlaying(true);
    auto actor = Node::create();
    ActionManager actions;
    actions.addAction(Sequence::create(DelayTime::create(0.5f), stamp->playEndAction()), actor.get(), false);
    actions.update(0.3f);
    EXPECT_TRUE(stamp->getPlaying());
    // The two updates add up to 0.6, past the delay of 0.5, so the end step runs within this one.
    actions.update(0.3f);
    EXPECT_FALSE(stamp->getPlaying());
}

TEST(StampRecord, EndStepDoesNotKeepTheStampAlive) {
    auto stamp = makeStamp<RefStamp>();
    // The weak pointer watches without owning. If the end action held a strong reference, the
    // stamp would outlive the reset below and the check would fail.
    WeakPtr<RefStamp> watch = stamp;
    auto end = stamp->playEndAction();
    stamp = nullptr;
    EXPECT_FALSE(watch);
    auto actor = Node::create();
    ActionManager actions;
    actions.addAction(end, actor.get(), false);
    actions.update(0.1f);  // runs on a stamp that is gone: nothing happens
    EXPECT_TRUE(end->isDone());
}

TEST(StampRecord, EmptyChargeTimerIsRefused) {
    auto stamp = makeStamp<RefStamp>();
    stamp->setTimer(std::make_unique<GameTimer>(2.0f));
    // The null is dropped and the timer of 2.0 stays in place.
    stamp->setTimer(nullptr);
    ASSERT_NE(stamp->getTimer(), nullptr);
    EXPECT_FLOAT_EQ(stamp->getTimer()->getLimitTimer(), 2.0f);
}

TEST(StampBuff, SetupGivesAFreshTickTimerAndDefaults) {
    auto buff = RefBuff::create();
    // A new buff has no timer until setup makes one, so getTimer can be null before that.
    EXPECT_EQ(buff->getTimer(), nullptr);
    EXPECT_EQ(buff->getType(), "");
    // Other values go in first, so the zero and false checks below prove that setup resets these
    // fields and not just that they start that way.
    buff->setIndex(3);
    buff->setHit(true);
    buff->setValue01(0.5f);
    RefBuff* same = buff->setup(5.0f, 10, BUFF_POISON);
    EXPECT_EQ(same, buff.get());
    ASSERT_NE(buff->getTimer(), nullptr);
    EXPECT_FLOAT_EQ(buff->getTimer()->getLimitTimer(), 5.0f);
    EXPECT_EQ(buff->getTimer()->getTime(), 0.0f);
    EXPECT_EQ(buff->getCnt(), 10);
    EXPECT_EQ(buff->getBuffType(), BUFF_POISON);
    EXPECT_EQ(buff->getIndex(), 0);
    EXPECT_FALSE(buff->getHit());
    EXPECT_EQ(buff->getValue01(), 0.0f);
    EXPECT_EQ(buff->getReferenceCount(), 1);  // setup takes no hidden reference
}
