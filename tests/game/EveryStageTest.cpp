// The greedy bot plays every stage of every mission and of the event, with a new game's bear
// and with a fully raised one, for a few seeds: every run ends with a result (no crash, no
// battle that never ends). Under the sanitizer build this is also the Ma skills' crash sweep.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/services/Services.h"
#include "game/battle/BattleSimulator.h"
#include "game/core/GameManager.h"
#include "game/data/StampFactory.h"
#include "game/scenes/SC_Bear.h"
#include "services/sqlite/SqlitePreferenceStore.h"
#include "support/EveryStage.h"
#include "support/ScratchDir.h"

namespace bb::test {
namespace {

// The new game's bear plays each stage with every seed; the raised one, which lives longer
// and so meets every Ma of the stage, and calls Ma allies, with the first.
constexpr uint64_t kSeeds[] = {1, 2, 3};
// A stage without a time limit still has to end within this much battle time.
constexpr double kNoLimitBound = 600;
// Time for the last blow and the result after the stage clock has run out.
constexpr double kAfterLimit = 30;

// Ma the raised bear takes along, so that Ma skills are also played from the bear's side. All
// cost the same, so the summon button calls any of them, not always the cheapest.
const char* const kAllies[] = {"malion", "marimo", "madahoshigame", "madalizard"};

// A save whose bear has every status the bear screen sells at its cap, and four allies to call.
void writeRaisedBear(const std::string& dataDir) {
    Services::setPreferences(SqlitePreferenceStore::open(dataDir + "/preferences.db"));
    GameManager* gm = GameManager::getInstance();
    gm->load();
    RefChara* bear = gm->getRefPlayerChara();
    size_t count = 0;
    const BearStatusRow* rows = SC_Bear::statusRows(&count);
    for (size_t i = 0; i < count; ++i) {
        RefStatus* status = (bear->*rows[i].status)();
        status->setMax(rows[i].cap);
        status->setValue(rows[i].cap);
    }
    CharaList allies;
    for (const char* id : kAllies) allies.push_back(StampFactory::getInstance()->createChara(id));
    bear->setNakamaCharaList(allies);
    gm->saveKuma();
    GameManager::destroyInstance();
    Services::reset();
}

TEST(EveryStageCatalogue, HoldsExactlyTheMissionsPlayedHere) {
    GameManager* gm = GameManager::getInstance();
    gm->load();
    std::vector<std::string> ids;
    size_t stages = 0;
    for (const MissionList& list : {gm->getMissionList(), gm->getEventList()}) {
        for (const auto& mission : list) {
            ids.push_back(mission->getId());
            stages += mission->getStageList().size();
        }
    }
    EXPECT_EQ(ids, std::vector<std::string>(std::begin(kEveryMission), std::end(kEveryMission)));
    EXPECT_EQ(stages, everyStage().size());
}

class EveryStage : public ::testing::TestWithParam<StagePlan> {};

TEST_P(EveryStage, TheGreedyBotFinishesWithAResult) {
    const StagePlan& plan = GetParam();
    ScratchDir raised;
    writeRaisedBear(raised.path());
    struct Run {
        std::string save;
        uint64_t seed;
    };
    std::vector<Run> runs;
    for (const uint64_t seed : kSeeds) runs.push_back({"", seed});
    runs.push_back({raised.path(), kSeeds[0]});
    for (const Run& run : runs) {
        SCOPED_TRACE((run.save.empty() ? "new bear, seed " : "raised bear, seed ") +
                     std::to_string(run.seed));
        BattleSimulator::Options o;
        o.mission = plan.mission;
        o.stage = plan.stage;
        o.seed = run.seed;
        o.dataDir = run.save;
        o.maxSeconds = plan.timeLimit > 0 ? plan.timeLimit + kAfterLimit : kNoLimitBound;
        std::string error;
        const BattleSimulator::Result r = BattleSimulator::run(o, &error);
        ASSERT_EQ(error, "");
        EXPECT_TRUE(r.outcome == "clear" || r.outcome == "gameover" || r.outcome == "timeout") << r.toJson();
        EXPECT_GT(r.timeUsed, 0);
        if (r.outcome == "gameover") {
            EXPECT_EQ(r.bearHp, 0) << r.toJson();
        } else if (r.outcome == "clear") {
            EXPECT_GT(r.bearHp, 0) << r.toJson();
        }
    }
}

// One test per stage, so they run in parallel.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryStage, ::testing::ValuesIn(everyStage()),
                         [](const ::testing::TestParamInfo<StagePlan>& info) {
                             return info.param.testName();
                         });

}  // namespace
}  // namespace bb::test
