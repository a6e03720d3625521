/*
 * Checks the built-in mission catalogue by building missions through MissionFactory and comparing
 * the stages and battles they hold with tables kept here. One table, kShapes, drives the checks
 * that sweep all its missions: counts, column totals, time limits, the number of stages with a
 * story and the icon files. Smaller tables inside the tests pin down exact values such as story
 * ids, battle order and icons. The last group covers how the factory behaves: unknown ids, copied
 * lists and separate records for each call. A change to the catalogue has to be matched in these
 * tables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <vector>

#include "engine/base/Log.h"
#include "game/data/MissionFactory.h"
#include "game/data/StoryFactory.h"

using namespace bb;

namespace {

RefPtr<RefMission> mission(const std::string& id) { return MissionFactory::getInstance()->createMission(id); }

// Keeps order and repeats, so comparing the result also checks the sequence: the first stage of
// mission01 gives mappo, mappo, matagi.
std::vector<std::string> battleIds(const RefStage& stage) {
    std::vector<std::string> ids;
    for (const auto& b : stage.getBattleList()) ids.push_back(b->getCharaId());
    return ids;
}

// Per mission: name, tree money, and per stage its battle count, plus checksums of
// the bonus and time-limit columns, so a slipped digit anywhere in a row shows.
struct MissionShape {
    const char* id;
    const char* name;
    int treeMoney;
    // One entry per stage, so its size is also the expected number of stages: {3, 4} means two
    // stages with three and four battles.
    std::vector<int> battlesPerStage;
    int bonusSum;
    // Untimed stages count with their sentinel value: mission01 has two of them at -1 each, hence
    // -2.
    int timeLimitSum;
    // Needs as many entries as battlesPerStage, because both are read with the same stage index.
    std::vector<int> levels;
};

const MissionShape kShapes[] = {
    {"mission01", "クマ　ミーツ　マ", 20, {3, 4}, 30, -2, {2, 3}},
    {"mission02", "水辺のマたち", 30, {4, 4, 5, 5, 3}, 200, 1020, {1, 2, 2, 2, 3}},
    {"mission03", "南の国のマ", 50, {4, 4, 3, 5, 1}, 350, 1080, {1, 2, 2, 2, 3}},
    {"mission04", "花言葉はマXXXXXxX", 70, {3, 4, 4, 5, 3, 1}, 820, 1200, {1, 2, 2, 2, 2, 3}},
    {"mission05", "アーティスティックマ", 90, {3, 3, 1, 4, 3, 5, 1}, 920, 1500, {1, 2, 3, 2, 2, 2, 3}},
    {"event01", "マダニの塔", 0, {10}, 500, 360, {1}},
};

}  // namespace

TEST(MissionFactory, EveryMissionHasItsStagesBattlesAndColumnTotals) {
    for (const auto& shape : kShapes) {
        SCOPED_TRACE(shape.id);
        const auto m = mission(shape.id);
        EXPECT_EQ(m->getId(), shape.id);
        EXPECT_EQ(m->getName(), shape.name);
        EXPECT_EQ(m->getTreeMoney(), shape.treeMoney);
        EXPECT_TRUE(m->getDetail().empty());
        // Battles hang on the stages; the mission's own list stays empty.
        EXPECT_TRUE(m->getBattleList().empty());

        const auto stages = m->getStageList();
        // Must stop the test on a mismatch, since the loop below indexes the expected columns by
        // stage.
        ASSERT_EQ(stages.size(), shape.battlesPerStage.size());
        int bonus = 0, time = 0;
        for (size_t i = 0; i < stages.size(); ++i) {
            const auto& stage = *stages[i];
            // Stage ids count from one with two digits, so index 0 must be "stage01".
            EXPECT_EQ(stage.getId(), formatString("stage%02zu", i + 1));
            EXPECT_EQ(stage.getBattleList().size(), static_cast<size_t>(shape.battlesPerStage[i])) << i;
            EXPECT_EQ(stage.getLevel(), shape.levels[i]) << i;
            EXPECT_TRUE(stage.getName().empty());
            bonus += stage.getBounas();
            time += stage.getTimeLimit();
        }
        EXPECT_EQ(bonus, shape.bonusSum);
        EXPECT_EQ(time, shape.timeLimitSum);
    }
}

TEST(MissionFactory, OnlyTheOpeningIsUntimedAndEveryOtherStageRunsThreeToSevenMinutes) {
    for (const auto& shape : kShapes) {
        // The mission here is a temporary that, before C++23, is released before the loop body
        // runs. The loop therefore relies on getStageList() returning its own list, whose pointers
        // keep the stages alive.
        for (const auto& stage : mission(shape.id)->getStageList()) {
            const int limit = stage->getTimeLimit();
            // Wrapped in a std::string because comparing two char pointers would compare
            // addresses, not text.
            if (std::string(shape.id) == "mission01") {
                EXPECT_EQ(limit, RefStage::kNoTimeLimit) << stage->getId();
            } else {
                // Limits are in seconds: 180 is three minutes and 420 is seven.
                EXPECT_GE(limit, 180) << shape.id << " " << stage->getId();
                EXPECT_LE(limit, 420) << shape.id << " " << stage->getId();
            }
        }
    }
}

TEST(MissionFactory, StoriesOpenEachMissionAndTheOpeningAlsoCloses) {
    const struct {
        const char* mission;
        size_t stage;
        const char* op;
        const char* end;
    } kStories[] = {
        {"mission01", 0, "op_op2_story", ""}, {"mission01", 1, "ms01_st02_op", "ms01_st02_end"},
        {"mission02", 0, "ms02_op", ""},      {"mission03", 0, "ms03_op", ""},
        {"mission04", 0, "ms04_op", ""},      {"mission05", 0, "ms05_op", ""},
    };
    // Counts stages with a story at either end across all missions. The total equals the number of
    // rows in kStories, so a story added to a stage outside that table fails here even though no
    // row looks at it.
    int withStory = 0;
    for (const auto& shape : kShapes) {
        for (const auto& stage : mission(shape.id)->getStageList()) {
            if (!stage->getStoryOp().empty() || !stage->getStoryEnd().empty()) ++withStory;
        }
    }
    EXPECT_EQ(withStory, 6);
    for (const auto& c : kStories) {
        // The stage column is a zero-based index, and at() throws if the mission has too few
        // stages.
        const auto stage = mission(c.mission)->getStageList().at(c.stage);
        EXPECT_EQ(stage->getStoryOp(), c.op) << c.mission;
        EXPECT_EQ(stage->getStoryEnd(), c.end) << c.mission;
        // A story id that the story catalogue does not hold would play nothing.
        EXPECT_FALSE(StoryFactory::getInstance()->createStory(c.op)->getSceneList().empty()) << c.op;
    }
}

TEST(MissionFactory, BattlesAreFoughtInTableOrder) {
    // Stage is a zero-based index, so {"mission02", 3} is stage04. The icon is checked apart from
    // the battles because it does not follow from them: the mission03 row shows
    // chara_madamitume.png, which matches none of its four fighters.
    const struct {
        const char* mission;
        size_t stage;
        std::vector<std::string> battles;
        const char* icon;
    } kCases[] = {
        {"mission01", 0, {"mappo", "mappo", "matagi"}, "chara_mappo.png"},
        {"mission01", 1, {"madani", "madani", "madani", "malion"}, "chara_malion.png"},
        {"mission02", 3, {"magicmash", "mandrake", "mash", "magicmash", "mandrake"}, "chara_mandrake.png"},
        {"mission03",
         3,
         {"madalizard", "madahoshigame", "madamenfukurou", "madazaru", "madalizard"},
         "chara_madamitume.png"},
        {"mission04", 5, {"manjusaka"}, "chara_manjusage_before.png"},
        {"mission05", 5, {"magenta", "marigold", "malachitegreen", "mars", "magenta"}, "chara_magenta.png"},
        {"mission05", 6, {"marcchagall"}, "chara_marcchagall.png"},
    };
    for (const auto& c : kCases) {
        const auto stage = mission(c.mission)->getStageList().at(c.stage);
        EXPECT_EQ(battleIds(*stage), c.battles) << c.mission << " " << c.stage;
        EXPECT_EQ(stage->getIconId(), c.icon) << c.mission << " " << c.stage;
    }
}

TEST(MissionFactory, TheTowerClimbsTheTenLevelledMadani) {
    const auto stages = mission("event01")->getStageList();
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0]->getIconId(), "event_madani_f.png");
    const auto ids = battleIds(*stages[0]);
    // Guards the indexing below, where level 1 sits at index 0 and level 10 at index 9.
    ASSERT_EQ(ids.size(), 10u);
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(ids[level - 1], "madani_diff-" + std::to_string(level));
}

// An id the catalogue lacks still yields a usable object rather than null, so callers have to look
// at the stage list to tell. Lookup is case-sensitive: "Mission01" is not "mission01".
TEST(MissionFactory, UnknownIdGivesAnEmptyMissionWithThatId) {
    for (const char* id : {"mission06", "", "Mission01"}) {
        const auto m = mission(id);
        EXPECT_EQ(m->getId(), id);
        EXPECT_TRUE(m->getName().empty());
        EXPECT_TRUE(m->getStageList().empty());
    }
}

TEST(MissionFactory, ListGettersHandOutCopies) {
    // The local list grows to three while the mission must still report two.
    const auto m = mission("mission01");
    auto stages = m->getStageList();
    stages.push_back(RefStage::create());
    EXPECT_EQ(m->getStageList().size(), 2u);

    // The copied list still points at the mission's own stage objects, so stages[1] is the very
    // stage that is asked again below.
    auto battles = stages[1]->getBattleList();
    battles.pop_back();
    EXPECT_EQ(m->getStageList()[1]->getBattleList().size(), 4u);
    EXPECT_EQ(m->getStageList()[1]->getBattleList().back()->getCharaId(), "malion");
}

TEST(MissionFactory, EachCallBuildsIndependentRecords) {
    // Both missions stay alive during the comparison, so different addresses really mean different
    // objects.
    const auto a = mission("mission02");
    const auto b = mission("mission02");
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a->getStageList()[0].get(), b->getStageList()[0].get());
    // The stage is reached through a copied list, yet the change lands in a's record; b must keep
    // its 180 seconds.
    a->getStageList()[0]->setTimeLimit(1);
    EXPECT_EQ(b->getStageList()[0]->getTimeLimit(), 180);
}

TEST(MissionFactory, EveryStageIconIsAnAsset) {
    for (const auto& shape : kShapes) {
        for (const auto& stage : mission(shape.id)->getStageList()) {
            const std::string path = std::string(BB_SOURCE_ASSET_DIR) + "/" + stage->getIconId();
            // An empty icon id would leave just the directory path, which is not a regular file,
            // so a missing icon fails too.
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << shape.id << " " << stage->getIconId();
        }
    }
}
