/*
 * Tests how the game is loaded and saved, mostly by writing keys into a store, calling load() and
 * comparing the records in memory, or the other way round. A non-empty bear image is what tells a
 * saved game from a new one, so many cases set that key first. The store outlives the manager,
 * which lets a test destroy the manager and load again as after a restart. The later cases feed in
 * numbers outside their ranges and check that they are limited in memory.
 */
#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Random.h"
#include "game/data/MissionFactory.h"
#include "game/data/RefCharaKind.h"
#include "game/data/StampFactory.h"
#include "services/sqlite/SqlitePreferenceStore.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

using namespace bb;
using bb::test::GameManagerTest;
using bb::test::LogCapture;

namespace {

// clang-format off
const std::vector<std::string> kBearStampIds = {
    "stamp_kuma_kee", "stamp_kuma_sha", "stamp_kuma_punch", "stamp_kuma_guard", "stamp_kuma_hiranihirani",
    "stamp_kuma_magokoro", "stamp_kuma_manta", "stamp_kuma_stamp", "stamp_kuma_rolling", "stamp_kuma_shower",
    "stamp_kuma_salmon_missile", "stamp_kuma_shikuzan", "stamp_kuma_tetsuzanko", "stamp_kuma_shockwave",
    "stamp_kuma_coffee", "stamp_kuma_fire",
};

// The order is part of the expectation, and one test below picks malion by its index 2. Of the
// levelled madani the tenth alone is listed.
const std::vector<std::string> kEnemyIds = {
    "madani", "madani_diff-10", "malion", "magamo", "mash", "magicmash", "mandrake", "marimo",
    "madahoshigame", "madazaru", "madalizard", "madamenfukurou", "madagascar", "mamushigusa", "mamushi",
    "matatabi", "mantikan", "mayoerutamashi", "manjusaka", "maskingtape", "mannenhitsu", "mars",
    "malachitegreen", "marigold", "magenta", "marcchagall",
};
// clang-format on

std::vector<std::string> stampIds(const StampList& stamps) {
    std::vector<std::string> ids;
    for (const auto& s : stamps) ids.push_back(s->getStampId());
    return ids;
}

std::vector<std::string> charaIds(const CharaList& charas) {
    std::vector<std::string> ids;
    for (const auto& c : charas) ids.push_back(c->getCharaId());
    return ids;
}

// One number per status is enough, because a loaded bear is expected to have each value equal to
// its maximum.
struct Stats {
    int hp, atk, def, spd, ma;
};

void expectStats(RefChara& c, Stats s) {
    const std::pair<RefStatus*, int> kPairs[] = {
        {c.getHp(), s.hp}, {c.getAtk(), s.atk}, {c.getDef(), s.def}, {c.getSpd(), s.spd}, {c.getMa(), s.ma}};
    for (const auto& [status, expected] : kPairs) {
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->getMax(), expected);
        EXPECT_EQ(status->getValue(), expected);
    }
}

// A saved bear as an older session left it, written key by key.
void writeSavedBear(PreferenceStore& s) {
    // Without this key the load would start a new game and ignore the rest of the saved bear.
    s.setString("chara_kuma_img_id", "chara_kuma.png");
    s.setInt("chara_kuma_max_hp", 120);
    s.setInt("chara_kuma_max_atk", 14);
    s.setInt("chara_kuma_max_def", 9);
    s.setInt("chara_kuma_max_spd", 3);
    s.setInt("chara_kuma_max_ma", 2);
    s.setString("chara_kuma_stamp_00", "stamp_kuma_fire");
    // An unknown stamp sits between two known ones on purpose, so that skipping it moves the guard
    // stamp from the third place to the second.
    s.setString("chara_kuma_stamp_01", "stamp_from_a_newer_version");
    s.setString("chara_kuma_stamp_02", "stamp_kuma_guard");
    s.setString("chara_kuma_nakama_00", "mamushi");
    s.setString("chara_kuma_nakama_01", "nosuchma");
    s.setString("chara_kuma_nakama_02", "");
    s.setString("chara_kuma_nakama_03", "magamo");
    // The doubled word is right: the key is "stamp_", the stamp's id and "_num", and the id itself
    // begins with "stamp_".
    s.setInt("stamp_stamp_kuma_fire_num", 4);
    s.setInt("stamp_stamp_kuma_sha_num", 7);
    s.setInt("game_status_money", 5120);
}

// Counts the writes that land outside any batch.
class BatchWatchingStore : public MemoryPreferenceStore {
public:
    void setBool(std::string_view k, bool v) override {
        note(k);
        MemoryPreferenceStore::setBool(k, v);
    }
    void setInt64(std::string_view k, int64_t v) override {
        note(k);
        MemoryPreferenceStore::setInt64(k, v);
    }
    void setString(std::string_view k, const std::string& v) override {
        note(k);
        MemoryPreferenceStore::setString(k, v);
    }
    void batch(const std::function<void()>& fn) override {
        // Only the outermost call counts, so a batch opened inside another one adds nothing to the
        // total.
        if (depth_ == 0) ++batches;
        ++depth_;
        // The writes happen inside this call, so the depth has to be raised before it and lowered
        // after it for note() to see them as batched.
        fn();
        --depth_;
    }
    std::vector<std::string> unbatched;
    int batches = 0;

private:
    void note(std::string_view k) {
        // The key is kept, not just a count, so a failing test names the write that escaped.
        if (depth_ == 0) unbatched.emplace_back(k);
    }
    int depth_ = 0;
};

}  // namespace

TEST_F(GameManagerTest, LoadBuildsTheCatalogueListsInOrder) {
    gm().load();
    std::vector<std::string> missions;
    for (const auto& m : gm().getMissionList()) missions.push_back(m->getId());
    EXPECT_EQ(missions,
              (std::vector<std::string>{"mission01", "mission02", "mission03", "mission04", "mission05"}));
    ASSERT_EQ(gm().getEventList().size(), 1u);
    EXPECT_EQ(gm().getEventList()[0]->getId(), "event01");
    EXPECT_EQ(charaIds(gm().getEnemyList()), kEnemyIds);
    EXPECT_EQ(stampIds(gm().getStampList()), kBearStampIds);
    ASSERT_NE(gm().getGameStatus(), nullptr);
    EXPECT_EQ(gm().getGameStatus()->getScPath(), "");
}

TEST_F(GameManagerTest, NewGameSavesTheDefaultBearWithOneCopyOfEachStarterStamp) {
    gm().load();
    RefChara* bear = gm().getRefPlayerChara();
    ASSERT_NE(bear, nullptr);
    EXPECT_NE(dynamic_cast<RefCharaBear*>(bear), nullptr);
    EXPECT_EQ(bear->getCharaId(), "chara_kuma");
    EXPECT_EQ(bear->getName(), "ブルノ");
    EXPECT_EQ(bear->getDetail(), "");
    EXPECT_EQ(bear->getImgId(), "chara_kuma.png");
    expectStats(*bear, {30, 1, 1, 1, 1});
    EXPECT_EQ(stampIds(bear->getCmdStampList()),
              (std::vector<std::string>{"stamp_kuma_kee", "stamp_kuma_punch"}));
    EXPECT_TRUE(bear->getNakamaCharaList().empty());

    const struct {
        const char* key;
        std::string value;
    } kStrings[] = {
        {"chara_kuma_img_id", "chara_kuma.png"},
        {"chara_kuma_stamp_00", "stamp_kuma_kee"},
        {"chara_kuma_stamp_01", "stamp_kuma_punch"},
        {"chara_kuma_nakama_00", ""},
        {"chara_kuma_nakama_03", ""},
    };
    for (const auto& e : kStrings) {
        // The key is tested by itself because an empty value is a valid saved slot. The "?"
        // fallback then keeps a missing key from passing as an empty one.
        EXPECT_TRUE(store->hasKey(e.key)) << e.key;
        EXPECT_EQ(store->getString(e.key, "?"), e.value) << e.key;
    }
    // The two kinds of slot differ: stamp slots are written as far as they are used, while the
    // four ally slots are written even when empty.
    EXPECT_FALSE(store->hasKey("chara_kuma_stamp_02"));
    EXPECT_EQ(store->getInt("chara_kuma_max_hp", 0), 30);
    EXPECT_EQ(store->getInt("chara_kuma_max_ma", 0), 1);
    // A new game writes a count for every stamp in the catalogue, so the ones not owned have a
    // stored 0 and not a missing key.
    for (const auto& stamp : gm().getStampList()) {
        const bool starter =
            stamp->getStampId() == "stamp_kuma_kee" || stamp->getStampId() == "stamp_kuma_punch";
        EXPECT_EQ(gm().isGetStamp(*stamp), starter ? 1 : 0) << stamp->getStampId();
        EXPECT_TRUE(store->hasKey("stamp_" + stamp->getStampId() + "_num"));
    }
    EXPECT_EQ(gm().getMoney(), 0);
}

TEST_F(GameManagerTest, SavedGameLoadsAsSavedAndSkipsWhatTheCatalogueNoLongerKnows) {
    writeSavedBear(*store);
    gm().load();
    RefChara* bear = gm().getRefPlayerChara();
    ASSERT_NE(bear, nullptr);
    expectStats(*bear, {120, 14, 9, 3, 2});
    // The slots hold fire, an unknown id and guard. The unknown one leaves no gap, so guard
    // becomes the second stamp.
    EXPECT_EQ(stampIds(bear->getCmdStampList()),
              (std::vector<std::string>{"stamp_kuma_fire", "stamp_kuma_guard"}));
    // Of the four ally slots, the unknown id and the empty one are dropped in the same way, which
    // leaves two allies in slot order.
    EXPECT_EQ(charaIds(bear->getNakamaCharaList()), (std::vector<std::string>{"mamushi", "magamo"}));
    EXPECT_EQ(gm().getMoney(), 5120);
    const auto& stamps = gm().getStampList();
    // Index 15 is the fire stamp, last in the catalogue list, and index 1 is the sha stamp. Their
    // saved counts are 4 and 7.
    EXPECT_EQ(gm().isGetStamp(*stamps[15]), 4) << "owned copies are kept";
    EXPECT_EQ(gm().isGetStamp(*stamps[1]), 7);
    EXPECT_EQ(store->getString("chara_kuma_stamp_01", ""), "stamp_from_a_newer_version")
        << "load writes no slot";
}

// The other keys of the old bear are still there, but the empty image alone makes the load treat
// the save as new. The counts of 4 and 7 must then be written back to 0, or the new player would
// start with the old stamps.
TEST_F(GameManagerTest, AnEmptyBearImageStartsANewGameAndResetsEveryStampCount) {
    writeSavedBear(*store);
    store->setString("chara_kuma_img_id", "");
    gm().load();
    RefChara* bear = gm().getRefPlayerChara();
    EXPECT_EQ(bear->getImgId(), "chara_kuma.png");
    expectStats(*bear, {30, 1, 1, 1, 1});
    EXPECT_EQ(stampIds(bear->getCmdStampList()),
              (std::vector<std::string>{"stamp_kuma_kee", "stamp_kuma_punch"}));
    EXPECT_TRUE(bear->getNakamaCharaList().empty());
    EXPECT_EQ(store->getInt("stamp_stamp_kuma_fire_num", -1), 0);
    EXPECT_EQ(store->getInt("stamp_stamp_kuma_sha_num", -1), 0);
    EXPECT_EQ(store->getString("chara_kuma_nakama_00", "?"), "");
    // The new bear's two stamps, and the old bear's third slot cleared.
    EXPECT_EQ(store->getString("chara_kuma_stamp_00", ""), "stamp_kuma_kee");
    EXPECT_EQ(store->getString("chara_kuma_stamp_02", "?"), "");
}

// A slot the load skipped shifts the stamps after it down; the next save must not leave the
// last of them standing a second time in its old slot.
TEST_F(GameManagerTest, SavingWritesExactlyTheStampsInMemoryAndClearsTheSlotsPastThem) {
    writeSavedBear(*store);
    gm().load();
    // Memory holds fire and guard by now. Saving puts them in slots 00 and 01 and empties slot 02,
    // where guard stood before.
    gm().saveKuma();
    EXPECT_EQ(store->getString("chara_kuma_stamp_00", ""), "stamp_kuma_fire");
    EXPECT_EQ(store->getString("chara_kuma_stamp_01", ""), "stamp_kuma_guard");
    EXPECT_EQ(store->getString("chara_kuma_stamp_02", "?"), "");
    EXPECT_FALSE(store->hasKey("chara_kuma_stamp_03")) << "a slot never used is not written";
    // loadChara builds a separate record from the store, so this checks what was written and not
    // what the manager still holds.
    const auto reloaded = gm().loadChara("chara_kuma");
    EXPECT_EQ(stampIds(reloaded->getCmdStampList()),
              (std::vector<std::string>{"stamp_kuma_fire", "stamp_kuma_guard"}));
}

TEST_F(GameManagerTest, SavingABearWritesEachUsedStampSlotAndAllFourAllySlots) {
    // The bear is made and saved without load(), so the keys found below come from saveChara
    // alone.
    auto bear = GameManager::createDefaultBear();
    bear->addCmdStamp(StampFactory::getInstance()->createStamp("stamp_kuma_coffee"));
    bear->getNakamaCharaList().push_back(StampFactory::getInstance()->createChara("madazaru"));
    gm().saveChara(*bear);

    EXPECT_EQ(store->getString("chara_kuma_stamp_00", ""), "stamp_kuma_kee");
    EXPECT_EQ(store->getString("chara_kuma_stamp_01", ""), "stamp_kuma_punch");
    EXPECT_EQ(store->getString("chara_kuma_stamp_02", ""), "stamp_kuma_coffee");
    EXPECT_FALSE(store->hasKey("chara_kuma_stamp_03"));
    EXPECT_EQ(store->getString("chara_kuma_nakama_00", ""), "madazaru");
    for (const char* k : {"chara_kuma_nakama_01", "chara_kuma_nakama_02", "chara_kuma_nakama_03"}) {
        EXPECT_TRUE(store->hasKey(k)) << k;
        EXPECT_EQ(store->getString(k, "?"), "") << k;
    }

    const auto loaded = gm().loadChara("chara_kuma");
    EXPECT_EQ(stampIds(loaded->getCmdStampList()), stampIds(bear->getCmdStampList()));
    EXPECT_EQ(charaIds(loaded->getNakamaCharaList()), std::vector<std::string>{"madazaru"});
    expectStats(*loaded, {30, 1, 1, 1, 1});
}

TEST_F(GameManagerTest, ABearRecordAndANewGameAreEachOneBatch) {
    auto watched = std::make_shared<BatchWatchingStore>();
    // The watching store has to be in place before load(), since the writes of the new game happen
    // there.
    Services::setPreferences(watched);
    gm().load();
    const std::set<std::string> unbatched(watched->unbatched.begin(), watched->unbatched.end());
    // The two sound switches are the only keys written outside a batch. The bear record and the
    // stamp counts share the single batch counted below.
    EXPECT_EQ(unbatched, (std::set<std::string>{"bgmVolumeFlag", "seVolumeFlag"}));
    EXPECT_EQ(watched->batches, 1);

    watched->unbatched.clear();
    gm().saveKuma();
    EXPECT_TRUE(watched->unbatched.empty());
    // The batch counter is not cleared along with the list of keys, so 2 means one for the new
    // game and one for this save.
    EXPECT_EQ(watched->batches, 2);
}

TEST_F(GameManagerTest, OwnedCopiesStayWithinZeroAndNine) {
    const auto stamp = StampFactory::getInstance()->createStamp("stamp_kuma_shower");
    const struct {
        int start, delta, expected;
    } kCases[] = {{9, 1, 9}, {0, -1, 0}, {3, 10, 9}, {5, -2, 3}, {8, 1, 9}, {1, -9, 0}, {0, 9, 9}};
    for (const auto& c : kCases) {
        // The starting count goes straight into the store. addStampNum must therefore read the
        // stored value on each call, since a copy remembered from the last case would give wrong
        // sums.
        store->setInt("stamp_stamp_kuma_shower_num", c.start);
        gm().addStampNum(*stamp, c.delta);
        EXPECT_EQ(gm().isGetStamp(*stamp), c.expected) << c.start << " + " << c.delta;
    }
    gm().clearStampNum(*stamp);
    EXPECT_EQ(store->getInt("stamp_stamp_kuma_shower_num", -1), 0);
}

TEST_F(GameManagerTest, MaCountersHaveTheirOwnKeysAndNoBound) {
    const auto ma = StampFactory::getInstance()->createChara("madani");
    // Passing 1000 twice shows that these counters have no limit of 9 like the stamp copies. The
    // three counters of one Ma also use different keys, so raising one leaves the others alone.
    gm().addEnemyInfo(*ma, 1000);
    gm().addEnemyInfo(*ma, 1000);
    gm().addEnemySummonCnt(*ma, 3);
    gm().addEnemyMeetCnt(*ma, 12);
    gm().addEnemyMeetCnt(*ma, -2);
    EXPECT_EQ(gm().getEnemyInfo(*ma), 2000);
    EXPECT_EQ(gm().getEnemySummonCnt(*ma), 3);
    EXPECT_EQ(gm().getEnemyMeetCnt(*ma), 10);
    EXPECT_EQ(store->getInt("enemy_madani_num", 0), 2000);
    EXPECT_EQ(store->getInt("enemy_summon_madani_num", 0), 3);
    EXPECT_EQ(store->getInt("enemy_meet_madani_num", 0), 10);
}

TEST_F(GameManagerTest, LoadAppliesTheSavedSoundSwitchesAndSeedsTheGenerator) {
    store->setBool("bgmVolumeFlag", false);
    gm().load();
    EXPECT_EQ(SoundUtil::getInstance()->getBgmVolume(), 0.0f);
    // The effects switch has no saved value here, so it falls back to on, with a volume of 1.
    EXPECT_EQ(SoundUtil::getInstance()->getSeVolume(), 1.0f);
    Rand48 expected;
    // The fixed clock makes the seed predictable. Comparing the first number also means that
    // load() may not draw from the generator after seeding it, or the two sequences would be one
    // step apart.
    expected.seed(kNow);
    EXPECT_EQ(Services::rand48().next(), expected.next());
}

TEST_F(GameManagerTest, TheCataloguesMalionKnowsWhetherTheOpeningWasCleared) {
    gm().load();
    EXPECT_EQ(gm().getEnemyList()[2]->getHp()->getMax(), 30);
    const auto first = gm().getMissionList().front();
    gm().setStageClear(*first, *first->getStageList()[1], true);
    // The enemy list is built by load(), so the upgraded lion appears only after a new load. The
    // clear flag survives the old manager because it is in the store.
    GameManager::destroyInstance();
    gm().load();
    EXPECT_EQ(gm().getEnemyList()[2]->getCharaId(), "malion");
    EXPECT_EQ(gm().getEnemyList()[2]->getHp()->getMax(), 50);
}

TEST_F(GameManagerTest, ADrawIsChargedAndOpensTheGachaItWasFor) {
    RefGacha* openedWith = nullptr;
    // Stands in for the real scene and records which gacha it was asked to open. It captures a
    // local by reference, and the registry is cleared in TearDown, so it cannot be called by a
    // later test.
    SceneRegistry::add("SC_Gacha", [&](const SceneArgs& args) {
        openedWith = args.gacha;
        return Scene::create();
    });
    gm().setMoney(1000);
    const auto gacha = StampFactory::getInstance()->createGacha(GACHA_NORMAL);
    gm().goGachaScene(nullptr, gacha.get());
    EXPECT_EQ(gm().getMoney(), 1000 - gacha->getCostMonety());
    // The charge must be in the store as soon as the scene is opened, so that quitting during the
    // draw does not give the money back.
    EXPECT_EQ(store->getInt("game_status_money", 0), gm().getMoney());
    // The local gacha is still alive here, so comparing addresses shows that the scene received
    // this very object and not another of the same kind.
    EXPECT_EQ(openedWith, gacha.get());
}

// Uses a real database file instead of the in-memory fixture, because the point is that the data
// survives closing and opening the store.
TEST(GameManagerRelaunch, ANewGameIsSavedOnceAndReloadedAfterARestart) {
    bb::test::ScratchDir dir;
    const std::string file = dir.file("preferences.db");
    Services::setClock(std::make_shared<bb::test::FixedClock>(1'700'000'000));
    // Acts out one start of the program. The manager is destroyed before its store is released,
    // and the new store opens the same file before load() reads it. Each call invalidates the
    // manager and bear pointers from the one before, so both are fetched again after the second
    // launch.
    auto launch = [&] {
        GameManager::destroyInstance();
        SoundUtil::destroyInstance();
        Services::setPreferences(nullptr);  // the last run's store closes (and writes its queue) first
        Services::setPreferences(SqlitePreferenceStore::open(file));
        GameManager::getInstance()->load();
        return GameManager::getInstance();
    };

    GameManager* gm = launch();
    gm->addMoney(777);
    RefChara* bear = gm->getRefPlayerChara();
    bear->getHp()->setMax(45);
    bear->addCmdStamp(StampFactory::getInstance()->createStamp("stamp_kuma_sha"));
    gm->addStampNum(*gm->getStampList()[1], 1);
    gm->saveKuma();

    gm = launch();
    bear = gm->getRefPlayerChara();
    EXPECT_EQ(gm->getMoney(), 777);
    EXPECT_EQ(bear->getHp()->getMax(), 45);
    EXPECT_EQ(stampIds(bear->getCmdStampList()),
              (std::vector<std::string>{"stamp_kuma_kee", "stamp_kuma_punch", "stamp_kuma_sha"}));
    EXPECT_EQ(gm->isGetStamp(*gm->getStampList()[0]), 1) << "not reset by a second new game";
    // The new game stored 0 for this stamp and one copy was added before the restart.
    EXPECT_EQ(gm->isGetStamp(*gm->getStampList()[1]), 1);
    GameManager::destroyInstance();
    SoundUtil::destroyInstance();
}

// A damaged or foreign save can hold any int: money and statuses come back inside their ranges
// (found by the save-store fuzz target), and the save itself is not rewritten by loading.
TEST_F(GameManagerTest, OutOfRangeMoneyAndStatusesLoadClamped) {
    // Money and statuses share a floor of 0 but have different ceilings, 999,999 and 99,999. That
    // is why one saved value of 1,000,000 has two expected results, and 500 shows that a value in
    // range is left as it is.
    struct Case {
        int saved, money, status;
    };
    const Case cases[] = {
        {-1, 0, 0},      {INT_MIN, 0, 0}, {1'000'000, 999'999, 99'999}, {INT_MAX, 999'999, 99'999},
        {500, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        resetSingletons();
        store->setInt(GameManager::GAME_STATUS_MONEY, c.saved);
        // The image marks the save as an existing bear. Otherwise a new game would replace the
        // statuses under test with the default ones.
        store->setString("chara_kuma_img_id", "chara_kuma.png");
        for (const char* key : {"chara_kuma_max_hp", "chara_kuma_max_atk", "chara_kuma_max_def",
                                "chara_kuma_max_spd", "chara_kuma_max_ma"})
            store->setInt(key, c.saved);
        gm().load();
        EXPECT_EQ(gm().getMoney(), c.money);
        RefChara& bear = *gm().getRefPlayerChara();
        for (RefStatus* status : {bear.getHp(), bear.getAtk(), bear.getDef(), bear.getSpd(), bear.getMa()})
            EXPECT_EQ(status->getMax(), c.status);
        // The limit applies to the values in memory, and the stored number keeps its original
        // value after the load.
        EXPECT_EQ(store->getInt(GameManager::GAME_STATUS_MONEY, 0), c.saved);
    }
}

// Stamp counts too: a negative count reads as none, so a draw onto it gives one copy.
TEST_F(GameManagerTest, OutOfRangeStampCountsLoadClampedWithALogLine) {
    const struct {
        // The saved count is 64 bits wide because one case does not fit an int. Cutting 1 << 40
        // down to 32 bits would give 0, but 9 is expected, so the limit has to be applied before
        // the value is narrowed.
        int64_t saved;
        int owned;
    } cases[] = {{-1, 0}, {INT_MIN, 0}, {int64_t(1) << 40, 9}, {10, 9}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        resetSingletons();
        store->setString("chara_kuma_img_id", "chara_kuma.png");
        store->setInt64("stamp_stamp_kuma_fire_num", c.saved);
        // The capture starts before load() and is new for each case, so lines from an earlier case
        // are not counted.
        LogCapture log;
        gm().load();
        const auto stamp = StampFactory::getInstance()->createStamp("stamp_kuma_fire");
        const RefStamp& fire = *stamp;
        EXPECT_EQ(gm().isGetStamp(fire), c.owned);
        // A value that was already in range, as in 4 and 4, must log nothing. A limited one logs a
        // single line, although isGetStamp has also read the count by this point.
        EXPECT_EQ(log.count("stamp_kuma_fire out of range"), c.saved == c.owned ? 0u : 1u) << log.joined();
        gm().addStampNum(fire, 1);
        // Adding starts from the limited count: a saved -1 counts as 0 and becomes 1, and a count
        // held at 9 stays 9.
        EXPECT_EQ(gm().isGetStamp(fire), std::min(c.owned + 1, 9));
    }
}
