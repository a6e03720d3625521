/*
 * Checks the rules of a single character record with hand-made stamps, allies and buffs instead of
 * catalogue rows. The helpers give each part just enough identity to be told apart, and the lists
 * are then compared as lists of ids, so order and length are tested together. The cases go from
 * the defaults of a new record through changes to its lists to fullCare, which brings a used
 * record back to a state fit for battle. Several also pin ownership: what a record releases, what
 * it refuses to store and what it merely points at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/RefCharaKind.h"

using namespace bb;

namespace {

// Uses the plain base stamp, because these tests need an id, a timer and flags but no skill.
RefPtr<RefStamp> stampWithId(const std::string& id) {
    auto stamp = makeStamp<RefStamp>();
    stamp->setStampId(id);
    return stamp;
}

// The class is madani whatever the id says. The id is ordinary data set afterwards, so one class
// can stand in for any ally in the list tests.
RefPtr<RefChara> charaWithId(const std::string& id) {
    RefPtr<RefChara> chara = RefCharaMadani::create();
    chara->setCharaId(id);
    return chara;
}

std::vector<std::string> stampIds(const StampList& list) {
    std::vector<std::string> ids;
    for (const auto& stamp : list) ids.push_back(stamp->getStampId());
    return ids;
}

std::vector<std::string> charaIds(const CharaList& list) {
    std::vector<std::string> ids;
    for (const auto& chara : list) ids.push_back(chara->getCharaId());
    return ids;
}

// The default count of 5 is above zero, so a buff whose count was cut to 0 can be told from one
// left alone.
RefPtr<RefBuff> buffOf(BuffType type, int count = 5) {
    auto buff = RefBuff::create();
    buff->setup(1.0f, count, type);
    return buff;
}

}  // namespace

TEST(CharaRecord, FreshCharacterHasTheDocumentedDefaults) {
    auto chara = RefCharaMagamo::create();
    ASSERT_TRUE(chara);
    EXPECT_EQ(chara->getCharaId(), "");
    EXPECT_EQ(chara->getName(), "");
    EXPECT_EQ(chara->getDetailSummons(), "");
    // The five statuses exist from the start with a maximum of 0, so readers may use them before
    // any setter has run.
    for (RefStatus* status :
         {chara->getHp(), chara->getAtk(), chara->getDef(), chara->getSpd(), chara->getMa()}) {
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->getMax(), 0);
        EXPECT_EQ(status->getValue(), 0);
    }
    EXPECT_EQ(chara->getDrop(), nullptr);
    EXPECT_EQ(chara->getStatusState(), 0);
    EXPECT_EQ(chara->getNakamaState(), NAKAMA_ENTER);
    EXPECT_EQ(chara->getLimitKill(), -1);
    EXPECT_EQ(chara->getSummonPriority(), 0);
    EXPECT_EQ(chara->getSummonOwnerChara(), nullptr);
    EXPECT_FLOAT_EQ(chara->getBaseScale(), 0.5f);
    // Level 3 is stored, but the cost stays 10 until setupSummonType is called.
    EXPECT_EQ(chara->getSummonType(), SUMMON_LV3);
    EXPECT_FLOAT_EQ(chara->getTimerSummons()->getLimitTimer(), 10.0f);
    EXPECT_EQ(chara->getTimerSummons()->getTime(), 0.0f);
    EXPECT_FLOAT_EQ(chara->getSummonPower()->getLimitTimer(), 90.0f);
    EXPECT_TRUE(chara->getCmdStampList().empty());
    EXPECT_TRUE(chara->getAutoStampList().empty());
    EXPECT_TRUE(chara->getNakamaCharaList().empty());
    EXPECT_TRUE(chara->getBuffList().empty());
    EXPECT_EQ(chara->getModeCombo(), 0);
    EXPECT_EQ(chara->getModeComboDt(), 0.0f);
}

// Levels 1 to 3 replace the cost timer with one of 30 per level. Any other value is still stored
// as the type but leaves the timer as it was, with its default cost of 10.
TEST(CharaRecord, SetupSummonTypeGivesAFreshCostOnlyForTheThreeLevels) {
    struct Case {
        int type;
        float expectedCost;
    };
    const Case cases[] = {{1, 30.0f}, {2, 60.0f}, {3, 90.0f}, {0, 10.0f}, {7, 10.0f}, {-1, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto chara = RefCharaLion::create();
        // The time is set first so that the two outcomes differ: a replaced timer reads 0
        // afterwards, an untouched one still reads 4.
        chara->getTimerSummons()->setTime(4.0f);
        chara->setupSummonType(static_cast<SummonType>(c.type));
        EXPECT_EQ(chara->getSummonType(), c.type);
        EXPECT_FLOAT_EQ(chara->getTimerSummons()->getLimitTimer(), c.expectedCost);
        // A new cost timer starts empty; an unchanged one keeps its time.
        EXPECT_EQ(chara->getTimerSummons()->getTime(), c.expectedCost == 10.0f ? 4.0f : 0.0f);
    }
}

TEST(CharaRecord, ChangeStampListReplacesInsideAndAppendsPastTheEnd) {
    auto chara = RefCharaBear::create();
    chara->addCmdStamp(stampWithId("A"));
    chara->addCmdStamp(stampWithId("B"));
    chara->changeStampList(stampWithId("C"), 1);
    EXPECT_EQ(stampIds(chara->getCmdStampList()), (std::vector<std::string>{"A", "C"}));
    // Index 5 lies past the end of a two-stamp list, so D is appended at index 2 and no empty
    // places are made in between.
    chara->changeStampList(stampWithId("D"), 5);
    EXPECT_EQ(stampIds(chara->getCmdStampList()), (std::vector<std::string>{"A", "C", "D"}));
    chara->changeStampList(stampWithId("E"), -1);  // refused, nothing changes
    chara->changeStampList(nullptr, 0);
    EXPECT_EQ(stampIds(chara->getCmdStampList()), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_TRUE(chara->getAutoStampList().empty());
}

TEST(CharaRecord, ReplacedStampIsReleased) {
    auto chara = RefCharaBear::create();
    auto old = stampWithId("A");
    WeakPtr<RefStamp> watch = old;
    // The move matters: it leaves the list as the only owner. Had this test kept its own
    // reference, the stamp would outlive the replacement and the weak pointer would stay set.
    chara->addCmdStamp(std::move(old));
    chara->changeStampList(stampWithId("B"), 0);
    EXPECT_FALSE(watch);
}

TEST(CharaRecord, AllyListChangesAndRemovalById) {
    auto bear = RefCharaBear::create();
    bear->changeCharaList(charaWithId("madani"), 0);
    bear->changeCharaList(charaWithId("magamo"), 3);
    // Index 2 equals the size of the list at this point, which already counts as past the end. The
    // first valid index for replacing is therefore size minus one.
    bear->changeCharaList(charaWithId("madani"), 2);
    EXPECT_EQ(charaIds(bear->getNakamaCharaList()), (std::vector<std::string>{"madani", "magamo", "madani"}));
    bear->changeCharaList(charaWithId("mash"), 1);
    EXPECT_EQ(charaIds(bear->getNakamaCharaList()), (std::vector<std::string>{"madani", "mash", "madani"}));

    // Removal is by id: a different record with the same id takes every match with it.
    bear->changeCharaList(charaWithId("magamo"), 1);
    // The list is madani, magamo, madani here, so one call removes two entries. The temporary
    // record lives until the end of this statement, long enough for its id to be compared.
    bear->removeCharaList(charaWithId("madani").get());
    EXPECT_EQ(charaIds(bear->getNakamaCharaList()), (std::vector<std::string>{"magamo"}));
    bear->removeCharaList(nullptr);
    EXPECT_EQ(bear->getNakamaCharaList().size(), 1u);
}

TEST(CharaRecord, StampLookupAndPlayingLookOnlyAtCommandStamps) {
    auto chara = RefCharaMadani::create();
    EXPECT_EQ(chara->getStampById("x"), nullptr);
    EXPECT_FALSE(chara->isPlayingStamp());

    auto autoStamp = stampWithId("auto");
    // The auto stamp is playing from the start, so the checks below would fail if isPlayingStamp
    // or getStampById looked at the auto list too.
    autoStamp->setPlaying(true);
    chara->addAutoStamp(autoStamp);
    auto first = stampWithId("twin");
    chara->addCmdStamp(stampWithId("solo"));
    chara->addCmdStamp(first);
    chara->addCmdStamp(stampWithId("twin"));

    // Ids need not be unique within a list. With two twins the lookup gives the one added first.
    EXPECT_EQ(chara->getStampById("twin"), first);
    EXPECT_EQ(chara->getStampById("auto"), nullptr);
    EXPECT_FALSE(chara->isPlayingStamp());
    // The last stamp is the one set playing, which shows that the search does not stop at the
    // first command stamp.
    chara->getCmdStampList().back()->setPlaying(true);
    EXPECT_TRUE(chara->isPlayingStamp());
}

TEST(CharaRecord, OneBuffPerTypeAndRemovalByTypeOrIdentity) {
    auto chara = RefCharaMarimo::create();
    EXPECT_FALSE(chara->isBuff(BUFF_SLEEP));
    auto sleep = buffOf(BUFF_SLEEP);
    EXPECT_TRUE(chara->addBuff(sleep));
    // A second buff of a held type is turned down and not merged, and the return value is how the
    // caller learns of it.
    EXPECT_FALSE(chara->addBuff(buffOf(BUFF_SLEEP)));
    EXPECT_EQ(chara->getBuffList().size(), 1u);
    EXPECT_TRUE(chara->addBuff(buffOf(BUFF_SEAL)));
    EXPECT_FALSE(chara->addBuff(nullptr));
    EXPECT_TRUE(chara->isBuff(BUFF_SLEEP));
    EXPECT_TRUE(chara->isBuff(BUFF_SEAL));

    // By type: the buff stays until the next buff pass, with nothing left to run.
    chara->removeBuffType(BUFF_SLEEP);
    ASSERT_EQ(chara->getBuffList().size(), 2u);
    EXPECT_EQ(sleep->getCnt(), 0);
    EXPECT_EQ(chara->getBuffList()[1]->getCnt(), 5);

    // By identity: another buff of the same type is not the one held.
    chara->removeBuff(buffOf(BUFF_SLEEP).get());
    EXPECT_EQ(chara->getBuffList().size(), 2u);
    chara->removeBuff(sleep.get());
    ASSERT_EQ(chara->getBuffList().size(), 1u);
    EXPECT_EQ(chara->getBuffList()[0]->getBuffType(), BUFF_SEAL);
}

// Every value is first moved away from its resting state, so whatever fullCare touches shows a
// change. The auto stamp is spoiled in the same way to prove that it is left out.
TEST(CharaRecord, FullCareRestoresForBattleButLeavesAutoStampsAlone) {
    auto chara = RefCharaBear::create();
    chara->setHp(RefStatus::create(30));
    chara->getHp()->setValue(3);
    chara->setAtk(RefStatus::create(8));
    chara->getAtk()->setValue(4);
    chara->addBuff(buffOf(BUFF_POISON));
    chara->addBuff(buffOf(BUFF_ATK_DOWN));
    chara->getSummonPower()->setTime(50.0f);

    auto cmd = stampWithId("cmd");
    cmd->getTimer()->setTime(2.0f);
    cmd->setPlaying(true);
    cmd->setState(STAMP_SEALED);
    chara->addCmdStamp(cmd);
    auto autoStamp = stampWithId("auto");
    autoStamp->getTimer()->setTime(1.5f);
    autoStamp->setState(STAMP_ASLEEP);
    chara->addAutoStamp(autoStamp);

    auto ally = charaWithId("madani");
    ally->setHp(RefStatus::create(10));
    ally->getHp()->setValue(1);
    ally->getTimerSummons()->setTime(7.0f);
    chara->getNakamaCharaList().push_back(ally);

    chara->fullCare();

    EXPECT_EQ(chara->getHp()->getValue(), 30);
    EXPECT_EQ(chara->getAtk()->getValue(), 8);
    EXPECT_TRUE(chara->getBuffList().empty());
    EXPECT_EQ(chara->getSummonPower()->getTime(), 0.0f);
    EXPECT_EQ(cmd->getTimer()->getTime(), 0.0f);
    EXPECT_FALSE(cmd->getPlaying());
    EXPECT_EQ(cmd->getState(), STAMP_READY);
    EXPECT_EQ(autoStamp->getTimer()->getTime(), 1.5f);
    EXPECT_EQ(autoStamp->getState(), STAMP_ASLEEP);
    // The care reaches the allies as well: hp goes from 1 to 10 and the summon timer from 7 to 0.
    EXPECT_EQ(ally->getHp()->getValue(), 10);
    EXPECT_EQ(ally->getTimerSummons()->getTime(), 0.0f);
}

TEST(CharaRecord, EmptyStatusesAndTimersAreRefusedSoReadersNeverCrash) {
    auto chara = RefCharaMagenta::create();
    chara->setHp(RefStatus::create(12));
    chara->setHp(nullptr);
    chara->setTimerSummons(nullptr);
    chara->setSummonPower(nullptr);
    EXPECT_EQ(chara->getHp()->getMax(), 12);
    EXPECT_NE(chara->getTimerSummons(), nullptr);
    EXPECT_NE(chara->getSummonPower(), nullptr);
    // fullCare works on the hp and the summon timer, so a null that had slipped in through the
    // setters would be hit here.
    chara->fullCare();
    EXPECT_EQ(chara->getHp()->getValue(), 12);
}

// The owner holds its allies in a list, so an owning reference back would form a cycle that
// reference counting cannot free. The ally keeps a pointer that turns null when the bear is
// destroyed at the end of the inner block.
TEST(CharaRecord, SummonOwnerIsNotOwned) {
    auto ally = RefCharaMadani::create();
    {
        auto owner = RefCharaBear::create();
        ally->setSummonOwnerChara(owner.get());
        EXPECT_EQ(ally->getSummonOwnerChara(), owner.get());
    }
    EXPECT_EQ(ally->getSummonOwnerChara(), nullptr);
}
