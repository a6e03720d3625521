/*
 * Checks the JSON dumps of the game's catalogue and of a save. The first tests call CatalogueDump
 * in the test process, on the fixture's GameManager and preference store, and compare key sets,
 * counts and sample values. The SupportTools tests run the built game binary on a scratch data
 * directory and look at its output, its exit code and the files it leaves behind. Both kinds read
 * the JSON back through parse and keysOf.
 */
#include <rapidjson/document.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "game/core/CatalogueDump.h"
#include "game/data/StampFactory.h"
#include "game/data/StoryFactory.h"
#include "services/sqlite/SqlitePreferenceStore.h"
#include "support/Files.h"
#include "support/ScratchDir.h"

using namespace bb;
using bb::test::GameManagerTest;

namespace {

// A set drops order and repeated keys, so it proves only which keys exist; the save dump's order
// is checked separately. The value must be an object, as GetObject asserts it.
std::set<std::string> keysOf(const rapidjson::Value& object) {
    std::set<std::string> keys;
    for (const auto& m : object.GetObject()) keys.insert(m.name.GetString());
    return keys;
}

// The returned document owns every value in it, so references and findById pointers hold only
// while it lives. A parse error is reported with the first 200 characters and does not stop the
// test, since a function that returns a value cannot use ASSERT.
rapidjson::Document parse(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    EXPECT_FALSE(doc.HasParseError()) << json.substr(0, 200);
    return doc;
}

// Compared as whole sets: a key added to the dump fails the tests just as a missing one does, so
// new fields must be entered here too.
const std::set<std::string> kCharaKeys = {
    "id",        "class",     "name",   "detail",    "detailSummons", "img",        "hp",
    "atk",       "def",       "spd",    "ma",        "dropMoney",     "summonType", "summonCost",
    "limitKill", "baseScale", "allies", "cmdStamps", "autoStamps"};
const std::set<std::string> kStampKeys = {"id", "class", "name", "detail", "img", "rank", "money", "charge"};

// Empty stamp lists pass, but both lists have to be present, as they are among the required keys.
void expectCharaShape(const rapidjson::Value& c) {
    EXPECT_EQ(keysOf(c), kCharaKeys) << c["id"].GetString();
    for (const char* list : {"cmdStamps", "autoStamps"}) {
        for (const auto& s : c[list].GetArray()) EXPECT_EQ(keysOf(s), kStampKeys);
    }
}

// Returns null when no entry has the id, so the result has to be checked before use. The id is
// wrapped in a string because comparing two char pointers would compare addresses.
const rapidjson::Value* findById(const rapidjson::Value& array, const char* id) {
    for (const auto& v : array.GetArray()) {
        if (std::string(v["id"].GetString()) == id) return &v;
    }
    return nullptr;
}

}  // namespace

TEST_F(GameManagerTest, CatalogueDumpHasEverySectionInItsShape) {
    // The enemies come from the loaded GameManager, so load has to run before the dump.
    gm().load();
    const auto doc = parse(CatalogueDump::catalogueJson());
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(keysOf(doc), (std::set<std::string>{"missions", "events", "enemies", "characters", "bearStamps",
                                                  "gachas", "stories", "defaultBear"}));

    ASSERT_EQ(doc["missions"].Size(), 5u);
    ASSERT_EQ(doc["events"].Size(), 1u);
    const auto& m1 = doc["missions"][0];
    EXPECT_EQ(keysOf(m1), (std::set<std::string>{"id", "name", "treeMoney", "stages"}));
    EXPECT_EQ(keysOf(m1["stages"][0]), (std::set<std::string>{"id", "iconId", "level", "timeLimit", "bonus",
                                                              "storyOp", "storyEnd", "battles"}));
    EXPECT_STREQ(m1["stages"][1]["battles"][3].GetString(), "malion");
    EXPECT_EQ(m1["stages"][1]["timeLimit"].GetInt(), -1);
    EXPECT_EQ(doc["events"][0]["stages"][0]["battles"].Size(), 10u);

    const auto& enemies = doc["enemies"];
    ASSERT_EQ(enemies.Size(), gm().getEnemyList().size());
    for (rapidjson::SizeType i = 0; i < enemies.Size(); ++i) {
        EXPECT_EQ(enemies[i]["id"].GetString(), gm().getEnemyList()[i]->getCharaId());
        expectCharaShape(enemies[i]);
    }

    const auto& charas = doc["characters"];
    const auto tableIds = StampFactory::charaIds();
    // The ten madani_diff levels follow the table's characters, hence the extra 10.
    ASSERT_EQ(charas.Size(), tableIds.size() + 10);
    for (size_t i = 0; i < tableIds.size(); ++i) EXPECT_EQ(charas[i]["id"].GetString(), tableIds[i]);
    for (int level = 1; level <= 10; ++level) {
        // Levels count from 1 and array places from 0: level 1 comes right after the table's last
        // character, and level 10 is the last entry.
        EXPECT_EQ(charas[tableIds.size() + level - 1]["id"].GetString(),
                  "madani_diff-" + std::to_string(level));
    }
    for (const auto& c : charas.GetArray()) expectCharaShape(c);
    const auto* mappo = findById(charas, "mappo");
    ASSERT_NE(mappo, nullptr);
    // A missing drop is written as null and not left out, so the key set stays the same for all
    // characters.
    EXPECT_TRUE((*mappo)["dropMoney"].IsNull());
    const auto* malion = findById(charas, "malion");
    EXPECT_STREQ((*malion)["class"].GetString(), "RefCharaLion");
    EXPECT_DOUBLE_EQ((*malion)["baseScale"].GetDouble(), 0.7);
    EXPECT_EQ((*malion)["dropMoney"].GetInt(), 50);

    ASSERT_EQ(doc["bearStamps"].Size(), 16u);
    EXPECT_STREQ(doc["bearStamps"][0]["id"].GetString(), "stamp_kuma_kee");
    for (const auto& s : doc["bearStamps"].GetArray()) EXPECT_EQ(keysOf(s), kStampKeys);

    ASSERT_EQ(doc["gachas"].Size(), 3u);
    // The gachas are expected in the order 10, 20, 30; the value goes up by 10 with each entry.
    int kind = 10;
    for (const auto& g : doc["gachas"].GetArray()) {
        EXPECT_EQ(keysOf(g), (std::set<std::string>{"kind", "id", "name", "detail", "cost", "weights"}));
        EXPECT_EQ(g["kind"].GetInt(), kind);
        EXPECT_EQ(keysOf(g["weights"]), (std::set<std::string>{"10", "20", "30", "40", "50"}));
        kind += 10;
    }

    const auto& stories = doc["stories"];
    const auto storyIds = StoryFactory::storyIds();
    ASSERT_EQ(stories.Size(), storyIds.size());
    for (rapidjson::SizeType i = 0; i < stories.Size(); ++i) {
        EXPECT_EQ(stories[i]["id"].GetString(), storyIds[i]);
        // The scene count is taken from the story the factory builds, so the check follows a story
        // that grows.
        EXPECT_EQ(stories[i]["scenes"].Size(),
                  StoryFactory::getInstance()->createStory(storyIds[i])->getSceneList().size());
        EXPECT_EQ(keysOf(stories[i]["scenes"][0]),
                  (std::set<std::string>{"text", "img", "bgm", "se", "effect"}));
    }

    const auto& bear = doc["defaultBear"];
    expectCharaShape(bear);
    EXPECT_STREQ(bear["id"].GetString(), "chara_kuma");
    EXPECT_EQ(bear["hp"].GetInt(), 30);
    EXPECT_EQ(bear["cmdStamps"].Size(), 2u);
}

TEST_F(GameManagerTest, CatalogueDumpFollowsTheSave) {
    // Stored before load, since the enemies are built from the save at that point. With this stage
    // cleared, malion has 50 hit points and four command stamps.
    store->setBool("mission_mission01_stage_stage02_clear", true);
    gm().load();
    const auto doc = parse(CatalogueDump::catalogueJson());
    const auto* malion = findById(doc["enemies"], "malion");
    ASSERT_NE(malion, nullptr);
    EXPECT_EQ((*malion)["hp"].GetInt(), 50);
    EXPECT_EQ((*malion)["cmdStamps"].Size(), 4u);
}

TEST_F(GameManagerTest, SaveDumpListsEveryKeySortedWithItsType) {
    EXPECT_EQ(CatalogueDump::saveJson(*store), "{}\n");
    // Entered out of order on purpose, so that the sorted result below cannot come from the order
    // of insertion.
    store->setString("chara_kuma_img_id", "chara_kuma.png");
    store->setInt("game_status_money", 512);
    store->setBool("bgmVolumeFlag", false);
    // The quotes and the line break in the key must be escaped in the JSON, and the value lies
    // outside ASCII; both have to come back unchanged.
    store->setString("passcode_\"quoted\"\n", "ブルノ");
    store->setInt("saveAppTime", -7);
    const auto doc = parse(CatalogueDump::saveJson(*store));
    std::vector<std::string> order;
    // Members are visited in the order they have in the text, so this list shows the order of the
    // dump itself.
    for (const auto& m : doc.GetObject()) order.push_back(m.name.GetString());
    EXPECT_EQ(order, (std::vector<std::string>{"bgmVolumeFlag", "chara_kuma_img_id", "game_status_money",
                                               "passcode_\"quoted\"\n", "saveAppTime"}));
    EXPECT_TRUE(doc["bgmVolumeFlag"].IsFalse());
    EXPECT_STREQ(doc["chara_kuma_img_id"].GetString(), "chara_kuma.png");
    EXPECT_EQ(doc["game_status_money"].GetInt(), 512);
    EXPECT_STREQ(doc["passcode_\"quoted\"\n"].GetString(), "ブルノ");
    EXPECT_EQ(doc["saveAppTime"].GetInt(), -7);
}

namespace {

// Runs the game binary with args; its standard output. Its standard error goes to errFile.
std::string runGame(const std::string& args, int* exitCode, const std::string& errFile = "/dev/null") {
    // The shell splits this line and nothing is quoted, so args and errFile must not hold paths
    // with spaces.
    const std::string command = std::string(BB_BINARY_DIR) + "/bearbrawl " + args + " 2>" + errFile;
    FILE* pipe = popen(command.c_str(), "r");
    // exitCode is left as it was here, so callers set it to -1 beforehand.
    if (!pipe) return {};
    std::string out;
    char buf[4096];
    // Reads until the pipe is at its end, so the program can write all its output before pclose
    // waits for it. The length is passed along because buf has no terminating zero.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    // pclose gives a wait status and not the exit code itself; a program ended by a signal is
    // reported as -1.
    const int status = pclose(pipe);
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace

TEST(SupportTools, DumpsReadTheSaveInTheDataDirAndLeaveItUntouched) {
    bb::test::ScratchDir dir;
    {
        // The inner block closes the store before the game process opens the same file.
        auto save = SqlitePreferenceStore::open(dir.file("preferences.db"));
        save->setInt("game_status_money", 4321);
        save->setBool("mission_mission01_stage_stage02_clear", true);
    }
    int code = -1;
    const auto saveDoc = parse(runGame("--dump-save --data-dir " + dir.path(), &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(keysOf(saveDoc),
              (std::set<std::string>{"game_status_money", "mission_mission01_stage_stage02_clear"}));
    EXPECT_EQ(saveDoc["game_status_money"].GetInt(), 4321);

    const auto catalogue = parse(runGame("--dump-catalogue --data-dir " + dir.path(), &code));
    EXPECT_EQ(code, 0);
    // 50 is the value malion has once that stage is cleared, so the process has read this save and
    // not started from a new one.
    EXPECT_EQ((*findById(catalogue["enemies"], "malion"))["hp"].GetInt(), 50) << "built for that save";

    // Loading for the dump made a new-game bear, but only in memory.
    const auto after = parse(runGame("--dump-save --data-dir " + dir.path(), &code));
    EXPECT_EQ(keysOf(after), keysOf(saveDoc));
}

TEST(SupportTools, AMissingSaveDumpsAsEmptyAndIsNotCreated) {
    bb::test::ScratchDir dir;
    // Names a directory inside the scratch directory that is never created.
    const std::string missing = dir.file("nobody");
    int code = -1;
    EXPECT_EQ(runGame("--dump-save --data-dir " + missing, &code), "{}\n");
    EXPECT_EQ(code, 0);
    struct stat st {};
    // stat must still fail, which shows that reading a missing save did not create its directory.
    EXPECT_NE(::stat(missing.c_str(), &st), 0);
    // Here --data-dir has no value after it: a usage error with exit code 2.
    runGame("--dump-save --data-dir", &code);
    EXPECT_EQ(code, 2);
}

TEST(SupportTools, ADamagedSaveIsReportedByItsNameAndStaysWhereItIs) {
    bb::test::ScratchDir dir;
    // Plain text without a database header, so it cannot be opened as a save.
    const std::string junk = "not a database, but the player's file all the same";
    const std::string file = dir.file("preferences.db");
    bb::test::writeFile(file, junk);
    for (const char* tool : {"--dump-save", "--dump-catalogue"}) {
        SCOPED_TRACE(tool);
        int code = -1;
        // The error output goes into the scratch directory itself, so it is removed after each
        // tool; otherwise it would turn up in the listing at the end.
        const std::string err = dir.file("stderr.txt");
        // Nothing may reach standard output, so a caller who redirects it does not mistake a
        // partial dump for a whole one.
        EXPECT_EQ(runGame(std::string(tool) + " --data-dir " + dir.path(), &code, err), "");
        EXPECT_NE(code, 0);
        EXPECT_NE(bb::test::readFile(err).find("cannot read the save " + file), std::string::npos)
            << bb::test::readFile(err);
        std::filesystem::remove(err);
    }
    // The contents are compared as well as the names, since a file could be rewritten in place.
    EXPECT_EQ(bb::test::readFile(file), junk);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"preferences.db"}) << "nothing moved aside or created";
}

// Values beyond 32 bits come out as they were stored.
TEST(SupportTools, TheSaveDumpShowsEveryValueAsStored) {
    bb::test::ScratchDir dir;
    // 99,999,999,999 is above the 32-bit limit of 4,294,967,295, so a dump through a narrower type
    // would change it. The temporary store is gone at the end of the statement, before the game
    // opens the file.
    SqlitePreferenceStore::open(dir.file("preferences.db"))->setInt64("saveAppTime", 99'999'999'999);
    int code = -1;
    const auto doc = parse(runGame("--dump-save --data-dir " + dir.path(), &code));
    EXPECT_EQ(code, 0);
    // Checked first, because operator[] on a missing member is an assertion failure in rapidjson
    // and not a failed test.
    ASSERT_TRUE(doc.HasMember("saveAppTime"));
    EXPECT_EQ(doc["saveAppTime"].GetInt64(), 99'999'999'999);
}
