// The character catalogue: what every row must hold whatever its values, and the design's worked
// cases (the levelled madani, the upgraded lion, madagascar's residents).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/core/GameManager.h"
#include "game/data/MissionFactory.h"
#include "game/data/RefCharaKind.h"
#include "game/data/StampFactory.h"
#include "game/stamps/RefStampLion.h"
#include "game/stamps/RefStampMadani.h"

using namespace bb;

namespace {

// Dereferencing here means a null factory would break at this one place and the tests can chain
// createChara directly.
StampFactory& factory() { return *StampFactory::getInstance(); }

std::vector<std::string> allyIds(RefChara& chara) {
    std::vector<std::string> ids;
    for (const auto& ally : chara.getNakamaCharaList()) ids.push_back(ally->getCharaId());
    return ids;
}

// Fresh statuses start full.
void expectFull(const RefStatus* status, int atLeast, const char* what) {
    SCOPED_TRACE(what);
    // ASSERT_NE returns from this helper alone when the status is null. The calling test carries
    // on with its next line, so a caller that dereferences the same status needs a check of its
    // own.
    ASSERT_NE(status, nullptr);
    // The floor is a parameter because the hp, atk, def and spd of a row must be at least 1, while
    // its ma may be 0.
    EXPECT_GE(status->getMax(), atLeast);
    EXPECT_EQ(status->getValue(), status->getMax());
}

// Descriptions are two or three short lines (the panels show no more); the rest have none.
void expectDescriptionFits(const std::string& text) {
    if (text.empty()) return;
    // Lines are newlines plus one, so "a\nb" has one newline and counts as two lines. A trailing
    // newline counts as a further line, so a text ending in one can fail here.
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    EXPECT_TRUE(lines == 2 || lines == 3) << text;
}

// A Ma's own stamp: a skill class of its own, a picture, a charge, and the stamp defaults.
void expectMaStamp(const RefStamp& stamp) {
    SCOPED_TRACE(stamp.getImgId());
    // typeid on a reference gives the dynamic type of a polymorphic object, so a stamp built as
    // plain RefStamp fails even though each stamp is handled here through its base class.
    EXPECT_NE(typeid(stamp), typeid(RefStamp)) << "a row without its skill class";
    EXPECT_FALSE(stamp.getImgId().empty());
    EXPECT_GT(stamp.getTimer()->getLimitTimer(), 0.0f);
    EXPECT_EQ(stamp.getTimer()->getTime(), 0.0f);
    EXPECT_EQ(stamp.getState(), STAMP_READY);
    EXPECT_EQ(stamp.getRank(), 0);
    EXPECT_EQ(stamp.getMoney(), 0);
}

// Covers both stamp lists of a character. Texts are measured here and not in expectMaStamp,
// because the levelled madani test calls that helper alone: its drain has a one-line text that
// would fail the two-or-three-line rule.
void expectMaStamps(const RefChara& chara) {
    EXPECT_FALSE(chara.getCmdStampList().empty()) << "every character can act";
    // The loop runs over pointers because putting the lists themselves in the braces would copy
    // both of them. An empty auto list is allowed and adds no checks.
    for (const auto* list : {&chara.getCmdStampList(), &chara.getAutoStampList()}) {
        for (const auto& stamp : *list) {
            expectMaStamp(*stamp);
            expectDescriptionFits(stamp->getDetail());
        }
    }
}

// The level is a string so that the tests can also build ids with odd endings such as "abc" or
// "7-extra".
std::string madaniId(const std::string& level) { return std::string(kMadaniDiffPrefix) + level; }

}  // namespace

// Takes its ids from the factory, so a row added to the catalogue is checked without touching this
// test. The set serves twice: a duplicate id makes it smaller than the vector, and it is the
// lookup that proves every ally is itself a row.
TEST(CharaCatalogue, EveryRowBuildsACompleteRecord) {
    const auto ids = StampFactory::charaIds();
    const std::set<std::string> known(ids.begin(), ids.end());
    EXPECT_EQ(known.size(), ids.size()) << "ids are unique";
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(id.starts_with(kMadaniDiffPrefix)) << "would hide the levelled madani";
        auto chara = factory().createChara(id);
        // A row that builds nothing ends the whole test here, so the rows after it stay unchecked
        // until it builds.
        ASSERT_TRUE(chara);
        EXPECT_NE(typeid(*chara), typeid(RefChara)) << "a row without its character class";
        EXPECT_EQ(chara->getCharaId(), id);
        EXPECT_FALSE(chara->getName().empty());
        EXPECT_FALSE(chara->getImgId().empty());
        expectDescriptionFits(chara->getDetail());
        expectFull(chara->getHp(), 1, "hp");
        expectFull(chara->getAtk(), 1, "atk");
        expectFull(chara->getDef(), 1, "def");
        expectFull(chara->getSpd(), 1, "spd");
        expectFull(chara->getMa(), 0, "ma");
        // A drop is optional. Where there is one it must pay money, and its stamp part stays at
        // the defaults of no id and a chance of 0.
        if (const RefDrop* drop = chara->getDrop()) {
            EXPECT_GT(drop->getMoney(), 0);
            EXPECT_EQ(drop->getStampId1(), "");
            EXPECT_EQ(drop->getDropItemPer(), 0);
        }
        // The level is kept as an int because it is also a factor: the summon cost is 30 per
        // level, so level 2 must cost 60. This relies on the three levels having the values 1, 2
        // and 3.
        const int level = chara->getSummonType();
        EXPECT_TRUE(level >= SUMMON_LV1 && level <= SUMMON_LV3) << level;
        EXPECT_FLOAT_EQ(chara->getTimerSummons()->getLimitTimer(), level * 30.0f);
        // Zero is refused on purpose of the rule: the limit is either -1, for a Ma that does not
        // join, or a positive number of defeats, such as 1 for the tenth madani.
        EXPECT_TRUE(chara->getLimitKill() == -1 || chara->getLimitKill() > 0) << chara->getLimitKill();
        EXPECT_GT(chara->getBaseScale(), 0.0f);
        EXPECT_EQ(chara->getNakamaState(), NAKAMA_ENTER);
        for (const std::string& ally : allyIds(*chara)) {
            EXPECT_TRUE(known.count(ally)) << ally;
            EXPECT_NE(ally, id);
        }
        expectMaStamps(*chara);
    }
}

// Sharing is allowed for the class, as with mash and magicmash, but not for the objects. Two
// builds of one row are compared down to the first stamp and the hp status, since a shared status
// would let a hit on one madani lower the other.
TEST(CharaCatalogue, EveryCallBuildsANewRecord) {
    auto mash = factory().createChara("mash");
    auto magic = factory().createChara("magicmash");
    ASSERT_TRUE(mash && magic);
    EXPECT_EQ(typeid(*mash), typeid(*magic));
    EXPECT_NE(mash.get(), magic.get());

    auto first = factory().createChara("madani");
    auto second = factory().createChara("madani");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->getCmdStampList()[0].get(), second->getCmdStampList()[0].get());
    EXPECT_NE(first->getHp(), second->getHp());
    // Writing 1 through the first record must leave the second at its full 10.
    first->getHp()->setValue(1);
    EXPECT_EQ(second->getHp()->getValue(), 10);
    // The caller holds the only reference.
    EXPECT_EQ(first->getReferenceCount(), 1);
}

// The level of a character depends on how it is reached: madahoshigame is level 2 when built by
// its own id, but as an ally of madagascar it comes at level 1 and costs 30. The override must
// therefore touch the copy built for the island and not the row.
TEST(CharaCatalogue, MadagascarLendsItsResidentsAtLevelOne) {
    auto island = factory().createChara("madagascar");
    ASSERT_TRUE(island);
    EXPECT_EQ(island->getSummonType(), SUMMON_LV2);
    ASSERT_EQ(island->getNakamaCharaList().size(), 4u);
    for (const auto& ally : island->getNakamaCharaList()) {
        SCOPED_TRACE(ally->getCharaId());
        EXPECT_EQ(ally->getSummonType(), SUMMON_LV1);
        EXPECT_FLOAT_EQ(ally->getTimerSummons()->getLimitTimer(), 30.0f);
    }
    // On their own they keep their catalogue level.
    EXPECT_EQ(factory().createChara("madahoshigame")->getSummonType(), SUMMON_LV2);
}

TEST(CharaCatalogue, UnknownIdsYieldNone) {
    // These are near misses, to show that ids match exactly. "chara_kuma" is the bear's id,
    // "madani_diff" stops before the level's dash, "MALION" differs in case, "malion " has a
    // trailing space and "madani_dif-3" has a misspelled prefix.
    for (const char* id : {"chara_kuma", "madani_diff", "MALION", "", "malion ", "madani_dif-3"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(factory().createChara(id));
    }
}

// ---------------------------------------------------------------------------------------
// Levelled madani.

TEST(CharaCatalogue, EveryMadaniLevelInUseBuildsAMadaniThatFights) {
    // Both ends count: level 0 is a fighting madani like the others, and level 10 is the last one
    // that has stamps.
    for (int level = 0; level <= 10; ++level) {
        SCOPED_TRACE(level);
        const std::string id = madaniId(std::to_string(level));
        auto madani = factory().createChara(id);
        ASSERT_TRUE(madani);
        EXPECT_EQ(typeid(*madani), typeid(RefCharaMadani));
        EXPECT_EQ(madani->getCharaId(), id);
        EXPECT_NE(madani->getName().find("マダニ"), std::string::npos) << madani->getName();
        expectFull(madani->getHp(), 1, "hp");
        ASSERT_NE(madani->getDrop(), nullptr);
        EXPECT_GT(madani->getDrop()->getMoney(), 0);
        EXPECT_EQ(madani->getDetailSummons(), "相手のHPを吸収する");
        EXPECT_TRUE(madani->getAutoStampList().empty());
        EXPECT_GE(madani->getCmdStampList().size(), 2u);
        // Texts not measured: a levelled drain carries the one-line text of the summons panel.
        for (const auto& stamp : madani->getCmdStampList()) expectMaStamp(*stamp);
        // Levels 0 to 9 share one picture and one text, and their summon cost lies far above the
        // 90 of a level 3 summon. The tenth differs in each of these and has its own test.
        if (level < 10) {
            // Never offered to the bear.
            EXPECT_EQ(madani->getLimitKill(), -1);
            EXPECT_FLOAT_EQ(madani->getTimerSummons()->getLimitTimer(), 999999.0f);
            EXPECT_EQ(madani->getDetail(), "血を吸う小さい虫。");
            EXPECT_EQ(madani->getImgId(), "chara_madani_s.png");
        }
    }
}

TEST(CharaCatalogue, SeventhMadaniHasFourStampsTheThirdItsBlood) {
    const std::string id = madaniId("7");
    auto madani = factory().createChara(id);
    ASSERT_TRUE(madani);
    EXPECT_EQ(madani->getCharaId(), id);
    EXPECT_EQ(madani->getName(), "マダニLv7");
    const auto& stamps = madani->getCmdStampList();
    // This has to be an ASSERT: the lines below index stamps 2 and 3, and the loop reads a
    // four-entry type table by the same index.
    ASSERT_EQ(stamps.size(), 4u);
    // std::type_info cannot be copied, so the table holds pointers. typeid objects live until the
    // program ends, which keeps the pointers valid.
    const std::type_info* types[] = {&typeid(RefStampMadaniDrain), &typeid(RefStampMadaniJump),
                                     &typeid(RefStampMadaniBlood), &typeid(RefStampMadaniPoison)};
    for (size_t i = 0; i < stamps.size(); ++i) EXPECT_EQ(typeid(*stamps[i]), *types[i]) << i;
    EXPECT_EQ(stamps[2]->getName(), "ブラッド");
    EXPECT_FLOAT_EQ(stamps[2]->getTimer()->getLimitTimer(), 2.0f);
    EXPECT_EQ(stamps[3]->getName(), " ポイズンドレイン")
        << "below the tenth its name keeps the leading space";
    EXPECT_EQ(madani->getLimitKill(), -1);
}

TEST(CharaCatalogue, TenthMadaniJoinsAfterOneDefeat) {
    auto madani = factory().createChara(madaniId("10"));
    ASSERT_TRUE(madani);
    EXPECT_EQ(madani->getLimitKill(), 1);
    EXPECT_EQ(madani->getSummonType(), SUMMON_LV3);
    // Level 3 at 30 per level gives 90, so the tenth follows the ordinary cost rule that the lower
    // levels leave.
    EXPECT_FLOAT_EQ(madani->getTimerSummons()->getLimitTimer(), 90.0f);
    EXPECT_EQ(madani->getImgId(), "chara_madani_maga.png");
    EXPECT_FALSE(madani->getDetail().empty());
    EXPECT_NE(madani->getDetail(), "血を吸う小さい虫。");
    ASSERT_EQ(madani->getCmdStampList().size(), 4u);
    // The poison drain comes first here, while the seventh madani has it last. Code that finds a
    // stamp by position must not assume one order for all levels.
    EXPECT_EQ(typeid(*madani->getCmdStampList()[0]), typeid(RefStampMadaniPoison));
    EXPECT_EQ(madani->getCmdStampList()[0]->getName(), "ポイズンドレイン");
    EXPECT_FALSE(madani->getCmdStampList()[0]->getDetail().empty());  // its poison drain is described
    // A levelled drain keeps its one-line text.
    EXPECT_EQ(madani->getCmdStampList()[1]->getDetail(), "相手のHPを吸収する");
}

// The level is the text after the prefix, up to the next dash. "7-extra" gives 7, while "-5" gives
// nothing because its dash ends the level at once. Leading digits are enough, so "3abc" is level
// 3. Text without a usable number falls back to an unnumbered madani with two stamps, and so does
// 99999999999, which does not fit an int. 11 and 999 are read as numbers but lie above ten, so
// they get no stamps.
TEST(CharaCatalogue, MadaniLevelIsReadBetweenTheFirstTwoDashes) {
    struct Case {
        const char* suffix;
        const char* name;
        size_t stamps;
    };
    const Case cases[] = {
        {"7-extra", "マダニLv7", 4}, {"", "マダニ", 2},   {"abc", "マダニ", 2}, {"-5", "マダニ", 2},
        {"3abc", "マダニLv3", 2},    {"11", "マダニ", 0}, {"999", "マダニ", 0}, {"99999999999", "マダニ", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        const std::string id = madaniId(c.suffix);
        auto madani = factory().createChara(id);
        ASSERT_TRUE(madani);
        // The id is kept exactly as asked for, even when only part of it, or none, was understood
        // as a level.
        EXPECT_EQ(madani->getCharaId(), id);
        EXPECT_EQ(madani->getName(), c.name);
        EXPECT_EQ(madani->getCmdStampList().size(), c.stamps);
    }
    // Above ten it is the plain base record and never chooses a stamp.
    auto beyond = factory().createChara(madaniId("11"));
    EXPECT_EQ(beyond->getHp()->getMax(), 10);
    EXPECT_EQ(beyond->getDrop()->getMoney(), 5);
    // With an empty stamp list there is nothing to choose, so both calls answer false even for
    // null arguments.
    EXPECT_FALSE(beyond->think(nullptr, nullptr, 0.016f));
    EXPECT_FALSE(beyond->thinkWithNakama(nullptr, nullptr, 0.016f));
}

// ---------------------------------------------------------------------------------------
// The upgraded lion.

namespace {

// The lion reads the opening's clear flag through the game manager, with the real missions.
class UpgradedLion : public testing::Test {
protected:
    void SetUp() override {
        // The manager's list and the fixture hold the same mission object, so clearStage marks a
        // stage of the very mission that the manager knows.
        mission_ = MissionFactory::getInstance()->createMission("mission01");
        GameManager::getInstance()->setMissionList({mission_});
    }

    void clearStage(size_t index) {
        // at() throws on an index past the last stage, which fails the test instead of reading
        // beyond the list.
        GameManager::getInstance()->setStageClear(*mission_, *mission_->getStageList().at(index), true);
    }

    RefPtr<RefMission> mission_;
};

}  // namespace

// The flag is read while the lion is being built. A test has to create a new lion after each
// change of the flag, and a lion already built keeps the values it started with.
TEST_F(UpgradedLion, TougherAndHealingOnlyOnceTheOpeningIsCleared) {
    auto before = factory().createChara("malion");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->getHp()->getMax(), 30);
    EXPECT_EQ(before->getCmdStampList().size(), 3u);

    clearStage(0);  // the first stage alone is not enough
    EXPECT_EQ(factory().createChara("malion")->getCmdStampList().size(), 3u);

    // The flag of this second stage decides: the load tests clear it without the first one and get
    // the same 50 hp.
    clearStage(1);
    auto after = factory().createChara("malion");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->getHp()->getMax(), 50);
    EXPECT_EQ(after->getHp()->getValue(), 50);
    ASSERT_EQ(after->getCmdStampList().size(), 4u);
    const RefStamp& cure = *after->getCmdStampList()[3];
    EXPECT_EQ(typeid(cure), typeid(RefStampLionCure));
    EXPECT_EQ(cure.getName(), "");
    EXPECT_EQ(cure.getImgId(), "stamp_lion_premium.png");
    EXPECT_FLOAT_EQ(cure.getTimer()->getLimitTimer(), 3.0f);
    // Its first three stamps and its auto stamp are the same as before.
    EXPECT_EQ(after->getCmdStampList()[2]->getStampId(), "jump");
    ASSERT_EQ(after->getAutoStampList().size(), 1u);
    EXPECT_EQ(typeid(*after->getAutoStampList()[0]), typeid(RefStampLionSea));
    // Nothing else about the lion changes.
    EXPECT_EQ(after->getAtk()->getMax(), 5);
    // The lion built before the clear is not upgraded afterwards.
    EXPECT_EQ(before->getHp()->getMax(), 30);
}
