/*
 * Checks the game manager's saved state (money, progress flags, times, redeemed codes) and which
 * scene a start opens. Most tests act through the fixture's gm() and then read back through its
 * getters or straight from the preference store, so that the value in memory and the stored key
 * are both pinned. Time comes from a clock the tests can move, with kNow as its first reading. The
 * last test works without the fixture: it saves to a SQLite file, drops the manager and the store,
 * and compares the reopened file key by key.
 */
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/MissionFactory.h"
#include "game/data/StampFactory.h"
#include "services/sqlite/SqlitePreferenceStore.h"
#include "support/ScratchDir.h"

using namespace bb;
using bb::test::GameManagerTest;

namespace {

using Type = PreferenceStore::Entry::Type;

// One expected row of the store. The value is compared as text whatever its type, so a bool is
// written "true" or "false" and an int as its decimal digits.
struct ExpectedEntry {
    const char* key;
    Type type;
    std::string text;
};

// The store holds exactly these keys, each with its type and value.
void expectEntries(const PreferenceStore& store, const std::vector<ExpectedEntry>& expected) {
    const auto entries = store.entries();
    // The loop below looks up expected keys and would never notice an extra one; the count catches
    // that.
    EXPECT_EQ(entries.size(), expected.size());
    for (const auto& e : expected) {
        const auto found =
            std::find_if(entries.begin(), entries.end(),
                         [&](const PreferenceStore::Entry& entry) { return entry.key == e.key; });
        // end() must not be dereferenced, so a missing key is reported and skipped while the
        // remaining rows are still checked.
        if (found == entries.end()) {
            ADD_FAILURE() << "missing " << e.key;
            continue;
        }
        EXPECT_EQ(found->type, e.type) << e.key;
        EXPECT_EQ(found->text, e.text) << e.key;
    }
}

// A mission with nothing but an id is enough for the clear flag, whose key is built from the
// mission and stage ids.
RefPtr<RefMission> missionWithId(const char* id) {
    auto m = RefMission::create();
    m->setId(id);
    return m;
}

RefPtr<RefStage> stageWithId(const char* id) {
    auto s = RefStage::create();
    s->setId(id);
    return s;
}

}  // namespace

TEST_F(GameManagerTest, MoneySaturatesAtZeroAndTheMaximumAndIsSaved) {
    // The rows at the int limits are the delicate ones: 999999 + INT_MAX does not fit in an int,
    // so the clamp to 999999 has to happen without overflowing first.
    const struct {
        int start, delta, expected;
    } kCases[] = {
        {300, -500, 0},  {999994, 10, 999999},      {0, 0, 0},           {100, 250, 350},
        {5, INT_MIN, 0}, {999999, INT_MAX, 999999}, {0, 999999, 999999},
    };
    for (const auto& c : kCases) {
        gm().setMoney(c.start);
        gm().addMoney(c.delta);
        EXPECT_EQ(gm().getMoney(), c.expected) << c.start << " + " << c.delta;
        // The fallback of -1 lies outside the clamped range, so a key that was never written
        // cannot pass for the 0 the first row expects.
        EXPECT_EQ(store->getInt(GameManager::GAME_STATUS_MONEY, -1), c.expected);
    }
    // Resets the value in memory alone; the reload must bring back the 999999 that the last row's
    // addMoney stored.
    gm().setMoney(0);
    gm().loadGameStatus();
    EXPECT_EQ(gm().getMoney(), 999999);
}

TEST_F(GameManagerTest, SetMoneyStaysInMemory) {
    gm().setMoney(1234);
    EXPECT_FALSE(store->hasKey(GameManager::GAME_STATUS_MONEY));
    // The balance reaches the store here, not in setMoney; addMoney, by contrast, saves at once.
    gm().saveGameStatus();
    EXPECT_EQ(store->getInt(GameManager::GAME_STATUS_MONEY, 0), 1234);
}

TEST_F(GameManagerTest, ProgressWritesItsExactKeysAndTypes) {
    const auto m = missionWithId("mission03");
    const auto s = stageWithId("stage04");
    gm().setStageClear(*m, *s, true);
    gm().saveTopic("t_2017_08");
    gm().saveShowedBearHelp();
    gm().usedAuthPasscode("KUMA2017");
    gm().saveAppTime();
    gm().saveAdReward();
    gm().setBgmVolumeFlag(false);
    gm().setSeVolumeFlag(true);
    gm().addMoney(42);

    // The keys are spelled out as literals, so a changed constant or key pattern fails here.
    // Progress saved under an old key would no longer be found after such a change.
    const std::vector<ExpectedEntry> expected = {
        {"mission_mission03_stage_stage04_clear", Type::Bool, "true"},
        {"topic_showed_t_2017_08_id", Type::Bool, "true"},
        {"show_help_bear", Type::Bool, "true"},
        {"passcode_KUMA2017", Type::Bool, "true"},
        {"saveAppTime", Type::Int, std::to_string(kNow)},
        {"saveRewardTime", Type::Int, std::to_string(kNow)},
        {"bgmVolumeFlag", Type::Bool, "false"},
        {"seVolumeFlag", Type::Bool, "true"},
        {"game_status_money", Type::Int, "42"},
    };
    expectEntries(*store, expected);
}

TEST_F(GameManagerTest, ReadsGiveTheDefaultsOfAFreshInstall) {
    const auto m = missionWithId("mission01");
    const auto s = stageWithId("stage01");
    EXPECT_TRUE(gm().getBgmVolumeFlag());
    EXPECT_TRUE(gm().getSeVolumeFlag());
    EXPECT_FALSE(gm().isStageClear(*m, *s));
    EXPECT_FALSE(gm().isShowedTopic("any"));
    EXPECT_FALSE(gm().isShowedBearHelp());
    // A missing time counts as now, so no idle time has passed.
    EXPECT_EQ(gm().getSaveAppTime(), kNow);
    EXPECT_EQ(gm().getAdRewardTime(), kNow);
    EXPECT_TRUE(store->entries().empty()) << "reading must not write";
}

TEST_F(GameManagerTest, StageClearIsKeyedByBothIds) {
    const auto m1 = missionWithId("mission01"), m2 = missionWithId("mission02");
    const auto s1 = stageWithId("stage01"), s2 = stageWithId("stage02");
    // The two refusals below each share one id with this pair, so a key that left out the mission
    // or the stage would be noticed.
    gm().setStageClear(*m1, *s2, true);
    EXPECT_TRUE(gm().isStageClear(*m1, *s2));
    EXPECT_FALSE(gm().isStageClear(*m1, *s1));
    EXPECT_FALSE(gm().isStageClear(*m2, *s2));
    gm().setStageClear(*m1, *s2, false);
    EXPECT_FALSE(gm().isStageClear(*m1, *s2));
}

TEST_F(GameManagerTest, IdleIncomeIsOneUnitPerFullTenSeconds) {
    // Income is ago / 10 / divisor, rounded down: 35 seconds hold 3 full units, and 3 / 2 gives 1.
    // A save time in the future and a divisor of zero or less both yield 0.
    const struct {
        int64_t ago;
        int divisor;
        int expected;
    } kCases[] = {
        {9, 1, 0},  {10, 1, 1},  {25, 1, 2}, {95, 1, 9},  {0, 1, 0},
        {-5, 1, 0}, {100, 2, 5}, {35, 2, 1}, {100, 0, 0}, {100, -1, 0},
    };
    for (const auto& c : kCases) {
        // The function takes the moment of the save, not the elapsed time, hence the subtraction;
        // an ago of -5 puts the save five seconds ahead of the clock.
        EXPECT_EQ(gm().calcMoneyOfSave(kNow - c.ago, c.divisor), c.expected) << c.ago << " / " << c.divisor;
    }
}

TEST_F(GameManagerTest, IdleIncomeCountsFromTheStoredSaveTime) {
    gm().saveAppTime();
    // The clock moves on without a second save, so 95 seconds have passed since the stored time
    // and the last five earn nothing.
    clock->set(kNow + 95);
    EXPECT_EQ(gm().calcMoneyOfSave(gm().getSaveAppTime(), 1), 9);
    // The device clock went back behind the save: nothing, never negative.
    clock->set(kNow - 3600);
    EXPECT_EQ(gm().calcMoneyOfSave(gm().getSaveAppTime(), 1), 0);
}

// Saved times are 64-bit seconds: past 2038 the tree does not refill at once, nor the ad return.
TEST_F(GameManagerTest, SavedTimesPast2038ComeBackExactly) {
    // 2^31 + 10 is just beyond a signed 32-bit int. Cut to 32 bits, either start would come back
    // negative and the elapsed time would be enormous instead of 25 seconds.
    for (const int64_t start : {(int64_t(1) << 31) + 10, int64_t(4'102'444'800) /* 2100 */}) {
        SCOPED_TRACE(start);
        clock->set(start);
        gm().saveAppTime();
        gm().saveAdReward();
        clock->set(start + 25);
        EXPECT_EQ(gm().getSaveAppTime(), start);
        EXPECT_EQ(gm().getAdRewardTime(), start);
        EXPECT_EQ(gm().calcMoneyOfSave(gm().getSaveAppTime(), 1), 2);
    }
}

TEST_F(GameManagerTest, APresentCodeWorksOnceAndOnlyExactly) {
    EXPECT_TRUE(gm().isAuthPasscode("BEAR77", "BEAR77"));
    EXPECT_TRUE(gm().isAuthPasscode("BEAR77", "BEAR77")) << "asking does not redeem";
    // Case, a trailing space and a missing character each spoil the match. Two empty strings are
    // refused although they are equal. The first element names std::pair so that the list's type
    // can be deduced for the bare braces after it.
    for (const auto& [entered, expected] : {std::pair{"bear77", "BEAR77"},
                                            {"BEAR77 ", "BEAR77"},
                                            {"BEAR7", "BEAR77"},
                                            {"", ""},
                                            {"", "BEAR77"},
                                            {"BEAR77", ""}}) {
        EXPECT_FALSE(gm().isAuthPasscode(entered, expected)) << "'" << entered << "' vs '" << expected << "'";
    }
    // Redemption is recorded per code: BEAR77 is now refused even on an exact match, while OTHER1
    // still works.
    gm().usedAuthPasscode("BEAR77");
    EXPECT_FALSE(gm().isAuthPasscode("BEAR77", "BEAR77"));
    EXPECT_TRUE(gm().isAuthPasscode("OTHER1", "OTHER1"));
}

TEST_F(GameManagerTest, HomeIsRunningOnlyWhenTheSceneLayerIsNamedSC_Home) {
    EXPECT_FALSE(gm().doRunningHome()) << "no scene yet";
    // The first layer decides: SC_Home behind SC_Menu does not count, but SC_Home with a dialog
    // after it does. A scene without layers must give false too.
    const struct {
        std::vector<std::string> layers;
        bool expected;
    } kCases[] = {
        {{}, false},
        {{"SC_Home"}, true},
        {{"SC_Menu"}, false},
        {{"SC_Menu", "SC_Home"}, false},
        {{"SC_Home", "dialog"}, true},
    };
    for (const auto& c : kCases) {
        auto scene = Scene::create();
        for (const auto& name : c.layers) {
            auto layer = Layer::create();
            layer->setName(name);
            scene->addChild(layer);
        }
        Director::getInstance()->replaceScene(scene);
        Director::getInstance()->step(1.0f / 60);
        EXPECT_EQ(gm().doRunningHome(), c.expected) << c.layers.size();
    }
}

namespace {

// Stands in for the scenes: records which one the manager opened.
struct SceneSpy {
    std::vector<std::string> opened;
    // The factories capture this, so the spy must stay alive and in place for as long as they can
    // be called. name points to a string literal, so copying the pointer is enough.
    void install() {
        for (const char* name : {"SC_Title", "SC_Story"}) {
            SceneRegistry::add(name, [this, name](const SceneArgs&) {
                opened.push_back(name);
                return Scene::create();
            });
        }
    }
};

// Unlike missionWithId, the factory supplies missions with their stages, which the opening logic
// needs; mission01 has to come first because the start picks the front of the list.
MissionList catalogueMissions() {
    MissionList list;
    for (const char* id : {"mission01", "mission02"})
        list.push_back(MissionFactory::getInstance()->createMission(id));
    return list;
}

}  // namespace

TEST_F(GameManagerTest, FirstLaunchOpensTheOpeningStoryAndStartsBothClocks) {
    SceneSpy spy;
    spy.install();
    gm().setMissionList(catalogueMissions());
    // Any state but Opening will do here; it shows that goDefaultStart sets the state itself.
    gm().setMissionState(MissionStatus::Lost);

    gm().goDefaultStart();

    EXPECT_EQ(spy.opened, std::vector<std::string>{"SC_Story"});
    // Stops the test on null, since the following lines dereference the mission.
    ASSERT_NE(gm().getMission(), nullptr);
    EXPECT_EQ(gm().getMission()->getId(), "mission01");
    EXPECT_EQ(gm().getStage()->getId(), "stage01");
    EXPECT_EQ(gm().getMissionState(), MissionStatus::Opening);
    EXPECT_EQ(store->getInt(GameManager::APP_SAVE_TIME, 0), kNow);
    EXPECT_EQ(store->getInt(GameManager::APP_REWARD_TIME, 0), kNow);
}

TEST_F(GameManagerTest, OnlyTheSecondOpeningStageLeadsToTheTitle) {
    SceneSpy spy;
    spy.install();
    gm().setMissionList(catalogueMissions());
    const auto first = gm().getMissionList().front();
    const auto stages = first->getStageList();

    gm().setStageClear(*first, *stages[0], true);
    EXPECT_FALSE(gm().isClearOpening());
    // With just the first stage cleared this start goes to the story and stores kNow, the time the
    // last check expects to find untouched.
    gm().goDefaultStart();

    gm().setStageClear(*first, *stages[1], true);
    EXPECT_TRUE(gm().isClearOpening());
    // Moved on so that a time written by the second start would read kNow + 500 and stand out.
    clock->set(kNow + 500);
    gm().goDefaultStart();

    EXPECT_EQ(spy.opened, (std::vector<std::string>{"SC_Story", "SC_Title"}));
    EXPECT_EQ(store->getInt(GameManager::APP_SAVE_TIME, 0), kNow) << "the title does not restart the clock";
}

TEST_F(GameManagerTest, WithNoSceneRegisteredTheRunningSceneStays) {
    auto running = Scene::create();
    Director::getInstance()->runWithScene(running);
    Director::getInstance()->step(1.0f / 60);
    gm().setMissionList(catalogueMissions());
    // No spy is installed, so there is no story scene to switch to. The step that follows gives a
    // pending switch the chance to show itself.
    gm().goDefaultStart();
    Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), running.get());
}

TEST_F(GameManagerTest, GachaIntroductionIsItsOwnClearFlag) {
    EXPECT_FALSE(gm().isGachaOpening());
    // The id already begins with "mission_" and the key pattern adds its own prefix, hence the
    // doubled mission_mission_ in the stored key.
    gm().setStageClear(*missionWithId("mission_gacha_opening"), *stageWithId("01"), true);
    EXPECT_TRUE(gm().isGachaOpening());
    EXPECT_TRUE(store->getBool("mission_mission_gacha_opening_stage_01_clear", false));
    EXPECT_FALSE(gm().isClearOpening()) << "no missions loaded";
}

TEST(GameManagerDisk, EveryKindOfSavedKeySurvivesReopeningTheStoreFile) {
    // Declared first and therefore destroyed last, after the reopened store that uses a file in
    // it.
    bb::test::ScratchDir dir;
    const std::string file = dir.file("preferences.db");
    Services::setClock(std::make_shared<bb::test::FixedClock>(1'700'000'000));
    Services::setPreferences(SqlitePreferenceStore::open(file));
    GameManager& gm = *GameManager::getInstance();
    auto bear = GameManager::createDefaultBear();
    // One entry shows how free slots are saved: nakama_00 holds mamushi, while 01 to 03 are
    // written as empty strings rather than left out.
    bear->getNakamaCharaList().push_back(StampFactory::getInstance()->createChara("mamushi"));
    gm.saveChara(*bear);
    const auto stamp = StampFactory::getInstance()->createStamp("stamp_kuma_fire");
    gm.addStampNum(*stamp, 3);
    const auto ma = StampFactory::getInstance()->createChara("marimo");
    // The three enemy counts differ (2, 1 and 5), so a value stored under a neighbouring key would
    // be noticed.
    gm.addEnemyInfo(*ma, 2);
    gm.addEnemySummonCnt(*ma, 1);
    gm.addEnemyMeetCnt(*ma, 5);
    gm.setStageClear(*missionWithId("mission02"), *stageWithId("stage05"), true);
    gm.saveAppTime();
    gm.saveAdReward();
    gm.saveTopic("42");
    gm.saveShowedBearHelp();
    gm.usedAuthPasscode("CODE-1");
    gm.setSeVolumeFlag(false);
    gm.addMoney(1500);
    // The manager goes first, then the service's hold on the store, so the check reads through a
    // newly opened store. gm refers to the destroyed instance from here on and must not be used.
    GameManager::destroyInstance();
    Services::setPreferences(nullptr);

    const auto reopened = SqlitePreferenceStore::open(file);
    // bgmVolumeFlag is absent because this test never sets it; the exact count would reveal a
    // default being saved along the way.
    const std::vector<ExpectedEntry> expected = {
        {"chara_kuma_img_id", Type::String, "chara_kuma.png"},
        {"chara_kuma_max_hp", Type::Int, "30"},
        {"chara_kuma_max_atk", Type::Int, "1"},
        {"chara_kuma_max_def", Type::Int, "1"},
        {"chara_kuma_max_spd", Type::Int, "1"},
        {"chara_kuma_max_ma", Type::Int, "1"},
        {"chara_kuma_stamp_00", Type::String, "stamp_kuma_kee"},
        {"chara_kuma_stamp_01", Type::String, "stamp_kuma_punch"},
        {"chara_kuma_nakama_00", Type::String, "mamushi"},
        {"chara_kuma_nakama_01", Type::String, ""},
        {"chara_kuma_nakama_02", Type::String, ""},
        {"chara_kuma_nakama_03", Type::String, ""},
        {"stamp_stamp_kuma_fire_num", Type::Int, "3"},
        {"enemy_marimo_num", Type::Int, "2"},
        {"enemy_summon_marimo_num", Type::Int, "1"},
        {"enemy_meet_marimo_num", Type::Int, "5"},
        {"mission_mission02_stage_stage05_clear", Type::Bool, "true"},
        {"saveAppTime", Type::Int, "1700000000"},
        {"saveRewardTime", Type::Int, "1700000000"},
        {"topic_showed_42_id", Type::Bool, "true"},
        {"show_help_bear", Type::Bool, "true"},
        {"passcode_CODE-1", Type::Bool, "true"},
        {"seVolumeFlag", Type::Bool, "false"},
        {"game_status_money", Type::Int, "1500"},
    };
    expectEntries(*reopened, expected);
}
