/*
 * Plays whole simulated battles through BattleSimulator::run and checks what comes back:
 * repeatable results for a fixed seed, the fields of the JSON, the time limit, the error for
 * unknown arguments, and a save directory that stays as it was. options() builds a valid set of
 * arguments that a test then alters, and simulate() runs one set and expects no error. The save
 * test also uses the shared Services and GameManager, and drops both before the simulator starts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/Services.h"
#include "game/battle/BattleSimulator.h"
#include "game/core/GameManager.h"
#include "services/sqlite/SqlitePreferenceStore.h"
#include "support/Files.h"
#include "support/ScratchDir.h"

namespace bb::test {
namespace {

BattleSimulator::Options options(uint64_t seed, const std::string& bot = "greedy") {
    BattleSimulator::Options o;
    o.mission = "mission02";
    o.stage = "stage01";
    o.seed = seed;
    o.bot = bot;
    o.maxSeconds = 40;
    return o;
}

std::string simulate(const BattleSimulator::Options& o) {
    std::string error;
    const auto result = BattleSimulator::run(o, &error);
    EXPECT_EQ(error, "");
    return result.toJson();
}

TEST(BattleSimulator, SameArgumentsGiveTheSameResult) {
    for (const char* bot : {"greedy", "idle"}) {
        // The whole JSON text is compared, so a difference in one field is enough to fail. The
        // search for the outcome key keeps two equal but useless texts from passing.
        const std::string first = simulate(options(7, bot));
        EXPECT_EQ(simulate(options(7, bot)), first) << bot;
        EXPECT_NE(first.find("\"outcome\":"), std::string::npos);
    }
}

TEST(BattleSimulator, ResultIsOneJsonObjectWithEveryField) {
    std::string error;
    const auto result = BattleSimulator::run(options(3, "idle"), &error);
    ASSERT_EQ(error, "");
    const std::string json = result.toJson();
    for (const char* key : {"outcome", "battlesWon", "timeUsed", "bearHp", "stampsPlayed", "damageDealt",
                            "damageTaken", "moneyEarned"}) {
        EXPECT_NE(json.find(std::string("\"") + key + "\":"), std::string::npos) << key;
    }
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.back(), '}');
    const std::string outcomes[] = {"clear", "gameover", "timeout", "unfinished"};
    EXPECT_NE(std::find(std::begin(outcomes), std::end(outcomes), result.outcome), std::end(outcomes));
    // 40 is the maxSeconds that options() sets; the 1e-9 only absorbs rounding in the summed time.
    EXPECT_LE(result.timeUsed, 40.0 + 1e-9);
}

TEST(BattleSimulator, RunsOutOfBattleTimeAsUnfinished) {
    auto o = options(1, "idle");
    o.maxSeconds = 2;
    std::string error;
    const auto result = BattleSimulator::run(o, &error);
    EXPECT_EQ(result.outcome, "unfinished");
    // The battle may stop up to a sixtieth of a second to either side of the limit, so about 1.983
    // to 2.017 passes.
    EXPECT_NEAR(result.timeUsed, 2.0, 1.0 / 60);
}

TEST(BattleSimulator, RefusesUnknownStagesAndBots) {
    struct Case {
        std::string mission, stage, bot;
    };
    const Case cases[] = {
        {"mission02", "stage99", "idle"}, {"nowhere", "stage01", "idle"}, {"mission02", "stage01", "clever"}};
    // A single argument is wrong in each row while the others are known to work, so the error can
    // be traced to it.
    for (const Case& c : cases) {
        auto o = options(1, c.bot);
        o.mission = c.mission;
        o.stage = c.stage;
        std::string error;
        BattleSimulator::run(o, &error);
        EXPECT_NE(error, "") << c.mission << "/" << c.stage << " " << c.bot;
    }
    BattleSimulator::Options parsed;
    EXPECT_TRUE(BattleSimulator::parseStage("mission01/stage02", parsed));
    EXPECT_EQ(parsed.mission, "mission01");
    EXPECT_EQ(parsed.stage, "stage02");
    // These have no slash, an empty half, two slashes, or nothing at all; a stage needs exactly
    // two filled parts.
    for (const char* bad : {"mission01", "/stage02", "mission01/", "a/b/c", ""}) {
        EXPECT_FALSE(BattleSimulator::parseStage(bad, parsed)) << bad;
    }
}

TEST(BattleSimulator, ReadsAGivenSaveButNeverWritesIt) {
    ScratchDir dir;
    const std::string file = dir.file("preferences.db");
    {
        // A save whose bear has only 7 hp.
        Services::setPreferences(SqlitePreferenceStore::open(file));
        GameManager* gm = GameManager::getInstance();
        gm->load();
        gm->getRefPlayerChara()->setHp(RefStatus::create(7));
        gm->saveKuma();
        GameManager::destroyInstance();
        Services::reset();
    }
    const auto listing = [&dir] {
        // Names and contents both go into the text, so a new, missing or altered file changes it.
        std::string names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            names += e.path().filename().string() + ":" + readFile(e.path().string()) + ";";
        }
        return names;
    };
    const std::string before = listing();
    auto o = options(5);
    o.dataDir = dir.path();
    o.maxSeconds = 20;
    std::string error;
    const auto result = BattleSimulator::run(o, &error);
    EXPECT_EQ(error, "");
    // More than 7 hp at the end would mean that the run did not start from the save.
    EXPECT_LE(result.bearHp, 7);
    EXPECT_EQ(listing(), before);
}

}  // namespace
}  // namespace bb::test
